// The image view of a paint window: a scroll area that shows a picture
// zoomed by the nearest pixel in one of five size modes (only the visible
// part is drawn), with the pixel grid at high zoom, and turns mouse
// gestures into the drawing tools: pencil and brush, line, rectangle,
// ellipse, flood fill, colour picker, zoom rectangle and regions with a
// floater (a drag inside the region moves its pixels over the picture; they
// stay where they are when the region is cancelled). Every mouse point
// snaps to a whole bitmap pixel; figures are drawn in bitmap pixels.
//
// The picture belongs to the document; the view reaches the document and
// the main window only through KoImageViewHost.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainterPath>
#include <QTimer>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/model/kopaint.h"
#include "editors/bitmap/model/kopaintrules.h"
#include "editors/bitmap/qt/kobmpfigure.h"

namespace KoBmpEdt {

class KoPanWindow;

// The tool settings of the main window in force at a press.
struct KoToolSettings {
    int tool = kToolNone;
    int regionType = 0;  // 0 counts as a rectangle
    int penWidth = 1;    // bitmap pixels
    int fillStyle = kFillNone;
};

// What the view asks of the document and the main window.
class KoImageViewHost {
public:
    virtual ~KoImageViewHost() = default;
    // Keeps the picture as the one undo step, before a change.
    virtual void SaveUndo() {}
    // The picture changed (a stroke, a fill, a region put down).
    virtual void ImageChanged() {}
    virtual KoToolSettings Tools() const { return {}; }
    // The palette bar's chosen colours, and the picker's choice.
    virtual uint32_t ForegroundColor() const { return 0x000000; }
    virtual uint32_t BackgroundColor() const { return 0xFFFFFF; }
    virtual void PickForeground(uint32_t) {}
    virtual void PickBackground(uint32_t) {}
    // The shown zoom changed (SetZoom, SetSizeMode).
    virtual void ZoomChanged(int) {}
    // The status text changed.
    virtual void StatusChanged(const std::string&) {}
    // The paint window's caption (the pan window's title).
    virtual std::string Caption() const { return {}; }
};

class KoImageView : public QAbstractScrollArea {
public:
    explicit KoImageView(KoImageViewHost* host, QWidget* parent = nullptr);
    ~KoImageView() override;

    // The picture shown (not owned; null: none). Drops the region.
    void SetImage(KoImage* image);
    KoImage* Image() const { return image_; }
    bool HasBitmap() const { return image_ && image_->HasBitmap(); }
    // The picture was replaced or changed from outside (undo, paste, an image
    // command): the region is dropped and the view laid out and repainted.
    void ImageReplaced();
    // Repaints after a change of the pixels (the region stays).
    void ForceRepaint();

    // --- zoom
    // The zoom in percent: the factor in the zoom mode, 100 at 1:1, else the
    // scale shown; 100 without a bitmap.
    int GetZoom() const;
    // The zoom mode with `percent` (held to kMinZoom..kMaxZoom), keeping the
    // pixel at the centre of the view; tells the host.
    void SetZoom(int percent);
    int SizeMode() const { return sizeMode_; }
    void SetSizeMode(int mode);
    // The shown part: the whole picture in its destination rectangle.
    KoViewRects Rects() const;
    void ClientToBitmap(int32_t& x, int32_t& y) const;
    void BitmapToClient(int32_t& x, int32_t& y) const;
    // Scrolls so that bitmap pixel (x, y) is at the view's top left.
    void ScrollToPixel(int32_t x, int32_t y);

    // --- regions
    // Whether a region is marked.
    bool HasRegion() const { return !floater_.Empty(); }
    // Whether bitmap pixel (x, y) is inside the region where it is now.
    bool IsPtInRgn(int32_t x, int32_t y) const;
    // The region's pixels as they float (Copy).
    KoImage RegionPicture();
    // The region's bounding rectangle where it is now (bitmap pixels).
    QRect RegionRect() const;
    // Cancels the region: the pixels stay where they were moved to (the
    // moves were one undo step), the region is gone.
    void CancelRegion();
    // Whether the region's pixels were moved since it was lifted.
    bool RegionMoved() const { return moved_; }
    // The region stays where it is, its pixels part of the picture: a later
    // drag lifts them anew (before an image command changes the picture).
    void SettleRegion();

    // --- tools
    // The colour of the bitmap pixel under a client point; 0 outside or
    // without a bitmap.
    uint32_t GetColorAt(int32_t x, int32_t y) const;
    // Sets the cursor by the host's tool (call after a tool change).
    void UpdateToolCursor();
    // The status text shown last.
    const std::string& StatusText() const { return status_; }

    // --- pan window
    void SetPanWindow(bool show);
    bool PanWindowShown() const { return panShown_; }
    KoPanWindow* PanWindow() const { return pan_; }
    // The visible part in bitmap pixels (the pan window's blue rectangle).
    QRect VisibleBitmapRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The client point of an event snapped to the centre of its pixel, and
    // that pixel.
    QPoint Snap(QPoint client, QPoint* pixel) const;
    void LayOut();
    void ShowStatus(QPoint fromPixel, QPoint toPixel, bool dragging);
    void SetToolCursor(int tool, bool overRegion);
    uint32_t ColorAtPixel(QPoint pixel) const;
    // A figure of the stroke from the start pixel to `pixel`.
    KoFigure FigureTo(QPoint pixel, Qt::KeyboardModifiers modifiers) const;
    // Puts a pencil segment or a figure into the picture.
    void Commit(const KoFigure& figure);
    void MakeRegion(QPoint endPixel);
    // Lifts the region's pixels from the picture as they are now.
    void LiftRegion();
    // Moves the lifted pixels by a step over the picture.
    void MoveFloater(QPoint step);
    // Repaints the client area over these bitmap pixels.
    void UpdatePixels(const QRect& pixels);
    // Paints a bitmap-sized layer at its bitmap place.
    void DrawLayer(QPainter& painter, const QImage& layer, QPoint origin) const;
    void UpdatePan();

    KoImageViewHost* host_;
    KoImage* image_ = nullptr;
    int sizeMode_ = kSizeNormal;
    int zoom_ = 100;
    QSize laidOut_;  // the picture's size the scroll bars are set for

    // The drag in progress.
    bool drawing_ = false;
    int tool_ = kToolNone;
    Qt::MouseButton button_ = Qt::NoButton;
    QPoint startPixel_;
    QPoint lastPixel_;  // pencil and brush: the end of the last segment
    QPoint currentPixel_;
    QPoint startClient_;  // the rubber band
    QPoint currentClient_;
    Qt::KeyboardModifiers modifiers_;
    KoFigure stroke_;  // colours, width and fill style of the press
    std::vector<QPoint> freehand_;
    bool floaterDrag_ = false;

    // The region: its lifted pixels, where they came from and how far they
    // moved, and the pixels they cover now.
    KoFloater floater_;
    KoFloater under_;
    QPainterPath regionPath_;  // bitmap pixels, at the place it was lifted from
    QRect regionBounds_;       // the mask's rectangle there
    std::vector<uint8_t> regionMask_;
    QPoint offset_;
    bool moved_ = false;
    QTimer frameTimer_;
    int frameDash_ = 0;

    std::string status_;
    KoPanWindow* pan_ = nullptr;  // a child window, made at the first showing
    bool panShown_ = false;
};

}  // namespace KoBmpEdt
