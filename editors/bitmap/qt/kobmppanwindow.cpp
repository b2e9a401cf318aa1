// The pan window: thumbnail and view rectangle.
#include "editors/bitmap/qt/kobmppanwindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "editors/bitmap/qt/kobmpimageview.h"

namespace KoBmpEdt {

// A Qt::Tool window parented to the view, with a title but only the window hints listed.
KoPanWindow::KoPanWindow(KoImageView* view)
    : QWidget(view, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), view_(view) {
    setCursor(Qt::PointingHandCursor);
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KoPanWindow::SetPictureSize(QSize size) {
    // The size is raised to at least 1x1, so the divisions by width and height below never divide
    // by zero.
    setFixedSize(size.expandedTo(QSize(1, 1)));
    dirty_ = true;
}

void KoPanWindow::Invalidate() {
    dirty_ = true;
    update();
}

// Example: a 1000-pixel-wide picture in a 100-pixel window gives fx 0.1; visible columns 200 to
// 499 become client 20 to 49.
QRect KoPanWindow::ViewRect() const {
    const KoImage* image = view_->Image();
    if (!image || !image->HasBitmap()) return {};
    const QRect shown = view_->VisibleBitmapRect();
    const double fx = static_cast<double>(width()) / image->Width();
    const double fy = static_cast<double>(height()) / image->Height();
    const QPoint topLeft(static_cast<int>(shown.left() * fx), static_cast<int>(shown.top() * fy));
    // The max keeps the rectangle at least one pixel wide and high, even when the visible part
    // scales to less than a pixel.
    const QPoint bottomRight(std::max(topLeft.x(), static_cast<int>((shown.right() + 1) * fx) - 1),
                             std::max(topLeft.y(), static_cast<int>((shown.bottom() + 1) * fy) - 1));
    // Clipped to the window, so the frame never runs past its edges.
    return QRect(topLeft, bottomRight) & rect();
}

void KoPanWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const KoImage* image = view_->Image();
    if (!image || !image->HasBitmap()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    // Also rebuilt when the window size no longer matches the cached thumbnail.
    if (dirty_ || thumbnail_.size() != size()) {
        // The nearest pixel of the picture for each pixel of the window.
        thumbnail_ = QImage(size(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(thumbnail_.scanLine(y));
            // Multiplied in 64 bits so a large picture times a large window cannot overflow before
            // the division.
            const int32_t by = static_cast<int32_t>(static_cast<int64_t>(y) * image->Height() / height());
            for (int x = 0; x < width(); ++x) {
                const int32_t bx = static_cast<int32_t>(static_cast<int64_t>(x) * image->Width() / width());
                const uint32_t c = image->Pixel(bx, by);
                // The pixel holds red in its low byte, then green, then blue.
                row[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            }
        }
        dirty_ = false;
    }
    p.drawImage(0, 0, thumbnail_);
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.setBrush(Qt::NoBrush);
    const QRect r = ViewRect();
    // A one-pixel pen outlines one pixel beyond the right and bottom of the given rectangle, so it
    // is shrunk by one to stay inside r.
    p.drawRect(QRect(r.topLeft(), r.size() - QSize(1, 1)));
}

void KoPanWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) MoveViewTo(event->position().toPoint());
}

void KoPanWindow::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) MoveViewTo(event->position().toPoint());
}

void KoPanWindow::MoveViewTo(QPoint client) {
    const KoImage* image = view_->Image();
    // No picture or an empty window leaves the view where it is.
    if (!image || !image->HasBitmap() || width() <= 0 || height() <= 0) return;
    // The clicked point becomes the centre of the view.
    const QRect shown = view_->VisibleBitmapRect();
    const int32_t bx = static_cast<int32_t>(static_cast<int64_t>(client.x()) * image->Width() / width());
    const int32_t by = static_cast<int32_t>(static_cast<int64_t>(client.y()) * image->Height() / height());
    // Example: a click at x 50 in a 100-pixel window over a 1000-pixel picture gives bx 500; with
    // 300 pixels visible the view scrolls to 350.
    view_->ScrollToPixel(bx - shown.width() / 2, by - shown.height() / 2);
    // Repaints so the rectangle follows the new view position.
    update();
}

}  // namespace KoBmpEdt
