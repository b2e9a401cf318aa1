// Undo in the variable model: recording deletes, moves and changes, taking
// them back through the trees and the tables, and the commit after a save.
#include "editors/variables/model/kovarundo.h"

#include <gtest/gtest.h>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::kBcd1;
using kotest::kBcd2;
using kotest::kBina;
using kotest::Shape;
using kotest::VarProject;

// Project: group G1 with A (BCD1 at 100, id 1) and B (BINA at 101, id 2),
// group G2 with C (BCD2 at 110, id 3), saved once.
struct Plant : VarProject {
    // Gives A and B parameter values and B a colour range that the restore tests read back later,
    // then saves, so every test starts from a stored project.
    Plant() {
        g1 = Group("G1");
        a = Add(g1, "A", kBcd1, 100, 1);
        b = Add(g1, "B", kBina, 101, 2);
        g2 = Group("G2");
        c = Add(g2, "C", kBcd2, 110, 3);
        a->LoadParams();
        a->GetParams()->CreateDefaults();
        EXPECT_TRUE(a->GetParams()->SetParam(0, "3", -1));
        b->GetParams()->CreateDefaults();
        EXPECT_TRUE(b->GetParams()->SetParam(1, "2", -1));
        // The range 500 is checked after Undo to show that the colour table comes back with the
        // variable.
        EXPECT_TRUE(b->GetColorTable()->SetRange(1, 500));
        Save();
        // Unloaded again: their values are in the file only.
        b->SetType(kBina);
    }
    // Pointers taken at construction; tests that delete and then undo look the variables up again
    // by id rather than reusing these.
    KoVarNode* g1;
    KoVarNode* g2;
    KoVariable* a;
    KoVariable* b;
    KoVariable* c;
};

// Parses the file with KoMemIniFile and returns one section's text; the commit tests take an empty
// string to mean the section is gone.
std::string Section(const std::string& file, const std::string& section) {
    return kotest::SectionText(KoMemIniFile(file), section);
}

TEST(VarUndo, GroupDeleteAndUndoRestoreOrderAndParameters) {
    Plant p;
    // Comparing shape strings checks order as well as names, so this is the exact layout Undo must
    // rebuild.
    const std::string before = Shape(p.doc.Groups());
    // The stamp records this selection: in the Groups tree, root is 0, G1 1, A 2, B 3 and G2 4,
    // hence selectedIndex 4.
    p.view.selected = p.g2;
    EXPECT_TRUE(p.doc.DeleteTreeNode(p.g1));
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G2|  C|");
    EXPECT_EQ(p.table().Count(), 1);
    ASSERT_EQ(p.doc.GetUndoStack().Count(), 1);
    const KoVarUndoItem& item = *p.doc.GetUndoStack().Items()[0];
    EXPECT_EQ(item.kind, kUndoDelete);
    EXPECT_EQ(item.text, "G1");
    // 1 is G1's absolute index, the place where Undo puts the group back.
    EXPECT_EQ(item.nodeIndex, 1);
    EXPECT_EQ(item.stamp.view, static_cast<int>(KoTreeView::Groups));
    EXPECT_EQ(item.stamp.selectedIndex, 4);
    // One sub item for each variable under G1.
    ASSERT_EQ(item.SubStack()->Count(), 2);
    EXPECT_TRUE(p.doc.promptDue);

    // Clearing the selection shows that Undo itself restores it from the stamp.
    p.view.selected = nullptr;
    p.doc.EditUndo();
    EXPECT_EQ(Shape(p.doc.Groups()), before);
    EXPECT_TRUE(p.doc.GetUndoStack().Empty());
    ASSERT_EQ(p.table().Count(), 3);
    // Found by id because Undo rebuilds the variables in the table.
    KoVariable* a = p.table().FindById(1);
    KoVariable* b = p.table().FindById(2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(p.doc.Groups().NodeAt(2)->GetVariable(), a);
    EXPECT_EQ(p.doc.Groups().NodeAt(3)->GetVariable(), b);
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_EQ(a->GetDataWord(), 100);
    // A's SetParam(0, "3") reads back as format "999", and B's SetParam(1, "2") as "99999.99", so
    // the saved parameters came back.
    EXPECT_EQ(a->GetFormat(), "999");
    EXPECT_EQ(b->GetFormat(), "99999.99");
    EXPECT_EQ(b->GetColorTable()->GetRange(1), 500);
    EXPECT_TRUE(a->IsStored());
    // The recorded selection comes back.
    EXPECT_EQ(p.view.selected, p.doc.Groups().NodeAt(4));
}

TEST(VarUndo, MoveUpWithTwoNeighboursAndItsUndo) {
    VarProject p;
    KoVarNode* g = p.Group("G");
    // BCD2 takes two words, so Front covers 98 and 99, and Over sits on 99.
    KoVariable* front = p.Add(g, "Front", kBcd2, 98);
    KoVariable* bit = p.Add(g, "Over", kBcd1, 99);  // overlaps Front's last word
    KoVariable* moved = p.Add(g, "Moved", kBcd2, 100);
    // Moved takes the lowest word of the block it moves past (98), and Front and Over each shift
    // up by Moved's two words: 98 becomes 100 and 99 becomes 101.
    ASSERT_TRUE(p.doc.MoveVariable(moved, false));
    EXPECT_EQ(moved->GetDataWord(), 98);
    EXPECT_EQ(front->GetDataWord(), 100);
    EXPECT_EQ(bit->GetDataWord(), 101);
    ASSERT_EQ(p.doc.GetUndoStack().Count(), 1);
    const KoVarUndoItem& item = *p.doc.GetUndoStack().Items()[0];
    EXPECT_EQ(item.kind, kUndoModify);
    EXPECT_EQ(item.subKind, kChangeDataWord);
    // The item's variable still holds word 100 while Moved now has 98, so the item keeps a copy of
    // the old state.
    EXPECT_EQ(item.GetVariable()->GetDataWord(), 100);
    // One sub item for each neighbour that was shifted.
    ASSERT_EQ(item.SubStack()->Count(), 2);

    p.doc.EditUndo();
    EXPECT_EQ(moved->GetDataWord(), 100);
    EXPECT_EQ(front->GetDataWord(), 98);
    EXPECT_EQ(bit->GetDataWord(), 99);
    EXPECT_TRUE(p.doc.GetUndoStack().Empty());
    // The index follows: word 99 is Front's and Over's again.
    KoStringList names;
    // Front (98 to 99) and Over (99) overlap word 99; only Moved (100 to 101) covers 101.
    EXPECT_EQ(p.table().GetOverlapping(KoDbItem(99, 1, -1), &names, nullptr), 2);
    EXPECT_EQ(p.table().GetOverlapping(KoDbItem(101, 1, -1), &names, nullptr), 1);
    EXPECT_EQ(names[0], "Moved");
    EXPECT_FALSE(p.doc.MoveVariable(nullptr, true));
}

// A paste is a single insert item holding one nested insert item per pasted node; each nested
// item's absolute index lets Undo remove that node.
TEST(VarUndo, UndoOfAPasteRemovesEveryPastedNode) {
    Plant p;
    auto group = p.doc.NewUndoItem(kUndoInsert);
    KoVarNode* target = p.g2;
    for (const char* name : {"P1", "P2", "P3"}) {
        // Inserting at the group puts P1 first under G2; inserting at a variable node places the
        // new node after it, so P2 and P3 follow in order, ahead of C.
        KoVarNode* node = InsertTreeNode(kNodeVariable, target);
        ASSERT_NE(node, nullptr);
        auto v = std::make_unique<KoVariable>();
        v->SetType(kBcd1);
        v->SetName(name);
        KoVariable* added = p.table().AddVariable(std::move(v));
        node->SetText(name);
        node->SetVariable(added);
        auto line = p.doc.NewUndoItem(kUndoInsert);
        // The index is taken after insertion, where the node now sits.
        line->nodeIndex = p.doc.Groups().AbsoluteIndex(node);
        group->NestedStack().Push(std::move(line));
        target = node;
    }
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G1|  A|  B| G2|  P1|  P2|  P3|  C|");
    EXPECT_EQ(p.table().Count(), 6);
    // Pushing only records the item; the nodes and table rows already exist.
    ASSERT_TRUE(p.doc.PushUndo(std::move(group)));
    p.doc.EditUndo();
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G1|  A|  B| G2|  C|");
    EXPECT_EQ(p.table().Count(), 3);
}

TEST(VarUndo, RenameAndDragAreTakenBack) {
    Plant p;
    // Screen S1 shows A.
    p.dir.Write("plant.def", "[Screen]\nS1=1\n[UseVariable]\nS1=Variable1\n");
    p.doc.BuildCrossReference();
    KoVarNode* screen = FindScreenNode(&p.doc.Screens(), "S1");
    ASSERT_NE(screen, nullptr);
    // Rename: a modify item with the variable as it was.
    auto rename = p.doc.NewUndoItem(kUndoModify, kChangeName);
    rename->SetVariable(p.a);
    // The item's text holds the old name, and its variable is A.
    rename->text = "A";
    p.a->SetName("Alpha");
    ASSERT_TRUE(p.doc.PushUndo(std::move(rename)));
    EXPECT_EQ(screen->Child(0)->GetText(), "Alpha");
    // Drag: B to the first place of G2.
    KoVarNode* node = p.doc.Groups().NodeAt(3);
    auto move = p.doc.NewUndoItem(kUndoMove);
    // secondIndex is B's index before the drag (3), and nodeIndex its index after (4, first under
    // G2); Undo moves the node between these two places.
    move->secondIndex = p.doc.Groups().AbsoluteIndex(node);
    ASSERT_TRUE(MoveTreeNode(node, p.g2));
    move->nodeIndex = p.doc.Groups().AbsoluteIndex(node);
    ASSERT_TRUE(p.doc.PushUndo(std::move(move)));
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G1|  Alpha| G2|  B|  C|");

    // Undo takes items newest first: the drag, then the rename.
    p.doc.EditUndo();
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G1|  Alpha|  B| G2|  C|");
    p.doc.EditUndo();
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G1|  A|  B| G2|  C|");
    // Undo builds the cross reference again.
    EXPECT_EQ(Shape(p.doc.Screens()), "plant.prj| S1|  A|");
    EXPECT_EQ(Shape(p.doc.Variables()), "plant.prj| A|  S1| B| C|");
    EXPECT_EQ(p.a->GetName(), "A");
    // An empty stack: nothing happens.
    p.doc.EditUndo();
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G1|  A|  B| G2|  C|");
}

TEST(VarUndo, DeletingTheProjectKeepsItsNodeAndIsOneItem) {
    Plant p;
    // A hand-made Variables node that refers to C.
    KoVarNode* screen = p.doc.Variables().Add(nullptr, "C", kNodeVariable);
    screen->SetVariable(p.c);
    // The delete returns false here, yet it empties everything under the root, keeps the root node
    // itself, and records one undo item.
    EXPECT_FALSE(p.doc.DeleteTreeNode(p.root));
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj|");
    EXPECT_EQ(p.table().Count(), 0);
    // The cross reference no longer points at deleted variables.
    EXPECT_EQ(screen->GetVariable(), nullptr);
    ASSERT_EQ(p.doc.GetUndoStack().Count(), 1);
    p.doc.EditUndo();
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G1|  A|  B| G2|  C|");
    EXPECT_EQ(p.table().Count(), 3);
    // Nothing to delete: nothing recorded.
    VarProject empty;
    // With nothing under the root, the delete records no item.
    EXPECT_FALSE(empty.doc.DeleteTreeNode(empty.root));
    EXPECT_TRUE(empty.doc.GetUndoStack().Empty());
    EXPECT_FALSE(empty.doc.DeleteTreeNode(nullptr));
}

TEST(VarUndo, TextListDeleteAndUndo) {
    VarProject p;
    // List 3, Lamps, exists only in the file, with texts Off and On.
    p.dir.Write("plant.ktf", "[Textlist]\nTextlist3=Lamps\n[Textlist3]\nGroup=Group0\n0=Off\n1=On\n");
    KoVarTree& texts = p.doc.Texts();
    KoVarNode* node = p.TextList("Lamps", 3);
    p.view.view = static_cast<int>(KoTreeView::Texts);
    // Never read: the delete reads it first, so that Undo brings it back whole.
    ASSERT_TRUE(p.doc.DeleteTreeNode(node));
    // After the delete, the table has no list 3.
    EXPECT_EQ(p.doc.GetTextTable().FindList(3), nullptr);
    p.doc.EditUndo();
    EXPECT_EQ(Shape(texts), "plant.prj| Lists|  Lamps|");
    KoVarNode* back = texts.NodeAt(2);
    EXPECT_EQ(back->GetListId(), 3);
    KoTextList* list = p.doc.GetTextTable().FindList(3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetText(1), "On");
    // The view is still Texts after Undo.
    EXPECT_EQ(p.view.view, static_cast<int>(KoTreeView::Texts));
}

TEST(VarUndo, CommitRemovesWhatDeletedVariablesLeft) {
    Plant p;
    const std::string file = p.VarFile();
    // After Save, each variable has a VariableN section named after its id; C has id 3.
    ASSERT_NE(Section(file, "Variable3"), "");
    ASSERT_TRUE(p.doc.DeleteTreeNode(p.doc.Groups().NodeAt(5)));  // C
    // The second delete holds A and B as nested sub items, so the commit has to walk nested
    // stacks.
    ASSERT_TRUE(p.doc.DeleteTreeNode(p.g1));                      // A and B, nested
    p.Save();
    // With true, ClearUndo empties the stack and also removes from the file the sections of the
    // variables that the deleted items held.
    ASSERT_TRUE(p.doc.ClearUndo(true, file));
    EXPECT_TRUE(p.doc.GetUndoStack().Empty());
    EXPECT_EQ(Section(file, "Variable1"), "");
    EXPECT_EQ(Section(file, "Variable2"), "");
    EXPECT_EQ(Section(file, "Variable3"), "");
    // With no variables left, the last id in Default is -1.
    EXPECT_EQ(Section(file, "Default"), "VarLastId=-1");

    // A new variable of an old id gets no orphan's parameters.
    KoVariable* again = p.Add(p.g2, "Again", kBcd1, 100, 1);
    ASSERT_EQ(again->GetId(), 1);
    ASSERT_TRUE(again->LoadParams());
    EXPECT_EQ(again->GetFormat(), "9999");
}

TEST(VarUndo, WithoutCommitTheSectionsStay) {
    Plant p;
    ASSERT_TRUE(p.doc.DeleteTreeNode(p.doc.Groups().NodeAt(2)));  // A
    p.Save();
    // With false, the items are dropped and the file is left as it is, so Variable1 stays.
    p.doc.ClearUndo(false);
    EXPECT_NE(Section(p.VarFile(), "Variable1"), "");
    // Its name is gone from [Variable], so it is not loaded again.
    p.Reload();
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| G|  B|  C|");
}

// Cut, then Paste the variable back (it gets its old, free id), save and
// reload: the commit must not remove the pasted variable's section.
TEST(VarUndo, CutPasteSaveReloadKeepsTheVariable) {
    Plant p;
    ASSERT_TRUE(p.doc.DeleteTreeNode(p.doc.Groups().NodeAt(2)));  // cut A
    // The delete item's copy of A serves as the clipboard.
    const KoVariable* clip = p.doc.GetUndoStack().Items()[0]->GetVariable();
    auto pasted = std::make_unique<KoVariable>();
    pasted->Assign(clip);
    KoVariable* back = p.table().AddVariable(std::move(pasted));
    ASSERT_EQ(back->GetId(), 1);
    KoVarNode* node = InsertTreeNode(kNodeVariable, p.g2);
    node->SetText(back->GetName());
    node->SetVariable(back);
    auto paste = p.doc.NewUndoItem(kUndoInsert);
    paste->NestedStack().Push(std::make_unique<KoVarUndoItem>(kUndoInsert));
    p.doc.PushUndo(std::move(paste));
    p.Save();
    // The commit runs with A's delete item still on the stack under the paste, while the pasted
    // variable holds id 1.
    ASSERT_TRUE(p.doc.ClearUndo(true, p.VarFile()));
    p.Reload();
    KoVariable* a = p.table().FindById(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "A");
    ASSERT_TRUE(a->LoadParams());
    // Format "999" shows that the reloaded A read its section with the saved parameters.
    EXPECT_EQ(a->GetFormat(), "999");
}

TEST(VarUndo, CommitErasesDeletedListsUnlessInUseAgain) {
    VarProject p;
    // Two lists that exist only in the file.
    p.dir.Write("plant.ktf", "[Textlist3]\n0=Off\n[Textlist4]\n0=Low\n");
    KoVarNode* three = p.TextList("Three", 3);
    KoVarNode* four = p.TextList("Four", 4);
    ASSERT_TRUE(p.doc.DeleteTreeNode(three));
    ASSERT_TRUE(p.doc.DeleteTreeNode(four));
    // List 4 is back under another node (pasted, say).
    p.TextList("Four", 4);
    // A variable file with no variable sections gives the commit nothing to remove there.
    p.dir.Write("plant.kvf", "[Default]\n");
    ASSERT_TRUE(p.doc.ClearUndo(true, p.VarFile()));
    // The text file is rewritten without Textlist3, with a blank line after each section.
    EXPECT_EQ(p.dir.Read("plant.ktf"), "[Textlist4]\n0=Low\n\n");
    EXPECT_EQ(p.dir.Read("plant.kvf"), "[Default]\n");  // nothing to remove: not rewritten
}

}  // namespace
