// What the editor pages ask of the model through the main window: the
// matching node of another tree, the data block and the text lists by id.
#include "editors/variables/model/kotextlist.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"

namespace KoVarEdt {

KoVarNode* KoVarDocument::MatchingNode(const KoVarNode* node) const {
    const KoVarTree* tree = CurrentTreeView();
    if (!tree) return nullptr;
    // A variable node matches by the same KoVariable pointer and a screen node by equal text. Any
    // other kind answers the current tree's root.
    switch (GetNodeKind(node)) {
        case kNodeVariable: {
            const KoVariable* variable = node->Variable();
            return tree->FindFirst([variable](const KoVarNode* n) {
                return n->Kind() == kNodeVariable && n->Variable() == variable;
            });
        }
        case kNodeScreen: {
            const std::string& text = node->Text();
            return tree->FindFirst(
                [&text](const KoVarNode* n) { return n->Kind() == kNodeScreen && n->Text() == text; });
        }
        default:
            return tree->Root();
    }
}

int KoVarDocument::GetOverlapping(const KoDbItem& item, Kovra::KoStringList* names,
                                  const KoVariable* except) {
    return variableTable_.GetOverlapping(item, names, except);
}

int KoVarDocument::GetVariableScreens(const KoVariable* variable, Kovra::KoStringList* screens) {
    // Null arguments answer 0 and leave the list untouched. Otherwise the list is cleared first,
    // so a variable that has no node in the Variables tree leaves it empty and answers 0.
    if (!variable || !screens) return 0;
    screens->Clear();
    const KoVarNode* node = Variables().FindFirst(
        [variable](const KoVarNode* n) { return n->Kind() == kNodeVariable && n->Variable() == variable; });
    if (!node) return 0;
    // Only the node's direct children are read, and only those of screen kind are added. The
    // answer is therefore the number of screen texts collected.
    for (int i = 0; i < node->Count(); ++i) {
        const KoVarNode* child = node->Child(i);
        if (child->Kind() == kNodeScreen) screens->Add(child->Text());
    }
    return screens->Count();
}

// The end is tested before the start, so an item sticking out on both sides answers 1. For
// example, with a block of words 100..199, the item 90..210 answers 1, 90..150 answers -1 and
// 120..150 answers 0.
int KoVarDocument::CompareWithDataBlock(const KoDbItem& item) const {
    if (item.end > variableTable_.GetLastDataWord()) return 1;
    if (item.start < variableTable_.GetFirstDataWord()) return -1;
    return 0;
}

bool KoVarDocument::FindFreeRange(KoDbItem& item, const KoVariable* variable) {
    return variableTable_.FindFreeRange(item, variable);
}

int KoVarDocument::AddTextListText(int listId) {
    KoTextList* list = textTable_.GetList(listId);
    // An unknown list id answers -1 instead of a text id.
    return list ? list->AddText() : -1;
}

std::string KoVarDocument::GetTextListText(int listId, int textId) {
    return textTable_.GetText(listId, textId);
}

int KoVarDocument::InsertTextListText(int listId, int textId) {
    return textTable_.InsertText(listId, textId);
}

bool KoVarDocument::DeleteTextListText(int listId, int textId) {
    KoTextList* list = textTable_.GetList(listId);
    // An unknown list id answers false without calling the list. The same holds for the change-id,
    // set and rename calls below.
    return list && list->DeleteText(textId);
}

bool KoVarDocument::ChangeTextListTextId(int listId, int textId, int newId) {
    KoTextList* list = textTable_.GetList(listId);
    return list && list->ChangeTextId(textId, newId);
}

bool KoVarDocument::SetTextListText(int listId, int textId, const std::string& text) {
    KoTextList* list = textTable_.GetList(listId);
    return list && list->SetText(textId, text);
}

bool KoVarDocument::RenameTextList(int listId, const std::string& name) {
    KoTextList* list = textTable_.GetList(listId);
    if (!list) return false;
    list->SetName(name);
    return true;
}

bool KoVarDocument::SaveTextListForUndo(int listId, KoVarUndoItem* item) {
    return textTable_.SaveListForUndo(listId, item);
}

int KoVarDocument::PasteTextListLines(int listId) {
    KoTextList* list = textTable_.GetList(listId);
    // An unknown list pastes nothing and answers 0.
    return list ? list->PasteFromClipboard(view_->Clipboard()) : 0;
}

void KoVarDocument::CopyTextListLines(Kovra::KoStringList* lines, int format, int listId) {
    // With no string list to fill, nothing is copied.
    if (lines) textTable_.CopyListLines(lines, format, listId);
}

bool KoVarDocument::IsTextListAuto(int listId) {
    const KoTextList* list = textTable_.GetList(listId);
    // An unknown list counts as not automatic.
    return list && list->IsAuto();
}

}  // namespace KoVarEdt
