/*
 * Implements the shared base of the two-column list pages. It builds a sheet with a header panel
 * for buttons and switches, a tree of id and text rows, and a line edit that floats over one cell
 * at a time. The open cell is kept as a tag that packs the column above the row; derived pages
 * override ApplyEdit, and this base only closes the edit or posts the apply. The list edits
 * bracket each document change with NewListItem before the change and PushListItem after it.
 * Column widths are shared in the settings under one key.
 */
#include "editors/variables/qt/kovarlistpage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/common/qt/kosettings.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovarpagetools.h"

namespace KoVarEdt {

namespace {

// Column 0 holds the id and column 1 holds the text.
constexpr int kColumnCount = 2;

}  // namespace

// --- settings

KoTextListPageSettings KoTextListPageSettings::Read() {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Variables);
    // "80, 200" is used when the key is missing, matching the widths the constructor sets.
    return {settings->value("Common/ListBoxHeader/TextListBox", QStringLiteral("80, 200")).toString()};
}

void KoTextListPageSettings::Write() const {
    Kovra::KoOpenSettings(KoEditorKind::Variables)->setValue("Common/ListBoxHeader/TextListBox", widths);
}

// --- the page

TVarListPage::TVarListPage(QWidget* parent, const char* name, const char* sheetName, const QString& caption,
                           const char* headerName, const char* listName, const QStringList& columns,
                           const char* editName)
    : TVarLowerPage(parent) {
    setObjectName(name);
    sheet_ = AddSheet(sheetName, caption);
    sheetLayout_ = new QVBoxLayout(sheet_);
    sheetLayout_->setContentsMargins(0, 0, 0, 0);
    sheetLayout_->setSpacing(0);

    header_ = new QWidget(sheet_);
    header_->setObjectName(headerName);
    auto* headerLayout = new QHBoxLayout(header_);
    headerLayout->setContentsMargins(2, 2, 2, 2);
    headerLayout->addStretch(1);
    sheetLayout_->addWidget(header_);

    list_ = new QTreeWidget(sheet_);
    list_->setObjectName(listName);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(kColumnCount);
    list_->setHeaderLabels(columns);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(false);
    list_->header()->setFixedHeight(17);
    list_->setColumnWidth(0, 80);
    list_->setColumnWidth(1, 200);
    // A change of the first visible row applies an open edit.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        if (top == lastTopIndex_) return;
        lastTopIndex_ = top;
        PostApplyEdit();
    });

    // A child of the viewport, so its geometry uses the same coordinates as visualItemRect.
    edit_ = new QLineEdit(list_->viewport());
    edit_->setObjectName(editName);
    edit_->hide();
    connect(edit_, &QLineEdit::returnPressed, this, [this] { PostApplyEdit(); });
}

TVarListPage::~TVarListPage() = default;

QToolButton* TVarListPage::AddHeaderButton(const char* name, const QString& text) {
    auto* button = new QToolButton(header_);
    button->setObjectName(name);
    button->setText(text);
    AddHeaderWidget(button);
    return button;
}

void TVarListPage::AddHeaderWidget(QWidget* widget) {
    // Before the stretch that keeps the panel's widgets on its left.
    auto* layout = static_cast<QHBoxLayout*>(header_->layout());
    // The stretch is the last item in the layout, so inserting at count()-1 places each widget
    // after those added before it.
    layout->insertWidget(layout->count() - 1, widget);
}

// --- rows

int TVarListPage::RowCount() const {
    return list_->topLevelItemCount();
}

int TVarListPage::RowId(int row) const {
    return ListRowId(list_, row);
}

int TVarListPage::SelectedRow() const {
    return ListSelectedRow(list_);
}

void TVarListPage::SelectRow(int row) {
    // A row that cannot be selected clears the selection instead of keeping the old one.
    if (!ListSelectRow(list_, row)) list_->clearSelection();
}

QTreeWidgetItem* TVarListPage::NewRow(const QString& id, const QString& text) {
    auto* item = new QTreeWidgetItem();
    item->setText(0, id);
    item->setText(1, text);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    return item;
}

// Taking rows from the front keeps their order; the caller now owns the items until PutRows gives
// them back.
std::vector<QTreeWidgetItem*> TVarListPage::TakeRows() {
    std::vector<QTreeWidgetItem*> rows;
    while (list_->topLevelItemCount() > 0)
        rows.push_back(list_->takeTopLevelItem(0));
    return rows;
}

void TVarListPage::PutRows(const std::vector<QTreeWidgetItem*>& rows) {
    for (QTreeWidgetItem* row : rows)
        list_->addTopLevelItem(row);
}

void TVarListPage::ClearRows() {
    // The edit is closed first so that no tag is left pointing at a removed row.
    CloseEdit();
    list_->clear();
}

void TVarListPage::RememberTopRow() {
    lastTopIndex_ = list_->verticalScrollBar()->value();
}

void TVarListPage::ReadColumnWidths() {
    SetColumnWidths(list_, KoTextListPageSettings::Read().widths, kColumnCount);
}

void TVarListPage::SaveColumnWidths() const {
    KoTextListPageSettings{ColumnWidthsText(list_, kColumnCount)}.Write();
}

// --- the in-place edit

void TVarListPage::OpenEditOver(int row, int column, int left, int width) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item) return;
    const QRect rect = list_->visualItemRect(item);
    // The height is one pixel less than the row's, and at least 1.
    edit_->setGeometry(left, rect.top(), width, std::max(rect.height() - 1, 1));
    edit_->setText(item->text(column));
    // For example, column 1 and row 5 give 65541; rows must fit in 16 bits for the tag to decode.
    editTag_ = column << 16 | row;
    edit_->show();
    edit_->setFocus();
}

int TVarListPage::CloseEdit() {
    // Returns the tag of the edit that was open, or -1 when none was.
    const int tag = editTag_;
    editTag_ = -1;
    edit_->hide();
    return tag;
}

void TVarListPage::PostApplyEdit() {
    // Only the edit it was posted for: one opened meanwhile stays open.
    QPointer<TVarListPage> self(this);
    const int tag = editTag_;
    QMetaObject::invokeMethod(
        this,
        [self, tag] {
            // The guard skips the apply when the page is gone, when nothing was open, or when
            // another edit was opened meanwhile.
            if (self && tag != -1 && self->editTag_ == tag) self->ApplyEdit();
        },
        Qt::QueuedConnection);
}

// --- changes of the list

std::unique_ptr<KoVarUndoItem> TVarListPage::NewListItem() {
    // Needs a main window; callers check mainForm_ before they call this.
    KoVarDocument& doc = mainForm_->Document();
    auto item = doc.NewUndoItem(Kovra::kUndoModify, kChangeUnspecified);
    item->text = doc.GetTextListName(listId_);
    // The copy of the whole list is taken before the change, so undo puts it back.
    doc.SaveTextListForUndo(listId_, item.get());
    return item;
}

void TVarListPage::PushListItem(std::unique_ptr<KoVarUndoItem> item) {
    mainForm_->Document().PushUndo(std::move(item));
}

std::unique_ptr<KoVarUndoItem> TVarListPage::DeleteSelectedEntry() {
    const int row = SelectedRow();
    if (row < 0) return nullptr;
    ApplyEdit();
    // Read after the edit was applied: it may have moved the row's entry.
    const int id = RowId(row);
    if (id == -1 || !mainForm_) return nullptr;
    auto item = NewListItem();
    // When the document refuses the delete, the item is dropped and the row stays.
    if (!mainForm_->Document().DeleteTextListText(listId_, id)) return nullptr;
    // The row is removed directly instead of reloading the list, so the other rows keep their
    // order.
    delete list_->takeTopLevelItem(row);
    return item;
}

void TVarListPage::MarkVariableChanged() {
    if (KoVariable* variable = host_ ? host_->HostVariable() : nullptr) variable->SetChanged(true);
}

}  // namespace KoVarEdt
