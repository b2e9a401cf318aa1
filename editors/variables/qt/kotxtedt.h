// The text-list page: one numbered text list as rows of id ("Value in DB")
// and text, either cell edited in place, texts added (at the end, or at the
// selected row with "Insert text at marked position"), deleted, sorted by a
// column, copied, pasted and imported from the clipboard. Every change is
// one undo item with a copy of the list. An automatic list is read-only.
//
// TFormTxtEdt is the page itself; the variable page embeds it in its lower
// pane for a text variable (and then writes a list made for the variable
// back into it), and TTextListEditor shows it as a tab of its own for a
// text-list node. Column widths live in the settings as
// "Common/ListBoxHeader/TextListBox".
#pragma once

#include <QCollator>
#include <memory>
#include <string>

#include "components/kostringlist.h"

#include "editors/variables/qt/kovareditorform.h"
#include "editors/variables/qt/kovarlowerpage.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace KoVarEdt {

class KoVarUndoItem;

// The settings key of the column widths of the text-list and bitmap pages.
constexpr const char* kTextListWidthsKey = "Common/ListBoxHeader/TextListBox";

class TFormTxtEdt : public TVarLowerPage {
public:
    explicit TFormTxtEdt(QWidget* parent = nullptr);
    ~TFormTxtEdt() override;

    void SetMainForm(TMainForm* mainForm) { mainForm_ = mainForm; }
    TMainForm* GetMainForm() const { return mainForm_; }
    // The variable page that embeds this page; none for a tab of its own.
    void SetHost(KoVarPageHost* host) { host_ = host; }

    // Shows the list of the id, or, when there is none, a list made under the
    // name (the id's own name when the name is empty). False without main
    // window, without a name, and embedded when no list could be made.
    // Embedded, a list made anew is written into the host's variable.
    bool ShowTextList(const std::string& name, int listId);

    // The host commits (its message 2034): the open edit is applied.
    void CommitEdit() override { ApplyEdit(); }
    // The page's row for an undo item, and back.
    bool SaveUndoState(KoUndoStamp& stamp);
    bool RestoreUndoState(const KoUndoStamp& stamp);
    bool IsListFocused() const;

    // The events of the buttons, the list, the edit and the popup menu.
    void BtnAddTextClick();
    void BtnDelTextClick();
    void InsertTextClick();
    // Opens the in-place edit over a cell of a row (the click on it).
    void OpenEdit(int row, int column);
    void ListBoxTextHeaderSectionClick(int column);
    void PopupCopyClick();
    void PopupPasteClick();
    void PopupImportClick();
    void PopupMenuTextListPopup();
    // Message 2029: applies the in-place edit after the current event.
    void PostApplyEdit();
    // Applies the in-place edit now.
    void ApplyEdit();

    // What the page shows.
    int ListId() const { return listId_; }
    int RowCount() const;
    // The id cell read as an id (-1 when it is none), and the text cell.
    int RowId(int row) const;
    std::string RowText(int row) const;
    // The selected row; -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);
    int SortColumn() const { return sortColumn_; }
    bool Descending() const { return descending_; }
    // The edit's tag: column << 16 | row; -1 while closed.
    int EditTag() const { return editTag_; }

    QTreeWidget* ListBoxText() const { return list_; }
    QLineEdit* TextEdit() const { return edit_; }
    QToolButton* BtnAddText() const { return addButton_; }
    QToolButton* BtnDelText() const { return delButton_; }
    QCheckBox* InsertText() const { return insertText_; }
    QMenu* PopupMenuTextList() const { return popup_; }
    QAction* PopupAddItem() const { return popupAdd_; }
    QAction* PopupDeleteItem() const { return popupDelete_; }
    QAction* PopupCopy() const { return popupCopy_; }
    QAction* PopupPaste() const { return popupPaste_; }
    QAction* PopupImport() const { return popupImport_; }

private:
    void FillRows(const Kovra::KoStringList& lines);
    // The host reloads its rows and its variable counts as changed.
    void NotifyHost();
    // A modify item stamped with the list's name and a copy of the list.
    std::unique_ptr<KoVarUndoItem> NewListItem();
    void PushItem(std::unique_ptr<KoVarUndoItem> item);
    // The column under an x position of the list's viewport.
    int ColumnAt(int x) const;
    void SaveColumnWidths() const;
    void SortRows();

    TMainForm* mainForm_ = nullptr;
    KoVarPageHost* host_ = nullptr;
    int listId_ = -1;
    int lastTopIndex_ = -1;
    int sortColumn_ = -1;
    bool descending_ = false;
    int editTag_ = -1;
    int lastEditTag_ = -1;
    bool widthsRead_ = false;
    QCollator collator_;

    QTreeWidget* list_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QToolButton* delButton_ = nullptr;
    QCheckBox* insertText_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* popupAdd_ = nullptr;
    QAction* popupDelete_ = nullptr;
    QAction* popupCopy_ = nullptr;
    QAction* popupPaste_ = nullptr;
    QAction* popupImport_ = nullptr;
};

// The text-list page as a tab of the main window, for a text-list node.
class TTextListEditor : public TEditorForm {
public:
    explicit TTextListEditor(QWidget* parent = nullptr);

    TFormTxtEdt* Page() const { return page_; }

    // TEditorForm
    void SetMainForm(TMainForm* mainForm) override;
    bool LoadSettings() override { return true; }
    // Only a text-list node: shows its list.
    bool ShowNode(KoVarNode* node) override;

    // KoVarEditorPage
    int UpdateView() override;
    bool CommitEdit() override;
    int CloseEditor() override;
    bool IsListFocused() override { return page_->IsListFocused(); }
    bool SaveUndoState(KoUndoStamp& stamp) override { return page_->SaveUndoState(stamp); }
    bool RestoreUndoState(const KoUndoStamp& stamp) override { return page_->RestoreUndoState(stamp); }
    void CommitOnDeactivate() override { page_->ApplyEdit(); }

private:
    TFormTxtEdt* page_ = nullptr;
};

}  // namespace KoVarEdt
