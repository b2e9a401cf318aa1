/*
 * Maps a node kind to a new editor page that no one owns yet: the project, a group and a screen
 * share the list editor, and any other kind gets null, which OpenEditorTab turns into a bare
 * TEditorForm.
 */
#include "editors/variables/qt/kovarpages.h"

#include "editors/variables/model/kovartypes.h"
#include "editors/variables/qt/kolisteditor.h"
#include "editors/variables/qt/kotxtedt.h"
#include "editors/variables/qt/kovarvariableeditor.h"

namespace KoVarEdt {

TEditorForm* MakeVarEditorPage(int kind) {
    switch (kind) {
        case kNodeProject:
        case kNodeGroup:
        case kNodeScreen:
            return new TListEditor();
        case kNodeVariable:
            return new TVariableEditor();
        case kNodeTextList:
            return new TTextListEditor();
        default:
            return nullptr;
    }
}

}  // namespace KoVarEdt
