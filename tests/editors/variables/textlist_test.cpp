// Text lists in memory: adding, inserting, moving and setting texts, their
// lines, pictures and print lines.
#include "editors/variables/model/kotextlist.h"

#include <gtest/gtest.h>

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// Builds a list holding the text "t" followed by the id for each given id, so {0, 1, 7} gives
// 0=t0, 1=t1 and 7=t7. Each SetText is expected to succeed, so the ids must lie in 0..65535.
KoTextList ListWith(std::initializer_list<int> ids) {
    KoTextList list(nullptr);
    for (int id : ids)
        EXPECT_TRUE(list.SetText(id, "t" + std::to_string(id)));
    return list;
}

// Joins each entry as "id=text;" in the order Texts() yields them, which the expected strings show
// is ascending id. It also checks that every item's own id matches the key it is stored under.
std::string Dump(const KoTextList& list) {
    std::string out;
    for (const auto& [id, item] : list.Texts()) {
        EXPECT_EQ(item.GetId(), id);
        out += std::to_string(id) + "=" + item.GetText() + ";";
    }
    return out;
}

TEST(TextList, AddTextAfterTheHighestId) {
    KoTextList empty(nullptr);
    // An empty list hands out id 0, and a list whose highest id is 7 hands out 8 with an empty
    // text.
    EXPECT_EQ(empty.AddText(), 0);
    KoTextList list = ListWith({0, 1, 7});
    EXPECT_EQ(list.AddText(), 8);
    EXPECT_EQ(list.GetText(8), "");
    // At the top the lowest free id is taken.
    KoTextList top = ListWith({0, 1, 2, 65535});
    // Here the highest id is 65535, so the next one would be out of range; the lowest free id, 3,
    // is taken instead.
    EXPECT_EQ(top.AddText(), 3);
}

TEST(TextList, AddTextWhenEveryIdIsUsed) {
    KoTextList full(nullptr);
    for (int id = 0; id <= 65535; ++id)
        full.SetText(id, "");
    // With all 65536 ids in use, AddText reports -1 and adds nothing.
    EXPECT_EQ(full.AddText(), -1);
    EXPECT_EQ(full.Count(), 65536);
}

TEST(TextList, InsertTextMovesUpToTheFirstGap) {
    KoTextList list = ListWith({3, 4, 5, 8, 9});
    // Inserting at 4 shifts t4 and t5 up by one into 5 and 6 and stops at the first gap, 6; ids 8
    // and 9 stay put. The result is the emptied id.
    EXPECT_EQ(list.InsertText(4), 4);
    EXPECT_EQ(Dump(list), "3=t3;4=;5=t4;6=t5;8=t8;9=t9;");
    EXPECT_EQ(list.InsertText(7), -1);  // not in use: nothing changes
    EXPECT_EQ(Dump(list), "3=t3;4=;5=t4;6=t5;8=t8;9=t9;");
}

TEST(TextList, InsertTextNeverMovesBeyondTheLastId) {
    KoTextList list = ListWith({65533, 65534, 65535});
    // No gap lies above 65534, so t65535 would have to move to 65536; the insert is refused and
    // the list stays unchanged.
    EXPECT_EQ(list.InsertText(65534), -1);
    EXPECT_EQ(Dump(list), "65533=t65533;65534=t65534;65535=t65535;");
    KoTextList gap = ListWith({65533, 65535});
    // The free 65534 absorbs the shift, so t65533 moves up into it and 65533 is emptied.
    EXPECT_EQ(gap.InsertText(65533), 65533);
    EXPECT_EQ(Dump(gap), "65533=;65534=t65533;65535=t65535;");
}

TEST(TextList, ChangeDeleteAndSet) {
    KoTextList list = ListWith({1, 2});
    EXPECT_FALSE(list.ChangeTextId(1, 2));  // in use: both stay
    EXPECT_EQ(Dump(list), "1=t1;2=t2;");
    // The source id 5 is not in the list.
    EXPECT_FALSE(list.ChangeTextId(5, 6));
    // A target id outside 0..65535, on either side, is refused.
    EXPECT_FALSE(list.ChangeTextId(1, 65536));
    EXPECT_FALSE(list.ChangeTextId(1, -1));
    // The text t1 moves to id 40, and id 1 is gone afterwards.
    EXPECT_TRUE(list.ChangeTextId(1, 40));
    EXPECT_EQ(Dump(list), "2=t2;40=t1;");
    EXPECT_TRUE(list.DeleteText(2));
    EXPECT_FALSE(list.DeleteText(2));
    EXPECT_FALSE(list.SetText(-1, "x"));
    EXPECT_FALSE(list.SetText(65536, "x"));
    EXPECT_TRUE(list.SetText(40, "two\r\nlines\n"));  // stays on one line of the file
    // Each \r and \n becomes one space, so "\r\n" leaves two spaces and the trailing "\n" leaves
    // one.
    EXPECT_EQ(list.GetText(40), "two  lines ");
    EXPECT_EQ(list.GetText(41), "");
}

TEST(TextList, LinesAndPictures) {
    KoTextList list(nullptr);
    list.SetText(2, "Beta");
    list.SetText(0, "Al");
    KoStringList lines{"stale"};
    // GetLines replaces the old "stale" entry. Each line is the id, the separator and the text,
    // and the line's object holds its id.
    ASSERT_TRUE(list.GetLines(&lines, ": "));
    EXPECT_EQ(lines.Text("|"), "0: Al|2: Beta|");
    EXPECT_EQ(lines.Object(1), 2);
    EXPECT_FALSE(list.GetLines(nullptr, ","));

    // With -1, -1 the width is that of the longest text, "Beta", which gives four X's; (0, 7)
    // gives the two of "Al", and (5, 7) gives none.
    EXPECT_EQ(list.GetFormat(-1, -1), "XXXX");
    EXPECT_EQ(list.GetFormat(0, 7), "XX");
    EXPECT_EQ(list.GetFormat(5, 7), "");
    list.SetText(3, "Longest");  // the cached width follows changes
    EXPECT_EQ(list.GetFormat(-1, -1), "XXXXXXX");
    // With "Longest" deleted, the width falls back to the four of "Beta".
    list.DeleteText(3);
    EXPECT_EQ(list.GetFormat(-1, -1), "XXXX");
}

TEST(TextList, PrintLines) {
    KoStringList lines;
    ASSERT_TRUE(KoTextItem(42, "Hello").PrintLine(&lines));
    // The line is five spaces, the id padded with zeros to five digits, ": ", then the text padded
    // with spaces to 40 characters (5 + 35).
    EXPECT_EQ(lines[0], "     00042: Hello" + std::string(35, ' '));
    EXPECT_FALSE(KoTextItem(1, "x").PrintLine(nullptr));
    lines.Clear();
    KoTextItem(7, std::string(50, 'a')).PrintLine(&lines);
    // A text longer than 40 characters is cut to 40.
    EXPECT_EQ(lines[0], "     00007: " + std::string(40, 'a'));

    KoTextList list(nullptr);
    list.SetText(1, "One");
    list.SetText(2, "Two");
    list.SetText(3, "Three");
    lines.Clear();
    ASSERT_TRUE(list.PrintLines(&lines, -1, -1));
    EXPECT_EQ(lines.Count(), 3);
    lines.Clear();
    // The arguments 3, 1 give two lines, and the first of them is for id 3.
    ASSERT_TRUE(list.PrintLines(&lines, 3, 1));
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[0].substr(0, 18), "     00003: Three ");
    EXPECT_FALSE(list.PrintLines(&lines, 1, 9));
    EXPECT_FALSE(list.PrintLines(nullptr, -1, -1));
}

TEST(TextList, AssignCopiesEverything) {
    KoTextList source = ListWith({4, 5});
    source.SetId(9);
    source.SetName("Lamps");
    source.SetAuto(true);
    KoTextList copy(nullptr);
    // Assign copies the id, name, auto flag and texts, and the section name is derived from the
    // copied id, giving "Textlist9".
    copy.Assign(source, nullptr);
    EXPECT_EQ(copy.GetId(), 9);
    EXPECT_EQ(copy.GetName(), "Lamps");
    EXPECT_TRUE(copy.IsAuto());
    EXPECT_EQ(Dump(copy), Dump(source));
    EXPECT_EQ(copy.GetSectionName(), "Textlist9");
}

}  // namespace
