/*
 * Shows the variables below a project, group or screen node as a four-column list, and keeps that
 * list sortable, selectable and in step with the main form. Each row stores its KoVarNode pointer
 * under kNodeRole, which selecting and double-clicking go through. ShowNode fills the rows in tree
 * order and remembers the node by tree, absolute index, kind and text, so RefreshOnActivate can
 * find it again and rebuild. Sorting takes every row out, orders the rows by a column key and puts
 * them back. The sort column and direction also travel through undo stamps. SetMainForm must come
 * first for the move buttons, the popup and the move switch to work.
 */
#include "editors/variables/qt/kolisteditor.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/koqtstring.h"
#include "editors/common/qt/kosettings.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovarpagetools.h"

namespace KoVarEdt {

namespace {

// Role on column 0 that holds the row's node pointer as a quintptr.
constexpr int kNodeRole = Qt::UserRole + 1;

QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

KoVarNode* NodeOfItem(const QTreeWidgetItem* item) {
    // A null item, or a row without the role, gives a null node.
    return item ? reinterpret_cast<KoVarNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

// A filled arrow pointing up or down, the picture of a move button.
QIcon ArrowIcon(bool up) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 70, 0));
    p.setBrush(QColor(40, 150, 40));
    // Both arrows are the same seven-point outline mirrored vertically: a head from x 1 to 15 and
    // a stem from x 5 to 11.
    const QPolygonF arrow = up ? QPolygonF({{8, 1}, {15, 8}, {11, 8}, {11, 15}, {5, 15}, {5, 8}, {1, 8}})
                               : QPolygonF({{8, 15}, {15, 8}, {11, 8}, {11, 1}, {5, 1}, {5, 8}, {1, 8}});
    p.drawPolygon(arrow);
    p.end();
    return QIcon(pixmap);  // greyed by the style while disabled
}

// Binds a picture button to an action: the click triggers it, the button
// follows its state, and its text (without the accelerator) is the tooltip.
// The action's caption would not fit a 30 x 30 button.
void BindButton(QToolButton* button, QAction* action, bool up) {
    button->setIcon(ArrowIcon(up));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // Earlier clicked connections are removed first, so binding again after another SetMainForm
    // does not trigger an action twice.
    QObject::disconnect(button, &QToolButton::clicked, nullptr, nullptr);
    QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
    const auto follow = [button, action] {
        button->setEnabled(action->isEnabled());
        button->setToolTip(action->text().remove(QLatin1Char('&')));
    };
    follow();
    // The button is the connection's context, so the updates stop when the button is destroyed.
    QObject::connect(action, &QAction::changed, button, follow);
}

}  // namespace

TListEditor::TListEditor(QWidget* parent) : TEditorForm(parent) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("ToolBar");
    moveUp_ = new QToolButton(toolBar_);
    moveUp_->setObjectName("ButtonMoveUp");
    moveUp_->setFixedSize(30, 30);
    moveDown_ = new QToolButton(toolBar_);
    moveDown_->setObjectName("ButtonMoveDown");
    moveDown_->setFixedSize(30, 30);
    toolBar_->addWidget(moveUp_);
    toolBar_->addWidget(moveDown_);
    enableMoveVar_ = new QCheckBox(Text(kStrEnableMoveVar), toolBar_);
    enableMoveVar_->setObjectName("EnableMoveVar");
    toolBar_->addWidget(enableMoveVar_);
    connect(enableMoveVar_, &QCheckBox::clicked, this, [this] { EnableMoveVarClick(); });
    layout->addWidget(toolBar_);

    list_ = new QTreeWidget(this);
    list_->setObjectName("ListBoxVariable");
    list_->setRootIsDecorated(false);
    list_->setColumnCount(kListColumnCount);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(false);  // the page sorts its rows itself
    list_->header()->setSectionsClickable(true);
    list_->header()->setHighlightSections(true);
    list_->header()->setStretchLastSection(false);
    list_->header()->setFixedHeight(17);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListBoxVariableHeaderSectionClick(column); });
    connect(list_, &QTreeWidget::itemClicked, this, [this] { ListBoxVariableClick(); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { ListBoxVariableClick(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { ListBoxVariableDblClick(); });
    popup_ = new QMenu(this);
    popup_->setObjectName("PopupMenuList");
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The popup opens only while the page is editable, a flag set through SetEditable.
        if (editable_) popup_->popup(list_->viewport()->mapToGlobal(at));
    });
    layout->addWidget(list_);
}

TListEditor::~TListEditor() = default;

void TListEditor::SetMainForm(TMainForm* mainForm) {
    TEditorForm::SetMainForm(mainForm);
    // Without a main form nothing is bound, and the buttons and popup keep their previous state.
    if (!mainForm) return;
    BindButton(moveUp_, mainForm->Action(kActionVarMoveUp), true);
    BindButton(moveDown_, mainForm->Action(kActionVarMoveDown), false);
    // The menu is cleared before filling, so repeated calls do not duplicate its entries.
    popup_->clear();
    popup_->addAction(mainForm->Action(kActionEditNew));
    popup_->addSeparator();
    popup_->addAction(mainForm->Action(kActionEditCut));
    popup_->addAction(mainForm->Action(kActionEditCopy));
    popup_->addAction(mainForm->Action(kActionEditPaste));
    popup_->addSeparator();
    popup_->addAction(mainForm->Action(kActionEditDelete));
    // Setting the switch is no click of the user's.
    ready_ = false;
    // EnableMoveVarClick returns at once while ready_ is false, so the stored option is neither
    // written back nor warned about.
    enableMoveVar_->setChecked(mainForm->GetMoveOption());
    ready_ = true;
}

// --- settings

KoListPageSettings KoListPageSettings::Read() {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Variables);
    // Widths are kept as one comma-separated string, with four defaults for the four columns when
    // the key is missing.
    return {settings->value("Common/ListBoxHeader/LWidth", QStringLiteral("150, 100, 100, 100")).toString()};
}

void KoListPageSettings::Write() const {
    // Opens the settings again for the write and stores the string as given.
    Kovra::KoOpenSettings(KoEditorKind::Variables)->setValue("Common/ListBoxHeader/LWidth", widths);
}

bool TListEditor::LoadSettings() {
    // Without a main form the widths keep their previous value, and the call still reports
    // success.
    if (!GetMainForm()) return true;
    Kovra::KoWaitCursor wait;
    columnWidths_ = KoFromQString(KoListPageSettings::Read().widths);
    return true;
}

void TListEditor::ApplyColumnWidths() {
    // The stored string is applied on every ShowNode, because the list and its headers are rebuilt
    // there.
    SetColumnWidths(list_, KoToQString(columnWidths_), kListColumnCount);
}

bool TListEditor::ShowNode(KoVarNode* node) {
    const int kind = GetNodeKind(node);
    // Variables and other kinds are refused, leaving the current rows as they are.
    if (kind != kNodeProject && kind != kNodeGroup && kind != kNodeScreen) return false;
    list_->clear();
    list_->setHeaderLabels(
        {Text(kStrColumnName), Text(kStrColumnDataWord), Text(kStrColumnType), Text(kStrColumnProperty)});
    ApplyColumnWidths();
    if (kind == kNodeProject) {
        // Every variable of every group, in tree order.
        list_->setUpdatesEnabled(false);
        // Next() is followed instead of NextSibling(), and the walk stops at the project's next
        // sibling or at null; groups and screens in the else branch take only their direct
        // children.
        KoVarNode* end = node->NextSibling();
        for (KoVarNode* n = node->FirstChild(); n && n != end; n = n->Next())
            if (n->Kind() == kNodeVariable) AddRow(n);
        list_->setUpdatesEnabled(true);
    } else {
        for (KoVarNode* n = node->FirstChild(); n; n = n->NextSibling())
            if (n->Kind() == kNodeVariable) AddRow(n);
    }
    // The node is remembered by position and text rather than by pointer, so RefreshOnActivate can
    // check that the node at that index is still the same one.
    shownTree_ = node->Tree();
    shownIndex_ = shownTree_ ? shownTree_->AbsoluteIndex(node) : -1;
    shownKind_ = kind;
    shownText_ = node->Text();
    SetEditorKind(2);
    return true;
}

void TListEditor::RefreshOnActivate() {
    if (!shownTree_) return;
    // The rows' nodes may be gone: nothing of them is read before the node
    // shown is found again.
    QTreeWidgetItem* current = list_->currentItem();
    // The selected row number is read now, because ShowNode clears the list.
    const int row = current && current->isSelected() ? list_->indexOfTopLevelItem(current) : -1;
    KoVarNode* node = shownTree_->NodeAt(shownIndex_);
    // If the index now holds another kind or text, or the node cannot be shown, the page ends up
    // empty.
    if (!node || node->Kind() != shownKind_ || node->Text() != shownText_ || !ShowNode(node)) {
        list_->clear();
        return;
    }
    // Rows come in tree order; only a header click has asked for another.
    if (sortColumn_ >= 0) SortByColumn(sortColumn_);
    // The selection is restored by row position, so after a change it may land on a different
    // variable.
    if (row >= 0 && row < RowCount()) SelectNode(RowNode(row));
}

void TListEditor::AddRow(KoVarNode* node) {
    const KoListRow texts = ListRowTexts(node->Variable());
    auto* item = new QTreeWidgetItem(list_);
    for (int i = 0; i < kListColumnCount; ++i)
        item->setText(i, KoToQString(texts[static_cast<size_t>(i)]));
    // The pointer is only stored; the row never deletes its node.
    item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
}

void TListEditor::SetEditable(bool editable) {
    editable_ = editable;
}

int TListEditor::RowCount() const {
    return list_->topLevelItemCount();
}

KoVarNode* TListEditor::RowNode(int row) const {
    return NodeOfItem(list_->topLevelItem(row));
}

int TListEditor::CompareKeys(const std::string& a, const std::string& b) const {
    // Case-insensitive collation set in the constructor; e.g. "abc" and "ABC" compare equal, so
    // the stable sort keeps their tree order.
    const KoTextCompare text = [this](const std::string& x, const std::string& y) {
        return collator_.compare(KoToQString(x), KoToQString(y));
    };
    // In data word mode the text comparison is handed to CompareDataWordKeys; otherwise the keys
    // are compared as text.
    return dataWordMode_ ? CompareDataWordKeys(a, b, text) : text(a, b);
}

void TListEditor::SortByColumn(int column) {
    Kovra::KoWaitCursor wait;
    // Column 1 switches to data word keys and columns 0, 2 and 3 to text; any other number leaves
    // the mode as it was.
    if (column == 1) {
        dataWordMode_ = true;
    } else if (column == 0 || column == 2 || column == 3) {
        dataWordMode_ = false;
    }
    // The selection is read before the rows are taken out, since taking them changes the current
    // item; the node is selected again at the end.
    KoVarNode* selected = GetSelectedNode();
    struct Row {
        std::string key;
        QTreeWidgetItem* item;
    };
    std::vector<Row> rows;
    while (list_->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = list_->takeTopLevelItem(0);
        KoListRow texts;
        for (int i = 0; i < kListColumnCount; ++i)
            texts[static_cast<size_t>(i)] = KoFromQString(item->text(i));
        // Each key is built from the row's shown texts, not from the variable.
        rows.push_back({ListSortKey(texts, column), item});
    }
    // Stable, so that rows of equal keys keep their order.
    std::stable_sort(rows.begin(), rows.end(), [this](const Row& a, const Row& b) {
        const int result = CompareKeys(a.key, b.key);
        // Descending order negates the comparison; e.g. keys "b" and "a" give a positive result,
        // so "a" comes first ascending and "b" first descending.
        return (descending_ ? -result : result) < 0;
    });
    for (const Row& row : rows)
        list_->addTopLevelItem(row.item);
    // Remembered for header clicks, RefreshOnActivate, UpdateView and SaveUndoState.
    sortColumn_ = column;
    if (selected) SelectNode(selected);
}

int TListEditor::UpdateView() {
    KoVarNode* selected = GetSelectedNode();
    for (int i = 0; i < RowCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        KoVarNode* node = NodeOfItem(item);
        // Texts are rebuilt from each row's variable, so changed variables show their new values.
        const KoListRow texts = ListRowTexts(node ? node->Variable() : nullptr);
        if (texts[0].empty()) continue;  // a row without variable keeps its text
        for (int c = 0; c < kListColumnCount; ++c)
            item->setText(c, KoToQString(texts[static_cast<size_t>(c)]));
    }
    // The rows are sorted again because the changed texts may change their order.
    SortByColumn(sortColumn_);
    list_->clearSelection();
    if (selected) SelectNode(selected);
    // Always answers 1.
    return 1;
}

int TListEditor::CloseEditor() {
    TMainForm* main = GetMainForm();
    if (!main) return 0;
    try {
        Kovra::KoWaitCursor wait;
        // Widths are read from the header before the page is removed, then both kept in the member
        // and written to the settings.
        const QString widths = ColumnWidthsText(list_, kListColumnCount);
        columnWidths_ = KoFromQString(widths);
        KoListPageSettings{widths}.Write();
        // Any exception while saving or removing answers 0, the same as a refusal from
        // RemoveEditor.
        return main->RemoveEditor(this) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool TListEditor::IsListFocused() {
    // The focus may sit on the viewport rather than on the tree widget itself.
    return list_->hasFocus() || list_->viewport()->hasFocus();
}

KoVarNode* TListEditor::GetSelectedNode() {
    QTreeWidgetItem* item = list_->currentItem();
    // A current item that is not selected counts as no selection.
    return item && item->isSelected() ? NodeOfItem(item) : nullptr;
}

bool TListEditor::SelectNode(KoVarNode* node) {
    // A null node, or one not in the list, answers false and leaves the selection alone.
    for (int i = 0; node && i < RowCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (NodeOfItem(item) != node) continue;
        list_->setCurrentItem(item);
        item->setSelected(true);
        list_->scrollToItem(item);
        return true;
    }
    return false;
}

bool TListEditor::SaveUndoState(KoUndoStamp& stamp) {
    QTreeWidgetItem* item = list_->currentItem();
    // The row is saved as a position, or -1 when nothing is selected; the order is saved as 1 for
    // descending and 0 for ascending.
    stamp.pageRow = item && item->isSelected() ? list_->indexOfTopLevelItem(item) : -1;
    stamp.pageSortColumn = sortColumn_;
    stamp.pageSortOrder = descending_ ? 1 : 0;
    return true;
}

bool TListEditor::RestoreUndoState(const KoUndoStamp& stamp) {
    descending_ = stamp.pageSortOrder != 0;
    // The direction is set before sorting, so the rows come back in the saved order; a saved
    // column of -1 leaves the rows unsorted.
    if (stamp.pageSortColumn >= 0) SortByColumn(stamp.pageSortColumn);
    // A saved row outside the current list leaves the selection unchanged.
    if (stamp.pageRow >= 0 && stamp.pageRow < RowCount()) {
        QTreeWidgetItem* item = list_->topLevelItem(stamp.pageRow);
        list_->setCurrentItem(item);
        item->setSelected(true);
    }
    return true;
}

void TListEditor::ListBoxVariableClick() {
    // Both clicks and current-item changes land here, so the main form's actions follow a
    // selection made by mouse or keyboard.
    if (TMainForm* main = GetMainForm()) main->UpdateActionStates();
}

void TListEditor::ListBoxVariableDblClick() {
    TMainForm* main = GetMainForm();
    KoVarNode* node = GetSelectedNode();
    // The main form is asked to select the node through PostSelectNode.
    if (main && node) main->PostSelectNode(node);
}

void TListEditor::ListBoxVariableHeaderSectionClick(int column) {
    // Clicking the sorted column again flips the direction; a new column keeps the current
    // direction.
    if (column == sortColumn_) descending_ = !descending_;
    SortByColumn(column);
}

void TListEditor::EnableMoveVarClick() {
    TMainForm* main = GetMainForm();
    if (!ready_ || !main) return;
    const bool on = enableMoveVar_->isChecked();
    // Switching on shows a warning first; the option is set and the actions updated in either
    // case.
    if (on) main->ShowMessageBox(Kovra::ResLoadStr(kMsgMoveVariable), Kovra::kMbOk | Kovra::kMbIconWarning);
    main->SetMoveOption(on);
    main->UpdateActionStates();
}

}  // namespace KoVarEdt
