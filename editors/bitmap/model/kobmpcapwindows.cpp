/*
 * Finds the screen rectangle a window capture takes. It walks the window system's top windows in
 * the order given and takes the first one that fits the kind. For a selected object it then
 * descends to the innermost shown child under the point. With no match, it reports a reason
 * instead of a rectangle.
 */
#include "editors/bitmap/model/kobmpcapwindows.h"

namespace KoBmpEdt {

namespace {

bool Contains(const Kovra::KoScreenRect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace

bool CaptureWindowRect(Kovra::KoWindowSystem& windows, CaptureKind kind, int x, int y, Kovra::KoWindowId skip,
                       Kovra::KoScreenRect& rect, std::string& reason) {
    // The active-window kinds take the first eligible unowned window regardless of the point. The
    // menu kind looks only at owned windows under the point. Every other kind looks at unowned
    // windows under the point. frame is passed to WindowRect as true for ActiveWindow and
    // WindowUnderCursor.
    const bool topmost = kind == CaptureKind::ActiveWindow || kind == CaptureKind::ActiveClient;
    const bool menu = kind == CaptureKind::MenuUnderCursor;
    const bool frame = kind == CaptureKind::ActiveWindow || kind == CaptureKind::WindowUnderCursor;
    for (const Kovra::KoTopWindow& w : windows.TopWindows()) {
        if (w.id == skip || !w.visible || w.minimised) continue;
        if (menu != w.owned && !topmost) continue;
        if (topmost && w.owned) continue;
        Kovra::KoScreenRect r;
        // A window with no rectangle or an empty one is skipped.
        if (!windows.WindowRect(w.id, frame, r) || r.width <= 0 || r.height <= 0) continue;
        if (!topmost && !Contains(r, x, y)) continue;
        if (kind == CaptureKind::SelectedObject) {
            // Down the shown children to the innermost one under the point;
            // the depth is bounded so that a looping list cannot hang it.
            Kovra::KoWindowId at = w.id;
            // Each step takes the first shown child that contains the point. For example, window,
            // then panel, then button gives the button's rectangle. The descent stops when no
            // child contains the point.
            for (int depth = 0; depth < 64; ++depth) {
                Kovra::KoWindowId inner = 0;
                for (Kovra::KoWindowId child : windows.ShownChildren(at)) {
                    Kovra::KoScreenRect cr;
                    if (windows.WindowRect(child, false, cr) && cr.width > 0 && cr.height > 0 &&
                        Contains(cr, x, y)) {
                        inner = child;
                        r = cr;
                        break;
                    }
                }
                if (!inner) break;
                at = inner;
            }
        }
        rect = r;
        return true;
    }
    // Only the menu kind reports that no menu was found; every other kind reports no window.
    reason = menu ? kReasonNoMenu : kReasonNoWindow;
    return false;
}

}  // namespace KoBmpEdt
