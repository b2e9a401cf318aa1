// Instructions on an instruction list of the test's own: where fixups land
// in the bytes the encoder writes, identifiers under a one-byte operand,
// instructions that change their length in the patch pass, operand counts
// that vary, and string operands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/asm/asmtestkit.h"

namespace {

const char kList[] =
    "[NARV]\n"
    "cmd000=ret\n"
    "cmd001=putb byte\n"
    "cmd002=wideimm sadr, word\n"
    "cmd003=say cstr\n"
    "cmd004=many rep word\n"
    "cmd005=printed word\n"
    "cmd006=tagged sadr\n"
    "[ret]\nCMD={ret},{\\x54}\n"
    "[putb]\nCMD={putb},{\\x01}\nPARAM1={Byte},{%1a},0,255\n"
    "[wideimm]\nCMD={wideimm},{\\x07}\nPARAM1={Address},{%2a},0,65535\nPARAM2={Value},{%4a},0,65535\n"
    "[say]\nCMD={say},{\\x03}\nPARAM1={Text},{%s}\n"
    "[many]\nCMD={many},{\\x04}\nPARAM1={Value},{%2a},0,65535\n"
    "[printed]\nCMD={printed},{\\x05}\nPARAM1={Value},{%u},0,65535\n"
    "[tagged]\nCMD={tagged},{\\x06}\nPARAM1={Address},{\\x99%2a},0,65535\n";

struct Fixup {
    uint32_t position;
    std::string loc;
    char ref;
    uint32_t offset;
    uint32_t refNo;
    bool operator==(const Fixup&) const = default;
};

struct Assembled {
    KoAsmResult result;
    std::string code;  // the CODE frame of the block
    std::vector<Fixup> fixups;
};

uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}

// Assembles `body` in a NOALLOCP task after `head` with the test's list.
Assembled Assemble(const std::string& head, const std::string& body) {
    KoAsmBench bench;
    bench.dir.Write("list.ini", kList);
    KoAsmOptions options;
    options.list = "list.ini";
    Assembled out;
    out.result = bench.Run("prog.kas", (head + "main TASK NOALLOCP\n" + body + "main END\n").c_str(), "prog.obj",
                           options);
    KoObjData obj((bench.dir / (out.result.ok ? "prog.obj" : "prog.~bj")).c_str());
    if (!obj.OpenRead()) return out;
    for (;;) {
        std::unique_ptr<KoObjData::KoFrame> frame = obj.ReadFrame();
        if (frame->type == KoObjData::EndOfInput) break;
        const std::string payload(reinterpret_cast<const char*>(frame->payload.get()), frame->length);
        if (frame->type == KoObjData::Code) out.code = payload;
        if (frame->type == KoObjData::Fixup)
            out.fixups.push_back(
                {Get32(payload, 0), payload.substr(4, 2), payload[6], Get32(payload, 8), Get32(payload, 12)});
    }
    return out;
}

TEST(AsmFixupTest, PositionsComeFromTheBytesWritten) {
    // The address's field is followed by a 4-byte value: its fixup lies at
    // offset 1, right behind the command code.
    const Assembled a = Assemble("GLOBAL g:WORD\n", "wideimm g, #5\n");
    ASSERT_TRUE(a.result.ok) << a.result.log.front();
    EXPECT_EQ(a.code, std::string("\x07\x00\x00\x00\x00\x00\x05\x54", 8));
    EXPECT_EQ(a.fixups, (std::vector<Fixup>{{1, "d2", 'A', 0, 0}}));

    // Fixed bytes before a value: the fixup takes the value's own bytes.
    const Assembled t = Assemble("GLOBAL g[#4]:WORD\n", "tagged g[#3]\n");
    ASSERT_TRUE(t.result.ok);
    EXPECT_EQ(t.code, std::string("\x06\x99\x00\x03\x54", 5));
    EXPECT_EQ(t.fixups, (std::vector<Fixup>{{2, "d2", 'A', 3, 0}}));
}

TEST(AsmFixupTest, AnIdentifierNeedsTwoBytes) {
    const Assembled a = Assemble("EXTERN s:SCREEN\n", "putb s\n");
    EXPECT_FALSE(a.result.ok);
    EXPECT_EQ(a.result.log, std::vector<std::string>{"@DIR@/prog.kas [3,5] Error 3056: Illegal parameter!(s)"});
    // Under a two-byte operand it is a fixup of the identifier.
    const Assembled b = Assemble("EXTERN s:SCREEN\n", "many s\n");
    ASSERT_TRUE(b.result.ok);
    EXPECT_EQ(b.fixups, (std::vector<Fixup>{{1, "c2", 'I', 0, 0}}));
}

TEST(AsmFixupTest, APatchThatChangesTheLengthIsRefused) {
    // @CODE is 0 at first, printed as one character; at the end of the block
    // it is 3, still one character: accepted.
    const Assembled a = Assemble("", "printed @CODE\n");
    ASSERT_TRUE(a.result.ok) << a.result.log.front();
    EXPECT_EQ(a.code, std::string("\x05" "3\x54", 3));
    // Twelve bytes of code make it two characters.
    const Assembled b = Assemble("", "many #1, #2, #3\nprinted @CODE\n");
    EXPECT_FALSE(b.result.ok);
    EXPECT_EQ(b.result.log, std::vector<std::string>{"@DIR@/prog.kas [4,0] Error 3034: Invalid offset!(printed)"});
}

TEST(AsmFixupTest, AVariableCountEncodesOneCommandPerOperand) {
    const Assembled a = Assemble("GLOBAL g[#2]:WORD\n", "many #1, OFFSET g[#1], #3\n");
    ASSERT_TRUE(a.result.ok) << a.result.log.front();
    EXPECT_EQ(a.code, std::string("\x04\x00\x01\x04\x00\x01\x04\x00\x03\x54", 10));
    EXPECT_EQ(a.fixups, (std::vector<Fixup>{{4, "d2", 'V', 1, 0}}));
}

TEST(AsmFixupTest, AStringOperandIsTheWholeInstruction) {
    const Assembled a = Assemble("", "say \"a\\tb\"\n");
    ASSERT_TRUE(a.result.ok) << a.result.log.front();
    EXPECT_EQ(a.code, std::string("\x03" "a\tb\x54", 5));
}

}  // namespace
