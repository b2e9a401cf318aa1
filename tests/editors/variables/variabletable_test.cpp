// The variable table: ids, the data-block index and its overlap queries,
// automatic placement and moving variables in the data block.
#include "editors/variables/model/kovariabletable.h"

#include <gtest/gtest.h>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovariable.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::kBcd1;
using kotest::kBcd2;
using kotest::kBinb;
using kotest::VarProject;

std::vector<std::string> Names(const std::vector<KoVariable*>& variables) {
    std::vector<std::string> out;
    for (KoVariable* v : variables)
        out.push_back(v->GetName());
    return out;
}

TEST(DbItem, OrderingTreatsOverlapsAsEqual) {
    struct Case {
        KoDbItem a;
        KoDbItem b;
        bool less;     // a < b
        bool greater;  // b < a
    };
    const Case cases[] = {
        {{100, 2, -1}, {101, 1, 3}, false, false},  // 100..101 and a bit of 101 overlap
        {{100, 1, 3}, {100, 1, 5}, true, false},    // two bits of one word
        {{100, 1, 3}, {100, 1, -1}, false, false},  // a bit and its whole word
        {{100, 2, -1}, {102, 1, -1}, true, false},
        {{100, 5, -1}, {102, 1, -1}, false, false},  // starts inside
        {{100, 0, -1}, {100, 1, -1}, false, false},  // no words: one word
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.start << "/" << c.b.start;
        EXPECT_EQ(c.b < c.a, c.greater) << c.a.start << "/" << c.b.start;
        EXPECT_EQ(c.a.Overlaps(c.b), !c.less && !c.greater);
    }
    const KoDbItem none(100, 0, -1);
    EXPECT_EQ(none.end, 100);
    const KoDbItem far(INT32_MAX - 1, 5, -1);
    EXPECT_EQ(far.end, INT32_MAX);
}

TEST(VariableTable, GivesOutIds) {
    KoVariableTable table;
    EXPECT_EQ(table.NewId(5), 5);
    EXPECT_EQ(table.GetLastId(), -1);  // a free request leaves it
    EXPECT_EQ(table.NewId(-1), 0);
    EXPECT_EQ(table.GetLastId(), 0);
    table.SetLastId(65535);
    EXPECT_EQ(table.NewId(-1), 0);  // wraps

    // A variable without id gets the next one; a taken id is replaced by
    // the next free one.
    KoVariable* a = table.AddVariable(std::make_unique<KoVariable>());
    EXPECT_EQ(a->GetId(), 1);
    auto b = std::make_unique<KoVariable>();
    b->SetId(1);
    KoVariable* added = table.AddVariable(std::move(b));
    EXPECT_EQ(added->GetId(), 2);
    EXPECT_EQ(added->GetOwner(), &table);
    EXPECT_EQ(table.AddVariable(nullptr), nullptr);
    EXPECT_EQ(table.Count(), 2);
}

// Every id taken and a last id of -1 (a file without "VarLastId"): the search
// ends after trying each id once.
TEST(VariableTable, IdsRunOut) {
    KoVariableTable table;
    for (int32_t id = 0; id <= 65535; ++id) {
        auto v = std::make_unique<KoVariable>();
        v->SetId(id);
        ASSERT_NE(table.AddVariable(std::move(v)), nullptr);
    }
    EXPECT_EQ(table.GetLastId(), -1);
    EXPECT_EQ(table.NewId(-1), -1);
    EXPECT_EQ(table.AddVariable(std::make_unique<KoVariable>()), nullptr);
    table.SetLastId(7);
    EXPECT_EQ(table.NewId(3), -1);
}

TEST(VariableTable, FindsAndDeletes) {
    VarProject p;
    KoVariable* a = p.Add(nullptr, "A", kBcd1, 100, 12);
    EXPECT_EQ(p.table().FindBySection("Variable12"), a);
    EXPECT_EQ(p.table().FindBySection("VARIABLE12x"), a);  // leading digits
    EXPECT_EQ(p.table().FindBySection("Var12"), nullptr);
    EXPECT_EQ(p.table().FindBySection("Variable13"), nullptr);
    KoVariable stranger;
    EXPECT_FALSE(p.table().DeleteVariable(&stranger));
    EXPECT_FALSE(p.table().DeleteVariable(nullptr));
    EXPECT_FALSE(p.table().ChangeDataWord(&stranger, 5));
    stranger.SetOwner(&p.table());
    stranger.SetDataWord(5, true);  // a table that does not hold it: nothing
    EXPECT_EQ(stranger.GetDataWord(), -1);
    EXPECT_TRUE(p.table().DeleteVariable(a));
    EXPECT_EQ(p.table().FindById(12), nullptr);
    EXPECT_TRUE(p.table().OverlappingVariables(KoDbItem(100, 1, -1)).empty());
}

TEST(VariableTable, LastIdInTheFile) {
    KoVariableTable table;
    KoMemIniFile ini("");
    ASSERT_TRUE(table.ReadIni(&ini));
    EXPECT_EQ(table.GetLastId(), -1);
    table.SetLastId(41);
    ASSERT_TRUE(table.WriteIni(&ini));
    EXPECT_EQ(ini.ReadString("Default", "VarLastId", ""), "41");
    table.SetLastId(0);
    ASSERT_TRUE(table.ReadIni(&ini));
    EXPECT_EQ(table.GetLastId(), 41);
    EXPECT_FALSE(table.ReadIni(nullptr));
    EXPECT_FALSE(table.WriteIni(nullptr));
}

// Overlapping variables: X 100..101, Y 101..102, Z 102, W 104..105.
TEST(VariableTable, OverlapQueries) {
    VarProject p;
    KoVariable* x = p.Add(nullptr, "X", kBcd2, 100);
    KoVariable* y = p.Add(nullptr, "Y", kBinb, 101);
    KoVariable* z = p.Add(nullptr, "Z", kBcd1, 102);
    p.Add(nullptr, "W", kBcd2, 104);
    KoStringList names;
    EXPECT_EQ(p.table().GetOverlapping(KoDbItem(*x), &names, x), 1);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0], "Y");
    EXPECT_EQ(p.table().GetOverlapping(KoDbItem(*y), &names, y), 2);
    EXPECT_EQ(names[0], "X");
    EXPECT_EQ(names[1], "Z");
    // Only what truly overlaps: Z shares no word with word 100.
    EXPECT_EQ(Names(p.table().OverlappingVariables(KoDbItem(100, 1, -1))), (std::vector<std::string>{"X"}));
    EXPECT_EQ(Names(p.table().OverlappingVariables(KoDbItem(99, 10, -1))),
              (std::vector<std::string>{"X", "Y", "Z", "W"}));
    EXPECT_EQ(p.table().GetOverlapping(KoDbItem(103, 1, -1), nullptr, nullptr), 0);

    // A type change makes Z longer without telling the table: it is found
    // by its length as it is now.
    z->SetType(kBcd2);
    EXPECT_EQ(Names(p.table().OverlappingVariables(KoDbItem(103, 1, -1))), (std::vector<std::string>{"Z"}));
    // And a data word set directly files it anew.
    z->SetDataWord(200, false);
    EXPECT_EQ(Names(p.table().OverlappingVariables(KoDbItem(201, 1, -1))), (std::vector<std::string>{"Z"}));
    EXPECT_TRUE(p.table().OverlappingVariables(KoDbItem(103, 1, -1)).empty());

    KoStringList lines;
    EXPECT_TRUE(p.table().GetDataWordPrintLines(KoDbItem(101, 1, -1), &lines));
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_FALSE(p.table().GetDataWordPrintLines(KoDbItem(150, 1, -1), &lines));
    EXPECT_EQ(lines.Count(), 0);
}

// Automatic placement: the first free place of the variable's length from
// word 78, the whole variable inside the data block.
TEST(VariableTable, PlacementTables) {
    struct Case {
        int terminalClass;
        std::vector<std::pair<int32_t, int32_t>> taken;  // first, last word (BCD1 each)
        int32_t length;
        int32_t expected;  // -1: no place
    };
    const Case cases[] = {
        {8, {}, 2, 78},
        {8, {{78, 79}}, 2, 80},
        {8, {{78, 255}}, 2, -1},
        {8, {{78, 78}}, 3, 81},   // tries 78, 81, 84, ...
        {8, {{78, 251}}, 3, 252},  // 252..254
        // 255 is free, but three words from 255 would leave the block.
        {8, {{78, 253}}, 3, -1},
        {8, {{78, 253}}, 2, 254},
        {16, {}, 2, 78},
        {16, {{78, 79}}, 2, 80},
        {16, {{78, 255}}, 2, 256},
        {16, {{78, 509}}, 2, 510},
        {16, {{78, 510}}, 2, -1},
        {16, {{78, 505}}, 4, 506},
        {16, {{78, 506}}, 4, -1},  // 507..511 are free, but the places step by 4: 510 would end at 513
    };
    for (const Case& c : cases) {
        VarProject p(c.terminalClass);
        for (const auto& [first, last] : c.taken) {
            for (int32_t w = first; w <= last; ++w)
                p.Add(nullptr, "T" + std::to_string(w), kBcd1, w);
        }
        KoDbItem item(-1, c.length, -1);
        const bool found = p.table().FindFreeRange(item, nullptr);
        EXPECT_EQ(found ? item.start : -1, c.expected) << c.terminalClass << " " << c.length;
        if (found) {
            EXPECT_EQ(item.Length(), c.length);
        }
    }
}

TEST(VariableTable, PlacesAVariableAndKeepsAFreePlace) {
    VarProject p(8);
    p.Add(nullptr, "A", kBcd2, 78);
    KoVariable* v = p.Add(nullptr, "V", kBcd2, -1);
    ASSERT_TRUE(p.doc.PlaceVariable(v));
    EXPECT_EQ(v->GetDataWord(), 80);
    EXPECT_EQ(Names(p.table().OverlappingVariables(KoDbItem(81, 1, -1))), (std::vector<std::string>{"V"}));
    // A place inside the block that nothing overlaps stays.
    KoDbItem item(200, 2, -1);
    ASSERT_TRUE(p.table().FindFreeRange(item, v));
    EXPECT_EQ(item.start, 200);
    // One that would end after the last word does not; the variable's own
    // place counts as free.
    item = KoDbItem(255, 2, -1);
    ASSERT_TRUE(p.table().FindFreeRange(item, v));
    EXPECT_EQ(item.start, 80);

    for (int32_t w = 82; w <= 255; ++w)
        p.Add(nullptr, "T" + std::to_string(w), kBcd1, w);
    KoVariable* late = p.Add(nullptr, "Late", kBcd1, -1);
    EXPECT_FALSE(p.doc.PlaceVariable(late));
    EXPECT_EQ(late->GetDataWord(), -1);
    ASSERT_EQ(p.view.boxes.size(), 1u);
    EXPECT_EQ(p.view.boxes[0], "There are no more free positions for this variable in the data block!");
}

TEST(VariableTable, MoveUp) {
    VarProject p;
    // Nothing in front of the first data word.
    KoVariable* first = p.Add(nullptr, "First", kBcd2, 78);
    KoVarUndoItem group(kUndoModify);
    p.table().MoveUp(first, &group);
    EXPECT_EQ(first->GetDataWord(), 78);
    // A free word in front: one word.
    KoVariable* lone = p.Add(nullptr, "Lone", kBcd2, 120);
    p.table().MoveUp(lone, &group);
    EXPECT_EQ(lone->GetDataWord(), 119);
    EXPECT_FALSE(group.HasNested());
    // A 2-word variable at 100 behind one at 98..99: they swap places.
    KoVariable* front = p.Add(nullptr, "Front", kBcd2, 98);
    KoVariable* moved = p.Add(nullptr, "Moved", kBcd2, 100);
    p.table().MoveUp(moved, &group);
    EXPECT_EQ(moved->GetDataWord(), 98);
    EXPECT_EQ(front->GetDataWord(), 100);
    ASSERT_EQ(group.SubStack()->Count(), 1);
    const KoVarUndoItem& shifted = *group.SubStack()->Items()[0];
    EXPECT_EQ(shifted.kind, kUndoModify);
    EXPECT_EQ(shifted.subKind, kChangeDataWord);
    EXPECT_EQ(shifted.GetVariable()->GetName(), "Front");
    EXPECT_EQ(shifted.GetVariable()->GetDataWord(), 98);
    EXPECT_EQ(Names(p.table().OverlappingVariables(KoDbItem(100, 1, -1))), (std::vector<std::string>{"Front"}));
}

TEST(VariableTable, MoveDown) {
    VarProject p(8);
    // The end at the last data word: nothing moves.
    KoVariable* last = p.Add(nullptr, "Last", kBcd2, 254);
    KoVarUndoItem group(kUndoModify);
    p.table().MoveDown(last, &group);
    EXPECT_EQ(last->GetDataWord(), 254);
    KoVariable* before = p.Add(nullptr, "Before", kBcd1, 250);
    p.table().MoveDown(before, &group);
    EXPECT_EQ(before->GetDataWord(), 251);
    // Behind the variable that follows it.
    KoVariable* moved = p.Add(nullptr, "Moved", kBcd2, 100);
    KoVariable* next = p.Add(nullptr, "Next", kBcd2, 102);
    p.table().MoveDown(moved, &group);
    EXPECT_EQ(next->GetDataWord(), 100);
    EXPECT_EQ(moved->GetDataWord(), 102);
    ASSERT_EQ(group.SubStack()->Count(), 1);
    EXPECT_EQ(group.SubStack()->Items()[0]->GetVariable()->GetDataWord(), 102);
}

TEST(VariableTable, ScreenSpan) {
    VarProject p;
    KoVariable* a = p.Add(nullptr, "A", kBcd1, 100);
    KoVariable* b = p.Add(nullptr, "B", kBcd1, 226);
    KoVariable* none = p.Add(nullptr, "None", 13, 0);  // no data words
    EXPECT_EQ(ScreenSpan({a, b, none}), 127);
    EXPECT_LE(ScreenSpan({a, b}), kMaxScreenSpan);
    b->SetDataWord(227, true);
    EXPECT_EQ(ScreenSpan({a, b}), 128);
    EXPECT_GT(ScreenSpan({a, b}), kMaxScreenSpan);
    EXPECT_EQ(ScreenSpan({none}), 0);
    EXPECT_EQ(ScreenSpan({}), 0);
}

}  // namespace
