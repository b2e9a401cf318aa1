// The rules of the paint window without a window: the mapping between the
// view's client points and bitmap pixels, the zoom steps and their walks,
// the choice of menu items by tag, the status texts, the square rule of
// Shift, the pixel grid, the size of the pan window and the watch on the
// file's time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/kofilefuncs.h"

namespace KoBmpEdt {

// The tools; the number is the tag of the tool's button and menu item.
enum KoTool : int {
    kToolNone = 0,
    kToolRegion = 1,
    kToolZoom = 2,
    kToolPencil = 3,
    kToolLine = 4,
    kToolRectangle = 5,
    kToolEllipse = 6,
    kToolBrush = 7,
    kToolPicker = 8,
    kToolFill = 9,
};

// Region types: 0 none (used as a rectangle), 1 rectangle, 2 rounded
// rectangle, 3 ellipse, 4 freehand.
constexpr int kRegionRectangle = 1;
constexpr int kRegionRoundRect = 2;
constexpr int kRegionEllipse = 3;
constexpr int kRegionFreeHand = 4;

// Fill styles: 0 solid, 1 none, 2 to 7 hatches (horizontal, vertical,
// forward diagonal, backward diagonal, cross, diagonal cross).
constexpr int kFillSolid = 0;
constexpr int kFillNone = 1;
constexpr int kFillDiagCross = 7;

// Pen widths in bitmap pixels.
constexpr int kMinPenWidth = 1;
constexpr int kMaxPenWidth = 10;

// Display size modes: 1:1, stretched, fitted (up or down), fitted when larger,
// and zoomed by a factor.
enum KoSizeModeView : int {
    kSizeNormal = 0,
    kSizeStretch = 1,
    kSizeFitSides = 2,
    kSizeFit = 3,
    kSizeZoom = 4
};

// The shown part of the bitmap: the source rectangle (bitmap pixels) and
// the destination rectangle of the client area it is shown in.
struct KoViewRects {
    int32_t dstLeft = 0;
    int32_t dstTop = 0;
    int32_t dstWidth = 0;
    int32_t dstHeight = 0;
    int32_t srcLeft = 0;
    int32_t srcTop = 0;
    int32_t srcWidth = 0;
    int32_t srcHeight = 0;

    // Destination over source, in single precision; 0 for an empty source.
    float ScaleX() const;
    float ScaleY() const;
};

// A client point to the bitmap pixel under it (truncating toward zero).
void ClientToBitmap(const KoViewRects& rects, int32_t& x, int32_t& y);
// A bitmap pixel to a client point; zoomed in, the centre of the pixel.
void BitmapToClient(const KoViewRects& rects, int32_t& x, int32_t& y);

// The zoom steps in percent, smallest first.
const std::vector<int>& ZoomSteps();
// The step after `percent` (left click), or 0 when `percent` is no step or
// the last one.
int NextZoomStep(int percent);
// The step before `percent` (right click), or 0 when `percent` is no step
// or the first one.
int PreviousZoomStep(int percent);
// The largest step not above `percent`; 0 when every step is above it.
int LargestZoomStepAtMost(int percent);
// The zoom factors a view takes (a typed factor is held to these).
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 6400;

// What a drag of the zoom tool does.
struct KoZoomRectResult {
    bool click = true;  // too small: it counts as a click
    int zoom = 0;       // the new step; 0 keeps the zoom
    int32_t width = 0;  // the marked rectangle enlarged to be shown at the step
    int32_t height = 0;
};
// A rubber band of `width` x `height` client pixels marked at `zoom` in a
// control of `controlWidth` x `controlHeight`: wider and higher than 10
// pixels it zooms so that the rectangle fills the control, at the largest
// step not above that.
KoZoomRectResult ZoomRect(int zoom, int32_t controlWidth, int32_t controlHeight, int32_t width,
                          int32_t height);

// The zoom box's text read as a factor: cut before the first "%", an
// integer, 100 when it is none or 0 (a factor of 0 means 100); held to
// kMinZoom..kMaxZoom.
int ZoomFromText(const std::string& text);
// The keys the zoom box takes: digits and backspace.
bool ZoomKeyAccepted(int key);
// The zoom box's text of a factor: "150%".
std::string ZoomText(int percent);

// The first of `tags` that is at least `value`; -1 when there is none.
int FirstTagAtLeast(const std::vector<int>& tags, int value);
// A line-width box item read as an integer; a text that is none counts as 1.
int PenWidthItemValue(const std::string& text);
// A pen width typed or chosen, held to kMinPenWidth..kMaxPenWidth; a text
// that is no integer gives 1.
int PenWidthFromText(const std::string& text);

// The status text of a tool at bitmap pixel (x1, y1) or, dragging, from
// there to (x2, y2); `color` is the colour under (x1, y1) (for the colour
// picker). Empty without a bitmap or for tool 0.
std::string StatusText(bool hasBitmap, int tool, uint32_t color, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, bool dragging);

// The end point (nx, ny) of a rectangle or ellipse from (sx, sy) made square
// while Shift is down: the shorter side wins.
void SquareEnd(int32_t sx, int32_t sy, int32_t& nx, int32_t& ny);
// Whether a line from (sx, sy) to (nx, ny) with Shift down is vertical
// (else horizontal).
bool ShiftLineVertical(int32_t sx, int32_t sy, int32_t nx, int32_t ny);

// Whether the pixel grid is drawn at these scales: both whole numbers above 4.
bool GridVisible(float scaleX, float scaleY);

// The pan window's client size for a bitmap of `width` x `height`: a
// quarter of the longer side, at least 150, the other side in proportion.
struct KoPanSize {
    int32_t width = 0;
    int32_t height = 0;
};
KoPanSize PanWindowSize(int32_t width, int32_t height);

// The watch on a paint window's file: true when the file's time is read
// and differs from `age`, which then takes it (so that the question is asked
// once per change); false for no name, a missing file or the same time.
bool FileAgeChanged(const std::string& fileName, Kovra::KoDateTime& age);

}  // namespace KoBmpEdt
