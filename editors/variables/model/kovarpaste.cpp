// Edit Copy and Edit Paste of the project trees. A copy from the Groups
// tree in the variable format:
//
//   {{Project: /work/plant.prj       the variable file's path as ".prj"
//   {{Group: Motors
//   {{Variable:  ...  Variable}}     one block a variable (KoVariable::CopyLines)
//   Group}}
//   Project}}
//
// The Texts tree's copy has the same frame in the text format with the
// lists' "{{Textlist: " blocks; "CSV" and plain text carry one line per
// project ("Project: "), group ("Group: "), variable and text.
#include "components/koresource.h"
#include "editors/common/kobackup.h"
#include "editors/variables/model/koreflist.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpaths.h"
#include "editors/variables/model/kovartext.h"
#include "editors/variables/model/kovartreerules.h"

namespace KoVarEdt {

namespace {

const char* const kProjectHead = "{{Project: ";
const char* const kProjectEnd = "Project}}";
const char* const kGroupHead = "{{Group: ";
const char* const kGroupEnd = "Group}}";
const char* const kVariableHead = "{{Variable:";
const char* const kTextlistHead = "{{Textlist:";
// These lengths must match the head strings above; EditPaste cuts the project path and the group
// name after them.
constexpr size_t kProjectHeadLength = 11;  // "{{Project: "
constexpr size_t kGroupHeadLength = 9;     // "{{Group: "

bool StartsWith(const std::string& line, const char* head) {
    // rfind starting at position 0 can match only at the start of the line.
    return line.rfind(head, 0) == 0;
}

}  // namespace

// Copies the focused node and its subtree in up to four formats at once. It returns false without
// a clipboard or a focused node, and otherwise returns what SetTexts reports.
bool KoVarDocument::EditCopy() {
    KoClipboardPort* clipboard = view_->Clipboard();
    KoVarNode* node = FocusedTreeNode();
    if (!clipboard || !node) return false;
    KoVarTree* tree = node->GetTree();

    Kovra::KoStringList variables;  // the variable format
    Kovra::KoStringList texts;      // the text format
    Kovra::KoStringList csv;
    Kovra::KoStringList plain;
    // Both framed formats open with the variable file's path as ".prj"; EditPaste compares that
    // line with its own path to tell a paste from another project.
    const std::string project = kProjectHead + KoOneLine(WithExtension(varFileName_, ".prj"));
    variables.Add(project);
    texts.Add(project);
    bool groupOpen = false;

    // The node and everything below it, in tree order.
    const KoVarNode* end = node->NextSibling();
    for (const KoVarNode* up = node; !end && up; up = up->GetParent())
        end = up->NextSibling();
    for (KoVarNode* n = node; n && n != end; n = n->Next()) {
        switch (n->GetKind()) {
            case kNodeProject:
                csv.Add("Project: " + KoOneLine(n->GetText()));
                plain.Add("Project: " + KoOneLine(n->GetText()));
                break;
            case kNodeGroup:
                // Group blocks are never nested in the framed formats: a new group closes the
                // previous one, so groups nested in the tree come out one after another.
                if (groupOpen) {
                    variables.Add(kGroupEnd);
                    texts.Add(kGroupEnd);
                }
                variables.Add(kGroupHead + KoOneLine(n->GetText()));
                texts.Add(kGroupHead + KoOneLine(n->GetText()));
                groupOpen = true;
                csv.Add("Group: " + KoOneLine(n->GetText()));
                plain.Add("Group: " + KoOneLine(n->GetText()));
                break;
            case kNodeVariable:
                // A variable node without a variable adds nothing to any format.
                if (KoVariable* variable = n->GetVariable()) {
                    variable->CopyLines(&variables, kCfVariable);
                    variable->CopyLines(&plain, kCfText);
                    variable->CopyLines(&csv, kCfCsv);
                }
                break;
            case kNodeTextList:
                // Text lists go into the text format, plain and CSV, never into the variable
                // format.
                textTable_.CopyListLines(&texts, kCfTextList, n->GetListId());
                textTable_.CopyListLines(&plain, kCfText, n->GetListId());
                textTable_.CopyListLines(&csv, kCfCsv, n->GetListId());
                break;
            default:
                break;
        }
    }
    // Closes the last group left open by the walk.
    if (groupOpen) {
        variables.Add(kGroupEnd);
        texts.Add(kGroupEnd);
    }
    variables.Add(kProjectEnd);
    texts.Add(kProjectEnd);

    std::vector<KoClipText> formats;
    // Each framed format is offered only from its own tree; CSV and plain text are offered
    // whenever they have lines. They get a project line only when the subtree holds a project
    // node.
    if (tree == &Groups()) formats.push_back({kCfVariable, KoJoinClipLines(variables)});
    if (tree == &Texts()) formats.push_back({kCfTextList, KoJoinClipLines(texts)});
    if (csv.Count() > 0) formats.push_back({kCfCsv, KoJoinClipLines(csv)});
    if (plain.Count() > 0) formats.push_back({kCfText, KoJoinClipLines(plain)});
    const bool copied = clipboard->SetTexts(formats);
    // Action states are refreshed whether or not the clipboard took the texts.
    UpdateActionStates();
    return copied;
}

// Pastes into the current tree. The Groups tree takes only the variable format; the Texts tree
// prefers the text-list format, then CSV, then plain text. It returns false when no format fits or
// nothing can be read, and true once pasting has begun.
bool KoVarDocument::EditPaste() {
    KoClipboardPort* clipboard = view_->Clipboard();
    KoVarTree* tree = CurrentTreeView();
    if (!clipboard || !tree) return false;
    int format = 0;
    if (tree == &Groups()) {
        if (clipboard->HasFormat(kCfVariable)) format = kCfVariable;
    } else if (tree == &Texts()) {
        for (const int f : {kCfTextList, kCfCsv, kCfText}) {
            if (clipboard->HasFormat(f)) {
                format = f;
                break;
            }
        }
    }
    if (format == 0) return false;
    const std::optional<std::string> text = clipboard->GetText(format);
    // A missing clipboard text counts as empty and ends the paste at the next check.
    const Kovra::KoStringList lines = GlobalToStringList(text.value_or(std::string()));
    KoVarNode* target = FocusedTreeNode();
    if (!target || lines.Count() == 0) return false;

    // Reset for each paste and set by any project head line; BuildReferenceMap reads it to decide
    // whether references need mapping.
    foreignProject = false;
    // One undo item gathers an insert entry for every node made. pasteItem_ points to it during
    // the paste so that BuildReferenceMap can record the text-list nodes it adds.
    std::unique_ptr<KoVarUndoItem> group = NewUndoItem(Kovra::kUndoInsert);
    pasteItem_ = group.get();
    const std::string ownProject = WithExtension(varFileName_, ".prj");
    KoVarNode* first = nullptr;
    try {
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines[i];
            KoVarNode* made = nullptr;
            // Closing lines carry nothing; the structure comes only from the head lines.
            if (StartsWith(line, kGroupEnd) || StartsWith(line, kProjectEnd)) continue;
            if (StartsWith(line, kProjectHead)) {
                // A project path that differs, by KoSameText, from this project's ".prj" path
                // marks the lines that follow as foreign.
                foreignProject = !KoSameText(line.substr(kProjectHeadLength), ownProject);
                continue;
            }
            if (StartsWith(line, kGroupHead)) {
                // Each new node is placed relative to the previous node made, because target
                // advances after every success.
                made = InsertTreeNode(kNodeGroup, target);
                if (made) made->SetText(MakeIdentifier(kNodeGroup, line.substr(kGroupHeadLength)));
            } else if (format == kCfVariable) {
                if (!StartsWith(line, kVariableHead)) continue;
                auto variable = std::make_unique<KoVariable>();
                const int used = variable->PasteLines(&lines, i, &variableTable_, format);
                // A block that cannot be read uses no lines: go on with the next.
                if (used <= 0) continue;
                i += used - 1;
                // A type this terminal class does not offer is dropped, but its lines are still
                // consumed.
                if (!IsTypeOffered(variable->GetType(), terminalClass_)) continue;
                KoVariable* added = variableTable_.AddVariable(std::move(variable));
                if (!added) continue;
                made = InsertTreeNode(kNodeVariable, target);
                if (!made) {
                    // Without a tree node the variable is taken out of the table again, so no
                    // variable is left without a node.
                    variableTable_.DeleteVariable(added);
                    continue;
                }
                // Cleared first, so that the name never collides with itself.
                const std::string name = added->GetName();
                added->SetName(std::string());
                added->SetName(MakeIdentifier(kNodeVariable, name));
                made->SetText(added->GetName());
                made->SetVariable(added);
            } else if (tree == &Texts()) {
                // In the CSV and plain formats every line is offered to PasteListLines; in the
                // list format only the head lines are.
                if (format == kCfTextList && !StartsWith(line, kTextlistHead)) continue;
                // The list obtained for id -1 receives the pasted block, and it is deleted again
                // whenever the block cannot be read or no node can be made.
                KoTextList* list = textTable_.GetList(-1);
                if (!list) continue;
                const int id = list->GetId();
                const int used = textTable_.PasteListLines(&lines, i, id, format);
                if (used <= 0) {
                    textTable_.DeleteList(id);
                    continue;
                }
                i += used - 1;
                made = InsertTreeNode(kNodeTextList, target);
                if (!made) {
                    textTable_.DeleteList(id);
                    continue;
                }
                // The pasted name is turned into an identifier for the Texts tree before the node
                // shows it.
                list->SetName(MakeIdentifier(kNodeTextList, list->GetName()));
                made->SetText(list->GetName());
                made->SetListId(id);
            }
            if (!made) continue;
            auto item = NewUndoItem(Kovra::kUndoInsert);
            // Undo finds the node again through its absolute index in the tree.
            item->nodeIndex = tree->AbsoluteIndex(made);
            group->NestedStack().Push(std::move(item));
            target = made;
            if (!first) first = made;
        }
    } catch (...) {
        // Whatever was made stays recorded, so that Undo takes it back.
        pasteItem_ = nullptr;
        PushUndo(std::move(group));
        CrossReferenceChanged();
        BuildCrossReference();
        UpdateActionStates();
        throw;
    }
    // The group is pushed even when no node was made.
    pasteItem_ = nullptr;
    PushUndo(std::move(group));

    if (first) {
        // Selects the first node made, in the tree view and in the active editor page.
        view_->SelectTreeNode(nullptr);
        view_->SelectTreeNode(first);
        if (KoVarEditorPage* page = ActiveEditor()) page->SelectNode(first);
    }
    // The cross reference is rebuilt after every paste that got this far, as it is in the error
    // path above.
    CrossReferenceChanged();
    BuildCrossReference();
    UpdateActionStates();
    return true;
}

// Returns null when the pasted lines come from this project. Otherwise it passes every text-list
// block to PasteBlocks, which records the id mapping in the returned list, and adds a tree node
// for each block the map marks as a new list.
std::unique_ptr<KoRefList> KoVarDocument::BuildReferenceMap(const Kovra::KoStringList& lines) {
    // References into the same project stay as they are.
    if (!foreignProject) return nullptr;
    auto map = std::make_unique<KoRefList>();
    for (int i = 0; i < lines.Count(); ++i) {
        if (!StartsWith(lines[i], kTextlistHead)) continue;
        const int used = textTable_.PasteBlocks(&lines, i, map.get());
        // A block that used 0 or 1 lines leaves i alone; the loop itself moves on by one.
        if (used > 1) i += used - 1;
        const int32_t newId = map->CurrentNewId();
        // Only blocks marked as a new list with a valid id get a name check and a node.
        if (map->Current().flag != kRefNewList || newId < 0) continue;
        KoTextList* list = textTable_.FindList(newId);
        if (!list) continue;
        const std::string name = MakeIdentifier(kNodeTextList, list->GetName());
        if (name != list->GetName()) list->SetName(name);
        // The node is recorded in the undo group of a running paste; outside EditPaste pasteItem_
        // is null.
        AddTextListNode(newId, pasteItem_);
    }
    return map;
}

}  // namespace KoVarEdt
