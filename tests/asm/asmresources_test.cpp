// Resource blocks as object-file frames, against goldens written by hand for
// the 16-bit and the 8-bit target, and the keys a variable list leaves in the
// definition file.
#include <gtest/gtest.h>

#include <string>

#include "support/koprofile.h"
#include "tests/asm/asmframes.h"
#include "tests/asm/asmtestkit.h"
#include "tests/kit/bmpbuilder.h"

namespace {

// The pictures of resources.kas: a bitmap 10 x 2 and a font of four 8 x 2
// cells, two to a row.
void WritePictures16(KoAsmBench& bench) {
    KoBmpSpec logo;
    logo.width = 10;
    logo.height = 2;
    logo.rows = {std::string("\x0f\x00", 2), std::string("\xf0\x40", 2)};
    bench.dir.Write("logo.bmp", KoMakeBmp(logo));
    KoBmpSpec font;
    font.width = 16;
    font.height = 4;
    font.rows = {"\x81\x3c", "\x42\x18", std::string("\x24\x00", 2), "\x18\xff"};
    bench.dir.Write("font.bmp", KoMakeBmp(font));
}

TEST(AsmResourcesTest, FramesOfTheSixteenBitTarget) {
    KoPinnedClock clock;
    KoAsmBench bench;
    WritePictures16(bench);
    KoAssembleAndCompare(bench, "resources", "resources.kas", "resources.obj", "resources16.frames");
}

TEST(AsmResourcesTest, FramesOfTheEightBitTarget) {
    KoPinnedClock clock;
    KoAsmBench bench;
    KoBmpSpec rows;
    rows.width = 64;
    rows.height = 2;
    const std::string row = "\xff\xff\xff\xff\x5f\x5f\x5f\xf7";
    rows.rows = {row, row};
    bench.dir.Write("rows.bmp", KoMakeBmp(rows));
    KoAsmOptions narrow;
    narrow.wide = false;
    KoAssembleAndCompare(bench, "resources", "resources08.kas", "resources08.obj", "resources08.frames", narrow);
}

TEST(AsmResourcesTest, EightBitVariablesTakeNoColours) {
    KoAsmBench bench;
    KoAsmOptions narrow;
    narrow.wide = false;
    const KoAsmResult result =
        bench.Run("prog.kas", "v VARLST #1\nVARIABLE x EQU DATE, #64, #1, #2 COLORS #1\nv END\n", "prog.obj", narrow);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.log.size(), 1u);
    EXPECT_NE(result.log[0].find("Error 3018"), std::string::npos) << result.log[0];
}

TEST(AsmResourcesTest, VariablesGoToTheDefinitionFileWhenTheRunSucceeds) {
    KoAsmBench bench;
    KoAsmOptions options;
    options.definition = "prog.def";
    const char* source =
        "v VARLST #1\n"
        "VARIABLE Level@00 EQU DATE, #64, #1, #2\n"
        "VARIABLE Plain EQU TIME, #64, #2, #3\n"
        "v END\n";
    ASSERT_TRUE(bench.Run("prog.kas", source, "prog.obj", options).ok);
    const std::string def = bench.dir / "prog.def";
    KoProfile variables("Variable", def.c_str());
    char value[16];
    variables.GetString("Level", value, sizeof value, "");
    EXPECT_STREQ(value, "-1");
    variables.GetString("Plain", value, sizeof value, "");
    EXPECT_STREQ(value, "-1");
    variables.GetString("Level@00", value, sizeof value, "none");
    EXPECT_STREQ(value, "none");

    // A failed run leaves the definition file as it was.
    KoAsmBench failing;
    failing.dir.Write("prog.def", "[Variable]\n");
    failing.Run("prog.kas", "v VARLST #1\nVARIABLE Lost EQU DATE, #64, #1, #2\nVARIABLE y EQU NOPE, #1\nv END\n",
                "prog.obj", options);
    EXPECT_EQ(failing.dir.Read("prog.def"), "[Variable]\n");
}

TEST(AsmResourcesTest, ABitmapThatCannotBeReadEndsItsBlock) {
    KoAsmBench bench;
    bench.dir.Write("bad.bmp", "not a bitmap");
    // The lines after the bitmap are read outside any block.
    const KoAsmResult result =
        bench.Run("prog.kas", "b BITMAP #1, \"bad.bmp\"\ns SCREEN #2\ns END\n");
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.log.size(), 1u);
    EXPECT_EQ(result.log[0], "@DIR@/prog.kas [1,2] Error 3072: Bitmap has invalid file format!(b)");
}

TEST(AsmResourcesTest, APictureWithoutFolderIsFoundBesideTheSource) {
    KoAsmBench bench;
    KoBmpSpec dot;
    dot.rows = {"\x0f"};
    bench.dir.Write("dot.bmp", KoMakeBmp(dot));
    // The run's working folder is elsewhere; the name differs in letter case.
    const KoAsmResult result = bench.Run("prog.kas", "b BITMAP #1, \"Dot.BMP\"\n");
    EXPECT_TRUE(result.ok) << (result.log.empty() ? "" : result.log[0]);
}

}  // namespace
