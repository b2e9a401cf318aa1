// The enable rules of the palette editor's actions, status texts and the
// save question before a project is dropped.
#include "editors/palette/model/kopaletteactions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/model/kopaletteprompt.h"
#include "editors/palette/model/kopalettestatus.h"
#include "editors/palette/model/kopalettetree.h"
#include "tests/editors/palette/paltest.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoPalEdt;

// The states as a string of the flags that are on, for readable failures.
std::string On(const KoPalActionStates& s) {
    std::string out;
    const auto add = [&out](bool on, const char* name) {
        if (on) out += std::string(out.empty() ? "" : " ") + name;
    };
    add(s.fileNew, "new");
    add(!s.fileNewVisible, "new-hidden");
    add(!s.reopenVisible, "reopen-hidden");
    add(s.save, "save");
    add(s.saveAs, "saveas");
    add(!s.saveAsVisible, "saveas-hidden");
    add(s.close, "close");
    add(s.print, "print");
    add(s.printSetup, "setup");
    add(s.editMenuVisible, "editmenu");
    add(s.extraMenuVisible, "extramenu");
    add(s.undo, "undo");
    add(s.editNew, "item");
    add(s.cut, "cut");
    add(s.copy, "copy");
    add(s.paste, "paste");
    add(s.remove, "delete");
    add(s.rename, "rename");
    add(s.system, "system");
    add(s.optimal, "optimal");
    add(s.equable, "equable");
    add(s.fromBitmap, "bitmap");
    add(s.optimize, "optimize");
    add(s.resize, "resize");
    return out;
}

TEST(PaletteActions, EnableRules) {
    // A project is open with the Groups page shown unless a case says otherwise.
    const auto open = [] {
        KoPalActionInput in;
        in.fileCurrent = true;
        in.groupsShown = true;
        return in;
    };
    struct Case {
        const char* what;
        KoPalActionInput in;
        const char* on;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing open", KoPalActionInput{}, "new"});
    {
        KoPalActionInput in = open();
        in.selectedKind = kKindProject;
        cases.push_back({"project node", in, "new save saveas editmenu extramenu item cut copy"});
    }
    {
        KoPalActionInput in = open();
        in.selectedKind = kKindPalette;
        in.selectedProtected = true;
        in.editorActive = true;
        in.editorFlags = kPalFlagSystem;
        cases.push_back({"system palette with its window", in, "new save saveas close editmenu extramenu item copy system"});
    }
    {
        KoPalActionInput in = open();
        in.selectedKind = kKindPalette;
        in.selectedProtected = true;
        in.editorActive = true;
        in.editorFlags = kPalFlagAuto;
        cases.push_back({"automatic palette", in, "new save saveas close editmenu extramenu item copy"});
    }
    {
        KoPalActionInput in = open();
        in.selectedKind = kKindPalette;
        in.editorActive = true;
        in.clipboardHasPalette = true;
        in.canUndo = true;
        in.printerExists = true;
        cases.push_back({"free palette", in,
                         "new save saveas close print setup editmenu extramenu undo item cut copy paste delete rename "
                         "system optimal equable bitmap optimize resize"});
    }
    {
        KoPalActionInput in = open();
        in.groupsShown = false;
        in.selectedKind = kKindPalette;
        in.clipboardHasPalette = true;
        cases.push_back({"Screens page", in, "new save saveas editmenu extramenu"});
    }
    {
        KoPalActionInput in = open();
        in.selectedKind = kKindGroup;
        in.environment = true;
        cases.push_back({"started by the environment", in,
                         "new-hidden reopen-hidden save saveas saveas-hidden editmenu extramenu item cut copy delete "
                         "rename"});
    }
    {
        KoPalActionInput in = open();
        in.selectedKind = kKindNone;
        in.clipboardHasPalette = true;
        cases.push_back({"no selection", in, "new save saveas editmenu extramenu"});
    }
    for (const Case& c : cases)
        EXPECT_EQ(On(PaletteActionStates(c.in)), c.on) << c.what;
}

TEST(PaletteStatus, Panels) {
    paltest::MessageCapture table;
    KoPaletteData palette;
    palette.SetFlags(kPalFlagSystem);
    KoPaletteStatus s = PaletteStatusTexts(&palette, 7, 0x4000FFu);
    EXPECT_EQ(s.system, "System");
    EXPECT_EQ(s.automatic, "");
    EXPECT_EQ(s.entry, "Index: 007 - R:255 G:000 B:064 ");
    palette.SetFlags(kPalFlagAuto | 4);
    s = PaletteStatusTexts(&palette, 1234, 0xFFFFFFu);
    EXPECT_EQ(s.system, "");
    EXPECT_EQ(s.automatic, "Auto");
    EXPECT_EQ(s.entry, "Index: 1234 - R:255 G:255 B:255 ");
    EXPECT_EQ(PaletteStatusTexts(&palette, -1, 0u).entry, "");
    EXPECT_EQ(PaletteStatusTexts(&palette, 3, std::nullopt).entry, "");
    s = PaletteStatusTexts(nullptr, 3, 0u);
    EXPECT_EQ(s.system + s.automatic + s.entry, "");

    EXPECT_FALSE(CanEditColor(nullptr));
    EXPECT_FALSE(CanEditColor(&palette));  // automatic
    palette.SetFlags(kPalFlagSystem);
    EXPECT_TRUE(CanEditColor(&palette));
}

class PromptTest : public ::testing::Test {
protected:
    // A saved project with one palette, then modified.
    void SetUp() override {
        file = dir / "p.kpf";
        ASSERT_TRUE(project.NewFile(file, true));
        ASSERT_TRUE(project.SaveFile(file, true));
    }
    KoTempDir dir;
    std::string file;
    KoPaletteProject project;
};

TEST_F(PromptTest, NoAndYesCloseTheProject) {
    {
        paltest::MessageCapture box(Kovra::kIdNo);
        EXPECT_TRUE(PromptSaveChanges(project, true));
        ASSERT_EQ(box.texts.size(), 1u);
        EXPECT_EQ(box.texts[0], "The file '" + file + "' was modified! Do you want to save the changes?");
        EXPECT_EQ(box.flags[0], Kovra::kMbYesNoCancel | Kovra::kMbIconQuestion);
    }
    EXPECT_FALSE(project.HasFile());

    ASSERT_TRUE(project.OpenFile(file, true));
    project.Groups().SetText(project.Groups().Root()->Item(0), "Renamed");
    {
        paltest::MessageCapture box(Kovra::kIdYes);
        EXPECT_TRUE(PromptSaveChanges(project, true));
    }
    EXPECT_FALSE(project.HasFile());
    EXPECT_NE(dir.Read("p.kpf").find("Group0=Renamed"), std::string::npos);
}

TEST_F(PromptTest, CancelAndUnmodifiedProjects) {
    {
        paltest::MessageCapture box(Kovra::kIdCancel);
        EXPECT_FALSE(PromptSaveChanges(project, true));
        EXPECT_EQ(box.texts.size(), 1u);
    }
    EXPECT_TRUE(project.HasFile());
    {
        paltest::MessageCapture box(Kovra::kIdCancel);
        EXPECT_TRUE(PromptSaveChanges(project, false));  // nothing to ask
        EXPECT_TRUE(box.texts.empty());
    }
    EXPECT_FALSE(project.HasFile());
    EXPECT_TRUE(PromptSaveChanges(project, true));  // no file: nothing to ask
}

TEST_F(PromptTest, AFailedSaveKeepsTheProjectOpen) {
    // A write-protected backup stops every save of the file.
    dir.Write("p.~pf", "old");
    ASSERT_EQ(chmod((dir / "p.~pf").c_str(), 0444), 0);
    const std::string before = dir.Read("p.kpf");
    project.Groups().SetText(project.Groups().Root()->Item(0), "Renamed");
    paltest::MessageCapture box(Kovra::kIdYes);
    EXPECT_FALSE(PromptSaveChanges(project, true));
    ASSERT_EQ(box.texts.size(), 2u);
    EXPECT_EQ(box.texts[1], "Unable to write the file '" + file + "'!");
    EXPECT_TRUE(project.HasFile());
    EXPECT_EQ(project.Groups().Root()->Item(0)->Text(), "Renamed");
    EXPECT_EQ(dir.Read("p.kpf"), before);
}

}  // namespace
