// The text-list page: one numbered text list as rows of id ("Value in DB")
// and text, either cell edited in place, texts added (at the end, or at the
// selected row with "Insert text at marked position"), deleted, sorted by a
// column, copied, pasted and imported from the clipboard. Every change is
// one undo item with a copy of the list. An automatic list is read-only.
//
// TFormTxtEdt is the page itself; the variable page embeds it in its lower
// pane for a text variable (and then writes a list made for the variable
// back into it), and TTextListEditor shows it as a tab of its own for a
// text-list node. The rows, the in-place edit, the undo items and the column
// widths are the list pages' (TVarListPage).
#pragma once

#include <QCollator>
#include <string>

#include "components/kostringlist.h"

#include "editors/variables/qt/kovareditorform.h"
#include "editors/variables/qt/kovarlistpage.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeWidget;

namespace KoVarEdt {

class TFormTxtEdt : public TVarListPage {
public:
    explicit TFormTxtEdt(QWidget* parent = nullptr);
    ~TFormTxtEdt() override;

    // Shows the list of the id, or, when there is none, a list made under the
    // name (the id's own name when the name is empty). False without main
    // window, without a name, and embedded when no list could be made.
    // Embedded, a list made anew is written into the host's variable.
    bool ShowTextList(const std::string& name, int listId);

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
    // Applies the in-place edit now.
    void ApplyEdit() override;

    // What the page shows: the text cell of a row.
    std::string RowText(int row) const;
    using TVarListPage::SelectRow;
    int SortColumn() const { return sortColumn_; }
    bool Descending() const { return descending_; }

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
    // The column under an x position of the list's viewport.
    int ColumnAt(int x) const;
    void SortRows();

    int sortColumn_ = -1;
    bool descending_ = false;
    int lastEditTag_ = -1;
    bool widthsRead_ = false;
    QCollator collator_;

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
