/*
 * Draws the shell's icons with QPainter at run time instead of loading image files: toolbar
 * buttons chosen by command id, the program's icon and the document windows' icon. Every drawing
 * routine works on a 20-unit square. Paint fills a transparent pixmap, scales the painter so those
 * units cover the pixel size asked for, runs one drawing routine and wraps the pixmap in a QIcon.
 * Draw picks the picture for a command id and builds it from the shared Page, Lens and Label
 * shapes. An id with no case gives a fully transparent icon.
 */
#include "shell/window/narvicons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "shell/narvtemplates.h"
#include "shell/window/narvcommands.h"

namespace {

// The design grid for every drawing: each coordinate below is in units of a 20 by 20 square, and
// Paint scales that square to the pixel size requested.
constexpr int kSize = 20;

void Page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    const double fold = r.width() * 0.35;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// A pale blue glass with a handle running from 0.7 to 1.8 radii down and right of the centre. With
// radius 5 at (8,8), the handle runs from (11.5,11.5) to (17,17), which stays inside the grid. The
// thick handle pen stays set on the painter when this returns.
void Lens(QPainter& p, const QPointF& c, double radius) {
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(QColor(60, 60, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(radius * 0.7, radius * 0.7), c + QPointF(radius * 1.8, radius * 1.8));
}

// A filled rounded badge across the grid with bold white text centred on it. One character gets
// 11-unit text; longer labels such as "16" get 9 so they fit the 17-unit badge. The pixel size is
// in grid units, so the text scales with the icon.
void Label(QPainter& p, const QString& text, const QColor& colour) {
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    p.drawRoundedRect(QRectF(1.5, 3.5, kSize - 3, kSize - 7), 3, 3);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(text.size() > 1 ? 9 : 11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// The ink pen is set first, so every case that sets no pen of its own is outlined with it. Cut,
// Undo and FindNext change the pen only after the parts meant to be in ink. Most edges sit on half
// units so that thin lines fall on whole pixels at 20 pixels.
void Draw(QPainter& p, int id) {
    const QPen ink(QColor(40, 40, 40), 1.2);
    p.setPen(ink);
    switch (id) {
        case kCmFileNew:
            Page(p, QRectF(4.5, 2.5, 11, 15));
            break;
        case kCmFileOpen: {
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(QRectF(2.5, 6.5, 14, 10));
            p.drawRect(QRectF(2.5, 4.5, 6, 2));
            p.setBrush(QColor(250, 225, 130));
            QPolygonF lid;
            lid << QPointF(5, 9.5) << QPointF(18.5, 9.5) << QPointF(16.5, 16.5) << QPointF(2.5, 16.5);
            p.drawPolygon(lid);
            break;
        }
        case kCmFileSave:
            p.setBrush(QColor(70, 100, 170));
            p.drawRect(QRectF(3.5, 3.5, 13, 13));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(6.5, 3.5, 7, 5));
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(6, 11.5, 8, 5));
            break;
        case kCmEditCut:
            p.drawLine(QPointF(6, 3), QPointF(12.5, 12));
            p.drawLine(QPointF(14, 3), QPointF(7.5, 12));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(180, 40, 40), 1.5));
            p.drawEllipse(QPointF(6.5, 15), 2.6, 2.6);
            p.drawEllipse(QPointF(13.5, 15), 2.6, 2.6);
            break;
        case kCmEditCopy:
            Page(p, QRectF(3.5, 2.5, 9, 11));
            Page(p, QRectF(8.5, 6.5, 9, 11));
            break;
        case kCmEditPaste:
            p.setBrush(QColor(190, 140, 80));
            p.drawRect(QRectF(3.5, 3.5, 11, 14));
            p.setBrush(QColor(160, 160, 160));
            p.drawRect(QRectF(6.5, 2.5, 5, 3));
            Page(p, QRectF(9.5, 8.5, 8, 10));
            break;
        case kCmEditUndo: {
            p.setPen(QPen(QColor(40, 90, 170), 2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            QPainterPath arc;
            arc.moveTo(5, 9);
            arc.cubicTo(8, 4, 17, 5, 16, 12);
            arc.cubicTo(15.5, 15, 12, 16, 9, 16);
            p.drawPath(arc);
            p.setBrush(QColor(40, 90, 170));
            QPolygonF head;
            head << QPointF(2.5, 5) << QPointF(8, 6) << QPointF(4.5, 11);
            p.drawPolygon(head);
            break;
        }
        case kCmEditFind:
            Lens(p, QPointF(8, 8), 5);
            break;
        case kCmEditFindNext:
            Lens(p, QPointF(7, 7), 4.2);
            p.setPen(QPen(QColor(40, 130, 60), 1.8));
            p.drawLine(QPointF(12, 4), QPointF(18, 4));
            p.drawLine(QPointF(16, 2), QPointF(18, 4));
            p.drawLine(QPointF(16, 6), QPointF(18, 4));
            break;
        case kCmFilePrint:
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 2.5, 9, 6));
            p.setBrush(QColor(150, 150, 150));
            p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5.5, 13.5, 9, 4));
            break;
        case kCmFilePrintPreview:
            Page(p, QRectF(2.5, 2.5, 11, 15));
            Lens(p, QPointF(11, 11), 3.5);
            break;
        case kNarvCmFamily8:
            Label(p, QStringLiteral("8"), QColor(60, 120, 60));
            break;
        case kNarvCmFamily16:
            Label(p, QStringLiteral("16"), QColor(60, 120, 60));
            break;
        case kNarvCmMake:
            Label(p, QStringLiteral("M"), QColor(150, 70, 40));
            break;
        case kNarvCmPreprocessor:
            Label(p, QStringLiteral("P"), QColor(50, 90, 160));
            break;
        case kNarvCmCompiler:
            Label(p, QStringLiteral("C"), QColor(50, 90, 160));
            break;
        case kNarvCmAssembler:
            Label(p, QStringLiteral("A"), QColor(110, 60, 140));
            break;
        default:
            break;
    }
}

// Filling with transparent first lets the background show wherever nothing is drawn. The scale
// maps the 20-unit grid to `size` pixels: 32 gives a factor of 1.6, and 16 gives 0.8. The painter
// is ended before the pixmap goes into the icon, so all drawing is finished by then. The function
// parameter lets the same wrapper serve Draw and the two drawings that take no id.
QIcon Paint(void (*draw)(QPainter&, int), int id, int size = kSize) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / double(kSize), size / double(kSize));
    draw(p, id);
    p.end();
    return QIcon(pixmap);
}

// The int parameter exists only to match Paint's drawing signature.
void DrawProgram(QPainter& p, int) {
    Label(p, QStringLiteral("N"), QColor(30, 80, 150));
}

void DrawDocument(QPainter& p, int) {
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    Page(p, QRectF(4.5, 2.5, 11, 15));
    p.drawLine(QPointF(6.5, 9), QPointF(13.5, 9));
    p.drawLine(QPointF(6.5, 12), QPointF(13.5, 12));
    p.drawLine(QPointF(6.5, 15), QPointF(11.5, 15));
}

}  // namespace

// A 20-pixel icon, the size the toolbar is set to.
QIcon NarvButtonIcon(int id) {
    return Paint(Draw, id);
}

// The icon holds separate 32- and 16-pixel renderings, so Qt can pick the closer size for each
// place it shows the icon. Each one is drawn at its own size, so the letter is not scaled down
// from the larger pixmap.
QIcon NarvProgramIcon() {
    QIcon icon = Paint(DrawProgram, 0, 32);
    icon.addPixmap(Paint(DrawProgram, 0, 16).pixmap(16, 16));
    return icon;
}

// A page with three text lines, at the 20-pixel design size.
QIcon NarvDocumentIcon() {
    return Paint(DrawDocument, 0);
}
