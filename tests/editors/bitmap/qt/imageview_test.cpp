// The image view offscreen: the drawing tools with mouse events and their
// modifiers, the zoom, the grid, status texts, regions and the pan window.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <optional>
#include <string>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/kopaint.h"
#include "editors/bitmap/qt/kobmpclipboard.h"
#include "editors/bitmap/qt/kobmpimageview.h"
#include "editors/bitmap/qt/kobmppanwindow.h"
#include "tests/components/qt/qtapp.h"

namespace {

using namespace KoBmpEdt;

// Pixel values keep red in the low byte, green in the middle one and blue in the high one, the
// packing ShowsThePixelUnderEachClientPoint builds from a QColor; so kRed is 0x0000FF and kBlue is
// 0xFF0000.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

// The document's side: the picture and its one undo step.
class TestHost : public KoImageViewHost {
public:
    // Each call overwrites the one saved copy, so only the newest step can be taken back; saves
    // counts the calls, letting the tests check that a stroke, a region move or a zoom takes
    // exactly one step or none.
    void SaveUndo() override {
        undo = image;
        hasUndo = true;
        ++saves;
    }
    void ImageChanged() override { ++changes; }
    // Returned by value from the public field, which the tests change between drags to switch
    // tool, width, region shape or fill.
    KoToolSettings Tools() const override { return tools; }
    uint32_t ForegroundColor() const override { return foreground; }
    uint32_t BackgroundColor() const override { return background; }
    // picks counts both pickers together, so a zero proves that neither colour was taken.
    void PickForeground(uint32_t c) override { foreground = c, ++picks; }
    void PickBackground(uint32_t c) override { background = c, ++picks; }
    void ZoomChanged(int percent) override { zoomShown = percent; }
    void StatusChanged(const std::string& text) override { status = text; }

    // The document's undo: the copy goes back once.
    void RestoreUndo() {
        // Without a saved copy a second undo does nothing; UndoTakesBackOneStroke relies on this.
        if (!hasUndo) return;
        image = undo;
        hasUndo = false;
        // The picture is assigned in place, so the view's pointer to it stays valid; the call
        // tells the view its pixels changed beneath it.
        view->ImageReplaced();
    }

    KoImage image;
    KoImage undo;
    bool hasUndo = false;
    int saves = 0;
    int changes = 0;
    int picks = 0;
    int zoomShown = 0;
    std::string status;
    // Pencil with no fill by default; tests overwrite single fields or the whole set before a
    // drag.
    KoToolSettings tools{kToolPencil, 1, 1, kFillNone};
    uint32_t foreground = kBlack;
    uint32_t background = kWhite;
    // Set in SetUp once the view exists, because RestoreUndo needs it.
    KoImageView* view = nullptr;
};

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A QApplication must exist before any widget is made.
        kotest::QtApp();
        // The status texts the view reports come from this table; TearDown empties it again so
        // other tests start without it.
        Kovra::ResSetStringTable(BitmapStringTable());
        view = std::make_unique<KoImageView>(&host);
        // The view is built with the host, so the back pointer can only be filled in afterwards.
        host.view = view.get();
        // Without a frame the viewport starts at the widget's corner, so client points in the
        // tests, and the 400 x 300 size the zoom and fit checks count on, belong to the viewport
        // alone.
        view->setFrameStyle(QFrame::NoFrame);
        view->resize(400, 300);
        // Shown so that the viewport has its size and grab() paints it.
        view->show();
        // Every test starts on a white 24-bit picture of 100 x 80 unless it calls Picture again.
        Picture(100, 80, 24, kWhite);
    }
    void TearDown() override { Kovra::ResSetStringTable({}); }

    void Picture(int width, int height, int bits, uint32_t fill) {
        // On failure ASSERT_TRUE returns only from this helper; the calling test goes on.
        ASSERT_TRUE(host.image.Create(width, height, bits, fill));
        // The view keeps a pointer to host.image, so it is given the picture again after every
        // Create.
        view->SetImage(&host.image);
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Events go to the viewport, so `at` is a viewport client point, not a widget one.
        QWidget* target = view->viewport();
        // While pressing or moving the button is held; after a release none is.
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // A move carries NoButton as its own button, as Qt's moves do, while `buttons` still
        // reports the held one; passing Qt::NoButton to a move therefore makes a plain hover.
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
        QApplication::sendEvent(target, &event);
    }
    // Press, a move to the midpoint, a move to the end and a release; the midpoint uses integer
    // division, so (10, 20) to (14, 20) passes (12, 20).
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(QEvent::MouseButtonPress, from, button, modifiers);
        Mouse(QEvent::MouseMove, (from + to) / 2, button, modifiers);
        Mouse(QEvent::MouseMove, to, button, modifiers);
        Mouse(QEvent::MouseButtonRelease, to, button, modifiers);
    }
    // A click is a drag of zero length: press, two moves on the spot and a release.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { Drag(at, at, button); }

    // The pixels that differ from `before`.
    std::vector<QPoint> Changed(const KoImage& before) const {
        // Walks the current picture's size, so `before` must be at least as large.
        std::vector<QPoint> changed;
        for (int y = 0; y < host.image.Height(); ++y)
            for (int x = 0; x < host.image.Width(); ++x)
                if (host.image.Pixel(x, y) != before.Pixel(x, y)) changed.emplace_back(x, y);
        return changed;
    }

    TestHost host;
    std::unique_ptr<KoImageView> view;
};

TEST_F(ImageViewTest, PencilClickPaintsThePixelUnderTheMouse) {
    KoImage before = host.image;
    Click(QPoint(27, 13));
    EXPECT_EQ(Changed(before), (std::vector<QPoint>{{27, 13}}));
    // One click gives exactly one undo copy and one change notice.
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.changes, 1);

    // At 800% from the top left: client (27, 27) lies over pixel (3, 3).
    view->SetZoom(800);
    // With the picture's corner at the viewport's origin each pixel covers 8 x 8 client points,
    // and 27 / 8 = 3.
    view->ScrollToPixel(0, 0);
    EXPECT_EQ(host.zoomShown, 800);
    before = host.image;
    Click(QPoint(27, 27));
    EXPECT_EQ(Changed(before), (std::vector<QPoint>{{3, 3}}));
}

TEST_F(ImageViewTest, PencilStrokeIncludesBothEnds) {
    const KoImage before = host.image;
    Drag(QPoint(10, 20), QPoint(14, 20));
    // Both ends are painted: 14 - 10 + 1 = 5 pixels.
    EXPECT_EQ(Changed(before), (std::vector<QPoint>{{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20}}));
    EXPECT_EQ(host.saves, 1);
}

TEST_F(ImageViewTest, ShiftSquaresTheRectangle) {
    host.tools.tool = kToolRectangle;
    const KoImage before = host.image;
    // The drag spans 11 x 5 pixels; Shift cuts it to the shorter side, 5, so the corner stays at
    // (10, 10).
    Drag(QPoint(10, 10), QPoint(20, 14), Qt::LeftButton, Qt::ShiftModifier);
    // A 5 x 5 square outline from (10, 10) to (14, 14).
    const std::vector<QPoint> changed = Changed(before);
    // A 5 x 5 outline: 4 * 5 - 4 = 16 pixels, the corners counted once.
    EXPECT_EQ(changed.size(), 16u);
    for (QPoint p : changed) {
        EXPECT_TRUE(p.x() >= 10 && p.x() <= 14 && p.y() >= 10 && p.y() <= 14) << p.x() << "," << p.y();
        EXPECT_TRUE(p.x() == 10 || p.x() == 14 || p.y() == 10 || p.y() == 14) << p.x() << "," << p.y();
    }
    // Without Shift the whole rectangle.
    host.image = before;
    Drag(QPoint(10, 10), QPoint(20, 14));
    // An 11 x 5 outline: two rows of 11 and two columns of the 3 pixels between them.
    EXPECT_EQ(Changed(before).size(), 11u * 2 + 3u * 2);
}

TEST_F(ImageViewTest, RightButtonSwapsTheColours) {
    host.foreground = kRed;
    host.background = kBlue;
    // Rectangle with a solid fill, so outline and inside show which colour goes where.
    host.tools = {kToolRectangle, 1, 1, kFillSolid};
    Drag(QPoint(10, 10), QPoint(20, 20), Qt::RightButton);
    EXPECT_EQ(host.image.Pixel(10, 10), kBlue);  // the outline in the background colour
    EXPECT_EQ(host.image.Pixel(15, 15), kRed);   // filled with the foreground colour
    // The drag ends at (20, 20), so (21, 21) lies outside the figure.
    EXPECT_EQ(host.image.Pixel(21, 21), kWhite);
    // Left: the other way round.
    Drag(QPoint(30, 10), QPoint(40, 20));
    EXPECT_EQ(host.image.Pixel(30, 10), kRed);
    EXPECT_EQ(host.image.Pixel(35, 15), kBlue);
    // The pencil with the right button.
    host.tools.tool = kToolPencil;
    Click(QPoint(50, 50), Qt::RightButton);
    EXPECT_EQ(host.image.Pixel(50, 50), kBlue);
    // No fill: the inside stays.
    host.tools = {kToolEllipse, 1, 1, kFillNone};
    Drag(QPoint(60, 10), QPoint(80, 30));
    // (70, 20) is the centre of the ellipse bounded by (60, 10) and (80, 30); (60, 20) is its
    // leftmost outline point.
    EXPECT_EQ(host.image.Pixel(70, 20), kWhite);
    EXPECT_EQ(host.image.Pixel(60, 20), kRed);
}

TEST_F(ImageViewTest, FillStopsAtADiagonalGap) {
    // A diagonal line from (0, 10) to (10, 0): its pixels touch only at corners.
    host.tools.tool = kToolLine;
    // Each step of this line moves x and y together, so the white areas on either side meet only
    // at corners.
    Drag(QPoint(0, 10), QPoint(10, 0));
    ASSERT_EQ(host.image.Pixel(5, 5), kBlack);
    host.tools.tool = kToolFill;
    host.foreground = kRed;
    // (1, 1) lies above and left of the line; (9, 9) lies on the far side.
    Click(QPoint(1, 1));
    EXPECT_EQ(host.image.Pixel(1, 1), kRed);
    EXPECT_EQ(host.image.Pixel(9, 9), kWhite);
    // (99, 79), the last pixel, is on the far side too.
    EXPECT_EQ(host.image.Pixel(99, 79), kWhite);
    // The right button fills with the background colour.
    host.background = kBlue;
    // (50, 50) lies in the large area beyond the line, which reaches (99, 79); the red corner, cut
    // off by the line, keeps its colour.
    Click(QPoint(50, 50), Qt::RightButton);
    EXPECT_EQ(host.image.Pixel(99, 79), kBlue);
    EXPECT_EQ(host.image.Pixel(1, 1), kRed);
}

TEST_F(ImageViewTest, PickerTakesTheColourUnderTheMouse) {
    host.image.SetPixel(5, 6, kRed);
    host.tools.tool = kToolPicker;
    const KoImage before = host.image;
    // The middle button picks nothing and takes no undo step.
    Click(QPoint(5, 6), Qt::MiddleButton);
    EXPECT_EQ(host.picks, 0);
    EXPECT_EQ(host.foreground, kBlack);
    EXPECT_EQ(host.saves, 0);
    Click(QPoint(5, 6));
    EXPECT_EQ(host.foreground, kRed);
    Click(QPoint(5, 6), Qt::RightButton);
    EXPECT_EQ(host.background, kRed);
    // Picking leaves every pixel as it was and never saves an undo copy.
    EXPECT_TRUE(Changed(before).empty());
    EXPECT_EQ(host.saves, 0);
}

TEST_F(ImageViewTest, UndoTakesBackOneStroke) {
    // Each click takes its own undo copy; the second overwrites the first, so one undo clears only
    // (2, 2).
    Click(QPoint(1, 1));
    Click(QPoint(2, 2));
    host.RestoreUndo();
    EXPECT_EQ(host.image.Pixel(1, 1), kBlack);
    EXPECT_EQ(host.image.Pixel(2, 2), kWhite);
    // The copy is used up; a second undo changes nothing.
    host.RestoreUndo();
    EXPECT_EQ(host.image.Pixel(1, 1), kBlack);
}

TEST_F(ImageViewTest, StrokeOnAPalettePictureKeepsItsIndexes) {
    // 222 colours; entries 5 and 9 share a colour.
    Kovra::KoLogPalette palette(222);
    for (int i = 0; i < 222; ++i)
        palette.Set(i, Kovra::KoPaletteEntry::FromValue(static_cast<uint32_t>(i) * 0x010101));
    palette.Set(9, palette.At(5));
    std::vector<uint8_t> indexes(40 * 30);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = i % 3 == 0 ? 5 : i % 3 == 1 ? 9 : static_cast<uint8_t>(i % 222);
    ASSERT_TRUE(host.image.AssignIndexed(40, 30, 8, palette, indexes));
    view->SetImage(&host.image);
    // Red FF, green 80, blue 00 in this packing, matching the NearestIndex call below.
    host.foreground = 0x0080FF;  // orange: no entry of the palette
    // A three-pixel pen makes the stroke from (5, 5) to (25, 15) cover well over 20 pixels.
    host.tools.penWidth = 3;
    const KoImage before = host.image;
    Drag(QPoint(5, 5), QPoint(25, 15));
    // The stroke adds no entry and changes none.
    EXPECT_EQ(host.image.Palette(), palette);
    const std::vector<QPoint> changed = Changed(before);
    EXPECT_GT(changed.size(), 20u);
    // Every pixel outside the stroke keeps its index; the stroke's take the
    // nearest entry.
    const int nearest = palette.NearestIndex(0xFF, 0x80, 0x00);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // A linear search over the changed list for each of the 1200 pixels.
            const bool inStroke = std::find(changed.begin(), changed.end(), QPoint(x, y)) != changed.end();
            if (inStroke)
                EXPECT_EQ(host.image.Index(x, y), nearest);
            else
                EXPECT_EQ(host.image.Index(x, y), before.Index(x, y)) << x << "," << y;
        }
}

TEST_F(ImageViewTest, GridFromSixHundredPercent) {
    // Scrolls to the origin, grabs the viewport and counts grey pixels in the first 64 columns of
    // row 20; it also tells whether column 0 is grey.
    auto gridColumns = [&] {
        view->ScrollToPixel(0, 0);
        const QImage shown = view->viewport()->grab().toImage();
        int grey = 0;
        for (int x = 0; x < 64; ++x)
            if (shown.pixelColor(x, 20) == QColor(127, 127, 127)) ++grey;
        return std::pair{grey, shown.pixelColor(0, 20) == QColor(127, 127, 127)};
    };
    view->SetZoom(800);
    auto [lines, atZero] = gridColumns();
    EXPECT_EQ(lines, 8);  // x = 0, 8, ..., 56
    EXPECT_TRUE(atZero);
    // Grabbed again without moving: gridColumns left the view at the origin.
    const QImage shown = view->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(8, 20), QColor(127, 127, 127));
    // (12, 20) lies inside pixel (1, 2), away from both lines.
    EXPECT_EQ(shown.pixelColor(12, 20), QColor(255, 255, 255));
    // y = 16 = 2 * 8 is the top edge of pixel row 2.
    EXPECT_EQ(shown.pixelColor(12, 16), QColor(127, 127, 127));  // a row line
    view->SetZoom(400);
    // At 400% no grid line is drawn.
    EXPECT_EQ(gridColumns().first, 0);
}

TEST_F(ImageViewTest, ShowsThePixelUnderEachClientPoint) {
    host.image.SetPixel(10, 10, kRed);
    host.image.SetPixel(30, 30, kBlue);
    struct Case {
        int zoom;
        QPoint client;
        QColor colour;
    };
    // Traced: 50% maps client 5 to pixel 10 and 6 to 12; 33% maps 10 to 30; 800% maps 87 to 10 and
    // 89 to 11; 150% maps 15 to 10.
    const Case cases[] = {{100, {10, 10}, Qt::red}, {50, {5, 5}, Qt::red},    {50, {6, 5}, Qt::white},
                          {33, {10, 10}, Qt::blue}, {800, {87, 87}, Qt::red}, {800, {89, 86}, Qt::white},
                          {150, {15, 15}, Qt::red}};
    for (const Case& c : cases) {
        view->SetZoom(c.zoom);
        view->ScrollToPixel(0, 0);
        const QImage shown = view->viewport()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(c.client), c.colour) << c.zoom << "% at " << c.client.x();
        // The view shows the pixel the tools take there.
        int32_t x = c.client.x(), y = c.client.y();
        view->ClientToBitmap(x, y);
        // Packs the QColor back into the picture's byte order, so red becomes 0x0000FF.
        const uint32_t value =
            static_cast<uint32_t>(c.colour.red() | c.colour.green() << 8 | c.colour.blue() << 16);
        EXPECT_EQ(host.image.Pixel(x, y), value) << c.zoom << "% at " << c.client.x();
    }
}

TEST_F(ImageViewTest, StatusTexts) {
    host.image.SetPixel(7, 8, kRed);
    // A hover with the pencil reports only the position.
    Mouse(QEvent::MouseMove, QPoint(3, 4), Qt::NoButton);
    EXPECT_EQ(host.status, "Position: 3, 4");
    host.tools.tool = kToolPicker;
    Mouse(QEvent::MouseMove, QPoint(7, 8), Qt::NoButton);
    // The picker adds the colour under the mouse, each channel in three digits.
    EXPECT_EQ(host.status, "RGB: 255, 000, 000 - Position: 7, 8");
    host.tools.tool = kToolLine;
    Mouse(QEvent::MouseButtonPress, QPoint(2, 2));
    Mouse(QEvent::MouseMove, QPoint(7, 3));
    // During a line drag the text gives both ends and their difference: 7 - 2 = 5 and 3 - 2 = 1.
    EXPECT_EQ(host.status, "Start: 2, 2 - End: 7, 3 - Difference: 5, 1");
    // The release finishes the line, so no button stays pressed for the moves below.
    Mouse(QEvent::MouseButtonRelease, QPoint(7, 3));
    // At 800% the position is the pixel's.
    view->SetZoom(800);
    view->ScrollToPixel(0, 0);
    host.tools.tool = kToolPencil;
    // 27 / 8 = 3 and 39 / 8 = 4.
    Mouse(QEvent::MouseMove, QPoint(27, 39), Qt::NoButton);
    EXPECT_EQ(view->StatusText(), "Position: 3, 4");
}

TEST_F(ImageViewTest, ZoomToolSteps) {
    host.tools.tool = kToolZoom;
    // From 150 the left button steps up to 200 and the right one down to 100; the middle button
    // keeps the zoom; 6400 and 10 are the ends that stay put.
    view->SetZoom(150);
    Click(QPoint(50, 50));
    EXPECT_EQ(view->GetZoom(), 200);
    view->SetZoom(150);
    Click(QPoint(50, 50), Qt::RightButton);
    EXPECT_EQ(view->GetZoom(), 100);
    Click(QPoint(50, 50), Qt::MiddleButton);
    EXPECT_EQ(view->GetZoom(), 100);
    view->SetZoom(6400);
    Click(QPoint(50, 50));
    EXPECT_EQ(view->GetZoom(), 6400);
    view->SetZoom(10);
    Click(QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(view->GetZoom(), 10);
    // A rectangle of 10 x 50 is a click.
    view->SetZoom(100);
    view->ScrollToPixel(0, 0);
    // Being too narrow, the 10 x 50 rectangle counts as a click, so the zoom moves one step from
    // 100 to 150.
    Drag(QPoint(20, 20), QPoint(30, 70));
    EXPECT_EQ(view->GetZoom(), 150);
    // 40 x 30 in 400 x 300: ten times, the step 800, the corner at the top left.
    view->SetZoom(100);
    view->ScrollToPixel(0, 0);
    // 400 / 40 = 300 / 30 = 10 times; the zoom is expected at 800, and the rectangle's corner (20,
    // 10) becomes the first visible pixel.
    Drag(QPoint(20, 10), QPoint(60, 40));
    EXPECT_EQ(view->GetZoom(), 800);
    EXPECT_EQ(view->VisibleBitmapRect().topLeft(), QPoint(20, 10));
    // Nothing was drawn and no undo step taken.
    EXPECT_EQ(host.saves, 0);
}

TEST_F(ImageViewTest, SizeModes) {
    Picture(800, 600, 24, kWhite);
    view->SetSizeMode(kSizeFitSides);
    // The host hears of the zoom the fit mode chose.
    EXPECT_EQ(host.zoomShown, view->GetZoom());
    EXPECT_EQ(view->GetZoom(), 50);  // 400 x 300 of 800 x 600
    int32_t x = 399, y = 299;
    view->ClientToBitmap(x, y);
    // At 50% the last client point 399, 299 maps to 798, 598.
    EXPECT_EQ(QPoint(x, y), QPoint(798, 598));
    view->SetSizeMode(kSizeNormal);
    EXPECT_EQ(view->GetZoom(), 100);
    view->SetSizeMode(kSizeStretch);
    // Stretch fills the viewport's width, whatever the picture's proportions.
    EXPECT_EQ(view->Rects().dstWidth, view->viewport()->width());
    view->SetZoom(200);
    // An explicit zoom leaves the stretch mode; 800 pixels at 200% span 1600.
    EXPECT_EQ(view->SizeMode(), kSizeZoom);
    EXPECT_EQ(view->Rects().dstWidth, 1600);
}

TEST_F(ImageViewTest, RegionDragMovesItsPixels) {
    // A red 20 x 30 block marked as a region.
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 30; ++x)
            host.image.SetPixel(x, y, kRed);
    const KoImage before = host.image;
    host.tools.tool = kToolRegion;
    // Both ends are inside, so 10..29 and 10..39 give a 20 x 30 rectangle.
    Drag(QPoint(10, 10), QPoint(29, 39));
    ASSERT_TRUE(view->HasRegion());
    EXPECT_EQ(view->RegionRect(), QRect(10, 10, 20, 30));
    // Marking a region changes no pixel and takes no undo step.
    EXPECT_EQ(host.saves, 0);
    const KoImage copied = view->RegionPicture();
    EXPECT_EQ(copied.Width(), 20);
    EXPECT_EQ(copied.Height(), 30);
    EXPECT_EQ(copied.Pixel(0, 0), kRed);

    // A drag inside moves the lifted pixels 50 to the right in two steps;
    // the place they left takes the background colour.
    Drag(QPoint(15, 15), QPoint(45, 15));
    Drag(QPoint(45, 15), QPoint(65, 15));
    EXPECT_TRUE(view->RegionMoved());
    EXPECT_EQ(view->RegionRect(), QRect(60, 10, 20, 30));
    EXPECT_TRUE(view->IsPtInRgn(60, 10));
    EXPECT_FALSE(view->IsPtInRgn(10, 10));
    EXPECT_EQ(host.saves, 1);
    for (QPoint p : {QPoint(60, 10), QPoint(79, 39), QPoint(62, 12)})
        EXPECT_EQ(host.image.Pixel(p.x(), p.y()), kRed) << p.x() << "," << p.y();
    // (59, 10) and (80, 10) lie just outside the new place; the old corners took the white
    // background.
    for (QPoint p : {QPoint(10, 10), QPoint(29, 39), QPoint(59, 10), QPoint(80, 10)})
        EXPECT_EQ(host.image.Pixel(p.x(), p.y()), kWhite) << p.x() << "," << p.y();
    const QImage shown = view->viewport()->grab().toImage();
    // At 100% the viewport shows the moved pixels where the picture now holds them.
    EXPECT_EQ(shown.pixelColor(62, 12), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(12, 12), QColor(255, 255, 255));
    // Cancelling puts them down there, without another undo step.
    view->CancelRegion();
    EXPECT_FALSE(view->HasRegion());
    EXPECT_EQ(host.image.Pixel(60, 10), kRed);
    EXPECT_EQ(host.saves, 1);
    // One undo step takes the move and the putting down back.
    host.RestoreUndo();
    // The single copy predates the lifting, so the picture is as it started.
    EXPECT_TRUE(Changed(before).empty());
}

TEST_F(ImageViewTest, LiftedPixelsPassOverOthers) {
    // A blue background makes the place the pixels left show up.
    host.background = kBlue;
    host.image.SetPixel(10, 10, kRed);
    host.image.SetPixel(20, 10, kBlack);
    host.tools.tool = kToolRegion;
    // A 3 x 3 region whose corner holds the red pixel.
    Drag(QPoint(10, 10), QPoint(12, 12));
    // Over the black pixel and on: it is there again afterwards.
    Drag(QPoint(10, 10), QPoint(20, 10));
    EXPECT_EQ(host.image.Pixel(20, 10), kRed);
    Drag(QPoint(20, 10), QPoint(30, 10));
    // The next move uncovers the black pixel: the lifted pixels never replaced it.
    EXPECT_EQ(host.image.Pixel(20, 10), kBlack);
    EXPECT_EQ(host.image.Pixel(30, 10), kRed);
    EXPECT_EQ(host.image.Pixel(10, 10), kBlue);  // the place it left
    // Past the edge and back: nothing of it is lost.
    Drag(QPoint(30, 10), QPoint(99, 10));
    Drag(QPoint(99, 10), QPoint(40, 10));
    EXPECT_EQ(host.image.Pixel(40, 10), kRed);
    // All these moves share the one undo step of the first lift.
    EXPECT_EQ(host.saves, 1);
}

TEST_F(ImageViewTest, AnotherToolPutsTheRegionDownFirst) {
    host.image.SetPixel(12, 12, kRed);
    host.tools.tool = kToolRegion;
    Drag(QPoint(10, 10), QPoint(19, 19));
    // The red pixel moves 20 to the right, to (32, 12).
    Drag(QPoint(12, 12), QPoint(32, 12));
    host.tools.tool = kToolPencil;
    // Another tool's click ends the region; the checks below show that the pencil's undo copy
    // already holds the pixels put down.
    Click(QPoint(70, 70));
    EXPECT_FALSE(view->HasRegion());
    EXPECT_EQ(host.image.Pixel(32, 12), kRed);
    // The pencil's undo step keeps the move.
    host.RestoreUndo();
    EXPECT_EQ(host.image.Pixel(32, 12), kRed);
    EXPECT_EQ(host.image.Pixel(70, 70), kWhite);
}

TEST_F(ImageViewTest, RegionShapesAndClicks) {
    host.tools.tool = kToolRegion;
    // A click marks nothing.
    Click(QPoint(10, 10));
    EXPECT_FALSE(view->HasRegion());
    // An ellipse leaves the corners out.
    host.tools.regionType = kRegionEllipse;
    // The ellipse inside 10..29 covers the centre (20, 20) but not the corner (10, 10).
    Drag(QPoint(10, 10), QPoint(29, 29));
    ASSERT_TRUE(view->HasRegion());
    EXPECT_TRUE(view->IsPtInRgn(20, 20));
    EXPECT_FALSE(view->IsPtInRgn(10, 10));
    // A press outside ends it and marks a new one.
    host.tools.regionType = 0;  // counts as a rectangle
    // 50..59 and 50..54 give a 10 x 5 rectangle.
    Drag(QPoint(50, 50), QPoint(59, 54));
    EXPECT_EQ(view->RegionRect(), QRect(50, 50, 10, 5));
    EXPECT_TRUE(view->IsPtInRgn(50, 50));
}

TEST_F(ImageViewTest, PanWindowSizeAndRectangle) {
    struct Case {
        int w, h, pw, ph;
    };
    // The expected sizes keep the picture's proportions: 150 / 240 = 0.625 and 126 * 0.625 =
    // 78.75, expected as 79; 1000 x 500 at a quarter gives 250 x 125.
    for (const Case& c : {Case{240, 126, 150, 79}, Case{1000, 500, 250, 125}}) {
        Picture(c.w, c.h, 24, kWhite);
        view->SetPanWindow(true);
        ASSERT_TRUE(view->PanWindowShown());
        KoPanWindow* pan = view->PanWindow();
        EXPECT_EQ(pan->size(), QSize(c.pw, c.ph));
        const QImage shown = pan->grab().toImage();
        const QRect r = pan->ViewRect();
        // The rectangle marking the visible part is drawn in pure blue.
        EXPECT_EQ(shown.pixelColor(r.topLeft()), QColor(0, 0, 255)) << c.w;
        view->SetPanWindow(false);
        EXPECT_FALSE(view->PanWindowShown());
        // Hiding through the view also hides the pan window itself.
        EXPECT_FALSE(pan->isVisible());
    }
    // The 1000 x 500 picture in a view of 400 x 300 less the scroll bars:
    // the rectangle covers the visible part.
    view->SetPanWindow(true);
    const QRect r = view->PanWindow()->ViewRect();
    EXPECT_EQ(r.topLeft(), QPoint(0, 0));
    // At a quarter scale the visible part, narrower than the 400-pixel view, stays under half the
    // pan window's 250-pixel width.
    EXPECT_LT(r.width(), 125);
    // A click in the pan window moves the view there.
    QTest::mouseClick(view->PanWindow(), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_GT(view->VisibleBitmapRect().left(), 500);
    view->SetPanWindow(false);
}

TEST_F(ImageViewTest, ClipboardCarriesPictures) {
    // Cleared first so that nothing left by other tests counts.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(ClipboardHasPicture());
    KoImage pasted;
    // With nothing to paste the call fails and leaves the target empty.
    EXPECT_FALSE(PasteFromClipboard(pasted));
    EXPECT_FALSE(pasted.HasBitmap());
    // A palette picture comes back with its palette and indexes.
    KoImage picture;
    ASSERT_TRUE(picture.Create(20, 30, 8, kWhite));
    picture.SetPixel(3, 4, kRed);
    ASSERT_TRUE(CopyToClipboard(picture));
    EXPECT_TRUE(ClipboardHasPicture());
    ASSERT_TRUE(PasteFromClipboard(pasted));
    EXPECT_EQ(pasted.Width(), 20);
    EXPECT_EQ(pasted.Height(), 30);
    EXPECT_EQ(pasted.Bits(), 8);
    EXPECT_EQ(pasted.Palette(), picture.Palette());
    EXPECT_EQ(pasted.Indexes(), picture.Indexes());
    // Any other image becomes 24 bits a pixel.
    QImage argb(5, 4, QImage::Format_ARGB32);
    argb.fill(QColor(0, 0, 255));
    QApplication::clipboard()->setImage(argb);
    ASSERT_TRUE(PasteFromClipboard(pasted));
    EXPECT_EQ(pasted.Bits(), 24);
    EXPECT_EQ(pasted.Pixel(4, 3), kBlue);
    // Cleared again so later tests find it empty.
    QApplication::clipboard()->clear();
}

TEST_F(ImageViewTest, ThePictureGoesThroughTheClipboardPortAsBmpBytes) {
    Kovra::KoMemClipboard memory;
    // The clipboard functions now go to this port; it is reset to nullptr at the end, since
    // `memory` dies with the test.
    SetBitmapClipboard(&memory);
    EXPECT_FALSE(ClipboardHasPicture());
    // A 4-bit picture keeps its depth: the port carries the file's bytes.
    KoImage picture;
    ASSERT_TRUE(picture.Create(9, 5, 4, kWhite));
    picture.SetPixel(8, 4, kRed);
    ASSERT_TRUE(CopyToClipboard(picture));
    // One copy writes to the port exactly once.
    EXPECT_EQ(memory.Sets(), 1);
    const std::optional<std::string> bytes = memory.GetBytes(kClipPicture);
    ASSERT_TRUE(bytes);
    // The port holds exactly the encoder's bytes for the picture.
    EXPECT_EQ(*bytes, EncodeBitmapImage(picture));
    KoImage pasted;
    ASSERT_TRUE(PasteFromClipboard(pasted));
    EXPECT_TRUE(pasted.SamePicture(picture));
    // What the bitmap reader refuses is not pasted and changes nothing.
    memory.Put(kClipPicture, "BM not a bitmap");
    EXPECT_TRUE(ClipboardHasPicture());
    EXPECT_FALSE(PasteFromClipboard(pasted));
    EXPECT_TRUE(pasted.SamePicture(picture));
    SetBitmapClipboard(nullptr);
}

}  // namespace
