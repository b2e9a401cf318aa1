/*
 * Implements the text-list page and its own tab. The page reads one text list from the main
 * window's document as id/text lines and fills its rows from them. Cells are edited in place, and
 * each change goes to the document first and is then shown in the row. Each change that goes
 * through builds an undo item beforehand from a copy of the list and pushes it afterwards; when
 * embedded, the host then reloads its rows and marks its variable changed. Sorting only reorders
 * the rows in the widget, not the list in the document.
 */
#include "editors/variables/qt/kotxtedt.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/koqtstring.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpagerules.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovarpagetools.h"

namespace KoVarEdt {

namespace {

// Splits each line read from the document into its id part and its text part; FillRows cuts at the
// first occurrence only.
constexpr const char* kDelimiter = "\x1e";

QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

}  // namespace

TFormTxtEdt::TFormTxtEdt(QWidget* parent)
    : TVarListPage(parent, "FormTxtEdt", "TabSheetText", Text(kStrTabSheetText), "TextHeaderPanel",
                   "ListBoxText", {Text(kStrColumnValueInDb), Text(kStrColumnText)}, "Text") {
    // Text sorting and comparison through this collator ignore case.
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    addButton_ = AddHeaderButton("BtnAddText", Text(kStrBtnAddText));
    delButton_ = AddHeaderButton("BtnDelText", Text(kStrBtnDelText));
    insertText_ = new QCheckBox(Text(kStrInsertTextCheck), Header());
    insertText_->setObjectName("InsertText");
    AddHeaderWidget(insertText_);
    connect(addButton_, &QToolButton::clicked, this, [this] { BtnAddTextClick(); });
    connect(delButton_, &QToolButton::clicked, this, [this] { BtnDelTextClick(); });
    connect(insertText_, &QCheckBox::clicked, this, [this] { InsertTextClick(); });

    // The header still takes clicks, which sort through ListBoxTextHeaderSectionClick in both
    // directions.
    list_->setSortingEnabled(false);  // the page sorts its rows itself
    list_->header()->setSectionsClickable(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    SheetLayout()->addWidget(list_);
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        OpenEdit(list_->indexOfTopLevelItem(item), column);
    });
    connect(list_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListBoxTextHeaderSectionClick(column); });
    // After a resize, an open edit is applied and opened again over the same cell, so it fits the
    // new width; the tag holds the row in its low 16 bits and the column above them.
    connect(list_->header(), &QHeaderView::sectionResized, this, [this] {
        if (editTag_ != -1) OpenEdit(editTag_ & 0xFFFF, editTag_ >> 16);
        // While ReadColumnWidths is setting the stored widths, widthsRead_ is still false, so
        // those resizes are not written back.
        if (widthsRead_) SaveColumnWidths();
    });

    edit_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Leaving the edit only posts the apply: the queued call applies it only if that same edit is
    // still open by then.
    edit_->installEventFilter(new KoFocusOutFilter(edit_, [this] {
        if (edit_->isVisible()) PostApplyEdit();
    }));

    popup_ = new QMenu(this);
    popup_->setObjectName("PopupMenuTextList");
    popupAdd_ = popup_->addAction(Text(kStrPopupAddItem), this, [this] { BtnAddTextClick(); });
    popupDelete_ = popup_->addAction(Text(kStrPopupDeleteItem), this, [this] { BtnDelTextClick(); });
    popup_->addSeparator();
    popupCopy_ = popup_->addAction(Text(kStrPopupCopy), this, [this] { PopupCopyClick(); });
    popupPaste_ = popup_->addAction(Text(kStrPopupPaste), this, [this] { PopupPasteClick(); });
    popup_->addSeparator();
    popupImport_ = popup_->addAction(Text(kStrPopupImport), this, [this] { PopupImportClick(); });
    connect(popup_, &QMenu::aboutToShow, this, [this] { PopupMenuTextListPopup(); });
    // The request position is in viewport coordinates, so it is mapped from the viewport rather
    // than from the list.
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(list_->viewport()->mapToGlobal(at)); });
    connect(edit_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(edit_->mapToGlobal(at)); });
}

TFormTxtEdt::~TFormTxtEdt() = default;

// --- loading

bool TFormTxtEdt::ShowTextList(const std::string& name, int listId) {
    if (!mainForm_) return false;
    KoVarDocument& doc = mainForm_->Document();
    // The name given wins when it is non-empty or the id is negative; otherwise the id's own name
    // is used, e.g. an empty name with id 5 gives the name of list 5.
    const std::string useName = !name.empty() || listId < 0 ? name : doc.GetTextListName(listId);
    if (useName.empty()) return false;
    // Widths are read from the settings once, on the first list shown.
    if (!widthsRead_) {
        ReadColumnWidths();
        widthsRead_ = true;
    }
    Kovra::KoStringList lines;
    // The id returned is the list actually shown, which may be a list just made under the name; -1
    // means none.
    listId_ = doc.GetTextListLines(listId, useName, kDelimiter, &lines);
    FillRows(lines);
    RememberTopRow();
    // The list shown decides: asking for the id -1 would make another list.
    const bool automatic = listId_ >= 0 && doc.IsTextListAuto(listId_);
    addButton_->setEnabled(!automatic);
    insertText_->setEnabled(!automatic);
    list_->setEnabled(!automatic);
    delButton_->setEnabled(!automatic && RowCount() > 0);
    // Standalone, the page is done here; only an embedded page checks whether a list was made.
    if (!host_) return true;
    if (listId_ == -1) return false;
    // A differing id means a list other than the one asked for, e.g. one made anew, so the host's
    // variable is pointed at it.
    if (listId != listId_) {
        KoVariable* variable = host_->HostVariable();
        KoParams* params = LoadedParams(variable);
        const KOVARTYPE type = variable ? variable->GetType() : -1;
        // Only for variable types 0x8 and 0x9: the name and id go into param 1 for 0x8 and param 0
        // for 0x9, with the name asked for used when the new list has none.
        if (params && (type == 0x8 || type == 0x9)) {
            std::string listName = doc.GetTextListName(listId_);
            if (listName.empty()) listName = useName;
            params->SetParam(type == 0x8 ? 1 : 0, listName, listId_);
        }
        host_->PostReloadRows();
    }
    return true;
}

void TFormTxtEdt::FillRows(const Kovra::KoStringList& lines) {
    ClearRows();
    QList<QTreeWidgetItem*> items;
    for (const auto& line : lines) {
        // A line without the delimiter becomes an id with an empty text; the text may itself
        // contain further delimiters.
        const size_t cut = line.text.find(kDelimiter);
        items.push_back(
            NewRow(KoToQString(line.text.substr(0, cut)),
                   cut == std::string::npos ? QString() : KoToQString(line.text.substr(cut + 1))));
    }
    // All rows are added in one call after the list was cleared, which also closed any open edit.
    list_->addTopLevelItems(items);
}

// --- rows

std::string TFormTxtEdt::RowText(int row) const {
    return ListRowText(list_, row);
}

bool TFormTxtEdt::IsListFocused() const {
    return list_->hasFocus() || list_->viewport()->hasFocus();
}

// --- undo

bool TFormTxtEdt::SaveUndoState(KoUndoStamp& stamp) {
    // Right after an applied edit, the row of that edit is recorded; otherwise the selection is
    // recorded. No sort state is kept, so undo does not change the order.
    stamp.pageRow = lastEditTag_ != -1 ? (lastEditTag_ & 0xFFFF) : SelectedRow();
    stamp.pageSortColumn = -1;
    stamp.pageSortOrder = 0;
    return true;
}

bool TFormTxtEdt::RestoreUndoState(const KoUndoStamp& stamp) {
    if (stamp.pageRow >= 0) SelectRow(stamp.pageRow);
    return true;
}

void TFormTxtEdt::NotifyHost() {
    if (!host_) return;
    host_->PostReloadRows();
    MarkVariableChanged();
}

// --- the in-place edit

int TFormTxtEdt::ColumnAt(int x) const {
    const QHeaderView* header = list_->header();
    // The header offset turns the viewport x into a header position under horizontal scrolling.
    // With widths 80 and 200 and no offset: x=100 leaves 20 after column 0 and -180 after column
    // 1, so the result is column 1; x=80 reaches 0 and gives column 0.
    int rest = x + header->offset();
    for (int i = 0; i < header->count(); ++i) {
        rest -= header->sectionSize(i);
        if (rest <= 0) return i;
    }
    // A position beyond all sections counts as the last column.
    return header->count() - 1;
}

void TFormTxtEdt::OpenEdit(int row, int column) {
    // Any edit already open is applied first, even when the new cell turns out not to be editable.
    ApplyEdit();
    // Only the two columns of an existing row can be edited, and not while the list is disabled,
    // as it is for an automatic list.
    if (row < 0 || row >= RowCount() || column < 0 || column > 1 || !list_->isEnabled()) return;
    const QHeaderView* header = list_->header();
    // Column 1 starts one pixel to the right; both edits are one pixel wider than their section.
    OpenEditOver(row, column, header->sectionViewportPosition(column) + (column == 0 ? 0 : 1),
                 header->sectionSize(column) + 1);
}

void TFormTxtEdt::ApplyEdit() {
    // Kept so that SaveUndoState can still find the row after the edit is closed.
    lastEditTag_ = editTag_;
    const int tag = CloseEdit();
    if (tag == -1 || !mainForm_) return;
    const int row = tag & 0xFFFF;
    const int column = tag >> 16;
    QTreeWidgetItem* cell = list_->topLevelItem(row);
    if (!cell) return;
    KoVarDocument& doc = mainForm_->Document();
    // The copy of the list is taken before any change; it is dropped unless something changed.
    auto item = NewListItem();
    // RowId is read before the document changes, so it is still the old id of the row.
    const int id = RowId(row);
    const std::string text = KoFromQString(edit_->text());
    bool changed = false;
    QString shown = edit_->text();
    if (column == 1) {
        // A text equal to the stored one writes nothing and leaves no undo item.
        if (text != doc.GetTextListText(listId_, id)) changed = doc.SetTextListText(listId_, id, text);
    } else {
        // An id that is no number of 0 to 65535 is no id taken: the cell
        // keeps the old one, without a message.
        const int newId = ParseTextId(text);
        if (newId == -1 || newId == id) return;
        // The document refuses a new id that another text already has; the message names the id,
        // and the cell keeps its old value.
        if (!doc.ChangeTextListTextId(listId_, id, newId)) {
            mainForm_->ShowMessageBox(Kovra::ResFmtLoadStr(kMsgTextIdTaken, {newId}),
                                      Kovra::kMbOk | Kovra::kMbIconError);
            return;
        }
        changed = true;
        // The cell shows the id that was taken, as QString::number writes it, not the text typed.
        shown = QString::number(newId);
    }
    if (!changed) return;
    cell->setText(column, shown);
    NotifyHost();
    PushListItem(std::move(item));
}

// --- adding, deleting, sorting

void TFormTxtEdt::BtnAddTextClick() {
    // Read before ApplyEdit so that the row to insert at is the one selected when the button was
    // pressed.
    const int selected = SelectedRow();
    ApplyEdit();
    if (!mainForm_ || listId_ < 0) return;
    KoVarDocument& doc = mainForm_->Document();
    auto item = NewListItem();
    // Inserting needs both the switch and a selected row; otherwise the new text is added at the
    // end.
    const bool insert = insertText_->isChecked() && selected >= 0;
    const int newId =
        insert ? doc.InsertTextListText(listId_, RowId(selected)) : doc.AddTextListText(listId_);
    if (newId == -1) return;
    Kovra::KoStringList lines;
    // The rows are rebuilt from the document so that the order and the ids follow its insertion.
    doc.GetTextListLines(listId_, doc.GetTextListName(listId_), kDelimiter, &lines);
    FillRows(lines);
    delButton_->setEnabled(RowCount() > 0);
    // The new text: at the selected row when inserted there, else at the end.
    int row = RowCount() - 1;
    for (int r = 0; r < RowCount(); ++r)
        if (RowId(r) == newId) row = r;
    SelectRow(row);
    NotifyHost();
    PushListItem(std::move(item));
}

// DeleteSelectedEntry gives no item when nothing was deleted, so the host is not told and no undo
// is pushed.
void TFormTxtEdt::BtnDelTextClick() {
    auto item = DeleteSelectedEntry();
    if (!item) return;
    NotifyHost();
    delButton_->setEnabled(RowCount() > 0);
    PushListItem(std::move(item));
}

// Only turning the switch on shows the note; the switch itself changes nothing in the list.
void TFormTxtEdt::InsertTextClick() {
    if (insertText_->isChecked() && mainForm_)
        mainForm_->ShowMessageBox(Kovra::ResLoadStr(kMsgInsertTextInfo),
                                  Kovra::kMbOk | Kovra::kMbIconInformation);
}

void TFormTxtEdt::ListBoxTextHeaderSectionClick(int column) {
    // Another click on the sorted column flips the direction; a new column keeps the direction in
    // use. From the start (-1, ascending), clicking column 0 sorts by id ascending, clicking it
    // again sorts descending, and clicking column 1 then sorts by text, still descending.
    if (column == sortColumn_) {
        descending_ = !descending_;
    } else {
        sortColumn_ = column;
    }
    SortRows();
}

void TFormTxtEdt::SortRows() {
    // The edit is applied before its row is taken out of the list.
    ApplyEdit();
    Kovra::KoWaitCursor wait;
    const int column = sortColumn_;
    // The item pointer, not the row number, is kept so that the same row is selected again after
    // the reorder.
    QTreeWidgetItem* selected = SelectedRow() >= 0 ? list_->currentItem() : nullptr;
    struct Row {
        std::string key;
        QTreeWidgetItem* item;
    };
    std::vector<Row> rows;
    for (QTreeWidgetItem* item : TakeRows())
        rows.push_back({KoFromQString(item->text(column == 1 ? 1 : 0)), item});
    const KoTextCompare text = [this](const std::string& a, const std::string& b) {
        return collator_.compare(KoToQString(a), KoToQString(b));
    };
    // The sort is stable and the result is negated for descending, so rows that compare equal keep
    // their previous order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int result = column == 1 ? text(a.key, b.key) : CompareTextIdKeys(a.key, b.key, text);
        return (descending_ ? -result : result) < 0;
    });
    std::vector<QTreeWidgetItem*> sorted;
    for (const Row& row : rows)
        sorted.push_back(row.item);
    PutRows(sorted);
    if (selected) SelectRow(list_->indexOfTopLevelItem(selected));
}

// --- clipboard

void TFormTxtEdt::PopupCopyClick() {
    // While the edit is open, copying takes its selected text instead of the row.
    if (edit_->isVisible()) {
        edit_->copy();
        return;
    }
    const int row = SelectedRow();
    if (row >= 0 && mainForm_) mainForm_->SetClipboardText(RowText(row));
}

void TFormTxtEdt::PopupPasteClick() {
    // Pasting opens the edit over the selected row, at the column under the mouse cursor; with no
    // row selected the edit stays closed and nothing is pasted.
    if (!edit_->isVisible())
        OpenEdit(SelectedRow(), ColumnAt(list_->viewport()->mapFromGlobal(QCursor::pos()).x()));
    if (edit_->isVisible()) edit_->paste();
}

void TFormTxtEdt::PopupImportClick() {
    if (!mainForm_ || listId_ == -1) return;
    ApplyEdit();
    KoVarDocument& doc = mainForm_->Document();
    // Taken before the paste so that undo restores the list as it was.
    auto item = NewListItem();
    // Nothing read changes nothing: no undo item.
    if (doc.PasteTextListLines(listId_) <= 0) return;
    Kovra::KoStringList lines;
    doc.GetTextListLines(listId_, doc.GetTextListName(listId_), kDelimiter, &lines);
    FillRows(lines);
    delButton_->setEnabled(RowCount() > 0);
    NotifyHost();
    PushListItem(std::move(item));
}

void TFormTxtEdt::PopupMenuTextListPopup() {
    const bool selected = SelectedRow() >= 0;
    const Kovra::KoClipboardPort* clipboard = mainForm_ ? mainForm_->Clipboard() : nullptr;
    const bool plainText = clipboard && clipboard->HasFormat(kCfText);
    // Adding is always offered; pasting needs a selected row and plain text on the clipboard, and
    // importing needs only the plain text.
    popupAdd_->setEnabled(true);
    popupDelete_->setEnabled(selected);
    popupCopy_->setEnabled(selected);
    popupPaste_->setEnabled(selected && plainText);
    popupImport_->setEnabled(plainText);
}

// --- the tab page

TTextListEditor::TTextListEditor(QWidget* parent) : TEditorForm(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = new TFormTxtEdt(this);
    layout->addWidget(page_);
}

void TTextListEditor::SetMainForm(TMainForm* mainForm) {
    TEditorForm::SetMainForm(mainForm);
    page_->SetMainForm(mainForm);
}

bool TTextListEditor::ShowNode(KoVarNode* node) {
    if (GetNodeKind(node) != kNodeTextList) return false;
    // Kind 3: the text-list page.
    SetEditorKind(3);
    // An empty name makes the node's list id choose the list.
    return page_->ShowTextList(std::string(), node->ListId());
}

int TTextListEditor::UpdateView() {
    // Shows the same list id again, so changes made in the document appear.
    return page_->ShowTextList(std::string(), page_->ListId()) ? 1 : 0;
}

bool TTextListEditor::CommitEdit() {
    page_->ApplyEdit();
    return true;
}

int TTextListEditor::CloseEditor() {
    TMainForm* main = GetMainForm();
    if (!main) return 0;
    try {
        Kovra::KoWaitCursor wait;
        // An open edit is applied before the tab is removed; if an exception is thrown, 0 is
        // returned and the tab is kept.
        page_->ApplyEdit();
        return main->RemoveEditor(this) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace KoVarEdt
