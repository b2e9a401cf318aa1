// Numbers, bracket expressions, constants and the address pages of the
// memory areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/asm/asmtestkit.h"

namespace {

TEST(AsmSymbolsTest, NumberRule) {
    const struct {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"$FF", true, 255},         {"%1010", true, 10},   {"255", true, 255},     {"$", true, 0},
        {"", true, 0},              {"12a", false, 0},     {"%2", false, 0},       {"$fG", false, 0},
        {"4294967295", true, 4294967295u}, {"4294967296", true, 4294967295u}, {"$123456789", true, 4294967295u},
    };
    for (const auto& c : cases) {
        uint32_t value = 7;
        EXPECT_EQ(KoAsmParseNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The bracket expression of a parameter at column 3 with `terms`.
uint32_t Offset(KoAsm& as, std::vector<KoCmdParam::Offset> terms, std::string* text = nullptr) {
    KoCmdParam param(KoParser::TypParam, KoParserIds::Label, "x", 3);
    param.terms = std::move(terms);
    return as.GetOffset(&param, text);
}

TEST(AsmSymbolsTest, BracketExpressionsGoLeftToRight) {
    using O = KoCmdParam::Offset;
    KoAsm as;
    std::string text = "old";
    EXPECT_EQ(as.GetOffset(nullptr, &text), 0u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Offset(as, {O(48, 43, "2"), O(50, 43, "3")}), 6u);
    EXPECT_EQ(Offset(as, {O(48, 43, "1"), O(48, 43, "2"), O(50, 43, "3")}), 9u);
    EXPECT_EQ(Offset(as, {O(48, 43, "$10"), O(49, 43, "1"), O(51, 43, "%11")}), 5u);
    EXPECT_EQ(Offset(as, {O(48, 43, "1")}, &text), 1u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Offset(as, {O(48, 43, "4")}, &text), 4u);
    EXPECT_EQ(text, ":4");
    const struct {
        std::vector<O> terms;
        const char* line;
    } failures[] = {
        {{O(48, 42, "none")}, "[-1,3] Error 3028: No constant or constant is not defined!(none)"},
        {{O(48, 43, "1x")}, "[-1,3] Error 3020: Incorrect number format or number is out of range (0..65535)!(1x)"},
        {{O(48, 43, "1"), O(51, 43, "0")}, "[-1,3] Error 3034: Invalid offset!(0)"},
    };
    for (const auto& f : failures) {
        try {
            Offset(as, f.terms);
            ADD_FAILURE() << f.line;
        } catch (const KoError& e) {
            // No statement is read: no line is pending.
            EXPECT_EQ(std::string("[-1,3]") + e.what(), f.line);
        }
    }
}

// The CODE frames of `source`, block by block.
std::vector<std::string> CodeOf(const std::string& source, KoAsmResult* result = nullptr) {
    KoAsmBench bench;
    const KoAsmResult r = bench.Run("prog.kas", source.c_str());
    if (result) *result = r;
    KoObjData obj((bench.dir / (r.ok ? "prog.obj" : "prog.~bj")).c_str());
    std::vector<std::string> code;
    if (!obj.OpenRead()) return code;
    for (;;) {
        std::unique_ptr<KoObjData::KoFrame> frame = obj.ReadFrame();
        if (frame->type == KoObjData::EndOfInput) break;
        if (frame->type == KoObjData::Code)
            code.emplace_back(reinterpret_cast<const char*>(frame->payload.get()), frame->length);
    }
    return code;
}

TEST(AsmSymbolsTest, ConstantsOfTheModuleAndOfABlock) {
    KoAsmResult result;
    // The same constant twice with one value is accepted; a block has constants of its own.
    const std::vector<std::string> code = CodeOf(
        "x EQU #10\n"
        "x EQU #10\n"
        "GLOBAL g:WORD\n"
        "main PROC NOALLOCP\n"
        "x EQU #11\n"
        "x EQU #11\n"
        "moveAD x, g\n"
        "main END\n",
        &result);
    ASSERT_TRUE(result.ok) << result.log.front();
    EXPECT_EQ(code, std::vector<std::string>{std::string("\x00\x01\x00\x0b\x00\x00\x00\x54", 8)});
}

TEST(AsmSymbolsTest, AddressPagesOfTheMemoryAreas) {
    KoAsmResult result;
    const std::vector<std::string> code = CodeOf(
        "DBLOCK db:WORD\n"
        "STATUS st:WORD\n"
        "GLOBAL g[#3]:WORD\n"
        "f PROC NOALLOCP USES p:WORD, q:DWORD\n"
        "moveDD p, LOW q\n"
        "f END\n"
        "main TASK NOALLOCP\n"
        "LOCAL l[#2]:WORD\n"
        "DBLOCK bd:WORD AT #5\n"
        "STATUS bs:WORD AT #7\n"
        "main ENDD\n"
        "moveDD l[#1], db\n"
        "moveDD bd, bs\n"
        "moveDD st, f.p\n"
        "moveDD HIGH f.q, g[#2]\n"
        "main END\n",
        &result);
    ASSERT_TRUE(result.ok) << result.log.front();
    ASSERT_EQ(code.size(), 2u);
    // In f its own parameters are 0xFE00: p at 0, the low word of q at 2.
    EXPECT_EQ(code[0], std::string("\x00\x03\xfe\x00\xfe\x02\x00\x54", 8));
    EXPECT_EQ(code[1], std::string("\x00\x57\x00\x02"          // allocl: two LOCAL words
                                   "\x00\x03\xf0\x01\xe0\x00"  // LOCAL 0xF000, module DBLOCK 0xE000
                                   "\x00\x03\xe0\x05\xdf\x07"  // DBLOCK and STATUS of the block at their AT offsets
                                   "\x00\x03\xdf\x00\xff\x00"  // module STATUS 0xDF00; another function's parameter 0xFF00
                                   "\x00\x03\xff\x01\x00\x02"  // its DWORD's high word; GLOBAL word 2
                                   "\x00\x54",
                                   30));
}

}  // namespace
