// The palette editor's "From Bitmap" and the assembler's picture import read
// bitmaps with one reader: on every header form they refuse the same files
// for the same reason. What each does with a bit count it cannot use (the
// terminal shows 1 and 8 bits, a palette needs a colour table) is its own.
#include <gtest/gtest.h>

#include <string>

#include "editors/palette/model/kobmppalette.h"
#include "support/messages.h"
#include "tests/kit/bmpforms.h"
#include "tests/kit/tempdir.h"
#include "toolchain/asm/kobitmapreader.h"

namespace {

// The reader's kind behind an importer's message number.
KoBmpError KindOf(uint16_t code) {
    switch (code) {
        case 0:
            return KoBmpError::kNone;
        case kMsgAsmCannotOpen:
            return KoBmpError::kOpen;
        case kMsgAsmFileAccess:
            return KoBmpError::kAccess;
        case kMsgAsmBitmapColors:
            return KoBmpError::kColors;
        default:
            return KoBmpError::kFormat;
    }
}

// The file cannot be read or is no bitmap the reader accepts.
bool Refused(KoBmpError kind) {
    return kind == KoBmpError::kOpen || kind == KoBmpError::kAccess || kind == KoBmpError::kFormat;
}

struct Answers {
    uint16_t assembler;
    KoBmpError palette;
    bool hasPalette;
};

Answers Ask(const std::string& path) {
    const KoBitmapReader picture(true, path);
    KoBmpError why = KoBmpError::kNone;
    const bool hasPalette = KoPalEdt::ReadBitmapPalette(path, &why).has_value();
    return {picture.ErrorCode(), why, hasPalette};
}

class BitmapFormsAgree : public testing::TestWithParam<KoBmpForm> {};

TEST_P(BitmapFormsAgree, AssemblerAndPaletteEditor) {
    const KoBmpForm& form = GetParam();
    KoTempDir dir;
    const Answers a = Ask(dir.Write("form.bmp", form.bytes));
    EXPECT_EQ(a.assembler, form.assembler);
    EXPECT_EQ(a.palette, form.palette);
    EXPECT_EQ(a.hasPalette, form.palette == KoBmpError::kNone);
    // Accepted or refused alike, and refused for the same reason.
    EXPECT_EQ(Refused(KindOf(a.assembler)), Refused(a.palette));
    if (Refused(a.palette)) {
        EXPECT_EQ(KindOf(a.assembler), a.palette);
    }
    // Either refuses the file only where the reader does.
    EXPECT_EQ(Refused(form.reader), Refused(a.palette));
}

INSTANTIATE_TEST_SUITE_P(Bmp, BitmapFormsAgree, testing::ValuesIn(KoBmpForms()),
                         [](const testing::TestParamInfo<KoBmpForm>& info) {
                             return std::string(info.param.name);
                         });

TEST(BitmapFormsAgreeTest, MissingFileAndFolder) {
    KoTempDir dir;
    for (const std::string& path : {dir / "missing.bmp", dir.path()}) {
        const Answers a = Ask(path);
        EXPECT_EQ(a.assembler, kMsgAsmCannotOpen) << path;
        EXPECT_EQ(a.palette, KoBmpError::kOpen) << path;
    }
}

TEST(BitmapFormsAgreeTest, BothReadTheSameColourTable) {
    KoBmpSpec spec = KoBmpFormPicture(8);
    spec.colorsUsed = 7;
    KoTempDir dir;
    const std::string path = dir.Write("grey.bmp", KoMakeBmp(spec));
    const auto palette = KoPalEdt::ReadBitmapPalette(path);
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->Count(), 7);
    EXPECT_EQ(palette->At(6), (Kovra::KoPaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(palette->At(3), (Kovra::KoPaletteEntry{127, 127, 127, 0}));
    const KoBitmapReader picture(true, path);
    EXPECT_TRUE(picture.Good());
}

}  // namespace
