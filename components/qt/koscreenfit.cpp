/*
 * KoFitRect is a pure calculation: shrink the rect to the area, then move it the least distance
 * into the area. KoFitToScreen picks a screen, fits the window's frame rectangle into that
 * screen's available geometry, and takes the frame margins off again to get the new client
 * geometry.
 */
#include "components/qt/koscreenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace Kovra {

QRect KoFitRect(const QRect& rect, const QRect& area) {
    QRect fitted = rect;
    fitted.setWidth(std::min(rect.width(), area.width()));
    fitted.setHeight(std::min(rect.height(), area.height()));
    // The size is already at most the area's, so the upper bound is at least the lower one; the
    // max keeps std::clamp's lo <= hi precondition anyway. Example: an area 1920 wide starting at
    // 0, with a rect at left 1800 and 400 wide. The upper bound is 1919 - 400 + 1 = 1520, so left
    // moves to 1520.
    fitted.moveLeft(
        std::clamp(fitted.left(), area.left(), std::max(area.right() - fitted.width() + 1, area.left())));
    fitted.moveTop(
        std::clamp(fitted.top(), area.top(), std::max(area.bottom() - fitted.height() + 1, area.top())));
    return fitted;
}

void KoFitToScreen(QWidget* window) {
    if (!window || window->isMaximized() || window->isFullScreen()) return;
    const QRect inner = window->geometry();
    QScreen* screen = QGuiApplication::screenAt(inner.center());
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The frame as far as the window system told it; none before the first show.
    const QRect frame = window->isVisible() ? window->frameGeometry() : inner;
    // Each side's margin is the frame minus the client rect. Before the first show, frame equals
    // inner, so every margin is 0.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect fitted = KoFitRect(frame, screen->availableGeometry()).marginsRemoved(margins);
    // The geometry is set only when it changed, so a window that already fits is left untouched.
    if (fitted != inner) window->setGeometry(fitted);
}

}  // namespace Kovra
