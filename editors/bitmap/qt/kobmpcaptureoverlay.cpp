/*
 * Takes a frozen shot of the screen and lets the user cut a picture from it. CaptureScreen grabs
 * the screen under the cursor, falling back to the primary screen, then runs a frameless
 * full-screen overlay that shows the shot inside a nested event loop. The key and mouse handlers
 * either collect a drawn shape or pick a window. CaptureShape and CaptureWindowAt then map overlay
 * coordinates to shot pixels through ToShot and cut the picture out. Finish keeps only the first
 * outcome and quits the loop, and Run restores the previous overlay in gCurrent, so Current
 * answers the innermost running capture.
 */
#include "editors/bitmap/qt/kobmpcaptureoverlay.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cstdlib>

#include "components/koprocess.h"
#include "editors/bitmap/model/kobmpcapwindows.h"

namespace KoBmpEdt {

namespace {

// The overlay whose Run is in progress. Run saves the previous value and puts it back on return,
// so nested runs unwind in order.
CaptureOverlay* gCurrent = nullptr;

bool Matches(const QKeyEvent* event, const QKeySequence& key) {
    // Only the first key combination of a multi-key sequence is compared, and an empty sequence
    // never matches, so an unset hot or cancel key does nothing.
    return !key.isEmpty() && QKeySequence(event->keyCombination()) == QKeySequence(key[0]);
}

}  // namespace

CaptureOverlay::CaptureOverlay(const QImage& shot, const QRect& screen, const CaptureChoice& choice,
                               const QKeySequence& hotKey, const QKeySequence& cancelKey)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      shot_(shot),
      screen_(screen),
      choice_(choice),
      hotKey_(hotKey),
      cancelKey_(cancelKey) {
    setObjectName("CaptureOverlay");
    // The overlay lives on CaptureScreen's stack, so closing the window must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held; a polygon needs this to pull its rubber-band
    // edge to the cursor between clicks.
    setMouseTracking(true);
    setCursor(choice_.kind == CaptureKind::FullScreen ? Qt::ArrowCursor : Qt::CrossCursor);
    setGeometry(screen_);
}

CaptureOverlay* CaptureOverlay::Current() {
    return gCurrent;
}

CaptureOutcome CaptureOverlay::Run() {
    CaptureOverlay* outer = gCurrent;
    gCurrent = this;
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Finish may already have run while the window was being shown; its quit would then come
    // before exec, and exec would wait for ever.
    if (!done_) loop_.exec();
    hide();
    gCurrent = outer;
    return outcome_;
}

// Later calls are ignored, so a close or cancel arriving after a capture cannot overwrite the
// captured outcome.
void CaptureOverlay::Finish(CaptureOutcome outcome) {
    if (done_) return;
    done_ = true;
    outcome_ = std::move(outcome);
    loop_.quit();
}

// The shot may be larger than the widget, as when the grab is in device pixels. For a 3840x2160
// shot on a 1920x1080 overlay, sx = sy = 2, so (10, 20, 100x50) becomes (20, 40, 200x100). Origins
// are truncated, sizes rounded, and the result is clipped to the shot; a zero-sized widget scales
// by 1.
QRect CaptureOverlay::ToShot(const QRect& local) const {
    const double sx = width() > 0 ? static_cast<double>(shot_.width()) / width() : 1.0;
    const double sy = height() > 0 ? static_cast<double>(shot_.height()) / height() : 1.0;
    const QRect r(static_cast<int>(local.x() * sx), static_cast<int>(local.y() * sy),
                  static_cast<int>(local.width() * sx + 0.5), static_cast<int>(local.height() * sy + 0.5));
    return r.intersected(shot_.rect());
}

void CaptureOverlay::CaptureWindowAt(const QPoint& local) {
    // The status starts as Failed, so the failure paths below set only the reason.
    CaptureOutcome outcome;
    // A full-screen capture takes the whole shot wherever the pointer is.
    if (choice_.kind == CaptureKind::FullScreen) {
        outcome.status = CaptureOutcome::Captured;
        outcome.image = shot_;
        Finish(outcome);
        return;
    }
    Kovra::KoWindowSystem* windows = Kovra::KoCurrentWindowSystem();
    if (!windows) {
        outcome.reason = kReasonNotOnDisplay;
        Finish(outcome);
        return;
    }
    // The window system works in global coordinates, so the screen's origin is added to the
    // overlay point.
    const QPoint at = local + screen_.topLeft();
    Kovra::KoScreenRect r;
    if (!CaptureWindowRect(*windows, choice_.kind, at.x(), at.y(), static_cast<Kovra::KoWindowId>(winId()), r,
                           outcome.reason)) {
        Finish(outcome);
        return;
    }
    // The window's rectangle is global, so it is shifted back to overlay coordinates and then
    // scaled to the shot. A window lying entirely off this screen gives an empty area.
    const QRect area = ToShot(QRect(r.x, r.y, r.width, r.height).translated(-screen_.topLeft()));
    if (area.isEmpty()) {
        outcome.reason = kReasonNoWindow;
    } else {
        outcome.status = CaptureOutcome::Captured;
        outcome.image = shot_.copy(area);
    }
    Finish(outcome);
}

QPainterPath CaptureOverlay::Shape() const {
    QPainterPath path;
    // Normalised, so a drag up or to the left still gives a box of positive size.
    const QRect box = QRect(from_, to_).normalized();
    switch (choice_.areaKind) {
        case kAreaRoundRect:
            path.addRoundedRect(box, 12, 12);
            break;
        case kAreaEllipse:
            path.addEllipse(box);
            break;
        case kAreaTriangle:
            // The apex is at the top middle and the base along the bottom. The +1 is needed
            // because QRect's right() and bottom() are one less than the far edge: for box (0, 0,
            // 10x10), right() is 9, the apex x is 5 and the base runs from x 0 to 10 at y 10.
            path.moveTo((box.left() + box.right() + 1) / 2.0, box.top());
            path.lineTo(box.right() + 1, box.bottom() + 1);
            path.lineTo(box.left(), box.bottom() + 1);
            path.closeSubpath();
            break;
        case kAreaPolygon:
        case kAreaFreehand:
            if (!points_.empty()) {
                path.moveTo(points_.front());
                for (size_t i = 1; i < points_.size(); ++i)
                    path.lineTo(points_[i]);
                // While a polygon is still open, its last edge runs to the cursor; closeSubpath
                // then joins it back to the first point.
                if (choice_.areaKind == kAreaPolygon && drawing_) path.lineTo(to_);
                path.closeSubpath();
            }
            break;
        default:
            // Rectangles and any other area kind take the plain box.
            path.addRect(box);
            break;
    }
    return path;
}

void CaptureOverlay::CaptureShape() {
    const QPainterPath path = Shape();
    // The size drawn: a drag from (x, y) to (x + w, y + h) is w x h pixels.
    QRect box;
    if (choice_.areaKind == kAreaPolygon || choice_.areaKind == kAreaFreehand) {
        // Polygons and freehand lines have no from_/to_ box, so the path's bounds are used,
        // rounded outwards to whole pixels.
        box = path.boundingRect().toAlignedRect();
    } else {
        box = QRect(std::min(from_.x(), to_.x()), std::min(from_.y(), to_.y()), std::abs(to_.x() - from_.x()),
                    std::abs(to_.y() - from_.y()));
    }
    const QRect area = ToShot(box);
    // A click without a drag gives a zero size.
    if (area.width() < 1 || area.height() < 1) {
        // Nothing drawn yet: the overlay goes on waiting.
        drawing_ = false;
        points_.clear();
        update();
        return;
    }
    CaptureOutcome outcome;
    outcome.status = CaptureOutcome::Captured;
    // A rectangle needs no masking, so the area is copied straight from the shot.
    if (choice_.areaKind == kAreaRectangle) {
        outcome.image = shot_.copy(area);
    } else {
        // Outside the shape the picture is white.
        QImage picture(area.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        const double sx = width() > 0 ? static_cast<double>(shot_.width()) / width() : 1.0;
        const double sy = height() > 0 ? static_cast<double>(shot_.height()) / height() : 1.0;
        QTransform toShot;
        toShot.scale(sx, sy);
        // The path is in overlay coordinates, so it is scaled to shot pixels and shifted so that
        // the area's top-left becomes the picture's origin. drawImage then copies only that area
        // of the shot through the clip.
        painter.setClipPath(toShot.map(path).translated(-area.topLeft()));
        painter.drawImage(QPoint(0, 0), shot_, area);
        painter.end();
        outcome.image = picture;
    }
    Finish(outcome);
}

void CaptureOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The shot is stretched to the widget, which matches the ToShot scaling.
    painter.drawImage(rect(), shot_);
    if (choice_.kind != CaptureKind::Area || (!drawing_ && points_.empty())) return;
    painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Shape());
}

void CaptureOverlay::keyPressEvent(QKeyEvent* event) {
    // The cancel key is tested first, so when both keys are the same, cancel wins.
    if (Matches(event, cancelKey_)) {
        CaptureOutcome outcome;
        outcome.status = CaptureOutcome::Cancelled;
        Finish(outcome);
    } else if (Matches(event, hotKey_)) {
        // Window kinds capture under the pointer. A polygon with at least three points closes.
        // Other area shapes ignore the hot key.
        if (choice_.kind != CaptureKind::Area) {
            CaptureWindowAt(mapFromGlobal(QCursor::pos()));
        } else if (choice_.areaKind == kAreaPolygon && points_.size() >= 3) {
            drawing_ = false;
            CaptureShape();
        }
    } else {
        QWidget::keyPressEvent(event);
    }
}

void CaptureOverlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // A selected object is captured on a click; other kinds that are not Area ignore clicks.
    if (choice_.kind == CaptureKind::SelectedObject) {
        CaptureWindowAt(at);
        return;
    }
    if (choice_.kind != CaptureKind::Area) return;
    // Each press adds a polygon vertex. Any other shape starts a fresh drag holding its single
    // start point.
    if (choice_.areaKind == kAreaPolygon) {
        points_.push_back(at);
        drawing_ = true;
        to_ = at;
    } else {
        drawing_ = true;
        from_ = to_ = at;
        points_.assign(1, at);
    }
    update();
}

void CaptureOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!drawing_) return;
    to_ = event->position().toPoint();
    // Freehand keeps every point it moves through; the other shapes move only the free corner.
    if (choice_.areaKind == kAreaFreehand) points_.push_back(to_);
    update();
}

void CaptureOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drawing_ || choice_.kind != CaptureKind::Area) return;
    if (choice_.areaKind == kAreaPolygon) return;  // ends with a double click or the hot key
    to_ = event->position().toPoint();
    if (choice_.areaKind == kAreaFreehand) points_.push_back(to_);
    drawing_ = false;
    CaptureShape();
}

void CaptureOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    if (choice_.kind != CaptureKind::Area || choice_.areaKind != kAreaPolygon) return;
    // The double click stands for the second press: its point ends the polygon.
    const QPoint at = event->position().toPoint();
    // The double click takes the place of the second press, so its point is usually the one the
    // first press already added; the check stops a duplicate vertex. With fewer than three points,
    // the polygon stays open and further presses keep adding to it.
    if (points_.empty() || points_.back() != at) points_.push_back(at);
    drawing_ = false;
    if (points_.size() >= 3) CaptureShape();
}

void CaptureOverlay::closeEvent(QCloseEvent* event) {
    // Closed from outside: the capture is aborted.
    CaptureOutcome outcome;
    outcome.status = CaptureOutcome::Cancelled;
    Finish(outcome);
    event->accept();
}

CaptureOutcome CaptureScreen(const CaptureChoice& choice, const QKeySequence& hotKey,
                             const QKeySequence& cancelKey) {
    CaptureOutcome outcome;
    const QString platform = QGuiApplication::platformName();
    // Only the X11 and offscreen platforms can be grabbed; the wallpaper and mouse-cursor kinds
    // fail on every platform.
    if ((platform != "xcb" && platform != "offscreen") || choice.kind == CaptureKind::WallPaper ||
        choice.kind == CaptureKind::MouseCursor) {
        outcome.reason = kReasonNotOnDisplay;
        return outcome;
    }
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Window id 0 grabs the whole screen.
    const QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
    if (shot.isNull()) {
        outcome.reason = kReasonNotOnDisplay;
        return outcome;
    }
    // The overlay covers the same screen's geometry that was grabbed, so overlay points and shot
    // pixels line up through ToShot.
    CaptureOverlay overlay(shot, screen->geometry(), choice, hotKey, cancelKey);
    return overlay.Run();
}

// Packs each pixel as red + green*256 + blue*65536, so pure blue qRgb(0, 0, 255) becomes 0xFF0000.
// The size is checked before the buffer is allocated. The target image's user palette carries over
// into the new image, and on failure the target is left unchanged.
bool ImageFromPicture(const QImage& picture, KoImage& image) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    if (!KoImage::SizeFits(rgb.width(), rgb.height(), 24)) return false;
    // The product is taken in size_t so that large sizes cannot overflow int.
    std::vector<uint32_t> colors(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    size_t at = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            colors[at++] = static_cast<uint32_t>(qRed(c)) | static_cast<uint32_t>(qGreen(c)) << 8 |
                           static_cast<uint32_t>(qBlue(c)) << 16;
        }
    }
    KoImage result;
    if (!result.AssignDirect(rgb.width(), rgb.height(), 24, std::move(colors))) return false;
    result.UserPalette() = image.UserPalette();
    image = std::move(result);
    return true;
}

}  // namespace KoBmpEdt
