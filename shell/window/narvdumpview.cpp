/*
 * Shows a KoDumpEdit model as a list, one item per dump line, and maps keys, mouse clicks and
 * commands onto the model's edit state. Editing covers one line at a time: StartEdit opens a line
 * at a byte column, digit keys go to the model, and EndEdit closes the line; ShowLine copies each
 * changed line's text back into its item. paintEvent marks the edited byte by inverting its cell,
 * and Commit ends any open edit before the model writes the file.
 */
#include "shell/window/narvdumpview.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "shell/window/narvcommands.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narvlistview.h"
#include "shell/window/narvqt.h"

namespace {

// The value of a hexadecimal digit key (letters in either case give the
// same key); -1 for any other key.
int DigitOfKey(int key) {
    // Key codes for 0 to 9 and A to F run in order, so a digit is an offset: Key_C gives 2 + 10 =
    // 12.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    if (key >= Qt::Key_A && key <= Qt::Key_F) return key - Qt::Key_A + 10;
    return -1;
}

}  // namespace

DumpView::DumpView(NarvDocument* doc, QWidget* parent) : QListWidget(parent), NarvView(doc) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new NarvLineDelegate(this));
    // Moving the selection notifies the document so the frame shows the new line's state.
    connect(this, &QListWidget::currentRowChanged, this, [this] { Document()->NotifyChanged(); });
}

int DumpView::TextLeft() const {
    return NarvLineDelegate::kMargin;
}

int DumpView::CharWidth() const {
    return fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

int DumpView::ByteAt(int x) const {
    return NarvDumpByteAt(x - TextLeft(), CharWidth());
}

bool DumpView::Load() {
    if (!Document()->HasPath()) return true;
    return LoadLines(0, 0);
}

bool DumpView::LoadLines(int top, int selected) {
    // Noted before the model reads, so a change made during the read shows later.
    Document()->NoteFileVersion();
    const bool ok = dump_.Load(Document()->Path());
    clear();
    for (const std::string& line : dump_.Lines())
        addItem(KoToQString(line));
    // A top or selected row outside the list is ignored; an empty dump with 0, 0 selects nothing.
    if (top >= 0 && top < count()) scrollToItem(item(top), QAbstractItemView::PositionAtTop);
    if (selected >= 0 && selected < count()) setCurrentRow(selected);
    // The list is refilled from whatever the model holds even when the load failed; the error
    // comes after.
    if (!ok) Document()->PostError(QStringLiteral("Unable to open document."));
    Document()->NotifyChanged();
    return ok;
}

void DumpView::ShowLine(int line) {
    // Both the list and the model are checked, so a line of -1 from Undo or a stale row does
    // nothing.
    if (line < 0 || line >= count() || static_cast<size_t>(line) >= dump_.Lines().size()) return;
    item(line)->setText(KoToQString(dump_.Lines()[static_cast<size_t>(line)]));
}

void DumpView::StartEdit(int line, int column) {
    if (line < 0 || line >= count()) return;
    setCurrentRow(line);
    // The row is selected even when the model refuses the edit; only a started edit shows the line
    // again.
    if (dump_.Start(Document()->Path(), line, column)) ShowLine(line);
    viewport()->update();
    Document()->NotifyChanged();
}

void DumpView::EndEdit() {
    if (!dump_.Editing()) return;
    const int line = dump_.Line();
    dump_.End();
    ShowLine(line);
    viewport()->update();
    Document()->NotifyChanged();
}

bool DumpView::Commit(bool) {
    EndEdit();
    // Ending the edit first puts the open line's bytes into the model before it writes.
    if (!dump_.Commit(Document()->Path())) {
        Document()->PostError(QStringLiteral("Document write error."));
        return false;
    }
    Document()->NoteFileVersion();
    Document()->NotifyChanged();
    return true;
}

bool DumpView::Revert(bool clear) {
    dump_.Clear();
    QListWidget::clear();
    // Clearing, or having no file, leaves the view empty; otherwise the dump is read again from
    // the top.
    if (!clear && Document()->HasPath()) return LoadLines(0, 0);
    Document()->NotifyChanged();
    return true;
}

bool DumpView::Handles(int id) const {
    return id == kCmDumpUndo || id == kCmDumpEditItem;
}

void DumpView::Command(int id) {
    if (id == kCmDumpUndo) {
        const int line = dump_.Undo();
        ShowLine(line);
        if (line >= 0) setCurrentRow(line);
        viewport()->update();
        Document()->NotifyChanged();
    } else if (id == kCmDumpEditItem) {
        // Edit Item on the line being edited does nothing; on another row it closes the open edit
        // and starts at byte 0.
        if (dump_.Editing() && dump_.Line() == currentRow()) return;
        EndEdit();
        StartEdit(currentRow(), 0);
    }
}

void DumpView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (!dump_.Editing()) {
        // Left and Right are swallowed when no edit is open; an open edit uses them to move
        // between bytes.
        if (key == Qt::Key_Left || key == Qt::Key_Right) return;
        QListWidget::keyPressEvent(event);
        return;
    }
    const int line = dump_.Line();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (event->modifiers() & Qt::AltModifier) {
                Command(kCmDumpEditItem);
                return;
            }
            EndEdit();
            return;
        case Qt::Key_Escape:
            // Escape undoes through the model instead of only ending the edit.
            Command(kCmDumpUndo);
            return;
        case Qt::Key_Left:
            dump_.Left();
            break;
        case Qt::Key_Right:
            dump_.Right();
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Row movement keys are swallowed during an edit so the current row stays on the
            // edited line.
            return;
        default: {
            const int digit = DigitOfKey(key);
            if (digit >= 0 && dump_.Digit(digit)) {
                ShowLine(line);
                setCurrentRow(line);
                Document()->NotifyChanged();
            }
            break;
        }
    }
    // The key never reaches the list, so it does not search for the character.
    event->accept();
    viewport()->update();
}

void DumpView::mousePressEvent(QMouseEvent* event) {
    if (dump_.Editing() && event->button() == Qt::LeftButton) {
        const int line = indexAt(event->position().toPoint()).row();
        // A click on the edited line moves the edit column to the clicked byte; a click elsewhere
        // ends the edit and then reaches the list.
        if (line == dump_.Line()) {
            if (dump_.SetColumn(ByteAt(event->position().toPoint().x()))) viewport()->update();
            return;
        }
        EndEdit();
    }
    QListWidget::mousePressEvent(event);
}

void DumpView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListWidget::mouseDoubleClickEvent(event);
        return;
    }
    const int line = indexAt(event->position().toPoint()).row();
    if (line < 0) return;
    if (dump_.Editing() && dump_.Line() == line) return;
    int column = ByteAt(event->position().toPoint().x());
    // A double-click outside the 16 byte columns starts the edit at byte 0.
    if (column < 0 || column > 15) column = 0;
    EndEdit();
    StartEdit(line, column);
}

void DumpView::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!dump_.Editing() || dump_.Line() != currentRow()) return;
    QListWidgetItem* it = item(dump_.Line());
    if (!it) return;
    const QRect row = visualItemRect(it);
    if (!row.intersects(viewport()->rect())) return;
    const int w = CharWidth();
    // Each byte takes three characters after the first five, so byte 2 starts 2*3+5 = 11 character
    // widths past the text start, and the cell covers its two digits.
    const QRect cell(row.left() + TextLeft() + (dump_.Column() * 3 + 5) * w, row.top(), 2 * w, row.height());
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    // XOR with white inverts the cell's pixels, so the digits stay readable without drawing them
    // again.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(cell, Qt::white);
}

QStringList DumpView::PrintLines() const {
    return KoToQStringList(dump_.Lines());
}
