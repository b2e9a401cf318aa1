/*
 * Tests the assembler's record types: the parameter and parsed-line records, the instruction and
 * macro entries of the keyword tables, macro bindings, the table of texts written to the object
 * file, and patch entries. The records are checked for their defaults and for copies that share no
 * nested data with their source. The tests also check names that are lower-cased before hashing
 * against names kept as written, and texts that are refused when their id repeats and written in
 * id order. Ownership of a parsed line passes into a patch entry.
 */
#include "toolchain/asm/asmrecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hashvalue.h"

namespace {

// Fills every nested container (two terms, an at-value, one sub-parameter with its own term), so a
// copy that shared any of them would show in the tests below.
KoCmdParam MakeParam() {
    KoCmdParam p(8, 20, "b", 7);
    p.area = 2;
    p.terms.emplace_back(48, 43, "4");
    p.terms.emplace_back(50, 42, "n");
    p.atValue = KoCmdParam::AtValue{"x", 42};
    p.subParams.emplace_back(8, 43, "1", 20);
    p.subParams.back().terms.emplace_back(48, 43, "9");
    return p;
}

TEST(KoCmdParamTest, DefaultsAndDeepCopy) {
    const KoCmdParam empty;
    EXPECT_EQ(empty.type, 0u);
    EXPECT_EQ(empty.column, -1);
    EXPECT_FALSE(empty.atValue.has_value());

    // The original's terms, at-value and nested sub-parameter term are changed, and then its
    // sub-parameters are cleared; the copy still reading "4", "n", "x" and "9" shows that it owns
    // each level.
    KoCmdParam original = MakeParam();
    const KoCmdParam copy = original;
    original.terms[0].text = "changed";
    original.atValue->text = "changed";
    original.subParams[0].terms[0].text = "changed";
    original.subParams.clear();

    EXPECT_EQ(copy.text, "b");
    EXPECT_EQ(copy.area, 2u);
    EXPECT_EQ(copy.column, 7);
    ASSERT_EQ(copy.terms.size(), 2u);
    EXPECT_EQ(copy.terms[0], KoCmdParam::Offset(48, 43, "4"));
    EXPECT_EQ(copy.terms[1], KoCmdParam::Offset(50, 42, "n"));
    EXPECT_EQ(copy.atValue->text, "x");
    ASSERT_EQ(copy.subParams.size(), 1u);
    EXPECT_EQ(copy.subParams[0].terms[0].text, "9");
}

TEST(KoParserCmdTest, FromParamCopyAndClear) {
    // A line built from a parameter takes its text and terms, but its own parameter list starts
    // empty.
    KoParserCmd line(MakeParam());
    EXPECT_EQ(line.text, "b");
    EXPECT_TRUE(line.params.empty());
    EXPECT_EQ(line.terms.size(), 2u);

    line.params.push_back(MakeParam());
    KoParserCmd copy = line;
    line.params[0].terms.clear();
    ASSERT_EQ(copy.params.size(), 1u);
    EXPECT_EQ(copy.params[0].terms.size(), 2u);
    EXPECT_TRUE(copy.params[0].atValue.has_value());

    // Clear must reset every field to the default-constructed values, including the column back to
    // -1 and the at-value to empty.
    copy.Clear();
    EXPECT_EQ(copy.type, 0u);
    EXPECT_EQ(copy.id, 0u);
    EXPECT_EQ(copy.area, 0u);
    EXPECT_EQ(copy.text, "");
    EXPECT_EQ(copy.column, -1);
    EXPECT_TRUE(copy.terms.empty());
    EXPECT_TRUE(copy.subParams.empty());
    EXPECT_TRUE(copy.params.empty());
    EXPECT_FALSE(copy.atValue.has_value());
}

// Instruction and macro names are stored in lower case and hashed in that form. AddParam keeps
// each parameter name as written, raises the count and adds one '?' to the types.
TEST(KoCmdItemTest, NamesAreLowerCasedAndHashed) {
    const KoCmdItem item("MoveAD", 2, "wl", 0);
    EXPECT_EQ(item.name, "movead");
    EXPECT_EQ(item.hash, hashValue("movead"));

    KoMacroItem macro("MyMac");
    EXPECT_EQ(macro.name, "mymac");
    EXPECT_EQ(macro.hash, hashValue("mymac"));
    macro.AddParam("A");
    macro.AddParam("b");
    EXPECT_EQ(macro.count, 2);
    EXPECT_EQ(macro.types, "??");
    EXPECT_EQ(macro.paramNames, (std::vector<std::string>{"A", "b"}));
}

// Unlike instruction and macro names, a binding's name keeps its case, and its hash is taken of
// "Arg" as written.
TEST(KoReplaceItemTest, NameKeptAsWritten) {
    KoReplaceItem binding("Arg", std::make_unique<KoCmdParam>(4, 42, "x", 3));
    EXPECT_EQ(binding.name, "Arg");
    EXPECT_EQ(binding.hash, hashValue("Arg"));
    ASSERT_NE(binding.replacement, nullptr);
    EXPECT_EQ(binding.replacement->text, "x");
}

// Stands in for the object file given to Output and records each text frame as "ref/id/name/text",
// so the order and the contents can be compared as strings.
struct FakeObjFile {
    void WriteTxtData(uint32_t refNo, uint16_t id, const char* name, const char* text) {
        frames.push_back(std::to_string(refNo) + "/" + std::to_string(id) + "/" + name + "/" + text);
    }
    std::vector<std::string> frames;
};

TEST(KoTextTableTest, OneTextPerIdWrittenInIdOrder) {
    KoTextTable table;
    EXPECT_TRUE(table.Insert(1, 30, "c", "third"));
    EXPECT_TRUE(table.Insert(2, 5, "a", "first"));
    // Id 30 is already held, so the second text is refused and "third" stays. The table's size
    // counts ids, not calls: 3 of 4.
    EXPECT_FALSE(table.Insert(3, 30, "d", "again"));
    EXPECT_TRUE(table.Insert(4, 65535, "z", "last"));
    EXPECT_EQ(table.Size(), 3u);

    FakeObjFile obj;
    table.Output(obj);
    // Written by ascending id (5, 30, 65535), not in insertion order, and Output leaves the table
    // empty.
    EXPECT_EQ(obj.frames, (std::vector<std::string>{"2/5/a/first", "1/30/c/third", "4/65535/z/last"}));
    EXPECT_EQ(table.Size(), 0u);
}

TEST(KoPatchItemTest, TakesOverTheLine) {
    auto line = std::make_unique<KoParserCmd>();
    line->text = "moveAD";
    KoParserCmd* raw = line.get();
    // The patch takes over the line's ownership: it holds the same object, with no copy made.
    const KoPatchItem patch(12, std::move(line));
    EXPECT_EQ(patch.offset, 12u);
    EXPECT_EQ(patch.line.get(), raw);
}

}  // namespace
