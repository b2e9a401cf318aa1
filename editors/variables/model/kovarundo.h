// The variable editor's undo items: what a change to the project trees or
// the model was, with copies of what it changed (a variable, a text list),
// the positions of the tree nodes involved and the window's state when it
// was recorded. Items nest: a paste, a deleted group with its members and a
// move in the data block with its shifted neighbours are one item each,
// taken back together (the walk of KoUndoStack).
//
// Who records what:
//   insert (New Item, Paste)    node index of the new node
//   delete (Delete, Cut)        node index and text, a copy of the variable
//                               or list; a node's children as nested deletes
//   move (drag and drop)        node index after the move, second index before
//   modify                      a copy of the variable or list before the
//                               change; sub-kind: what changed
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "editors/common/koundostack.h"
#include "editors/variables/model/kovarview.h"

class KoMemIniFile;

namespace KoVarEdt {

class KoTextList;
class KoVariable;
class KoVariableTable;

// What a modify item changed.
constexpr uint8_t kChangeUnspecified = 0;
constexpr uint8_t kChangeName = 1;
constexpr uint8_t kChangeDataWord = 2;
constexpr uint8_t kChangeDirection = 3;
constexpr uint8_t kChangeRecord = 4;
constexpr uint8_t kChangeColoring = 5;
constexpr uint8_t kChangeType = 6;
constexpr uint8_t kChangeParam = 7;

class KoVarUndoItem : public Kovra::KoUndoItemBase<KoVarUndoItem> {
public:
    explicit KoVarUndoItem(uint8_t kind, uint8_t subKind = kChangeUnspecified);
    ~KoVarUndoItem();

    // The tree page shown, its selected node and the active page's row and
    // sorting when the change was made.
    KoUndoStamp stamp;

    // The copy of a variable as it was; none.
    KoVariable* GetVariable() const { return variable_.get(); }
    // Keeps a fresh copy of the variable (replacing an older one), with its
    // parameters read first, so that the copy is whole, and whether it is
    // stored in the file; none clears it.
    void SetVariable(KoVariable* variable);
    // The copy of a text list as it was; none.
    const KoTextList* GetTextList() const { return list_.get(); }
    // Keeps a fresh copy of the list; none clears it.
    void SetTextList(const KoTextList* list);

private:
    std::unique_ptr<KoVariable> variable_;
    std::unique_ptr<KoTextList> list_;
};

using KoVarUndoStack = Kovra::KoUndoStack<KoVarUndoItem>;

// What commit must leave alone: the variables of the table and the list ids
// the project uses again.
struct KoUndoLive {
    const KoVariableTable* table = nullptr;
    std::unordered_set<int> listIds;
};

// After a successful save under `varFileName`: removes from that variable
// file and the text-list file beside it what the stack's deleted variables
// and lists left there (their sections and [Variable] keys), and queues the
// font-editor delete commands of deleted variables and of variables whose
// type changed. Nested items are committed like top-level ones; a variable
// or list whose id is in use again is left alone. Only a file that changed
// is written; whether that succeeded.
bool CommitUndo(const KoVarUndoStack& stack, const std::string& varFileName, const KoUndoLive& live);
// The two halves of the commit, for a save that writes the files itself:
// the deletions made in the variable and text-list files it is about to
// write, and once it succeeded, the font editor's commands (false when one
// could not be queued).
void RemoveDeletedSections(const KoVarUndoStack& stack, const KoUndoLive& live, KoMemIniFile& vars,
                           KoMemIniFile& texts);
bool QueueDeleteCommands(const KoVarUndoStack& stack, const std::string& varFileName, const KoUndoLive& live);

}  // namespace KoVarEdt
