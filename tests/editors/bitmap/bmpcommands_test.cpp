// The image commands' table and runner, driven through a fake dialogs port.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/model/koimagecommands.h"
#include "tests/editors/bitmap/bmptest.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoBmpEdt;
using namespace bmptest;
using Kind = KoCommandOutcome::Kind;

// Answers every dialog as a test says and records what each opened with.
class FakeDialogs : public KoImageDialogs {
public:
    // When false, every Ask method reports cancel and leaves its arguments as given, except
    // AskText and the two file dialogs, which still write.
    bool ok = true;
    // Values the dialogs return (unset: confirm what they opened with).
    std::optional<KoOpValues> values;
    // Trim rectangle as left, top, width and height. It is written back only when setTrim is set;
    // otherwise the dialog confirms what it opened with.
    std::array<int32_t, 4> trim{};
    bool setTrim = false;
    // Width and height written back only when setSize is set.
    std::array<int32_t, 2> size{};
    bool setSize = false;
    // Threshold text AskText returns; "0" matches the value the dialog is expected to open with.
    std::string text = "0";
    // Path that both file dialogs write back, whether or not they confirm.
    std::string path;

    // Counts every dialog call, so a test can show that no dialog opened.
    int asked = 0;
    // Copies of what each dialog received, taken before any overwrite, to check what the runner
    // proposed.
    KoOpValues openedWith;
    std::array<int32_t, 4> trimOpenedWith{};
    std::array<int32_t, 2> sizeOpenedWith{};

    bool AskValues(const KoImageCommand&, const KoImage&, KoOpValues& v) override {
        ++asked;
        openedWith = v;
        // Values are replaced only on confirm with `values` set, so a reset `values` confirms the
        // runner's proposal unchanged.
        if (ok && values) v = *values;
        return ok;
    }
    bool AskTrim(int32_t& l, int32_t& t, int32_t& w, int32_t& h) override {
        ++asked;
        trimOpenedWith = {l, t, w, h};
        if (ok && setTrim) l = trim[0], t = trim[1], w = trim[2], h = trim[3];
        return ok;
    }
    bool AskSize(int32_t& w, int32_t& h) override {
        ++asked;
        sizeOpenedWith = {w, h};
        if (ok && setSize) w = size[0], h = size[1];
        return ok;
    }
    // Besides answering, it checks that Auto Trim asks with its caption and prompt texts and
    // proposes "0".
    bool AskText(int caption, int prompt, std::string& t) override {
        ++asked;
        EXPECT_EQ(BitmapText(caption), "Auto Trim");
        EXPECT_EQ(BitmapText(prompt), "&Threshold");
        EXPECT_EQ(t, "0");
        t = text;
        return ok;
    }
    // Both file dialogs answer from the same path field.
    bool AskImageFile(std::string& p) override {
        ++asked;
        p = path;
        return ok;
    }
    bool AskPaletteSource(std::string& p) override {
        ++asked;
        p = path;
        return ok;
    }
};

// Looks a command up by its menu item name. A missing item is reported as a test failure naming
// the item.
const KoImageCommand& Command(const char* item) {
    const KoImageCommand* c = FindImageCommand(item);
    EXPECT_NE(c, nullptr) << item;
    return *c;
}

// A 240 x 126 picture of 8 bits with a four-colour palette and a pattern.
KoImage Bitmap240() {
    // Entries 0 to 3 are black, white, red and blue.
    Kovra::KoLogPalette palette(4);
    palette.Set(0, Kovra::KoPaletteEntry::FromValue(kBlack));
    palette.Set(1, Kovra::KoPaletteEntry::FromValue(kWhite));
    palette.Set(2, Kovra::KoPaletteEntry::FromValue(kRed));
    palette.Set(3, Kovra::KoPaletteEntry::FromValue(kBlue));
    std::vector<uint8_t> indexes;
    for (int y = 0; y < 126; ++y)
        for (int x = 0; x < 240; ++x)
            indexes.push_back(static_cast<uint8_t>((x / 7 + y / 5) % 4));
    KoImage image;
    image.AssignIndexed(240, 126, 8, palette, indexes);
    return image;
}

// Across the table, item names and caption ids are unique. A title id is present exactly for the
// dialog kinds listed below. A command is unavailable exactly when its state is not kShown.
TEST(ImageCommandsTest, TheTableNamesEachItemOnceWithItsTexts) {
    std::set<std::string> items;
    std::set<int> captions;
    for (const KoImageCommand& c : ImageCommands()) {
        EXPECT_TRUE(items.insert(c.item).second) << c.item;
        EXPECT_TRUE(captions.insert(c.captionId).second) << c.item;
        const bool family = c.dialog == KoDialogKind::kValue || c.dialog == KoDialogKind::kAngle ||
                            c.dialog == KoDialogKind::kSize || c.dialog == KoDialogKind::kColorRes ||
                            c.dialog == KoDialogKind::kGamma || c.dialog == KoDialogKind::kRange ||
                            c.dialog == KoDialogKind::kNoise || c.dialog == KoDialogKind::kEmboss ||
                            c.dialog == KoDialogKind::kDirection;
        EXPECT_EQ(family, c.titleId != 0) << c.item;
        EXPECT_EQ(c.state != KoCommandState::kShown, c.dialog == KoDialogKind::kUnavailable) << c.item;
    }
    EXPECT_EQ(BitmapText(Command("ImageBrightness").titleId), "Change Brightness");
    EXPECT_EQ(BitmapText(Command("ImageBrightness").labelIds[0]), "Brightness (percent)");
    std::vector<std::string> laplace;
    // Laplace's choice ids resolve to eight texts in this order, the second carrying an
    // accelerator mark.
    for (const int id : Command("ImageLaplace").choiceIds)
        laplace.push_back(BitmapText(id));
    EXPECT_EQ(laplace, (std::vector<std::string>{"Diagonal", "&Horizontal", "Vertical", "Left to Right",
                                                 "Right to Left", "Filter 1", "Filter 2", "Filter 3"}));
    // One disabled entry, one hidden entry, and an unknown item that yields nullptr.
    EXPECT_EQ(Command("ImageColorGrayscale12").state, KoCommandState::kDisabled);
    EXPECT_EQ(Command("ImageErosion").state, KoCommandState::kHidden);
    EXPECT_EQ(FindImageCommand("ImageNothing"), nullptr);
}

TEST(ImageCommandsTest, WithoutABitmapNothingHappens) {
    KoImageCommandRunner runner;
    FakeDialogs dialogs;
    const KoImage floater = Direct(24, {{kRed}});
    for (const KoImageCommand& c : ImageCommands()) {
        // The braced pair gives the background colour and the floater. Even with a floater, an
        // empty image must give kNothing, no message and no dialog for every command.
        const KoCommandOutcome out = runner.Run(KoImage(), c, dialogs, {0xFFFFFF, &floater});
        EXPECT_EQ(out.kind, Kind::kNothing) << c.item;
        EXPECT_EQ(out.messageId, 0) << c.item;
    }
    EXPECT_EQ(dialogs.asked, 0);
}

TEST(ImageCommandsTest, TurnsAndDialogFamilies) {
    KoImageCommandRunner runner;
    FakeDialogs dialogs;
    const KoImage bitmap = Bitmap240();
    // Rotate 90 needs no dialog and swaps width and height.
    KoCommandOutcome out = runner.Run(bitmap, Command("ImageRotate90"), dialogs);
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Width(), 126);
    EXPECT_EQ(out.image.Height(), 240);

    // Brightness cancelled: no new bitmap, but the undo step.
    dialogs.ok = false;
    // A cancelled value dialog gives kUnchanged with no message. On first opening, the value is 0.
    out = runner.Run(bitmap, Command("ImageBrightness"), dialogs);
    EXPECT_EQ(out.kind, Kind::kUnchanged);
    EXPECT_EQ(out.messageId, 0);
    EXPECT_EQ(dialogs.openedWith.value, 0);

    // Confirmed values come back at the next opening; the size dialogs
    // open with the bitmap's own size whatever was confirmed.
    dialogs.ok = true;
    KoOpValues v;
    v.value = 40;
    dialogs.values = v;
    // After 40 is confirmed, the runner remembers it per command: brightness reopens at 40 while
    // contrast still opens at 0.
    out = runner.Run(bitmap, Command("ImageBrightness"), dialogs);
    EXPECT_EQ(out.kind, Kind::kChanged);
    // Resetting `values` makes later dialogs confirm what they opened with.
    dialogs.values.reset();
    runner.Run(bitmap, Command("ImageBrightness"), dialogs);
    EXPECT_EQ(dialogs.openedWith.value, 40);
    runner.Run(bitmap, Command("ImageContrast"), dialogs);
    EXPECT_EQ(dialogs.openedWith.value, 0);

    v = KoOpValues();
    v.width = 50;
    v.height = 20;
    dialogs.values = v;
    // Resize opens with the picture's own size. Run again on the 50 x 20 result, it opens with 50
    // x 20.
    out = runner.Run(bitmap, Command("ImageResize"), dialogs);
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Width(), 50);
    EXPECT_EQ(dialogs.openedWith.width, 240);
    runner.Run(out.image, Command("ImageResize"), dialogs);
    EXPECT_EQ(dialogs.openedWith.width, 50);
    EXPECT_EQ(dialogs.openedWith.height, 20);

    // A refused value: message 169 with the reason, no new bitmap.
    v = KoOpValues();
    v.width = 0;
    v.height = 10;
    dialogs.values = v;
    // A zero width is refused after the dialog. Unlike a refused trim, the outcome is kUnchanged,
    // with the cannot-execute message and the reason as argument.
    out = runner.Run(bitmap, Command("ImageResample"), dialogs);
    EXPECT_EQ(out.kind, Kind::kUnchanged);
    EXPECT_EQ(out.messageId, kMsgCannotExecuteTheCommand);
    EXPECT_EQ(out.argument, "the size 0 x 10 is not possible");

    // The colour-resolution dialog opens with the bitmap's depth; noise
    // gets a new seed each time.
    dialogs.values.reset();
    // The colour-resolution dialog proposes the bitmap's own depth of 8.
    runner.Run(bitmap, Command("ImageColorRes"), dialogs);
    EXPECT_EQ(dialogs.openedWith.bits, 8);
    // Two noise runs in a row propose different seeds.
    runner.Run(bitmap, Command("ImageAddNoise"), dialogs);
    const uint32_t seed = dialogs.openedWith.seed;
    runner.Run(bitmap, Command("ImageAddNoise"), dialogs);
    EXPECT_NE(dialogs.openedWith.seed, seed);
}

TEST(ImageCommandsTest, InsertDimensionsAndChangeSize) {
    KoImageCommandRunner runner;
    FakeDialogs dialogs;
    const KoImage bitmap = Bitmap240();
    // Trim Edit opens with the whole picture as 0, 0, 240 by 126. Confirming it unchanged still
    // gives kChanged, with an equal picture.
    KoCommandOutcome out = runner.Run(bitmap, Command("ImageTrimEdit"), dialogs);
    EXPECT_EQ(dialogs.trimOpenedWith, (std::array<int32_t, 4>{0, 0, 240, 126}));
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_TRUE(out.image.SamePicture(bitmap));

    dialogs.setTrim = true;
    // A 100 x 50 crop from (10, 5) maps (0, 0) to (10, 5) and (99, 49) to (109, 54).
    dialogs.trim = {10, 5, 100, 50};
    out = runner.Run(bitmap, Command("ImageTrimEdit"), dialogs);
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Width(), 100);
    EXPECT_EQ(out.image.Height(), 50);
    EXPECT_EQ(out.image.Index(0, 0), bitmap.Index(10, 5));
    EXPECT_EQ(out.image.Index(99, 49), bitmap.Index(109, 54));

    // Three refused rectangles: zero width, one past the right edge (200 + 41 = 241 > 240), and a
    // negative left. Each gives kNothing with the cannot-execute message; the last argument names
    // the rectangle.
    for (const auto rect : {std::array<int32_t, 4>{0, 0, 0, 10}, std::array<int32_t, 4>{200, 0, 41, 10},
                            std::array<int32_t, 4>{-1, 0, 10, 10}}) {
        dialogs.trim = rect;
        out = runner.Run(bitmap, Command("ImageTrimEdit"), dialogs);
        EXPECT_EQ(out.kind, Kind::kNothing);
        EXPECT_EQ(out.messageId, kMsgCannotExecuteTheCommand);
    }
    EXPECT_EQ(out.argument, "the rectangle -1, 0, 10 x 10 does not lie within the picture");
    // Cancelling Trim Edit or Change Size gives kNothing.
    dialogs.ok = false;
    EXPECT_EQ(runner.Run(bitmap, Command("ImageTrimEdit"), dialogs).kind, Kind::kNothing);
    EXPECT_EQ(runner.Run(bitmap, Command("ImageChangeSize"), dialogs).kind, Kind::kNothing);

    dialogs.ok = true;
    dialogs.setSize = true;
    dialogs.size = {300, 100};
    // Growing to 300 x 100 fills columns 240 to 299 with the given blue and keeps column 239 and
    // the palette. Height 100 is below 126, so rows are dropped.
    out = runner.Run(bitmap, Command("ImageChangeSize"), dialogs, {kBlue, nullptr});
    EXPECT_EQ(dialogs.sizeOpenedWith, (std::array<int32_t, 2>{240, 126}));
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Width(), 300);
    EXPECT_EQ(out.image.Height(), 100);
    EXPECT_EQ(out.image.Palette(), bitmap.Palette());
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 240; x < 300; ++x)
            ASSERT_EQ(out.image.Pixel(x, y), kBlue) << x << "," << y;
        EXPECT_EQ(out.image.Index(239, y), bitmap.Index(239, y));
    }
    // A zero width is refused with kNothing and the cannot-execute message.
    dialogs.size = {0, 100};
    out = runner.Run(bitmap, Command("ImageChangeSize"), dialogs);
    EXPECT_EQ(out.kind, Kind::kNothing);
    EXPECT_EQ(out.messageId, kMsgCannotExecuteTheCommand);
}

TEST(ImageCommandsTest, AutoTrimAndToRegion) {
    KoImageCommandRunner runner;
    FakeDialogs dialogs;
    // A white frame of 2 around a 3 x 2 red block.
    std::vector<uint32_t> colors;
    // A 7 x 6 picture with red at x 2 to 4 and y 2 to 3, all else white.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x)
            colors.push_back(x >= 2 && x < 5 && y >= 2 && y < 4 ? kRed : kWhite);
    KoImage framed;
    framed.AssignDirect(7, 6, 24, colors);
    // With threshold "0", Auto Trim cuts the white border down to the 3 x 2 red block.
    KoCommandOutcome out = runner.Run(framed, Command("ImageAutoTrim"), dialogs);
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Width(), 3);
    EXPECT_EQ(out.image.Height(), 2);
    // Thresholds that are not a plain non-negative number end with kNothing and no message.
    for (const char* text : {"5x", "", "x", "-1"}) {
        dialogs.text = text;
        out = runner.Run(framed, Command("ImageAutoTrim"), dialogs);
        EXPECT_EQ(out.kind, Kind::kNothing) << text;
        EXPECT_EQ(out.messageId, 0) << text;
    }
    EXPECT_EQ(ParseThreshold("12"), 12);
    // A number beyond range gives nullopt rather than a wrapped value.
    EXPECT_EQ(ParseThreshold("99999999999"), std::nullopt);

    // To Region does nothing without a floater. With a 20 x 30 floater, the picture takes the
    // floater's size and the outcome asks to drop the floater.
    EXPECT_EQ(runner.Run(framed, Command("ImageMaskTrim"), dialogs).kind, Kind::kNothing);
    KoImage floater;
    floater.Create(20, 30, 24, kGreen);
    out = runner.Run(framed, Command("ImageMaskTrim"), dialogs, {kWhite, &floater});
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Width(), 20);
    EXPECT_EQ(out.image.Height(), 30);
    EXPECT_TRUE(out.dropFloater);
}

TEST(ImageCommandsTest, PaletteCommands) {
    KoTempDir dir;
    KoImageCommandRunner runner;
    FakeDialogs dialogs;
    const KoImage bitmap = Direct(24, {{kRed, kGreen, kBlue, kWhite}});

    KoImage four;
    four.Create(2, 2, 4, kBlack);
    // The 4-bit file carries a palette; the 24-bit file has none.
    ASSERT_TRUE(SaveBitmapImage(dir / "four.bmp", four));
    KoImage deep = bitmap;
    ASSERT_TRUE(SaveBitmapImage(dir / "deep.bmp", deep));

    dialogs.path = dir / "four.bmp";
    // Taking the palette of the 4-bit file gives an 8-bit picture with its 16 entries.
    KoCommandOutcome out = runner.Run(bitmap, Command("ImagePaletteFromImageFile"), dialogs);
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Bits(), 8);
    EXPECT_EQ(out.image.Palette().Count(), 16);
    dialogs.path = dir / "deep.bmp";
    out = runner.Run(bitmap, Command("ImagePaletteFromImageFile"), dialogs);
    EXPECT_EQ(out.kind, Kind::kNothing);
    EXPECT_EQ(out.messageId, kMsgSourceFileHasNoPalette);
    EXPECT_EQ(out.argument, dir / "deep.bmp");
    dialogs.path = dir / "gone.bmp";
    out = runner.Run(bitmap, Command("ImagePaletteFromImageFile"), dialogs);
    EXPECT_EQ(out.messageId, kMsgOpenFile);
    dialogs.path = "";
    out = runner.Run(bitmap, Command("ImagePaletteFromImageFile"), dialogs);
    EXPECT_EQ(out.argument, "???");

    // colors.kpa reads colors.kas; without it nothing happens.
    dialogs.path = dir / "colors.kpa";
    out = runner.Run(bitmap, Command("ImagePaletteFromKovraPalette"), dialogs);
    EXPECT_EQ(out.kind, Kind::kNothing);
    EXPECT_EQ(out.messageId, 0);
    // One DEFINE gives entry 1 as red. The resulting palette has 256 entries with entry 1 red.
    dir.Write("colors.kas", "Colors\tPALETTE #1\n\tDEFINE\tRed\tEQU\t#1,#255,#0,#0,#0\nColors\tEND\n");
    out = runner.Run(bitmap, Command("ImagePaletteFromKovraPalette"), dialogs);
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Palette().Count(), 256);
    EXPECT_EQ(out.image.Palette().At(1).Value(), kRed);

    // The monochrome terminal palette gives 1 bit. The actual 750 palette gives 8 bits with at
    // most 222 entries.
    out = runner.Run(bitmap, Command("ImagePaletteTerminalMonochrom"), dialogs);
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Bits(), 1);
    out = runner.Run(bitmap, Command("ImagePaletteTerminal750Actual"), dialogs);
    ASSERT_EQ(out.kind, Kind::kChanged);
    EXPECT_EQ(out.image.Bits(), 8);
    EXPECT_LE(out.image.Palette().Count(), 222);
}

TEST(ImageCommandsTest, AllPicturesSkipsATabAndKeepsTheOthersInPlace) {
    std::vector<uint32_t> a, c;
    for (int i = 0; i < 300; ++i) {
        // The first picture varies in its two low bytes. The third varies in bits 16 to 23 and
        // keeps its low byte at 0x40.
        a.push_back(static_cast<uint32_t>(i % 256) | static_cast<uint32_t>(i * 3 % 256) << 8);
        c.push_back(static_cast<uint32_t>(i * 7 % 256) << 16 | 0x40);
    }
    KoImage first, third;
    first.AssignDirect(30, 10, 24, a);
    third.AssignDirect(20, 15, 24, c);
    // One result per slot: a null slot gives nullopt, and the others keep their widths and share
    // one palette of at most 222 entries.
    const std::vector<std::optional<KoImage>> result = TerminalPaletteForAll({&first, nullptr, &third});
    ASSERT_EQ(result.size(), 3u);
    ASSERT_TRUE(result[0] && result[2]);
    EXPECT_FALSE(result[1]);
    EXPECT_EQ(result[0]->Width(), 30);
    EXPECT_EQ(result[2]->Width(), 20);
    EXPECT_EQ(result[0]->Bits(), 8);
    EXPECT_EQ(result[0]->Palette(), result[2]->Palette());
    EXPECT_LE(result[0]->Palette().Count(), 222);
    // Each keeps its own picture: the third is mostly blue, the first not.
    EXPECT_GT((result[2]->Pixel(5, 5) >> 16) & 0xFF, result[2]->Pixel(5, 5) & 0xFF);
    EXPECT_TRUE(TerminalPaletteForAll({nullptr})[0] == std::nullopt);
}

// A main window of tabs with one-step undo each.
class FakeWindow : public KoImageCommandTarget {
public:
    // Each tab holds its picture and one undo copy. copyFails makes TabImage return null for that
    // tab.
    struct Tab {
        std::optional<KoImage> image;
        std::optional<KoImage> undo;
        bool copyFails = false;
    };
    std::vector<Tab> tabs;
    int active = 0;
    int begun = 0;
    int ended = 0;
    std::vector<std::pair<int, std::string>> messages;
    const KoImage* floater = nullptr;
    bool floaterDropped = false;

    // Null when the active index is past the tabs or the active tab has no picture.
    const KoImage* ActiveImage() override {
        return active < static_cast<int>(tabs.size()) && tabs[static_cast<size_t>(active)].image
                   ? &*tabs[static_cast<size_t>(active)].image
                   : nullptr;
    }
    // Stores the current picture as the undo step, so `begun` and the undo copy show whether a
    // command started.
    void BeginCommand() override {
        ++begun;
        Current().undo = Current().image;
    }
    void SetActiveImage(KoImage image) override { Current().image = std::move(image); }
    void EndCommand() override { ++ended; }
    void ShowMessage(int id, const std::string& argument) override { messages.emplace_back(id, argument); }
    uint32_t BackgroundColor() override { return kBlue; }
    const KoImage* Floater() override { return floater; }
    void DropFloater() override { floaterDropped = true; }
    int TabCount() override { return static_cast<int>(tabs.size()); }
    // Handing out a tab's picture also stores its undo copy. A failing or empty tab returns null
    // and gets no undo copy.
    const KoImage* TabImage(int i) override {
        Tab& tab = tabs[static_cast<size_t>(i)];
        if (tab.copyFails || !tab.image) return nullptr;
        tab.undo = tab.image;
        return &*tab.image;
    }
    bool SetTabImage(int i, KoImage image) override {
        tabs[static_cast<size_t>(i)].image = std::move(image);
        return true;
    }
    // Swapping restores the picture from before the last command.
    void Undo() { std::swap(Current().image, Current().undo); }
    Tab& Current() { return tabs[static_cast<size_t>(active)]; }
};

TEST(ImageCommandsTest, MenuCommandsThroughTheMainWindow) {
    FakeWindow window;
    window.tabs.resize(1);
    window.tabs[0].image = Bitmap240();
    KoImageCommandRunner runner;
    FakeDialogs dialogs;
    // Rotate 90 goes to the active tab inside one begin and end pair, and undo restores the
    // original.
    ASSERT_TRUE(RunImageCommand(window, runner, dialogs, "ImageRotate90"));
    EXPECT_EQ(window.tabs[0].image->Width(), 126);
    EXPECT_EQ(window.tabs[0].image->Height(), 240);
    EXPECT_EQ(window.begun, 1);
    EXPECT_EQ(window.ended, 1);
    window.Undo();
    EXPECT_TRUE(window.tabs[0].image->SamePicture(Bitmap240()));

    // Brightness cancelled: unchanged, one undo step.
    window.tabs[0].undo.reset();
    dialogs.ok = false;
    // A cancelled brightness still begins a command and leaves an undo step, with the picture
    // unchanged.
    RunImageCommand(window, runner, dialogs, "ImageBrightness");
    EXPECT_EQ(window.begun, 2);
    ASSERT_TRUE(window.tabs[0].undo);
    EXPECT_TRUE(window.tabs[0].image->SamePicture(Bitmap240()));

    // A refused rectangle: message 169, bitmap and undo state unchanged.
    window.tabs[0].undo.reset();
    dialogs.ok = true;
    dialogs.setTrim = true;
    dialogs.trim = {0, 0, 0, 10};
    // A refused rectangle begins no command and leaves no undo step. Exactly one message is shown.
    RunImageCommand(window, runner, dialogs, "ImageTrimEdit");
    EXPECT_EQ(window.begun, 2);
    EXPECT_FALSE(window.tabs[0].undo);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].first, kMsgCannotExecuteTheCommand);
    EXPECT_TRUE(window.tabs[0].image->SamePicture(Bitmap240()));

    // Change Size takes the palette bar's background; To Region the floater.
    dialogs.setSize = true;
    dialogs.size = {300, 100};
    // Change Size fills with the window's background colour, so (299, 0) reads blue.
    RunImageCommand(window, runner, dialogs, "ImageChangeSize");
    EXPECT_EQ(window.tabs[0].image->Pixel(299, 0), kBlue);
    KoImage floater;
    floater.Create(20, 30, 8, kWhite);
    window.floater = &floater;
    // To Region takes the window's floater and asks the window to drop it.
    RunImageCommand(window, runner, dialogs, "ImageMaskTrim");
    EXPECT_EQ(window.tabs[0].image->Width(), 20);
    EXPECT_TRUE(window.floaterDropped);

    // An item outside the image commands returns false.
    EXPECT_FALSE(RunImageCommand(window, runner, dialogs, "MainMenuFileOpen"));

    // Without a bitmap every command does nothing and shows nothing.
    FakeWindow empty;
    // One tab with no picture: no command begins and no message is shown for any item.
    empty.tabs.resize(1);
    for (const KoImageCommand& c : ImageCommands())
        RunImageCommand(empty, runner, dialogs, c.item);
    EXPECT_EQ(empty.begun, 0);
    EXPECT_TRUE(empty.messages.empty());
}

TEST(ImageCommandsTest, AllPicturesOverThreeTabsWithTheMiddleOneSkipped) {
    FakeWindow window;
    window.tabs.resize(3);
    // Three tabs 20, 21 and 22 pixels wide. Tab t shifts its varying byte by t bytes, so tab 2
    // varies in bits 16 to 23.
    for (int t = 0; t < 3; ++t) {
        std::vector<uint32_t> colors;
        for (int i = 0; i < (20 + t) * 20; ++i)
            colors.push_back(static_cast<uint32_t>((i * (t + 3)) % 256) << (8 * t) |
                             static_cast<uint32_t>(i % 7));
        KoImage image;
        image.AssignDirect(20 + t, 20, 24, colors);
        window.tabs[static_cast<size_t>(t)].image = image;
    }
    // The middle tab's copy fails, so All must skip it.
    window.tabs[1].copyFails = true;
    const KoImage middle = *window.tabs[1].image;
    KoImageCommandRunner runner;
    FakeDialogs dialogs;
    // The skipped tab keeps its picture and gets no undo. The other two share one palette, keep
    // their sizes and get undo copies. One end call covers the whole run.
    RunImageCommand(window, runner, dialogs, "ImagePaletteTerminal750All");
    EXPECT_EQ(window.tabs[0].image->Width(), 20);
    EXPECT_EQ(window.tabs[2].image->Width(), 22);
    EXPECT_EQ(window.tabs[0].image->Bits(), 8);
    EXPECT_EQ(window.tabs[0].image->Palette(), window.tabs[2].image->Palette());
    EXPECT_LE(window.tabs[0].image->Palette().Count(), 222);
    EXPECT_TRUE(window.tabs[1].image->SamePicture(middle));
    EXPECT_TRUE(window.tabs[0].undo && window.tabs[2].undo);
    EXPECT_FALSE(window.tabs[1].undo);
    // The third tab's picture is mostly blue, the first's red.
    EXPECT_GT((window.tabs[2].image->Pixel(10, 10) >> 16) & 0xFF, 0u);
    EXPECT_EQ(window.ended, 1);
}

}  // namespace
