// The Picture and Filter menus and the palette commands on the main window,
// offscreen: one undo step per command, Undo, message 169 for a refused
// rectangle, Change Size with the palette bar's background, All Pictures
// with a tab skipped, and nothing at all without a bitmap.
#include <gtest/gtest.h>

#include <QAction>
#include <QPrinter>

#include "components/qt/kopalette.h"
#include "editors/bitmap/model/koimagecommands.h"
#include "editors/bitmap/qt/kobmpimagemenus.h"
#include "tests/editors/bitmap/qt/bmpedtest.h"

namespace bmpedtest {

// These tests print nothing: the print dialog is cancelled.
bool WindowTest::PreparePrinter(QPrinter&) {
    return false;
}

}  // namespace bmpedtest

namespace {

using namespace KoBmpEdt;
using bmpedtest::BoxCapture;

// Answers the image commands' dialogs as a test says.
class Answers : public KoImageDialogs {
public:
    // The answer for every dialog; false acts as Cancel. The file and palette-source questions
    // always decline.
    bool ok = true;
    // When set, these replace the values the dialog was opened with; when empty, the values come
    // back unchanged.
    std::optional<std::array<int32_t, 4>> trim;
    std::optional<std::array<int32_t, 2>> size;
    // The rectangle as it was passed in, recorded before any replacement.
    std::array<int32_t, 4> trimOpenedWith{};
    // Counts every call of every Ask method, so a test can prove no dialog was opened.
    int asked = 0;
    // The comma operator counts the call and then returns ok, leaving the values as they are.
    bool AskValues(const KoImageCommand&, const KoImage&, KoOpValues&) override { return ++asked, ok; }
    bool AskTrim(int32_t& l, int32_t& t, int32_t& w, int32_t& h) override {
        ++asked;
        trimOpenedWith = {l, t, w, h};
        if (trim) l = (*trim)[0], t = (*trim)[1], w = (*trim)[2], h = (*trim)[3];
        return ok;
    }
    bool AskSize(int32_t& w, int32_t& h) override {
        ++asked;
        if (size) w = (*size)[0], h = (*size)[1];
        return ok;
    }
    bool AskText(int, int, std::string&) override { return ++asked, ok; }
    bool AskImageFile(std::string&) override { return ++asked, false; }
    bool AskPaletteSource(std::string&) override { return ++asked, false; }
};

class ImageMenusTest : public bmpedtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Routes the window's image dialogs to answers in every test. A test can pass nullptr to
        // go back to the window's own dialogs.
        SetImageDialogs(*window, &answers);
    }
    void Trigger(const char* item) {
        QAction* action = window->Item(item);
        ASSERT_NE(action, nullptr) << item;
        // Fails if the item is missing or disabled, rather than triggering nothing.
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // A 240 x 126 bitmap of 8 bits with a pattern of its first colours.
    TPaintWindow* Bitmap240() {
        TPaintWindow* paint = NewBitmap(8, 240, 126);
        for (int32_t y = 0; y < 126; ++y)
            for (int32_t x = 0; x < 240; ++x)
                paint->Image().SetIndex(x, y, static_cast<uint8_t>((x / 9 + y / 4) % 12));
        return paint;
    }
    Answers answers;
};

TEST_F(ImageMenusTest, RotateTakesOneUndoStepAndUndoGivesTheBitmapBack) {
    TPaintWindow* paint = Bitmap240();
    const KoImage first = paint->Image();
    const int32_t changes = paint->ChangeCount();
    // A quarter turn swaps 240 x 126 into 126 x 240 and adds exactly one change.
    Trigger("ImageRotate90");
    EXPECT_EQ(paint->Image().Width(), 126);
    EXPECT_EQ(paint->Image().Height(), 240);
    EXPECT_EQ(paint->ChangeCount(), changes + 1);
    Trigger("MainMenuUndo");
    EXPECT_TRUE(paint->Image().SamePicture(first));
    EXPECT_FALSE(paint->CanUndo());

    // Invert on a palette picture: the palette inverted, the indexes kept.
    Trigger("ImageInvert");
    EXPECT_EQ(paint->Image().Indexes(), first.Indexes());
    EXPECT_EQ(paint->Image().Palette().At(0).Value(), ~first.Palette().At(0).Value() & 0xFFFFFF);
    // Grey 8: 8 bits with 256 greys.
    Trigger("ImageColorGrayscale8");
    EXPECT_EQ(paint->Image().Bits(), 8);
    EXPECT_EQ(paint->Image().Palette().Count(), 256);
    // Palette entry 200 is grey 200, which is 0xC8 in each channel.
    EXPECT_EQ(paint->Image().Palette().At(200).Value(), 0xC8C8C8u);
}

TEST_F(ImageMenusTest, ACancelledDialogKeepsTheBitmapAndTakesAnUndoStep) {
    TPaintWindow* paint = Bitmap240();
    const KoImage first = paint->Image();
    answers.ok = false;
    Trigger("ImageBrightness");
    EXPECT_EQ(answers.asked, 1);
    EXPECT_TRUE(paint->Image().SamePicture(first));
    EXPECT_TRUE(paint->CanUndo());
    // Cancel in Change Size takes none.
    TPaintWindow* other = Bitmap240();
    Trigger("ImageChangeSize");
    EXPECT_FALSE(other->CanUndo());
}

TEST_F(ImageMenusTest, InsertDimensionsAndChangeSize) {
    TPaintWindow* paint = Bitmap240();
    const KoImage first = paint->Image();
    answers.trim = {10, 5, 100, 50};
    Trigger("ImageTrimEdit");
    // The dialog opens with the whole bitmap, 0, 0, 240 x 126. The answer 10, 5, 100 x 50 keeps
    // the block starting at (10, 5), so the new (0, 0) equals the old (10, 5).
    EXPECT_EQ(answers.trimOpenedWith, (std::array<int32_t, 4>{0, 0, 240, 126}));
    EXPECT_EQ(paint->Image().Width(), 100);
    EXPECT_EQ(paint->Image().Index(0, 0), first.Index(10, 5));
    // Undo restores the 240 x 126 bitmap, so the checks below compare with first again.
    Trigger("MainMenuUndo");

    // A refused rectangle: message 169, bitmap and undo state unchanged.
    const int32_t changes = paint->ChangeCount();
    // A width of 0 is refused.
    answers.trim = {0, 0, 0, 10};
    {
        BoxCapture boxes;
        Trigger("ImageTrimEdit");
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0],
                  "Cannot execute the command! (the rectangle 0, 0, 0 x 10 does not lie within the picture)");
    }
    EXPECT_TRUE(paint->Image().SamePicture(first));
    EXPECT_FALSE(paint->CanUndo());
    EXPECT_EQ(paint->ChangeCount(), changes);

    // Change Size: the new columns in the palette bar's background, the
    // palette kept.
    const uint32_t background = window->Palette()->GetBackgroundColor();
    answers.size = {300, 100};
    Trigger("ImageChangeSize");
    EXPECT_EQ(paint->Image().Width(), 300);
    EXPECT_EQ(paint->Image().Height(), 100);
    EXPECT_EQ(paint->Image().Palette(), first.Palette());
    const Kovra::KoPaletteEntry e = Kovra::KoPaletteEntry::FromValue(background);
    // The palette is kept, so the new columns take the palette index nearest to the background
    // colour.
    const int expected = first.Palette().NearestIndex(e.red, e.green, e.blue);
    // Rows stepped by 9 across the new columns 240 to 299. The height shrinks from 126 to 100, and
    // the old pixel (239, 99), inside the kept area, is unchanged.
    for (int32_t y = 0; y < 100; y += 9)
        for (int32_t x = 240; x < 300; ++x)
            ASSERT_EQ(paint->Image().Index(x, y), expected) << x << "," << y;
    EXPECT_EQ(paint->Image().Index(239, 99), first.Index(239, 99));
}

TEST_F(ImageMenusTest, AllPicturesOverThreeTabsWithTheMiddleOneSkipped) {
    std::vector<TPaintWindow*> tabs;
    for (int t = 0; t < 3; ++t) {
        TPaintWindow* paint = NewBitmap(24, 30 + t, 20);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 30 + t; ++x)
                paint->Image().SetPixel(
                    x, y, static_cast<uint32_t>((x * 8) % 256) << (8 * t) | 0x101010u * (y % 3));
        tabs.push_back(paint);
    }
    const KoImage middle = tabs[1]->Image();
    // The hook answers true for tab 1, and the checks below expect that tab untouched and without
    // an undo step, while tabs 0 and 2 are converted.
    SetTabCopyHook(*window, [](int tab) { return tab == 1; });
    Trigger("ImagePaletteTerminal750All");
    EXPECT_EQ(tabs[0]->Image().Bits(), 8);
    EXPECT_EQ(tabs[0]->Image().Width(), 30);
    EXPECT_EQ(tabs[2]->Image().Width(), 32);
    // Both converted tabs share one palette of at most 222 entries at 8 bits, and they keep their
    // widths of 30 and 32.
    EXPECT_EQ(tabs[0]->Image().Palette(), tabs[2]->Image().Palette());
    EXPECT_LE(tabs[0]->Image().Palette().Count(), 222);
    EXPECT_TRUE(tabs[1]->Image().SamePicture(middle));
    EXPECT_FALSE(tabs[1]->CanUndo());
    EXPECT_TRUE(tabs[0]->CanUndo());
}

TEST_F(ImageMenusTest, WithoutABitmapEveryCommandDoesNothing) {
    BoxCapture boxes;
    for (const KoBmpMenuRow& row : MainMenuTable()) {
        if (!row.handler || !row.name) continue;
        const KoImageCommand* command = FindImageCommand(row.name);
        if (!command) continue;
        (window.get()->*row.handler)(row.tag);
    }
    EXPECT_EQ(answers.asked, 0);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(window->PaintWindowCount(), 0);
}

TEST_F(ImageMenusTest, PaletteFromAnImageFileWithoutPalette) {
    SetImageDialogs(*window, nullptr);  // the window's own open dialog
    Bitmap240();
    KoTempDir dir;
    KoImage deep;
    // A 24-bit picture carries no palette, so taking the palette from it is reported as a message.
    deep.Create(4, 4, 24, 0x123456);
    ASSERT_TRUE(SaveBitmapImage(dir / "deep.bmp", deep));
    openName = dir / "deep.bmp";
    BoxCapture boxes;
    Trigger("ImagePaletteFromImageFile");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Source file '" + dir / "deep.bmp" + "' has no palette!");
}

}  // namespace
