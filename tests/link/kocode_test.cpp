/*
 * Checks the KoCode encoder against an instruction list that the fixture writes into a scratch
 * folder. The list holds a few fixed sections (Move, Mode, Hex, Long) and one section C<n> per row
 * of kCases. Each test opens that list, selects a command or parameter, and compares the bytes
 * produced or the KoError text thrown. The table test uses the call order Reset, SelectCmd,
 * PutValue for the command bytes, SelectParam, CheckRange, then PutValue for the value. After a
 * failure it expects an empty buffer and a cleared pending error. Further tests cover the array
 * and string encoders, value texts, errors 400 to 406, independence from LC_NUMERIC, and masking
 * of signed value texts.
 */
#include "toolchain/link/kocode.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "support/koerror.h"
#include "support/xlog.h"
#include "tests/link/kocodetestdir.h"
#include "toolchain/link/kocmdfile.h"

namespace {

// The key is spliced unchanged into the INI text as PARAM1, so its braces and backslash escapes
// reach the list parser as written here: name, format, then optional minimum and maximum.
struct EncodeCase {
    const char* key;    // value of PARAM1 of the case's command
    long double value;  // value encoded
    // The rows show that a nonzero id writes its low byte as a tag, then a 16-bit big-endian
    // length, then the value bytes: 97 gives 61 00 02 12 34, and 0x141 gives 41 00 01 01. An id of
    // 0 writes the bare value.
    short id;           // tag identifier
    // A null here turns the row into an error row: TableOfEncodings then requires a KoError whose
    // text equals error.
    const char* bytes;  // expected bytes in hexadecimal, or null when an error is expected
    const char* error;  // expected exception text
};

// Each case is a command "C<n>" with CMD={Case},{} and its own PARAM1.
const EncodeCase kCases[] = {
    // big-endian binary
    {"{V},{%2a},0,65535", 4660, 0, "12 34", nullptr},
    {"{V},{%2a},0,4294967295", 74565, 0, "23 45", nullptr},
    {"{V},{%a},0,255", 7, 0, "07", nullptr},
    {"{V},{%a},0,256", 7, 0, "00 07", nullptr},
    {"{V},{%a},0,16777215", 7, 0, "00 00 07", nullptr},
    {"{V},{%a},0,16777216", 7, 0, "00 00 00 07", nullptr},
    {"{V},{%4a},0,4294967295", 4294967295.0L, 0, "FF FF FF FF", nullptr},
    {"{V},{\\x1b%1a},0,255", 7, 0, "1B 07", nullptr},
    {"{V},{\\x10\\x00}", 0, 0, "10 00", nullptr},
    {"{V},{%2a},0,65535", 0x5C78, 0, "5C 78", nullptr},
    // packed BCD
    {"{V},{%2b},0,9999", 1234, 0, "12 34", nullptr},
    {"{V},{%1b},0,9999", 1234, 0, "34", nullptr},
    {"{V},{%b},0,99999", 1234, 0, "00 00 12 34", nullptr},
    {"{V},{%b},0,9999", 56, 0, "00 56", nullptr},
    {"{V},{%3b},0,999999", 123456, 0, "12 34 56", nullptr},
    // printf classes
    {"{V},{%d},-100,100000", 42, 0, "34 32", nullptr},
    {"{V},{%05i},-100,100000", 42, 0, "30 30 30 34 32", nullptr},
    {"{V},{%d},-100,100", 65535, 0, "36 35 35 33 35", nullptr},
    {"{V},{%x},0,65535", 255, 0, "66 66", nullptr},
    {"{V},{%X},0,65535", 255, 0, "46 46", nullptr},
    {"{V},{%o},0,65535", 8, 0, "31 30", nullptr},
    {"{V},{%u},0,65535", 7, 0, "37", nullptr},
    {"{V},{%ld},0,65535", 7, 0, "37", nullptr},
    {"{V},{%.1f},-100,100", 2.5, 0, "32 2E 35", nullptr},
    {"{V},{%.0F},0,100", 3, 0, "33", nullptr},
    {"{V},{%.1e},0,10000", 1500, 0, "31 2E 35 65 2B 30 33", nullptr},
    {"{V},{%g},0,100", 0.5, 0, "30 2E 35", nullptr},
    {"{V},{%G},0,200000000000000000000", 1e20, 0, "31 45 2B 32 30", nullptr},
    {"{V},{%c},0,255", 65, 0, "41", nullptr},
    {"{V},{A%%%d},0,100", 5, 0, "41 25 35", nullptr},
    {"{V},{\\x02%d},0,100", 5, 0, "02 35", nullptr},
    {"{V},{\\x25\\x5cx12%1a},0,100", 5, 0, "25 5C 78 31 32 05", nullptr},
    {"{V},{\\x00\\x25}", 0, 0, "00 25", nullptr},
    // tag prefix
    {"{V},{%2a},0,65535", 4660, 97, "61 00 02 12 34", nullptr},
    {"{V},{%1a},0,255", 1, 0x141, "41 00 01 01", nullptr},
    {"{V},{\\x10\\x00}", 0, 98, "62 00 02 10 00", nullptr},
    // ranges
    {"{V},{%2a},-100,100", 65436, 0, "FF 9C", nullptr},
    {"{V},{%2a},-100,100", 65535, 0, "FF FF", nullptr},
    {"{V},{%2a},-100,100", 4294967196.0L, 0, "FF 9C", nullptr},
    {"{V},{%2a},-100,100", 65435, 0, nullptr,
     " Error 402: Value outside valid range! (-100-100), Command: Case, Parameter: V"},
    {"{V},{%2a},-100,100", -101, 0, nullptr,
     " Error 402: Value outside valid range! (-100-100), Command: Case, Parameter: V"},
    {"{V},{%2a},-32768,65535", 70000, 0, nullptr,
     " Error 402: Value outside valid range! (-32768-65535), Command: Case, Parameter: V"},
    {"{V},{%2a},-32768,65535", 4294967296.0L, 0, nullptr,
     " Error 402: Value outside valid range! (-32768-65535), Command: Case, Parameter: V"},
    {"{V},{%1a},0,100", 65535, 0, nullptr,
     " Error 402: Value outside valid range! (0-100), Command: Case, Parameter: V"},
    {"{Zero},{\\x12}", 0, 0, "12", nullptr},
    {"{Zero},{\\x12}", 1, 0, nullptr,
     " Error 402: Value outside valid range! (0-0), Command: Case, Parameter: Zero"},
    // widths and type characters
    {"{V},{%12a},0,255", 1, 0, nullptr,
     " Error 403: Invalid width! (%xa; x=1..4), Command: Case, Parameter: V"},
    {"{V},{%5a},0,255", 1, 0, nullptr,
     " Error 403: Invalid width! (%xa; x=1..4), Command: Case, Parameter: V"},
    {"{V},{%0b},0,255", 1, 0, nullptr,
     " Error 403: Invalid width! (%xb; x=1..4), Command: Case, Parameter: V"},
    {"{V},{%xb},0,255", 1, 0, nullptr,
     " Error 403: Invalid width! (%xb; x=1..4), Command: Case, Parameter: V"},
    {"{V},{%1000d},0,255", 1, 0, nullptr, " Error 403: Invalid width!, Command: Case, Parameter: V"},
    {"{V},{%.1000f},0,255", 1, 0, nullptr, " Error 403: Invalid width!, Command: Case, Parameter: V"},
    {"{V},{%s},0,255", 1, 0, nullptr, " Error 404: Invalid type character! (s), Command: Case, Parameter: V"},
    {"{V},{%n},0,255", 1, 0, nullptr, " Error 404: Invalid type character! (n), Command: Case, Parameter: V"},
    {"{V},{%*d},0,255", 1, 0, nullptr,
     " Error 404: Invalid type character! (*), Command: Case, Parameter: V"},
    {"{V},{%s%d},0,255", 1, 0, nullptr,
     " Error 404: Invalid type character! (s), Command: Case, Parameter: V"},
    {"{V},{%n%d},0,255", 1, 0, nullptr,
     " Error 404: Invalid type character! (n), Command: Case, Parameter: V"},
    {"{V},{%d%},0,255", 1, 0, nullptr,
     " Error 404: Invalid type character! (%), Command: Case, Parameter: V"},
    {"{V},{%d\\x00},0,255", 1, 0, nullptr,
     " Error 404: Invalid type character! (0), Command: Case, Parameter: V"},
};

// SetUp writes one list per test into the fixture's own folder, and path_ is the name each test
// hands to KoCode.
class KoCodeEncodeTest : public ::testing::Test {
protected:
    // Mode's first parameter lists allowed texts in brackets instead of a numeric range. Hex and
    // Long have no CMD line, so their parameters are reached by parameter index alone. Hex's Plain
    // parameter has a format with no conversion at all.
    void SetUp() override {
        std::string ini =
            "[Move]\nCMD={Move},{\\x12}\nPARAM1={Speed},{%1a},0,255\nPARAM2={Dist},{%2a},0,65535\n"
            "[Mode]\nCMD={Mode},{\\x20}\nPARAM1={Mode},{%s},[{ON},{OFF}]\nPARAM2={Name},{%-6.6s}\n"
            "PARAM3={Raw},{%2a}\n"
            "[Hex]\nPARAM1={H1},{%1a},0,255\nPARAM2={H2},{%2b},0,9999\nPARAM3={H3},{%3a},0,16777215\n"
            "PARAM4={H4},{%4a},0,4294967295\nPARAM5={Plain},{\\x01}\nPARAM6={Dec},{%d},0,99\n"
            "PARAM7={Wide},{%a},-100,100\n[Long]\nPARAM1={Long},{%s}\n";
        // Section C<i> pairs with kCases[i] by index, and TableOfEncodings rebuilds the same name
        // from its loop counter. Each case command has an empty CMD format, so it adds no bytes of
        // its own before the value.
        for (size_t i = 0; i < std::size(kCases); ++i)
            ini += "[C" + std::to_string(i) + "]\nCMD={Case},{}\nPARAM1=" + kCases[i].key + "\n";
        // The returned name is kept so every test reopens the same file.
        path_ = dir_.Write("encode.ini", ini);
    }

    KoCodeTestDir dir_;
    std::string path_;
};

// One encoder serves all rows, so the Reset at the top of each pass must clear whatever the
// previous row left, including a row that failed.
TEST_F(KoCodeEncodeTest, TableOfEncodings) {
    KoCode enc(path_.c_str());
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const EncodeCase& c = kCases[i];
        const std::string cmd = "C" + std::to_string(i);
        enc.Reset();
        try {
            enc.SelectCmd(cmd.c_str());
            // Writes the command's own bytes, which are empty for Case, before the parameter is
            // selected.
            enc.PutValue(0, 0);
            enc.SelectParam(cmd.c_str(), 1);
            // Two's complement explains the range rows. For -100..100 with %2a, 65436 passes
            // because 65536 - 100 = 65436 and gives FF 9C, and 4294967196 is -100 in 32 bits and
            // gives the same bytes. 65435 (-101) and -101 itself raise 402.
            enc.CheckRange(c.value);
            enc.PutValue(c.value, c.id);
            // An error row that encoded without throwing fails here, and the bytes it produced are
            // printed.
            EXPECT_NE(c.bytes, nullptr) << c.key << " gave " << KoHexBytes(enc.Bytes());
            if (c.bytes) {
                EXPECT_EQ(KoHexBytes(enc.Bytes()), c.bytes) << c.key;
            }
        } catch (const KoError& e) {
            // A row that expects bytes must not throw; the exception text is printed to show why
            // it did.
            EXPECT_EQ(c.bytes, nullptr) << c.key << ": " << e.what();
            if (c.error) {
                EXPECT_STREQ(e.what(), c.error) << c.key;
            }
            // No bytes may remain from a value that failed.
            EXPECT_EQ(enc.Count(), 0u) << "a failed value leaves nothing: " << c.key;
        }
        // The pending error is cleared once raised.
        EXPECT_EQ(enc.Error().code, 0);
    }
}

// Error 400 names the unknown command with CMD as its parameter. Error 401 names the PARAM key
// built from the index: 7 here, while Move defines only two parameters.
TEST_F(KoCodeEncodeTest, UnknownCommandAndParameter) {
    KoCode enc(path_.c_str());
    try {
        enc.SelectCmd("Nothing");
        FAIL();
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(),
                     " Error 400: Unknown instruction or syntax error!, Command: Nothing, Parameter: CMD");
    }
    try {
        enc.EncodeLongs("Move", 7, 1, std::vector<uint32_t>{1}.data(), 0);
        FAIL();
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(),
                     " Error 401: Unknown parameter or syntax error!, Command: Move, Parameter: PARAM7");
    }
    // Neither failure may leave output, so Move's command byte 12 must not be written when PARAM7
    // is missing. Compare the out-of-range case in EncodeFromArrays, where the command byte stays.
    EXPECT_EQ(enc.Count(), 0u);
}

TEST_F(KoCodeEncodeTest, MissingFileGives406) {
    // A folder cannot be read as a list either: 406 at once, not 400 for every command.
    const std::string folder = dir_.File("folder.ini");
    // The test stops if the folder cannot be made, since the second pass would then just repeat
    // the missing-file case.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (const std::string& missing : {dir_.File("none.ini"), folder}) {
        try {
            KoCode enc(missing.c_str());
            // Reaching this line means the constructor accepted a path it cannot read.
            FAIL() << missing;
        } catch (const KoError& e) {
            // The 406 text carries the path exactly as it was passed.
            EXPECT_EQ(std::string(e.what()),
                      " Error 406: Unable to open the instruction list! (" + missing + ")");
        }
    }
    // Set with a null text falls back to the code's own message, and a given text replaces it.
    KoCode::XError err;
    err.Set(405, nullptr);
    EXPECT_EQ(err.text, "Could not allocate memory!");
    err.Set(405, "own text");
    EXPECT_EQ(err.text, "own text");
}

TEST_F(KoCodeEncodeTest, EncodeFromArrays) {
    KoCode enc(path_.c_str());
    const unsigned short words[] = {5, 4660};
    // Index 1 with count 2 writes the command byte, then PARAM1 and PARAM2. Id -1 tags each value
    // with a letter, a for PARAM1 and b for PARAM2, so 5 becomes 61 00 01 05 and 4660 becomes 62
    // 00 02 12 34.
    enc.EncodeWords("Move", 1, 2, words, -1);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "12 61 00 01 05 62 00 02 12 34");
    enc.Reset();
    // Index 0 writes only the command bytes; the words are not used.
    enc.EncodeWords("Move", 0, 2, words, -1);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "12");
    enc.Reset();
    const unsigned char bytes[] = {9};
    enc.EncodeBytes("Move", 1, 1, bytes, 0);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "12 09");
    enc.Reset();
    const uint32_t longs[] = {1, 2, 3, 4};
    // A negative index writes no command bytes and starts at the PARAM of its absolute value. Id
    // 65 makes the tags count up from A: 41, 42, 43, 44. H2 is %2b, so the value 2 becomes BCD 00
    // 02.
    enc.EncodeLongs("Hex", -1, 4, longs, 65);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "41 00 01 01 42 00 02 00 02 43 00 03 00 00 03 44 00 04 00 00 00 04");
    enc.Reset();
    // A positive index on a section without CMD writes only H2, here untagged because the id is 0.
    enc.EncodeLongs("Hex", 2, 1, longs + 1, 0);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "00 02");
    enc.Reset();
    const uint32_t plain[] = {0, 2};
    // Index -5 starts at Plain, whose format has no conversion and writes its 01 byte. Id -1 tags
    // PARAM5 and PARAM6 with e and f, and Dec's %d prints 2 as the character 32.
    enc.EncodeLongs("Hex", -5, 2, plain, -1);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "65 00 01 01 66 00 01 32");
    // A value out of range stops the command after the parameters before it.
    enc.Reset();
    // 256 is above Speed's 0..255. The command byte written before PARAM1 stays in the buffer, and
    // Error() must be clear after the throw.
    const uint32_t tooBig[] = {256, 7};
    EXPECT_THROW(enc.EncodeLongs("Move", 1, 2, tooBig, 0), KoError);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "12");
    EXPECT_EQ(enc.Error().code, 0);
}

TEST_F(KoCodeEncodeTest, Strings) {
    KoCode enc(path_.c_str());
    // Index 1 writes the command byte 20, then ON tagged a with length 2.
    enc.EncodeString("Mode", 1, "ON", false, -1);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "20 61 00 02 4F 4E");
    // The accepted texts N, F and {ON} all occur inside the list text [{ON},{OFF}]. Lowercase off
    // does not occur there and is rejected below.
    for (const char* ok : {"OFF", "N", "F", "{ON}"}) {
        enc.Reset();
        EXPECT_NO_THROW(enc.EncodeString("Mode", -1, ok, false, 0)) << ok;
        EXPECT_EQ(enc.Output(), ok);
    }
    enc.Reset();
    try {
        enc.EncodeString("Mode", -1, "off", false, 0);
        FAIL();
    } catch (const KoError& e) {
        // For a list parameter the 402 text quotes the list instead of a numeric range.
        EXPECT_STREQ(e.what(),
                     " Error 402: Value outside valid range! ({ON},{OFF}), Command: Mode, Parameter: Mode");
    }
    enc.Reset();
    // The true flag appends a zero byte that counts in the tag's length. %-6.6s pads Ab to six
    // bytes, the zero makes the length 7, and id 66 gives tag B.
    enc.EncodeString("Mode", 2, "Ab", true, 66);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "42 00 07 41 62 20 20 20 20 00");
    // A negative index tags with the parameter's own letter.
    enc.Reset();
    // Without the flag, the same padded text has length 6 and tag b.
    enc.EncodeString("Mode", -2, "Ab", false, -1);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "62 00 06 41 62 20 20 20 20");
    enc.Reset();
    // Precision 6 cuts ABCDEFGH to its first six characters.
    enc.EncodeString("Mode", -2, "ABCDEFGH", false, 0);
    EXPECT_EQ(enc.Output(), "ABCDEF");
    enc.Reset();
    // Index 0 writes only the command byte 20 and ignores the text.
    enc.EncodeString("Mode", 0, "x", false, 0);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "20");
    // Escapes of the text become bytes as those of the format do, after
    // printing: a width counts an escape as written.
    enc.Reset();
    // Under Long's plain %s, \x1b and \x00 each become one byte. \x4, with a single hex digit,
    // stays as the three characters 5C 78 34.
    enc.EncodeString("Long", -1, "\\x1bA\\x00B\\x4", false, 0);
    EXPECT_EQ(KoHexBytes(enc.Bytes()), "1B 41 00 42 5C 78 34");
    enc.Reset();
    // The six written characters \x41bc fill the width of 6 exactly, and only then does \x41
    // become A.
    enc.EncodeString("Mode", -2, "\\x41bc", false, 0);
    EXPECT_EQ(enc.Output(), "Abc");
    enc.Reset();
    // Eight written characters are cut to six, \x41\x. The escape becomes A, and the trailing \x,
    // with no digits, stays as two characters.
    enc.EncodeString("Mode", -2, "\\x41\\x00", false, 0);
    EXPECT_EQ(enc.Output(), "A\\x");
    enc.Reset();
    try {
        // Raw's %2a is a binary format, which EncodeString rejects with 404 naming a.
        enc.EncodeString("Mode", -3, "x", false, 0);
        FAIL();
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), " Error 404: Invalid type character! (a), Command: Mode, Parameter: Raw");
    }
    // A tagged value longer than its 16-bit length cannot be written.
    enc.Reset();
    // 70000 characters are more than a 16-bit length field can count.
    const std::string huge(70000, 'x');
    // Untagged, the long text is written in full.
    enc.EncodeString("Long", -1, huge.c_str(), false, 0);
    EXPECT_EQ(enc.Count(), 70000u);
    enc.Reset();
    try {
        // A tag would need a length above 65535, so 402 reports the range 0-65535. Like the other
        // sections without CMD in these tests, the message has no Command part.
        enc.EncodeString("Long", -1, huge.c_str(), false, 97);
        FAIL();
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), " Error 402: Value outside valid range! (0-65535), Parameter: Long");
    }
    // Nothing of the rejected text may stay in the buffer.
    EXPECT_EQ(enc.Count(), 0u);
}

TEST_F(KoCodeEncodeTest, ValueTexts) {
    KoCode enc(path_.c_str());
    // 300 - 45 = 255, the top of H1's range, which prints as #255.
    EXPECT_EQ(enc.GetValueText("Hex", 1, 300 - 45), "#255");
    // H3 has three bytes, so 70000 is kept whole.
    EXPECT_EQ(enc.GetValueText("Hex", 3, 70000), "#70000");
    EXPECT_EQ(enc.GetValueText("Hex", 4, 4294967295.0L), "#4294967295");
    // BCD H2 prints the value itself in decimal.
    EXPECT_EQ(enc.GetValueText("Hex", 2, 1234), "#1234");
    // Plain has no conversion and still yields a text.
    EXPECT_EQ(enc.GetValueText("Hex", 5, 0), "#0");
    try {
        // Wide's %a has no width digit, and GetValueText rejects it with 403, although PutValue
        // accepts %a in the table.
        enc.GetValueText("Hex", 7, 1);
        FAIL();
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), " Error 403: Invalid width! (%xF; x=1..4), Parameter: Wide");
    }
    try {
        // The printf-style %d of Dec gives 404 here.
        enc.GetValueText("Hex", 6, 5);
        FAIL();
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), " Error 404: Invalid type character! (d), Parameter: Dec");
    }
    try {
        // 256 is above H1's 0..255, so value texts check the range too.
        enc.GetValueText("Hex", 1, 256);
        FAIL();
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), " Error 402: Value outside valid range! (0-255), Parameter: H1");
    }
}

TEST(KoCodeLocaleTest, NumbersIgnoreTheProcessLocale) {
    // The current LC_NUMERIC name is copied before it changes; a null result falls back to C.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    const char* comma = nullptr;
    // The first of these locales that setlocale accepts is used; the assertion below checks that
    // it really has a decimal comma.
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"}) {
        if (setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    // Without an installed one, compile a German locale into a scratch folder.
    KoCodeTestDir dir;
    // localedef needs the German source definition; if it is absent, the test is skipped below.
    if (!comma && access("/usr/share/i18n/locales/de_DE", R_OK) == 0) {
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + dir.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            // LOCPATH makes glibc search the scratch folder for compiled locales, so setlocale is
            // tried again with the same name.
            setenv("LOCPATH", dir.File("").c_str(), 1);
            if (setlocale(LC_NUMERIC, "de_DE.UTF-8")) comma = "de_DE.UTF-8 (compiled)";
        }
    }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
    // Under this locale printf would write 2,5, and the encoder's output must still read 2.5.
    ASSERT_STREQ(localeconv()->decimal_point, ",") << comma;
    const std::string ini =
        dir.Write("locale.ini", "[F]\nPARAM1={F},{%.1f},0,100\nPARAM2={B},{%2a},0,65535\n");
    KoCode enc(ini.c_str());
    const long double value = 2.5L;
    enc.SelectParam("F", 1);
    enc.PutValue(value, 0);
    std::string got = enc.Output();
    std::string range;
    try {
        // The 402 text, which prints the bounds, is checked under the same comma locale.
        enc.SelectParam("F", 2);
        enc.CheckRange(70000);
    } catch (const KoError& e) {
        range = e.what();
    }
    // The saved locale is restored before the checks, so later tests in the process run under it.
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(got, "2.5") << comma;
    EXPECT_EQ(range, " Error 402: Value outside valid range! (0-65535), Parameter: B");
}

// With a signed range, a value text is the value masked to the byte width. 4294967295 on %2a gives
// 65535, and 65535 on %1a gives 255.
TEST(KoCodeMaskTest, SignedValueTextsAreMaskedToTheirWidth) {
    KoCodeTestDir dir;
    const std::string ini =
        dir.Write("mask.ini", "[S]\nPARAM1={S},{%2a},-100,100\nPARAM2={T},{%1a},-100,100\n");
    KoCode enc(ini.c_str());
    EXPECT_EQ(enc.GetValueText("S", 1, 65535), "#65535");
    EXPECT_EQ(enc.GetValueText("S", 1, 4294967295.0L), "#65535");
    EXPECT_EQ(enc.GetValueText("S", 2, 65535), "#255");
}

}  // namespace
