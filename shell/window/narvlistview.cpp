/*
 * Shows a message log held in a KoLogLines as a list, and lets the user copy, paste, delete, clear
 * and insert lines and jump from a message to its source. NarvLogModel exposes the entries as
 * rows. Every row reports the same size: the widest line's extent by the font height. With uniform
 * item sizes, that width sets the horizontal scroll range. KoListView keeps that width in widest_
 * and passes it to every Reset. A change to the lines shows only after the model is reset, and
 * each change also calls NotifyChanged on the document so its dependants can refresh.
 */
#include "shell/window/narvlistview.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "shell/window/narvcommands.h"
#include "shell/window/narvdocmanager.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narvqt.h"

// Fills the highlight only for selected rows, then draws the text on one line, unelided, kMargin
// pixels from the left. save and restore keep the font and pen set here from carrying over to the
// next row painted.
void NarvLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(option.rect, option.palette.highlight());
    painter->save();
    painter->setFont(option.font);
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    const QRect r = option.rect.adjusted(kMargin, 0, 0, 0);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

// A flat list has only top-level rows, so a valid parent has none.
int NarvLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.EntryCount());
}

// Negative rows and rows past EntryCount give an empty QVariant. Every valid row reports the same
// size hint, the width and height stored by the last Reset.
QVariant NarvLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= lines_.EntryCount())
        return QVariant();
    if (role == Qt::DisplayRole) return KoToQString(lines_.Entry(static_cast<size_t>(index.row())));
    if (role == Qt::SizeHintRole) return QSize(widest_, height_);
    return QVariant();
}

// The caller edits the lines through Lines() before calling this. Storing the size between begin
// and end means that views querying after the reset see the new width.
void NarvLogModel::Reset(int widest, int height) {
    beginResetModel();
    widest_ = widest;
    height_ = height;
    endResetModel();
}

// The fixed font makes Extent's measures match the delegate's drawing. Uniform sizes let the view
// take every row's size from one row. The first Reset gives rows the font height before anything
// is loaded. Any move of the current row notifies the document, so selection-dependent commands
// can update.
KoListView::KoListView(NarvDocument* doc, QWidget* parent) : QListView(parent), NarvView(doc) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new NarvLineDelegate(this));
    model_ = new NarvLogModel(this);
    setModel(model_);
    model_->Reset(0, fontMetrics().height());
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Document()->NotifyChanged(); });
}

// For example, "abc" in an 8-pixel-wide font measures 6 characters × 8 = 48, plus 2, plus the
// 2-pixel margin: 52.
int KoListView::Extent(const std::string& line) const {
    return fontMetrics().horizontalAdvance(KoToQString(line) + QStringLiteral("   ")) + 2 +
           NarvLineDelegate::kMargin;
}

// A document with no path starts as an empty log, with nothing read.
bool KoListView::Load() {
    if (!Document()->HasPath()) {
        model_->Lines().Load("");
        model_->Reset(0, fontMetrics().height());
        return true;
    }
    return LoadLines(0, 0);
}

// A failed read shows empty lines, and ReportRead decides the return value and any message.
// widest_ restarts at 0, and empty lines are skipped when measuring. A `top` outside the entries
// leaves the scroll position alone, and Select clears the selection for an out-of-range
// `selected`.
bool KoListView::LoadLines(int top, int selected) {
    std::string bytes;
    const NarvDocument::ReadResult read = Document()->ReadBytes(bytes);
    model_->Lines().Load(read == NarvDocument::ReadResult::kOk ? bytes : std::string());
    widest_ = 0;
    for (const std::string& line : model_->Lines().Lines())
        if (!line.empty()) widest_ = std::max(widest_, Extent(line));
    model_->Reset(widest_, fontMetrics().height());
    if (top >= 0 && top < EntryCount()) scrollTo(model_->index(top), QAbstractItemView::PositionAtTop);
    Select(selected);
    Document()->NotifyChanged();
    return Document()->ReportRead(read);
}

// `force` writes even unchanged lines. If the write fails, the lines stay dirty, so a later commit
// tries again.
bool KoListView::Commit(bool force) {
    if (!force && !IsDirty()) return true;
    if (!Document()->WriteBytes(model_->Lines().Text())) {
        Document()->PostError(QStringLiteral("Document write error."));
        return false;
    }
    model_->Lines().MarkClean();
    Document()->NotifyChanged();
    return true;
}

// Rereads the file unless `clear` is set or the document has no path. In both of those cases the
// log is emptied and the width reset.
bool KoListView::Revert(bool clear) {
    if (!clear && Document()->HasPath()) return LoadLines(0, 0);
    model_->Lines().Load("");
    widest_ = 0;
    model_->Reset(0, fontMetrics().height());
    return true;
}

// Takes every id numerically from kCmEditUndo to kCmEditItem, so it relies on the order in which
// those ids are numbered.
bool KoListView::Handles(int id) const {
    return id >= kCmEditUndo && id <= kCmEditItem;
}

// After clearSelection a current index can remain without being selected, so both conditions are
// checked.
int KoListView::Selected() const {
    const QModelIndex index = currentIndex();
    return index.isValid() && selectionModel()->isSelected(index) ? index.row() : -1;
}

void KoListView::Select(int entry) {
    if (entry < 0 || entry >= EntryCount()) {
        clearSelection();
        return;
    }
    setCurrentIndex(model_->index(entry));
}

QString KoListView::EntryText(int entry) const {
    return model_->data(model_->index(entry), Qt::DisplayRole).toString();
}

// A model reset drops the selection, so the selected row is read before the reset and restored
// after it.
void KoListView::Changed() {
    const int selected = Selected();
    model_->Reset(widest_, fontMetrics().height());
    Select(selected);
    Document()->NotifyChanged();
}

// Insert returns the row to select afterwards. Only the new line can widen the rows, so only it is
// measured.
void KoListView::InsertLine(const QString& text) {
    const std::string bytes = KoFromQString(text);
    const int next = model_->Lines().Insert(Selected(), bytes);
    widest_ = std::max(widest_, Extent(bytes));
    model_->Reset(widest_, fontMetrics().height());
    Select(next);
    Document()->NotifyChanged();
}

// Cut is Copy followed by Delete on the same selection. Paste measures every line, since the
// clipboard text may add several. After Delete, the same row index is selected again, so the
// following line becomes the selection. Add inserts at row 0 when nothing is selected and limits
// the typed line to 500 characters.
void KoListView::Command(int id) {
    KoLogLines& lines = model_->Lines();
    switch (id) {
        case kCmEditUndo:
            NarvMessage(this, QStringLiteral("Feature not implemented"), QStringLiteral("Undo"),
                        QMessageBox::Information);
            break;
        case kCmEditCut:
            Command(kCmEditCopy);
            Command(kCmEditDelete);
            break;
        case kCmEditCopy:
            if (const auto line = lines.Copy(Selected()))
                QApplication::clipboard()->setText(KoToQString(*line));
            break;
        case kCmEditPaste: {
            const std::string text = KoFromQString(QApplication::clipboard()->text());
            const int next = lines.Paste(Selected(), text);
            for (const std::string& line : lines.Lines())
                widest_ = std::max(widest_, Extent(line));
            model_->Reset(widest_, fontMetrics().height());
            Select(next);
            Document()->NotifyChanged();
            break;
        }
        case kCmEditDelete: {
            const int selected = Selected();
            if (lines.Delete(selected)) {
                Changed();
                Select(selected);
            }
            break;
        }
        case kCmEditClear:
            if (lines.ClearAll()) {
                widest_ = 0;
                Changed();
            }
            break;
        case kCmEditAdd: {
            const int index = std::max(Selected(), 0);
            QInputDialog dialog(this);
            dialog.setWindowTitle(QStringLiteral("Line number %1").arg(index + 1));
            dialog.setLabelText(QStringLiteral("Insert a new line"));
            dialog.setOkButtonText(QStringLiteral("&OK"));
            dialog.setCancelButtonText(QStringLiteral("&Cancel"));
            if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(500);
            if (dialog.exec() == QDialog::Accepted) InsertLine(dialog.textValue());
            break;
        }
        case kCmEditItem:
            JumpToSource();
            break;
        default:
            break;
    }
}

// Other buttons, and double clicks on empty space, keep the list's default handling.
void KoListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        QListView::mouseDoubleClickEvent(event);
        return;
    }
    Select(index.row());
    JumpToSource();
}

// Does nothing when IsLine rejects the selection, or when NarvJumpTarget finds no target in the
// line. Otherwise it asks the document manager to open the file at the target.
void KoListView::JumpToSource() {
    const int selected = Selected();
    if (!model_->Lines().IsLine(selected)) return;
    const auto jump =
        NarvJumpTarget(Document()->Path(), model_->Lines().Lines()[static_cast<size_t>(selected)]);
    if (jump) Document()->Manager()->JumpTo(*jump);
}

QStringList KoListView::PrintLines() const {
    return KoToQStringList(model_->Lines().Lines());
}
