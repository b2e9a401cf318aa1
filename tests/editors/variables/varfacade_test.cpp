// What the pages ask of the document: the matching node of another tree,
// the data block's limits, the screens of a variable and the text lists by id.
#include <gtest/gtest.h>

#include "components/kostringlist.h"
#include "editors/variables/model/kotextlist.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace KoVarEdt;
using kotest::VarProject;

// A project with group G holding A and B; screens S1 (A, B) and S2 (B) in
// the Screens tree and the Variables tree that mirrors them.
struct CrossProject : VarProject {
    CrossProject() {
        group = Group("G");
        a = Add(group, "A", kotest::kBina, 100);
        b = Add(group, "B", kotest::kBina, 101);
        KoVarNode* sRoot = doc.Screens().Add(nullptr, "plant.prj", kNodeProject);
        s1 = doc.Screens().Add(sRoot, "S1", kNodeScreen);
        doc.Screens().Add(s1, "A", kNodeVariable)->SetVariable(a);
        doc.Screens().Add(s1, "B", kNodeVariable)->SetVariable(b);
        KoVarNode* s2 = doc.Screens().Add(sRoot, "S2", kNodeScreen);
        doc.Screens().Add(s2, "B", kNodeVariable)->SetVariable(b);
        KoVarNode* vRoot = doc.Variables().Add(nullptr, "plant.prj", kNodeProject);
        KoVarNode* va = doc.Variables().Add(vRoot, "A", kNodeVariable);
        va->SetVariable(a);
        doc.Variables().Add(va, "S1", kNodeScreen)->SetScreenNode(s1);
        KoVarNode* vb = doc.Variables().Add(vRoot, "B", kNodeVariable);
        vb->SetVariable(b);
        doc.Variables().Add(vb, "S1", kNodeScreen)->SetScreenNode(s1);
        doc.Variables().Add(vb, "S2", kNodeScreen)->SetScreenNode(s2);
    }
    KoVarNode* group = nullptr;
    KoVarNode* s1 = nullptr;
    KoVariable* a = nullptr;
    KoVariable* b = nullptr;
};

TEST(MatchingNode, FindsTheSameVariableOrScreenInTheTreeShown) {
    CrossProject p;
    KoVarNode* groupsB = FindVariableNode(&p.doc.Groups(), "B");
    p.view.view = static_cast<int>(KoTreeView::Variables);
    KoVarNode* match = p.doc.MatchingNode(groupsB);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->Tree(), &p.doc.Variables());
    EXPECT_EQ(match->Variable(), p.b);
    // A group, the project and none give the root of the tree shown.
    EXPECT_EQ(p.doc.MatchingNode(p.group), p.doc.Variables().Root());
    EXPECT_EQ(p.doc.MatchingNode(p.root), p.doc.Variables().Root());
    EXPECT_EQ(p.doc.MatchingNode(nullptr), p.doc.Variables().Root());
    // A screen of the Variables tree gives the screen of that text in Screens.
    p.view.view = static_cast<int>(KoTreeView::Screens);
    KoVarNode* screenUnderB = p.doc.Variables().Root()->Child(1)->Child(1);
    ASSERT_EQ(screenUnderB->Text(), "S2");
    EXPECT_EQ(p.doc.MatchingNode(screenUnderB), FindScreenNode(&p.doc.Screens(), "S2"));
    // ... and none in a tree without screens.
    p.view.view = static_cast<int>(KoTreeView::Groups);
    EXPECT_EQ(p.doc.MatchingNode(screenUnderB), nullptr);
    // No tree shown: none.
    p.view.view = -1;
    EXPECT_EQ(p.doc.MatchingNode(groupsB), nullptr);
}

TEST(Facade, CompareWithDataBlockLooksAtBothEnds) {
    VarProject p;
    ASSERT_EQ(p.table().GetFirstDataWord(), 78);
    ASSERT_EQ(p.table().GetLastDataWord(), 511);
    // A BINB takes two data words.
    struct Case {
        int32_t start;
        int expected;
    };
    for (const Case& c : {Case{511, 1}, Case{510, 0}, Case{78, 0}, Case{77, -1}, Case{2147483647, 1}}) {
        EXPECT_EQ(p.doc.CompareWithDataBlock(KoDbItem(c.start, 2, -1)), c.expected) << c.start;
    }
    KoVariable* v = p.Add(nullptr, "V", kotest::kBinb, 511);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(p.doc.CompareWithDataBlock(KoDbItem(*v)), 1);
}

TEST(Facade, OverlapsFreeRangesAndScreens) {
    CrossProject p;
    Kovra::KoStringList names;
    EXPECT_EQ(p.doc.GetOverlapping(KoDbItem(100, 2, -1), &names, nullptr), 2);
    EXPECT_EQ(p.doc.GetOverlapping(KoDbItem(100, 2, -1), &names, p.a), 1);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0], "B");
    KoDbItem item(100, 1, -1);
    ASSERT_TRUE(p.doc.FindFreeRange(item, nullptr));
    EXPECT_EQ(item.start, 78);

    Kovra::KoStringList screens;
    screens.Add("stale");
    EXPECT_EQ(p.doc.GetVariableScreens(p.b, &screens), 2);
    ASSERT_EQ(screens.Count(), 2);
    EXPECT_EQ(screens[0], "S1");
    EXPECT_EQ(screens[1], "S2");
    EXPECT_EQ(p.doc.GetVariableScreens(nullptr, &screens), 0);
    EXPECT_EQ(p.doc.GetVariableScreens(p.a, nullptr), 0);
}

TEST(Facade, TextListsById) {
    VarProject p;
    const int id = p.doc.GetTextListLines(-1, "Modes", "=", nullptr);
    ASSERT_GE(id, 0);
    const int first = p.doc.AddTextListText(id);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(p.doc.SetTextListText(id, first, "Off"));
    const int second = p.doc.AddTextListText(id);
    EXPECT_TRUE(p.doc.SetTextListText(id, second, "On"));
    EXPECT_TRUE(p.doc.ChangeTextListTextId(id, second, 10));
    EXPECT_EQ(p.doc.GetTextListText(id, 10), "On");
    EXPECT_EQ(p.doc.GetTextListText(id, second), "");
    EXPECT_EQ(p.doc.InsertTextListText(id, first), first);
    EXPECT_EQ(p.doc.GetTextListText(id, first + 1), "Off");
    EXPECT_TRUE(p.doc.DeleteTextListText(id, first + 1));
    EXPECT_FALSE(p.doc.DeleteTextListText(id, first + 1));
    EXPECT_TRUE(p.doc.RenameTextList(id, "States"));
    EXPECT_EQ(p.doc.GetTextListName(id), "States");
    EXPECT_FALSE(p.doc.IsTextListAuto(id));
    Kovra::KoStringList lines;
    p.doc.CopyTextListLines(&lines, kCfCsv, id);
    ASSERT_GE(lines.Count(), 1);
    EXPECT_EQ(lines[0], "Textlist: States");
    // The clipboard's plain text pastes into the list.
    p.view.clipboardPort.SetTexts({{kCfText, "Low\r\nHigh\r\n"}});
    EXPECT_GT(p.doc.PasteTextListLines(id), 0);
    p.doc.SetLastSymbolNumber(7);
    EXPECT_EQ(p.doc.GetLastSymbolNumber(), 7);
}

TEST(Facade, AnAutomaticListIsSeenAsSuch) {
    VarProject p;
    const int id = p.doc.GetTextListLines(-1, "@AUTO", "=", nullptr);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(p.doc.IsTextListAuto(id));
    EXPECT_EQ(p.doc.GetLastSymbolNumber(), 1);
}

}  // namespace
