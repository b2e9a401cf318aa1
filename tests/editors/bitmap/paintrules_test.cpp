// The paint window's rules: coordinates, zoom walks, tags, status texts,
// the Shift square, the grid and the pan window.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

#include "editors/bitmap/model/kopaintrules.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoBmpEdt;

// A view of a 100 x 100 bitmap shown whole at `percent`, from the origin.
KoViewRects At(int percent, int32_t left = 0, int32_t top = 0) {
    KoViewRects r;
    r.srcWidth = r.srcHeight = 100;
    r.dstWidth = r.dstHeight = 100 * percent / 100;
    r.dstLeft = left;
    r.dstTop = top;
    return r;
}

TEST(PaintRulesTest, ClientToBitmapAndBack) {
    struct Case {
        int percent;
        int32_t left;    // destination left (scrolled: negative)
        int32_t client;  // client coordinate in
        int32_t bitmap;  // bitmap coordinate
        int32_t back;    // client coordinate after the way back
    };
    const Case cases[] = {
        {800, 0, 27, 3, 28},    // 3 * 8 = 24, then the centre of the pixel
        {800, 0, 24, 3, 28},    //
        {800, 0, 31, 3, 28},    // every client point of the pixel snaps alike
        {800, -40, 27, 8, 28},  // scrolled by five pixels
        {100, 0, 0, 0, 0},      // the identity
        {100, 0, 57, 57, 57},   //
        {100, 10, 57, 47, 57},  // shown from (10, 10)
        {150, 0, 10, 6, 9},     // 10 / 1.5 = 6.67 -> 6; 6 * 1.5 = 9, + 0.75 -> 9
        {150, 0, 11, 7, 10},    // 7 * 1.5 = 10.5 -> 10, + 0.75 -> 10
        {33, 0, 10, 30, 9},     // 10 / 0.33 = 30.3 -> 30; 30 * 0.33 = 9.9 -> 9
        {33, 0, 32, 96, 31},    // 32 / 0.33 = 96.97; 96 * 0.33 = 31.68 -> 31
        {800, 0, -1, 0, 4},     // left of the picture truncates toward zero
    };
    for (const Case& c : cases) {
        const KoViewRects r = At(c.percent, c.left, c.left);
        int32_t x = c.client;
        int32_t y = c.client;
        ClientToBitmap(r, x, y);
        EXPECT_EQ(x, c.bitmap) << c.percent << "% at " << c.client;
        EXPECT_EQ(y, c.bitmap);
        BitmapToClient(r, x, y);
        EXPECT_EQ(x, c.back) << c.percent << "% at " << c.client;
        EXPECT_EQ(x, y);
    }
}

TEST(PaintRulesTest, ZoomWalks) {
    struct Case {
        int percent, next, previous;
    };
    const Case cases[] = {
        {10, 25, 0},  {150, 200, 100}, {100, 150, 75}, {6400, 0, 3200},
        {33, 50, 25}, {120, 0, 0},     {2, 0, 0},      {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextZoomStep(c.percent), c.next) << c.percent;
        EXPECT_EQ(PreviousZoomStep(c.percent), c.previous) << c.percent;
    }
    EXPECT_EQ(LargestZoomStepAtMost(120), 100);
    EXPECT_EQ(LargestZoomStepAtMost(6400), 6400);
    EXPECT_EQ(LargestZoomStepAtMost(99999), 6400);
    EXPECT_EQ(LargestZoomStepAtMost(9), 0);
    EXPECT_EQ(ZoomSteps().size(), 16u);
}

TEST(PaintRulesTest, ZoomRectangle) {
    // 10 x 50 and 50 x 10 count as clicks.
    EXPECT_TRUE(ZoomRect(100, 400, 300, 10, 50).click);
    EXPECT_TRUE(ZoomRect(100, 400, 300, 50, 10).click);
    // 40 x 30 in 400 x 300 at 100%: f = 10, 1000% -> the step 800, the
    // rectangle enlarged by 1000 / 800.
    KoZoomRectResult r = ZoomRect(100, 400, 300, 40, 30);
    EXPECT_FALSE(r.click);
    EXPECT_EQ(r.zoom, 800);
    EXPECT_EQ(r.width, 50);
    EXPECT_EQ(r.height, 38);  // 37.5 rounds up
    // The narrower side decides: min(400 / 100, 300 / 20) = 4.
    EXPECT_EQ(ZoomRect(150, 400, 300, 100, 20).zoom, 600);
    // Below the smallest step the zoom stays.
    r = ZoomRect(2, 400, 300, 200, 200);
    EXPECT_FALSE(r.click);
    EXPECT_EQ(r.zoom, 0);
}

TEST(PaintRulesTest, ZoomBoxText) {
    struct Case {
        const char* text;
        int zoom;
    };
    const Case cases[] = {
        {"2", 2},   {"25", 25},  {"150%", 150},       {"150%x", 150},   {"", 100},    {"abc", 100},
        {"0", 100}, {"0%", 100}, {"99999", kMaxZoom}, {"-5", kMinZoom}, {"12 ", 100}, {"99999999999", 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomFromText(c.text), c.zoom) << c.text;
    for (int key : {'0', '5', '9', '\b'})
        EXPECT_TRUE(ZoomKeyAccepted(key)) << key;
    for (int key : {'a', '%', '-', ' ', '\r'})
        EXPECT_FALSE(ZoomKeyAccepted(key)) << key;
    EXPECT_EQ(ZoomText(150), "150%");
}

TEST(PaintRulesTest, FirstTagAtLeast) {
    // The zoom submenu: separators carry tag 0.
    const std::vector<int> zoomMenu{10, 25, 33, 50, 75, 0, 100, 0, 150, 200, 6400};
    struct Case {
        int value, index;
    };
    const Case cases[] = {{10, 0}, {2, 0}, {100, 6}, {120, 8}, {76, 6}, {6400, 10}, {7000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FirstTagAtLeast(zoomMenu, c.value), c.index) << c.value;
    // The line-width box: its texts read as integers, none counting as 1.
    std::vector<int> items;
    for (const char* text : {"x", "2", "4", "8"})
        items.push_back(PenWidthItemValue(text));
    EXPECT_EQ(items, (std::vector<int>{1, 2, 4, 8}));
    EXPECT_EQ(FirstTagAtLeast(items, 1), 0);
    EXPECT_EQ(FirstTagAtLeast(items, 3), 2);
    EXPECT_EQ(FirstTagAtLeast(items, 9), -1);
    EXPECT_EQ(PenWidthFromText("7"), 7);
    EXPECT_EQ(PenWidthFromText("70"), kMaxPenWidth);
    EXPECT_EQ(PenWidthFromText("0"), kMinPenWidth);
    EXPECT_EQ(PenWidthFromText("wide"), 1);
}

TEST(PaintRulesTest, StatusTexts) {
    // The editor's own texts 165 to 168, with no table installed.
    struct Case {
        bool bitmap;
        int tool;
        uint32_t color;
        int32_t x1, y1, x2, y2;
        bool dragging;
        const char* text;
    };
    const Case cases[] = {
        {true, kToolPencil, 0, 3, 4, 0, 0, false, "Position: 3, 4"},
        {true, kToolLine, 0, 3, 4, 1, 9, true, "Start: 3, 4 - End: 1, 9 - Difference: 2, 5"},
        {true, kToolPicker, 0x0000FF, 3, 4, 0, 0, false, "RGB: 255, 000, 000 - Position: 3, 4"},
        {true, kToolPicker, 0x7F0A01, 3, 4, 5, 4, true,
         "RGB: 001, 010, 127 - Start: 3, 4 - End: 5, 4 - Difference: 2, 0"},
        {false, kToolPencil, 0, 3, 4, 0, 0, false, ""},
        {true, kToolNone, 0, 3, 4, 0, 0, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusText(c.bitmap, c.tool, c.color, c.x1, c.y1, c.x2, c.y2, c.dragging), c.text);
}

TEST(PaintRulesTest, ShiftSquares) {
    struct Case {
        int32_t sx, sy, nx, ny, ex, ey;
    };
    const Case cases[] = {
        {10, 10, 20, 14, 14, 14},  // the shorter height wins
        {10, 10, 14, 20, 14, 14},  // the shorter width wins
        {10, 10, 0, 14, 6, 14},    // leftward
        {10, 10, 14, 0, 14, 6},    // upward
        {10, 10, 4, 0, 4, 4},      // up and left
        {10, 10, 13, 13, 13, 13},  // already square
    };
    for (const Case& c : cases) {
        int32_t x = c.nx, y = c.ny;
        SquareEnd(c.sx, c.sy, x, y);
        EXPECT_EQ(x, c.ex) << c.nx << "," << c.ny;
        EXPECT_EQ(y, c.ey) << c.nx << "," << c.ny;
    }
    EXPECT_TRUE(ShiftLineVertical(0, 0, 3, 4));
    EXPECT_FALSE(ShiftLineVertical(0, 0, 4, 4));
    EXPECT_FALSE(ShiftLineVertical(0, 0, -5, 4));
}

TEST(PaintRulesTest, GridVisibility) {
    struct Case {
        float sx, sy;
        bool visible;
    };
    const Case cases[] = {{6.0f, 6.0f, true},  {8.0f, 8.0f, true},  {64.0f, 64.0f, true},
                          {4.0f, 4.0f, false}, {5.0f, 5.0f, true},  {5.5f, 6.0f, false},
                          {6.0f, 3.0f, false}, {1.0f, 1.0f, false}, {12.0f, 7.0f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(GridVisible(c.sx, c.sy), c.visible) << c.sx << " x " << c.sy;
    // Among the steps: from 600% on.
    for (int step : ZoomSteps()) {
        const KoViewRects r = At(step);
        EXPECT_EQ(GridVisible(r.ScaleX(), r.ScaleY()), step >= 600) << step;
    }
}

TEST(PaintRulesTest, PanWindowSizes) {
    struct Case {
        int32_t w, h, pw, ph;
    };
    const Case cases[] = {
        {240, 126, 150, 79},     // 150 * 126 / 240 = 78.75
        {1000, 500, 250, 125},   //
        {126, 240, 79, 150},     // taller than wide
        {400, 400, 150, 150},    // square: height first, at least 150
        {2000, 2000, 500, 500},  //
        {0, 10, 0, 0},           // no bitmap
    };
    for (const Case& c : cases) {
        const KoPanSize s = PanWindowSize(c.w, c.h);
        EXPECT_EQ(s.width, c.pw) << c.w << " x " << c.h;
        EXPECT_EQ(s.height, c.ph) << c.w << " x " << c.h;
    }
}

TEST(PaintRulesTest, FileAgeIsAskedOncePerChange) {
    KoTempDir dir;
    const std::string file = dir.Write("picture.bmp", "BM");
    const time_t base = time(nullptr) - 3600;
    auto setTime = [&](time_t t) {
        const utimbuf times{t, t};
        ASSERT_EQ(utime(file.c_str(), &times), 0);
    };
    setTime(base);
    Kovra::KoDateTime age;
    EXPECT_TRUE(FileAgeChanged(file, age));  // a window that never saw the file
    EXPECT_FALSE(FileAgeChanged(file, age));
    // Moved by two seconds: asked once.
    setTime(base + 2);
    EXPECT_TRUE(FileAgeChanged(file, age));
    EXPECT_FALSE(FileAgeChanged(file, age));
    // No name, a missing file: never.
    Kovra::KoDateTime none;
    EXPECT_FALSE(FileAgeChanged("", none));
    EXPECT_FALSE(FileAgeChanged(dir / "gone.bmp", none));
    EXPECT_TRUE(none.Empty());
}

}  // namespace
