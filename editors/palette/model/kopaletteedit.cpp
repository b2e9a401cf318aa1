/*
 * Edits the Groups tree: confirming deletes, choosing the next selection, label rules, and
 * KoPalTreeEditor's operations that change the tree and the palette table. Each operation stamps
 * an undo item, changes the tree and records absolute node indices, then pushes the item through
 * ports_. ReplayItem reverses one item. Delete and Paste gather nested items under one parent
 * item, and a Paste that throws replays its own item to remove what it had made.
 */
#include "editors/palette/model/kopaletteedit.h"

#include "components/koresource.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopaletteplace.h"
#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

namespace {

// rfind starting at position 0 matches only at the start of the text.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool ConfirmDelete(const KoPalNode* node) {
    if (!node) return false;
    int message = 0;
    switch (node->Kind()) {
        case kKindProject:
            message = kMsgDeleteProject;
            break;
        case kKindGroup:
            message = kMsgDeleteGroup;
            break;
        case kKindPalette:
            message = kMsgDeletePalette;
            break;
        default:
            return false;
    }
    // The node's label goes into the message; only a Yes answer confirms the delete.
    return Kovra::ResMessageBox(message, {ShownName(node->Text())},
                                Kovra::kMbYesNo | Kovra::kMbIconQuestion) == Kovra::kIdYes;
}

KoPalNode* NodeAfterDelete(const KoPalNode* node) {
    if (!node) return nullptr;
    KoPalNode* next = node->NextSibling();
    // The next sibling is preferred, then the previous one; an only child gives null.
    return next ? next : node->PrevSibling();
}

bool LabelEditable(const KoPalNode* node) {
    if (!node || !node->Parent()) return false;
    // The root node is never editable. A palette node is editable when it has no palette data or
    // its palette is not protected.
    if (node->Kind() == kKindPalette) return !node->Data() || !node->Data()->Protected();
    return true;
}

KoPalNode* KoPalTreeEditor::NewItem(KoPalNode* selected) {
    KoPalTree& tree = project_.Groups();
    if (!selected || selected->Tree() != &tree) return nullptr;
    const int selectedKind = selected->Kind();
    if (selectedKind != kKindProject && selectedKind != kKindGroup && selectedKind != kKindPalette)
        return nullptr;
    // A project gets a new group; a group or a palette gets a new palette.
    const int kind = selectedKind == kKindProject ? kKindGroup : kKindPalette;

    auto item = std::make_unique<KoUndoItem>(kUndoInsert);
    ports_.StampUndoItem(*item);
    KoPalNode* node = InsertTreeNode(tree, kind, selected);
    if (!node) return nullptr;
    const std::string name = MakeIdentifier(tree, kind, std::string());
    if (kind == kKindPalette) {
        auto palette = std::make_unique<KoPaletteData>();
        palette->SetName(name);
        KoPaletteData* added = project_.Table().AddPalette(palette);
        // When the table has no free id, the inserted node is removed again and nothing goes on
        // the undo stack.
        if (!added) {
            tree.Delete(node);
            return nullptr;
        }
        node->SetData(added);
    }
    node->SetText(name);
    // The index is recorded after the node is placed. Undoing the insert deletes the node found at
    // this index.
    item->nodeIndex = tree.AbsoluteIndex(node);
    ports_.PushUndo(std::move(item));
    return node;
}

bool KoPalTreeEditor::DeleteNode(KoPalNode* node, KoUndoItem* parent) {
    KoPalTree& tree = project_.Groups();
    if (!node || node->Tree() != &tree) return false;
    auto item = std::make_unique<KoUndoItem>(kUndoDelete);
    ports_.StampUndoItem(*item);
    item->nodeIndex = tree.AbsoluteIndex(node);
    item->text = node->Text();
    // The children first, each into this item.
    for (int i = 0; i < node->Count();) {
        if (!DeleteNode(node->Child(i), item.get())) ++i;
    }

    const int kind = node->Kind();
    if (kind == kKindGroup || kind == kKindPalette) {
        if (KoPaletteData* palette = node->Data()) {
            // Ports hear of the palette before the table destroys it. The item records the palette
            // so that undo can rebuild it.
            ports_.PaletteDeleting(palette);
            item->SetPalette(palette);
            node->SetData(nullptr);
            project_.Table().DeletePalette(palette);
        }
        // Inside a larger delete the item nests under the parent's item, so one undo restores the
        // whole subtree.
        if (parent)
            parent->NestedStack().Push(std::move(item));
        else
            ports_.PushUndo(std::move(item));
        tree.Delete(node);
        return true;
    }
    // The project node stays; what went of it is one item.
    if (kind == kKindProject && !parent && item->HasNested()) ports_.PushUndo(std::move(item));
    return false;
}

bool KoPalTreeEditor::Rename(KoPalNode* node, const std::string& label) {
    KoPalTree& tree = project_.Groups();
    if (!node || node->Tree() != &tree || !LabelEditable(node) || label == node->Text()) return false;
    std::string newLabel = label;
    // When MakeIdentifier gives a label other than the typed one, the user must accept it, or the
    // rename is dropped.
    const std::string identifier = MakeIdentifier(tree, node->Kind(), label);
    if (identifier != label) {
        const int answer = Kovra::ResMessageBox(kMsgLabelChanged, {ShownName(label), ShownName(identifier)},
                                                Kovra::kMbYesNo | Kovra::kMbIconWarning);
        if (answer != Kovra::kIdYes) return false;
        newLabel = identifier;
    }
    // The accepted identifier may equal the current label, and then there is nothing to record.
    if (newLabel == node->Text()) return false;

    auto item = std::make_unique<KoUndoItem>(kUndoChange);
    ports_.StampUndoItem(*item);
    item->nodeIndex = tree.AbsoluteIndex(node);
    item->text = node->Text();
    if (KoPaletteData* palette = node->Kind() == kKindPalette ? node->Data() : nullptr) {
        // A window shows the palette's name: the copy brings it back.
        if (ports_.PaletteWindowOpen(palette)) {
            item->SetPalette(palette);
            item->subKind = kUndoSubRenameCopy;
        }
        palette->SetName(newLabel);
        ports_.RenamePaletteWindow(palette, newLabel);
    }
    node->SetText(newLabel);
    ports_.PushUndo(std::move(item));
    return true;
}

bool KoPalTreeEditor::Drop(KoPalNode* node, KoPalNode* target) {
    KoPalTree& tree = project_.Groups();
    if (!node || node->Tree() != &tree) return false;
    auto item = std::make_unique<KoUndoItem>(kUndoMove);
    ports_.StampUndoItem(*item);
    // The old index is taken before the move; kUndoMove uses it to find where the node came from.
    const int before = tree.AbsoluteIndex(node);
    if (!MoveTreeNode(tree, node, target)) return false;
    item->nodeIndex = tree.AbsoluteIndex(node);
    item->secondIndex = before;
    ports_.PushUndo(std::move(item));
    node->SetExpanded(true);
    return true;
}

KoPalNode* KoPalTreeEditor::Paste(KoPalNode* anchor, const Kovra::KoStringList& lines,
                                  const Kovra::KoLogPalette* palette, int sizeLimit) {
    KoPalTree& tree = project_.Groups();
    if (!anchor || anchor->Tree() != &tree) return nullptr;
    auto item = std::make_unique<KoUndoItem>(kUndoInsert);
    ports_.StampUndoItem(*item);
    KoPalNode* first = nullptr;
    // Each node made gets a nested insert item with its index, so undo removes it. The first node
    // made is the answer. The anchor moves to each new node, so the pasted order is kept.
    const auto made = [&](KoPalNode* node) {
        auto insert = std::make_unique<KoUndoItem>(kUndoInsert);
        insert->nodeIndex = tree.AbsoluteIndex(node);
        item->NestedStack().Push(std::move(insert));
        if (!first) first = node;
        anchor = node;
    };

    try {
        for (int i = 0; i < lines.Count();) {
            const std::string& line = lines[i];
            if (StartsWith(line, kGroupStart)) {
                if (KoPalNode* node = InsertTreeNode(tree, kKindGroup, anchor)) {
                    node->SetText(MakeIdentifier(tree, kKindGroup,
                                                 line.substr(std::char_traits<char>::length(kGroupStart))));
                    made(node);
                }
                ++i;
                continue;
            }
            if (!StartsWith(line, kBlockStart)) {
                ++i;  // the project's and a group's frame lines, and anything else
                continue;
            }
            auto pasted = std::make_unique<KoPaletteData>();
            // With palette bytes, each block start line is given those colours and no lines are
            // parsed; ReadClipboard builds a single such block.
            if (palette) {
                ++i;
                if (!pasted->SetFromPalette(palette)) continue;
            } else {
                const int used = pasted->PasteLines(&lines, i, &project_.Table(), kCfPrivate);
                // No block starts on this line, so it is skipped.
                if (used == 0) {
                    ++i;
                    continue;
                }
                i += used;
            }
            KoPalNode* node = InsertTreeNode(tree, kKindPalette, anchor);
            if (!node) continue;
            const std::string name = MakeIdentifier(tree, kKindPalette, pasted->Name());
            pasted->SetName(name);
            // Palettes larger than a positive sizeLimit are cut to it; 0 or less means no limit.
            if (sizeLimit > 0 && pasted->Count() > sizeLimit) pasted->Resize(sizeLimit);
            KoPaletteData* added = project_.Table().AddPalette(pasted);
            if (!added) {
                tree.Delete(node);
                continue;
            }
            node->SetData(added);
            node->SetText(name);
            made(node);
        }
    } catch (...) {
        // Nothing of a paste that failed stays behind.
        KoPalUndoStack rollback;
        rollback.Push(std::move(item));
        Replay(rollback);
        throw;
    }
    ports_.PushUndo(std::move(item));
    return first;
}

void KoPalTreeEditor::Replay(KoPalUndoStack& stack) {
    stack.Replay([this](KoUndoItem& item) {
        ReplayItem(item);
        return true;
    });
}

void KoPalTreeEditor::ReplayItem(const KoUndoItem& item) {
    KoPalTree& tree = project_.Groups();
    KoPaletteDataTable& table = project_.Table();
    switch (item.kind) {
        case kUndoInsert: {
            // An insert is undone by deleting the node at the recorded index together with its
            // palette. Only group and palette nodes qualify.
            KoPalNode* node = tree.NodeAt(item.nodeIndex);
            if (!node || (node->Kind() != kKindGroup && node->Kind() != kKindPalette)) break;
            if (KoPaletteData* palette = node->Data()) {
                ports_.PaletteDeleting(palette);
                node->SetData(nullptr);
                table.DeletePalette(palette);
            }
            tree.Delete(node);
            break;
        }
        case kUndoDelete: {
            // The node comes back after the node that preceded it.
            KoPalNode* before = item.nodeIndex >= 1 ? tree.NodeAt(item.nodeIndex - 1) : nullptr;
            if (!before) break;
            const KoPaletteData* copy = item.Palette();
            KoPalNode* node = InsertTreeNode(tree, copy ? kKindPalette : kKindGroup, before);
            if (!node) break;
            if (!copy) {
                node->SetText(item.text);
                break;
            }
            auto palette = std::make_unique<KoPaletteData>();
            // Assign leaves flags alone, so they are copied separately. AddPalette keeps the old
            // id if it is still free.
            palette->Assign(*copy);
            palette->SetFlags(copy->Flags());
            KoPaletteData* added = table.AddPalette(palette);
            if (!added) {
                tree.Delete(node);
                break;
            }
            node->SetData(added);
            node->SetImage(PaletteImage(added));
            node->SetText(added->Name());
            break;
        }
        case kUndoMove: {
            const int n = item.nodeIndex;
            int s = item.secondIndex;
            // nodeIndex is where the node now is, and secondIndex is where it was. Moved down from
            // 3 to 7: s becomes 2, and the node goes back after node 2.
            if (s < n) --s;
            if (n < 0 || s < 0) break;
            KoPalNode* node = tree.NodeAt(n);
            if (!node) break;
            // The node that preceded it: the nodes it passed on its way up
            // moved down by its whole subtree.
            if (s > n) s += SubtreeCount(node) - 1;
            if (MoveTreeNode(tree, node, tree.NodeAt(s))) node->SetExpanded(true);
            break;
        }
        case kUndoChange: {
            if (const KoPaletteData* copy = item.Palette()) {
                // The live palette is found by the copy's id. Assign restores its name, colours
                // and source section, and flags are copied separately.
                KoPaletteData* live = table.FindBySection(copy->GetSectionName());
                if (!live) break;
                live->Assign(*copy);
                live->SetFlags(copy->Flags());
                if (KoPalNode* node = tree.FindData(live)) node->SetText(live->Name());
                ports_.ReloadPaletteWindow(live);
                break;
            }
            // A label-only change just puts the old text back.
            KoPalNode* node = tree.NodeAt(item.nodeIndex);
            if (!node) break;
            node->SetText(item.text);
            // A renamed palette takes its old name back with the label.
            if (KoPaletteData* palette = node->Kind() == kKindPalette ? node->Data() : nullptr) {
                palette->SetName(item.text);
                ports_.RenamePaletteWindow(palette, item.text);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace KoPalEdt
