/*
 * Tests a tree of palette nodes that is walked depth-first with each parent before its children. A
 * fixture builds a small project of groups and palettes, and the cases check absolute indexes,
 * insertion, moving, deleting, the observer events each change sends, and finding a node by its
 * attached palette data. AbsoluteIndex, NodeAt and NextInOrder follow the same order that ForEach
 * visits, so the fixture's Order() string also serves as the expected index list. An observer set
 * with SetObserver hears a before and an after event for each insert, move, delete and clear.
 */
#include "editors/palette/model/kopalettetree.h"

#include <gtest/gtest.h>

#include "editors/palette/model/kopalettedata.h"

namespace {

using namespace KoPalEdt;

// Records what an observer hears, one word an event.
struct Recorder : KoPalTreeObserver {
    // Events in the order they arrive; tests compare the whole vector, so both the order and the
    // number of events are checked.
    std::vector<std::string> events;
    // A null node stands for the top level, so an insertion with no parent prints "top".
    static std::string Name(const KoPalNode* n) { return n ? n->Text() : "top"; }
    void NodeInserting(KoPalNode* parent, int index) override {
        events.push_back("inserting " + Name(parent) + " " + std::to_string(index));
    }
    void NodeInserted(KoPalNode* node) override { events.push_back("inserted " + Name(node)); }
    void NodeRemoving(KoPalNode* node) override { events.push_back("removing " + Name(node)); }
    void NodeRemoved(KoPalNode* parent, int index) override {
        events.push_back("removed " + Name(parent) + " " + std::to_string(index));
    }
    void NodeChanged(KoPalNode* node) override { events.push_back("changed " + Name(node)); }
    void TreeClearing() override { events.push_back("clearing"); }
    void TreeCleared() override { events.push_back("cleared"); }
};

// demo.prj
//   A: a1, a2
//   B: b1
//   C
struct Demo {
    KoPalTree tree;
    KoPalNode *project, *a, *a1, *a2, *b, *b1, *c;
    Demo() {
        // a1 and a2 are added under A only after B and C exist, yet ForEach lists them right after
        // A, so the walk follows the tree and not the order of insertion.
        project = tree.Add(nullptr, "demo.prj", kImageProject);
        a = tree.Add(project, "A", kImageGroup);
        b = tree.Add(project, "B", kImageGroup);
        c = tree.Add(project, "C", kImageGroup);
        a1 = tree.Add(a, "a1", kImagePalette);
        a2 = tree.Add(a, "a2", kImageProtected);
        b1 = tree.Add(b, "b1", kImagePalette);
    }
    std::string Order() const {
        std::string out;
        // Joins the node texts with single spaces in walk order, giving "demo.prj A a1 a2 B b1 C"
        // for the fixture.
        tree.ForEach([&](KoPalNode* n) { out += (out.empty() ? "" : " ") + n->Text(); });
        return out;
    }
};

TEST(PaletteTree, AbsoluteIndexes) {
    Demo d;
    EXPECT_EQ(d.tree.Count(), 7);
    EXPECT_EQ(d.Order(), "demo.prj A a1 a2 B b1 C");
    const KoPalNode* order[] = {d.project, d.a, d.a1, d.a2, d.b, d.b1, d.c};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(d.tree.AbsoluteIndex(order[i]), i);
        EXPECT_EQ(d.tree.NodeAt(i), order[i]);
        EXPECT_EQ(d.tree.NextInOrder(order[i]), i < 6 ? order[i + 1] : nullptr);
    }
    // Indexes outside 0..Count()-1 give null, and null or a node of another tree gives -1.
    EXPECT_EQ(d.tree.NodeAt(7), nullptr);
    EXPECT_EQ(d.tree.NodeAt(-1), nullptr);
    EXPECT_EQ(d.tree.AbsoluteIndex(nullptr), -1);
    KoPalTree other;
    EXPECT_EQ(other.AbsoluteIndex(d.a), -1);
    EXPECT_EQ(d.a2->Kind(), kKindPalette);  // the protected image is a palette
    EXPECT_EQ(d.project->Kind(), kKindProject);
    EXPECT_EQ(d.project->Parent(), nullptr);
    EXPECT_EQ(d.a1->Parent(), d.a);
    EXPECT_EQ(d.b->PrevSibling(), d.a);
    EXPECT_EQ(d.c->NextSibling(), nullptr);
}

TEST(PaletteTree, InsertMoveDelete) {
    Demo d;
    KoPalNode* first = d.tree.Insert(d.project, 0, "D", kImageGroup);
    EXPECT_EQ(d.Order(), "demo.prj D A a1 a2 B b1 C");
    // Index 99 is past A's two children, so a3 is appended after a2.
    d.tree.Insert(d.a, 99, "a3", kImagePalette);  // cut to the end
    EXPECT_EQ(d.Order(), "demo.prj D A a1 a2 a3 B b1 C");
    // The project's children are D A B C; with A taken out they are D B C, so index 2 puts A
    // between B and C.
    EXPECT_TRUE(d.tree.Move(d.a, d.project, 2));  // counted after A left
    EXPECT_EQ(d.Order(), "demo.prj D B b1 A a1 a2 a3 C");
    EXPECT_TRUE(d.tree.Move(d.b1, d.a, 0));
    EXPECT_EQ(d.Order(), "demo.prj D B A b1 a1 a2 a3 C");
    // b1 now lies under A, so this move would make A its own ancestor; it is refused and the tree
    // is left as it was.
    EXPECT_FALSE(d.tree.Move(d.a, d.b1, 0));  // into its own subtree
    EXPECT_FALSE(d.tree.Move(d.a, d.a, 0));
    EXPECT_EQ(d.tree.Count(), 9);
    // Deleting A also drops its four children, a1, a2, a3 and b1, so 9 - 5 = 4 nodes are left.
    d.tree.Delete(d.a);
    EXPECT_EQ(d.Order(), "demo.prj D B C");
    EXPECT_EQ(d.tree.Count(), 4);
    EXPECT_EQ(d.tree.AbsoluteIndex(d.c), 3);
    d.tree.Delete(first);
    d.tree.Clear();
    EXPECT_TRUE(d.tree.Empty());
    EXPECT_EQ(d.tree.Root(), nullptr);
}

TEST(PaletteTree, ObserverHearsEveryChange) {
    Demo d;
    Recorder r;
    d.tree.SetObserver(&r);
    d.tree.Insert(d.b, 0, "b0", kImagePalette);
    // The move reports the removal from A at index 0 before the insertion into C at index 0.
    d.tree.Move(d.a1, d.c, 0);
    // B still holds b0 and b1, yet only one removing/removed pair is sent, for B at index 1 of
    // demo.prj.
    d.tree.Delete(d.b);
    d.tree.SetText(d.c, "C2");
    d.tree.SetExpanded(d.c, true);
    d.tree.SetExpanded(d.c, true);  // no change, no event
    d.tree.Clear();
    const std::vector<std::string> expected = {
        "inserting B 0", "inserted b0",   "removing a1", "removed A 0",  "inserting C 0", "inserted a1",
        "removing B",    "removed demo.prj 1", "changed C2", "changed C2", "clearing", "cleared",
    };
    EXPECT_EQ(r.events, expected);
}

TEST(PaletteTree, FindData) {
    Demo d;
    KoPaletteData p;
    EXPECT_EQ(d.tree.FindData(&p), nullptr);
    d.tree.SetData(d.b1, &p);
    EXPECT_EQ(d.tree.FindData(&p), d.b1);
    EXPECT_EQ(d.tree.FindData(nullptr), nullptr);
    // The image follows the flags: without them it is kImagePalette, and with kPalFlagAuto it is
    // kImageProtected.
    EXPECT_EQ(PaletteImage(&p), kImagePalette);
    p.SetFlags(kPalFlagAuto);
    EXPECT_EQ(PaletteImage(&p), kImageProtected);
}

}  // namespace
