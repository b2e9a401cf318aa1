// The Screens tree: [UsePalette] lists and the cross reference built from
// the definition file.
#include "editors/palette/model/kopalettescreens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "editors/common/koinifile.h"
#include "tests/editors/palette/paltest.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoPalEdt;

// Each item is put in brackets, so an empty item shows as "[]" and an empty list as an empty
// string.
std::string Items(const Kovra::KoStringList& list) {
    std::string out;
    for (const auto& item : list)
        out += "[" + item.text + "]";
    return out;
}

// The tree as lines: label, indented by depth, image in parentheses.
std::string TreeText(const KoPalTree& tree) {
    // IndentedTree supplies the label and depth indent, and the lambda appends each node's image
    // index.
    return paltest::IndentedTree(tree, [](const KoPalNode* n) { return " (" + std::to_string(n->ImageIndex()) + ")"; });
}

// Sets a file's modification time, so that its two-second age differs.
void Touch(const std::string& file, time_t when) {
    const utimbuf times{when, when};
    ASSERT_EQ(utime(file.c_str(), &times), 0);
}

// Spaces around an item are trimmed, and an empty item between commas is kept. A lone trailing
// comma adds nothing ("a," gives one item), but a comma followed by a space adds an empty item.
TEST(UsePalette, Split) {
    struct Case {
        const char* value;
        const char* items;
    };
    const Case cases[] = {
        {"Palette1, Palette3", "[Palette1][Palette3]"},
        {"a,,b", "[a][][b]"},
        {"  one  ", "[one]"},
        {"a,", "[a]"},
        {"a, ", "[a][]"},
        {",a", "[][a]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // A fresh list per case, so no case sees items left by another.
        Kovra::KoStringList list;
        SplitUsePalette(c.value, &list);
        EXPECT_EQ(Items(list), c.items) << c.value;
    }
}

TEST(UsePalette, ReadFromTheDefinitionFile) {
    KoTempDir dir;
    const std::string def = dir.Write("p.def", "[UsePalette]\nMain=Palette2,Palette9\nEmpty=\n");
    Kovra::KoStringList list{"old"};
    // The key is matched without regard to case: "main" finds Main, and the old content is
    // replaced.
    EXPECT_TRUE(ReadUsePalette(def, "main", &list));
    EXPECT_EQ(Items(list), "[Palette2][Palette9]");
    EXPECT_TRUE(ReadUsePalette(def, "Empty", &list));
    EXPECT_EQ(Items(list), "");
    EXPECT_TRUE(ReadUsePalette(def, "Missing", &list));
    // The list is refilled so the three failing calls below can be seen to leave it untouched.
    list = {"kept"};
    // An empty key, a missing file and a null list each return false.
    EXPECT_FALSE(ReadUsePalette(def, "", &list));
    EXPECT_FALSE(ReadUsePalette(dir / "none.def", "Main", &list));
    EXPECT_FALSE(ReadUsePalette(def, "Main", nullptr));
    EXPECT_EQ(Items(list), "[kept]");
}

class CrossReference : public ::testing::Test {
protected:
    // The three fixture files are copied into a fresh folder, so touching or rewriting them leaves
    // the fixtures as they were. The project is then opened quietly.
    void SetUp() override {
        for (const char* name : {"demo.kpf", "demo.def", "demo.kft"})
            std::filesystem::copy_file(paltest::Fixture(std::string("project/") + name), dir / name);
        ASSERT_TRUE(project.OpenFile(dir / "demo.kpf", true));
    }
    KoTempDir dir;
    KoPaletteProject project;
    KoPalTree screens;
};

TEST_F(CrossReference, ScreensWithTheirPalettesSorted) {
    // A fixed date gives the later touch a different one to compare against.
    Touch(dir / "demo.def", 1700000000);
    EXPECT_TRUE(BuildCrossReference(project, screens));
    // Palette9 names no palette; Setup lists three, sorted by name.
    EXPECT_EQ(TreeText(screens),
              "demo.prj (0)\n"
              "  Alarms (3)\n"
              "    Cool (2)\n"
              "  Main (3)\n"
              "    System_Palette (4)\n"
              "    Warm (2)\n"
              "  Setup (3)\n"
              "    Cool (2)\n"
              "    System_Palette (4)\n"
              "    Warm (2)\n");
    EXPECT_TRUE(screens.Root()->Expanded());
    EXPECT_TRUE(screens.Root()->Item(0)->Expanded());
    // Item(1)->Item(1) is Warm under Main, which holds the palette with id 2 from the table.
    EXPECT_EQ(screens.Root()->Item(1)->Item(1)->Data(), project.Table().Find(2));

    // Unchanged: nothing is built again.
    EXPECT_FALSE(BuildCrossReference(project, screens));

    // Another program changes the file: the next call rebuilds.
    dir.Write("demo.def", "[Screen]\nOnly=1\n[UsePalette]\nOnly=Palette4\n");
    // A date 100 seconds later, so the rebuild check sees the changed file.
    Touch(dir / "demo.def", 1700000100);
    EXPECT_TRUE(BuildCrossReference(project, screens));
    EXPECT_EQ(TreeText(screens), "demo.prj (0)\n  Only (3)\n    Camera (4)\n");
}

TEST_F(CrossReference, MissingDefinitionFileAndNoProject) {
    std::filesystem::remove(dir / "demo.def");
    EXPECT_TRUE(BuildCrossReference(project, screens));
    EXPECT_EQ(TreeText(screens), "demo.prj (0)\n");
    // A missing file rebuilds every time.
    EXPECT_TRUE(BuildCrossReference(project, screens));
    project.CloseFile();
    // With the project closed, nothing is built.
    EXPECT_FALSE(BuildCrossReference(project, screens));
}

}  // namespace
