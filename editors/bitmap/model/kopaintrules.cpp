// The paint window's rules without a window.
#include "editors/bitmap/model/kopaintrules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "components/koformat.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/common/komuldiv.h"
#include "support/numbertext.h"

namespace KoBmpEdt {

namespace {

// A status text of the string table with its arguments.
std::string StatusFormat(int id, const Kovra::KoFmtArgs& args) {
    // A text that fails to format gives an empty string.
    return Kovra::KoFormat(BitmapText(id), args).value_or(std::string());
}

// A whole integer of the text (an optional sign, digits, nothing else);
// none when it is not one or does not fit 32 bits.
bool ReadInteger(std::string_view text, int& value) {
    // A leading '+' is dropped, even before a '-'.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return KoWholeNumber(text, value);
}

// Trunc of a single-precision value to a 32-bit integer, held to its range.
int32_t Trunc(float value) {
    // The negated test also catches NaN, which becomes INT32_MIN; 2147483648.0f is exactly 2^31,
    // so both limits are exact.
    if (!(value > -2147483648.0f)) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace

float KoViewRects::ScaleX() const {
    return srcWidth == 0 ? 0.0f : static_cast<float>(dstWidth) / static_cast<float>(srcWidth);
}

float KoViewRects::ScaleY() const {
    return srcHeight == 0 ? 0.0f : static_cast<float>(dstHeight) / static_cast<float>(srcHeight);
}

void ClientToBitmap(const KoViewRects& rects, int32_t& x, int32_t& y) {
    const float sx = rects.ScaleX();
    const float sy = rects.ScaleY();
    // With an empty source both scales are 0; the point is then left as it is rather than divided
    // by zero.
    if (sx == 0.0f || sy == 0.0f) return;
    // Example: dstLeft 10, srcLeft 0, scale 4: client x 17 gives 7 / 4 = 1.75, truncated to pixel
    // 1.
    x = Trunc(static_cast<float>(x - rects.dstLeft) / sx + static_cast<float>(rects.srcLeft));
    y = Trunc(static_cast<float>(y - rects.dstTop) / sy + static_cast<float>(rects.srcTop));
}

void BitmapToClient(const KoViewRects& rects, int32_t& x, int32_t& y) {
    const float sx = rects.ScaleX();
    const float sy = rects.ScaleY();
    x = Trunc(static_cast<float>(x - rects.srcLeft) * sx + static_cast<float>(rects.dstLeft));
    y = Trunc(static_cast<float>(y - rects.srcTop) * sy + static_cast<float>(rects.dstTop));
    // Zoomed in, half a pixel is added: at scale 4 with dstLeft 10, pixel 1 maps to 14 and then to
    // 16, its centre.
    if (sx > 1.0f) x = Trunc(static_cast<float>(x) + sx * 0.5f);
    if (sy > 1.0f) y = Trunc(static_cast<float>(y) + sy * 0.5f);
}

const std::vector<int>& ZoomSteps() {
    static const std::vector<int> steps{10,  25,  33,  50,  75,   100,  150,  200,
                                        300, 400, 600, 800, 1200, 1600, 3200, 6400};
    return steps;
}

int NextZoomStep(int percent) {
    const auto& steps = ZoomSteps();
    const auto it = std::find(steps.begin(), steps.end(), percent);
    // A percent that is not a step, or the last step, gives 0.
    if (it == steps.end() || it + 1 == steps.end()) return 0;
    return *(it + 1);
}

int PreviousZoomStep(int percent) {
    const auto& steps = ZoomSteps();
    const auto it = std::find(steps.begin(), steps.end(), percent);
    if (it == steps.end() || it == steps.begin()) return 0;
    return *(it - 1);
}

int LargestZoomStepAtMost(int percent) {
    int found = 0;
    for (int step : ZoomSteps())
        if (step <= percent) found = step;
    return found;
}

KoZoomRectResult ZoomRect(int zoom, int32_t controlWidth, int32_t controlHeight, int32_t width,
                          int32_t height) {
    KoZoomRectResult result;
    // With 10 pixels or fewer on either side, `click` stays true.
    if (width <= 10 || height <= 10) return result;
    result.click = false;
    const float f = std::min(static_cast<float>(controlWidth) / static_cast<float>(width),
                             static_cast<float>(controlHeight) / static_cast<float>(height));
    // Example: zoom 100, control 800 x 600, band 300 x 100: f = min(2.667, 6), wanted 266, step
    // 200, width 300 * 266 / 200 = 399, height 133.
    const int32_t wanted = Trunc(static_cast<float>(zoom) * f);
    const int step = LargestZoomStepAtMost(wanted);
    // Below the smallest step there is nothing to zoom to: the zoom stays.
    if (step == 0) return result;
    result.zoom = step;
    result.width = MulDiv(width, wanted, step);
    result.height = MulDiv(height, wanted, step);
    return result;
}

int ZoomFromText(const std::string& text) {
    int value = 0;
    // Without a '%', find gives npos and the whole text is read. "150%" gives 150; "abc" gives
    // 100.
    if (!ReadInteger(text.substr(0, text.find('%')), value)) value = 100;
    if (value == 0) value = 100;
    return std::clamp(value, kMinZoom, kMaxZoom);
}

bool ZoomKeyAccepted(int key) {
    // Only digits and backspace are accepted, so '%' cannot be typed.
    return key == '\b' || (key >= '0' && key <= '9');
}

std::string ZoomText(int percent) {
    return std::to_string(percent) + "%";
}

int FirstTagAtLeast(const std::vector<int>& tags, int value) {
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i] >= value) return static_cast<int>(i);
    return -1;
}

int PenWidthItemValue(const std::string& text) {
    int value = 0;
    // Unlike PenWidthFromText, the value is not held to the pen width range.
    return ReadInteger(text, value) ? value : 1;
}

int PenWidthFromText(const std::string& text) {
    int value = 0;
    if (!ReadInteger(text, value)) return 1;
    return std::clamp(value, kMinPenWidth, kMaxPenWidth);
}

std::string StatusText(bool hasBitmap, int tool, uint32_t color, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, bool dragging) {
    if (!hasBitmap || tool == kToolNone) return {};
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (tool == kToolPicker) {
        // Red is the low byte and blue the third byte.
        const int red = color & 0xFF;
        const int green = (color >> 8) & 0xFF;
        const int blue = (color >> 16) & 0xFF;
        if (dragging) return StatusFormat(kStrColorStartEnd, {red, green, blue, x1, y1, x2, y2, dx, dy});
        return StatusFormat(kStrColorAtPosition, {red, green, blue, x1, y1});
    }
    if (dragging) return StatusFormat(kStrStartDDEndD, {x1, y1, x2, y2, dx, dy});
    return StatusFormat(kStrPositionDD, {x1, y1});
}

void SquareEnd(int32_t sx, int32_t sy, int32_t& nx, int32_t& ny) {
    const int32_t dx = std::abs(nx - sx);
    const int32_t dy = std::abs(ny - sy);
    if (dx < dy)
        ny = ny - sy > 0 ? sy + dx : sy - dx;
    else
        nx = nx - sx > 0 ? sx + dy : sx - dy;
}

bool ShiftLineVertical(int32_t sx, int32_t sy, int32_t nx, int32_t ny) {
    // Equal distances count as horizontal.
    return std::abs(sx - nx) < std::abs(sy - ny);
}

bool GridVisible(float scaleX, float scaleY) {
    // 5.0 draws the grid; 4.0 and 4.5 do not.
    return scaleX == std::trunc(scaleX) && scaleY == std::trunc(scaleY) && scaleX > 4.0f && scaleY > 4.0f;
}

KoPanSize PanWindowSize(int32_t width, int32_t height) {
    KoPanSize size;
    if (width <= 0 || height <= 0) return size;
    if (width > height) {
        // Example: 800 x 400 gives a width of max(200, 150) = 200 and a height of 200 * 400 / 800
        // = 100. A square bitmap takes the else branch.
        size.width = std::max(width / 4, 150);
        size.height = MulDiv(size.width, height, width);
    } else {
        size.height = std::max(height / 4, 150);
        size.width = MulDiv(width, size.height, height);
    }
    return size;
}

bool FileAgeChanged(const std::string& fileName, Kovra::KoDateTime& age) {
    Kovra::KoDateTime now;
    // A failed read leaves `age` as it was. After a change `age` holds the new time, so the next
    // call with the same file time answers false.
    if (!Kovra::ReadFileAge(fileName, now) || now == age) return false;
    age = now;
    return true;
}

}  // namespace KoBmpEdt
