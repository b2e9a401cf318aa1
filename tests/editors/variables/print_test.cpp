// The printed reports as lines with their flag words, the wrapping of name
// lists, the page-break pass and the page figures, against goldens written
// from the report formats.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editors/variables/model/kovarprint.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace KoVarEdt;
using kotest::VarProject;

using Line = std::pair<std::string, int64_t>;

std::vector<Line> LinesOf(const Kovra::KoStringList& list) {
    std::vector<Line> out;
    for (const auto& item : list)
        out.emplace_back(item.text, item.object);
    return out;
}

std::string Blanks(size_t n) {
    return std::string(n, ' ');
}

// A progress that counts its polls and cancels at poll `cancelAt` (0: never).
struct CountingProgress : KoPrintProgress {
    int polls = 0;
    int cancelAt = 0;
    bool Canceled() override { return cancelAt > 0 && ++polls >= cancelAt; }
};

// The data-word lines of the two variables, from the line's columns:
// name at 0, type/direction at 36, DW at 56, format (9 wide) at 71.
const std::string kLevelLine =
    "Name: Level" + Blanks(25) + "Type: BINB/ACT" + Blanks(6) + "DW: 100/2" + Blanks(6) + "Format: 999999999";
const std::string kFlagLine =
    "Name: Flag" + Blanks(26) + "Type: BINA/ACT" + Blanks(6) + "DW: 101/1" + Blanks(6) + "Format: 99999    ";

// A project whose variable file and text-list file exist, so that the
// variables read their parameters and lists keep their ids.
struct FileProject : VarProject {
    FileProject() {
        dir.Write("plant.kvf", "[Default]\n");
        dir.Write("plant.ktf", "[Default]\n");
    }
};

TEST(PrintReports, DataBlockReportAlone) {
    FileProject p;
    KoVarNode* group = p.Group("G1");
    p.Add(group, "Level", kotest::kBinb, 100);
    p.Add(group, "Flag", kotest::kBina, 101);
    Kovra::KoStringList lines;
    KoPrintProgress none;
    ASSERT_TRUE(BuildPrintLines(p.doc, kReportDataBlock, lines, none));
    const std::vector<Line> expected = {
        {"1. Data Block", 0x8000}, {"", 0},         {"Data Word: 100", 1}, {kLevelLine, 0}, {"", 0},
        {"Data Word: 101", 1},     {kLevelLine, 0}, {kFlagLine, 0},        {"", 0},
    };
    EXPECT_EQ(LinesOf(lines), expected);
}

// Speed (BCD1 at 100) in group G1, shown on the screens given.
struct ScreenedProject : FileProject {
    explicit ScreenedProject(const std::vector<std::string>& screens) {
        speed = Add(Group("G1"), "Speed", kotest::kBcd1, 100);
        KoVarTree& vars = doc.Variables();
        KoVarNode* node = vars.Add(vars.Add(nullptr, "plant.prj", kNodeProject), "Speed", kNodeVariable);
        node->SetVariable(speed);
        for (const std::string& name : screens)
            vars.Add(node, name, kNodeScreen);
    }
    KoVariable* speed = nullptr;
};

const std::string kSpeedName =
    "Name     : Speed                   Type  : BCD1        Format  : 9999                     ";
const std::string kSpeedWord = "Data Word: 100                     Length: 1           Property: ACT  ";

TEST(PrintReports, VariableReportBlock) {
    ScreenedProject p({"Main", "Alarm"});
    Kovra::KoStringList lines;
    KoPrintProgress none;
    ASSERT_TRUE(PrintVariableReport(p.doc, lines, none));
    const std::vector<Line> expected = {
        {kSpeedName, 1},
        {kSpeedWord, 1},
        {"Variable group        : G1", 0},
        {"Inserted into screen    : Main,Alarm", 0},
        {"", 0},
    };
    EXPECT_EQ(LinesOf(lines), expected);
}

TEST(PrintReports, LongScreenListWrapsUnderThePrefix) {
    std::vector<std::string> screens;
    for (int i = 1; i <= 12; ++i)
        screens.push_back(i < 10 ? "Screen0" + std::to_string(i) : "Screen" + std::to_string(i));
    ScreenedProject p(screens);
    Kovra::KoStringList lines;
    KoPrintProgress none;
    ASSERT_TRUE(PrintVariableReport(p.doc, lines, none));
    // 54 columns after the 26 of the prefix: six names and their commas.
    const std::vector<Line> expected = {
        {kSpeedName, 1},
        {kSpeedWord, 1},
        {"Variable group        : G1", 0},
        {"Inserted into screen    : Screen01,Screen02,Screen03,Screen04,Screen05,Screen06,", 0},
        {Blanks(26) + "Screen07,Screen08,Screen09,Screen10,Screen11,Screen12", 0},
        {"", 0},
    };
    EXPECT_EQ(LinesOf(lines), expected);
    EXPECT_EQ(lines[3].size(), 80u);
}

TEST(PrintReports, OverlapsAndTextsOfAVariable) {
    FileProject p;
    KoVarNode* group = p.Group("G1");
    p.Add(group, "Level", kotest::kBinb, 100);
    p.Add(group, "Flag", kotest::kBina, 101);
    KoTextList* modes = p.doc.GetTextTable().GetOrCreateList(3, "Modes");
    modes->SetText(0, "Manual");
    modes->SetText(1, "Automatic");
    KoVariable* mode = p.Add(group, "Mode", 0x9, 120);
    ASSERT_TRUE(mode->GetParams()->CreateDefaults());
    ASSERT_TRUE(mode->GetParams()->SetParam(0, "Modes", 3));
    // A list id the project does not hold prints no texts and makes no list.
    KoVariable* lost = p.Add(group, "Lost", 0x9, 121);
    ASSERT_TRUE(lost->GetParams()->CreateDefaults());
    ASSERT_TRUE(lost->GetParams()->SetParam(0, "Gone", 42));
    // Its format asks the table for the list (the variable's own rule,
    // which its print rows use too); the texts part of the report makes none.
    lost->GetFormat();
    const size_t listsBefore = p.doc.GetTextTable().Lists().size();
    const int lastIdBefore = p.doc.GetTextTable().GetLastTxtLstId();

    Kovra::KoStringList lines;
    AppendVariableBlock(p.doc, p.doc.Groups().Root()->FirstChild()->Child(0), lines);
    ASSERT_EQ(lines.Count(), 5);
    EXPECT_EQ(LinesOf(lines)[2], (Line{"Variable group        : G1", 0}));
    EXPECT_EQ(LinesOf(lines)[3], (Line{"Overlap with variables: Flag", 0}));
    EXPECT_EQ(lines[4], "");

    lines.Clear();
    AppendVariableBlock(p.doc, p.doc.Groups().Root()->FirstChild()->Child(2), lines);
    const std::vector<std::string> tail = {lines[3], lines[4], lines[5], lines[6]};
    EXPECT_EQ(tail, (std::vector<std::string>{"", "     00000: Manual" + Blanks(34),
                                              "     00001: Automatic" + Blanks(31), ""}));
    EXPECT_EQ(lines.Count(), 7);

    lines.Clear();
    AppendVariableBlock(p.doc, p.doc.Groups().Root()->FirstChild()->Child(3), lines);
    EXPECT_EQ(lines.Count(), 5);  // two rows, the group, the empty line of the references, the end
    EXPECT_EQ(p.doc.GetTextTable().Lists().size(), listsBefore);
    EXPECT_EQ(p.doc.GetTextTable().GetLastTxtLstId(), lastIdBefore);
}

TEST(PrintReports, ATextVariablePrintsItsTwoTexts) {
    FileProject p;
    KoTextList* modes = p.doc.GetTextTable().GetOrCreateList(3, "Modes");
    modes->SetText(0, "Manual");
    modes->SetText(1, "Automatic");
    modes->SetText(2, "Service");
    KoVariable* state = p.Add(p.Group("G1"), "State", 0x8, 130);
    KoParams* set = state->GetParams();
    ASSERT_TRUE(set->CreateDefaults());
    ASSERT_TRUE(set->SetParam(1, "Modes", 3));
    Kovra::KoStringList choices;
    set->GetParamChoices(2, &choices);
    ASSERT_TRUE(set->SetParam(2, "2: Service", 2));
    set->GetParamChoices(3, &choices);
    ASSERT_TRUE(set->SetParam(3, "0: Manual", 0));
    Kovra::KoStringList lines;
    AppendVariableBlock(p.doc, p.doc.Groups().Root()->FirstChild()->Child(0), lines);
    ASSERT_EQ(lines.Count(), 7);
    // The text for bit 0, then the one for bit 1.
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "     00002: Service" + Blanks(33));
    EXPECT_EQ(lines[5], "     00000: Manual" + Blanks(34));
    EXPECT_EQ(lines[6], "");
}

TEST(PrintReports, ScreenReport) {
    ScreenedProject p({});
    KoVarTree& screens = p.doc.Screens();
    KoVarNode* root = screens.Add(nullptr, "plant.prj", kNodeProject);
    screens.Add(screens.Add(root, "Main", kNodeScreen), "Speed", kNodeVariable)->SetVariable(p.speed);
    screens.Add(root, "Empty", kNodeScreen);
    Kovra::KoStringList lines;
    KoPrintProgress none;
    ASSERT_TRUE(PrintScreenReport(p.doc, lines, none));
    const std::vector<Line> expected = {
        {"Screen: Main", 1},
        {"Name: Speed" + Blanks(25) + "Type: BCD1/ACT" + Blanks(6) + "DW: 100/1" + Blanks(6) +
             "Format: 9999     ",
         0},
        {"", 0},
    };
    EXPECT_EQ(LinesOf(lines), expected);
}

TEST(PrintReports, TitlesAndSeparators) {
    VarProject p;
    Kovra::KoStringList lines;
    KoPrintProgress none;
    // Empty reports leave their titles, one empty line, and two between reports.
    ASSERT_TRUE(BuildPrintLines(p.doc, kReportVariables | kReportScreens | kReportDataBlock, lines, none));
    const std::vector<Line> expected = {
        {"1. Variables", 0x8000},  {"", 0}, {"", 0}, {"", 0},
        {"2. Screens", 0x8000},    {"", 0}, {"", 0}, {"", 0},
        {"3. Data Block", 0x8000}, {"", 0},
    };
    EXPECT_EQ(LinesOf(lines), expected);
    ASSERT_TRUE(BuildPrintLines(p.doc, kReportScreens, lines, none));
    EXPECT_EQ(lines[0], "1. Screens");
    ASSERT_TRUE(BuildPrintLines(p.doc, 0, lines, none));
    EXPECT_TRUE(lines.Empty());
    EXPECT_EQ(PrintTitle(p.VarFile()), "Project: plant.prj - Variable");
    EXPECT_EQ(PrintTitle("noext"), "Project: noext.prj - Variable");
}

TEST(PrintReports, CancelEndsEachReport) {
    ScreenedProject p({"Main"});
    for (int mask : {kReportVariables, kReportDataBlock}) {
        CountingProgress progress;
        progress.cancelAt = 1;
        Kovra::KoStringList lines;
        EXPECT_FALSE(BuildPrintLines(p.doc, mask, lines, progress)) << mask;
    }
    // The data-block report asks once a data word, 78 to 511.
    CountingProgress counting;
    counting.cancelAt = 1000;
    Kovra::KoStringList lines;
    ASSERT_TRUE(PrintDataBlockReport(p.doc, lines, counting));
    EXPECT_EQ(counting.polls, 434);
}

// Removes the first group's nodes when polled: the report stops before it
// reaches a node that is gone.
struct TreeChangingProgress : KoPrintProgress {
    KoVarTree* tree = nullptr;
    bool Canceled() override {
        if (tree && tree->Root() && tree->Root()->FirstChild()) tree->Delete(tree->Root()->FirstChild());
        return false;
    }
};

// Hears the removals of a tree.
struct RemovalCount : Kovra::KoTreeObserver {
    int removed = 0;
    void NodeRemoving(Kovra::KoTreeNode* /*node*/) override { ++removed; }
};

TEST(PrintReports, TreeChangeEndsTheWalk) {
    ScreenedProject p({"Main"});
    p.Add(p.Group("G2"), "Torque", kotest::kBina, 102);
    RemovalCount window;
    p.doc.Groups().SetObserver(&window);
    TreeChangingProgress progress;
    progress.tree = &p.doc.Groups();
    Kovra::KoStringList lines;
    EXPECT_FALSE(PrintVariableReport(p.doc, lines, progress));
    EXPECT_TRUE(lines.Empty());
    // The window's observer heard the change and is in place again.
    EXPECT_EQ(window.removed, 1);
    EXPECT_EQ(p.doc.Groups().Observer(), &window);
    p.doc.Groups().SetObserver(nullptr);
}

TEST(WrapIndented, BreaksAfterBlanksAndCommas) {
    const struct {
        const char* text;
        int width;
        int indent;
        std::string wrapped;
    } cases[] = {
        {"Main,Alarm", 54, 26, "Main,Alarm"},
        {"a b c", 3, 2, "a b\n  c"},
        {"aa,bb,cc", 6, 1, "aa,bb,\n cc"},
        // A word longer than the width stays whole.
        {"abcdefghij,x", 4, 0, "abcdefghij,\nx"},
        {"abcdefghij", 4, 0, "abcdefghij"},
        // A quoted name keeps its blank.
        {"\"a b\",c", 4, 0, "\"a b\",\nc"},
        // Line breaks of the text are indented too.
        {"ab\ncd", 10, 3, "ab\n   cd"},
        {"", 10, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapIndented(c.text, c.width, c.indent), c.wrapped) << c.text << " " << c.width;
}

// Lines named by their index, with the flags given.
Kovra::KoStringList Numbered(const std::vector<int64_t>& flags) {
    Kovra::KoStringList lines;
    for (size_t i = 0; i < flags.size(); ++i)
        lines.Add("L" + std::to_string(i), flags[i]);
    return lines;
}

// A title, an empty line and blocks of `headers` header and `contents`
// content lines.
std::vector<int64_t> Blocks(const std::vector<std::pair<int, int>>& blocks) {
    std::vector<int64_t> flags = {kPrintTitle, 0};
    for (const auto& [headers, contents] : blocks) {
        flags.insert(flags.end(), static_cast<size_t>(headers), kPrintHeader);
        flags.insert(flags.end(), static_cast<size_t>(contents), 0);
    }
    return flags;
}

// The lines after the pass equal the lines before with `count` empty lines
// at `at`.
void ExpectInserted(const Kovra::KoStringList& before, const Kovra::KoStringList& after, int at, int count) {
    ASSERT_EQ(after.Count(), before.Count() + count);
    for (int k = 0; k < after.Count(); ++k) {
        const int from = k < at ? k : k - count;
        if (k >= at && k < at + count) {
            EXPECT_EQ(after[k], "") << k;
            EXPECT_EQ(after.Object(k), 0) << k;
        } else {
            EXPECT_EQ(after[k], before[from]) << k;
            EXPECT_EQ(after.Object(k), before.Object(from)) << k;
        }
    }
}

TEST(PlacePageBreaks, PushesABlockThatRunsOverThePageEnd) {
    // Blocks start at 2, 6, 10, ...: at the header at 18 the block 10..13
    // runs over the end of the first page (10 lines), with no line of it
    // left there: one empty line goes before index 9.
    const Kovra::KoStringList before = Numbered(Blocks({{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}));
    ASSERT_EQ(before.Count(), 26);
    Kovra::KoStringList lines = before;
    KoPrintProgress none;
    ASSERT_TRUE(PlacePageBreaks(lines, 10, none));
    ExpectInserted(before, lines, 9, 1);
}

TEST(PlacePageBreaks, SmallOrUnknownPagesLeaveTheLines) {
    const Kovra::KoStringList before = Numbered(Blocks({{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}));
    for (int p : {0, 1, 3, -5}) {
        Kovra::KoStringList lines = before;
        KoPrintProgress none;
        EXPECT_TRUE(PlacePageBreaks(lines, p, none));
        ExpectInserted(before, lines, 0, 0);
    }
}

TEST(PlacePageBreaks, NoInsertionGoesOnWithTheNextBlock) {
    // Pages of 30 lines. Blocks start at 2, 17, 37, 40, 52, 64 and 67.
    // At the header at 40 the block 17..36 runs over the page end with 13
    // lines left on its page: too many to push, nothing is inserted, and the
    // pass goes on with the block at 37. At the header at 67 the block
    // 52..63 runs over the end of the second page with 8 lines left on it
    // and 4 on the next: 9 empty lines go before index 51.
    const Kovra::KoStringList before =
        Numbered(Blocks({{1, 14}, {1, 19}, {1, 2}, {1, 11}, {1, 11}, {1, 2}, {1, 1}}));
    ASSERT_EQ(before.Count(), 69);
    Kovra::KoStringList lines = before;
    KoPrintProgress none;
    ASSERT_TRUE(PlacePageBreaks(lines, 30, none));
    ExpectInserted(before, lines, 51, 9);
}

TEST(PlacePageBreaks, CancelStopsThePass) {
    Kovra::KoStringList lines = Numbered(Blocks({{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}));
    CountingProgress progress;
    progress.cancelAt = 3;
    EXPECT_FALSE(PlacePageBreaks(lines, 10, progress));
    EXPECT_EQ(lines.Count(), 26);
}

TEST(PageMetrics, HeaderFooterAndLines) {
    // 600 dots an inch: 10 mm are 236 dots.
    const KoPageMetrics plain = ComputePageMetrics(600, 0, 7016, 7016, 60);
    EXPECT_EQ(plain.headerHeight, 236);
    EXPECT_EQ(plain.footerHeight, 236);
    EXPECT_EQ(plain.linesPerPage, (7016 - 472) / 60 - 2);
    // Unprintable margins wider than 10 mm take their place.
    const KoPageMetrics margins = ComputePageMetrics(600, 300, 7016, 6216, 60);
    EXPECT_EQ(margins.headerHeight, 300);
    EXPECT_EQ(margins.footerHeight, 500);
    EXPECT_EQ(margins.linesPerPage, (6216 - 800) / 60 - 2);
    EXPECT_EQ(ComputePageMetrics(600, 0, 7016, 7016, 0).linesPerPage, 0);
}

}  // namespace
