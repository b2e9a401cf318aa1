#include <stdlib.h>

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "support/koerror.h"
#include "tests/kit/fixture.h"
#include "tests/link/linkfixture.h"
#include "toolchain/link/imagewriter.h"

namespace {

using kotest::Block16;
using kotest::Bytes;
using kotest::ErrorLine;
using kotest::ReadImage16;
using kotest::Tagged;
using kotest::WriteObject;

// The clock of every run here, as the fixtures pin it: 14/11/2023 22:13:20.
class PinnedClock {
public:
    PinnedClock() { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
    ~PinnedClock() { unsetenv("SOURCE_DATE_EPOCH"); }
};

class ImageRecordsTest : public LinkTest {
protected:
    // Links `modules` into out.bin with the definition file out.def named.
    void LinkAll(const std::vector<std::string>& modules, bool target16, bool comments, bool useDef = false) {
        linker.Link("out.bin", "out.def", "out.crf", useDef, target16, false, false, comments);
        for (const std::string& m : modules)
            linker.ReadModule(m.c_str());
        linker.CalculateData();
        linker.FixupItems();
    }
    // A writer on the run of a link of nothing, with its counters as given.
    KoImageWriter& Writer(bool target16) {
        linker.Link("out.bin", nullptr, nullptr, false, target16, false, false, false);
        writer_ = std::make_unique<KoImageWriter>(Run(), image_);
        return *writer_;
    }
    std::string Image() const { return image_.str(); }

    PinnedClock clock_;

private:
    std::ostringstream image_;
    std::unique_ptr<KoImageWriter> writer_;
};

// A character frame of `count` characters of two bytes each.
std::unique_ptr<KoLinkItem> CharFrame(uint16_t count, uint16_t code, uint16_t info) {
    auto item = std::make_unique<KoLinkItem>();
    item->kind = KoParserIds::Charset;
    item->name = "F";
    KoCharFrameHead head;
    head.id = 3;
    head.info = info;
    head.bitsPixel = 1;
    head.cx = 8;
    head.cy = 16;
    head.code = code;
    head.num = count;
    item->beginFrame = KoMakeCharFrameHead(head);
    return item;
}

// 100 characters with 10 blocks and 5 character sets free, one frame of one
// sign and 200 signs still to come: ceil(200 / (5 - 1)) = 50 characters a block.
TEST_F(ImageRecordsTest, EightBitCharacterSetIsSplitOverBlocks) {
    KoImageWriter& writer = Writer(false);
    Run().statistics.blocksFree = 10;
    Run().charsets.free = 5;
    Run().charsets.singleSignFrames = 1;
    Run().charsets.signs = 200;
    const auto frame = CharFrame(100, 0x20, 0x81);
    const std::string data(200, '\x11');
    EXPECT_EQ(writer.WriteCharset(frame.get(), 5, Bytes(data), 200), 100u);
    const std::string head1("\x00\x05\x00\x20\x00\x81\x00\x32\x00\x08\x00\x10", 12);
    const std::string head2("\x00\x05\x00\x52\x00\x81\x00\x32\x00\x08\x00\x10", 12);
    const std::string block = std::string("\x1b\x54\x02", 3);
    const std::string end("\x03\x20\x00", 3);
    EXPECT_EQ(Image(), block + head1 + std::string(100, '\x11') + end + block + head2 + std::string(100, '\x11') + end);
    // Each block is counted once by the frame and once for the character set.
    EXPECT_EQ(Run().statistics.blocksFree, 6);
    EXPECT_EQ(Run().statistics.blocksUsed, 4);
    EXPECT_EQ(Run().charsets.free, 3);
    EXPECT_EQ(Run().charsets.used, 2);
    EXPECT_EQ(Run().charsets.signs, 100);
    EXPECT_EQ(Run().charsets.singleSignFrames, 1);
}

TEST_F(ImageRecordsTest, SixteenBitCharacterSetIsOneBlock) {
    KoImageWriter& writer = Writer(true);
    Run().charsets.singleSignFrames = 1;
    Run().charsets.signs = 4;
    const auto frame = CharFrame(3, 0x41, 0x81);
    EXPECT_EQ(writer.WriteCharset(frame.get(), 3, Bytes("aabbcc"), 6), 3u);
    const std::vector<uint16_t> expect = {3, 0x41, 0x80, 1, 3, 8, 16};  // Info's bit 0 cleared
    std::istringstream in(Image());
    const std::vector<Block16> blocks = kotest::ReadBlocks16(in);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].type, '4');
    for (size_t i = 0; i < expect.size(); ++i)
        EXPECT_EQ(Tagged(blocks[0].head, static_cast<char>('a' + i)),
                  std::string({static_cast<char>(expect[i] >> 8), static_cast<char>(expect[i] & 0xff)}))
            << i;
    EXPECT_EQ(Run().statistics.blocksUsed, 4);
    EXPECT_EQ(Run().charsets.used, 3);
    EXPECT_EQ(Run().charsets.signs, 1);

    // A set of one character keeps its Info and counts its single sign down.
    const auto single = CharFrame(1, 0x41, 0x81);
    writer.WriteCharset(single.get(), 4, Bytes("aa"), 2);
    EXPECT_EQ(Run().charsets.singleSignFrames, 0);
}

// A linked character set: its frames are counted in the first pass and
// written in the second, the set's comment before its first frame.
TEST_F(ImageRecordsTest, LinkedCharacterSetIsCountedThenWritten) {
    WriteObject("c.obj", "c.kas", [](KoObjData& o) {
        o.WriteCharsetBegin(1, 6, 0, 1, 8, 8, "Font@00");
        o.WriteExport();
        o.WriteCharFrameBegin(0x41, 1, "");
        o.WriteData(Bytes("aaaaaaaa"), 8);
        o.WriteCharFrameEnd();
        o.WriteCharFrameBegin(0x30, 2, "");
        o.WriteData(Bytes("bbbbbbbbcccccccc"), 16);
        o.WriteCharFrameEnd();
        o.WriteCharsetEnd();
    });
    LinkAll({"c.obj"}, false, true);
    EXPECT_EQ(Run().statistics.singleSignFrames, 1);
    EXPECT_EQ(Run().statistics.signs, 3);
    EXPECT_EQ(Run().charsets.signs, 0);
    const std::string image = dir.Read("out.bin");
    const size_t comment = image.find("// Charset: Font@00\n\x1b\x54\x02");
    ASSERT_NE(comment, std::string::npos);
    // Frames of the set, each in blocks of its own. With room for many sets,
    // ceil(signs still to come / sets free) is one character a block, so the
    // second frame ('0', two characters) takes two blocks.
    const std::string head("\x1b\x54\x02\x00\x06\x00", 6);
    const std::string rest("\x00\x00\x00\x01\x00\x08\x00\x08", 8);
    EXPECT_NE(image.find(head + "\x41" + rest + "aaaaaaaa"), std::string::npos);
    EXPECT_NE(image.find(head + "\x30" + rest + "bbbbbbbb"), std::string::npos);
    EXPECT_NE(image.find(head + "\x31" + rest + "cccccccc"), std::string::npos);
    // Comment and information, and each character block counted twice.
    EXPECT_EQ(Run().statistics.blocksUsed, 2 + 3 * 2);
}

TEST_F(ImageRecordsTest, SixteenBitVariableWithFirstByteOfCZeroIsLeftOut) {
    KoImageWriter& writer = Writer(true);
    writer.WriteVariable(nullptr, 1, Bytes(std::string("c\x00\x02\x00\x01", 5)), 5);
    EXPECT_EQ(Image(), "");
    writer.WriteVariable(nullptr, 1, Bytes(std::string("b\x00\x01\x00" "c\x00\x02\x01\x00", 9)), 9);
    EXPECT_NE(Image(), "");
}

TEST_F(ImageRecordsTest, InformationDateReadsDayFirst) {
    KoImageWriter& writer = Writer(true);
    std::tm t{};
    t.tm_year = 2001 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    writer.WriteInfo(nullptr, "", timegm(&t));
    const std::string image = Image();
    EXPECT_NE(image.find("b\x00\x13" "03/03/2001-09:05:07"), std::string::npos);
}

// A module with a text list of three texts and variables shown by them.
void TextModule(bool secondFormNine) {
    WriteObject("t.obj", "t.kas", [&](KoObjData& o) {
        o.WriteTxtBegin(1, 4, "Colours@00");
        o.WriteExport();
        o.WriteTxtData(2, 10, "red@00", "Red");
        o.WriteTxtData(3, 11, "green@00", "Green");
        o.WriteTxtData(4, 12, "blue@00", "Blue");
        o.WriteTxtEnd();
        o.WriteVarBegin(5, 0, "vars");
        o.WriteExport();
        // Form 8: texts 10 and 12 of list 4, and five bytes that are not written.
        const std::string two("\x00\x08\x00\x04\x00\x0a\x00\x0c\x99\x99", 10);
        o.WriteVarData(6, "Two@00", Bytes(two), 10);
        // Form 9: every text of list 4, and one byte that is not written.
        const std::string list("\x00\x09\x04\x77", 4);
        o.WriteVarData(7, "List@00", Bytes(list), 4);
        if (secondFormNine) o.WriteVarData(8, "Again@00", Bytes(list), 4);
        o.WriteVarEnd();
    });
}

std::string TextBlock(uint8_t variable, uint8_t index, const std::string& text) {
    return std::string("\x1b\x55\x02\x00", 4) + static_cast<char>(variable) + std::string(1, '\0') +
           static_cast<char>(index) + text + std::string("\x03\x20\x00", 3);
}

TEST_F(ImageRecordsTest, EightBitVariablesWriteTheirTexts) {
    dir.Write("out.kvf", "[Variable]\nVariable1=Two\nVariable2=List\n[Variable1]\n[Variable2]\n");
    TextModule(false);
    LinkAll({"t.obj"}, false, false);
    const std::string image = dir.Read("out.bin");
    // Form 8: its data less the last five bytes, then the texts at index 0 and 1.
    EXPECT_NE(image.find(std::string("\x1b\x56\x02\x00\x01\x00\x08\x00\x04\x00\x03\x20\x00", 13) +
                         TextBlock(1, 0, "Red") + TextBlock(1, 1, "Blue")),
              std::string::npos);
    // Form 9: its data less the last byte, then every text with its number.
    EXPECT_NE(image.find(std::string("\x1b\x56\x02\x00\x02\x00\x09\x04\x03\x20\x00", 11) + TextBlock(2, 10, "Red") +
                         TextBlock(2, 11, "Green") + TextBlock(2, 12, "Blue")),
              std::string::npos);
}

TEST_F(ImageRecordsTest, OptimisedTextListsAssignTheFirstVariablesTexts) {
    dir.Write("out.def", "[Compiler]\nOptTxtLst08=1\n");
    dir.Write("out.kvf", "[Variable]\nVariable1=Two\nVariable2=List\nVariable3=Again\n[Variable1]\n[Variable2]\n[Variable3]\n");
    TextModule(true);
    LinkAll({"t.obj"}, false, false);
    const std::string image = dir.Read("out.bin");
    // The second variable of form 9 is assigned to the first: AssignTxtLst 3, 2
    // (in its own block, the number 3 is doubled as every 0x03 is).
    EXPECT_NE(image.find(std::string("\x1b\x56\x02\x00\x03\x03\x00\x09\x04\x03\x20\x00"
                                     "\x1b\x43\x41\x00\x03\x00\x02",
                                     19)),
              std::string::npos);
    EXPECT_EQ(image.find(TextBlock(3, 10, "Red")), std::string::npos);
    // Form 8 keeps its own record: its texts are written all the same.
    EXPECT_NE(image.find(TextBlock(1, 0, "Red")), std::string::npos);
}

TEST_F(ImageRecordsTest, SixteenBitTextListCarriesItsTexts) {
    TextModule(false);
    dir.Write("out.kvf", "[Variable]\nVariable1=Two\nVariable2=List\n[Variable1]\n[Variable2]\n");
    LinkAll({"t.obj"}, true, false);
    Block16 list{0, "", ""};
    for (const Block16& b : ReadImage16(dir.File("out.bin")))
        if (b.type == '3') list = b;
    EXPECT_EQ(Tagged(list.head, 'a'), std::string("\x00\x04", 2));
    EXPECT_EQ(Tagged(list.head, 'A'), std::string("Colours@00\0", 11));
    EXPECT_EQ(list.data, std::string("\x00\x0a\x00\x03Red\x00\x0b\x00\x05Green\x00\x0c\x00\x04" "Blue", 24));
}

TEST_F(ImageRecordsTest, PalettesCountTheirEntries) {
    WriteObject("p.obj", "p.kas", [](KoObjData& o) {
        o.WritePaletteBegin(1, 2, 4, "Pal@00");
        o.WriteExport();
        o.WriteData(Bytes(std::string(12, '\x01')), 12);
        o.WritePaletteEnd();
    });
    LinkAll({"p.obj"}, true, false);
    for (const Block16& b : ReadImage16(dir.File("out.bin")))
        if (b.type == '6') EXPECT_EQ(Tagged(b.head, 'b'), std::string("\x00\x03", 2));

    // An 8-bit image has no palettes: the block writer's error names the item.
    KoLinker eight(nullptr, nullptr);
    EXPECT_EQ(ErrorLine([&] {
                  eight.Link("out8.bin", nullptr, "", false, false, false, false, false);
                  eight.ReadModule("p.obj");
                  eight.CalculateData();
                  eight.FixupItems();
              }),
              "p.obj out8.bin Error 9006: Undefined frame type!(WriteBin8), Item: Pal@00");
}

// With comments an 8-bit image holds its tool information and every item's
// comment header as comment lines; without, none.
TEST_F(ImageRecordsTest, EightBitCommentLines) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        o.WriteScrBegin(1, 1, "S@00");
        o.WriteExport();
        o.WriteFixup(0, KoObjData::Dummy, KoObjData::RefAdr, 0, 2);
        o.WriteCode(Bytes(std::string("\x00", 1)), 1);
        o.WriteScrEnd();
        kotest::Task(o, 2, "_t()");
    });
    LinkAll({"a.obj"}, false, true);
    const std::string image = dir.Read("out.bin");
    const std::string lines =
        "// TOOL: NARV Linker\n// VERSION: 2.70\n// FILE: out.bin\n// FORMAT: VOQ 03X/VELTRA 2X0/3X0\n"
        "// BUILD: 14/11/2023 22:13:20\n\n// Task: _t()\n\x1b\x52";
    EXPECT_EQ(image.substr(22, lines.size()), lines);
    EXPECT_NE(image.find("// Screen: S@00\n\x1b\x46"), std::string::npos);
    EXPECT_NE(image.find("// INIT:0 NOINIT:0 STACK:0\n\x1b\x43\x49"), std::string::npos);
    EXPECT_NE(image.find("// MAXTASKPERSCREEN:1 MAXNESTING:1\n\x1b\x43\x54"), std::string::npos);

    KoLinker quiet(nullptr, nullptr);
    quiet.Link("quiet.bin", nullptr, "", false, false, false, false, false);
    quiet.ReadModule("a.obj");
    quiet.CalculateData();
    quiet.FixupItems();
    EXPECT_EQ(dir.Read("quiet.bin").find("// "), std::string::npos);
}

TEST_F(ImageRecordsTest, SixteenBitComments) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        o.WriteScrBegin(1, 1, "S@00");
        o.WriteExport();
        o.WriteCode(Bytes(std::string("\x00", 1)), 1);
        o.WriteScrEnd();
    });
    LinkAll({"a.obj"}, true, true);
    const std::vector<Block16> blocks = ReadImage16(dir.File("out.bin"));
    ASSERT_GE(blocks.size(), 4u);
    const std::string zero(1, '\0');
    EXPECT_EQ(Tagged(blocks[1].head, 'B'),
              "TOOL: NARV Linker\nVERSION: 2.70\nFILE: out.bin\nFORMAT: VELTRA 7xx\nBUILD: 14/11/2023 22:13:20" + zero);
    EXPECT_EQ(Tagged(blocks[2].head, 'B'), "Screen: S@00" + zero);
    EXPECT_EQ(Tagged(blocks[3].head, 'B'), "INIT:0 NOINIT:0 STACK:0\nMAXTASKPERSCREEN:0 MAXNESTING:0" + zero);

    KoLinker quiet(nullptr, nullptr);
    quiet.Link("quiet.bin", nullptr, "", false, true, false, false, false);
    quiet.ReadModule("a.obj");
    quiet.CalculateData();
    quiet.FixupItems();
    for (const Block16& b : ReadImage16(dir.File("quiet.bin")))
        EXPECT_EQ(Tagged(b.head, 'B'), "<none>") << b.type;
}

}  // namespace
