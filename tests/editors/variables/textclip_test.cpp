// Text lists on the clipboard: the lines of a list in the text format, "CSV"
// and plain text, the blocks of the table, and pasting blocks with their
// old-to-new list ids.
#include <gtest/gtest.h>

#include "editors/variables/model/koreflist.h"
#include "editors/variables/model/kotexttable.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovardocument.h"
#include "tests/editors/variables/testvarview.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::Lines;

// The texts of a list as "id=text".
std::vector<std::string> Texts(const KoTextList& list) {
    std::vector<std::string> out;
    for (const auto& [id, item] : list.Texts())
        out.push_back(std::to_string(id) + "=" + item.GetText());
    return out;
}

// The own format closes the lines with a "Textlist}}" end line, "CSV" joins id and text with a
// comma and plain text with a tab. Another format adds nothing, and a null destination is passed
// over without throwing.
TEST(TextClip, CopyLinesInTheThreeFormats) {
    KoTextList list(nullptr);
    list.SetText(0, "Alpha");
    list.SetText(2, "Beta");
    KoStringList own;
    list.CopyLines(&own, kOwnTextFormat);
    EXPECT_EQ(Lines(own), (std::vector<std::string>{"0,Alpha", "2,Beta", "Textlist}}"}));
    KoStringList csv;
    list.CopyLines(&csv, kCfCsv);
    EXPECT_EQ(Lines(csv), (std::vector<std::string>{"0,Alpha", "2,Beta"}));
    KoStringList plain;
    list.CopyLines(&plain, kCfText);
    EXPECT_EQ(Lines(plain), (std::vector<std::string>{"0\tAlpha", "2\tBeta"}));
    KoStringList other;
    list.CopyLines(&other, kCfVariable);
    list.CopyLines(nullptr, kOwnTextFormat);
    EXPECT_EQ(other.Count(), 0);
}

// PasteLines returns how many lines it read from the start index, not how many it pasted. In the
// "empty lines" case three lines are read and only "4-x" lands in the list.
TEST(TextClip, PasteLines) {
    struct Case {
        const char* what;
        int format;
        std::vector<std::string> lines;
        std::vector<std::string> texts;  // after pasting into a list holding 0=Zero
        int used;
    };
    // A line without a usable id goes to the id after the highest one so far. "Six" follows 5 and
    // becomes 6, and "Hello" follows Zero at 0 and becomes 1. In the own format "0,new" lands at 4
    // though its id is 0, and reading stops after the end line, so "9,after" is neither read nor
    // counted.
    const Case cases[] = {
        {"csv with and without ids", kCfCsv, {"5;Five", "Six"}, {"0=Zero", "5=Five", "6=Six"}, 2},
        {"csv: comma before semicolon", kCfCsv, {"7,a;b", "x;8"}, {"0=Zero", "7=a;b", "8=x;8"}, 2},
        {"csv: an id beyond 65535 is text", kCfCsv, {"70000,Big"}, {"0=Zero", "1=70000,Big"}, 1},
        {"plain: id and tab", kCfText, {"12\tHello"}, {"0=Zero", "12=Hello"}, 1},
        {"plain: no id", kCfText, {"Hello"}, {"0=Zero", "1=Hello"}, 1},
        {"plain: digits only", kCfText, {"123"}, {"0=Zero", "1=123"}, 1},
        {"plain: separator first", kCfText, {"-x"}, {"0=Zero", "1=x"}, 1},
        {"plain: an accented letter first", kCfText, {"\xC4rger"}, {"0=Zero", "1=\xC4rger"}, 1},
        {"plain: tab inside the text", kCfText, {"3 a\tb"}, {"0=Zero", "3=a   b"}, 1},
        {"plain: empty lines are read, not pasted", kCfText, {"", "4-x", ""}, {"0=Zero", "4=x"}, 3},
        {"own: up to the end line", kOwnTextFormat, {"3,c", "x", "", "0,new", "Textlist}}", "9,after"},
         {"0=Zero", "3=c", "4=new"}, 5},
        {"own: without an end line", kCfTextList, {"3,c", "bad,d"}, {"0=Zero", "3=c", "4=d"}, 2},
        {"another format", kCfVariable, {"3,c"}, {"0=Zero"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KoTextList list(nullptr);
        list.SetText(0, "Zero");
        KoStringList lines;
        for (const std::string& line : c.lines)
            lines.Add(line);
        EXPECT_EQ(list.PasteLines(&lines, 0, c.format), c.used);
        EXPECT_EQ(Texts(list), c.texts);
    }
    // Each of these gives 0 and changes nothing: no lines, a start index at or past the single
    // line, or a negative start index.
    KoTextList list(nullptr);
    KoStringList lines{"1,a"};
    EXPECT_EQ(list.PasteLines(nullptr, 0, kCfCsv), 0);
    EXPECT_EQ(list.PasteLines(&lines, 1, kCfCsv), 0);
    EXPECT_EQ(list.PasteLines(&lines, -1, kCfCsv), 0);
}

// An empty or null clipboard pastes nothing. With plain text and "CSV" both offered, only the
// "CSV" line is pasted. Once the text-list format is there it wins, and its "\r" and "\n" breaks
// both split lines. The explicit length keeps a NUL and some text after the end line in the data.
// Each paste adds to the list and returns 1 here, though two lines went in.
TEST(TextClip, PasteFromTheClipboardTakesTheBestFormat) {
    KoMemClipboard clipboard;
    KoTextList list(nullptr);
    EXPECT_EQ(list.PasteFromClipboard(&clipboard), 0);
    EXPECT_EQ(list.PasteFromClipboard(nullptr), 0);
    clipboard.Put(kCfText, "1\tplain\r\n");
    clipboard.Put(kCfCsv, "2,csv\r\n");
    EXPECT_EQ(list.PasteFromClipboard(&clipboard), 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"2=csv"}));
    clipboard.Put(kCfTextList, std::string("3,own\r4,four\nTextlist}}\r\n\0trailing", 32));
    EXPECT_EQ(list.PasteFromClipboard(&clipboard), 1);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"2=csv", "3=own", "4=four"}));
}

// A document over a temporary folder whose text-list file holds list 3
// "Colors" (0=Red, 1=Green).
struct TextProject {
    // The document is given a variable file name in the same folder as plant.ktf, and the table
    // tests below find list 3 through it.
    TextProject() {
        dir.Write("plant.ktf", "[Textlist]\nTextlist3=Colors\n\n[Textlist3]\nAuto=0\n0=Red\n1=Green\n");
        doc.SetVarFileName(dir / "plant.kvf");
    }
    KoTextTable& table() { return doc.GetTextTable(); }
    KoTempDir dir;
    KoVarDocument doc;
};

// The own format wraps the lines in a "{{Textlist: Name, id" header and the end line. "CSV" has a
// "Textlist: Name" header and no end line.
TEST(TextClip, TableBlocks) {
    TextProject p;
    KoStringList own;
    p.table().CopyListLines(&own, kOwnTextFormat, 3);
    EXPECT_EQ(Lines(own), (std::vector<std::string>{"{{Textlist: Colors, 3", "0,Red", "1,Green", "Textlist}}"}));
    KoStringList csv;
    p.table().CopyListLines(&csv, kCfCsv, 3);
    EXPECT_EQ(Lines(csv), (std::vector<std::string>{"Textlist: Colors", "0,Red", "1,Green"}));
    // A list the project does not hold is not made by copying it.
    KoStringList none;
    p.table().CopyListLines(&none, kOwnTextFormat, 8);
    p.table().CopyListLines(&none, kOwnTextFormat, -1);
    EXPECT_EQ(none.Count(), 0);
    // Copying an unknown id must not leave an empty list cached.
    EXPECT_EQ(p.table().FindList(8), nullptr);

    // Pasting a block into a list: its name, not its id.
    KoTextList* target = p.table().GetList(-1);
    ASSERT_NE(target, nullptr);
    // All four lines of the block are used. The list takes the header's name, and the header's id
    // 3 is ignored.
    EXPECT_EQ(p.table().PasteListLines(&own, 0, target->GetId(), kOwnTextFormat), 4);
    EXPECT_EQ(target->GetName(), "Colors");
    EXPECT_EQ(Texts(*target), (std::vector<std::string>{"0=Red", "1=Green"}));
    KoStringList noHeader{"0,Red"};
    // Without a header line the own format pastes nothing, and a start index past the block reads
    // nothing.
    EXPECT_EQ(p.table().PasteListLines(&noHeader, 0, target->GetId(), kOwnTextFormat), 0);
    EXPECT_EQ(p.table().PasteListLines(&own, 4, target->GetId(), kOwnTextFormat), 0);
    // In "CSV" every line from the index goes into the list.
    EXPECT_EQ(p.table().PasteListLines(&csv, 1, target->GetId(), kCfCsv), 2);
    EXPECT_EQ(Texts(*target), (std::vector<std::string>{"0=Red", "1=Green", "2=Red", "3=Green"}));
}

// The block holds texts that differ from the stored list 3, so it gets a new id. The reference
// list records old id 3 with kRefNewList, and Find(3) gives the new id. The trailing "after" line
// is not part of the block, so 4 lines are used.
TEST(TextClip, BlockFromAnotherProjectGetsAListOfItsOwn) {
    TextProject p;
    // Block 3 is taken here by a list of other texts: a fresh id, and the
    // stored list stays as it is.
    KoStringList lines{"{{Textlist: Colors, 3", "0,Cyan", "1,Magenta", "Textlist}}", "after"};
    KoRefList refs;
    EXPECT_EQ(p.table().PasteBlocks(&lines, 0, &refs), 4);
    const int32_t newId = refs.CurrentNewId();
    EXPECT_NE(newId, 3);
    EXPECT_EQ(refs.Current().flag, kRefNewList);
    EXPECT_EQ(refs.Current().id, 3);
    int32_t found = -1;
    ASSERT_TRUE(refs.Find(3, found));
    EXPECT_EQ(found, newId);
    ASSERT_NE(p.table().FindList(newId), nullptr);
    EXPECT_EQ(p.table().FindList(newId)->GetName(), "Colors");
    EXPECT_EQ(Texts(*p.table().FindList(newId)), (std::vector<std::string>{"0=Cyan", "1=Magenta"}));
    // FindList(3) finds no cached list, and GetList(3) then reads list 3 from the file with its
    // old texts.
    EXPECT_EQ(p.table().FindList(3), nullptr);
    EXPECT_EQ(Texts(*p.table().GetList(3)), (std::vector<std::string>{"0=Red", "1=Green"}));

    // A free id is kept.
    KoStringList free{"{{Textlist: Sizes, 9", "0,S", "Textlist}}"};
    // Id 9 is free in this project, so the block keeps it.
    EXPECT_EQ(p.table().PasteBlocks(&free, 0, &refs), 3);
    EXPECT_EQ(refs.CurrentNewId(), 9);
}

// The block's texts equal stored list 3, so it maps to 3 with kRefEqualList even under id 12, and
// no list gets cached.
TEST(TextClip, BlockOfAnEqualListMapsToIt) {
    TextProject p;
    // Equal to the stored list 3 (not cached): mapped to it, nothing made.
    KoStringList same{"{{Textlist: Colors, 12", "0,Red", "1,Green", "Textlist}}"};
    KoRefList refs;
    EXPECT_EQ(p.table().PasteBlocks(&same, 0, &refs), 4);
    EXPECT_EQ(refs.Current().flag, kRefEqualList);
    EXPECT_EQ(refs.CurrentNewId(), 3);
    EXPECT_TRUE(p.table().Lists().empty());

    // Equal to a cached list of a matching name ("Colors_1" and "Colors_2").
    KoTextList* cached = p.table().CreateList(20, "Colors_1");
    cached->SetText(5, "Blue");
    KoStringList match{"{{Textlist: Colors_2, 5", "5,Blue", "Textlist}}"};
    EXPECT_EQ(p.table().PasteBlocks(&match, 0, &refs), 3);
    EXPECT_EQ(refs.Current().flag, kRefEqualList);
    EXPECT_EQ(refs.CurrentNewId(), 20);
    EXPECT_EQ(p.table().Lists().size(), 1u);

    // "ColorA" and "ColorB" do not match.
    KoTextList* a = p.table().CreateList(21, "ColorA");
    a->SetText(0, "x");
    KoStringList b{"{{Textlist: ColorB, 21", "0,x", "Textlist}}"};
    EXPECT_EQ(p.table().PasteBlocks(&b, 0, &refs), 3);
    EXPECT_EQ(refs.Current().flag, kRefNewList);
    // The first entry for an old id stays.
    int32_t found = -1;
    ASSERT_TRUE(refs.Find(5, found));
    EXPECT_EQ(found, 20);
}

// An empty name is accepted and the block keeps its id 7.
TEST(TextClip, BlockHeaders) {
    TextProject p;
    KoRefList refs;
    KoStringList emptyName{"{{Textlist: , 7", "0,a", "Textlist}}"};
    EXPECT_EQ(p.table().PasteBlocks(&emptyName, 0, &refs), 3);
    EXPECT_EQ(refs.Current().id, 7);
    EXPECT_EQ(p.table().FindList(refs.CurrentNewId())->GetName(), "");
    // Clipboard ids are checked: no id, a negative or an overlong one is none.
    for (const char* head : {"{{Textlist: Name", "{{Textlist: Name, -4", "{{Textlist: Name, 99999999999"}) {
        KoStringList lines{head, "Textlist}}"};
        EXPECT_EQ(p.table().PasteBlocks(&lines, 0, &refs), 2) << head;
        EXPECT_EQ(refs.Current().id, -1) << head;
        EXPECT_GE(refs.CurrentNewId(), 0) << head;
    }
    // Without the blank after the colon the line is no header and nothing is pasted. A start past
    // the end, null references or null lines also give 0.
    KoStringList notAHeader{"{{Textlist:Name, 7"};
    EXPECT_EQ(p.table().PasteBlocks(&notAHeader, 0, &refs), 0);
    EXPECT_EQ(refs.Current().id, -1);
    EXPECT_EQ(p.table().PasteBlocks(&notAHeader, 1, &refs), 0);
    EXPECT_EQ(p.table().PasteBlocks(&notAHeader, 0, nullptr), 0);
    EXPECT_EQ(p.table().PasteBlocks(nullptr, 0, &refs), 0);
}

TEST(TextClip, ClipboardTextsJoinAndQuote) {
    // Every line, the last too, ends in "\r\n".
    EXPECT_EQ(KoJoinClipLines(KoStringList{"a", "b"}), "a\r\nb\r\n");
    // A field with a blank, a comma or a quote is quoted, with inner quotes doubled. An empty
    // field stays empty, which leaves the text ending in a comma.
    EXPECT_EQ(KoCommaText({"plain", "with blank", "a,b", "say \"hi\"", ""}),
              "plain,\"with blank\",\"a,b\",\"say \"\"hi\"\"\",");
    EXPECT_EQ(KoClipMimeType(kCfVariable), "application/x-kovra-variable-editor");
    EXPECT_EQ(KoClipMimeType(kCfTextList), "application/x-kovra-text-editor");
    EXPECT_EQ(KoClipMimeType(kCfCsv), "text/csv");
    EXPECT_EQ(KoClipMimeType(kCfText), "text/plain");
    // Format 0 has no MIME type and gives an empty string.
    EXPECT_EQ(KoClipMimeType(0), "");
}

}  // namespace
