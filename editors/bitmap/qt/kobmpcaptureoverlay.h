// The screen capture: a full-screen overlay over a frozen shot of the
// screen. Its keys work while it has the focus (there is no global key
// grab): the hot key captures the screen or a window, the cancel key ends
// the capture; on the Area kinds the user draws the shape with the mouse.
#pragma once

#include <QEventLoop>
#include <QImage>
#include <QKeySequence>
#include <QPainterPath>
#include <QWidget>
#include <string>
#include <vector>

#include "editors/bitmap/model/kobmpcapture.h"
#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

struct CaptureOutcome {
    enum Status { Captured, Cancelled, Failed };
    Status status = Failed;
    QImage image;
    std::string reason;  // of a failure
};

class CaptureOverlay : public QWidget {
public:
    CaptureOverlay(const QImage& shot, const QRect& screen, const CaptureChoice& choice,
                   const QKeySequence& hotKey, const QKeySequence& cancelKey);
    // Shows the overlay and waits for the capture to end.
    CaptureOutcome Run();
    // The overlay of the capture that is running; null when none runs.
    static CaptureOverlay* Current();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Finish(CaptureOutcome outcome);
    void CaptureWindowAt(const QPoint& local);
    void CaptureShape();
    // The shape drawn so far, in the overlay's coordinates.
    QPainterPath Shape() const;
    QRect ToShot(const QRect& local) const;

    QImage shot_;
    QRect screen_;
    CaptureChoice choice_;
    QKeySequence hotKey_;
    QKeySequence cancelKey_;
    QEventLoop loop_;
    CaptureOutcome outcome_;
    bool done_ = false;
    bool drawing_ = false;
    QPoint from_;
    QPoint to_;
    std::vector<QPoint> points_;  // of a polygon or freehand line
};

// Captures as `choice` says: a shot of the screen, then the overlay. A
// display other than X11 (or the offscreen test display), the wallpaper and
// the mouse cursor give a failure with the reason.
CaptureOutcome CaptureScreen(const CaptureChoice& choice, const QKeySequence& hotKey,
                             const QKeySequence& cancelKey);

// A picture as a 24-bit image; false when it is over the image's limits.
bool ImageFromPicture(const QImage& picture, KoImage& image);

}  // namespace KoBmpEdt
