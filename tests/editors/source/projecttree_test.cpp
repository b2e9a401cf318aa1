/*
 * Tests the project trees built from a definition file. BuildProjectTrees returns screens, tasks
 * and modules trees as plain items. KoSrcProjectTreeSet keeps shared node trees: Build refills
 * them only when the file's modification time changed or cannot be read, and Rebuild refills them
 * whatever the time. Dump flattens an item tree to indented lines so a whole tree compares as one
 * string. SetTime pins file times so the Build rule can be driven, and CountingObserver shows that
 * a fill reaches an observer as one clear.
 */
#include "editors/source/model/kosrcprojecttree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <string>

#include "tests/editors/source/srcproject.h"

namespace {

using namespace KoSrcEdt;

// A tree as "image text" lines, two blanks per level.
std::string Dump(const Kovra::KoProjectItem& node, int level = 0) {
    // Each level adds two spaces before the image number and text, so "  2 001: Main" is a child
    // of the root with image 2.
    std::string text = std::string(static_cast<size_t>(level) * 2, ' ') + std::to_string(node.image) + " " +
                       node.text + "\n";
    for (const Kovra::KoProjectItem& child : node.children)
        text += Dump(child, level + 1);
    return text;
}

TEST(SourceProjectTree, DemoProjectGivesTheThreeTrees) {
    srctest::DemoProject project;
    const Kovra::KoTaskTrees trees = BuildProjectTrees(project.Def());
    // t1 appears under Main with image 4 and its comment, while the same task has image 3 in the
    // tasks and modules trees.
    EXPECT_EQ(Dump(trees.screens),
              "0 demo.prj\n"
              "  2 -001: X\n"
              "  2 001: Main\n"
              "    4 t1 // blink\n"
              "  2 012: Alarm\n");
    EXPECT_EQ(Dump(trees.tasks),
              "0 demo.prj\n"
              "  3 t1\n"
              "    2 001: Main\n");
    EXPECT_EQ(Dump(trees.modules),
              "0 demo.prj\n"
              "  1 @main_kcs [main.kcs]\n"
              "    3 t1\n");
}

TEST(SourceProjectTree, MissingFilesGiveRootsOnly) {
    KoTempDir dir;
    // The root text is the definition file's name with .prj in place of .def, even when the file
    // does not exist, and no children follow.
    const Kovra::KoTaskTrees trees = BuildProjectTrees(dir / "gone.def");
    EXPECT_EQ(Dump(trees.screens), "0 gone.prj\n");
    EXPECT_EQ(Dump(trees.tasks), "0 gone.prj\n");
    EXPECT_EQ(Dump(trees.modules), "0 gone.prj\n");
}

TEST(SourceProjectTree, AnUnreadableDefinitionFileReadsAsEmpty) {
    KoTempDir dir;
    // A directory at the file's path cannot be read as a file, and the build then treats it as an
    // empty definition: the root alone.
    std::filesystem::create_directory(dir / "dir.def");
    EXPECT_EQ(Dump(BuildProjectTrees(dir / "dir.def").screens), "0 dir.prj\n");
}

TEST(SourceProjectTree, NamesOfNodes) {
    struct Case {
        int image;
        const char* text;
        const char* name;
        bool autoTask;
        const char* file;
    };
    // Image 4 is an auto task named up to " //". Image 3 counts as auto only with a "//" comment.
    // Image 1 gives its file from the brackets, and empty, missing or reversed brackets give none.
    // Image 2 drops the text up to the first ": ", so "-001: a: b" gives "a: b". Images 0, -1 and
    // 5 give no name.
    const Case cases[] = {
        {4, "t1 // blink", "t1", true, ""}, {3, "t1", "t1", false, ""},
        {3, "a //b", "a", true, ""},        {1, "@main_kcs [main.kcs]", "@main_kcs", false, "main.kcs"},
        {1, "@m []", "@m", false, ""},      {1, "@m", "@m", false, ""},
        {1, "@m ]x[", "@m ]x[", false, ""}, {2, "001: Main", "Main", false, ""},
        {2, "Main", "Main", false, ""},     {2, "-001: a: b", "a: b", false, ""},
        {0, "demo.prj", "", false, ""},     {-1, "t1 // x", "", false, ""},
        {5, "t1 // x", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NodeName(c.image, c.text), c.name);
        EXPECT_EQ(IsAutoTaskNode(c.image, c.text), c.autoTask);
        EXPECT_EQ(ModuleFileName(c.image, c.text), c.file);
    }
    // NodeKind maps image 4 to 3 and gives -1 for image 7.
    EXPECT_EQ(NodeKind(4), 3);
    EXPECT_EQ(NodeKind(7), -1);
}

TEST(SourceProjectTree, FindScreenNodeByIdentifierOrFileName) {
    srctest::DemoProject project;
    project.dir.Write("demo.kft", "[Files]\nmain.KCS=@main_kcs\nalarm.kob=Alarm\n");
    KoSrcProjectTreeSet trees;
    ASSERT_TRUE(trees.Build(project.Def()));
    const Kovra::KoProjectNode* main = FindScreenNode(trees, project.Def(), "Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Text(), "001: Main");
    // A file name goes through the companion file first.
    const Kovra::KoProjectNode* alarm = FindScreenNode(trees, project.Def(), "ALARM.kob");
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->Text(), "012: Alarm");
    EXPECT_EQ(FindScreenNode(trees, project.Def(), "main"), nullptr);  // exact comparison
    EXPECT_EQ(FindScreenNode(trees, project.Def(), ""), nullptr);
    EXPECT_EQ(FindScreenNode(trees, project.Def(), "none.kob"), nullptr);
}

TEST(SourceProjectTree, FindTaskModuleFile) {
    srctest::DemoProject project;
    project.dir.Write("demo.def", "[DefineTask]\n@a=_t12\n@b=_t1,_t2\n@c=_t1\n");
    project.dir.Write("demo.kft", "[Files]\nB.kcs=@b\nc.kcs=@c\n");
    KoSrcProjectTreeSet trees;
    ASSERT_TRUE(trees.Build(project.Def()));
    // t1 stands in both @b and @c and gets b.kcs, lower case although the companion writes B.kcs.
    // "t" matches neither t1 nor t12, so names are not matched by prefix.
    EXPECT_EQ(FindTaskModuleFile(trees, "t1"), "b.kcs");
    EXPECT_EQ(FindTaskModuleFile(trees, "t12"), "");  // module without a source file
    EXPECT_EQ(FindTaskModuleFile(trees, "t"), "");
    EXPECT_EQ(FindTaskModuleFile(trees, ""), "");
}

void SetTime(const std::string& file, time_t when) {
    const utimbuf times{when, when};
    // Access and modification times are set to the same second; a failed ASSERT in this void
    // helper ends only the helper.
    ASSERT_EQ(utime(file.c_str(), &times), 0);
}

TEST(SourceProjectTree, RebuildOnlyWhenTheFileTimeChanged) {
    srctest::DemoProject project;
    SetTime(project.Def(), 1600000000);
    KoSrcProjectTreeSet set;
    EXPECT_TRUE(set.Build(project.Def()));
    // A second Build with an unchanged file time returns false and leaves the trees as they are.
    EXPECT_FALSE(set.Build(project.Def()));
    SetTime(project.Def(), 1600000100);
    EXPECT_TRUE(set.Build(project.Def()));
    EXPECT_FALSE(set.Build(project.Def()));
    // A file whose time cannot be read is built each time.
    EXPECT_TRUE(set.Build(project.dir / "gone.def"));
    EXPECT_TRUE(set.Build(project.dir / "gone.def"));
    EXPECT_FALSE(set.Build(project.Def()));  // the stored time stayed
    // An empty path builds nothing and returns false.
    EXPECT_FALSE(set.Build(""));
    // A rebuild asked for fills them whatever the time.
    EXPECT_TRUE(set.Rebuild(project.Def()));
}

TEST(SourceProjectTree, TheSharedTreesKeepTheirFoldingWhileTheFileTimeStays) {
    srctest::DemoProject project;
    SetTime(project.Def(), 1600000000);
    KoSrcProjectTreeSet set;
    ASSERT_TRUE(set.Build(project.Def()));
    Kovra::KoProjectTree& screens = set.Screens();
    // The demo tree has five nodes: the root, three screens and t1 under Main.
    ASSERT_EQ(screens.Count(), 5);
    Kovra::KoTreeNode* main =
        screens.FindFirst([](const Kovra::KoTreeNode* n) { return n->Text() == "001: Main"; });
    ASSERT_NE(main, nullptr);
    // A fresh fill expands every node.
    EXPECT_TRUE(main->Expanded());
    EXPECT_EQ(main->FirstChild()->Image(), 4);
    EXPECT_EQ(set.Tasks().Count(), 3);
    EXPECT_EQ(set.Modules().Count(), 3);
    // Main is folded and then built again with the same time, so there is no refill and the fold
    // stays.
    main->SetExpanded(false);
    EXPECT_FALSE(set.Build(project.Def()));
    EXPECT_FALSE(main->Expanded());
    // A changed file fills the trees anew, every node expanded.
    project.dir.Write("demo.def", "[Screen]\nMain=1\n");
    SetTime(project.Def(), 1600000100);
    EXPECT_TRUE(set.Build(project.Def()));
    // The new file holds one screen, so the root and Main make two nodes, and the screens
    // reference taken earlier still reaches the refilled tree.
    EXPECT_EQ(screens.Count(), 2);
    EXPECT_TRUE(screens.Root()->Expanded());
    EXPECT_FALSE(set.Build(""));
}

TEST(SourceProjectTree, ATaskListsEveryScreenItStandsOnInScreenOrder) {
    KoTempDir dir;
    // C lists _t1 twice, once as "_t1 " with a blank, and both show under t1, so entries are
    // trimmed but not merged. Under each task, screens appear as A, B, C by number, not in
    // [Screen] order, and t3, on no screen, has no children.
    dir.Write("p.def",
              "[Screen]\nB=2\nA=1\nC=3\n\n"
              "[UseTask]\nB=_t1,_t2\nA=_t1\nC=_t2,_t1 ,_t1\n\n"
              "[Task]\n_t2=-1\n_t1=-1\n_t3=-1\n\n[TaskComment]\n_t1=auto\n");
    const Kovra::KoTaskTrees trees = BuildProjectTrees(dir / "p.def");
    EXPECT_EQ(Dump(trees.tasks),
              "0 p.prj\n"
              "  3 t1\n"
              "    2 001: A\n"
              "    2 002: B\n"
              "    2 003: C\n"
              "    2 003: C\n"
              "  3 t2\n"
              "    2 002: B\n"
              "    2 003: C\n"
              "  3 t3\n");
}

// Counts what a window's model hears of a tree.
struct CountingObserver : Kovra::KoTreeObserver {
    // One counter per callback; nodesWhenCleared stays -1 until TreeCleared runs.
    int inserted = 0, changed = 0, clearing = 0, cleared = 0;
    int nodesWhenCleared = -1;
    Kovra::KoTree* tree = nullptr;
    void NodeInserting(Kovra::KoTreeNode*, int) override { ++inserted; }
    void NodeChanged(Kovra::KoTreeNode*) override { ++changed; }
    void TreeClearing() override { ++clearing; }
    void TreeCleared() override {
        ++cleared;
        // The count is read inside TreeCleared, so it shows how full the tree is when that notice
        // comes.
        nodesWhenCleared = tree->Count();
    }
};

TEST(SourceProjectTree, AFillIsOneResetForTheWindow) {
    srctest::DemoProject project;
    KoSrcProjectTreeSet set;
    CountingObserver seen;
    seen.tree = &set.Screens();
    set.Screens().SetObserver(&seen);
    ASSERT_TRUE(set.Rebuild(project.Def()));
    // A Rebuild arrives as one clearing and cleared pair, with the five nodes already in place and
    // no per-node inserts or changes.
    EXPECT_EQ(seen.clearing, 1);
    EXPECT_EQ(seen.cleared, 1);
    EXPECT_EQ(seen.nodesWhenCleared, 5);
    EXPECT_EQ(seen.inserted, 0);
    EXPECT_EQ(seen.changed, 0);
    // The fill keeps the observer that was set before it.
    EXPECT_EQ(set.Screens().Observer(), &seen);
    // Later changes are heard one by one again.
    set.Screens().Root()->SetExpanded(false);
    // After the fill, one expand change is heard as one NodeChanged.
    EXPECT_EQ(seen.changed, 1);
    // seen is destroyed before set, so the tree's pointer to it is cleared first.
    set.Screens().SetObserver(nullptr);
}

}  // namespace
