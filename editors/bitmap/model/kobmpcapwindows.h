// The rectangle a window capture takes, found in the display's window list:
// the topmost window (Active Window with its frame, Active Client without),
// the window under a point, the innermost shown child window under it
// (Selected Object) or the pop-up under it (Menu Under Cursor).
#pragma once

#include <string>

#include "components/koprocess.h"
#include "editors/bitmap/model/kobmpcapture.h"

namespace KoBmpEdt {

// False with the reason when there is no such window. `skip` is a window
// left out (the capture's own overlay).
bool CaptureWindowRect(Kovra::KoWindowSystem& windows, CaptureKind kind, int x, int y, Kovra::KoWindowId skip,
                       Kovra::KoScreenRect& rect, std::string& reason);

}  // namespace KoBmpEdt
