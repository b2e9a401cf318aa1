// The question before a palette project is dropped (New, Open, a recent
// file, closing the editor).
#pragma once

#include "editors/palette/model/kopaletteproject.h"
#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

// True, and the project closed, when it may be dropped: no file is current;
// or it is not `modified`; or the user answers No; or Yes and the save to
// the current file succeeds. False, the project still open, for Cancel or a
// save that failed (already reported).
bool PromptSaveChanges(KoPaletteProject& project, bool modified);
// The same for the project's own answer to "modified".
bool PromptSaveChanges(KoPaletteProject& project);

}  // namespace KoPalEdt
