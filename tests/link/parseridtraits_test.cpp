/*
 * Checks the trait table by ID: the groups of IDs the assembler and linker pick out by one trait
 * column, single column values, the empty traits for values with no row, and the class
 * KoParserIdClass gives an ID under each classifier. Ids scans every table index and collects
 * those whose traits meet a predicate, so each group is compared as a whole set and both a missing
 * and an extra ID fail.
 */
#include "toolchain/link/parseridtraits.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

using P = KoParserIds;

// The IDs below 256 for which `has` holds.
std::set<uint32_t> Ids(const std::function<bool(const KoParserIdTraits&)>& has) {
    std::set<uint32_t> ids;
    // Every index the table holds is tried, so a wrong trait on any row shows up as an extra
    // member of some set.
    for (uint32_t id = 0; id < KoParserIdTable::kSize; ++id)
        if (has(KoParserIdTraitsOf(id))) ids.insert(id);
    return ids;
}

// Counted identifiers are those whose layout compares at or after Screen in the enum order, so
// Font, with layout Charset, counts, while Charset itself, with layout None, does not.
TEST(ParserIdTraitsTest, GroupsOfTheAssemblerAndTheLinker) {
    const struct {
        const char* group;
        std::function<bool(const KoParserIdTraits&)> has;
        std::set<uint32_t> want;
    } cases[] = {
        {"resource blocks",
         [](const auto& t) { return t.block == KoIdBlock::Resource; },
         {P::Screen, P::Message, P::TxtLst, P::VarLst, P::Font, P::Bitmap, P::Palette}},
        {"code blocks", [](const auto& t) { return t.block == KoIdBlock::Code; }, {P::Proc, P::Task}},
        {"resource identifiers",
         [](const auto& t) { return t.resource; },
         {P::Screen, P::Message, P::TxtLst, P::Text, P::VarLst, P::Variable, P::Font, P::Bitmap, P::Palette}},
        {"data types", [](const auto& t) { return t.words != 0; }, {P::Word, P::DWord, P::PWord, P::PDWord}},
        {"sections",
         [](const auto& t) { return t.section != nullptr; },
         {P::Task, P::Screen, P::Message, P::Text, P::Variable, P::Font, P::Bitmap, P::Palette}},
        {"counted identifiers",
         [](const auto& t) { return t.layout >= KoIdLayout::Screen; },
         {P::Screen, P::Message, P::TxtLst, P::Variable, P::Font, P::Bitmap, P::Palette}},
        {"image blocks",
         [](const auto& t) { return t.image != KoIdImage::None; },
         {P::Proc, P::Task, P::Screen, P::Message, P::TxtLst, P::Variable, P::Charset, P::Palette}},
        {"block lines",
         [](const auto& t) { return t.line == KoIdLine::Proc; },
         {P::Proc, P::Macro, P::Task, P::Screen, P::Message, P::TxtLst, P::VarLst, P::Font, P::Bitmap,
          P::Palette}},
        {"modifiers",
         [](const auto& t) { return t.line == KoIdLine::Modifier; },
         {P::NoAllocP, P::Mono, P::Multi}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ids(c.has), c.want) << c.group;
}

TEST(ParserIdTraitsTest, Columns) {
    EXPECT_EQ(KoParserIdTraitsOf(P::Word).words, 1);
    EXPECT_EQ(KoParserIdTraitsOf(P::PDWord).words, 2);
    EXPECT_STREQ(KoParserIdTraitsOf(P::Bitmap).section, "Bitmap");
    EXPECT_EQ(KoParserIdTraitsOf(P::Font).layout, KoIdLayout::Charset);
    EXPECT_EQ(KoParserIdTraitsOf(P::Charset).layout, KoIdLayout::None);
    EXPECT_EQ(KoParserIdTraitsOf(P::Charset).image, KoIdImage::Charset);
    // The frame column is not unique: TxtLst opens a TextBegin frame and Bitmap shares the
    // CharsetBegin frame.
    EXPECT_EQ(KoParserIdTraitsOf(P::TxtLst).frame, KoObjData::TextBegin);
    EXPECT_EQ(KoParserIdTraitsOf(P::Bitmap).frame, KoObjData::CharsetBegin);
    EXPECT_EQ(KoParserIdTraitsOf(P::Message).operands, 2);
    EXPECT_EQ(KoParserIdTraitsOf(P::Public).param, KoIdParam::Export);
    EXPECT_EQ(KoParserIdTraitsOf(P::Label).param, KoIdParam::Const);
    // Values without a row, and values beyond a byte, have empty traits.
    for (const uint32_t id : {57u, 200u, 256u, 0xFFFFFFFFu}) {
        // 57 and 200 fit in a byte but have no row, and 256 and 0xFFFFFFFF lie past the table;
        // each must give an empty report name, no block, and class -1 at line start.
        const KoParserIdTraits& t = KoParserIdTraitsOf(id);
        EXPECT_STREQ(t.report, "") << id;
        EXPECT_EQ(t.block, KoIdBlock::None) << id;
        EXPECT_EQ(KoParserIdClass(id, kClassLineStart), -1) << id;
    }
}

TEST(ParserIdTraitsTest, ParserClasses) {
    const struct {
        uint32_t id;
        KoParserClassifier classifier;
        int want;
    } cases[] = {
        {P::Eol, kClassLineStart, 4},    {P::Eol, kClassOperand, 2},       {P::Eol, kClassSeparator, 4},
        {P::Eol, kClassAfterValue, 4},   {P::Eol, kClassAfterType, 4},     {P::Eol, kClassType, -1},
        {P::Eol, kClassBlockArgs, 0},    {P::Eol, kClassAfterName, -1},    {P::Local, kClassLineStart, 0},
        {P::Local, kClassAfterType, -1}, {P::Global, kClassAfterType, 0},  {P::Task, kClassType, 4},
        {P::Task, kClassAfterName, 0},   {P::Palette, kClassAfterName, 6}, {P::Text, kClassType, 3},
        {P::Text, kClassAfterName, -1},  {P::Comma, kClassAfterValue, 3},  {P::Pragma, kClassLineStart, 7},
        {P::Label, kClassBlockArgs, 1},  {P::Colors, kClassAfterValue, 2}, {P::NoInit, kClassAfterType, 7},
    };
    // Each case is one cell of the class table; the same ID can class differently per classifier,
    // as Eol gives 4 at line start, 2 as an operand and -1 as a type.
    for (const auto& c : cases)
        EXPECT_EQ(KoParserIdClass(c.id, c.classifier), c.want) << c.id << " in " << int(c.classifier);
}

}  // namespace
