// Saving through a backup copy: before an editor rewrites a file it copies
// the old one to its backup name (x.kvf -> x.~vf). The backup stays on disk
// whatever the save's outcome. The editors replace a file only whole (a
// temporary file and a rename), so a failed save has left it untouched and
// nothing is copied back: a copy would give it a new date, which the window
// would take for another program's change. RestoreFileSic gives the backup
// back on request.
//
//   if (!CopyFileSic(file)) fail;
//   KoWriteFileAtomic(file, contents);
#pragma once

#include <string>
#include <string_view>

#include "components/kostringlist.h"
#include "support/koexport.h"

// The backup name of a file: the first character of its extension becomes
// "~". A file whose extension has fewer than two characters after the dot
// (or none) has no backup name of its own: the answer is the name itself.
KO_EXPORT std::string BackupFileName(const std::string& name);

// Copies the file to its backup name, over an older backup; false for an
// empty name, a name without a backup name of its own, or a failed copy.
KO_EXPORT bool CopyFileSic(const std::string& name);
// Copies the backup back over the file; false as for CopyFileSic.
KO_EXPORT bool RestoreFileSic(const std::string& name);

// The list's text for the clipboard: each line followed by CR LF, then a
// zero, in a block two bytes longer than the text. Empty for no list or an
// empty one.
KO_EXPORT std::string StringListToGlobal(const Kovra::KoStringList* list);
// The lines of a clipboard text: up to its first zero byte, each line ended
// by CR LF, CR or LF (a last line may lack its end).
KO_EXPORT Kovra::KoStringList GlobalToStringList(std::string_view text);
