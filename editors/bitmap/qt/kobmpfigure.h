// The figures of the drawing tools in bitmap pixels: a line, rectangle or
// ellipse painted into a small transparent layer, which the view shows as
// the preview during a drag and puts into the picture at the release. Both
// ends of a line and both corners of a figure are inside it.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "editors/bitmap/model/kopaint.h"
#include "editors/bitmap/model/kopaintrules.h"

namespace KoBmpEdt {

enum class KoFigureKind { kLine, kRectangle, kEllipse };

struct KoFigure {
    KoFigureKind kind = KoFigureKind::kLine;
    QPoint from;        // bitmap pixels
    QPoint to;          //
    uint32_t pen = 0;   // colour value, red in the low byte
    uint32_t fill = 0;  //
    int penWidth = 1;   // bitmap pixels
    int fillStyle = 1;  // 0 solid, 1 none, 2 to 7 hatches
};

// A painted layer: transparent where the figure left the pixel alone.
struct KoFigureLayer {
    QImage image;   // ARGB32
    QPoint origin;  // its top-left pixel in the bitmap
};

// Paints the figure into a layer over its part of a picture of `size`;
// an empty layer when none of it lies on the picture.
KoFigureLayer PaintFigure(const KoFigure& figure, const QSize& size);
// The painted pixels of a layer in bitmap coordinates.
std::vector<KoStrokePixel> LayerPixels(const KoFigureLayer& layer);

}  // namespace KoBmpEdt
