// Painting the tools' figures in bitmap pixels.
#include "editors/bitmap/qt/kobmpfigure.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace KoBmpEdt {

namespace {

// Unpacks a colour value with red in the low byte, green in the next and blue in the third,
// ignoring the top byte, so 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColorOf(uint32_t value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The platform's hatch brushes in the order of the fill styles 2 to 7.
Qt::BrushStyle HatchOf(int fillStyle) {
    switch (fillStyle) {
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::FDiagPattern;
        case 5:
            return Qt::BDiagPattern;
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

}  // namespace

KoFigureLayer PaintFigure(const KoFigure& figure, const QSize& size) {
    KoFigureLayer layer;
    // A pen width below 1 is treated as 1, so a zero width still paints.
    const int width = std::max(figure.penWidth, 1);
    const QRect box = QRect(figure.from, figure.to).normalized();
    // The layer covers the figure's box grown by the pen width on every side, clipped to the
    // picture: from (2,3) to (10,8) with width 3 on a 100x100 picture gives left -1, top 0, right
    // 13, bottom 11, clipped to (0,0)-(13,11), a 14x12 layer.
    const QRect area = box.adjusted(-width, -width, width, width) & QRect(QPoint(0, 0), size);
    if (area.isEmpty()) return layer;
    layer.origin = area.topLeft();
    layer.image = QImage(area.size(), QImage::Format_ARGB32);
    layer.image.fill(Qt::transparent);

    QPainter p(&layer.image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Shifts the painter so the figure is drawn in bitmap coordinates while the layer holds only
    // the clipped area.
    p.translate(-area.topLeft());
    // Whole pixel coordinates: the platform's aliased pen of one pixel then
    // covers both ends of a line and both corners of a shape.
    const QPointF a(figure.from);
    const QPointF b(figure.to);
    QPen pen(ColorOf(figure.pen), width, Qt::SolidLine, width > 1 ? Qt::RoundCap : Qt::SquareCap,
             Qt::RoundJoin);
    // Lines, and boxes only one pixel wide or high (whose shape rectangle below would have zero
    // width or height), are drawn as a dot or a line.
    if (figure.kind == KoFigureKind::kLine || box.width() == 1 || box.height() == 1) {
        if (figure.from == figure.to) {
            // A dot: one pixel, or a round spot as wide as the pen.
            if (width == 1) {
                p.fillRect(QRect(figure.from, QSize(1, 1)), ColorOf(figure.pen));
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(ColorOf(figure.pen));
                // The spot is centred on the middle of the pixel, not its top-left corner.
                p.drawEllipse(a + QPointF(0.5, 0.5), width / 2.0, width / 2.0);
            }
        } else {
            p.setPen(pen);
            p.drawLine(a, b);
        }
        p.end();
        return layer;
    }
    // One pixel smaller than the box, so the pen centred on the outline runs through the corner
    // pixels: a box from (2,3) to (10,8) gives a shape at (2,3) of size 8x5, whose edges lie on
    // pixels 2, 10, 3 and 8.
    const QRectF shape(QPointF(box.topLeft()), QSizeF(box.width() - 1, box.height() - 1));
    // A solid fill uses a plain brush and the hatch styles a hatched one in the fill colour; with
    // kFillNone the painter keeps its empty brush, so only the outline is drawn.
    if (figure.fillStyle == kFillSolid)
        p.setBrush(ColorOf(figure.fill));
    else if (figure.fillStyle != kFillNone)
        p.setBrush(QBrush(ColorOf(figure.fill), HatchOf(figure.fillStyle)));
    p.setPen(pen);
    if (figure.kind == KoFigureKind::kRectangle)
        p.drawRect(shape);
    else
        p.drawEllipse(shape);
    p.end();
    return layer;
}

// Each pixel whose alpha is not zero becomes a stroke pixel, moved by the layer's origin and
// repacked with red in the low byte; the alpha itself is dropped.
std::vector<KoStrokePixel> LayerPixels(const KoFigureLayer& layer) {
    std::vector<KoStrokePixel> pixels;
    for (int y = 0; y < layer.image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(layer.image.constScanLine(y));
        for (int x = 0; x < layer.image.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                const QRgb c = row[x];
                pixels.push_back({layer.origin.x() + x, layer.origin.y() + y,
                                  static_cast<uint32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16)});
            }
    }
    return pixels;
}

}  // namespace KoBmpEdt
