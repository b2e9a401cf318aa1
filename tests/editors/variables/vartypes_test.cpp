#include "editors/variables/model/kovartypes.h"

#include <gtest/gtest.h>

#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovartree.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// Text puts the separator after every entry, so each expected string below ends in a comma.
std::string Names(const KoStringList& list) {
    return list.Text(",");
}

TEST(VarTypes, DirectionTexts) {
    EXPECT_EQ(GetDirectionText(0x20), "ACT");
    EXPECT_EQ(GetDirectionText(0x40), "SET");
    EXPECT_EQ(GetDirectionText(0x80), "NARV");
    for (int other : {0, 0x60, 0xE0, 0x10, 0xFF})
        EXPECT_EQ(GetDirectionText(static_cast<uint8_t>(other)), "???") << other;
}

TEST(VarTypes, DirectionListFollowsTheMask) {
    // The stale entry makes the count of 2 prove that the list is emptied before one entry per set
    // bit is added, lowest bit first.
    KoStringList list{"stale"};
    ASSERT_TRUE(GetDirectionList(&list, 0x60));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "ACT");
    EXPECT_EQ(list.Object(0), 0x20);
    EXPECT_EQ(list[1], "SET");
    EXPECT_EQ(list.Object(1), 0x40);
    ASSERT_TRUE(GetDirectionList(&list, 0xE0));
    EXPECT_EQ(Names(list), "ACT,SET,NARV,");
    ASSERT_TRUE(GetDirectionList(&list, 0));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(GetDirectionList(nullptr, 0xE0));
}

TEST(VarTypes, CodesAndNames) {
    struct Case {
        KOVARTYPE code;
        const char* name;
    };
    const Case cases[] = {
        {0x0, "BCD1"},      {0x1, "BCD2"},       {0x2, "BCD01"},        {0x3, "BCD02"},
        {0x4, "BINA"},      {0x5, "BINB"},       {0x6, "VBINA"},        {0x7, "VBINB"},
        {0x8, "TEXT"},      {0x9, "TEXT16"},     {0xA, "ASCII"},        {0xB, "S5FLOAT"},
        {0xC, "S7FLOAT"},   {0x10008, "BITMAP"}, {0x10009, "BITMAP16"}, {0x101F, "NWEIGHT"},
        {0x201F, "SCAN"},   {0x211F, "SCAN2"},   {0x221F, "SCANADR"},   {0x231F, "SCANADR2"},
        {0x401F, "DATE"},   {0x411F, "TIME"},    {0x801F, "MSGFILTER"}, {0x811F, "MSGLIST"},
        {0x901F, "PLUGID"}, {0xFF1F, "SETUP"},   {0x1901F, "PPARAMS"},
    };
    // The kind table holds exactly the 27 kinds listed, so every kind's name is checked here.
    EXPECT_EQ(KindTable().size(), std::size(cases));
    for (const Case& c : cases)
        EXPECT_EQ(GetTypeName(c.code), c.name) << c.code;
    // Near misses: 13 is one past S7FLOAT's 0xC, and 0x10007 is one below BITMAP's 0x10008.
    for (KOVARTYPE other : {-1, 13, 0x1F, 0x10007, 0x7FFFFFFF})
        EXPECT_EQ(GetTypeName(other), "???") << other;
}

TEST(VarTypes, OfferListsPerTerminalClass) {
    KoStringList list;
    // Offer order is not code order: BCD01 follows BCD1, and VBINA follows BINA.
    ASSERT_TRUE(GetTypeList(&list, 8));
    EXPECT_EQ(
        Names(list),
        "BCD1,BCD01,BCD2,BCD02,BINA,VBINA,BINB,VBINB,ASCII,TEXT,TEXT16,S5FLOAT,S7FLOAT,NWEIGHT,SCAN,SCAN2,"
        "SCANADR,SCANADR2,DATE,TIME,MSGFILTER,PLUGID,");
    EXPECT_EQ(list.Count(), 22);
    ASSERT_TRUE(GetTypeList(&list, 16));
    EXPECT_EQ(
        Names(list),
        "BCD1,BCD01,BCD2,BCD02,BINA,VBINA,BINB,VBINB,ASCII,TEXT,TEXT16,BITMAP,BITMAP16,S5FLOAT,S7FLOAT,DATE,"
        "TIME,MSGFILTER,MSGLIST,PPARAMS,SETUP,");
    EXPECT_EQ(list.Count(), 21);
    // Class 0 gets only the types that the lists for classes 8 and 16 share.
    ASSERT_TRUE(GetTypeList(&list, 0));
    EXPECT_EQ(
        Names(list),
        "BCD1,BCD01,BCD2,BCD02,BINA,VBINA,BINB,VBINB,ASCII,TEXT,TEXT16,S5FLOAT,S7FLOAT,DATE,TIME,MSGFILTER,");
    // Every entry carries its code.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(GetTypeName(static_cast<KOVARTYPE>(list.Object(i))), list[i]);
    EXPECT_FALSE(GetTypeList(nullptr, 16));
}

TEST(VarTypes, OfferedTypes) {
    // IsTypeOffered agrees with the lists: BITMAP is offered to class 16 only, and PLUGID to class
    // 8 only.
    EXPECT_FALSE(IsTypeOffered(0x10008, 8));
    EXPECT_TRUE(IsTypeOffered(0x10008, 16));
    EXPECT_TRUE(IsTypeOffered(0x901F, 8));
    EXPECT_FALSE(IsTypeOffered(0x901F, 16));
    EXPECT_TRUE(IsTypeOffered(0x0, 0));
    EXPECT_FALSE(IsTypeOffered(0x901F, 0));
    for (int terminalClass : {0, 8, 16})
        EXPECT_FALSE(IsTypeOffered(13, terminalClass));
}

TEST(VarTypes, YesNoList) {
    KoStringList list{"stale"};
    ASSERT_TRUE(GetYesNoList(&list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "Yes");
    EXPECT_EQ(list.Object(0), 1);
    EXPECT_EQ(list[1], "No");
    EXPECT_EQ(list.Object(1), 0);
    EXPECT_FALSE(GetYesNoList(nullptr));
}

TEST(VarTypes, NodeKinds) {
    // A null node has kind -1, a project root 0 and a text list node 4.
    EXPECT_EQ(GetNodeKind(nullptr), -1);
    KoVarTree tree;
    KoVarNode* root = tree.Add(nullptr, "p.prj", kNodeProject);
    EXPECT_EQ(GetNodeKind(root), 0);
    EXPECT_EQ(GetNodeKind(tree.Add(root, "List", kNodeTextList)), 4);
}

}  // namespace
