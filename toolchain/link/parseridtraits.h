// What each parser ID means to the parser, the assembler and the linker: one
// row of parseridtable.inc each, looked up by the ID's value.
#pragma once

#include <array>
#include <cstdint>

#include "toolchain/link/koobjdata.h"
#include "toolchain/link/koparserid.h"

// The line type an ID gives as the first word of a line.
enum class KoIdLine : uint8_t {
    None,
    Data,
    Import,
    Export,
    Declare,
    Include,
    Proc,
    End,
    Define,
    Command,
    Modifier
};
// The type of the names that follow an ID as the line's word.
enum class KoIdParam : uint8_t { Label, Data, Param, Const, Export, Include };
// The block an ID opens.
enum class KoIdBlock : uint8_t { None, Code, Macro, Resource };
// What the linker's layout does with an item of this kind.
enum class KoIdLayout : uint8_t {
    None,
    Global,
    DBlock,
    Status,
    Code,
    Screen,
    Message,
    Text,
    Variable,
    Charset,
    Palette
};
// The image block an item of this kind is written as.
enum class KoIdImage : uint8_t { None, Program, Screen, Message, Text, Variable, Charset, Palette };

// The columns of one parser ID; the columns of parseridtable.inc say what each means.
struct KoParserIdTraits {
    const char* report = "";
    const char* classes = "--------";
    KoIdLine line = KoIdLine::None;
    KoIdParam param = KoIdParam::Label;
    KoIdBlock block = KoIdBlock::None;
    bool resource = false;
    uint8_t words = 0;
    const char* section = nullptr;
    KoIdLayout layout = KoIdLayout::None;
    KoIdImage image = KoIdImage::None;
    uint32_t frame = KoObjData::EndOfInput;
    uint8_t operands = 0;
};

// The parser's classifiers, in the order of the table's classes column.
enum KoParserClassifier : uint8_t {
    kClassLineStart,
    kClassOperand,
    kClassSeparator,
    kClassAfterValue,
    kClassAfterType,
    kClassType,
    kClassBlockArgs,
    kClassAfterName,
    kClassifierCount,
};

namespace KoParserIdTable {

constexpr size_t kSize = 256;  // every ID fits a byte

constexpr std::array<KoParserIdTraits, kSize> Build() {
    std::array<KoParserIdTraits, kSize> rows{};
    std::array<bool, kSize> seen{};
    const auto add = [&](uint32_t number, const KoParserIdTraits& row) {
        // A number given twice, or one beyond a byte, stops the build here.
        if (number >= kSize || seen[number]) throw "parser ID given twice";
        // Each classifier has its column 0 to 7, or '-'.
        for (size_t i = 0; i < kClassifierCount; ++i)
            if (row.classes[i] != '-' && (row.classes[i] < '0' || row.classes[i] > '7')) throw "bad class";
        if (row.classes[kClassifierCount] != '\0') throw "bad class";
        seen[number] = true;
        rows[number] = row;
    };
#define KO_PARSER_ID(name, number, report, classes, line, param, block, resource, words, section, layout,    \
                     image, frame, operands)                                                                 \
    add(number,                                                                                              \
        KoParserIdTraits{report, classes, KoIdLine::line, KoIdParam::param, KoIdBlock::block, resource != 0, \
                         words, section, KoIdLayout::layout, KoIdImage::image, KoObjData::frame, operands});
#include "toolchain/link/parseridtable.inc"
#undef KO_PARSER_ID
    return rows;
}

inline constexpr std::array<KoParserIdTraits, kSize> kRows = Build();

}  // namespace KoParserIdTable

// The traits of a parser ID; a value without a row has empty traits.
constexpr const KoParserIdTraits& KoParserIdTraitsOf(uint32_t id) {
    return KoParserIdTable::kRows[id < KoParserIdTable::kSize ? id : 0];
}

// The parser's column of an ID in one classifier; -1 when it has none.
constexpr int KoParserIdClass(uint32_t id, KoParserClassifier classifier) {
    const char c = KoParserIdTraitsOf(id).classes[classifier];
    return c == '-' ? -1 : c - '0';
}
