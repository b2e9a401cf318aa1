// The palette editor's command line: switches, the file argument, and the
// palette and bitmap the environment's commands name.
#include "editors/palette/model/kopalettecmdline.h"

#include <gtest/gtest.h>

#include "tests/kit/tempdir.h"

namespace {

using namespace KoPalEdt;

TEST(PaletteCmdLine, SwitchesAndTheFirstFile) {
    const KoPalCmdLine cmd = ParsePaletteCmdLine(
        {"-KOVRA", "/p/x.kpf", "-palette=Palette3", "-bitmap=logo.bmp", "-command=adapt", "y.kpf"});
    EXPECT_TRUE(cmd.environment);
    EXPECT_EQ(cmd.palette, "Palette3");
    EXPECT_EQ(cmd.bitmap, "logo.bmp");
    EXPECT_EQ(cmd.command, "ADAPT");
    ASSERT_TRUE(cmd.file);
    EXPECT_EQ(*cmd.file, "/p/x.kpf");  // a leading "/" is a path; letter case kept

    const KoPalCmdLine plain = ParsePaletteCmdLine({"-command=", "-def=p.def"});
    EXPECT_FALSE(plain.environment);
    EXPECT_EQ(plain.command, "");
    EXPECT_FALSE(plain.file);

    EXPECT_EQ(CommandOfWord("ADAPT"), kCommandAdapt);
    EXPECT_EQ(CommandOfWord("CLOSE"), kCommandClose);
    EXPECT_EQ(CommandOfWord("close"), 0);  // upper-cased before
    EXPECT_EQ(CommandOfWord("SAVE"), 0);
}

TEST(PaletteCmdLine, PaletteAndBitmapOfTheCompanionFile) {
    KoTempDir dir;
    const std::string def = dir.Write("p.def", "[Screen]\nMain=1\n");
    dir.Write("p.kft", "[Files]\nlogo.bmp=LOGO\nwarm.pal=Palette2\n");
    const std::string projectDir = dir.path() + "/";

    EXPECT_EQ(CommandPaletteSection(def, "Palette3"), "Palette3");
    EXPECT_EQ(CommandPaletteSection(def, "WARM.PAL"), "Palette2");
    EXPECT_EQ(CommandPaletteSection(def, "cold.pal"), "");

    EXPECT_EQ(CommandBitmapFile(def, projectDir, "logo.bmp"), dir / "logo.bmp");
    EXPECT_EQ(CommandBitmapFile(def, projectDir, "LOGO"), dir / "logo.bmp");
    EXPECT_EQ(CommandBitmapFile(def, projectDir, "/elsewhere/a.bmp"), "/elsewhere/a.bmp");
    EXPECT_EQ(CommandBitmapFile(def, projectDir, "logo"), "");  // identifiers match exactly
    EXPECT_EQ(CommandBitmapFile(dir / "none.def", projectDir, "LOGO"), "");
    // An existing file is named as it is stored.
    dir.Write("Shot.BMP", "x");
    EXPECT_EQ(CommandBitmapFile(def, projectDir, "Shot.BMP"), dir / "Shot.BMP");
}

}  // namespace
