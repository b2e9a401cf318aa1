// The project trees from a definition file and its companion file: what each
// tree holds, in which order, when it is built again and how it reaches the
// shared tree a window shows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>

#include "editors/common/koprojectbuild.h"
#include "editors/common/koprojecttree.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;

// The bitmap editor's images and the source editor's.
const KoProjectImages kBitmapImages{0, 1, 2, 0, 0, 0};
// The six fields are image indexes, and each tree's Dump output shows which item kinds use which
// index.
const KoProjectImages kSourceImages{0, 2, 0, 1, 3, 4};

// A tree as "image text" lines, two blanks per level.
std::string Dump(const KoProjectItem& item, int level = 0) {
    // Each line is the image index and the text, indented two spaces per depth, so one string
    // compares a whole tree.
    std::string text = std::string(static_cast<size_t>(level) * 2, ' ') + std::to_string(item.image) + " " +
                       item.text + "\n";
    for (const KoProjectItem& child : item.children)
        text += Dump(child, level + 1);
    return text;
}

// The same of a shared tree, "+" after an expanded node.
std::string Dump(const KoProjectNode* node, int level = 0) {
    // Expanded() adds "+" so that the Fill test can check every node was expanded.
    std::string text = std::string(static_cast<size_t>(level) * 2, ' ') + std::to_string(node->Image()) +
                       " " + node->Text() + (node->Expanded() ? "+" : "") + "\n";
    for (int i = 0; i < node->Count(); ++i)
        text += Dump(node->Child(i), level + 1);
    return text;
}

void SetTime(const std::string& file, time_t when) {
    // Setting access and modification time to one value lets the clock test move the file's time
    // at will.
    const utimbuf times{when, when};
    ASSERT_EQ(utime(file.c_str(), &times), 0);
}

TEST(ProjectTreeBuild, BitmapScreensWithIdentifiersOrReferences) {
    KoTempDir dir;
    // Screen numbers come from [Screen]. Empty=x is not a number and Help is missing, so both get
    // -001. Only .bmp references are kept, with their case, and blanks and tabs are trimmed.
    dir.Write("proj.def",
              "[Bitmap]\nLogo=1\n\n"
              "[IncludeBitmap]\nMain=a.bmp, b.txt, , c.bmp,\tsub/E.BMP \nHelp=sub/d.bmp\nEmpty=\n\n"
              "[Screen]\nMain=5\nEmpty=x\n");
    dir.Write("proj.kft", "[Files]\nlogo.kob=Logo\nC.KOB=zed\nd.kob=Dee\n");
    const KoProjectSource source(dir / "proj.def");
    // c.bmp and d.bmp are shown by the names that proj.kft gives their .kob files, matched without
    // case. Items sort without case, so "-001: Empty" comes before "005: Main".
    EXPECT_EQ(Dump(source.BitmapScreens(kBitmapImages)),
              "0 proj.prj\n"
              "  1 -001: Empty\n"
              "  1 -001: Help\n"
              "    2 Dee\n"
              "  1 005: Main\n"
              "    2 a.bmp\n"
              "    2 sub/E.BMP\n"
              "    2 zed\n");
}

TEST(ProjectTreeBuild, TaskTreesOfTheSourceEditor) {
    KoTempDir dir;
    // The task names drop their "_" and are trimmed. The empty entry gives no node, and _t2 is
    // missing from [Task], so under Main only T0 and t1 appear. t1 shows its [TaskComment] text.
    dir.Write("demo.def",
              "[Screen]\nMain=1\nAlarm=12\nX=a\nb=2\n\n"
              "[UseTask]\nMain=_t1, _t2,,_T0\nb=_T0\n\n"
              "[Task]\n_t1=-1\n _T0 =3\n\n"
              "[TaskComment]\n_t1=blink\n\n"
              "[DefineTask]\n@main_kcs=_t1, ,_T0\n@none=_t2\n");
    dir.Write("demo.kft", "[Files]\nmain.KCS=@main_kcs\nother.kob=@none\n");
    const KoTaskTrees trees = KoProjectSource(dir / "demo.def").TaskTrees(kSourceImages);
    EXPECT_EQ(Dump(trees.screens),
              "0 demo.prj\n"
              "  2 -001: X\n"
              "  2 001: Main\n"
              "    3 T0\n"
              "    4 t1 // blink\n"
              "  2 002: b\n"
              "    3 T0\n"
              "  2 012: Alarm\n");
    EXPECT_EQ(Dump(trees.tasks),
              "0 demo.prj\n"
              "  3 T0\n"
              "    2 001: Main\n"
              "    2 002: b\n"
              "  3 t1\n"
              "    2 001: Main\n");
    // Modules come from [DefineTask], shown with the file that demo.kft maps to them, in lower
    // case. @none's file is not a .KCS, so its brackets are empty, and t2 is still listed there.
    EXPECT_EQ(Dump(trees.modules),
              "0 demo.prj\n"
              "  1 @main_kcs [main.kcs]\n"
              "    3 T0\n"
              "    3 t1\n"
              "  1 @none []\n"
              "    3 t2\n");
}

TEST(ProjectTreeBuild, MissingOrUnreadableFilesGiveTheRootsAlone) {
    KoTempDir dir;
    std::filesystem::create_directory(dir / "dir.def");
    // Neither a missing file nor a directory in its place throws. Each gives only the root.
    for (const std::string& def : {dir / "gone.def", dir / "dir.def"}) {
        SCOPED_TRACE(def);
        const KoProjectSource source(def);
        const std::string root = "0 " + ProjectRootText(def) + "\n";
        EXPECT_EQ(Dump(source.BitmapScreens(kBitmapImages)), root);
        const KoTaskTrees trees = source.TaskTrees(kSourceImages);
        EXPECT_EQ(Dump(trees.screens), root);
        EXPECT_EQ(Dump(trees.tasks), root);
        EXPECT_EQ(Dump(trees.modules), root);
    }
}

TEST(ProjectTreeBuild, TextsAndLists) {
    EXPECT_EQ(ScreenNodeText(-1, "Help"), "-001: Help");
    EXPECT_EQ(ScreenNodeText(5, "Main"), "005: Main");
    EXPECT_EQ(ScreenNodeText(1234, "Big"), "1234: Big");
    EXPECT_EQ(ProjectRootText("/p/demo.def"), "demo.prj");
    // Only the last extension is replaced, and a backslash also separates folders.
    EXPECT_EQ(ProjectRootText("C:\\p.x\\demo.v1.def"), "demo.v1.prj");
    EXPECT_EQ(ProjectRootText("plain"), "plain.prj");
    EXPECT_EQ(ProjectBitmapReferences(" a.bmp,b.txt,,\tc.BMP\r, d"),
              (std::vector<std::string>{"a.bmp", "c.BMP"}));
    EXPECT_EQ(ProjectBitmapReferences(""), std::vector<std::string>{});
    // Names without a leading "_" become empty strings, and their places are kept.
    EXPECT_EQ(ProjectTaskNames("_t1, _t2 ,,x"), (std::vector<std::string>{"t1", "t2", "", ""}));
}

TEST(ProjectTreeOrder, WithoutCaseTiesByBytes) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Names compare without case first. Only equal names fall back to bytes, so "ABC" comes before
    // "abc" but "ab" comes before "ABC".
    const Case cases[] = {
        {"a.bmp", "Logo", true}, {"Logo", "sub/d.bmp", true}, {"ABC", "abc", true},
        {"abc", "ABC", false},   {"ab", "ABC", true},         {"-001", "005", true},
        {"_x", "a", true},       {"Z", "a", false},           {"abc", "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectTextLess(c.a, c.b), c.less) << c.a << " " << c.b;
}

TEST(ProjectTreeClock, BuildsAgainOnlyWhenTheFileTimeChanged) {
    KoTempDir dir;
    const std::string def = dir.Write("p.def", "[Screen]\n");
    SetTime(def, 1600000000);
    KoProjectClock clock;
    EXPECT_TRUE(clock.Age().Empty());
    // The first call stores the file's time and asks for a build. The call after that finds the
    // same time and returns false.
    EXPECT_TRUE(clock.NeedsRebuild(def));
    EXPECT_FALSE(clock.NeedsRebuild(def));
    EXPECT_FALSE(clock.Age().Empty());
    SetTime(def, 1600000100);
    EXPECT_TRUE(clock.NeedsRebuild(def));
    EXPECT_FALSE(clock.NeedsRebuild(def));
    // A file whose time cannot be read is built each time; the stored time stays.
    EXPECT_TRUE(clock.NeedsRebuild(dir / "gone.def"));
    EXPECT_TRUE(clock.NeedsRebuild(dir / "gone.def"));
    EXPECT_FALSE(clock.NeedsRebuild(def));
    EXPECT_FALSE(clock.NeedsRebuild(""));
    // Forgotten, the time builds again.
    clock.Reset();
    EXPECT_TRUE(clock.NeedsRebuild(def));
}

// Counts what a window's model hears of a tree.
struct CountingObserver : KoTreeObserver {
    int inserted = 0, changed = 0, clearing = 0, cleared = 0;
    int nodesWhenCleared = -1;
    KoTree* tree = nullptr;
    void NodeInserting(KoTreeNode*, int) override { ++inserted; }
    void NodeChanged(KoTreeNode*) override { ++changed; }
    void TreeClearing() override { ++clearing; }
    void TreeCleared() override {
        ++cleared;
        // The node count is taken when the clear is reported, to show the tree was already rebuilt
        // by then.
        nodesWhenCleared = tree->Count();
    }
};

TEST(ProjectTreeFill, OneResetEveryNodeExpanded) {
    // Root, b, b1 and a make the four nodes that Fill must report in one clear.
    KoProjectItem root{"p.prj", 0, {{"b", 1, {{"b1", 2, {}}}}, {"a", 1, {}}}};
    KoProjectTree tree;
    tree.Add(nullptr, "old", 0);
    CountingObserver seen;
    seen.tree = &tree;
    tree.SetObserver(&seen);
    tree.Fill(root);
    EXPECT_EQ(seen.clearing, 1);
    EXPECT_EQ(seen.cleared, 1);
    EXPECT_EQ(seen.nodesWhenCleared, 4);
    // Fill reports no per-node inserts, only the one clearing and cleared pair.
    EXPECT_EQ(seen.inserted, 0);
    EXPECT_EQ(seen.changed, 0);
    EXPECT_EQ(tree.Observer(), &seen);
    // The items' order as given: the builder sorted them.
    EXPECT_EQ(Dump(tree.Root()),
              "0 p.prj+\n"
              "  1 b+\n"
              "    2 b1+\n"
              "  1 a+\n");
    // Later changes are heard one by one again.
    tree.Root()->SetExpanded(false);
    EXPECT_EQ(seen.changed, 1);
    tree.SetObserver(nullptr);
}

}  // namespace
