// The project trees and what the model asks of the window: placing and
// moving nodes, the identifier rule, the focused node and undo stamps.
#include "editors/variables/model/kovartree.h"

#include <gtest/gtest.h>

#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/editors/variables/testvarview.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// A Groups tree: project, groups A and B, variables a1, a2 in A and b1 in B.
struct Project {
    // Tree order gives the absolute indexes the tests rely on: root 0, A 1, a1 2, a2 3, B 4, b1 5.
    Project() {
        KoVarTree& g = doc.Groups();
        root = g.Add(nullptr, "plant.prj", kNodeProject);
        groupA = g.Add(root, "A", kNodeGroup);
        a1 = g.Add(groupA, "a1", kNodeVariable);
        a2 = g.Add(groupA, "a2", kNodeVariable);
        groupB = g.Add(root, "B", kNodeGroup);
        b1 = g.Add(groupB, "b1", kNodeVariable);
    }
    // The view is declared before doc, so it is built before doc takes its address and is
    // destroyed after it.
    kotest::TestVarView view;
    KoVarDocument doc{&view};
    KoVarNode* root;
    KoVarNode* groupA;
    KoVarNode* a1;
    KoVarNode* a2;
    KoVarNode* groupB;
    KoVarNode* b1;
};

using kotest::Shape;

// Each test gets a fresh Project; tests that run many cases build one Project per case.
class Trees : public ::testing::Test, public Project {};

// Indexes count in tree order across levels, so b1 is 5 and the count is 6; NodeAt(6) is past the
// end, and a node of another tree has no index in Texts.
TEST_F(Trees, AbsoluteIndexes) {
    const KoVarTree& g = doc.Groups();
    EXPECT_EQ(g.Count(), 6);
    EXPECT_EQ(g.AbsoluteIndex(root), 0);
    EXPECT_EQ(g.AbsoluteIndex(a2), 3);
    EXPECT_EQ(g.AbsoluteIndex(b1), 5);
    EXPECT_EQ(g.AbsoluteIndex(nullptr), -1);
    EXPECT_EQ(doc.Texts().AbsoluteIndex(a1), -1);
    EXPECT_EQ(g.NodeAt(4), groupB);
    EXPECT_EQ(g.NodeAt(6), nullptr);
    EXPECT_EQ(g.NodeAt(-1), nullptr);
    // Next walks tree order rather than siblings, so it goes from a2 up to groupB, and the last
    // node b1 has none.
    EXPECT_EQ(a2->Next(), groupB);
    EXPECT_EQ(b1->Next(), nullptr);
    EXPECT_EQ(groupB->PrevSibling(), groupA);
    EXPECT_EQ(root->Parent(), nullptr);
}

// In the shapes the new node shows as an empty text: a group on the project goes first under it, a
// variable on the project goes first in the first group, a variable on a group goes first in it,
// and a node on a sibling of its level goes right after that sibling.
TEST_F(Trees, InsertRule) {
    struct Case {
        int kind;
        // A pointer to member lets each case name a node of the fresh Project it runs on.
        KoVarNode* Project::*target;
        const char* shape;
    };
    const Case cases[] = {
        {kNodeGroup, &Project::root, "plant.prj| | A|  a1|  a2| B|  b1|"},
        {kNodeVariable, &Project::root, "plant.prj| A|  |  a1|  a2| B|  b1|"},
        {kNodeVariable, &Project::groupB, "plant.prj| A|  a1|  a2| B|  |  b1|"},
        {kNodeGroup, &Project::groupA, "plant.prj| A|  a1|  a2| | B|  b1|"},
        {kNodeVariable, &Project::a1, "plant.prj| A|  a1|  |  a2| B|  b1|"},
        {kNodeTextList, &Project::a2, "plant.prj| A|  a1|  a2|  | B|  b1|"},
        {kNodeGroup, &Project::b1, "plant.prj| A|  a1|  a2| B|  b1| |"},
    };
    for (const Case& c : cases) {
        Project fresh;
        KoVarNode* node = InsertTreeNode(c.kind, fresh.*c.target);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Kind(), c.kind);
        // Whichever parent receives the node is left expanded, so the new node can be seen.
        EXPECT_TRUE(node->Parent()->Expanded());
        EXPECT_EQ(Shape(fresh.doc.Groups()), c.shape);
    }
    // A null target, a node of the Screens tree, and a project with no group to hold the variable
    // each give no node.
    EXPECT_EQ(InsertTreeNode(kNodeGroup, nullptr), nullptr);
    KoVarNode* screen = doc.Screens().Add(nullptr, "S", kNodeScreen);
    EXPECT_EQ(InsertTreeNode(kNodeVariable, screen), nullptr);
    KoVarTree lonely;
    KoVarNode* project = lonely.Add(nullptr, "p", kNodeProject);
    EXPECT_EQ(InsertTreeNode(kNodeVariable, project), nullptr);  // no group to hold it
}

// A node moves to where an insert of its kind on the target would go; false means the shape stayed
// the same, as for B onto a1, which lands after A where B already is, and for a node onto itself
// or the root onto a group.
TEST_F(Trees, MoveRule) {
    struct Case {
        KoVarNode* Project::*node;
        KoVarNode* Project::*target;
        bool moved;
        const char* shape;
    };
    const Case cases[] = {
        {&Project::groupB, &Project::a1, false,
         "plant.prj| A|  a1|  a2| B|  b1|"},  // after a1's group: already there
        {&Project::groupA, &Project::b1, true, "plant.prj| B|  b1| A|  a1|  a2|"},
        {&Project::b1, &Project::root, true, "plant.prj| A|  b1|  a1|  a2| B|"},
        {&Project::groupB, &Project::root, true, "plant.prj| B|  b1| A|  a1|  a2|"},
        {&Project::a1, &Project::groupB, true, "plant.prj| A|  a2| B|  a1|  b1|"},
        {&Project::a1, &Project::b1, true, "plant.prj| A|  a2| B|  b1|  a1|"},
        {&Project::a2, &Project::a1, false, "plant.prj| A|  a1|  a2| B|  b1|"},  // already there
        {&Project::a1, &Project::a1, false, "plant.prj| A|  a1|  a2| B|  b1|"},
        {&Project::root, &Project::groupA, false, "plant.prj| A|  a1|  a2| B|  b1|"},
    };
    for (const Case& c : cases) {
        Project fresh;
        EXPECT_EQ(MoveTreeNode(fresh.*c.node, fresh.*c.target), c.moved) << c.shape;
        EXPECT_EQ(Shape(fresh.doc.Groups()), c.shape);
    }
    // A null node, a null target or a target in another tree is refused.
    EXPECT_FALSE(MoveTreeNode(a1, nullptr));
    EXPECT_FALSE(MoveTreeNode(nullptr, a1));
    KoVarNode* screen = doc.Screens().Add(nullptr, "S", kNodeScreen);
    EXPECT_FALSE(MoveTreeNode(a1, screen));
}

// As the cases show, a taken name gets the lowest free suffix: Speed is taken, so Speed_3 yields
// Speed_1, and Level_1 is taken, so Level_1 yields Level_2.
TEST_F(Trees, IdentifierRule) {
    KoVarTree& g = doc.Groups();
    g.Add(groupA, "Speed", kNodeVariable);
    g.Add(groupA, "Level_1", kNodeVariable);
    g.Add(groupA, "Variable_1", kNodeVariable);
    g.Add(groupA, "Group", kNodeVariable);  // a variable: no group of that name
    struct Case {
        int kind;
        const char* proposed;
        const char* result;
    };
    // A leading digit or '@' becomes '_', while an '@' further in stays; spaces become '_', and
    // each disallowed byte of the non-ASCII name becomes its own '_'. Kind 7 gets only the
    // character rule.
    const Case cases[] = {
        {kNodeVariable, "", "Variable_2"},
        {kNodeVariable, "Speed", "Speed_1"},
        {kNodeVariable, "speed", "speed"},  // names compare with regard to case
        {kNodeVariable, "Speed_3", "Speed_1"},
        {kNodeVariable, "Torque_3", "Torque"},
        {kNodeVariable, "Torque3", "Torque3"},
        {kNodeVariable, "Torque_", "Torque_"},  // only "_" with digits is cut
        {kNodeVariable, "Variable_3", "Variable_3"},
        {kNodeVariable, "Variable_1", "Variable_2"},
        {kNodeVariable, "Level", "Level"},
        {kNodeVariable, "Level_1", "Level_2"},
        {kNodeVariable, "2speed", "_speed"},
        {kNodeVariable, "a@b", "a@b"},
        {kNodeVariable, "@ab", "_ab"},
        {kNodeVariable,
         "Gr\xF6\xDF"
         "e",
         "Gr__e"},
        {kNodeVariable, "two words", "two_words"},
        {kNodeVariable, "_12", "_12"},
        {kNodeGroup, "", "Group_1"},
        {kNodeGroup, "A", "A_1"},
        {kNodeProject, "", "Project_1"},
        {kNodeTextList, "", "Text List_1"},
        {kNodeScreen, "Main screen", "Main_screen"},
        {7, "a b", "a_b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.MakeIdentifier(c.kind, c.proposed), c.result) << c.proposed;
}

// Group and project names are made unique only against the tree that is shown, while text-list
// names are checked against the Texts tree even when no tree is shown.
TEST_F(Trees, IdentifierOfGroupsAndProjectsInTheTreeShown) {
    KoVarTree& t = doc.Texts();
    KoVarNode* root = t.Add(nullptr, "plant.prj", kNodeProject);
    t.Add(root, "Group_1", kNodeGroup);
    // The shown tree is chosen by the integer value of its KoTreeView member.
    view.view = static_cast<int>(KoTreeView::Texts);
    EXPECT_EQ(doc.MakeIdentifier(kNodeGroup, ""), "Group_2");
    EXPECT_EQ(doc.MakeIdentifier(kNodeGroup, "A"), "A");
    view.view = static_cast<int>(KoTreeView::Groups);
    EXPECT_EQ(doc.MakeIdentifier(kNodeGroup, ""), "Group_1");
    view.view = -1;  // no tree shown: only the character rule
    EXPECT_EQ(doc.MakeIdentifier(kNodeGroup, "A"), "A");
    t.Add(t.Root()->FirstChild(), "Text List_1", kNodeTextList);
    EXPECT_EQ(doc.MakeIdentifier(kNodeTextList, ""), "Text List_2");
}

// NodeName gives the text of group and variable nodes and an empty string for screens and null;
// FindVariableNode matches the exact case and only variable nodes.
TEST_F(Trees, NodeNamesAndLookUp) {
    KoVarNode* screen = doc.Screens().Add(nullptr, "S", kNodeScreen);
    EXPECT_EQ(NodeName(groupA), "A");
    EXPECT_EQ(NodeName(a1), "a1");
    EXPECT_EQ(NodeName(screen), "");
    EXPECT_EQ(NodeName(nullptr), "");
    EXPECT_EQ(FindVariableNode(&doc.Groups(), "b1"), b1);
    EXPECT_EQ(FindVariableNode(&doc.Groups(), "B1"), nullptr);
    EXPECT_EQ(FindVariableNode(&doc.Groups(), "B"), nullptr);  // a group
    EXPECT_EQ(FindVariableNode(nullptr, "b1"), nullptr);
    EXPECT_EQ(FindScreenNode(&doc.Screens(), "S"), screen);
}

// The tree's selection is used unless a page is set and its list has the focus; once Screens is
// shown, a1 is no longer a current node there.
TEST_F(Trees, FocusedNodeFollowsThePageList) {
    kotest::TestEditorPage page;
    page.selected = b1;
    view.selected = a1;
    EXPECT_EQ(doc.FocusedTreeNode(), a1);
    view.page = &page;
    EXPECT_EQ(doc.FocusedTreeNode(), a1);
    page.listFocused = true;
    EXPECT_EQ(doc.FocusedTreeNode(), b1);
    EXPECT_EQ(doc.ActiveEditor(), &page);
    view.view = static_cast<int>(KoTreeView::Screens);  // a1 is not in the tree shown
    page.listFocused = false;
    EXPECT_EQ(doc.CurrentTreeNode(), nullptr);
    EXPECT_EQ(doc.CurrentTreeView(), &doc.Screens());
}

// selectedIndex is the absolute index of the selection, so a2 gives 3; pageRow is -1 without a
// page, and the row and sort values come from the test page.
TEST_F(Trees, UndoStamps) {
    KoUndoStamp stamp;
    view.selected = a2;
    ASSERT_TRUE(doc.StampUndoItem(stamp));
    EXPECT_EQ(stamp.view, 0);
    EXPECT_EQ(stamp.selectedIndex, 3);
    EXPECT_EQ(stamp.pageRow, -1);
    kotest::TestEditorPage page;
    view.page = &page;
    view.selected = nullptr;
    ASSERT_TRUE(doc.StampUndoItem(stamp));
    EXPECT_EQ(stamp.selectedIndex, -1);
    EXPECT_EQ(stamp.pageRow, 7);
    EXPECT_EQ(stamp.pageSortColumn, 2);
    EXPECT_EQ(stamp.pageSortOrder, 1);
    // A plain base page makes the stamp fail, while a document with no view succeeds and stamps
    // the view as -1.
    KoVarEditorPage plain;  // a page that keeps nothing
    view.page = &plain;
    EXPECT_FALSE(doc.StampUndoItem(stamp));
    KoVarDocument headless;
    KoUndoStamp none;
    EXPECT_TRUE(headless.StampUndoItem(none));
    EXPECT_EQ(none.view, -1);
}

// Asking with id -1 makes a new list whose node goes into a group "Default" placed first under the
// root, ahead of the existing Lamps.
TEST_F(Trees, NewTextListGetsItsNodeUnderDefault) {
    KoVarTree& t = doc.Texts();
    KoVarNode* root = t.Add(nullptr, "plant.prj", kNodeProject);
    t.Add(root, "Lamps", kNodeGroup);
    const int id = doc.GetTextListLines(-1, "Pumps", ": ", nullptr);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Shape(t), "plant.prj| Default|  Pumps| Lamps|");
    EXPECT_EQ(root->FirstChild()->FirstChild()->ListId(), id);
    // A second list goes to the same group; asking for a known id adds none.
    doc.GetTextListLines(-1, "Valves", ": ", nullptr);
    doc.GetTextListLines(id, "", ": ", nullptr);
    EXPECT_EQ(Shape(t), "plant.prj| Default|  Pumps|  Valves| Lamps|");
    EXPECT_EQ(doc.GetTextListName(id), "Pumps");
    // Id -1 names no list, and a document whose Texts tree has no root has nowhere to put a node.
    EXPECT_EQ(doc.AddTextListNode(-1), nullptr);
    KoVarDocument empty;
    EXPECT_EQ(empty.AddTextListNode(1), nullptr);  // no root
}

// A window follows a tree through its observer.
class Recorder : public KoVarTreeObserver {
public:
    // Each call appends one token: "+" with the parent text and position, "-" or "~" with the
    // node's text, or "clear".
    std::string log;
    void NodeInserting(Kovra::KoTreeNode* parent, int position) override {
        log += "+" + (parent ? parent->Text() : std::string("-")) + std::to_string(position) + " ";
    }
    void NodeRemoving(Kovra::KoTreeNode* node) override { log += "-" + node->Text() + " "; }
    void NodeChanged(Kovra::KoTreeNode* node) override { log += "~" + node->Text() + " "; }
    void TreeCleared() override { log += "clear "; }
};

// The move is logged as a removal followed by an insertion at B's position 1, behind b1. Deleting
// A logs only A, not its child. Clearing the observer at the end keeps doc, which outlives the
// local recorder, from holding its address.
TEST_F(Trees, ObserverSeesEveryChange) {
    Recorder recorder;
    KoVarTree& g = doc.Groups();
    g.SetObserver(&recorder);
    g.Add(groupB, "b2", kNodeVariable);
    a1->SetText("a1x");
    MoveTreeNode(a2, b1);
    g.Delete(groupA);
    g.Clear();
    EXPECT_EQ(recorder.log, "+B1 ~a1x -a2 +B1 -A clear ");
    g.SetObserver(nullptr);
}

}  // namespace
