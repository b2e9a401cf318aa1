// The new-bitmap dialog's modes and input check, and the assistant's pages,
// working values and page bitmaps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editors/bitmap/model/kobmpcreate.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/model/koimageops.h"

namespace {

using namespace KoBmpEdt;

// Reduces a mode list to its text ids in order, so that a whole list can be compared in one
// EXPECT_EQ against the expected string ids.
std::vector<int> Ids(const std::vector<KoColorMode>& modes) {
    std::vector<int> ids;
    for (const KoColorMode& m : modes)
        ids.push_back(m.textId);
    return ids;
}

// Checks the entries NewBitmapModes offers for each restricted flag and bit depth, and which entry
// NewBitmapModeIndex preselects, against a table of cases.
TEST(NewBitmapDialog, ModeListsAndPreselection) {
    struct Case {
        bool restricted;
        int32_t bits;
        std::vector<int> ids;
        // Any index at or past the end of the list is folded to -1 below, so -1 stands for "no
        // entry preselected".
        int preselected;  // -1: none
    };
    const std::vector<int> kAllModes{
        kStrMonochromeBitmap,     kStrGrayscaleBitmap,      kStr16ColorBitmap,       kStr256ColorBitmap,
        kStr16BitBitmapHighColor, kStr24BitBitmapTrueColor, kStr32BitBitmapTrueColor};
    // Restricted 8 bits offers monochrome and 256-colour and preselects index 1. Restricted 4 bits
    // offers only monochrome, and its index falls outside that one-entry list. Restricted 0 bits
    // offers nothing. Unrestricted, the full list is offered: 32 bits preselects the last entry,
    // 6; 0 bits preselects grayscale, 1; 5 bits preselects the 256-colour entry, 3.
    const Case cases[] = {
        {true, 1, {kStrMonochromeBitmap}, 0},
        {true, 8, {kStrMonochromeBitmap, kStr256ColorBitmap}, 1},
        {true, 4, {kStrMonochromeBitmap}, -1},
        {true, 0, {}, -1},
        {false, 32, kAllModes, 6},
        {false, 0, kAllModes, 1},
        {false, 5, kAllModes, 3},
    };
    for (const Case& c : cases) {
        const std::vector<KoColorMode> modes = NewBitmapModes(c.restricted, c.bits);
        EXPECT_EQ(Ids(modes), c.ids) << c.restricted << " " << c.bits;
        const int index = NewBitmapModeIndex(c.restricted, c.bits);
        // An index past the list is taken as no preselection, so the function may return any
        // out-of-range value there; -1 itself also maps to -1, since it is below the size.
        EXPECT_EQ(index < static_cast<int>(modes.size()) ? index : -1, c.preselected)
            << c.restricted << " " << c.bits;
        // Each entry's bits lead back to it.
        for (size_t i = 0; i < modes.size(); ++i) {
            // The round trip from position to bits and back to position only holds when no two
            // entries of one list share a bit value.
            EXPECT_EQ(NewBitmapModeBits(c.restricted, static_cast<int>(i)), modes[i].bits);
            EXPECT_EQ(NewBitmapModeIndex(c.restricted, modes[i].bits), static_cast<int>(i));
        }
    }
    // Position 1 of the unrestricted list is the grey entry, and its bits are 0; this is also why
    // 0 bits preselects index 1 in the table above.
    EXPECT_EQ(NewBitmapModeBits(false, 1), 0);  // the grey mode
    // A position outside the list gives 8 bits, both for -1 in the unrestricted list and for 5 in
    // the restricted one.
    EXPECT_EQ(NewBitmapModeBits(false, -1), 8);
    EXPECT_EQ(NewBitmapModeBits(true, 5), 8);
}

// NewBitmapInputOk takes the limits, the width and height as typed text, and a mode index. Each
// case changes one input from an accepted one, so the refusal in each case traces to that single
// input.
TEST(NewBitmapDialog, InputCheck) {
    // The fields are read in order as a flag, maximum width, maximum height and maximum bits;
    // TemplateOfTheLimits below shows {true, 240, 126, 1} giving a 240-wide 1-bit image.
    const KoCreateLimits terminal{true, 240, 126, 1};
    const KoCreateLimits eight{true, 640, 480, 8};
    const KoCreateLimits four{true, 640, 480, 4};
    const KoCreateLimits none{true, 640, 480, 0};
    const KoCreateLimits unlimited{};
    struct Case {
        const KoCreateLimits* limits;
        const char* width;
        const char* height;
        int mode;
        bool ok;
    };
    // Under limits, 241 or 127 goes one past a maximum and an empty width is refused; a mode of -1
    // is refused. With zero bits even 1 x 1 fails. Default limits accept empty fields and sizes
    // far past 640 x 480.
    const Case cases[] = {
        {&terminal, "240", "126", 0, true},  {&terminal, "241", "126", 0, false},
        {&terminal, "240", "127", 0, false}, {&terminal, "", "126", 0, false},
        {&eight, "640", "480", 1, true},     {&four, "640", "480", -1, false},
        {&four, "640", "480", 0, true},      {&none, "1", "1", -1, false},
        {&unlimited, "", "", 6, true},       {&unlimited, "99999", "9999", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewBitmapInputOk(*c.limits, c.width, c.height, c.mode), c.ok)
            << c.width << " x " << c.height << " mode " << c.mode;
    // A real limit is shown as it is; kUnlimited and 0 both fall back to the default passed as the
    // second argument.
    EXPECT_EQ(ShownSize(240, 640), 240);
    EXPECT_EQ(ShownSize(kUnlimited, 640), 640);
    EXPECT_EQ(ShownSize(0, 480), 480);
    // An empty field reads as the default and surrounding spaces are ignored, but an inner space
    // or a number too long for the field reads as 0, not as the default.
    EXPECT_EQ(ReadSizeField("", 640), 640);
    EXPECT_EQ(ReadSizeField(" 12 ", 0), 12);
    EXPECT_EQ(ReadSizeField("1 2", 0), 0);
    EXPECT_EQ(ReadSizeField("99999999999", 0), 0);
}

// For each assistant mode, Show decides which pages are included: the start page only in full
// mode, the create page everywhere but edit mode, and the edit page everywhere but create mode.
TEST(Assistant, PagesOfTheModes) {
    for (int mode : {kAssistFull, kAssistCreate, kAssistEdit}) {
        KoAssistModel model;
        model.mode = mode;
        model.Show();
        EXPECT_EQ(model.included[kPageStart], mode == kAssistFull);
        EXPECT_EQ(model.included[kPageCreate], mode != kAssistEdit);
        EXPECT_EQ(model.included[kPageEdit], mode != kAssistCreate);
    }
    KoAssistModel model;
    model.mode = kAssistCreate;
    model.Show();
    // With the start page left out in create mode, Next from the intro goes straight to the create
    // page. The choice made in CreateCheck then picks the following page: kNew leads to the
    // new-bitmap page and kFile to the file page, each followed by finish.
    EXPECT_EQ(model.NextPage(kPageIntro), kPageCreate);
    model.CreateCheck(KoCreateChoice::kNew, nullptr);
    EXPECT_EQ(model.NextPage(kPageCreate), kPageNewBitmap);
    EXPECT_EQ(model.NextPage(kPageNewBitmap), kPageFinish);
    EXPECT_TRUE(model.LastPage(kPageFinish));
    // Back from finish returns to the page that led there, here the new-bitmap page.
    EXPECT_EQ(model.BackPage(kPageFinish), kPageNewBitmap);
    model.CreateCheck(KoCreateChoice::kFile, nullptr);
    EXPECT_EQ(model.NextPage(kPageCreate), kPageFile);
    EXPECT_EQ(model.NextPage(kPageFile), kPageFinish);

    KoAssistModel full;
    full.Show();
    // In full mode, choosing edit on the start page leads to the edit page, and the format choice
    // there leads to the format page and then finish.
    full.StartCheck(KoStartChoice::kEdit);
    EXPECT_EQ(full.NextPage(kPageStart), kPageEdit);
    full.EditCheck(KoEditChoice::kFormat);
    EXPECT_EQ(full.NextPage(kPageEdit), kPageFormat);
    EXPECT_EQ(full.NextPage(kPageFormat), kPageFinish);
}

// The model's limits are 640 x 480 at 8 bits. SetStart with a template of the same limits copies
// its width and bits, and Show offers only the entries that fit under 8 bits; there the colour
// entry is labelled kStrColorBitmap, not the dialog's 256-colour text.
TEST(Assistant, ClipboardPictureOverTheLimits) {
    KoAssistModel model;
    model.maxWidth = 640;
    model.maxHeight = 480;
    model.maxBits = 8;
    KoImage templ;
    ASSERT_TRUE(MakeAssistTemplate({true, 640, 480, 8}, templ));
    model.SetStart(&templ);
    model.mode = kAssistCreate;
    model.Show();
    EXPECT_EQ(model.width, 640);
    EXPECT_EQ(model.bits, 8);
    EXPECT_EQ(model.Modes(), (std::vector<int>{kStrMonochromeBitmap, kStrColorBitmap}));

    KoImage picture;
    // A 1000 x 500 picture at 24 bits exceeds both the width and the bit limit. CreateCheck copies
    // its size and depth into the model, so Next must pass through the size page and then the
    // format page.
    ASSERT_TRUE(picture.Create(1000, 500, 24, 0x0000FF));
    model.CreateCheck(KoCreateChoice::kClipboard, &picture);
    EXPECT_EQ(model.width, 1000);
    EXPECT_EQ(model.height, 500);
    EXPECT_EQ(model.bits, 24);
    EXPECT_EQ(model.NextPage(kPageCreate), kPageSize);
    EXPECT_EQ(model.NextPage(kPageSize), kPageFormat);
    EXPECT_EQ(model.NextPage(kPageFormat), kPageFinish);
    // SizeCheck holds the typed size to the model's maxima: 1000 is over 640, while 600 x 300
    // fits; a zero or non-numeric width is refused.
    EXPECT_FALSE(model.SizeCheck("1000", "500"));
    EXPECT_TRUE(model.SizeCheck("600", "300"));
    EXPECT_FALSE(model.SizeCheck("0", "300"));
    EXPECT_FALSE(model.SizeCheck("x", "300"));

    // A picture within the limits skips both pages.
    KoImage small;
    // At 100 x 50 and 8 bits the picture is within every limit, so neither the size page nor the
    // format page is needed.
    ASSERT_TRUE(small.Create(100, 50, 8, 0));
    model.CreateCheck(KoCreateChoice::kClipboard, &small);
    EXPECT_EQ(model.NextPage(kPageCreate), kPageFinish);
}

// Under terminal limits of 240 x 126 at 1 bit, Show offers only the monochrome mode.
// NewBitmapCheck refuses a width one past the maximum, a mode of -1 and an empty width, like the
// dialog's input check.
TEST(Assistant, NewBitmapPage) {
    KoAssistModel model;
    model.maxWidth = 240;
    model.maxHeight = 126;
    model.maxBits = 1;
    model.SetStart(nullptr);
    model.Show();
    EXPECT_EQ(model.Modes(), std::vector<int>{kStrMonochromeBitmap});
    EXPECT_TRUE(model.NewBitmapCheck("240", "126", 0, 0x00FF00));
    EXPECT_FALSE(model.NewBitmapCheck("241", "126", 0, 0));
    EXPECT_FALSE(model.NewBitmapCheck("240", "126", -1, 0));
    EXPECT_FALSE(model.NewBitmapCheck("", "126", 0, 0));

    // After NewBitmapCheck has accepted a size, a mode and a colour, MakeNewBitmap builds the
    // bitmap from them: 20 wide at 1 bit with a two-entry palette.
    ASSERT_TRUE(model.NewBitmapCheck("20", "10", 0, 0xFFFFFF));
    KoImage made;
    ASSERT_TRUE(model.MakeNewBitmap(made));
    EXPECT_EQ(made.Width(), 20);
    EXPECT_EQ(made.Bits(), 1);
    EXPECT_EQ(made.Palette().Count(), 2);

    // Raising maxBits after Show lets mode 1, the colour entry, pass, and the made bitmap is then
    // 8-bit with a palette of at most 256 entries.
    model.maxBits = 8;
    ASSERT_TRUE(model.NewBitmapCheck("20", "10", 1, 0x0000FF));
    ASSERT_TRUE(model.MakeNewBitmap(made));
    EXPECT_EQ(made.Bits(), 8);
    EXPECT_LE(made.Palette().Count(), 256);
    // The nearest red of the terminal's colours, all over.
    EXPECT_EQ(made.Pixel(5, 5), made.Pixel(0, 0));
    // The fill 0x0000FF carries red in the low byte. Every pixel gets the same palette colour,
    // with red above 0xC0 and green and blue at zero.
    EXPECT_GT(made.Pixel(5, 5) & 0xFF, 0xC0u);
    EXPECT_EQ(made.Pixel(5, 5) & 0xFFFF00, 0u);
}

// Default limits give a 640 x 480 template at 32 bits. 1-bit limits give a white template, 16 bits
// is kept as given, and a zero width is refused. SetStart(nullptr) leaves the model's width at
// kUnlimited, while SetStart with a template takes its width and bits.
TEST(Assistant, TemplateOfTheLimits) {
    KoImage image;
    ASSERT_TRUE(MakeAssistTemplate({}, image));
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 480);
    EXPECT_EQ(image.Bits(), 32);
    ASSERT_TRUE(MakeAssistTemplate({true, 240, 126, 1}, image));
    EXPECT_EQ(image.Width(), 240);
    EXPECT_EQ(image.Bits(), 1);
    EXPECT_EQ(image.Pixel(0, 0), kWhite);
    ASSERT_TRUE(MakeAssistTemplate({true, 320, 240, 16}, image));
    EXPECT_EQ(image.Bits(), 16);
    EXPECT_FALSE(MakeAssistTemplate({true, 0, 240, 8}, image));

    KoAssistModel model;
    model.SetStart(nullptr);
    EXPECT_EQ(model.width, kUnlimited);
    ASSERT_TRUE(MakeAssistTemplate({}, image));
    model.SetStart(&image);
    EXPECT_EQ(model.width, 640);
    EXPECT_EQ(model.bits, 32);
}

// Going back and forth through the pages gives the same result as going
// straight: every page works on a fresh copy of what the page before had.
TEST(Assistant, PageBitmapsDoNotDependOnThePath) {
    KoImage picture;
    // A 24-bit picture with a red stroke over the left half of row 3 gives the format step more
    // than one colour to reduce.
    ASSERT_TRUE(picture.Create(40, 20, 24, 0x3366CC));
    for (int32_t x = 0; x < 20; ++x)
        picture.SetPixel(x, 3, 0xFF0000);

    // Goes straight through size, format and finish, then formats the finish page's copy; colour
    // gives 8 bits and monochrome 1 bit.
    auto straight = [&](bool mono) {
        KoWizardBitmaps pages;
        pages.Set(picture);
        pages.Forward(kPageSize);
        pages.Forward(kPageFormat);
        // Leaving the format page works on the next page's copy.
        pages.Forward(kPageFinish);
        EXPECT_TRUE(ApplyFormat(pages.Current(), mono, 1));
        return pages.Current();
    };
    const KoImage color = straight(false);
    EXPECT_EQ(color.Bits(), 8);
    EXPECT_TRUE(straight(true).Bits() == 1);

    KoWizardBitmaps pages;
    pages.Set(picture);
    pages.Forward(kPageSize);
    pages.Forward(kPageFormat);
    pages.Forward(kPageFinish);  // Monochrome, Next
    // The detour first applies monochrome to the finish page's copy, then goes Back to the format
    // page, whose own bitmap is still the 24-bit picture. Going Forward again gives a fresh copy,
    // so the colour result matches the straight path exactly.
    ASSERT_TRUE(ApplyFormat(pages.Current(), true, 1));
    pages.Back(kPageFormat);  // Back: the format page's own bitmap again
    EXPECT_EQ(pages.Current().Bits(), 24);
    pages.Forward(kPageFinish);  // Color, Next
    ASSERT_TRUE(ApplyFormat(pages.Current(), false, 1));
    EXPECT_TRUE(pages.Current().SamePicture(color));
    // The pages hold one bitmap per page index from the first page up to finish.
    EXPECT_EQ(pages.Count(), static_cast<size_t>(kPageFinish) + 1);
}

// Each of the 3600 pixels gets a different colour. ApplyFormat in colour must bring both the
// palette and the colours actually used down to kAssistColors or fewer at 8 bits; monochrome gives
// 1 bit.
TEST(Assistant, FormatPageColours) {
    KoImage picture;
    ASSERT_TRUE(picture.Create(60, 60, 24, 0));
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x)
            picture.SetPixel(x, y,
                             static_cast<uint32_t>(x * 4) | static_cast<uint32_t>(y * 4) << 8 | 0x800000);
    KoImage color = picture;
    ASSERT_TRUE(ApplyFormat(color, false, 1));
    EXPECT_EQ(color.Bits(), 8);
    EXPECT_LE(color.Palette().Count(), kAssistColors);
    std::set<uint32_t> used;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 60; ++x)
            used.insert(color.Pixel(x, y));
    EXPECT_LE(used.size(), static_cast<size_t>(kAssistColors));
    KoImage mono = picture;
    ASSERT_TRUE(ApplyFormat(mono, true, 0));
    EXPECT_EQ(mono.Bits(), 1);
}

TEST(Assistant, TextsOfThePages) {
    // Every id in the range must have a text, apart from those the condition skips; three texts
    // are then checked word for word.
    for (int id = 800; id <= 854; ++id) {
        if ((id >= 823 && id <= 825) || id == 827 || id == 828 || id == 834 || id == 835) continue;
        EXPECT_FALSE(BitmapText(id).empty()) << id;
    }
    EXPECT_EQ(BitmapText(kStrKOVRABitmapEditorAssistant), "KOVRA Bitmap Editor Assistant");
    EXPECT_EQ(BitmapText(kStrColorBitmap), "Color Bitmap");
    EXPECT_EQ(BitmapText(kStrFinish), "&Finish");
}

}  // namespace
