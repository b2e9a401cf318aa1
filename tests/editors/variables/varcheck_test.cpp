// The data-block test and the messages pane: the message lines, the three
// passes, and saving, copying and following the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarmessages.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::kBcd1;
using kotest::kBcd2;
using kotest::VarProject;

// Type code that Var gives to the three variables of the internal-variable test; the check names
// it DATE in its error lines.
constexpr KOVARTYPE kDate = 0x401F;
// Type code of the one variable that is shown on a screen in the shared-word test, so it draws no
// warning of its own.
constexpr KOVARTYPE kAscii = 0xA;

// Copies the text of each message in pane order, so a test can compare the whole pane with one
// vector and see both order and count.
std::vector<std::string> Lines(const KoVarDocument& doc) {
    std::vector<std::string> lines;
    for (const KoMsgLine& line : doc.Messages())
        lines.push_back(line.text);
    return lines;
}

// A screen of the Screens tree showing the variables, and each variable's
// node in the Variables tree (under it the screens that show it).
struct Checked : VarProject {
    // Builds group "G" for the variables and a project root in both the Screens and the Variables
    // tree, which Var and Screen then hang their nodes under.
    explicit Checked(int terminalClass) : VarProject(terminalClass) {
        group = Group("G");
        screens = doc.Screens().Add(nullptr, "plant.prj", kNodeProject);
        variables = doc.Variables().Add(nullptr, "plant.prj", kNodeProject);
    }
    // Adds the variable to group G and a node for it directly under the Variables root. Call it
    // before Screen for that variable, since Screen only finds the nodes that Var made.
    KoVariable* Var(const std::string& name, KOVARTYPE type, int32_t dataWord, uint8_t direction = kDirAct) {
        KoVariable* v = Add(group, name, type, dataWord);
        v->SetDirection(direction);
        doc.Variables().Add(variables, name, kNodeVariable)->SetVariable(v);
        return v;
    }
    // Adds the screen with one child per shown variable. Under each variable's node in the
    // Variables tree it adds a node named after the screen; the parent test keeps the walk to
    // nodes directly under the root.
    void Screen(const std::string& name, std::vector<KoVariable*> shown) {
        KoVarNode* screen = doc.Screens().Add(screens, name, kNodeScreen);
        for (KoVariable* v : shown) {
            doc.Screens().Add(screen, v->GetName(), kNodeVariable)->SetVariable(v);
            doc.Variables().ForEach([&](KoVarNode* n) {
                if (n->GetVariable() == v && n->GetParent() == variables) doc.Variables().Add(n, name, kNodeScreen);
            });
        }
    }
    // The group that Var adds each variable to.
    KoVarNode* group;
    // Root of the Screens tree; each Screen call adds its screen under it.
    KoVarNode* screens;
    // Root of the Variables tree; Var's nodes sit directly under it.
    KoVarNode* variables;
};

// Severities 0 to 2 get a prefix padded to one width. The variable goes in angle brackets and a
// non-empty extra in parentheses. Severity 3 gives no prefix, so an empty text leaves two spaces
// in "<Speed>  (x)"; -1 gives the text alone.
TEST(VarCheck, MessageLines) {
    KoVariable speed;
    speed.SetName("Speed");
    struct Case {
        int severity;
        const KoVariable* variable;
        const char* text;
        const char* extra;
        const char* line;
    } cases[] = {
        {0, nullptr, "No errors found", "", "*HINT   : No errors found"},
        {1, &speed, "Twice", "A,B", "*WARNING: <Speed> Twice (A,B)"},
        {2, &speed, "Invalid", "", "*ERROR  : <Speed> Invalid"},
        {3, &speed, "", "x", "<Speed>  (x)"},
        {-1, nullptr, "Plain", "", "Plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildMessageLine(c.severity, c.variable, c.text, c.extra), c.line);
}

// With nothing to check, the only line is the hint, and it is tied to no tree item.
TEST(VarCheck, AnEmptyProjectHasNoErrors) {
    Checked p(kClass8);
    p.doc.CheckDataBlock();
    EXPECT_EQ(Lines(p.doc), std::vector<std::string>{"*HINT   : No errors found"});
    // The view's pane shows the same lines as the document's list.
    EXPECT_EQ(p.view.paneLines, Lines(p.doc));
    EXPECT_EQ(p.doc.Messages()[0].item.view, -1);
    EXPECT_EQ(p.doc.Messages()[0].item.kind, kNoNodeKind);
}

// Screens may span 127 data words; the warning names the screen.
TEST(VarCheck, ScreenSpanOnTheEightBitTerminals) {
    // A sits at word 100 and B's last word is last. Counted inclusive, 100 to 226 is 127 words and
    // passes, while 100 to 227 is 128 and warns. The sixteen-bit class stays silent even at 201
    // words.
    struct Case {
        int32_t last;  // the last word of the second variable
        int terminalClass;
        bool warns;
    } cases[] = {{225, kClass8, false}, {226, kClass8, false}, {227, kClass8, true}, {300, kClass16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        Checked p(c.terminalClass);
        KoVariable* a = p.Var("A", kBcd1, 100);
        // B takes two words, so starting one word early puts its last word on c.last.
        KoVariable* b = p.Var("B", kBcd2, c.last - 1);
        // A variable without data words (a message list) does not pull the
        // span down.
        KoVariable* d = p.Var("D", 0x811F, 0);
        p.Screen("Wide", {a, b, d});
        p.doc.CheckDataBlock();
        const std::string warning =
            "*WARNING: The difference between the screen variables is too large. It must not be more than 127 "
            "data words for 3964R/RK512. (Wide)";
        const std::vector<std::string> lines = Lines(p.doc);
        // Counting exact matches also checks that the warning is given only once per screen.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), c.warns ? 1 : 0);
        if (c.warns) {
            // The line leads to the screen in the Screens tree.
            const int at = static_cast<int>(std::find(lines.begin(), lines.end(), warning) - lines.begin());
            // Starts from another tree, so the switch to Screens is seen to come from the double
            // click.
            p.view.view = static_cast<int>(KoTreeView::Groups);
            EXPECT_TRUE(p.doc.MessageDblClick(at));
            EXPECT_EQ(p.view.view, static_cast<int>(KoTreeView::Screens));
            EXPECT_EQ(p.view.selected, FindScreenNode(&p.doc.Screens(), "Wide"));
        }
    }
}

// On the eight-bit class the first variable of this type passes and each later one gets its own
// error, in data-block order; the sixteen-bit class accepts all three.
TEST(VarCheck, InternalVariablesOncePerEightBitProject) {
    for (int terminalClass : {kClass8, kClass16}) {
        Checked p(terminalClass);
        KoVariable* first = p.Var("Today", kDate, 100);
        KoVariable* second = p.Var("Again", kDate, 110);
        KoVariable* third = p.Var("Third", kDate, 120);
        p.Screen("S", {first, second, third});
        p.doc.CheckDataBlock();
        if (terminalClass == kClass8) {
            EXPECT_EQ(Lines(p.doc),
                      (std::vector<std::string>{
                          "*ERROR  : <Again> Internal variables may only be defined once per project (DATE)",
                          "*ERROR  : <Third> Internal variables may only be defined once per project (DATE)"}));
            // The line leads to the variable in the Groups tree.
            p.view.view = static_cast<int>(KoTreeView::Texts);
            EXPECT_TRUE(p.doc.MessageDblClick(0));
            EXPECT_EQ(p.view.view, static_cast<int>(KoTreeView::Groups));
            EXPECT_EQ(p.view.selected, FindVariableNode(&p.doc.Groups(), "Again"));
        } else {
            EXPECT_EQ(Lines(p.doc), std::vector<std::string>{"*HINT   : No errors found"});
            // The hint line has no item, so a double click on it does nothing and reports false.
            EXPECT_FALSE(p.doc.MessageDblClick(0));
        }
    }
}

// Early, at word 80, comes before Act (90) and Set (91); Late, at 95, comes after both. Only Early
// is reported, and once, even though two variables follow it.
TEST(VarCheck, NarvBeforeSetOrActIsReportedOnce) {
    Checked p(kClass16);
    KoVariable* early = p.Var("Early", kBcd1, 80, kDirNarv);
    KoVariable* act = p.Var("Act", kBcd1, 90);
    KoVariable* set = p.Var("Set", kBcd1, 91, kDirSet);
    KoVariable* late = p.Var("Late", kBcd1, 95, kDirNarv);
    p.Screen("S", {early, act, set, late});
    p.doc.CheckDataBlock();
    EXPECT_EQ(Lines(p.doc),
              std::vector<std::string>{"*ERROR  : <Early> The NARV variable must occur after all SET and ACT "
                                       "variables in the data block"});
    // Tied to the NARV variable's node in the Groups tree.
    EXPECT_EQ(p.doc.Messages()[0].item.view, static_cast<int>(KoTreeView::Groups));
    // The item names the NARV variable itself, not the SET or ACT variable that follows it.
    EXPECT_EQ(p.doc.Messages()[0].item.name, "Early");
}

// Wide takes words 100 and 101, so Narrow at 101 shares a word; each warning names the other
// variable in parentheses. The shared-word lines come before the no-screen lines, which leave out
// Text because it is on screen S.
TEST(VarCheck, SharedWordsAndVariablesOnNoScreen) {
    Checked p(kClass16);
    p.Var("Wide", kBcd2, 100);
    p.Var("Narrow", kBcd1, 101);
    KoVariable* text = p.Var("Text", kAscii, 200);
    p.Screen("S", {text});
    p.doc.CheckDataBlock();
    EXPECT_EQ(Lines(p.doc), (std::vector<std::string>{
                                "*WARNING: <Wide> This data word is assigned twice (Narrow)",
                                "*WARNING: <Narrow> This data word is assigned twice (Wide)",
                                "*WARNING: <Wide> This variable is not used in any screen",
                                "*WARNING: <Narrow> This variable is not used in any screen",
                            }));
    // A no-screen warning leads to the variable's node in the Variables tree.
    const KoMsgListItem& item = p.doc.Messages()[2].item;
    EXPECT_EQ(item.view, static_cast<int>(KoTreeView::Variables));
    EXPECT_EQ(item.kind, kNodeVariable);
    EXPECT_EQ(item.name, "Wide");
}

TEST(VarCheck, SavingAndCopyingTheLines) {
    Checked p(kClass16);
    p.Var("A", kBcd1, 100);
    p.Var("B", kBcd1, 101);
    p.doc.CheckDataBlock();
    ASSERT_EQ(p.doc.Messages().size(), 2u);
    // The CRLF-ended text that both the full copy and the saved file must match.
    const std::string all = "*WARNING: <A> This variable is not used in any screen\r\n"
                            "*WARNING: <B> This variable is not used in any screen\r\n";
    // No current line: every line.
    EXPECT_TRUE(p.doc.CopyMessages());
    EXPECT_EQ(p.view.clipboard, all);
    // A current line: the selected lines, each ended by a line feed.
    p.view.currentMessage = 0;
    // The selection order is kept, so {1, 0} puts B before A.
    p.view.selectedMessages = {1, 0};
    EXPECT_TRUE(p.doc.CopyMessages());
    EXPECT_EQ(p.view.clipboard,
              "*WARNING: <B> This variable is not used in any screen\n"
              "*WARNING: <A> This variable is not used in any screen\n");
    // With a current line but nothing selected, nothing is copied and the call reports false.
    p.view.selectedMessages.clear();
    EXPECT_FALSE(p.doc.CopyMessages());

    // Each SaveMessages call takes the next name from this list as the dialog's answer.
    p.view.saveNames = {p.dir / "messages.txt", p.dir / "none/messages.txt"};
    EXPECT_TRUE(p.doc.SaveMessages());
    // The view records the save dialog's request, with its extension and filter.
    EXPECT_EQ(p.view.dialogs.back(), "save txt Text-Only File (*.txt)|*.txt");
    // The saved file holds the same CRLF text as a copy made with no current line.
    EXPECT_EQ(p.dir.Read("messages.txt"), all);
    // A file that cannot be written is reported.
    EXPECT_FALSE(p.doc.SaveMessages());
    // A failed write shows one message box that quotes the path and makes the call return false.
    EXPECT_EQ(p.view.boxes, std::vector<std::string>{"Unable to write the file '" + p.dir / "none/messages.txt" + "'!"});

    // Clearing empties both the document's list and the pane.
    p.doc.ClearMessages();
    EXPECT_TRUE(p.doc.Messages().empty());
    EXPECT_TRUE(p.view.paneLines.empty());
}

}  // namespace
