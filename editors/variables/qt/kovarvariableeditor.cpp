/*
 * Builds the variable editor page. The upper pane has a header showing the variable's type and
 * description and a three-column list of its rows. A combo box is laid over the value cell of the
 * clicked row. The lower pane, inside a splitter, holds a text, bitmap or colour page. ShowNode
 * loads a variable, fills the rows from its row layout, lays out the header and chooses the lower
 * page. ListBoxVariableClick opens the box and ApplyValue hands its text and object to edit_,
 * after which UpdateView reloads the rows and the lower page. Column widths and the splitter
 * position are read from and written to KoVariablePageSettings.
 */
#include "editors/variables/qt/kovarvariableeditor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/koqtstring.h"
#include "editors/common/qt/kosettings.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpagerows.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/qt/kodlgmsglist.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovarpagetools.h"

namespace KoVarEdt {

// The overlap question returns the dialog's result unchanged, so the dialog's "auto" answer has to
// equal the value edit_ checks.
static_assert(kAnswerAuto == kIdAuto, "the overlap question answers like the dialog");

namespace {

constexpr int kColumnCount = 3;
// Column 0 also keeps the whole, unsplit row text in this role; RowText reads it back.
constexpr int kRowTextRole = Qt::UserRole + 1;
constexpr int kHeaderHeight = 101;

}  // namespace

// --- settings

KoVariablePageSettings KoVariablePageSettings::Read() {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Variables);
    KoVariablePageSettings read;
    // Each Read opens the settings afresh and falls back to "100, 150, 450" for the widths and 194
    // for the split when nothing is stored.
    read.widths = settings->value("Common/ListBoxHeader/VWidth", QStringLiteral("100, 150, 450")).toString();
    read.split = settings->value("VarSplitPanel", 194).toInt();
    return read;
}

void KoVariablePageSettings::Write() const {
    const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Variables);
    settings->setValue("Common/ListBoxHeader/VWidth", widths);
    settings->setValue("VarSplitPanel", split);
}

// --- drawing a row

KoVarRowDelegate::CellStyle KoVarRowDelegate::StyleOf(int column, bool selected) {
    CellStyle style;
    // Column 0 is bold unless selected. Column 1 is blue when not selected and bold when selected.
    // Column 2 is plain.
    if (column == 0) style.bold = !selected;
    if (column == 1) {
        style.bold = selected;
        style.blue = !selected;
    }
    return style;
}

void KoVarRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    // The delegate fills the background itself, so the style's own item background is not painted.
    painter->fillRect(opt.rect, selected ? opt.palette.highlight() : opt.palette.base());
    const CellStyle style = StyleOf(index.column(), selected);
    QFont font = opt.font;
    font.setBold(style.bold);
    QColor color = selected ? opt.palette.highlightedText().color() : opt.palette.text().color();
    if (style.blue) color = Qt::blue;
    const QRect cell = opt.rect.adjusted(1, 1, -1, -1);
    // The text is clipped to a 1-pixel inset and drawn 2 pixels further in, so it never covers the
    // grid lines drawn next.
    painter->setClipRect(cell);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data().toString());
    painter->setClipping(false);
    painter->setPen(opt.palette.mid().color());
    painter->drawLine(opt.rect.right(), opt.rect.top(), opt.rect.right(), opt.rect.bottom());
    painter->drawLine(opt.rect.left(), opt.rect.bottom(), opt.rect.right(), opt.rect.bottom());
    painter->restore();
}

QSize KoVarRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont bold = option.font;
    bold.setBold(true);
    // Rows are at least as high as the bold font plus 6 pixels, so a bold cell still fits its
    // inset and offset.
    size.setHeight(std::max(size.height(), QFontMetrics(bold).height() + 6));
    return size;
}

// --- the page

TVariableEditor::TVariableEditor(QWidget* parent) : TEditorForm(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName("VariableSplitterPanel");
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_);

    upperPane_ = new QWidget(splitter_);
    upperPane_->setObjectName("SplitterPaneVariable");
    auto* upper = new QVBoxLayout(upperPane_);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    headerPanel_ = new QWidget(upperPane_);
    headerPanel_->setObjectName("HeaderPanel");
    headerPanel_->setFixedHeight(kHeaderHeight);
    headerPanel_->installEventFilter(this);
    varType_ = new QLabel(headerPanel_);
    varType_->setObjectName("VarType");
    QFont typeFont = varType_->font();
    typeFont.setPixelSize(19);
    typeFont.setBold(true);
    varType_->setFont(typeFont);
    QPalette typePalette = varType_->palette();
    typePalette.setColor(QPalette::WindowText, Qt::blue);
    varType_->setPalette(typePalette);
    varType_->move(8, 8);
    typeDescription_ = new QLabel(headerPanel_);
    typeDescription_->setObjectName("TypeDescription");
    typeDescription_->setWordWrap(true);
    typeDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    typeDescription_->move(8, 40);
    upper->addWidget(headerPanel_);

    list_ = new QTreeWidget(upperPane_);
    list_->setObjectName("ListBoxVariable");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setColumnCount(kColumnCount);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(new KoVarRowDelegate(list_));
    list_->header()->setSectionsClickable(false);
    list_->header()->setStretchLastSection(false);
    list_->header()->setFixedHeight(17);
    connect(list_, &QTreeWidget::itemClicked, this, [this] { ListBoxVariableClick(); });
    connect(list_->header(), &QHeaderView::sectionResized, this, [this] {
        // ShowNode sets loading_ while it sets up the header, so the resizes from applying the
        // column widths do not open the box.
        if (!loading_) ListBoxVariableClick();
    });
    // A scrolled list leaves no box at a stale place.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The box has a fixed geometry. Once the top visible row changes it would sit over the
        // wrong row, so it is applied and hidden; smaller scrolls leave it alone.
        const QModelIndex top = list_->indexAt(QPoint(1, 1));
        const int row = top.isValid() ? top.row() : -1;
        if (row == lastTopIndex_) return;
        lastTopIndex_ = row;
        PostApplyValue();
    });
    upper->addWidget(list_);

    value_ = new QComboBox(upperPane_);
    value_->setObjectName("Value");
    value_->setMaxVisibleItems(30);
    value_->setInsertPolicy(QComboBox::NoInsert);
    value_->hide();
    value_->installEventFilter(this);
    connect(value_, &QComboBox::activated, this, [this] { PostApplyValue(); });

    lowerPane_ = new QWidget(splitter_);
    lowerPane_->setObjectName("SplitterPaneEditor");
    auto* lower = new QVBoxLayout(lowerPane_);
    lower->setContentsMargins(0, 0, 0, 0);
    // The embedded page fills the pane where it fits and scrolls where it
    // does not: its size never raises the window's minimum size, and the
    // pane gives way down to two lines of text.
    auto* scroll = new QScrollArea(lowerPane_);
    scroll->setObjectName("FormDisplayScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area can shrink down to two lines of text.
    scroll->setMinimumHeight(2 * scroll->fontMetrics().height());
    formDisplay_ = new QWidget(scroll);
    formDisplay_->setObjectName("FormDisplay");
    auto* display = new QVBoxLayout(formDisplay_);
    display->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(formDisplay_);
    lower->addWidget(scroll);
    lowerPane_->hide();
    // The bar's position is kept when the user moves it.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { SaveSplitterPosition(); });

    edit_.SetOverlapQuestion(
        [this](const std::string& upperText, const Kovra::KoStringList& names, const std::string& lowerText) {
            TMainForm* main = GetMainForm();
            // The question opens over the main form when there is one, and uses the main window's
            // title as its caption.
            TDlgMsgList dialog(main ? static_cast<QWidget*>(main) : this);
            return dialog.Execute(main ? KoFromQString(main->windowTitle()) : std::string(), upperText,
                                  Kovra::kMbYesNo | Kovra::kMbIconWarning, &names, lowerText);
        });
}

TVariableEditor::~TVariableEditor() = default;

void TVariableEditor::SetMainForm(TMainForm* mainForm) {
    TEditorForm::SetMainForm(mainForm);
    // edit_ works on the main form's document, or on none when the form is cleared.
    edit_.SetDocument(mainForm ? &mainForm->Document() : nullptr);
}

int TVariableEditor::TerminalClass() const {
    TMainForm* main = GetMainForm();
    return main ? main->Document().GetTerminalClass() : 0;
}

bool TVariableEditor::LoadSettings() {
    Kovra::KoWaitCursor wait;
    columnWidths_ = KoFromQString(KoVariablePageSettings::Read().widths);
    return true;
}

void TVariableEditor::ApplyColumnWidths() {
    SetColumnWidths(list_, KoToQString(columnWidths_), kColumnCount);
}

bool TVariableEditor::ShowNode(KoVarNode* node) {
    // Only a variable node that has a variable is shown; anything else leaves the page as it is.
    if (GetNodeKind(node) != kNodeVariable || !node->Variable()) return false;
    node_ = node;
    variable_ = node->Variable();
    loading_ = true;
    list_->clear();
    list_->setHeaderLabels({KoToQString(Kovra::ResLoadStr(kStrHeaderRecord)),
                            KoToQString(Kovra::ResLoadStr(kStrHeaderValue)),
                            KoToQString(Kovra::ResLoadStr(kStrHeaderDescription))});
    ApplyColumnWidths();
    loading_ = false;
    // The parameters are reloaded before FillRows, which builds the rows from them.
    variable_->LoadParams();
    FillRows();
    LayoutHeader();
    ChooseLowerPage();
    SetEditorKind(1);
    return true;
}

void TVariableEditor::FillRows() {
    // The layout depends on the variable, on whether a main form is set and on the terminal class;
    // row codes and row indices are mapped through it.
    rowLayout_ = ChooseRowLayout(variable_, GetMainForm() != nullptr, TerminalClass());
    const std::vector<std::string> rows = PageRows(*variable_, rowLayout_);
    list_->setUpdatesEnabled(false);
    for (size_t i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(i));
        // Existing items are reused and only their texts are rewritten, so rebuilding the list
        // does not recreate every item.
        if (!item) item = new QTreeWidgetItem(list_);
        const std::vector<std::string> parts = RowParts(rows[i]);
        for (int c = 0; c < kColumnCount; ++c)
            item->setText(c, KoToQString(parts[static_cast<size_t>(c)]));
        item->setData(0, kRowTextRole, KoToQString(rows[i]));
    }
    // Items beyond the new row count are removed from the end.
    while (list_->topLevelItemCount() > static_cast<int>(rows.size()))
        delete list_->takeTopLevelItem(list_->topLevelItemCount() - 1);
    list_->setUpdatesEnabled(true);
}

int TVariableEditor::ReloadRows() {
    if (!variable_) return 0;
    SetEditorCaption(variable_->GetName());
    variable_->LoadParams();
    const int selected = SelectedRow();
    // The selection is kept by row code rather than by index. If a reload moves a code from row 3
    // to row 4, the selection follows it. A value of -1 stands for no selection.
    const int code = selected >= 0 ? RowCode(rowLayout_, selected) : -1;
    FillRows();
    SelectRow(selected >= 0 ? CodeRow(rowLayout_, code) : -1);
    LayoutHeader();
    return 1;
}

int TVariableEditor::UpdateView() {
    const int result = ReloadRows();
    ChooseLowerPage();
    return result;
}

void TVariableEditor::LayoutHeader() {
    if (!variable_) return;
    varType_->setText(KoToQString(HeaderTypeText(*variable_)));
    varType_->adjustSize();
    const int left = typeDescription_->x();
    // The description takes the panel's width minus its left offset on both sides and reaches down
    // to the panel's bottom; it never gets a negative size.
    typeDescription_->setFixedWidth(std::max(0, headerPanel_->width() - 2 * left));
    typeDescription_->setText(KoToQString(HeaderDescription(*variable_)));
    typeDescription_->setFixedHeight(std::max(0, headerPanel_->height() - typeDescription_->y()));
}

int TVariableEditor::RowCount() const {
    return list_->topLevelItemCount();
}

std::string TVariableEditor::RowText(int row) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    return item ? KoFromQString(item->data(0, kRowTextRole).toString()) : std::string();
}

int TVariableEditor::SelectedRow() const {
    QTreeWidgetItem* item = list_->currentItem();
    // A current item counts only while it is also selected; otherwise the result is -1.
    return item && item->isSelected() ? list_->indexOfTopLevelItem(item) : -1;
}

void TVariableEditor::SelectRow(int row) {
    QTreeWidgetItem* item = row >= 0 ? list_->topLevelItem(row) : nullptr;
    // A negative or out-of-range row clears both the selection and the current item.
    if (!item) {
        list_->clearSelection();
        list_->setCurrentItem(nullptr);
        return;
    }
    list_->setCurrentItem(item);
    item->setSelected(true);
}

// --- the value box

void TVariableEditor::PostApplyValue() {
    // The queued call runs after the current event is handled, not inside the signal that asked
    // for it.
    QMetaObject::invokeMethod(
        this, [this] { ApplyValue(); }, Qt::QueuedConnection);
}

void TVariableEditor::PostLeaveValue() {
    // The box's own list takes the focus as it opens, and gives it back when
    // it closes without a choice: only a focus gone elsewhere leaves the box.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A valueTag_ of -1 means the box was already applied; an open drop-down list or a
            // focus that has come back means the user is still in the box.
            if (valueTag_ != -1 && !value_->view()->isVisible() && !value_->hasFocus()) ApplyValue();
        },
        Qt::QueuedConnection);
}

void TVariableEditor::PostLayoutHeader() {
    QMetaObject::invokeMethod(
        this, [this] { LayoutHeader(); }, Qt::QueuedConnection);
}

void TVariableEditor::PostReloadRows() {
    QMetaObject::invokeMethod(
        this, [this] { ReloadRows(); }, Qt::QueuedConnection);
}

void TVariableEditor::ListBoxVariableClick() {
    // Any open box is applied first, so clicking another row commits the previous edit.
    ApplyValue();
    const int row = SelectedRow();
    if (row < 0 || !variable_) return;
    const int code = RowCode(rowLayout_, row);
    KoValueBox box = ValueBoxFor(*variable_, code, TerminalClass());
    // Some rows have no value box; for them the click only selects the row.
    if (!box.opens) return;

    const QRect rect = list_->visualItemRect(list_->topLevelItem(row));
    const QPoint topLeft = list_->viewport()->mapTo(upperPane_, rect.topLeft());
    const QPoint listLeft = list_->viewport()->mapTo(upperPane_, QPoint(0, 0));
    // The box covers column 1 of the row. It starts at the list's left edge plus column 0's width
    // plus 1, is column 1's width plus 1 wide, and is one pixel shorter than the row, never less
    // than 1.
    value_->setGeometry(listLeft.x() + list_->columnWidth(0) + 1, topLeft.y(), list_->columnWidth(1) + 1,
                        std::max(1, rect.height() - 1));

    // Signals are blocked while the box is refilled, so clear and setCurrentIndex do not fire
    // activated and apply an empty value.
    value_->blockSignals(true);
    value_->clear();
    value_->setEditable(box.typed);
    for (int i = 0; i < box.items.Count(); ++i)
        value_->addItem(KoToQString(box.items[i]), QVariant::fromValue<qlonglong>(box.items.Object(i)));
    const QString shown = KoToQString(RowParts(RowText(row))[1]);
    const int found = value_->findText(shown, Qt::MatchExactly);
    // When the shown text matches no item, no item is current; a typed box then shows the text in
    // its edit field instead.
    value_->setCurrentIndex(found);
    if (found < 0 && box.typed) value_->setEditText(shown);
    // As in every grid editor, typing replaces the value shown.
    if (QLineEdit* edit = value_->lineEdit()) edit->selectAll();
    value_->blockSignals(false);
    valueKind_ = box.kind;
    // Storing the row marks the box as open; ApplyValue and the focus checks test for this.
    valueTag_ = row;
    value_->show();
    value_->raise();
    value_->setFocus();
}

void TVariableEditor::ApplyValue() {
    const int tag = valueTag_;
    // The tag is cleared and the box hidden before anything else, so any later queued apply or
    // leave returns at once.
    valueTag_ = -1;
    value_->hide();
    if (tag == -1) return;
    if (variable_) {
        const int index = value_->currentIndex();
        const QString text = value_->currentText();
        // A typed text picks an item only when it is that item's text.
        const bool picked = index >= 0 && value_->itemText(index) == text;
        const int64_t object = picked ? value_->itemData(index).toLongLong() : -1;
        edit_.Apply(*variable_, RowCode(rowLayout_, tag), KoFromQString(text), object, picked);
    }
    // The view is refreshed even when no variable is loaded.
    UpdateView();
}

// Returns true to swallow the key. Enter queues an apply and still passes the key on. Backspace
// and keys that type nothing always pass.
bool TVariableEditor::ValueKeyPress(const QString& text, int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        PostApplyValue();
        return false;
    }
    if (key == Qt::Key_Backspace) return false;
    if (text.size() != 1) return false;  // keys that type nothing (arrows)
    const char32_t c = text.at(0).unicode();
    // Control characters (Ctrl+A, Ctrl+C, Tab) are commands of the box, not text.
    if (c < 0x20 || c == 0x7F) return false;
    // ValueKeyPasses judges the character for the box's kind and for whether the box is empty; a
    // rejected character is swallowed.
    return !ValueKeyPasses(valueKind_, value_->currentText().isEmpty(), c);
}

bool TVariableEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == headerPanel_ && event->type() == QEvent::Resize) {
        // The layout is queued so that it runs with the panel's new size in place.
        PostLayoutHeader();
    } else if (watched == value_) {
        // The box keeps the focus and hands typed keys on to its edit field.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // With Ctrl, Alt or Meta a key is a command of the box (Ctrl+A), not text.
            const bool command =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!command && ValueKeyPress(key->text(), key->key())) return true;
        } else if (event->type() == QEvent::FocusOut) {
            auto* focus = static_cast<QFocusEvent*>(event);
            // Focus lost to the box's own popup list is ignored; any other loss while the box is
            // open queues the leave check.
            if (focus->reason() != Qt::PopupFocusReason && valueTag_ != -1) PostLeaveValue();
        }
    }
    return TEditorForm::eventFilter(watched, event);
}

// --- commit and close

void TVariableEditor::Commit() {
    ApplyValue();
    // The open box is applied before the lower page commits its own edit.
    if (lowerPage_) lowerPage_->CommitEdit();
    // Only a variable that occupies data words has a place to find.
    if (variable_ && variable_->GetType() != -1 && variable_->GetDataWord() == -1 &&
        variable_->GetDataWordCount() > 0) {
        // Only a variable with a type, no data word yet and at least one data word gets a place,
        // and the rows are then reloaded to show it.
        edit_.PlaceAutomatically(*variable_);
        UpdateView();
    }
}

bool TVariableEditor::CommitEdit() {
    Commit();
    return true;
}

void TVariableEditor::CommitOnDeactivate() {
    Commit();
}

int TVariableEditor::CloseEditor() {
    try {
        Kovra::KoWaitCursor wait;
        Commit();
        // Commit runs while the variable is still set. Clearing it before ChooseLowerPage makes
        // that call hide whichever lower page is shown.
        variable_ = nullptr;
        node_ = nullptr;
        ChooseLowerPage();
        KoVariablePageSettings settings = KoVariablePageSettings::Read();
        // The widths are read from the list as it is now, then both kept in columnWidths_ and
        // written to the settings.
        settings.widths = ColumnWidthsText(list_, kColumnCount);
        columnWidths_ = KoFromQString(settings.widths);
        settings.Write();
        TMainForm* main = GetMainForm();
        // Returns 1 only when the main form removes the editor; an exception along the way gives
        // 0.
        return main && main->RemoveEditor(this) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool TVariableEditor::IsListFocused() {
    return list_->hasFocus() || list_->viewport()->hasFocus();
}

KoVarNode* TVariableEditor::GetSelectedNode() {
    // The node counts as selected only while one of its rows is selected.
    return SelectedRow() >= 0 ? node_ : nullptr;
}

bool TVariableEditor::SaveUndoState(KoUndoStamp& stamp) {
    stamp.pageRow = SelectedRow();
    // The list is never sorted, so the sort fields are always -1 and 0.
    stamp.pageSortColumn = -1;
    stamp.pageSortOrder = 0;
    return true;
}

bool TVariableEditor::RestoreUndoState(const KoUndoStamp& stamp) {
    // A stamp with no row leaves the current selection untouched.
    if (stamp.pageRow >= 0) SelectRow(stamp.pageRow);
    return true;
}

void TVariableEditor::RefreshOnActivate() {
    if (isVisible()) ChooseLowerPage();
}

// --- the lower pane

void TVariableEditor::ChooseLowerPage() {
    if (variable_) {
        Kovra::KoStringList refs;
        const KOVARTYPE type = variable_->GetType();
        if (variable_->GetTextRefs(&refs)) {
            // An index past the end of the list gives an empty string. A short list therefore
            // yields empty names, which hide the page.
            const auto entry = [&refs](int i) { return i < refs.Count() ? refs[i] : std::string(); };
            // Type codes 0x8 and 0x9 get the text page, fed from entry 1 (the list name) and entry
            // 0 (parsed as a data word).
            if (type == 0x8 || type == 0x9) {
                ShowTextPage(entry(1), ParseDataWord(entry(0)));
                return;
            }
            // Type codes 0x10008 and 0x10009 get the bitmap page, fed from entries 1 and 0 for the
            // list and entries 2 and 3 for the symbol list.
            if (type == 0x10008 || type == 0x10009) {
                ShowBitmapPage(entry(1), ParseDataWord(entry(0)), ParseDataWord(entry(2)), entry(3));
                return;
            }
        } else if (variable_->SupportsColoring() && variable_->GetColoring()) {
            ShowColorPage(true);
            return;
        }
    }
    // Each page kind is asked to hide, so whichever of the three is shown is cleared and the pane
    // is hidden.
    ShowColorPage(false);
    ShowTextPage(std::string(), -1);
    ShowBitmapPage(std::string(), -1, -1, std::string());
}

void TVariableEditor::ClearFormDisplay() {
    if (lowerPage_) {
        lowerPage_->hide();
        // The page is taken out of the layout at once and deleted later, after the current events
        // are handled.
        lowerPage_->setParent(nullptr);
        lowerPage_->deleteLater();
    }
    lowerPage_ = nullptr;
    lowerKind_ = LowerKind::None;
}

void TVariableEditor::ShowLowerPane() {
    if (lowerPaneShown_) return;
    const int position = KoVariablePageSettings::Read().split;
    lowerPane_->show();
    lowerPaneShown_ = true;
    // The lower pane gets the rest of the height. For example, a 600-pixel splitter with a 5-pixel
    // handle and a stored position of 194 gives 401.
    const int rest = std::max(1, splitter_->height() - splitter_->handleWidth() - position);
    splitter_->setSizes({position, rest});
}

void TVariableEditor::HideLowerPane() {
    lowerPaneShown_ = false;
    lowerPane_->hide();
}

void TVariableEditor::SaveSplitterPosition() {
    // The position is saved only while the lower pane is shown.
    if (!lowerPaneShown_ || !lowerPane_->isVisible()) return;
    KoVariablePageSettings settings = KoVariablePageSettings::Read();
    settings.split = splitter_->sizes().value(0);
    settings.Write();
}

bool TVariableEditor::InstallLowerPage(TVarLowerPage* page, LowerKind kind) {
    // A factory that returns no page leaves the pane hidden and reports failure.
    if (!page) {
        HideLowerPane();
        return false;
    }
    lowerPage_ = page;
    lowerKind_ = kind;
    formDisplay_->layout()->addWidget(page);
    page->show();
    return true;
}

bool TVariableEditor::ShowTextPage(const std::string& listName, int listId) {
    // A hiding call keeps nothing of another kind: a text variable whose
    // colour change was dropped keeps no colour page.
    const bool same = listName == pageListName_ && listId == pageListId_;
    if (same && (lowerKind_ == LowerKind::Text || (listName.empty() && lowerKind_ == LowerKind::None)))
        return true;
    pageListName_ = listName;
    pageListId_ = listId;
    ClearFormDisplay();
    if (listName.empty()) {
        HideLowerPane();
        return false;
    }
    ShowLowerPane();
    return InstallLowerPage(MakeTextLowerPage(GetMainForm(), this, listName, listId, formDisplay_),
                            LowerKind::Text);
}

bool TVariableEditor::ShowBitmapPage(const std::string& listName, int listId, int symbolList,
                                     const std::string& symbolListName) {
    // Besides the list name and id, a change in the symbol list id alone also rebuilds the page;
    // the symbol list name is not compared.
    const bool same = listName == pageListName_ && listId == pageListId_ && symbolList == pageSymbolList_;
    if (same && (lowerKind_ == LowerKind::Bitmap || (listName.empty() && lowerKind_ == LowerKind::None)))
        return true;
    pageListName_ = listName;
    pageListId_ = listId;
    pageSymbolList_ = symbolList;
    ClearFormDisplay();
    if (listName.empty() || symbolListName.empty()) {
        HideLowerPane();
        return false;
    }
    ShowLowerPane();
    return InstallLowerPage(
        MakeBitmapLowerPage(GetMainForm(), this, listName, listId, symbolList, symbolListName, formDisplay_),
        LowerKind::Bitmap);
}

bool TVariableEditor::ShowColorPage(bool show) {
    // Nothing is rebuilt when the colour page is already in the requested state.
    if (show == colorPageShown_ &&
        (lowerKind_ == LowerKind::Color || (!show && lowerKind_ == LowerKind::None)))
        return true;
    colorPageShown_ = show;
    ClearFormDisplay();
    // A colour page needs a loaded variable; without one the pane is hidden.
    if (!show || !variable_) {
        HideLowerPane();
        return false;
    }
    ShowLowerPane();
    return InstallLowerPage(MakeColorLowerPage(GetMainForm(), this, variable_, formDisplay_),
                            LowerKind::Color);
}

}  // namespace KoVarEdt
