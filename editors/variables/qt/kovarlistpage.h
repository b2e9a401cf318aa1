// The row handling the text-list page and the bitmap page share: one text
// list shown as rows of id ("Value in DB", bold) and text under a header
// panel of buttons, an in-place edit over a cell that is applied when the
// first visible row changes, Enter is pressed or (as the page decides) the
// edit loses the focus, and every change of the list recorded as one undo
// item with a copy of the list. Both keep their column widths in the
// settings as "Common/ListBoxHeader/TextListBox".
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "editors/variables/qt/kovarlowerpage.h"

class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace KoVarEdt {

class KoVarUndoItem;

// The column widths of the text-list and bitmap pages.
struct KoTextListPageSettings {
    QString widths;  // "Common/ListBoxHeader/TextListBox", "80, 200"
    static KoTextListPageSettings Read();
    void Write() const;
};

class TVarListPage : public TVarLowerPage {
public:
    ~TVarListPage() override;

    void SetMainForm(TMainForm* mainForm) { mainForm_ = mainForm; }
    TMainForm* GetMainForm() const { return mainForm_; }
    // The variable page that embeds this page; none for a tab of its own.
    void SetHost(KoVarPageHost* host) { host_ = host; }

    // The host commits (its message 2034): the open edit is applied.
    void CommitEdit() override { ApplyEdit(); }
    // Applies the in-place edit after the current event (the page's message
    // 2029 or 2031).
    void PostApplyEdit();
    // Applies the in-place edit now.
    virtual void ApplyEdit() = 0;

    int ListId() const { return listId_; }
    int RowCount() const;
    // The id cell read as an id (-1 when it is none).
    int RowId(int row) const;
    // The selected row; -1 when none.
    int SelectedRow() const;
    // The edit's tag: column << 16 | row; -1 while closed.
    int EditTag() const { return editTag_; }

protected:
    // The page `name` with its sheet `sheetName` under `caption`, the header
    // panel `headerName`, the list `listName` with the two column captions,
    // and the edit `editName` (hidden) over the list.
    TVarListPage(QWidget* parent, const char* name, const char* sheetName, const QString& caption,
                 const char* headerName, const char* listName, const QStringList& columns,
                 const char* editName);

    // A button of the header panel, after those added before.
    QToolButton* AddHeaderButton(const char* name, const QString& text);
    void AddHeaderWidget(QWidget* widget);
    QWidget* Header() const { return header_; }
    // The sheet and its column: the header panel, then what the page adds.
    QWidget* Sheet() const { return sheet_; }
    QVBoxLayout* SheetLayout() const { return sheetLayout_; }

    // A row of id and text, bold in its id, not yet in the list.
    static QTreeWidgetItem* NewRow(const QString& id, const QString& text);
    // Selects the row; without one the selection is cleared.
    void SelectRow(int row);
    // Takes every row out of the list, and puts rows back in order.
    std::vector<QTreeWidgetItem*> TakeRows();
    void PutRows(const std::vector<QTreeWidgetItem*>& rows);
    // Closes the edit and empties the list.
    void ClearRows();
    // The first visible row as it is now: only a change of it applies the edit.
    void RememberTopRow();

    // Sets the column widths kept in the settings.
    void ReadColumnWidths();
    void SaveColumnWidths() const;

    // Opens the edit over the cell of a row at `left` with `width`, with the
    // cell's text.
    void OpenEditOver(int row, int column, int left, int width);
    // Closes the edit; its tag before.
    int CloseEdit();

    // A modify item stamped with the list's name and a copy of the list.
    std::unique_ptr<KoVarUndoItem> NewListItem();
    void PushListItem(std::unique_ptr<KoVarUndoItem> item);
    // Deletes the entry of the selected row (after applying the open edit)
    // and its row; its undo item, none when nothing was deleted.
    std::unique_ptr<KoVarUndoItem> DeleteSelectedEntry();
    // The host's variable counts as changed.
    void MarkVariableChanged();

    TMainForm* mainForm_ = nullptr;
    KoVarPageHost* host_ = nullptr;
    int listId_ = -1;
    int editTag_ = -1;
    QTreeWidget* list_ = nullptr;
    QLineEdit* edit_ = nullptr;

private:
    int lastTopIndex_ = -1;
    QWidget* sheet_ = nullptr;
    QVBoxLayout* sheetLayout_ = nullptr;
    QWidget* header_ = nullptr;
};

}  // namespace KoVarEdt
