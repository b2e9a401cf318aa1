// The tools' cursors, drawn once on first use.
#include "editors/bitmap/qt/kobmpcursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

#include "editors/bitmap/model/kopaintrules.h"

namespace KoBmpEdt {

namespace {

// The tool's picture in the lower right quarter of a 32 x 32 cursor.
void DrawGlyph(QPainter& p, int number) {
    // Covers pixels 14 to 27 in both directions.
    const QRect box(14, 14, 14, 14);
    p.setBrush(Qt::NoBrush);
    switch (number) {
        case 1:  // rectangular region
        case 2:  // elliptic region
        case 3:  // freehand region
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            if (number == 1) p.drawRect(box);
            if (number == 2) p.drawEllipse(box);
            if (number == 3) {
                QPainterPath path(QPointF(15, 27));
                path.cubicTo(QPointF(14, 12), QPointF(30, 22), QPointF(27, 15));
                p.drawPath(path);
            }
            break;
        case 4:  // zoom: a magnifier
            p.setPen(QPen(Qt::black, 2));
            p.drawEllipse(QRect(15, 15, 8, 8));
            p.drawLine(22, 22, 28, 28);
            break;
        case 5:  // pencil
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(15, 27, 27, 15);
            break;
        case 6:  // brush
            p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(16, 26, 26, 16);
            break;
        case 7:  // rectangle
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(box);
            break;
        case 8:  // ellipse
            p.setPen(QPen(Qt::black, 1));
            p.drawEllipse(box);
            break;
        case 9:  // line
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(14, 28, 28, 14);
            break;
        case 10:  // colour picker: a pipette
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(15, 27, 24, 18);
            p.setBrush(Qt::black);
            p.drawEllipse(QRect(23, 14, 5, 5));
            break;
        // Leaves only the cross-hair.
        case 11:  // a plain cross
            break;
        case 12:  // fill: a bucket with a drop
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::gray);
            p.drawPolygon(QPolygon({QPoint(15, 21), QPoint(21, 15), QPoint(27, 21), QPoint(21, 27)}));
            p.setBrush(Qt::black);
            p.drawEllipse(QRect(26, 23, 3, 4));
            break;
        default:
            break;
    }
}

QCursor MakeCursor(int number) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The cross-hair, white under black so that it shows on any colour; its
    // centre is the hot spot.
    for (const auto& [color, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
        p.setPen(QPen(color, width));
        p.drawLine(7, 0, 7, 5);
        p.drawLine(7, 9, 7, 14);
        p.drawLine(0, 7, 5, 7);
        p.drawLine(9, 7, 14, 7);
    }
    DrawGlyph(p, number);
    p.end();
    return QCursor(pixmap, 7, 7);
}

}  // namespace

QCursor ToolCursor(int number) {
    // An out-of-range number returns before the table is built.
    if (number < 1 || number > kCursorCount) return QCursor(Qt::ArrowCursor);
    // All twelve cursors are drawn together on the first valid call and kept for the program's
    // life.
    static std::array<QCursor, kCursorCount> cursors = [] {
        std::array<QCursor, kCursorCount> made;
        for (int i = 0; i < kCursorCount; ++i)
            made[i] = MakeCursor(i + 1);
        return made;
    }();
    return cursors[number - 1];
}

int CursorNumberOfTool(int tool, int regionType) {
    switch (tool) {
        case kToolRegion:
            // The rounded rectangle shares the rectangle's cursor; other region types have none.
            if (regionType == kRegionRectangle || regionType == kRegionRoundRect) return 1;
            if (regionType == kRegionEllipse) return 2;
            if (regionType == kRegionFreeHand) return 3;
            return 0;
        case kToolZoom:
            return 4;
        case kToolPencil:
            return 5;
        case kToolLine:
            return 9;
        case kToolRectangle:
            return 7;
        case kToolEllipse:
            return 8;
        case kToolBrush:
            return 6;
        case kToolPicker:
            return 10;
        case kToolFill:
            return 12;
        default:
            return 0;
    }
}

QCursor CursorOfTool(int tool, int regionType, bool overRegion) {
    // Over an existing region the move cursor comes before the tool's own cursor.
    if (tool == kToolRegion && overRegion) return QCursor(Qt::DragMoveCursor);
    const int number = CursorNumberOfTool(tool, regionType);
    if (number > 0) return ToolCursor(number);
    // A region type without a cursor of its own gets Qt's cross; any other tool without one gets
    // the arrow.
    return QCursor(tool == kToolRegion ? Qt::CrossCursor : Qt::ArrowCursor);
}

QIcon ToolIcon(int tool) {
    // The region tool's icon uses the rectangular region's picture.
    const int number = CursorNumberOfTool(tool, kRegionRectangle);
    if (number == 0) return {};
    // The picture alone, without the cross-hair: the cursor's lower right
    // quarter, drawn at twice its size.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by 2 after shifting by 13 maps glyph pixel x to (x - 13) * 2, so the box edges at 14
    // and 28 land at 2 and 30 in the 32-pixel icon.
    p.scale(2, 2);
    p.translate(-13, -13);
    DrawGlyph(p, number);
    p.end();
    return QIcon(pixmap);
}

}  // namespace KoBmpEdt
