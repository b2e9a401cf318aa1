// The kit's reference instruction set in data/: every command encodes, the
// compiler's mnemonics have operands as wide as their kinds, and the image
// records have the layout that image readers rely on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/koerror.h"
#include "support/koprofile.h"
#include "support/modulepath.h"
#include "tests/link/kocodetestdir.h"
#include "toolchain/link/kocmdfile.h"
#include "toolchain/link/kocode.h"

namespace {

// The folder comes from KoModuleDir given the address of KoBindCmdBuffer, and name is appended
// with no separator added.
std::string DataFile(const char* name) {
    return KoModuleDir(reinterpret_cast<const void*>(&KoBindCmdBuffer)) + name;
}

// Splits a buffer of zero-terminated strings into a vector, where n is the count of bytes filled.
// It stops at n or at the first empty string. Example: A\0BC\0 with n 5 gives A and BC.
std::vector<std::string> List(const char* zeroList, unsigned int n) {
    std::vector<std::string> out;
    for (unsigned int i = 0; i < n;) {
        std::string s(zeroList + i);
        if (s.empty()) break;
        i += static_cast<unsigned int>(s.size()) + 1;
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> Sections(const std::string& file) {
    // The buffer is static, so each call overwrites the last one. List copies the names into
    // strings before the next call, and Sections and Keys each own a separate buffer. 65536 bytes
    // bound the size of the list.
    static char buffer[65536];
    // KoProfile is built with no section for GetSections and with the section name for GetKeys.
    KoProfile p(nullptr, file.c_str());
    return List(buffer, p.GetSections(buffer, sizeof buffer));
}

std::vector<std::string> Keys(const std::string& file, const std::string& section) {
    static char buffer[65536];
    KoProfile p(section.c_str(), file.c_str());
    return List(buffer, p.GetKeys(buffer, sizeof buffer));
}

// Sections that are lists for the assembler, not commands.
bool IsCommand(const std::string& section) {
    return section != "NARV" && section != "Variable";
}

// A format that prints a text: a "%" whose conversion is not "a" or "b".
bool IsStringFormat(const std::string& format) {
    // Only the last percent sign and the format's last character are examined. So %-6.6s counts as
    // a text, %2a does not, and a format with no percent sign, such as \x01, does not either.
    const size_t pct = format.rfind('%');
    return pct != std::string::npos && format.back() != 'a' && format.back() != 'b';
}

// Selects the key in the encoder and returns its parsed entry from the encoder's own list. Callers
// pass keys they have just seen Select accept.
const KoCode::KoCmdParam& Param(KoCode& enc, const std::string& cmd, const std::string& key) {
    EXPECT_TRUE(enc.Select(cmd.c_str(), key.c_str())) << cmd << " " << key;
    return *enc.List()->Find(cmd)->Find(key);
}

// The opcode test below treats koasm16 as having two-byte opcodes and koasm08 as having one-byte
// opcodes.
const char* const kFiles[] = {"koasm16.ini", "koasm08.ini", "kolnk16.ini", "kolnk08.ini"};

TEST(KoReferenceSetTest, EveryCommandEncodes) {
    for (const char* name : kFiles) {
        const std::string file = DataFile(name);
        KoCode enc(file.c_str());
        int commands = 0;
        for (const std::string& section : Sections(file)) {
            if (!IsCommand(section)) continue;
            ++commands;
            const std::vector<std::string> keys = Keys(file, section);
            enc.Reset();
            // Index 0 with no values writes only the command's own bytes, so this fails only if
            // the CMD line itself cannot be encoded.
            ASSERT_NO_THROW(enc.EncodeBytes(section.c_str(), 0, 0, nullptr, 0)) << name << " " << section;
            size_t params = 0;
            // PARAM keys are probed from 1 until Select fails. A gap in the numbering ends the
            // count early, and the key-count check below then fails.
            for (int n = 1; enc.Select(section.c_str(), ("PARAM" + std::to_string(n)).c_str()); ++n) {
                ++params;
                const KoCode::KoCmdParam& p = Param(enc, section, "PARAM" + std::to_string(n));
                try {
                    if (IsStringFormat(p.format)) {
                        // The negative index -n writes PARAMn alone, without the command bytes.
                        enc.EncodeString(section.c_str(), static_cast<short>(-n), "NARV", false, -1);
                    } else {
                        // Zero is used when the range contains it, otherwise the minimum: a range
                        // of 5..9 gives 5, and -3..3 gives 0.
                        const uint32_t v = p.min <= 0 && p.max >= 0 ? 0 : static_cast<uint32_t>(p.min);
                        enc.EncodeLongs(section.c_str(), static_cast<short>(-n), 1, &v, -1);
                    }
                } catch (const KoError& e) {
                    ADD_FAILURE() << name << " " << section << " PARAM" << n << ": " << e.what();
                }
            }
            EXPECT_EQ(keys.size(), params + 1) << name << " " << section << ": keys beside CMD and PARAM1..n";
        }
        // More than 20 commands are expected, so a file that parsed as nearly empty fails here.
        EXPECT_GT(commands, 20) << name;
    }
}

// Operand kinds of the assembler's instruction list and their encoded widths.
const std::map<std::string, size_t> kKindWidth = {{"byte", 1}, {"word", 2}, {"dword", 4},
                                                  {"sadr", 2}, {"ladr", 2}, {"sref", 2},
                                                  {"lref", 2}, {"ofs", 2},  {"procnr", 2}};

TEST(KoReferenceSetTest, InstructionsHaveOperandsAsWideAsTheirKinds) {
    // Mnemonics in this set must appear among the NARV entries of both files checked below.
    const std::set<std::string> emitted = {
        "cmpsDD",     "cmpuDD",     "cmpsDD32",   "cmpuDD32", "cmpsDA",     "cmpuDA",  "cmpsDA32", "cmpuDA32",
        "tobitjmpDA", "tanitjmpDA", "jmpr",       "gosub",    "ret",        "addAD",   "subDA",    "moveAD",
        "moveAI",     "moveDD",     "moveDI",     "moveID",   "moveII",     "movePD",  "movePD32", "cnvsDD32",
        "cnvuDD32",   "cnvsDI32",   "cnvuDI32",   "cnvsII32", "cnvuII32",   "addAD32", "addDD",    "addDD32",
        "subDA32",    "subDD",      "subDD32",    "mulsDD",   "mulsDD32",   "muluDD",  "muluDD32", "divsDD",
        "divsDD32",   "divuDD",     "divuDD32",   "andAD",    "andDD",      "orAD",    "orDD",     "xorAD",
        "xorDD",      "shiftlDD",   "shiftlDD32", "shiftrDD", "shiftrDD32", "negD",    "negD32",   "setcdAD",
        "stask"};
    for (const char* name : {"koasm16.ini", "koasm08.ini"}) {
        const std::string file = DataFile(name);
        const size_t opcodeWidth = std::string(name) == "koasm16.ini" ? 2 : 1;
        KoCode enc(file.c_str());
        KoProfile narv("NARV", file.c_str());
        std::set<std::string> listed, opcodes;
        // NARV entries cmd000, cmd001 and so on are read until the first empty or missing one. A
        // line "x byte, word" gives the mnemonic x and the kinds byte and word, with trailing
        // blanks trimmed.
        for (int i = 0;; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "cmd%03d", i);
            const std::string line = narv.GetString(key, "");
            if (line.empty()) break;
            std::istringstream words(line);
            std::string mnemonic, kind;
            words >> mnemonic;
            std::vector<std::string> kinds;
            while (std::getline(words >> std::ws, kind, ',')) {
                while (!kind.empty() && kind.back() == ' ')
                    kind.pop_back();
                kinds.push_back(kind);
            }
            listed.insert(mnemonic);
            enc.Reset();
            // Index 0 writes only the opcode, whose length must match the file's opcode width.
            enc.EncodeBytes(mnemonic.c_str(), 0, 0, nullptr, 0);
            EXPECT_EQ(enc.Count(), opcodeWidth) << name << " " << mnemonic;
            // Each opcode must differ from every earlier one in the same file.
            EXPECT_TRUE(opcodes.insert(enc.Output()).second)
                << name << " " << mnemonic << ": opcode used twice";
            for (size_t k = 0; k < kinds.size(); ++k) {
                ASSERT_TRUE(kKindWidth.count(kinds[k])) << name << " " << mnemonic << " " << kinds[k];
                // Each operand is tried at 0 and 65535, and then at 4294967295 for word and dword
                // or at 1 for the other kinds. Every value must still encode to exactly the kind's
                // width.
                const std::vector<uint32_t> values = {
                    0, 65535, kinds[k] == "word" || kinds[k] == "dword" ? 4294967295u : 1u};
                for (uint32_t v : values) {
                    enc.Reset();
                    try {
                        // Index -(k+1) writes operand k+1 alone, without the opcode, so Count is
                        // the operand's width only.
                        enc.EncodeLongs(mnemonic.c_str(), static_cast<short>(-static_cast<int>(k + 1)), 1, &v,
                                        0);
                    } catch (const KoError& e) {
                        ADD_FAILURE() << name << " " << mnemonic << " operand " << k + 1 << " = " << v << ": "
                                      << e.what();
                    }
                    EXPECT_EQ(enc.Count(), kKindWidth.at(kinds[k]))
                        << name << " " << mnemonic << " " << k + 1;
                }
            }
            // No PARAM beyond the listed kinds may exist.
            EXPECT_FALSE(enc.Select(mnemonic.c_str(), ("PARAM" + std::to_string(kinds.size() + 1)).c_str()))
                << name << " " << mnemonic << ": more operands than kinds";
        }
        for (const std::string& m : emitted)
            EXPECT_TRUE(listed.count(m)) << name << " lacks " << m;
    }
}

TEST(KoReferenceSetTest, StartUpCommands) {
    struct Case {
        const char* file;
        const char* command;
        std::vector<uint32_t> values;
        const char* bytes;
    } cases[] = {
        {"koasm16.ini", "moveAD", {4660, 10}, "00 01 12 34 00 0A"},
        {"koasm16.ini", "moveAD", {7, 11}, "00 01 00 07 00 0B"},
        {"koasm16.ini", "ret", {}, "00 54"},
        {"koasm16.ini", "stask", {3}, "00 55 00 03"},
        {"koasm08.ini", "moveAD", {4660, 10}, "01 12 34 00 0A"},
        {"koasm08.ini", "ret", {}, "54"},
        {"koasm08.ini", "stask", {3}, "55 00 03"},
    };
    for (const Case& c : cases) {
        KoCode enc(DataFile(c.file).c_str());
        // Index 1 writes the opcode, then the values in order. moveAD with 4660 and 10 in koasm16
        // gives the opcode 00 01, then 12 34, then 00 0A.
        enc.EncodeLongs(c.command, 1, static_cast<unsigned short>(c.values.size()), c.values.data(), 0);
        EXPECT_EQ(KoHexBytes(enc.Bytes()), c.bytes) << c.file << " " << c.command;
    }
}

// A 16-bit block as the image writer frames it: section, head and data.
std::string Block16(KoCode& frame, const char* section, const std::string& head, const std::string& data) {
    frame.Reset();
    // The length is head plus data plus two; for the empty Stop block it is 2.
    const uint32_t length = static_cast<uint32_t>(head.size() + data.size() + 2);
    const unsigned short headLength = static_cast<unsigned short>(head.size());
    // Start's PARAM1 takes the 32-bit length and PARAM2 the 16-bit head length, after the
    // section's command bytes.
    frame.EncodeLongs(section, 1, 1, &length, 0);
    frame.EncodeWords(section, 2, 1, &headLength, 0);
    std::string block = frame.Output() + head + data;
    unsigned sum = 0;
    // The sum adds the last two frame bytes, which hold the head length, to every byte of head and
    // data, and keeps the low 16 bits. For the Stop block all of these are zero, so it writes 00
    // 00.
    for (unsigned char c : frame.Output().substr(frame.Count() - 2) + head + data)
        sum += c;
    const unsigned short check = static_cast<unsigned short>(sum);
    frame.Reset();
    // Bcc's PARAM1 writes the 16-bit sum after the block.
    frame.EncodeWords("Bcc", 1, 1, &check, 0);
    return block + frame.Output();
}

TEST(KoReferenceSetTest, SixteenBitStartBlockLayout) {
    const std::string file = DataFile("kolnk16.ini");
    KoCode frame(file.c_str()), head(file.c_str());
    // Project start: "a" = 0x5250, "b" = number, "d" = 0 given as a 16-bit value;
    // the file gives "d" four bytes, room for the image size patched in later.
    const unsigned short ab[] = {0x5250, 1};
    const unsigned short noSize = 0;
    const uint32_t size = 0;
    // Index 1 with count 2 writes a and b tagged by letter, and index 4 then writes d alone,
    // leaving out c.
    head.EncodeWords("StartLH", 1, 2, ab, -1);
    head.EncodeWords("StartLH", 4, 1, &noSize, -1);
    // Expected: three frame bytes, the length 00 00 00 13 (a 17-byte head plus 2), the head length
    // 00 11, the 17-byte head of 5 + 5 + 7 bytes, and the sum 01 E3.
    std::string image = Block16(frame, "Start", head.Output(), "");
    EXPECT_EQ(KoHexBytes(image),
              "1B 1B 3C 00 00 00 13 00 11 61 00 02 52 50 62 00 02 00 01 64 00 04 00 00 00 00 01 E3");
    // Bytes 12 and 13 hold a's value, after 3 frame bytes, 4 length bytes, 2 head-length bytes and
    // 3 tag bytes.
    EXPECT_EQ(KoHexBytes(image.substr(12, 2)), "52 50");
    // Firmware start: "c" = the key text without zero.
    head.Reset();
    const unsigned short fw[] = {0x4946, 2};
    head.EncodeWords("StartLH", 1, 2, fw, -1);
    head.EncodeString("StartLH", 3, "K1", false, -1);
    head.EncodeLongs("StartLH", 4, 1, &size, -1);
    image = Block16(frame, "Start", head.Output(), "");
    EXPECT_EQ(KoHexBytes(image.substr(0, 3)), "1B 1B 3C");
    EXPECT_EQ(KoHexBytes(image.substr(12, 2)), "49 46");
    // Offset 19 lies past the 9 frame bytes and the 5 bytes each of a and b. It holds tag c,
    // length 00 02 and K1, with no zero because the flag is false.
    EXPECT_EQ(image.substr(19, 5), std::string("c\0\x02K1", 5));
    // Patched values keep the length of the values they replace, also for
    // images beyond 64 KiB.
    for (const uint32_t imageSize : {0u, 65535u, 300000u, 4294967295u}) {
        head.Reset();
        head.EncodeLongs("StartLH", 4, 1, &imageSize, -1);
        // Tag, 16-bit length and four value bytes give seven bytes for every size tried.
        EXPECT_EQ(head.Count(), 7u) << imageSize;
    }
    const uint32_t big = 300000;
    head.Reset();
    head.EncodeLongs("StartLH", 4, 1, &big, -1);
    // 300000 is 0x000493E0.
    EXPECT_EQ(KoHexBytes(head.Bytes()), "64 00 04 00 04 93 E0");
    const uint32_t blocks[] = {0, 900};
    for (uint32_t b : blocks) {
        head.Reset();
        // CommentLH's PARAM3 takes five bytes for both 0 and 900: a tag, a 16-bit length and a
        // 16-bit value.
        head.EncodeLongs("CommentLH", 3, 1, &b, -1);
        EXPECT_EQ(head.Count(), 5u);
    }
    // The stop block has an empty head.
    EXPECT_EQ(KoHexBytes(Block16(frame, "Stop", "", "")), "1B 1B 3E 00 00 00 02 00 00 00 00");
}

TEST(KoReferenceSetTest, RecordHeadsHaveNoBytesOfTheirOwn) {
    for (const char* name : {"kolnk16.ini", "kolnk08.ini"}) {
        const std::string file = DataFile(name);
        KoCode enc(file.c_str());
        for (const std::string& section : Sections(file)) {
            // Names shorter than three characters are skipped, which keeps the suffix compare in
            // bounds and excludes a bare LH. Sections ending in LH or Lh must write nothing at
            // index 0.
            if (section.size() < 3 || (section.compare(section.size() - 2, 2, "LH") != 0 &&
                                       section.compare(section.size() - 2, 2, "Lh") != 0))
                continue;
            enc.Reset();
            enc.EncodeBytes(section.c_str(), 0, 0, nullptr, 0);
            EXPECT_EQ(enc.Count(), 0u) << name << " " << section;
        }
    }
}

TEST(KoReferenceSetTest, EightBitCommentAndInformationBlocks) {
    const std::string file = DataFile("kolnk08.ini");
    KoCode frame(file.c_str()), head(file.c_str());
    const unsigned char zero = 0;
    // Comment block: ESC "K" 0x02, the 16-byte head, the trailer.
    frame.EncodeBytes("Comment", 1, 0, nullptr, 0);
    // From the expected block, CommentLH pads NARV with blanks to 15 characters, and the true flag
    // adds a zero, for 16 bytes. 3 frame bytes + 16 + 3 End bytes make 22.
    head.EncodeString("CommentLH", 1, "NARV", true, 0);
    std::string block = frame.Output() + head.Output();
    frame.Reset();
    frame.EncodeBytes("End", 1, 1, &zero, 0);
    block += frame.Output();
    EXPECT_EQ(block.size(), 22u);
    EXPECT_EQ(block, std::string("\x1bK\x02NARV           \0\x03 \0", 22));

    // Information block: the name field at bytes 3-14, the sum at bytes 29-30.
    frame.Reset();
    head.Reset();
    frame.EncodeBytes("Info", 1, 0, nullptr, 0);
    head.EncodeString("InfoLH", 1, "", false, 0);
    // Seven words, each written as two big-endian bytes; 2001 becomes 07 D1.
    const unsigned short time[] = {9, 5, 7, 3, 3, 2001, 0};
    head.EncodeWords("InfoLH", 2, 7, time, 0);
    block = frame.Output() + head.Output();
    frame.Reset();
    frame.EncodeBytes("End", 1, 1, &zero, 0);
    block += frame.Output();
    ASSERT_EQ(block.size(), 34u);
    EXPECT_EQ(KoHexBytes(block.substr(0, 3)), "1B 49 02");
    EXPECT_EQ(block.substr(3, 12), std::string(12, ' '));
    // Bytes 15 and 16 close the 14-byte name field with two zeros, as the long-name case below
    // also shows. The seven words and the End bytes follow.
    EXPECT_EQ(KoHexBytes(block.substr(15)), "00 00 00 09 00 05 00 07 00 03 00 03 07 D1 00 00 03 20 00");
    head.Reset();
    // The name is cut to twelve characters and still ends in two zero bytes, although the flag is
    // false.
    head.EncodeString("InfoLH", 1, "ALL.BIN-LONG-NAME", false, 0);
    EXPECT_EQ(head.Output(), std::string("ALL.BIN-LONG\0\0", 14));
}

TEST(KoReferenceSetTest, EightBitFramesAndCommands) {
    KoCode enc(DataFile("kolnk08.ini").c_str());
    struct Case {
        const char* section;
        const char* bytes;
    } framed[] = {{"Comment", "1B 4B 02"},  {"Screen", "1B 46 02"},  {"Message", "1B 45 02"},
                  {"TextList", "1B 55 02"}, {"Charset", "1B 54 02"}, {"Variable", "1B 56 02"},
                  {"Info", "1B 49 02"}};
    for (const Case& c : framed) {
        enc.Reset();
        enc.EncodeBytes(c.section, 1, 0, nullptr, 0);
        EXPECT_EQ(KoHexBytes(enc.Bytes()), c.bytes) << c.section;
    }
    enc.Reset();
    const uint32_t length = 5;
    // Program's PARAM1 writes the 32-bit length 5 after its frame bytes 1B 52, and the Bcc sum
    // 0x0102 follows as 01 02.
    enc.EncodeLongs("Program", 1, 1, &length, 0);
    const unsigned short sum = 0x0102;
    enc.EncodeWords("Bcc", 1, 1, &sum, 0);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "1B 52 00 00 00 05 01 02");
    enc.Reset();
    const unsigned short assign[] = {4, 2};
    // AssignTxtLst writes three command bytes, then two 16-bit values.
    enc.EncodeWords("AssignTxtLst", 1, 2, assign, 0);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "1B 43 41 00 04 00 02");
    for (const char* cmd :
         {"SetInitSize", "SetNoInitSize", "SetStackSize", "SetTaskPerScreen", "SetMaxNesting"}) {
        enc.Reset();
        // 70000 is 0x00011170, so four value bytes after the three command bytes show that each
        // command here takes a 32-bit operand.
        const uint32_t v = 70000;
        enc.EncodeLongs(cmd, 1, 1, &v, 0);
        EXPECT_EQ(enc.Count(), 7u) << cmd;
        EXPECT_EQ(KoHexBytes(enc.Bytes().substr(3)), "00 01 11 70") << cmd;
    }
}

}  // namespace
