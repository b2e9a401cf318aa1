// What the variable model needs of the variable editor's window: which tree
// page is shown and which node is selected there, the editor page of the
// active tab, the message box, the file dialogs, the messages pane, the
// clipboard and the refresh of the commands' states. The window implements
// KoVarView; without a window (tools, tests) the answers below stand: no
// page, no selection, boxes on standard error answering Cancel, dialogs
// cancelled, no clipboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/common/koclipboard.h"
#include "editors/variables/model/kovarmessages.h"

namespace KoVarEdt {

using Kovra::KoClipboardPort;
class KoVarNode;

// What an undo item remembers of the window when it is recorded: the tree
// page shown, the absolute index of its selected node and the active
// page's selected row and sorting (-1 each when none; sort order 0).
struct KoUndoStamp {
    int view = -1;
    int selectedIndex = -1;
    int pageRow = -1;
    int pageSortColumn = -1;
    int pageSortOrder = 0;
};

// An editor page in the window's tabs, as the model reaches it. Each answer
// here is the one of a page that does nothing.
class KoVarEditorPage {
public:
    virtual ~KoVarEditorPage() = default;
    // Whether the page's list has the keyboard focus.
    virtual bool IsListFocused() { return false; }
    // Applies an in-place edit still open (before a save).
    virtual bool CommitEdit() { return true; }
    // Applies what is pending and removes the page.
    virtual int CloseEditor() { return 0; }
    // Rebuilds the page's rows from the model.
    virtual int UpdateView() { return 0; }
    // The tree node of the selected row, or none.
    virtual KoVarNode* GetSelectedNode() { return nullptr; }
    // Selects the row of a tree node; whether there was one.
    virtual bool SelectNode(KoVarNode* /*node*/) { return false; }
    // Stores the page's selected row and sorting into a stamp.
    virtual bool SaveUndoState(KoUndoStamp& /*stamp*/) { return false; }
    // Takes them back from the stamp of the undo stack's top item.
    virtual bool RestoreUndoState(const KoUndoStamp& /*stamp*/) { return false; }
    // The application became active again / lost the activation.
    virtual void RefreshOnActivate() {}
    virtual void CommitOnDeactivate() {}
};

class KoVarView {
public:
    virtual ~KoVarView() = default;
    // The application's box with the window's caption; the button pressed
    // (kIdYes, kIdNo, kIdCancel, ...).
    virtual int ShowMessageBox(const std::string& text, unsigned flags) {
        return Kovra::ResMessageBox(text, flags);
    }
    // Applies the enable rules of the commands.
    virtual void UpdateActionStates() {}
    // The tree page shown (a KoTreeView as int), -1 for another page.
    virtual int CurrentView() const { return -1; }
    // Shows a tree page.
    virtual void SetCurrentView(int /*view*/) {}
    // The selected node of the tree shown, or none.
    virtual KoVarNode* CurrentTreeNode() const { return nullptr; }
    // Selects a node in its tree (none: clears the selection).
    virtual void SelectTreeNode(KoVarNode* /*node*/) {}
    // The editor page of the active tab, or none.
    virtual KoVarEditorPage* ActiveEditor() const { return nullptr; }
    // Gives the tree shown the keyboard focus.
    virtual void FocusCurrentTree() {}
    // Opens the page of a node under a caption; whether the page shows it.
    virtual bool OpenEditor(const std::string& /*caption*/, KoVarNode* /*node*/) { return false; }

    // --- The document's files ---
    // The open dialog with its filter ("text|pattern"); none when cancelled.
    virtual std::optional<std::string> ChooseOpenName(const std::string& /*filter*/) { return std::nullopt; }
    // The save dialog with its default extension and filter, starting at
    // `current` and asking before it overwrites a file; none when cancelled.
    virtual std::optional<std::string> ChooseSaveName(const std::string& /*defaultExt*/,
                                                      const std::string& /*filter*/,
                                                      const std::string& /*current*/) {
        return std::nullopt;
    }
    // Before a question about the document: the application is minimised,
    // restored and brought to the front.
    virtual void BringToFront() {}
    // Whether the main window is shown.
    virtual bool IsShown() const { return true; }

    // --- The messages pane ---
    // A line was added at the end of the document's messages / the messages
    // were cleared.
    virtual void MessageAdded(const KoMsgLine& /*line*/) {}
    virtual void MessagesCleared() {}
    // The pane's current line (-1: none) and its selected lines.
    virtual int CurrentMessage() const { return -1; }
    virtual std::vector<int> SelectedMessages() const { return {}; }

    // Puts plain text onto the cleared clipboard; whether it got there.
    virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
    // The clipboard of the copy and paste commands; none: no clipboard.
    virtual KoClipboardPort* Clipboard() const { return nullptr; }
};

}  // namespace KoVarEdt
