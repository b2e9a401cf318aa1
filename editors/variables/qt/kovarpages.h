// The editor pages of the main window by node kind.
#pragma once

namespace KoVarEdt {

class TEditorForm;

// The list page for the project, a group or a screen, the variable page
// for a variable, the text-list page for a text list; none for the other
// kinds (a bare page).
TEditorForm* MakeVarEditorPage(int kind);

}  // namespace KoVarEdt
