// The edits of the Groups tree without windows: New Item, Delete, Rename,
// drag and drop and Paste, each recorded as one undo item, and Undo, which
// takes the newest item back with everything nested in it. What an edit
// asks of the windows (the selection recorded in an item, the undo stack,
// the palette windows) goes through KoPalEditPorts, which the main window
// implements and tests replace.
//
// What each change records (node positions are absolute indexes):
//   New Item        insert (1), the new node
//   Paste           insert (1) holding one insert a node made
//   Delete, Cut     delete (2), the node and its label, a copy of a palette;
//                   the node's children first, as delete items nested in it
//   drag and drop   move (3), the node after the move, its index before
//   rename          change (4), the node and its old label; a copy of a
//                   palette shown in a window (sub-kind 1)
//   colour changes  change (4), the palette's name and a copy of it
#pragma once

#include <memory>
#include <string>

#include "components/kologpalette.h"
#include "components/kostringlist.h"
#include "editors/palette/model/kopaletteproject.h"
#include "editors/palette/model/kopaletteundo.h"
#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

class KoPalEditPorts {
public:
    virtual ~KoPalEditPorts() = default;
    // Records the page shown and the shown tree's selected node in an item.
    virtual void StampUndoItem(KoUndoItem& /*item*/) const {}
    // Takes a finished item onto the undo stack.
    virtual bool PushUndo(std::unique_ptr<KoUndoItem> item) = 0;
    // A palette is about to be destroyed: its window, if open, stores its
    // colours and goes, and nothing keeps pointing at it.
    virtual void PaletteDeleting(KoPaletteData* /*palette*/) {}
    // Whether a window shows the palette.
    virtual bool PaletteWindowOpen(const KoPaletteData* /*palette*/) const { return false; }
    // The palette changed: its window, if open, shows it again.
    virtual void ReloadPaletteWindow(KoPaletteData* /*palette*/) {}
    // A palette took a new name: its window, if open, shows it.
    virtual void RenamePaletteWindow(KoPaletteData* /*palette*/, const std::string& /*name*/) {}
};

// Asks the question of Delete for a node (message 7, 8 or 9 with its
// label, "???" when empty); true for Yes.
bool ConfirmDelete(const KoPalNode* node);
// The node to select after a node is deleted: its next sibling, else its
// previous one; null when it has none.
KoPalNode* NodeAfterDelete(const KoPalNode* node);
// Whether a node's label may be edited: not the root, and a palette only
// while it has neither protecting flag.
bool LabelEditable(const KoPalNode* node);

class KoPalTreeEditor {
public:
    KoPalTreeEditor(KoPaletteProject& project, KoPalEditPorts& ports) : project_(project), ports_(ports) {}

    // New Item next to the selected node: a group on the project node, a
    // palette (a new id, named Palette_<n>, colours read on first use) on a
    // group or palette; one insert item. The new node; null when it has no
    // place or no palette id is free (nothing recorded then).
    KoPalNode* NewItem(KoPalNode* selected);

    // Deletes a node with its subtree into a delete item: into the nested
    // stack of `parent`, or onto the undo stack without one. The palettes'
    // windows close and the palettes leave the table. The project node
    // stays (its item, holding the deleted groups, is pushed when it holds
    // any; the answer is false then); true when the node went.
    bool DeleteNode(KoPalNode* node, KoUndoItem* parent);

    // A label typed for a node: the identifier made of it replaces it after
    // message 6 (Yes; No keeps the old label); one change item. A palette
    // takes the new label as its name. True when the label changed.
    bool Rename(KoPalNode* node, const std::string& label);

    // Drops a node onto another (MoveTreeNode); a move item and the node
    // expanded when it moved. True when it moved.
    bool Drop(KoPalNode* node, KoPalNode* target);

    // Pastes the private clipboard text's lines next to `anchor`: each
    // group and palette block in turn becomes a node, the next one placed
    // next to it, so a group's palettes go into it. `palette` (the
    // clipboard's palette bytes) is the palette of every block when given.
    // Names become identifiers; palettes are cut to `sizeLimit` colours and
    // keep their ids when free. One insert item holding an insert a node.
    // The first node made, or null. A block that cannot be read ends the
    // paste: what it pasted is taken back and the KoPaletteBlockError passed on.
    KoPalNode* Paste(KoPalNode* anchor, const Kovra::KoStringList& lines, const Kovra::KoLogPalette* palette,
                     int sizeLimit);

    // Takes back the stack's top item and everything nested in it, newest
    // first; the item stays on the stack for the caller to drop.
    void Replay(KoPalUndoStack& stack);

private:
    // One item of a replay.
    void ReplayItem(const KoUndoItem& item);

    KoPaletteProject& project_;
    KoPalEditPorts& ports_;
};

}  // namespace KoPalEdt
