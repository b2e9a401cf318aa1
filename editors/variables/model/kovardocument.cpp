#include "editors/variables/model/kovardocument.h"

#include "components/koresource.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartreerules.h"
#include "support/filenames.h"

namespace Kovra {

namespace {

std::string WithExt(const std::string& path, const char* ext) {
    return path.empty() ? std::string() : SetExt(path.c_str(), ext);
}

}  // namespace

KoVarDocument::KoVarDocument(KoVarView* view) : view_(view ? view : &headless_), textTable_(this) {}

KoVarDocument::~KoVarDocument() = default;

std::string KoVarDocument::GetDefFileName() const {
    return WithExt(varFileName_, ".def");
}

std::string KoVarDocument::GetTextFileName() const {
    return WithExt(varFileName_, ".ktf");
}

KoVarTree* KoVarDocument::CurrentTreeView() {
    const int view = view_->CurrentView();
    if (view < 0 || view >= kTreeViewCount) return nullptr;
    return &trees_[static_cast<size_t>(view)];
}

const KoVarTree* KoVarDocument::CurrentTreeView() const {
    return const_cast<KoVarDocument*>(this)->CurrentTreeView();
}

KoVarNode* KoVarDocument::CurrentTreeNode() const {
    const KoVarTree* tree = CurrentTreeView();
    KoVarNode* node = view_->CurrentTreeNode();
    return tree && node && node->GetTree() == tree ? node : nullptr;
}

KoVarNode* KoVarDocument::FocusedTreeNode() const {
    KoVarEditorPage* page = ActiveEditor();
    if (page && page->IsListFocused()) return page->GetSelectedNode();
    return CurrentTreeNode();
}

std::string KoVarDocument::MakeIdentifier(int kind, const std::string& name) const {
    switch (kind) {
        case kNodeProject:
            return MakeTreeIdentifier(CurrentTreeView(), kind, name, ResLoadStr(kStrProject));
        case kNodeGroup:
            return MakeTreeIdentifier(CurrentTreeView(), kind, name, ResLoadStr(kStrGroup));
        case kNodeVariable:
            return MakeTreeIdentifier(&Tree(KoTreeView::Groups), kind, name, ResLoadStr(kStrVariable));
        case kNodeTextList:
            return MakeTreeIdentifier(&Tree(KoTreeView::Texts), kind, name, ResLoadStr(kStrTextList));
        default:
            return CleanIdentifier(name);
    }
}

bool KoVarDocument::StampUndoItem(KoUndoStamp& stamp) const {
    const KoVarTree* tree = CurrentTreeView();
    stamp.view = tree ? view_->CurrentView() : -1;
    stamp.selectedIndex = tree ? tree->AbsoluteIndex(CurrentTreeNode()) : -1;
    KoVarEditorPage* page = ActiveEditor();
    return page ? page->SaveUndoState(stamp) : true;
}

int KoVarDocument::GetTextListNames(KoStringList* names) {
    if (!names || !textTable_.GetListNames(names)) return 0;
    return names->Count();
}

int KoVarDocument::GetTextListLines(int listId, const std::string& name, const std::string& separator,
                                    KoStringList* lines) {
    const int id = textTable_.GetListLines(listId, name, separator, lines);
    if (listId == -1 && id >= 0) AddTextListNode(id);
    return id;
}

std::string KoVarDocument::GetTextListFormat(int listId, int a, int b) {
    return textTable_.GetFormat(listId, a, b);
}

std::string KoVarDocument::GetTextListName(int listId) {
    return textTable_.GetListName(listId);
}

KoVarNode* KoVarDocument::AddTextListNode(int listId) {
    KoVarTree& texts = Texts();
    KoVarNode* root = texts.FirstNode();
    if (listId < 0 || !root) return nullptr;
    const std::string defaultName = ResLoadStr(kStrDefaultGroup);
    KoVarNode* group = texts.FindFirst(
        [&](const KoVarNode* n) { return n->GetKind() == kNodeGroup && n->GetText() == defaultName; });
    if (!group) group = texts.Insert(root, 0, defaultName, kNodeGroup);
    KoVarNode* node = texts.Add(group, textTable_.GetListName(listId), kNodeTextList);
    node->SetListId(listId);
    return node;
}

}  // namespace Kovra
