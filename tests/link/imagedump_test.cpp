#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/xlog.h"
#include "tests/link/objtestfiles.h"
#include "tests/kit/logcapture.h"
#include "tests/kit/tempdir.h"
#include "toolchain/link/imageblocks.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/link/koreadfile.h"

namespace {

using kotest::ReadBytes;
using kotest::ReadHexFixture;
using kotest::WriteBytes;

// KO_FIXTURES is a macro giving the fixture root; each fixture sits in a subdirectory such as
// image16/ holding image.hex and expected.txt.
const std::string kFixtures = std::string(KO_FIXTURES) + "/link/";
// The report header takes 12 lines: rule, notice, empty, tool, file, three
// file lines, build time, rule and two empty lines.
constexpr int kHeaderLines = 12;

// Each int is narrowed to one char, so the values are meant to lie in 0..255; this lets bytes like
// 0x1b and 0 be written inline without string-literal escapes.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// A 16-bit block is ESC ESC, the type, a four-byte big-endian body length, the body, then a
// two-byte big-endian check. A check of 0 or more replaces the computed KoSum16, which is how a
// wrong check is planted. Example: a body of {0, 0} gives 1b 1b '<' 00 00 00 02 00 00 and then the
// sum.
std::string Block16(char type, const std::string& body, int check = -1) {
    const uint32_t n = static_cast<uint32_t>(body.size());
    std::string out = Bytes({0x1b, 0x1b, type, static_cast<int>(n >> 24), static_cast<int>((n >> 16) & 0xff),
                             static_cast<int>((n >> 8) & 0xff), static_cast<int>(n & 0xff)});
    out += body;
    const uint16_t sum = check >= 0 ? static_cast<uint16_t>(check)
                                    : KoSum16(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    return out + Bytes({sum >> 8, sum & 0xff});
}

// A start block whose body is only a zero ParamLen, so it has no head; kStartEntry is its expected
// entry, and most 16-bit cases put it first.
const std::string kStart16 = Block16('<', Bytes({0, 0}));
const std::string kStartEntry = "ESC ESC < Len:0000000002 ParamLen: 00000 {\n} BCC: 0000\n\n";

struct Dump {
    bool result = false;
    std::string listing;  // everything
    std::string body;     // behind the report header
    std::string path;     // the image's name
};

// Header lines are counted with find, so if the listing has fewer than kHeaderLines line ends, pos
// ends as npos and body stays empty; a test comparing body then fails instead of reading past the
// end.
Dump DumpImage(const KoTempDir& tmp, const std::string& image) {
    Dump dump;
    dump.path = tmp / "image.bin";
    const std::string text = tmp / "image.txt";
    WriteBytes(dump.path, image);
    KoReadFile reader;
    // The listing file is read even when Interpret fails, because errors are written into it as
    // its last line.
    dump.result = reader.Interpret(dump.path.c_str(), text.c_str());
    // A listing that an error ended stays where it was asked for.
    dump.listing = ReadBytes(text);
    size_t pos = 0;
    for (int i = 0; i < kHeaderLines && pos != std::string::npos; ++i) {
        pos = dump.listing.find('\n', pos);
        if (pos != std::string::npos) ++pos;
    }
    if (pos != std::string::npos) dump.body = dump.listing.substr(pos);
    return dump;
}

TEST(ImageDumpTest, GoldenListings) {
    for (const char* name : {"image16", "image8"}) {
        KoTempDir tmp;
        const Dump dump = DumpImage(tmp, ReadHexFixture(kFixtures + name + "/image.hex"));
        EXPECT_TRUE(dump.result) << name;
        // The tool line lives in the report header, which body leaves out, so it is searched for
        // in the full listing.
        EXPECT_NE(dump.listing.find("\nTOOL      : NARV BIN-Reader V2.70\n"), std::string::npos);
        EXPECT_EQ(dump.body, ReadBytes(kFixtures + name + "/expected.txt")) << name;
    }
}

TEST(ImageDumpTest, ExampleBlockIsWrittenAsListed) {
    // The screen block of the 16-bit fixture, written from its parts.
    KoBuffer header;
    KoBuffer data;
    const std::string head = Bytes({0x1b, 0x1b, '1'});
    std::string body = Bytes({0, 8, 'A', 0, 5}) + "Start" + Bytes({0x1b, 0x10, 0, 2}) +
                       std::string(20, '\0') + Bytes({0, 0, 5});
    // 37 = 5 (ParamLen 8, id 'A', length 5) + 5 ("Start") + 4 + 20 zeros + 3.
    ASSERT_EQ(body.size(), 37u);
    std::istringstream source(head + body);
    ASSERT_TRUE(header.Read(source, 3));
    ASSERT_TRUE(data.Read(source, 37));
    std::ostringstream out;
    // The header and body are round-tripped through KoBuffer::Read so WriteBlock16 gets buffers as
    // the linker fills them; 0x028e is the check stored with this block in the fixture.
    KoLinker::WriteBlock16(out, '1', header, 37, data, 0x028e);
    const std::string image = ReadHexFixture(kFixtures + "image16/image.hex");
    EXPECT_NE(image.find(out.str()), std::string::npos);
    // 46 bytes: the three-byte ESC ESC '1' head, four length bytes, 37 body bytes and two check
    // bytes.
    EXPECT_EQ(out.str().size(), 3u + 4 + 37 + 2);
}

TEST(ImageDumpTest, EmptyImageListsStatisticsOnly) {
    KoTempDir tmp;
    const Dump dump = DumpImage(tmp, "");
    EXPECT_TRUE(dump.result);
    // An empty image is no error: after the header come only blank lines and a zero error count.
    EXPECT_EQ(dump.body, "\n\n\nERROR(S)   : 0\n/* EOF */\n");
}

TEST(ImageDumpTest, RunErrorsEndTheListing) {
    KoTempDir tmp;
    const std::string missing = tmp / "missing.bin";
    const std::string text = tmp / "missing.txt";
    KoReadFile reader;
    {
        KoLogCapture log;
        // Opening a missing image fails with 6001; the listing file still gets made and holds only
        // that line.
        EXPECT_FALSE(reader.Interpret(missing.c_str(), text.c_str()));
        // The listing ends with the error and stays where it was asked for;
        // the message log has the line too.
        const std::string line = missing + " Error 6001: Unable to open the file!(" + missing + ")\n";
        EXPECT_EQ(ReadBytes(text), line);
        // No temporary file under the ~xt name is left beside the requested listing.
        EXPECT_FALSE(std::filesystem::exists(tmp / "missing.~xt"));
        EXPECT_EQ(log.Text(), line);
    }

    const std::string noDir = tmp / "no/such/dir.txt";
    WriteBytes(missing, kStart16);
    // A valid start block still fails when the listing path lies in a directory that does not
    // exist.
    EXPECT_FALSE(reader.Interpret(missing.c_str(), noDir.c_str()));

    // Images of two or three bytes fail as an invalid format (6003). The other images are cut
    // short: an 8-bit block with no end, a 16-bit block cut after 9 bytes (its 7-byte head and two
    // body bytes), a lone ESC ESC, and a length of 0xffffffff with two bytes behind it. Each fails
    // as a read error (6002).
    struct Case {
        std::string image;
        int code;
    } cases[] = {
        {"abc", 6003},
        {"ab", 6003},
        {Bytes({0x1b, 'K', 2}), 6002},
        {kStart16 + Block16('1', Bytes({0, 0, 1})).substr(0, 9), 6002},
        {kStart16 + Bytes({0x1b, 0x1b}), 6002},
        {kStart16 + Bytes({0x1b, 0x1b, '1', 0xff, 0xff, 0xff, 0xff, 0, 0}), 6002},
    };
    for (const Case& c : cases) {
        const Dump dump = DumpImage(tmp, c.image);
        EXPECT_FALSE(dump.result) << c.code;
        const std::string line =
            dump.path + " Error " + std::to_string(c.code) + ": " +
            (c.code == 6003 ? "Invalid file format!" : "Unable to read/write the file!") + "(" + dump.path +
            ")\n";
        // Guards the substr below, which would throw if the listing were shorter than the error
        // line.
        ASSERT_GE(dump.listing.size(), line.size());
        EXPECT_EQ(dump.listing.substr(dump.listing.size() - line.size()), line);
    }
}

TEST(ImageDumpTest, ListingNamedAsItsImageIsRefused) {
    KoTempDir tmp;
    const std::string image = tmp / "image.bin";
    const std::string bytes = kStart16 + Block16('1', Bytes({0, 0, 1}));
    WriteBytes(image, bytes);
    // Every log line goes to this stream while it is open, so the error text can be compared
    // directly; CloseStream at the end detaches it.
    std::ostringstream* log = new std::ostringstream;
    XLog::OpenStream(log);
    // Exact, case-changed and "./" spellings of the image path must all be refused before anything
    // is written, so the image's bytes stay as they were.
    for (const std::string& listing : {image, tmp / "IMAGE.BIN", tmp / "./image.bin"}) {
        // Clears the text captured by the previous spelling so each comparison sees one line.
        log->str("");
        KoReadFile reader;
        EXPECT_FALSE(reader.Interpret(image.c_str(), listing.c_str())) << listing;
        EXPECT_EQ(ReadBytes(image), bytes) << listing;
        EXPECT_EQ(log->str(), image + " Error 6001: Unable to open the file!(" + listing + ")\n");
    }
    XLog::CloseStream();
}

TEST(ImageDumpTest, Entries16) {
    // Each block body starts with a big-endian ParamLen giving the size of the parameter head.
    // Example: {0, 5, 'a', 0, 9, 1, 2, 0x0a} has a 5-byte head in which 'a' claims 9 bytes but
    // only 2 remain. The parameter is listed with an error, and the leftover 0x0a becomes a data
    // row. The listed BCC 007c matches the byte sum 5 + 0x61 + 9 + 1 + 2 + 0x0a = 124.
    struct Case {
        const char* what;
        std::string block;
        std::string entry;
        int errors;
    } cases[] = {
        {"three escapes give two rows", Block16('2', Bytes({0, 0, 0x1b, 0x1b, 0x1b})),
         "ESC ESC 2 Len:0000000005 ParamLen: 00000 {\n\n"
         "   0000000000: 1b 1b\n"
         "   0000000002: 1b\n"
         "} BCC: 0051\n\n",
         0},
        {"an escape behind the row's first byte", Block16('2', Bytes({0, 0, 5, 0x1b, 7})),
         "ESC ESC 2 Len:0000000005 ParamLen: 00000 {\n\n"
         "   0000000000: 05 1b 07\n"
         "} BCC: 0027\n\n",
         0},
        {"a wrong check", Block16('1', Bytes({0, 0, 1}), 0x0102),
         "ESC ESC 1 Len:0000000003 ParamLen: 00000 {\n\n"
         "   0000000000: 01\n"
         "} BCC: 0102 *** Error:0001 ***\n\n",
         1},
        {"a parameter running past the head", Block16('1', Bytes({0, 5, 'a', 0, 9, 1, 2, 0x0a})),
         "ESC ESC 1 Len:0000000008 ParamLen: 00005 {\n"
         "   \"a\" *** Error: Len: 00009 *** Len: 00002 Data: 01 02\n"
         "   0000000000: 0a\n"
         "} BCC: 007c\n\n",
         1},
        {"a head longer than the body", Block16('1', Bytes({0, 9, 'B', 0, 1, 'x'})),
         "ESC ESC 1 Len:0000000006 ParamLen: 00009 {\n"
         "    *** Error: ParamLen > DataLen ***   \"B\" Len: 00001 Data: x\n"
         "} BCC: 00c4\n\n",
         1},
        {"a parameter id that is no letter and a short rest",
         Block16('1', Bytes({0, 6, '1', 0, 0, 'A', 0, 0})),
         "ESC ESC 1 Len:0000000008 ParamLen: 00006 {\n"
         "    *** Error: ParamId: 31h ***   \"1\" Len: 00000 Data:\n"
         "   \"A\" Len: 00000 Data: \n"
         "} BCC: 0078\n\n",
         1},
        {"fewer than three bytes for a parameter", Block16('1', Bytes({0, 2, 'a', 0, 3})),
         "ESC ESC 1 Len:0000000005 ParamLen: 00002 {\n"
         "    *** Error: Parameter ***\n"
         "   0000000000: 03\n"
         "} BCC: 0066\n\n",
         1},
        {"text with a zero and line feeds",
         Block16('0', Bytes({0, 9, 'B', 0, 6, 'a', 0x0a, 'b', 0, 0x0a, 'c'})),
         "ESC ESC 0 Len:0000000011 ParamLen: 00009 {\n"
         "   \"B\" Len: 00006 Data: a\n"
         "                        b\n"
         "                        c\n"
         "} BCC: 018b\n\n",
         0},
        {"a body of one byte", Block16('1', Bytes({7})),
         "ESC ESC 1 Len:0000000001 *** Error: ParamLen *** {\n\n"
         "   0000000000: 07\n"
         "} BCC: 0007\n\n",
         1},
        {"a block of unknown type", Bytes({0x1b, 0x1b, 'x'}) + Block16('>', Bytes({0, 0})),
         "ESC ESC x Len:0000000000 {\n} BCC: 0000\n\n", 0},
    };
    for (const Case& c : cases) {
        KoTempDir tmp;
        // Each case follows kStart16, so the body must open with kStartEntry and then the case's
        // entry.
        const Dump dump = DumpImage(tmp, kStart16 + c.block);
        EXPECT_TRUE(dump.result) << c.what;
        EXPECT_EQ(dump.body.substr(0, kStartEntry.size()), kStartEntry) << c.what;
        // Only the entry's length is compared, leaving the later entries and statistics to the
        // error-count check below.
        EXPECT_EQ(dump.body.substr(kStartEntry.size(), c.entry.size()), c.entry) << c.what;
        EXPECT_NE(dump.body.find("\nERROR(S)   : " + std::to_string(c.errors) + "\n/* EOF */\n"),
                  std::string::npos)
            << c.what << "\n"
            << dump.body;
    }
}

TEST(ImageDumpTest, LongRowsWrap) {
    std::string data16(50, '\x11');
    KoTempDir tmp;
    // 50 bytes list as rows of 24 with decimal offsets: 24 + 24 + 2, labelled 0, 24 and 48.
    const Dump dump16 = DumpImage(tmp, kStart16 + Block16('1', Bytes({0, 0}) + data16));
    std::string row24;
    for (int i = 0; i < 24; ++i)
        row24 += " 11";
    EXPECT_NE(
        dump16.body.find("   0000000000:" + row24 + "\n   0000000024:" + row24 + "\n   0000000048: 11 11\n"),
        std::string::npos);

    // An 8-bit block's first 27 bytes stand on the "Hdr  :" line.
    std::string image8 = Bytes({0x1b, 'K', 2}) + std::string(30, '\x11') + Bytes({3, 0x20, 0});
    const Dump dump8 = DumpImage(tmp, image8);
    std::string row27;
    for (int i = 0; i < 27; ++i)
        row27 += " 11";
    EXPECT_NE(dump8.body.find("   Hdr  :" + row27 + "\n   0000000027: 11 11 11\n} BCC: 0000\n"),
              std::string::npos);
}

TEST(ImageDumpTest, Image8CountsAndChecksum) {
    KoTempDir tmp;
    // Three comment lines count as three comments; the stored image sum is wrong.
    const std::string image = Bytes({0x1b, 'K', 2, 'N', 3, 0x20, 0}) + "// a\n// b\n//c\n" +
                              Bytes({0x1b, 'C', 'I', '/', '/', ' ', 'x', 0x0a}) +
                              Bytes({0x1b, 'I', 2, 0x12, 0x34, 3, 0x20, 0});
    const Dump dump = DumpImage(tmp, image);
    EXPECT_TRUE(dump.result);
    // The sum covers everything except the last five bytes, which are the stored 12 34 and the end
    // 03 20 00. The listing shows the stored 1234 and then the computed sum as an error.
    const uint16_t sum = KoSum16(reinterpret_cast<const uint8_t*>(image.data()), image.size() - 5);
    char expected[64];
    std::snprintf(expected, sizeof expected, "CHKSUM: 1234 *** Error:%4x ***\n", sum);
    EXPECT_NE(dump.body.find("// a\n// b\n//c\nESC C 49\n\n// x\n\n"), std::string::npos) << dump.body;
    EXPECT_NE(dump.body.find(expected), std::string::npos) << dump.body;
    // Four comments: the three lines plus "// x" that follows the ESC C command, which is listed
    // as "ESC C 49".
    EXPECT_NE(dump.body.find("NO BLOCK(S): 5\n  Comment  : 4\n  Command  : 1\n\n"), std::string::npos);
    EXPECT_NE(dump.body.find("ERROR(S)   : 1\n"), std::string::npos);
}

TEST(ImageDumpTest, EveryBlockTypeIsCountedAndListedInOrder) {
    KoTempDir tmp;
    std::string image = kStart16;
    // BLOCK(S) 14 counts kStart16, these twelve blocks and the closing '>'. The two '1' blocks
    // give Screen its 2, and the ESC ESC 'x' below is listed but counts nothing.
    for (char type : {'0', '9', '1', '1', '2', '3', '4', '5', '6', '7', '8', '/'})
        image += Block16(type, Bytes({0, 0}));
    // a type that counts nothing
    image += Bytes({0x1b, 0x1b, 'x'});
    image += Block16('>', Bytes({0, 0}));
    KoReadFile reader;
    const std::string path = tmp / "all.bin";
    const std::string text = tmp / "all.txt";
    WriteBytes(path, image);
    ASSERT_TRUE(reader.Interpret(path.c_str(), text.c_str()));
    const std::string listing = ReadBytes(text);
    const std::string statistics =
        "} BCC: 0000\n\n\n\n"
        "BLOCK(S)   : 14\n"
        "  Start    : 1\n"
        "  Stop     : 1\n"
        "  Comment  : 1\n"
        "  Info     : 1\n"
        "  Screen   : 2\n"
        "  Message  : 1\n"
        "  Text     : 1\n"
        "  Charset  : 1\n"
        "  Program  : 1\n"
        "  Palette  : 1\n"
        "  Variable : 1\n"
        "  Setup    : 1\n"
        "  Firmware : 1\n"
        "\n"
        "ERROR(S)   : 0\n"
        "/* EOF */\n";
    ASSERT_GE(listing.size(), statistics.size());
    EXPECT_EQ(listing.substr(listing.size() - statistics.size()), statistics);
    const struct {
        KoReadFile::Counter counter;
        uint32_t count;
    } counts[] = {
        {KoReadFile::kItems, 0},    {KoReadFile::kStart, 1},    {KoReadFile::kStop, 1},
        {KoReadFile::kComment, 1},  {KoReadFile::kInfo, 1},     {KoReadFile::kScreen, 2},
        {KoReadFile::kMessage, 1},  {KoReadFile::kCharset, 1},  {KoReadFile::kPalette, 1},
        {KoReadFile::kVariable, 1}, {KoReadFile::kText, 1},     {KoReadFile::kProgram, 1},
        {KoReadFile::kSetup, 1},    {KoReadFile::kFirmware, 1}, {KoReadFile::kErrors, 0},
    };
    // Counters stay readable through Count after Interpret returns; kItems and kErrors must stay
    // zero.
    for (const auto& c : counts)
        EXPECT_EQ(reader.Count(c.counter), c.count) << c.counter;
}

TEST(ImageDumpTest, Image8LettersAreCounted) {
    KoTempDir tmp;
    std::string image = Bytes({0x1b, 'K', 2, 'N', 3, 0x20, 0});
    for (char letter : {'E', 'U', 'T', 'U'})
        image += Bytes({0x1b, letter, 2, 1, 3, 0x20, 0});
    image += Bytes({0x1b, 'V', 2, 1, 3, 0x20, 0});
    image += Bytes({0x1b, 'I', 2, 0, 0, 3, 0x20, 0});
    // The sum is written over the two bytes before the closing 03 20 00 of the ESC 'I' block, so
    // the stored and computed sums match and no checksum error arises.
    const uint16_t sum = KoSum16(reinterpret_cast<const uint8_t*>(image.data()), image.size() - 5);
    image[image.size() - 5] = static_cast<char>(sum >> 8);
    image[image.size() - 4] = static_cast<char>(sum & 0xff);
    // BLOCK(S) 6 is K, E, U, T, U and I; the V block is listed apart under NO BLOCK(S).
    const Dump dump = DumpImage(tmp, image);
    EXPECT_TRUE(dump.result);
    char expected[256];
    std::snprintf(expected, sizeof expected,
                  "CHKSUM: %4x\n"
                  "NO BLOCK(S): 1\n"
                  "  Variable : 1\n"
                  "\n"
                  "BLOCK(S)   : 6\n"
                  "  Comment  : 1\n"
                  "  Info     : 1\n"
                  "  Message  : 1\n"
                  "  Text     : 2\n"
                  "  Charset  : 1\n"
                  "\n"
                  "ERROR(S)   : 0\n"
                  "/* EOF */\n",
                  sum);
    const std::string statistics = expected;
    ASSERT_GE(dump.body.size(), statistics.size());
    EXPECT_EQ(dump.body.substr(dump.body.size() - statistics.size()), statistics);
}

TEST(ImageDumpTest, Entries8) {
    const std::string first = Bytes({0x1b, 'K', 2, 'N', 3, 0x20, 0});
    // ESC 'K' 2 'N' with end 03 20 00: the one header byte 0x4e lists on the Hdr line and the zero
    // after the end lists as BCC.
    const std::string firstEntry = "ESC K Len:0000000001 {\n   Hdr  : 4e\n} BCC: 0000\n\n";
    struct Case {
        const char* what;
        std::string block;
        std::string entry;
    } cases[] = {
        {"an empty block", Bytes({0x1b, 'E', 2, 3, 0x20, 7}),
         "ESC E Len:0000000000 {   Hdr  :\n} BCC: 0007\n\n"},
        {"an escape as first byte begins a labelled row",
         Bytes({0x1b, 'U', 2, 0x1b, 0x41, 0x1b, 0x42, 3, 0x20, 0}),
         "ESC U Len:0000000004 {\n   Hdr  :\n   0000000000: 1b 41\n   0000000002: 1b 42\n} BCC: 0000\n\n"},
        {"an escape behind the first byte stays", Bytes({0x1b, 'T', 2, 0x41, 0x1b, 0x42, 0x1b, 3, 0x20, 0}),
         "ESC T Len:0000000004 {\n   Hdr  : 41 1b 42\n   0000000003: 1b\n} BCC: 0000\n\n"},
        {"a program block's sum is shown, not checked", Bytes({0x1b, 'R', 0, 0, 0, 1, 5, 0x12, 0x34}),
         "ESC R Len:0000000001 {\n   Hdr  : 05\n} BCC: 1234\n\n"},
        {"a command with several escapes", Bytes({0x1b, 0x1b, 'C', 0x1b, 'x', 1}), "ESC ESC C\nESC x 01\n"},
    };
    for (const Case& c : cases) {
        KoTempDir tmp;
        // Every case follows the same K block, so its entry must come first.
        const Dump dump = DumpImage(tmp, first + c.block);
        EXPECT_TRUE(dump.result) << c.what;
        EXPECT_EQ(dump.body.substr(0, firstEntry.size()), firstEntry) << c.what;
        EXPECT_EQ(dump.body.substr(firstEntry.size(), c.entry.size()), c.entry) << c.what << "\n"
                                                                                << dump.body;
    }
}

TEST(ImageDumpTest, ParamLenOfOneBlockDoesNotCarryOver) {
    KoTempDir tmp;
    // A block with a head, then an empty block: the empty one has no head.
    const Dump dump = DumpImage(tmp, Block16('<', Bytes({0, 5, 'a', 0, 2, 0x52, 0x50})) + Block16('1', "") +
                                         Block16('>', Bytes({0, 0})));
    EXPECT_TRUE(dump.result);
    EXPECT_NE(dump.body.find("} BCC: 010a\n\nESC ESC 1 Len:0000000000 {\n} BCC: 0000\n\nESC ESC >"),
              std::string::npos)
        << dump.body;
    EXPECT_NE(dump.body.find("\nERROR(S)   : 0\n"), std::string::npos) << dump.body;
}

// Damaged images of every kind are listed without a crash: truncations at
// every length, flipped bytes at every position, and random bytes.
TEST(ImageDumpTest, DamagedImagesNeverCrash) {
    KoTempDir tmp;
    auto check = [&](const std::string& image) {
        const Dump dump = DumpImage(tmp, image);
        if (dump.result) {
            EXPECT_NE(dump.listing.find("ERROR(S)   : "), std::string::npos);
            EXPECT_EQ(dump.listing.substr(dump.listing.size() - 10), "/* EOF */\n");
        } else {
            EXPECT_NE(dump.listing.find(" Error 600"), std::string::npos);
        }
        return dump;
    };
    for (const char* name : {"image16", "image8"}) {
        const std::string image = ReadHexFixture(kFixtures + name + "/image.hex");
        int failed = 0;
        // Every proper prefix of the fixture is tried, including the empty one; at least one must
        // fail, or truncation would go unnoticed.
        for (size_t n = 0; n < image.size(); ++n)
            failed += check(image.substr(0, n)).result ? 0 : 1;
        EXPECT_GT(failed, 0);
        for (size_t i = 0; i < image.size(); ++i) {
            // Masks flip the low bit, the high bit, or every bit of each byte in turn.
            for (int mask : {0x01, 0x80, 0xff}) {
                std::string flipped = image;
                flipped[i] = static_cast<char>(flipped[i] ^ mask);
                check(flipped);
            }
        }
    }
    // A fixed seed makes the random images the same on every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        std::string garbage(random() % 64, '\0');
        for (char& c : garbage)
            c = static_cast<char>(random() % 6 == 0 ? 0x1b : random() & 0xff);
        // One round in three gets a 16-bit start head and one in three an 8-bit K head, so both
        // readers see random bodies past their first block.
        if (round % 3 == 0) garbage = Bytes({0x1b, 0x1b, '<'}) + garbage;
        if (round % 3 == 1) garbage = Bytes({0x1b, 'K'}) + garbage;
        check(garbage);
    }
}

}  // namespace
