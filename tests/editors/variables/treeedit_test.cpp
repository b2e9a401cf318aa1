// The tree editing commands without windows: New Item, Delete with its
// questions, Rename with the identifier question, drag and drop, the key
// filter of in-place renaming, and their undo items.
#include "editors/variables/model/kovartreeedit.h"

#include <gtest/gtest.h>

#include "editors/variables/model/kotextlist.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/editors/variables/testvarview.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace KoVarEdt;
using kotest::Shape;

// A page whose list may have the focus; it records what it was told to select.
class ListPage : public kotest::TestEditorPage {
public:
    // Records every node the page is told to select, null included, and succeeds only for a real
    // node.
    bool SelectNode(KoVarNode* node) override {
        told.push_back(node);
        return node != nullptr;
    }
    // Counts the calls and returns the running total.
    int CloseEditor() override { return ++closes; }
    std::vector<KoVarNode*> told;
    int closes = 0;
};

// Groups A (Speed at 100, Level at 101, Torque at 102) and B (Flow at 200).
struct Plant : kotest::VarProject {
    // Each variable gets its own data word, 100 to 102 in A and 200 in B; the delete test checks
    // these after undo.
    Plant() {
        groupA = Group("A");
        Add(groupA, "Speed", kotest::kBina, 100);
        Add(groupA, "Level", kotest::kBina, 101);
        Add(groupA, "Torque", kotest::kBina, 102);
        groupB = Group("B");
        Add(groupB, "Flow", kotest::kBina, 200);
    }
    // Looks up the variable node by name in the group tree and gives null when there is none,
    // which the undo checks rely on.
    KoVarNode* Node(const std::string& name) { return FindVariableNode(&doc.Groups(), name); }
    int Undos() { return doc.GetUndoStack().Count(); }

    // The editor is bound to the doc of the VarProject base, which is built before this member, as
    // C++ builds bases before members.
    KoVarTreeEditor editor{doc};
    KoVarNode* groupA = nullptr;
    KoVarNode* groupB = nullptr;
};

// Mixes the gtest fixture with Plant so each test reaches the doc, view, groups and editor
// directly.
class TreeEdit : public ::testing::Test, public Plant {};

TEST_F(TreeEdit, NewGroupsGoFirstUnderTheProject) {
    // With the project selected, NewItem makes a group and inserts it as the project's first
    // child.
    view.selected = root;
    ASSERT_NE(editor.NewItem(), nullptr);
    view.selected = root;
    KoVarNode* second = editor.NewItem();
    ASSERT_NE(second, nullptr);
    // Because each new group goes first, Group_2 ends up ahead of the earlier Group_1.
    EXPECT_EQ(root->FirstChild()->Text(), "Group_2");
    EXPECT_EQ(root->FirstChild()->Next()->Text(), "Group_1");
    EXPECT_EQ(view.selected, second);  // the new node is selected
    // Each NewItem pushes one insert undo item.
    ASSERT_EQ(Undos(), 2);
    EXPECT_EQ(doc.GetUndoStack().Top()->kind, Kovra::kUndoInsert);
    EXPECT_EQ(doc.GetUndoStack().Top()->nodeIndex, 1);
}

TEST_F(TreeEdit, ANewVariableIsTheGroupsFirstMember) {
    view.selected = groupB;
    // With a group selected, a new variable is made as that group's first member and is registered
    // in the variable table.
    KoVarNode* node = editor.NewItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(groupB->FirstChild(), node);
    EXPECT_EQ(node->Text(), "Variable_1");
    ASSERT_NE(node->Variable(), nullptr);
    EXPECT_EQ(node->Variable()->GetName(), "Variable_1");
    EXPECT_TRUE(table().Contains(node->Variable()));
    // Undo takes the node and its variable back.
    KoVariable* made = node->Variable();
    // Undoing removes both the node and its variable from the table.
    doc.EditUndo();
    EXPECT_EQ(Node("Variable_1"), nullptr);
    EXPECT_FALSE(table().Contains(made));
}

TEST_F(TreeEdit, ANewTextListInTheTextsView) {
    // GetListLines with id -1 and a name creates a list and returns its id; the node's parent is
    // the folder that holds the text lists.
    KoVarNode* lists = TextList("First", doc.GetTextTable().GetListLines(-1, "First", "", nullptr))->Parent();
    // In the Texts view, NewItem under that folder makes a text list rather than a group.
    view.view = static_cast<int>(KoTreeView::Texts);
    view.selected = lists;
    KoVarNode* node = editor.NewItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), "Text List_1");
    EXPECT_EQ(node->Kind(), kNodeTextList);
    EXPECT_GE(node->ListId(), 0);
    ASSERT_NE(node->NextSibling(), nullptr);
    EXPECT_NE(node->ListId(), node->NextSibling()->ListId());  // a list of its own
    EXPECT_EQ(doc.GetTextListName(node->ListId()), "Text List_1");
}

TEST_F(TreeEdit, FromThePagesListTheNewNodeFollowsTheRowAndThePageSelectsIt) {
    ListPage page;
    // When the page's list has the focus, its selected row, not the tree node, decides where the
    // new node goes: right after Speed.
    page.listFocused = true;
    page.selected = Node("Speed");
    view.page = &page;
    view.selected = groupA;
    KoVarNode* node = editor.NewItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Node("Speed")->Next(), node);
    EXPECT_EQ(view.selected, groupA);  // the tree's selection is selected anew
    // The page is told exactly once to select the new node.
    ASSERT_EQ(page.told.size(), 1u);
    EXPECT_EQ(page.told[0], node);
}

TEST_F(TreeEdit, NothingIsMadeWithoutANodeOrAtAScreen) {
    view.selected = nullptr;
    EXPECT_EQ(editor.NewItem(), nullptr);
    // A screen node accepts no new item, and neither does a null selection; neither case records
    // an undo.
    KoVarNode* screen = doc.Groups().Add(groupA, "S", kNodeScreen);
    view.selected = screen;
    EXPECT_EQ(editor.NewItem(), nullptr);
    EXPECT_EQ(Undos(), 0);
}

TEST_F(TreeEdit, DropTable) {
    struct Case {
        const char* node;
        const char* target;  // empty: none
        bool moved;
        const char* shape;
    };
    // Dropping a group on a variable moves it after that variable's group. A variable dropped on
    // the project goes first into group A, and one dropped on a sibling goes after it.
    const Case cases[] = {
        {"A", "Flow", true, "plant.prj| B|  Flow| A|  Speed|  Level|  Torque|"},    // after Flow's group
        {"B", "Speed", false, "plant.prj| A|  Speed|  Level|  Torque| B|  Flow|"},  // there already
        {"Flow", "plant.prj", true, "plant.prj| A|  Flow|  Speed|  Level|  Torque| B|"},
        {"Torque", "Speed", true, "plant.prj| A|  Speed|  Torque|  Level| B|  Flow|"},
        {"Speed", "Speed", false, "plant.prj| A|  Speed|  Level|  Torque| B|  Flow|"},
        {"Speed", "", false, "plant.prj| A|  Speed|  Level|  Torque| B|  Flow|"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh Plant so earlier moves do not carry over.
        Plant fresh;
        const auto find = [&fresh](const std::string& text) {
            return fresh.doc.Groups().FindFirst([&](const KoVarNode* n) { return n->Text() == text; });
        };
        KoVarNode* node = find(c.node);
        KoVarNode* target = *c.target ? find(c.target) : nullptr;
        // CanDrop is expected to be true exactly when the target exists and differs from the node.
        EXPECT_EQ(KoVarTreeEditor::CanDrop(node, target), node != target && target) << c.node;
        EXPECT_EQ(fresh.editor.Drop(node, target), c.moved) << c.node << " on " << c.target;
        EXPECT_EQ(Shape(fresh.doc.Groups()), c.shape);
        EXPECT_EQ(fresh.Undos(), c.moved ? 1 : 0);
        if (!c.moved) continue;
        fresh.doc.EditUndo();
        // Undoing a move restores the original shape.
        EXPECT_EQ(Shape(fresh.doc.Groups()), "plant.prj| A|  Speed|  Level|  Torque| B|  Flow|") << c.node;
    }
    // The project root itself can never be dropped.
    EXPECT_FALSE(KoVarTreeEditor::CanDrop(root, groupA));  // the root stays
}

TEST_F(TreeEdit, RenameOffersTheChangedIdentifier) {
    KoVarNode* level = Node("Level");
    // A No answer to the question leaves the name and records no undo.
    view.answers = {Kovra::kIdNo};
    // Speed_3 is offered as Speed_1 while a variable named Speed exists.
    EXPECT_FALSE(editor.Rename(level, "Speed_3"));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(
        view.boxes[0],
        "The identifier 'Speed_3' already exists or\ncontains special characters and has been changed to "
        "'Speed_1'!\n\nDo you want to accept the new identifier?");
    EXPECT_EQ(level->Text(), "Level");
    EXPECT_EQ(Undos(), 0);  // No records nothing

    // With no Speed, Speed_3 becomes Speed.
    Node("Speed")->Variable()->SetName("Velocity");
    view.boxes.clear();
    view.answers = {Kovra::kIdYes};
    // With Speed renamed to Velocity, the offer for Speed_3 becomes Speed, and Yes applies it to
    // both the node text and the variable.
    EXPECT_TRUE(editor.Rename(level, "Speed_3"));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(
        view.boxes[0],
        "The identifier 'Speed_3' already exists or\ncontains special characters and has been changed to "
        "'Speed'!\n\nDo you want to accept the new identifier?");
    EXPECT_EQ(level->Text(), "Speed");
    EXPECT_EQ(level->Variable()->GetName(), "Speed");
    ASSERT_EQ(Undos(), 1);
    // A rename is recorded as one modify item of kind kChangeName, which undo reverts.
    EXPECT_EQ(doc.GetUndoStack().Top()->kind, Kovra::kUndoModify);
    EXPECT_EQ(doc.GetUndoStack().Top()->subKind, kChangeName);
    doc.EditUndo();
    EXPECT_EQ(level->Text(), "Level");
}

TEST_F(TreeEdit, RenameCases) {
    struct Case {
        const char* text;
        int answer;
        const char* box;  // the two names of message 21; empty: no question
        const char* name;
    };
    const Case cases[] = {
        {"Level", Kovra::kIdYes, "", "Level"},  // the same name records nothing
        {"Variable_3", Kovra::kIdYes, "", "Variable_3"},
        {"2speed", Kovra::kIdYes, "'2speed' ... '_speed'", "_speed"},
        {"Torque_", Kovra::kIdYes, "'Torque_' ... 'Torque__1'", "Torque__1"},
        {"a@b", Kovra::kIdYes, "", "a@b"},
        {"speed", Kovra::kIdYes, "", "speed"},  // names compare with regard to case
    };
    for (const Case& c : cases) {
        Plant fresh;
        // Torque_ is added to group B so that renaming to Torque_ collides and is offered as
        // Torque__1.
        fresh.Add(fresh.groupB, "Torque_", kotest::kBina, 201);
        fresh.view.answers = {c.answer};
        KoVarNode* level = fresh.Node("Level");
        const bool changed = fresh.editor.Rename(level, c.text);
        // A rename counts as a change only when the final name differs from Level.
        EXPECT_EQ(changed, std::string(c.name) != "Level") << c.text;
        // Only whether box is empty is checked, not its text.
        EXPECT_EQ(fresh.view.boxes.size(), *c.box ? 1u : 0u) << c.text;
        EXPECT_EQ(level->Text(), c.name);
        EXPECT_EQ(fresh.Undos(), changed ? 1 : 0) << c.text;
    }
}

TEST_F(TreeEdit, ARenameWhosePageCannotOpenIsStillRecorded) {
    // The headless view opens no page.
    ASSERT_FALSE(view.OpenEditor("x", groupA));
    // Even though no page opens, the rename is applied and recorded.
    EXPECT_TRUE(editor.Rename(groupA, "Drives"));
    EXPECT_EQ(groupA->Text(), "Drives");
    EXPECT_EQ(Undos(), 1);
}

TEST(LabelKeys, DigitsPassOnlyForANamedNode) {
    KoVarTree tree;
    KoVarNode* named = tree.Add(nullptr, "Speed", kNodeVariable);
    KoVarNode* empty = tree.Add(nullptr, "", kNodeVariable);
    struct Case {
        char key;
        bool named;
        bool empty;
    };
    // Letters, underscore and backspace always pass, while @, space and - never do. A digit passes
    // only when the node already has text, and with no node every key passes.
    const Case cases[] = {
        {'a', true, true},   {'Z', true, true},   {'_', true, true},   {'7', true, false},
        {'@', false, false}, {' ', false, false}, {'-', false, false}, {'\b', true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelKeyPress(c.key, named), c.named) << c.key;
        EXPECT_EQ(LabelKeyPress(c.key, empty), c.empty) << c.key;
        EXPECT_TRUE(LabelKeyPress(c.key, nullptr)) << c.key;  // no selection: no filter
    }
}

TEST_F(TreeEdit, AnAutomaticTextListIsNeitherRenamedNorDeleted) {
    // Using the name "@AUTO" makes an automatic list named Auto_Textlist_1.
    KoVarNode* list = TextList("Auto_Textlist_1", doc.GetTextTable().GetListLines(-1, "@AUTO", "", nullptr));
    ASSERT_TRUE(doc.IsTextListAuto(list->ListId()));
    KoVarNode* plain = TextList("Plain", doc.GetTextTable().GetListLines(-1, "Plain", "", nullptr));
    view.view = static_cast<int>(KoTreeView::Texts);
    // An automatic list and the root of the Texts tree refuse label editing, while a plain list
    // allows it.
    EXPECT_FALSE(editor.LabelEditing(list));
    EXPECT_TRUE(editor.LabelEditing(plain));
    EXPECT_FALSE(editor.LabelEditing(doc.Texts().Root()));
    view.selected = list;
    view.answers = {Kovra::kIdYes};
    // Deleting an automatic list fails without asking, and the list keeps its place.
    EXPECT_FALSE(editor.Delete());
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(list->Parent()->FirstChild(), list);
}

TEST_F(TreeEdit, DeletingAGroupAsksAndUndoBringsItBack) {
    const std::string before = Shape(doc.Groups());
    view.selected = groupA;
    view.answers = {Kovra::kIdYes};
    // After Yes, group A and its three variables leave the tree and the table, leaving only Flow.
    EXPECT_TRUE(editor.Delete());
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0],
              "Are you sure you want to delete the group 'A' and all the records it contains?");
    EXPECT_EQ(Shape(doc.Groups()), "plant.prj| B|  Flow|");
    // The selection moves to the neighbouring group B.
    EXPECT_EQ(view.selected, groupB);  // the neighbour
    EXPECT_EQ(table().Count(), 1);
    EXPECT_EQ(Undos(), 1);
    doc.EditUndo();
    EXPECT_EQ(Shape(doc.Groups()), before);
    const int words[] = {100, 101, 102};
    int i = 0;
    // Walks A's restored members in order and checks that each one has its variable back with its
    // name and original data word.
    for (KoVarNode* n = doc.Groups().Root()->FirstChild()->FirstChild(); n; n = n->NextSibling(), ++i) {
        ASSERT_NE(n->Variable(), nullptr);
        EXPECT_EQ(n->Variable()->GetName(), n->Text());
        EXPECT_EQ(n->Variable()->GetDataWord(), words[i]);
    }
}

TEST_F(TreeEdit, DeleteQuestionsByKind) {
    view.selected = Node("Flow");
    view.answers = {Kovra::kIdNo};
    // Answering No keeps the variable.
    EXPECT_FALSE(editor.Delete());
    EXPECT_EQ(view.boxes.back(), "Are you sure you want to delete the variable 'Flow'?");
    EXPECT_NE(Node("Flow"), nullptr);

    // The project: every group goes as one step, its node stays.
    view.selected = root;
    view.answers = {Kovra::kIdYes};
    // Deleting the project removes every group as one undo step, while the project node itself
    // stays.
    EXPECT_TRUE(editor.Delete());
    EXPECT_EQ(
        view.boxes.back(),
        "Are you sure you want to delete all groups and variables belonging to the project 'plant.prj'?");
    EXPECT_EQ(Shape(doc.Groups()), "plant.prj|");
    EXPECT_EQ(Undos(), 1);
    doc.EditUndo();
    EXPECT_EQ(Shape(doc.Groups()), "plant.prj| A|  Speed|  Level|  Torque| B|  Flow|");

    // A screen asks nothing and changes nothing.
    const size_t boxes = view.boxes.size();
    // A screen is added under the first group; deleting it asks nothing and changes nothing.
    view.selected = doc.Groups().Add(doc.Groups().Root()->FirstChild(), "S", kNodeScreen);
    EXPECT_FALSE(editor.Delete());
    EXPECT_EQ(view.boxes.size(), boxes);
    EXPECT_EQ(Undos(), 0);
}

TEST_F(TreeEdit, NoStillReselectsThePagesRow) {
    ListPage page;
    page.listFocused = true;
    page.selected = Node("Level");
    view.page = &page;
    view.selected = groupA;
    view.answers = {Kovra::kIdNo};
    // With the page's list focused, Delete asks about the page's row, Level, not the tree's group.
    // After No the page is still told to select, here null.
    EXPECT_FALSE(editor.Delete());
    ASSERT_EQ(page.told.size(), 1u);
    EXPECT_EQ(page.told[0], nullptr);
    EXPECT_EQ(view.boxes.back(), "Are you sure you want to delete the variable 'Level'?");
    // Yes: the row's neighbour is selected on the page.
    view.answers = {Kovra::kIdYes};
    EXPECT_TRUE(editor.Delete());
    ASSERT_EQ(page.told.size(), 2u);
    // After Yes the page selects the deleted row's neighbour, Torque, and the tree keeps group A.
    EXPECT_EQ(page.told[1], Node("Torque"));
    EXPECT_EQ(view.selected, groupA);
}

}  // namespace
