// The image view: display, zoom, the drawing tools, regions and the pan
// window.
#include "editors/bitmap/qt/kobmpimageview.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "components/kowaitcursor.h"
#include "editors/bitmap/qt/kobmpcursors.h"
#include "editors/bitmap/qt/kobmppanwindow.h"

namespace KoBmpEdt {

namespace {

constexpr QRgb kGridColor = 0xFF7F7F7F;  // RGB(127, 127, 127)

// Reads red from the lowest byte, green from the next and blue from the third, and ignores the top
// byte. For example, 0x00FF8000 becomes qRgb(0x00, 0x80, 0xFF).
QRgb RgbOf(uint32_t value) {
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The pixels of columns left..right and rows top..bottom of a picture.
QImage PictureRect(const KoImage& image, const QRect& r) {
    // Indexed pictures are copied as raw index bytes into an 8-bit QImage that carries the palette
    // as its colour table. Table entries beyond the palette's count stay black, and only the first
    // 256 palette entries are used. `r` must lie inside the picture, because nothing here clips
    // it.
    if (image.Indexed()) {
        QImage part(r.size(), QImage::Format_Indexed8);
        QList<QRgb> table(256, qRgb(0, 0, 0));
        for (int i = 0; i < std::min(image.Palette().Count(), 256); ++i)
            table[i] = RgbOf(image.Palette().At(i).Value());
        part.setColorTable(table);
        const uint8_t* pixels = image.Indexes().data();
        for (int y = 0; y < r.height(); ++y)
            std::copy_n(pixels + static_cast<size_t>(r.top() + y) * image.Width() + r.left(), r.width(),
                        part.scanLine(y));
        return part;
    }
    // Direct-colour pictures are converted pixel by pixel through RgbOf into 32-bit rows.
    QImage part(r.size(), QImage::Format_RGB32);
    const uint32_t* colors = image.Colors().data();
    for (int y = 0; y < r.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        const uint32_t* from = colors + static_cast<size_t>(r.top() + y) * image.Width() + r.left();
        for (int x = 0; x < r.width(); ++x)
            row[x] = RgbOf(from[x]);
    }
    return part;
}

// The client rectangle `client` of a picture shown smaller than 1:1: every
// client pixel the colour of the bitmap pixel under it.
QImage SampledRect(const KoImage& image, const KoViewRects& r, const QRect& client) {
    QImage part(client.size(), QImage::Format_RGB32);
    // Each column is mapped to a bitmap column once, using only the x result of ClientToBitmap, so
    // each row then needs just one mapping for its y. Clamping keeps edge client pixels that map
    // past the last column or row inside the picture.
    std::vector<int32_t> columns(static_cast<size_t>(client.width()));
    for (int x = 0; x < client.width(); ++x) {
        int32_t bx = client.left() + x, by = 0;
        ClientToBitmap(r, bx, by);
        columns[static_cast<size_t>(x)] = std::clamp(bx, 0, image.Width() - 1);
    }
    std::vector<QRgb> table;
    if (image.Indexed()) {
        table.assign(256, qRgb(0, 0, 0));
        for (int i = 0; i < std::min(image.Palette().Count(), 256); ++i)
            table[static_cast<size_t>(i)] = RgbOf(image.Palette().At(i).Value());
    }
    for (int y = 0; y < client.height(); ++y) {
        int32_t bx = 0, by = client.top() + y;
        ClientToBitmap(r, bx, by);
        by = std::clamp(by, 0, image.Height() - 1);
        auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
        const size_t rowStart = static_cast<size_t>(by) * static_cast<size_t>(image.Width());
        for (int x = 0; x < client.width(); ++x) {
            const size_t at = rowStart + static_cast<size_t>(columns[static_cast<size_t>(x)]);
            // Indexed pixels are looked up in a 256-entry table, so any index byte finds an entry.
            row[x] = image.Indexed() ? table[image.Indexes()[at]] : RgbOf(image.Colors()[at]);
        }
    }
    return part;
}

// The shape of a region marked from one pixel to another (both inside).
QPainterPath RegionShape(int type, QPoint from, QPoint to, const std::vector<QPoint>& freehand) {
    QPainterPath path;
    // QRect(from, to) includes both corner pixels, and normalized makes a drag up or left give the
    // same box as one down or right. For example, from (5,5) to (2,2) gives x 2..5, four pixels
    // wide.
    const QRectF box(QRect(from, to).normalized());
    switch (type) {
        case kRegionRoundRect: {
            // The corner radius is a quarter of the shorter side; a 20 by 8 box gets radius 2.
            const qreal radius = std::min(box.width(), box.height()) / 4;
            path.addRoundedRect(box, radius, radius);
            break;
        }
        case kRegionEllipse:
            path.addEllipse(box);
            break;
        case kRegionFreeHand: {
            // With fewer than three points the path stays empty; LiftRegion then finds empty
            // bounds and marks no region.
            if (freehand.size() < 3) break;
            QPolygonF polygon;
            for (QPoint p : freehand)
                polygon << QPointF(p) + QPointF(0.5, 0.5);
            path.addPolygon(polygon);
            path.closeSubpath();
            break;
        }
        default:
            path.addRect(box);
            break;
    }
    return path;
}

}  // namespace

KoImageView::KoImageView(KoImageViewHost* host, QWidget* parent) : QAbstractScrollArea(parent), host_(host) {
    // A function-local default host means host_ is never null, so the calls through it need no
    // checks.
    static KoImageViewHost noHost;
    if (!host_) host_ = &noHost;
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Every 150 ms the dash offset steps through 0..7 and the view repaints, which animates the
    // region outline. MakeRegion starts the timer; ImageReplaced and CancelRegion stop it.
    frameTimer_.setInterval(150);
    QObject::connect(&frameTimer_, &QTimer::timeout, this, [this] {
        frameDash_ = (frameDash_ + 1) % 8;
        viewport()->update();
    });
}

KoImageView::~KoImageView() = default;

void KoImageView::SetImage(KoImage* image) {
    image_ = image;
    ImageReplaced();
}

// Replacing the image drops any drag in progress, the floating region and the pixels saved under
// it without putting anything down. Afterwards it lays out again and resizes a shown pan window to
// the new picture.
void KoImageView::ImageReplaced() {
    drawing_ = false;
    floater_.Clear();
    regionPath_ = {};
    offset_ = {};
    moved_ = false;
    under_.Clear();
    regionMask_.clear();
    frameTimer_.stop();
    LayOut();
    if (pan_ && panShown_ && HasBitmap()) {
        const KoPanSize size = PanWindowSize(image_->Width(), image_->Height());
        pan_->SetPictureSize(QSize(size.width, size.height));
    }
    if (pan_) pan_->Invalidate();
}

void KoImageView::ForceRepaint() {
    viewport()->update();
    if (pan_) pan_->Invalidate();
}

// --- zoom and layout

KoViewRects KoImageView::Rects() const {
    KoViewRects r;
    // With no bitmap, every field keeps the KoViewRects defaults.
    if (!HasBitmap()) return r;
    const int64_t w = image_->Width();
    const int64_t h = image_->Height();
    // Viewport sizes are clamped to at least 1, so the fit scale and the stretch size never become
    // zero.
    const int64_t vw = std::max(viewport()->width(), 1);
    const int64_t vh = std::max(viewport()->height(), 1);
    r.srcWidth = static_cast<int32_t>(w);
    r.srcHeight = static_cast<int32_t>(h);
    int64_t dw = w;
    int64_t dh = h;
    // Keeps the aspect ratio by using the smaller ratio. For example, 400x200 in a 100x100 view
    // gives scale 0.25 and a 100x50 picture. Neither side drops below one pixel.
    auto fit = [&] {
        const double scale = std::min(static_cast<double>(vw) / w, static_cast<double>(vh) / h);
        dw = std::max<int64_t>(1, static_cast<int64_t>(w * scale));
        dh = std::max<int64_t>(1, static_cast<int64_t>(h * scale));
    };
    switch (sizeMode_) {
        case kSizeZoom:
            // The zoom is a percentage with integer division: 50x30 at 250 gives 125x75.
            dw = std::max<int64_t>(1, w * zoom_ / 100);
            dh = std::max<int64_t>(1, h * zoom_ / 100);
            break;
        case kSizeStretch:
            dw = vw;
            dh = vh;
            break;
        case kSizeFitSides:
            fit();
            break;
        case kSizeFit:
            // Fit only shrinks a picture that is too large; a smaller one stays at 1:1.
            if (w > vw || h > vh) fit();
            break;
        default:
            break;
    }
    r.dstWidth = static_cast<int32_t>(dw);
    r.dstHeight = static_cast<int32_t>(dh);
    // Only the scrolling modes move the picture by the scroll bars. The fitting and stretching
    // modes keep the default left and top.
    if (sizeMode_ == kSizeNormal || sizeMode_ == kSizeZoom) {
        r.dstLeft = -horizontalScrollBar()->value();
        r.dstTop = -verticalScrollBar()->value();
    }
    return r;
}

void KoImageView::ClientToBitmap(int32_t& x, int32_t& y) const {
    KoBmpEdt::ClientToBitmap(Rects(), x, y);
}

void KoImageView::BitmapToClient(int32_t& x, int32_t& y) const {
    KoBmpEdt::BitmapToClient(Rects(), x, y);
}

int KoImageView::GetZoom() const {
    if (!HasBitmap() || sizeMode_ == kSizeNormal) return 100;
    if (sizeMode_ == kSizeZoom) return zoom_;
    const KoViewRects r = Rects();
    // In the fitting modes the smaller of the two scales is reported as a truncated percentage;
    // scale 0.25 gives 25.
    return static_cast<int>(std::min(r.ScaleX(), r.ScaleY()) * 100.0f);
}

void KoImageView::LayOut() {
    // Remembers the picture size this layout was made for. paintEvent compares it with the current
    // size to catch a picture that changed size without ImageReplaced.
    laidOut_ = HasBitmap() ? QSize(image_->Width(), image_->Height()) : QSize();
    const KoViewRects r = Rects();
    const bool scrolls = sizeMode_ == kSizeNormal || sizeMode_ == kSizeZoom;
    // One arrow step is 16 client pixels, or one bitmap pixel when a pixel is shown larger than
    // that.
    const int step = std::max(16, static_cast<int>(r.ScaleX()));
    // The range is how far the shown picture is larger than the viewport. It is 0 when the picture
    // fits, and always 0 in the modes that do not scroll.
    horizontalScrollBar()->setRange(0, scrolls ? std::max(0, r.dstWidth - viewport()->width()) : 0);
    verticalScrollBar()->setRange(0, scrolls ? std::max(0, r.dstHeight - viewport()->height()) : 0);
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(step);
    verticalScrollBar()->setSingleStep(step);
    viewport()->update();
    UpdatePan();
}

void KoImageView::SetZoom(int percent) {
    if (!HasBitmap()) return;
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    // Nothing happens if the view is already in zoom mode at this percentage. The same percentage
    // reached from another mode still switches the mode.
    if (sizeMode_ == kSizeZoom && zoom_ == percent) return;
    Kovra::KoWaitCursor wait;
    // The pixel at the centre of the view stays there.
    const KoViewRects before = Rects();
    // cx and cy are the bitmap coordinates under the viewport centre before the change. Afterwards
    // the scroll bars are set so the same point sits at the centre again. For example, a 200-wide
    // view with dstLeft -100 at scale 2 gives cx 100; at scale 4 the scroll value becomes
    // 100*4-100 = 300. QScrollBar clamps the value into its range.
    const double cx = (viewport()->width() / 2.0 - before.dstLeft) / before.ScaleX();
    const double cy = (viewport()->height() / 2.0 - before.dstTop) / before.ScaleY();
    sizeMode_ = kSizeZoom;
    zoom_ = percent;
    LayOut();
    const KoViewRects after = Rects();
    horizontalScrollBar()->setValue(static_cast<int>(cx * after.ScaleX() - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(static_cast<int>(cy * after.ScaleY() - viewport()->height() / 2.0));
    viewport()->update();
    host_->ZoomChanged(GetZoom());
}

void KoImageView::SetSizeMode(int mode) {
    // Calls without a bitmap, calls repeating the current mode, and values outside
    // kSizeNormal..kSizeZoom are ignored.
    if (!HasBitmap() || mode == sizeMode_ || mode < kSizeNormal || mode > kSizeZoom) return;
    Kovra::KoWaitCursor wait;
    sizeMode_ = mode;
    LayOut();
    host_->ZoomChanged(GetZoom());
}

void KoImageView::ScrollToPixel(int32_t x, int32_t y) {
    const KoViewRects r = Rects();
    // Brings bitmap pixel (x, y) to the view's top-left corner, as far as the scroll range allows.
    // In the non-scrolling modes the range is 0, so nothing moves.
    horizontalScrollBar()->setValue(static_cast<int>(x * r.ScaleX()));
    verticalScrollBar()->setValue(static_cast<int>(y * r.ScaleY()));
}

// Maps the viewport's corner pixels into bitmap coordinates and clips them to the picture. A
// picture smaller than the view therefore yields the whole picture.
QRect KoImageView::VisibleBitmapRect() const {
    if (!HasBitmap()) return {};
    int32_t x1 = 0, y1 = 0;
    int32_t x2 = viewport()->width() - 1, y2 = viewport()->height() - 1;
    ClientToBitmap(x1, y1);
    ClientToBitmap(x2, y2);
    const QRect whole(0, 0, image_->Width(), image_->Height());
    return QRect(QPoint(x1, y1), QPoint(x2, y2)) & whole;
}

void KoImageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    LayOut();
}

// Rects reads the scroll bar values on every paint, so scrolling only repaints the viewport
// instead of moving its pixels.
void KoImageView::scrollContentsBy(int, int) {
    viewport()->update();
    UpdatePan();
}

void KoImageView::UpdatePan() {
    if (pan_ && panShown_) pan_->update();
}

// --- painting

void KoImageView::DrawLayer(QPainter& painter, const QImage& layer, QPoint origin) const {
    if (layer.isNull()) return;
    const KoViewRects r = Rects();
    // The client rectangle of a layer whose top-left corner is bitmap pixel `origin`, scaled by
    // the current zoom.
    const QRectF target(r.dstLeft + origin.x() * static_cast<double>(r.ScaleX()),
                        r.dstTop + origin.y() * static_cast<double>(r.ScaleY()), layer.width() * r.ScaleX(),
                        layer.height() * r.ScaleY());
    painter.drawImage(target, layer);
}

void KoImageView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    // The viewport is marked opaque, so Qt does not clear it; the whole exposed area is filled
    // first.
    p.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!HasBitmap()) return;
    if (laidOut_ != QSize(image_->Width(), image_->Height())) {
        // The picture got another size without a word: scroll bars anew.
        LayOut();
        // LayOut calls update, so a fresh paint with correct scroll ranges follows this early
        // return.
        return;
    }
    const KoViewRects r = Rects();
    const float sx = r.ScaleX();
    const float sy = r.ScaleY();
    const QRect dst(r.dstLeft, r.dstTop, r.dstWidth, r.dstHeight);
    // Only the part that is both exposed and covered by the picture is drawn; everything else
    // stays dark.
    const QRect visible = dst & event->rect() & viewport()->rect();
    if (visible.isEmpty()) return;
    p.setClipRect(visible);

    if (sx < 1.0f || sy < 1.0f) {
        // Zoomed out: each visible client pixel takes the bitmap pixel under it.
        p.drawImage(visible.topLeft(), SampledRect(*image_, r, visible));
    } else {
        // Zoomed in: only the bitmap pixels under the visible part are
        // converted, and drawn enlarged.
        int32_t left = visible.left(), top = visible.top();
        int32_t right = visible.right(), bottom = visible.bottom();
        KoBmpEdt::ClientToBitmap(r, left, top);
        KoBmpEdt::ClientToBitmap(r, right, bottom);
        // The visible client corners are mapped to bitmap pixels and clipped to the picture. Only
        // that block is converted, and DrawLayer scales it back to its client place.
        const QRect pixels =
            QRect(QPoint(left, top), QPoint(right, bottom)) & QRect(0, 0, r.srcWidth, r.srcHeight);
        if (!pixels.isEmpty()) DrawLayer(p, PictureRect(*image_, pixels), pixels.topLeft());
    }

    // The figure of the drag, as it will be put into the picture.
    if (drawing_ && (tool_ == kToolLine || tool_ == kToolRectangle || tool_ == kToolEllipse)) {
        // The preview uses the same PaintFigure as the commit on release, so what is shown during
        // the drag matches what is put into the picture.
        const KoFigureLayer layer =
            PaintFigure(FigureTo(currentPixel_, modifiers_), QSize(image_->Width(), image_->Height()));
        DrawLayer(p, layer.image, layer.origin);
    }

    if (GridVisible(sx, sy)) {
        const int stepX = static_cast<int>(sx);
        const int stepY = static_cast<int>(sy);
        // Finds the first grid line at or left of the visible area, counting in whole steps from
        // the picture's left edge. For example, dstLeft -35, step 8 and visible left 0 give
        // -35+4*8 = -3; that line is clipped and the next one at 5 is drawn.
        const int64_t firstX = r.dstLeft + int64_t{stepX} * std::max(0, (visible.left() - r.dstLeft) / stepX);
        const int64_t firstY = r.dstTop + int64_t{stepY} * std::max(0, (visible.top() - r.dstTop) / stepY);
        for (int64_t x = firstX; x <= visible.right(); x += stepX)
            p.fillRect(QRect(static_cast<int>(x), visible.top(), 1, visible.height()), QColor(kGridColor));
        for (int64_t y = firstY; y <= visible.bottom(); y += stepY)
            p.fillRect(QRect(visible.left(), static_cast<int>(y), visible.width(), 1), QColor(kGridColor));
    }

    // Maps bitmap coordinates to client coordinates: x*sx + dstLeft, y*sy + dstTop.
    const QTransform toClient(sx, 0, 0, sy, r.dstLeft, r.dstTop);
    // A solid white line with black dashes on top keeps the outline visible on any background. Pen
    // width 0 draws a one-pixel line at any zoom.
    auto frame = [&](const QPainterPath& path, bool animated) {
        const QPainterPath shown = toClient.map(path);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 0));
        p.drawPath(shown);
        QPen dashes(Qt::black, 0, Qt::DashLine);
        dashes.setDashOffset(animated ? frameDash_ : 0);
        p.setPen(dashes);
        p.drawPath(shown);
    };
    // While the region moves, its outline is drawn shifted by offset_. The offset becomes part of
    // the path only in SettleRegion.
    if (HasRegion()) frame(regionPath_.translated(offset_), true);
    if (drawing_ && tool_ == kToolRegion && !floaterDrag_) {
        const int type = host_->Tools().regionType;
        frame(RegionShape(type, startPixel_, currentPixel_, freehand_), false);
    }
    if (drawing_ && tool_ == kToolZoom) {
        // Clipping is turned off so the zoom band can also be drawn outside the picture.
        p.setClipping(false);
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(startClient_, currentClient_).normalized());
    }
}

// --- the tools

QPoint KoImageView::Snap(QPoint client, QPoint* pixel) const {
    // Converts to bitmap coordinates and back, which gives the client point BitmapToClient reports
    // for the pixel under `client`. The bitmap pixel is also returned through `pixel` when that
    // pointer is given.
    int32_t x = client.x();
    int32_t y = client.y();
    ClientToBitmap(x, y);
    if (pixel) *pixel = QPoint(x, y);
    BitmapToClient(x, y);
    return QPoint(x, y);
}

uint32_t KoImageView::ColorAtPixel(QPoint pixel) const {
    // Returns 0 without a bitmap; the pixel's bounds are not checked here.
    return HasBitmap() ? image_->Pixel(pixel.x(), pixel.y()) : 0;
}

uint32_t KoImageView::GetColorAt(int32_t x, int32_t y) const {
    if (!HasBitmap()) return 0;
    ClientToBitmap(x, y);
    return ColorAtPixel(QPoint(x, y));
}

void KoImageView::SetToolCursor(int tool, bool overRegion) {
    viewport()->setCursor(CursorOfTool(tool, host_->Tools().regionType, overRegion));
}

void KoImageView::UpdateToolCursor() {
    SetToolCursor(host_->Tools().tool, false);
}

void KoImageView::ShowStatus(QPoint fromPixel, QPoint toPixel, bool dragging) {
    // During a drag the status shows the tool taken at the press, even if the tool setting has
    // changed since.
    const int tool = dragging ? tool_ : host_->Tools().tool;
    status_ = KoBmpEdt::StatusText(HasBitmap(), tool, ColorAtPixel(fromPixel), fromPixel.x(), fromPixel.y(),
                                   toPixel.x(), toPixel.y(), dragging);
    host_->StatusChanged(status_);
}

KoFigure KoImageView::FigureTo(QPoint pixel, Qt::KeyboardModifiers modifiers) const {
    // Starts from the pen, fill and width captured at the press. Shift keeps a line horizontal or
    // vertical, as ShiftLineVertical decides, and passes rectangle and ellipse ends through
    // SquareEnd.
    KoFigure figure = stroke_;
    figure.from = startPixel_;
    const bool shift = modifiers & Qt::ShiftModifier;
    int32_t x = pixel.x();
    int32_t y = pixel.y();
    if (tool_ == kToolLine) {
        figure.kind = KoFigureKind::kLine;
        if (shift) {
            if (ShiftLineVertical(startPixel_.x(), startPixel_.y(), x, y))
                x = startPixel_.x();
            else
                y = startPixel_.y();
        }
    } else {
        figure.kind = tool_ == kToolEllipse ? KoFigureKind::kEllipse : KoFigureKind::kRectangle;
        if (shift) SquareEnd(startPixel_.x(), startPixel_.y(), x, y);
    }
    figure.to = QPoint(x, y);
    return figure;
}

void KoImageView::Commit(const KoFigure& figure) {
    const KoFigureLayer layer = PaintFigure(figure, QSize(image_->Width(), image_->Height()));
    // A null layer means the figure has nothing to paint, so neither the picture nor the view
    // changes.
    if (layer.image.isNull()) return;
    PutStrokePixels(*image_, LayerPixels(layer));
    UpdatePixels(QRect(layer.origin, layer.image.size()));
}

void KoImageView::UpdatePixels(const QRect& pixels) {
    const KoViewRects r = Rects();
    const double sx = r.ScaleX();
    const double sy = r.ScaleY();
    // Each side is widened by one client pixel after floor and ceil, so pixels cut by fractional
    // scales are repainted whole. For example, scale 2.5, dstLeft 0 and pixels 3..4 give client x
    // 6..14.
    const QRect client(QPoint(static_cast<int>(std::floor(r.dstLeft + pixels.left() * sx)) - 1,
                              static_cast<int>(std::floor(r.dstTop + pixels.top() * sy)) - 1),
                       QPoint(static_cast<int>(std::ceil(r.dstLeft + (pixels.right() + 1) * sx)) + 1,
                              static_cast<int>(std::ceil(r.dstTop + (pixels.bottom() + 1) * sy)) + 1));
    viewport()->update(client & viewport()->rect());
}

void KoImageView::mousePressEvent(QMouseEvent* event) {
    // A second press during a drag is ignored until the release.
    if (!HasBitmap() || drawing_) return;
    QPoint pixel;
    Snap(event->position().toPoint(), &pixel);
    const KoToolSettings tools = host_->Tools();
    tool_ = tools.tool;
    button_ = event->button();
    modifiers_ = event->modifiers();
    // All pixel positions start at the press, so the first move is measured from here.
    startPixel_ = lastPixel_ = currentPixel_ = pixel;
    startClient_ = currentClient_ = event->position().toPoint();
    floaterDrag_ = tool_ == kToolRegion && IsPtInRgn(pixel.x(), pixel.y());
    // Every other press ends the region first, so that moved pixels are put
    // down before the tool keeps its undo step.
    if (!floaterDrag_) CancelRegion();
    const bool right = button_ == Qt::RightButton;
    stroke_ = KoFigure();
    // The right button swaps pen and fill: it draws with the background colour and fills with the
    // foreground colour.
    stroke_.pen = right ? host_->BackgroundColor() : host_->ForegroundColor();
    stroke_.fill = right ? host_->ForegroundColor() : host_->BackgroundColor();
    stroke_.penWidth = std::clamp(tools.penWidth, kMinPenWidth, kMaxPenWidth);
    stroke_.fillStyle = tools.fillStyle;
    freehand_ = {pixel};
    switch (tool_) {
        case kToolRegion:
            drawing_ = true;
            // Pressing on a region that has not moved lifts its pixels again, so the floater
            // carries what the picture holds now.
            if (floaterDrag_ && !moved_) LiftRegion();
            break;
        case kToolZoom:
            drawing_ = true;
            break;
        case kToolPencil:
        case kToolBrush:
            // The undo step is saved before the first dot, so the whole stroke undoes as one step.
            // The one-point line puts down the dot under the press.
            host_->SaveUndo();
            drawing_ = true;
            stroke_.kind = KoFigureKind::kLine;
            stroke_.from = stroke_.to = pixel;
            Commit(stroke_);
            break;
        case kToolLine:
        case kToolRectangle:
        case kToolEllipse:
            host_->SaveUndo();
            drawing_ = true;
            break;
        case kToolPicker:
            if (button_ == Qt::LeftButton) host_->PickForeground(ColorAtPixel(pixel));
            if (button_ == Qt::RightButton) host_->PickBackground(ColorAtPixel(pixel));
            break;
        case kToolFill:
            // Buttons other than left and right leave a fill press without any effect.
            if (button_ != Qt::LeftButton && button_ != Qt::RightButton) break;
            host_->SaveUndo();
            FloodFill(*image_, pixel.x(), pixel.y(),
                      right ? host_->BackgroundColor() : host_->ForegroundColor());
            ForceRepaint();
            host_->ImageChanged();
            break;
        default:
            break;
    }
    // The cursor follows the current tool setting and whether the press landed inside the region.
    SetToolCursor(tools.tool, IsPtInRgn(pixel.x(), pixel.y()));
}

void KoImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!HasBitmap()) return;
    QPoint pixel;
    Snap(event->position().toPoint(), &pixel);
    SetToolCursor(host_->Tools().tool, IsPtInRgn(pixel.x(), pixel.y()));
    if (!drawing_) {
        ShowStatus(pixel, pixel, false);
        return;
    }
    modifiers_ = event->modifiers();
    currentClient_ = event->position().toPoint();
    switch (tool_) {
        case kToolPencil:
        case kToolBrush:
            // Joins the previous pixel to the new one with a line, so fast moves leave no gaps. A
            // move within the same pixel draws nothing.
            if (pixel != lastPixel_) {
                KoFigure segment = stroke_;
                segment.from = lastPixel_;
                segment.to = pixel;
                Commit(segment);
                lastPixel_ = pixel;
            }
            break;
        case kToolRegion:
            if (floaterDrag_) {
                // The floater moves by the difference from the last pixel seen; currentPixel_
                // takes the new pixel at the end of this method.
                if (pixel != currentPixel_) MoveFloater(pixel - currentPixel_);
            } else if (freehand_.back() != pixel) {
                freehand_.push_back(pixel);
            }
            break;
        default:
            break;
    }
    if (tool_ == kToolPencil || tool_ == kToolBrush) {
        // Commit repainted the segment.
    } else if (tool_ == kToolLine || tool_ == kToolRectangle || tool_ == kToolEllipse) {
        // Only the boxes of the previous and the new figure, with the pen's margin.
        const int margin = stroke_.penWidth + 1;
        // currentPixel_ still holds the previous position here, so `before` covers the old figure
        // that must be erased.
        const QRect before = QRect(startPixel_, currentPixel_).normalized();
        const QRect after = QRect(startPixel_, pixel).normalized();
        UpdatePixels((before | after).adjusted(-margin, -margin, margin, margin));
    } else {
        viewport()->update();
    }
    currentPixel_ = pixel;
    ShowStatus(startPixel_, pixel, true);
}

void KoImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (!HasBitmap() || !drawing_) return;
    // drawing_ is cleared first, so the repaints below show no preview figure over the committed
    // one.
    drawing_ = false;
    QPoint pixel;
    Snap(event->position().toPoint(), &pixel);
    modifiers_ = event->modifiers();
    currentClient_ = event->position().toPoint();
    switch (tool_) {
        case kToolPencil:
        case kToolBrush:
            if (pixel != lastPixel_) {
                KoFigure segment = stroke_;
                segment.from = lastPixel_;
                segment.to = pixel;
                Commit(segment);
            }
            ForceRepaint();
            host_->ImageChanged();
            break;
        case kToolLine:
        case kToolRectangle:
        case kToolEllipse:
            Commit(FigureTo(pixel, modifiers_));
            ForceRepaint();
            host_->ImageChanged();
            break;
        case kToolZoom: {
            const QRect band = QRect(startClient_, currentClient_).normalized();
            const int width = std::abs(currentClient_.x() - startClient_.x());
            const int height = std::abs(currentClient_.y() - startClient_.y());
            // ZoomRect decides from the band's size whether this was a click or a band to zoom
            // into. A click zooms one step in with the left button or one step out with the right
            // button; a step of 0 means no change.
            const KoZoomRectResult result =
                ZoomRect(GetZoom(), viewport()->width(), viewport()->height(), width, height);
            if (result.click) {
                int step = 0;
                if (button_ == Qt::LeftButton) step = NextZoomStep(GetZoom());
                if (button_ == Qt::RightButton) step = PreviousZoomStep(GetZoom());
                if (step != 0) SetZoom(step);
            } else if (result.zoom != 0) {
                // The marked rectangle's corner comes to the view's corner.
                int32_t x = band.left();
                int32_t y = band.top();
                ClientToBitmap(x, y);
                SetZoom(result.zoom);
                ScrollToPixel(x, y);
            }
            viewport()->update();
            break;
        }
        case kToolRegion:
            if (floaterDrag_) {
                if (pixel != currentPixel_) MoveFloater(pixel - currentPixel_);
                // Ends the drag but keeps the floater lifted at its new offset; the picture is
                // reported changed only if the pixels actually moved.
                floaterDrag_ = false;
                if (moved_) host_->ImageChanged();
            } else {
                // MakeRegion ignores a release at the press pixel, so a plain click leaves no
                // region.
                MakeRegion(pixel);
            }
            ForceRepaint();
            break;
        default:
            break;
    }
    currentPixel_ = pixel;
}

// --- regions

bool KoImageView::IsPtInRgn(int32_t x, int32_t y) const {
    // Tests against the floater's shape at its current, possibly moved, place.
    return HasRegion() &&
           floater_.Contains(floater_.Left() + offset_.x(), floater_.Top() + offset_.y(), x, y);
}

QRect KoImageView::RegionRect() const {
    if (!HasRegion()) return {};
    return QRect(floater_.Left() + offset_.x(), floater_.Top() + offset_.y(), floater_.Width(),
                 floater_.Height());
}

void KoImageView::MakeRegion(QPoint endPixel) {
    if (endPixel == startPixel_) return;  // a click marks nothing
    const int type = host_->Tools().regionType;
    // A new shape replaces any earlier one and starts unmoved at offset zero.
    regionPath_ = RegionShape(type, startPixel_, endPixel, freehand_);
    offset_ = {};
    moved_ = false;
    LiftRegion();
    // The outline animates only when the lift produced pixels.
    if (HasRegion()) frameTimer_.start();
}

void KoImageView::LiftRegion() {
    floater_.Clear();
    // The shape's bounds are clipped to the picture, so only the part of a shape inside the
    // picture can be lifted.
    const QRect bounds =
        regionPath_.boundingRect().toAlignedRect() & QRect(0, 0, image_->Width(), image_->Height());
    if (bounds.isEmpty()) return;
    // The pixels whose centres the shape covers.
    QImage maskImage(bounds.size(), QImage::Format_ARGB32);
    maskImage.fill(Qt::transparent);
    {
        QPainter p(&maskImage);
        p.translate(-bounds.topLeft());
        p.fillPath(regionPath_, Qt::black);
    }
    // One byte per pixel of the bounds, row by row, set to 1 where the fill left any alpha.
    std::vector<uint8_t> mask(static_cast<size_t>(bounds.width()) * bounds.height());
    bool any = false;
    for (int y = 0; y < bounds.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(maskImage.constScanLine(y));
        for (int x = 0; x < bounds.width(); ++x) {
            mask[static_cast<size_t>(y) * bounds.width() + x] = qAlpha(row[x]) != 0;
            any = any || qAlpha(row[x]) != 0;
        }
    }
    // An empty mask or a failed Lift clears the mask, the floater and the path, which leaves no
    // region.
    if (!any || !floater_.Lift(*image_, bounds.left(), bounds.top(), bounds.width(), bounds.height(), mask)) {
        regionMask_.clear();
        floater_.Clear();
        regionPath_ = {};
        return;
    }
    // The mask and bounds are kept for MoveFloater, which uses them to lift the cover at each new
    // place.
    regionMask_ = std::move(mask);
    regionBounds_ = bounds;
}

KoImage KoImageView::RegionPicture() {
    if (!HasRegion()) return {};
    // A region that has not moved is lifted again, so the copy reflects pixels painted since. A
    // moved floater is returned as it is carried.
    if (!moved_) LiftRegion();
    return floater_.Picture();
}

void KoImageView::MoveFloater(QPoint step) {
    if (!moved_) {
        // The first move lifts the pixels: one undo step for all the moves,
        // and the place they leave takes the background colour.
        host_->SaveUndo();
        floater_.Vacate(*image_, host_->BackgroundColor());
        moved_ = true;
    } else {
        // Later moves first put back what the previous place covered. Lifting only after this
        // keeps under_ from capturing the floater's own pixels.
        under_.PutDown(*image_, under_.Left(), under_.Top());
    }
    // Offsets add up: moves of (3,0) and then (0,2) put the floater at its Left+3 and Top+2.
    offset_ += step;
    // What the pixels cover is kept, so that they can move on over it.
    const QPoint at = regionBounds_.topLeft() + offset_;
    under_.Lift(*image_, at.x(), at.y(), regionBounds_.width(), regionBounds_.height(), regionMask_);
    floater_.PutDown(*image_, floater_.Left() + offset_.x(), floater_.Top() + offset_.y());
    ForceRepaint();
}

void KoImageView::SettleRegion() {
    if (!HasRegion()) return;
    // Makes the current place the region's home: path and bounds take the offset, the pixels under
    // it are forgotten, and a fresh lift starts a new unmoved region there.
    regionPath_.translate(offset_);
    regionBounds_.translate(offset_);
    offset_ = {};
    moved_ = false;
    under_.Clear();
    LiftRegion();
}

void KoImageView::CancelRegion() {
    // Moved pixels stay where they were last put down; only the outline and the floating state go,
    // and a repaint happens only if a region existed.
    const bool had = HasRegion();
    floater_.Clear();
    under_.Clear();
    regionMask_.clear();
    regionPath_ = {};
    offset_ = {};
    moved_ = false;
    frameTimer_.stop();
    if (had) ForceRepaint();
}

// --- pan window

void KoImageView::SetPanWindow(bool show) {
    // Without a bitmap nothing happens, not even hiding a shown pan window.
    if (!HasBitmap()) return;
    if (show && !panShown_) {
        // Created on first use with the view as parent, and reused afterwards.
        if (!pan_) pan_ = new KoPanWindow(this);
        const KoPanSize size = PanWindowSize(image_->Width(), image_->Height());
        pan_->SetPictureSize(QSize(size.width, size.height));
        pan_->setWindowTitle(QString::fromStdString(host_->Caption()));
        // Placed at the view's top edge, left of its right edge by the pan window's width plus
        // three frame widths and one scroll bar width.
        const int margin = 3 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        pan_->move(mapToGlobal(QPoint(width() - size.width - margin, 0)));
        pan_->Invalidate();
    }
    // Visibility changes only when the request differs from the current state; a hidden pan window
    // is kept for reuse.
    if (show != panShown_ && pan_) {
        pan_->setVisible(show);
        panShown_ = show;
    }
}

}  // namespace KoBmpEdt
