// What Copy puts on the clipboard port and what Paste takes from it, on the
// clipboard in memory.
#include <gtest/gtest.h>

#include "editors/common/koclipboard.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalettecopy.h"
#include "editors/palette/model/kopalettedata.h"
#include "tests/editors/palette/paltest.h"

namespace {

using namespace KoPalEdt;

using paltest::RedPalette;

TEST(PaletteClipboardPort, OnePaletteGoesOnInFourFormats) {
    std::unique_ptr<KoPaletteData> red = RedPalette();
    KoPalClipTexts texts{"{{Palette:\r\nx", "Red\r\n", "Red\r\n", 1, red.get()};
    Kovra::KoMemClipboard clip;
    clip.Put(99, "stale");
    ASSERT_TRUE(PutOnClipboard(clip, texts));
    EXPECT_FALSE(clip.HasFormat(99));  // the clipboard was cleared
    EXPECT_EQ(clip.GetText(kCfPrivate), texts.privateText);
    EXPECT_EQ(clip.GetText(kCfCsv), texts.csv);
    EXPECT_EQ(clip.GetText(kCfText), texts.text);
    // The colours as palette bytes, zero bytes and all.
    const std::optional<std::string> bytes = clip.GetBytes(kCfPalette);
    ASSERT_TRUE(bytes);
    const std::optional<Kovra::KoLogPalette> colors = Kovra::KoLogPalette::FromBytes(*bytes);
    ASSERT_TRUE(colors);
    ASSERT_EQ(colors->Count(), 2);
    EXPECT_EQ(colors->At(0).red, 255);

    // Two palettes (or a group) give no palette bytes.
    texts.paletteCount = 2;
    ASSERT_TRUE(PutOnClipboard(clip, texts));
    EXPECT_FALSE(clip.HasFormat(kCfPalette));
    EXPECT_TRUE(ClipboardHasPalettes(clip));
}

TEST(PaletteClipboardPort, PasteTakesThePrivateTextBeforeThePaletteBytes) {
    std::unique_ptr<KoPaletteData> red = RedPalette();
    const std::string bytes = red->CreatePaletteHandle()->ToBytes();
    Kovra::KoMemClipboard clip;
    EXPECT_FALSE(ClipboardHasPalettes(clip));
    EXPECT_FALSE(ReadClipboard(clip));

    clip.Put(kCfText, "Red");  // plain text alone is nothing to paste
    EXPECT_FALSE(ClipboardHasPalettes(clip));
    EXPECT_FALSE(ReadClipboard(clip));

    clip.Put(kCfPalette, bytes);
    ASSERT_TRUE(ClipboardHasPalettes(clip));
    std::optional<KoPalClipPaste> paste = ReadClipboard(clip);
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->lines.Text("|"), std::string(kBlockStart) + "|" + kBlockEnd + "|");
    ASSERT_TRUE(paste->palette);
    EXPECT_EQ(paste->palette->Count(), 2);

    clip.Put(kCfPrivate, "{{Group: G\r\nGroup}}\r\n");
    paste = ReadClipboard(clip);
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->lines.Text("|"), "{{Group: G|Group}}|");
    EXPECT_FALSE(paste->palette);

    // Palette bytes that are none: nothing to paste.
    Kovra::KoMemClipboard junk;
    junk.Put(kCfPalette, "xy");
    EXPECT_TRUE(ClipboardHasPalettes(junk));
    EXPECT_FALSE(ReadClipboard(junk));
}

}  // namespace
