/*
 * Tests KoAssignTaskModel, which loads a definition file's [Screen], [Task] and [UseTask] sections
 * into two tick lists, screens and tasks. In mode 0, ticking screens selects them, and the tasks
 * list shows as ticked the tasks that every ticked screen has. Ticking a task then assigns it to,
 * or takes it from, each ticked screen. SetMode(1) swaps the two roles. Changes stay in memory,
 * flagged by Modified, until Save rewrites only the [UseTask] entries whose lists changed. Each
 * test loads a fresh temporary file, clicks by name, and checks the ticks, Assigned, Modified and
 * the saved text.
 */
#include "editors/source/model/kosrcassign.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;

// The screens are listed out of order and the task keys carry a leading underscore, so the tests
// can show sorting and the dropped prefix. S2's list has a blank after a comma and a task, _gone,
// that [Task] does not list. Other is a [UseTask] key with no screen. The comment line checks that
// Save keeps text it does not own.
const char* const kDef =
    "; screens and their tasks\n"
    "[Screen]\nS2=2\nS1=1\nS3=3\n\n"
    "[Task]\n_W=-1\n_V=-1\n_U=-1\n_T=-1\n\n"
    "[UseTask]\nS1=_T,_U\nS2=_U, _V,_T,_gone\nS3=_W\nOther=_x\n";

// dir is built before the constructor body runs, so Write always has a fresh temporary folder to
// put kDef in; Def is the full path that Load and Save take.
struct Project {
    Project() { dir.Write("demo.def", kDef); }
    std::string Def() const { return dir / "demo.def"; }
    KoTempDir dir;
};

// Relies on items and ticked being parallel vectors and returns the ticked names in list order,
// which after Load is sorted order.
std::vector<std::string> Ticked(const KoAssignList& list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (list.ticked[i]) names.push_back(list.items[i]);
    }
    return names;
}

// Gives the first position of an exact, case-sensitive match, or -1 when the name is not in the
// list.
int IndexOf(const KoAssignList& list, const std::string& name) {
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (list.items[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// Goes through Tick, as a user's click does, so the model also updates the other list and the
// assignments.
void Click(KoAssignTaskModel& model, KoAssignList& list, const std::string& name, bool tick) {
    model.Tick(list, IndexOf(list, name), tick);
}

using Names = std::vector<std::string>;

// [Screen] order S2, S1, S3 comes back sorted; task keys lose their underscore. S3 has only _W, so
// V is not assigned to it; loading alone leaves the model unmodified.
TEST(SourceAssign, ListsAreSortedAndFilledFromTheFile) {
    Project project;
    KoAssignTaskModel model;
    model.Load(project.Def());
    EXPECT_EQ(model.Screens().items, (Names{"S1", "S2", "S3"}));
    EXPECT_EQ(model.Tasks().items, (Names{"T", "U", "V", "W"}));
    EXPECT_TRUE(model.Assigned("S2", "V"));
    EXPECT_FALSE(model.Assigned("S3", "V"));
    EXPECT_FALSE(model.Modified());
}

// The tasks list shows the intersection of the ticked screens' lists. S1 gives T,U; adding S2
// (U,V,T,_gone) keeps T,U; adding S3 (W only) leaves nothing. With S2 alone it is T,U,V, and
// _gone, not being a task, never shows. Selecting changes no assignment, so Modified stays false.
TEST(SourceAssign, TickingScreensShowsTheTasksOfAll) {
    Project project;
    KoAssignTaskModel model;
    model.Load(project.Def());
    Click(model, model.Screens(), "S1", true);
    EXPECT_EQ(Ticked(model.Tasks()), (Names{"T", "U"}));
    Click(model, model.Screens(), "S2", true);
    EXPECT_EQ(Ticked(model.Tasks()), (Names{"T", "U"}));
    Click(model, model.Screens(), "S3", true);
    EXPECT_EQ(Ticked(model.Tasks()), Names{});
    Click(model, model.Screens(), "S1", false);
    Click(model, model.Screens(), "S3", false);
    EXPECT_EQ(Ticked(model.Tasks()), (Names{"T", "U", "V"}));
    EXPECT_EQ(model.Tasks().top, 0);
    EXPECT_FALSE(model.Modified());
}

// With S1 and S3 ticked, ticking V assigns it to both but not to S2. The file is untouched until
// Save. The later untick and re-tick of V must end in the same single append, not a doubled one.
TEST(SourceAssign, TickingATaskAssignsItToEveryTickedScreenAndSaveWritesIt) {
    Project project;
    KoAssignTaskModel model;
    model.Load(project.Def());
    Click(model, model.Screens(), "S1", true);
    Click(model, model.Screens(), "S3", true);
    Click(model, model.Tasks(), "V", true);
    EXPECT_TRUE(model.Assigned("S1", "V"));
    EXPECT_TRUE(model.Assigned("S3", "V"));
    EXPECT_FALSE(model.Assigned("S2", "W"));
    EXPECT_TRUE(model.Modified());
    EXPECT_EQ(project.dir.Read("demo.def"), kDef);  // nothing before the save
    Click(model, model.Tasks(), "V", false);
    EXPECT_FALSE(model.Assigned("S1", "V"));
    Click(model, model.Tasks(), "V", true);

    ASSERT_TRUE(model.Save(project.Def()));
    EXPECT_FALSE(model.Modified());
    // The changed lists get the task appended, in their place; S2, which no
    // change touched, keeps its unknown task and its blank, and the
    // unlisted screen stays as it was.
    EXPECT_EQ(project.dir.Read("demo.def"),
              "; screens and their tasks\n"
              "[Screen]\nS2=2\nS1=1\nS3=3\n\n"
              "[Task]\n_W=-1\n_V=-1\n_U=-1\n_T=-1\n\n"
              "[UseTask]\nS1=_T,_U,_V\nS2=_U, _V,_T,_gone\nS3=_W,_V\nOther=_x\n");
}

// The sample's case: the service screen runs a task that [Task] does not
// list yet (the assembler enters it with its module's build); a change on
// another screen leaves that entry alone.
TEST(SourceAssign, ASaveKeepsAnotherScreensTaskThatTaskDoesNotList) {
    // Service runs _Count, which [Task] lacks; only Main is changed, so Service's line must come
    // back word for word.
    const std::string def =
        "[Screen]\nMain=1\nService=2\n\n"
        "[Task]\n_Blink=-1\n_Pump=-1\n\n"
        "[UseTask]\nService=_Count\nMain=_Pump\n";
    KoTempDir dir;
    dir.Write("demo.def", def);
    KoAssignTaskModel model;
    model.Load(dir / "demo.def");
    Click(model, model.Screens(), "Main", true);
    Click(model, model.Tasks(), "Blink", true);
    ASSERT_TRUE(model.Save(dir / "demo.def"));
    EXPECT_EQ(dir.Read("demo.def"),
              "[Screen]\nMain=1\nService=2\n\n"
              "[Task]\n_Blink=-1\n_Pump=-1\n\n"
              "[UseTask]\nService=_Count\nMain=_Pump,_Blink\n");
}

// A change of one screen's list: the list before, the task ticked or
// unticked on that screen, the list after (empty: the key is gone).
TEST(SourceAssign, ASaveChangesOnlyTheChangedEntriesOfAList) {
    // One edit of Main's list. saved is the expected value after Save, and an empty one means the
    // Main key is gone.
    struct Case {
        const char* list;
        const char* task;
        bool tick;
        const char* saved;
    };
    // Traces: "_Pump,_x,_Pump" with Pump unticked loses both copies and gives "_x". "_Count,
    // _Pump" with Blink ticked is rewritten without the blank and with Blink appended. The unknown
    // _Count, _x and _y keep their places.
    const Case cases[] = {
        {"_Count, _Pump", "Blink", true, "_Count,_Pump,_Blink"},
        {"_x,_Pump,_y", "Pump", false, "_x,_y"},
        {"_Pump,_x,_Pump", "Pump", false, "_x"},
        {"_Count", "Pump", true, "_Count,_Pump"},
        {"_Pump", "Pump", false, ""},
        {"_Pump,_Count", "Blink", true, "_Pump,_Count,_Blink"},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case's starting list.
        SCOPED_TRACE(c.list);
        KoTempDir dir;
        // The sections have no blank lines between them, so the expected text is simply head, the
        // Main line if any, then Other, which must survive.
        const std::string head = "[Screen]\nMain=1\n[Task]\n_Blink=-1\n_Pump=-1\n[UseTask]\n";
        dir.Write("demo.def", head + "Main=" + c.list + "\nOther=_z\n");
        KoAssignTaskModel model;
        model.Load(dir / "demo.def");
        Click(model, model.Screens(), "Main", true);
        Click(model, model.Tasks(), c.task, c.tick);
        ASSERT_TRUE(model.Save(dir / "demo.def"));
        // An empty saved value expects no Main line at all, not "Main=" with nothing after it.
        const std::string main = *c.saved ? std::string("Main=") + c.saved + "\n" : std::string();
        EXPECT_EQ(dir.Read("demo.def"), head + main + "Other=_z\n");
    }
}

// W added then removed, and T removed then added, leaves S2's assignments as loaded. Modified is
// still true, but Save writes the file back byte for byte as kDef, blank and _gone included.
TEST(SourceAssign, ATickTakenBackWritesNothing) {
    Project project;
    KoAssignTaskModel model;
    model.Load(project.Def());
    Click(model, model.Screens(), "S2", true);
    Click(model, model.Tasks(), "W", true);
    Click(model, model.Tasks(), "W", false);
    Click(model, model.Tasks(), "T", false);
    Click(model, model.Tasks(), "T", true);
    EXPECT_TRUE(model.Modified());
    ASSERT_TRUE(model.Save(project.Def()));
    EXPECT_FALSE(model.Modified());
    EXPECT_EQ(project.dir.Read("demo.def"), kDef);
}

// T is assigned to S3 before the switch, so Modified stays true even though SetMode clears both
// tick lists.
TEST(SourceAssign, ModeSwitchClearsTicksAndKeepsAssignments) {
    Project project;
    KoAssignTaskModel model;
    model.Load(project.Def());
    Click(model, model.Screens(), "S3", true);
    Click(model, model.Tasks(), "T", true);
    model.SetMode(1);
    EXPECT_EQ(Ticked(model.Screens()), Names{});
    EXPECT_EQ(Ticked(model.Tasks()), Names{});
    EXPECT_TRUE(model.Modified());
    // Mode 1: tasks select, screens are assigned.
    Click(model, model.Tasks(), "T", true);
    // In mode 1 the screens list shows the screens holding every ticked task: T is now on S1, S2
    // and S3, and adding W narrows this to S3 alone.
    EXPECT_EQ(Ticked(model.Screens()), (Names{"S1", "S2", "S3"}));
    Click(model, model.Tasks(), "W", true);
    EXPECT_EQ(Ticked(model.Screens()), (Names{"S3"}));
    Click(model, model.Screens(), "S1", true);
    // Ticking S1 with T and W ticked assigns both; T was already there, so S1's saved list gains
    // only _W.
    EXPECT_TRUE(model.Assigned("S1", "W"));
    EXPECT_TRUE(model.Assigned("S1", "T"));
    ASSERT_TRUE(model.Save(project.Def()));
    EXPECT_NE(project.dir.Read("demo.def").find("S1=_T,_U,_W\nS2=_U, _V,_T,_gone\nS3=_W,_T\n"),
              std::string::npos);
}

// selected is the cursor position, separate from the ticks; TickAll must not move it.
TEST(SourceAssign, MarkAllAssignsEveryTaskAndKeepsTheSelection) {
    Project project;
    KoAssignTaskModel model;
    model.Load(project.Def());
    Click(model, model.Screens(), "S3", true);
    model.Tasks().selected = 2;
    model.TickAll(model.Tasks(), true);
    EXPECT_EQ(model.Tasks().selected, 2);
    for (const char* task : {"T", "U", "V", "W"})
        EXPECT_TRUE(model.Assigned("S3", task)) << task;
    model.TickAll(model.Tasks(), false);
    for (const char* task : {"T", "U", "V", "W"})
        EXPECT_FALSE(model.Assigned("S3", task)) << task;
    // On the selecting side: every screen ticked shows what all share.
    model.TickAll(model.Screens(), true);
    EXPECT_EQ(Ticked(model.Screens()), (Names{"S1", "S2", "S3"}));
    EXPECT_EQ(Ticked(model.Tasks()), Names{});
}

// Preselect matches case-sensitively: "s1" ticks nothing and returns false. "S2" ticks that
// screen, and the tasks list follows as if it had been clicked.
TEST(SourceAssign, PreselectFindsExactNamesOnly) {
    Project project;
    KoAssignTaskModel model;
    model.Load(project.Def());
    EXPECT_FALSE(model.Preselect(model.Screens(), "s1"));
    EXPECT_EQ(Ticked(model.Screens()), Names{});
    EXPECT_TRUE(model.Preselect(model.Screens(), "S2"));
    EXPECT_EQ(Ticked(model.Screens()), (Names{"S2"}));
    EXPECT_EQ(Ticked(model.Tasks()), (Names{"T", "U", "V"}));
}

// The width function counts characters. Text that fits is returned unchanged, and otherwise the
// text is cut and "..." added within the width: 4 gives "a...". At width 0 the result is "..."
// even though it overflows, while "ab", shorter than the dots, is kept whole.
TEST(SourceAssign, FitTextToWidth) {
    const KoTextWidth chars = [](const std::string& text) { return static_cast<int>(text.size()); };
    EXPECT_EQ(FitTextToWidth("abcdef", 6, chars), "abcdef");
    EXPECT_EQ(FitTextToWidth("abcdef", 4, chars), "a...");
    EXPECT_EQ(FitTextToWidth("abcdef", 0, chars), "...");
    EXPECT_EQ(FitTextToWidth("ab", 0, chars), "ab");
    EXPECT_EQ(FitTextToWidth("", 0, chars), "");
}

// Clears the resource string table before the header texts are asked for.
TEST(SourceAssign, HeaderNamesTheTickedScreensShortened) {
    KoTempDir dir;
    dir.Write("demo.def", "[Screen]\nScreen1=1\nScreen2=2\nScreen3=3\n[Task]\n_T=-1\n");
    Kovra::ResSetStringTable({});
    KoAssignTaskModel model;
    model.Load(dir / "demo.def");
    const KoTextWidth chars = [](const std::string& text) { return static_cast<int>(text.size()); };
    // With no screen ticked, the assigned side's header is the bare title; ticked screens are
    // named in brackets and cut to the width, while the selecting side's header and both headers
    // after SetMode(1), which clears the ticks, stay plain.
    EXPECT_EQ(model.Header(model.Tasks(), 30, chars), "Tasks");
    for (const char* screen : {"Screen1", "Screen2", "Screen3"})
        Click(model, model.Screens(), screen, true);
    EXPECT_EQ(model.Header(model.Tasks(), 30, chars), "Tasks (Screen1, S...)");
    EXPECT_EQ(model.Header(model.Tasks(), 100, chars), "Tasks (Screen1, Screen2, Screen3)");
    EXPECT_EQ(model.Header(model.Screens(), 30, chars), "Screens");
    model.SetMode(1);
    EXPECT_EQ(model.Header(model.Tasks(), 30, chars), "Tasks");
    EXPECT_EQ(model.Header(model.Screens(), 30, chars), "Screens");
}

// A missing file loads as empty lists. Saving that empty model succeeds without creating the file.
TEST(SourceAssign, MissingOrUnwritableFile) {
    KoTempDir dir;
    KoAssignTaskModel model;
    model.Load(dir / "gone.def");
    EXPECT_TRUE(model.Screens().items.empty());
    EXPECT_TRUE(model.Save(dir / "gone.def"));
    EXPECT_FALSE(dir.Exists("gone.def"));

    // A definition file that cannot be read back keeps the changes.
    Project project;
    // Load on the same model replaces the earlier state with this project's lists.
    model.Load(project.Def());
    Click(model, model.Screens(), "S1", true);
    Click(model, model.Tasks(), "W", true);
    std::filesystem::remove(project.Def());
    // A folder in place of the file makes Save fail; the failure must leave Modified set and the
    // assignment in memory.
    std::filesystem::create_directory(project.Def());
    EXPECT_FALSE(model.Save(project.Def()));
    EXPECT_TRUE(model.Modified());
    EXPECT_TRUE(model.Assigned("S1", "W"));
}

}  // namespace
