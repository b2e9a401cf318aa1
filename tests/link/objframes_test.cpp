/*
 * Tests the framed object-file format of KoObjData: the writers, ReadFrame, KoDecodeFrame,
 * KoFrameName, and the version and module-name helpers. As the read test checks, a frame is a
 * little-endian two-byte type, a four-byte length, the payload and a two-byte sum. WriteAllFrames
 * writes one module through every writer and must reproduce the hand-written fixture byte for
 * byte. That fixture then drives the reading, decoding, naming and damage tests. Failures come as
 * KoError with codes 8001 to 8004, and a written file only takes its name when Close is called.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/koerror.h"
#include "tests/link/objtestfiles.h"
#include "tests/kit/tempdir.h"
#include "toolchain/link/koobjdata.h"
#include "toolchain/link/objframefields.h"

namespace {

using kotest::ReadBytes;
using kotest::ReadHexFixture;
using kotest::WriteBytes;

const std::string kAllFrames = std::string(KO_FIXTURES) + "/link/allframes/allframes.hex";

// Writes the module of the every-kind fixture through the writers.
void WriteAllFrames(KoObjData& obj) {
    // The call order follows the fixture: the version first, then the module begin, then each
    // begin frame followed by its contents and its end frame, with ModEnd last. Each call writes
    // one frame, 34 in all.
    obj.WriteVersionInfo(2, 7, 0, 0);
    obj.WriteModBegin("C:\\Src\\Main.KAS");
    obj.WriteToolInfo("VERSION: 2.70");
    obj.WriteComment("hi");
    obj.WriteProcBegin(3, "main");
    obj.WriteFixup(1, KoObjData::Proc16, KoObjData::RefAdr, 0, 4);
    const unsigned char code[] = {0x1b, 0x21, 0x00, 0x04, 0x00};
    obj.WriteCode(code, sizeof code);
    obj.WriteMemInfo(2, 0);
    obj.WriteExport();
    obj.WriteProcEnd();
    obj.WriteTaskBegin(5, "t1");
    obj.WriteTaskEnd();
    obj.WriteDataBegin(6, "buf", KoParserIds::Global, 4);
    obj.WriteExtTyp(KoParserIds::Word, 0);
    const unsigned char data[] = {1, 2, 3, 4};
    obj.WriteData(data, sizeof data);
    obj.WriteDataEnd();
    obj.WriteScrBegin(7, 1, "scr");
    obj.WriteScrEnd();
    obj.WriteMsgBegin(8, 2, 3, "msg");
    obj.WriteMsgEnd();
    obj.WriteTxtBegin(9, 4, "txl");
    // In a text, "/n" is stored as a line feed; see TextLineFeeds.
    obj.WriteTxtData(10, 5, "t", "a/nb");
    obj.WriteTxtEnd();
    obj.WriteVarBegin(11, 6, "vl");
    const unsigned char var[] = {0x34, 0x12};
    obj.WriteVarData(12, "v", var, sizeof var);
    obj.WriteVarEnd();
    obj.WriteCharsetBegin(13, 7, 1, 1, 8, 16, "fnt");
    obj.WriteCharFrameBegin(0x41, 1, "A");
    obj.WriteCharFrameEnd();
    obj.WriteCharsetEnd();
    obj.WritePaletteBegin(14, 8, 3, "pal");
    obj.WritePaletteEnd();
    obj.WriteImport(15, KoParserIds::Proc, 0, "ext");
    obj.WriteModEnd();
}

TEST(ObjFramesTest, WritersReproduceHandWrittenFile) {
    KoTempDir dir;
    const std::string path = dir / "main.obj";
    KoObjData obj(path.c_str());
    // OpenWrite has to come before any writer, and Close puts the written file under its name.
    ASSERT_TRUE(obj.OpenWrite());
    WriteAllFrames(obj);
    EXPECT_TRUE(obj.Close());
    EXPECT_EQ(ReadBytes(path), ReadHexFixture(kAllFrames));
}

TEST(ObjFramesTest, ReadsEveryFrameWithItsSum) {
    KoTempDir dir;
    const std::string golden = ReadHexFixture(kAllFrames);
    const std::string path = dir / "main.obj";
    WriteBytes(path, golden);

    KoObjData obj(path.c_str());
    ASSERT_TRUE(obj.OpenRead());
    size_t pos = 0;
    int count = 0, complete = 0;
    // count advances in the loop's increment, so a frame that fails a check is still counted. pos
    // walks the golden bytes frame by frame alongside the reader.
    for (auto f = obj.ReadFrame(); f->type != KoObjData::EndOfInput; f = obj.ReadFrame(), ++count) {
        auto at = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<unsigned char>(golden[pos + i]));
        };
        // Guards the byte reads below: the frame plus its eight header and sum bytes must lie
        // inside the file.
        ASSERT_LE(pos + 8 + f->length, golden.size());
        EXPECT_EQ(f->type, at(0) | (at(1) << 8));
        EXPECT_EQ(f->length, at(2) | (at(3) << 8) | (at(4) << 16) | (at(5) << 24));
        // The sum sits right after the payload, at 6 + length from the start of the frame.
        EXPECT_EQ(f->Sum(), at(6 + f->length) | (at(7 + f->length) << 8)) << "frame " << count;
        if (f->length) {
            // The payload starts after the six-byte header.
            EXPECT_EQ(0, memcmp(f->payload.get(), golden.data() + pos + 6, f->length));
        }
        pos += 8 + f->length;
        // Every frame of the fixture must decode with all of its fields present.
        complete += KoDecodeFrame(*f).complete ? 1 : 0;
    }
    // 34 is one frame per writer call in WriteAllFrames.
    EXPECT_EQ(count, 34);
    EXPECT_EQ(complete, count);
    // The reader must have used up the whole file, and reading past the end keeps giving
    // EndOfInput.
    EXPECT_EQ(pos, golden.size());
    EXPECT_EQ(obj.ReadFrame()->type, KoObjData::EndOfInput);
}

TEST(ObjFramesTest, FlippedPayloadByteIsAChecksumError) {
    KoTempDir dir;
    std::string bytes = ReadHexFixture(kAllFrames);
    bytes[20] ^= 0x01;  // a character of the module name
    const std::string path = dir / "main.obj";
    WriteBytes(path, bytes);
    KoObjData obj(path.c_str());
    ASSERT_TRUE(obj.OpenRead());
    // The first frame is intact; only the second, which holds the damaged byte, throws.
    EXPECT_EQ(obj.ReadFrame()->type, KoObjData::VersionInfo);
    try {
        obj.ReadFrame();
        FAIL() << "no error";
    } catch (const KoError& e) {
        // The message holds the path, the code and its text, and the throwing method in
        // parentheses.
        EXPECT_EQ(std::string(e.what()), path + " Error 8002: Frame with checksum error!(ReadFrame)");
    }
}

// Damaged headers, lengths and files never give a frame.
TEST(ObjFramesTest, BadLengthsAndCutFilesAreErrors) {
    struct Case {
        const char* what;
        std::string bytes;
        int code;  // 0: reads as end of input
    };
    // An empty file reads as end of input, not as an error. Files cut inside the type (1 byte),
    // the length (4), the sum (7) or a claimed 4-byte payload (8) give 8003. Lengths with the top
    // bit set or reaching past the file also give 8003, while an empty frame with a wrong sum
    // gives 8002.
    const std::vector<Case> cases = {
        {"empty file", "", 0},
        {"cut in type", std::string("\x01", 1), 8003},
        {"cut in length", std::string("\x01\x42\0\0", 4), 8003},
        {"cut in sum", std::string("\x01\x42\0\0\0\0\0", 7), 8003},
        {"cut in payload", std::string("\x01\x40\x04\0\0\0\x02\0", 8), 8003},
        {"length beyond the file", std::string("\x00\x41\xff\xff\xff\x7f\0\0", 8), 8003},
        {"negative length", std::string("\x00\x41\xff\xff\xff\xff\0\0", 8), 8003},
        {"top bit length", std::string("\x00\x41\x00\x00\x00\x80\0\0", 8), 8003},
        {"wrong sum of empty frame", std::string("\x01\x42\0\0\0\0\x01\0", 8), 8002},
    };
    KoTempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir / "x.obj";
        WriteBytes(path, c.bytes);
        KoObjData obj(path.c_str());
        // OpenRead succeeds in every case; the damage only shows in ReadFrame.
        ASSERT_TRUE(obj.OpenRead()) << c.what;
        if (c.code == 0) {
            EXPECT_EQ(obj.ReadFrame()->type, KoObjData::EndOfInput) << c.what;
            continue;
        }
        try {
            obj.ReadFrame();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const KoError& e) {
            // Only the code is checked, through the " Error NNNN: " part of the message.
            EXPECT_NE(std::string(e.what()).find(" Error " + std::to_string(c.code) + ": "),
                      std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(ObjFramesTest, FrameSizesSumsAndFields) {
    KoTempDir dir;
    const std::string path = dir / "x.obj";
    KoObjData obj(path.c_str());
    ASSERT_TRUE(obj.OpenWrite());
    obj.WriteModBegin("");
    obj.WriteFixup(2, KoObjData::Data16, KoObjData::RefValue, 0, 0);
    obj.WriteModEnd();
    const std::vector<unsigned char> ff(300, 0xFF);
    obj.WriteCode(ff.data(), 300);
    ASSERT_TRUE(obj.Close());

    const std::string b = ReadBytes(path);
    // The ModBegin with an empty name is 8 + 2 = 10 bytes, the Fixup 8 + 16 = 24, ModEnd 8, and
    // the 300-byte Code 308. A writer called after ModEnd is still accepted.
    ASSERT_EQ(b.size(), 10u + 24u + 8u + 308u);
    EXPECT_EQ(b.substr(0, 10), std::string("\x01\x40\x02\0\0\0\0\0\0\0", 10));  // empty name: length 2, sum 0
    // Offset 20 is past the 10-byte first frame, the 6 header bytes and the 4-byte position of the
    // fixup.
    EXPECT_EQ(b.substr(10 + 10, 2), "d2");  // Location stored as its two letters
    // The reference type follows as one letter and a zero byte.
    EXPECT_EQ(b.substr(10 + 12, 2), std::string("V\0", 2));
    // ModEnd starts at 10 + 24 = 34 and has no payload.
    EXPECT_EQ(b.substr(34, 8), std::string("\x01\x42\0\0\0\0\0\0", 8));
    // The sum is read little-endian from the last two bytes of the Code frame.
    const uint16_t sum =
        static_cast<unsigned char>(b[b.size() - 2]) | (static_cast<unsigned char>(b.back()) << 8);
    EXPECT_EQ(sum, 10964);
}

TEST(ObjFramesTest, DecodesFieldsAndShortPayloads) {
    KoObjData::KoFrame fixup(KoObjData::Fixup, 16);
    // The fixup payload as decoded: position (4 bytes), location as two letters, reference type as
    // a letter and a zero, offset (4) and reference number (4), all little-endian, so 0x78 0x56
    // 0x34 0x12 reads as 0x12345678.
    const unsigned char bytes[16] = {1, 0, 0, 0, 'd', '2', 'V', 0, 5, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    memcpy(fixup.payload.get(), bytes, 16);
    KoFrameFields f = KoDecodeFrame(fixup);
    EXPECT_TRUE(f.complete);
    EXPECT_EQ(f.position, 1u);
    EXPECT_EQ(f.loc, KoObjData::Data16);
    EXPECT_EQ(f.refTyp, KoObjData::RefValue);
    EXPECT_EQ(f.off, 5u);
    EXPECT_EQ(f.refNo, 0x12345678u);

    KoObjData::KoFrame text(KoObjData::Text, 9);  // RefNo, Id, then a name claiming 0xFFFF characters
    const unsigned char t[9] = {1, 0, 0, 0, 2, 0, 0xFF, 0xFF, 'a'};
    memcpy(text.payload.get(), t, 9);
    // A name length that runs past the payload gives the bytes that are there and sets complete to
    // false; the text after it stays empty.
    f = KoDecodeFrame(text);
    EXPECT_FALSE(f.complete);
    EXPECT_EQ(f.name, "a");
    EXPECT_EQ(f.text, "");
}

TEST(ObjFramesTest, TextLineFeeds) {
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"a/nb", "a\nb"}, {"/nnext", "\nnext"}, {"//n", "/\n"}, {"/nn", "\nn"}, {"a/", "a/"}, {"", ""},
    };
    KoTempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "t.obj";
        KoObjData obj(path.c_str());
        ASSERT_TRUE(obj.OpenWrite());
        obj.WriteTxtData(1, 2, "n", c.in);
        ASSERT_TRUE(obj.Close());
        const auto frames = kotest::ReadFrames(path);
        ASSERT_EQ(frames.size(), 1u);
        const std::string& p = frames[0].payload;
        // Payload: RefNo (4 bytes), Id (2), name length (2), the name "n", the text length at
        // offset 9, and the text from offset 11. Only the low byte of the length is compared,
        // which is enough for these short texts.
        ASSERT_GE(p.size(), 11u);
        EXPECT_EQ(static_cast<size_t>(static_cast<unsigned char>(p[9])), c.out.size()) << c.in;
        EXPECT_EQ(p.substr(11), c.out) << c.in;
    }
}

TEST(ObjFramesTest, VersionRule) {
    const struct {
        unsigned char v[4];
        bool valid;
    } cases[] = {
        {{2, 7, 0, 0}, true},  {{2, 6, 255, 255}, true}, {{1, 200, 9, 9}, true}, {{0, 0, 0, 0}, true},
        {{2, 7, 0, 1}, false}, {{3, 0, 0, 0}, false},    {{2, 8, 0, 0}, false},  {{2, 7, 1, 0}, false},
    };
    for (const auto& c : cases) {
        KoObjData::FrameVersionInfo v;
        for (int i = 0; i < 4; ++i)
            v.num[i] = c.v[i];
        EXPECT_EQ(KoObjData::ValidFrameVersion(v), c.valid)
            << int(c.v[0]) << "." << int(c.v[1]) << "." << int(c.v[2]) << "." << int(c.v[3]);
    }
}

TEST(ObjFramesTest, ModulName) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Src\\Main.KAS", "main.kas"},
        {"lib/Sub/X.OBJ", "x.obj"},
        {"D:Name.Kas", "name.kas"},
        {"plain", "plain"},
        {"", ""},
        {"dir/", ""},
    };
    for (const auto& c : cases) {
        char buf[260];
        EXPECT_STREQ(KoObjData::ModulName(buf, c.path), c.name) << c.path;
    }
    char buf[260];
    const std::string longName(400, 'A');
    // The result is cut to 259 characters, so it fits the 260-byte buffer with its terminator.
    EXPECT_EQ(std::string(KoObjData::ModulName(buf, longName.c_str())), std::string(259, 'a'));
}

TEST(ObjFramesTest, OpenAndWriteFailures) {
    // An empty name throws 8004 from OpenRead and also throws from OpenWrite, while a missing file
    // only gives false.
    KoObjData none("");
    try {
        none.OpenRead();
        FAIL();
    } catch (const KoError& e) {
        EXPECT_EQ(std::string(e.what()), " Error 8004: No file name or file name is invalid!(OpenRead)");
    }
    EXPECT_THROW(none.OpenWrite(), KoError);

    KoTempDir dir;
    KoObjData missing((dir / "missing.obj").c_str());
    EXPECT_FALSE(missing.OpenRead());
    // A folder fails both opens with false instead of throwing.
    KoObjData folder(dir.path().c_str());  // a folder is no object file
    EXPECT_FALSE(folder.OpenRead());
    EXPECT_FALSE(folder.OpenWrite());
    // Close on a file that was never opened succeeds, and ReadFrame on it gives EndOfInput instead
    // of throwing.
    EXPECT_TRUE(missing.Close());
    EXPECT_EQ(missing.ReadFrame()->type, KoObjData::EndOfInput);

    // Writers on a file that is not open for writing report their own names.
    KoObjData closed("main.obj");
    // The reported name differs from the method for WriteExtTyp (WriteTyp) and WriteTxtEnd
    // (WriteTextEnd).
    const struct {
        void (*write)(KoObjData&);
        const char* name;
    } writes[] = {
        {[](KoObjData& o) { o.WriteModBegin("x.kas"); }, "WriteModBegin"},
        {[](KoObjData& o) { o.WriteCode(nullptr, 0); }, "WriteCode"},
        {[](KoObjData& o) { o.WriteData(nullptr, 0); }, "WriteData"},
        {[](KoObjData& o) { o.WriteExtTyp(KoParserIds::Word, 0); }, "WriteTyp"},
        {[](KoObjData& o) { o.WriteTxtEnd(); }, "WriteTextEnd"},
        {[](KoObjData& o) { o.WriteFrame(KoObjData::Comment, nullptr, 0); }, "WriteFrame"},
    };
    for (const auto& w : writes) {
        try {
            w.write(closed);
            ADD_FAILURE() << w.name;
        } catch (const KoError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("main.obj Error 8001: Unable to access the file!(") + w.name + ")");
        }
    }
}

// A file is written beside its name and takes it when closed whole; one
// that is never closed stands under its backup name, the old file untouched
// (the librarian changes libraries in place this way).
TEST(ObjFramesTest, OnlyAClosedFileTakesItsName) {
    KoTempDir dir;
    const std::string path = dir / "main.obj";
    WriteBytes(path, "old");
    {
        KoObjData obj(path.c_str());
        ASSERT_TRUE(obj.OpenWrite());
        // Until Close the bytes go to main.~bj, so main.obj still reads "old" here.
        obj.WriteModEnd();
        EXPECT_EQ(ReadBytes(path), "old");
    }
    // Ending the object without Close leaves the new frame under main.~bj and main.obj untouched.
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(ReadBytes(dir / "main.~bj"), std::string("\x01\x42\0\0\0\0\0\0", 8));
    KoObjData obj(path.c_str());
    ASSERT_TRUE(obj.OpenWrite());
    obj.WriteModEnd();
    // After Close the new bytes replace the old file under its own name.
    EXPECT_TRUE(obj.Close());
    EXPECT_EQ(ReadBytes(path), std::string("\x01\x42\0\0\0\0\0\0", 8));
}

// Bytes that cannot be written show at the latest when the file is closed.
TEST(ObjFramesTest, CloseReportsAFailedWrite) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    KoObjData obj("/dev/full");
    ASSERT_TRUE(obj.OpenWrite());
    // The write itself does not fail yet; only flushing at Close reaches the device.
    obj.WriteModEnd();  // small enough to stay in the stream's buffer
    EXPECT_FALSE(obj.Close());
    // A second Close has nothing open, so it succeeds.
    EXPECT_TRUE(obj.Close());  // nothing open any more
}

// Random cuts and flipped bytes never crash the reader: every frame either
// reads whole or gives 8002/8003.
TEST(ObjFramesTest, DamagedFilesNeverCrashTheReader) {
    const std::string golden = ReadHexFixture(kAllFrames);
    KoTempDir dir;
    const std::string path = dir / "d.obj";
    // The fixed seed makes the 400 rounds the same on every run.
    std::mt19937 rng(1234);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = golden;
        // Even rounds cut the file at a random length from 0 to its full size, and odd rounds
        // overwrite one to three random bytes.
        if (round % 2 == 0) {
            bytes.resize(rng() % (golden.size() + 1));
        } else {
            for (int flips = 1 + rng() % 3; flips > 0; --flips)
                bytes[rng() % bytes.size()] = static_cast<char>(rng() & 0xFF);
        }
        WriteBytes(path, bytes);
        KoObjData obj(path.c_str());
        ASSERT_TRUE(obj.OpenRead());
        uint64_t total = 0;
        try {
            for (auto f = obj.ReadFrame(); f->type != KoObjData::EndOfInput; f = obj.ReadFrame()) {
                // Every frame read must fit in the bytes that exist, so the reader never returns a
                // frame that reaches past the end.
                total += 8 + f->length;
                ASSERT_LE(total, bytes.size());
            }
        } catch (const KoError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.find("8002") != std::string::npos || what.find("8003") != std::string::npos)
                << what;
        }
        // Interpret must also return on the damaged file; its result does not matter here.
        EXPECT_TRUE(obj.Interpret((dir / "d.txt").c_str()) || true);
    }
}

}  // namespace

namespace {

TEST(ObjFramesTest, FrameNames) {
    // Every frame the hand-written file holds has its name; an end frame is
    // named after its begin frame.
    KoTempDir tmp;
    const std::string path = tmp / "all.obj";
    WriteBytes(path, ReadHexFixture(kAllFrames));
    const std::vector<kotest::FrameCopy> frames = kotest::ReadFrames(path);
    ASSERT_FALSE(frames.empty());
    for (const kotest::FrameCopy& f : frames) {
        const std::string name = KoFrameName(f.type);
        EXPECT_FALSE(name.empty()) << std::hex << f.type;
        // For each begin frame, the frame kEndOffset above it must have the same name with END in
        // place of BEGIN.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "BEGIN") == 0)
            EXPECT_EQ(std::string(KoFrameName(f.type + KoObjData::kEndOffset)),
                      name.substr(0, name.size() - 5) + "END");
    }
    EXPECT_STREQ(KoFrameName(KoObjData::VersionInfo), "VERSIONINFO");
    EXPECT_STREQ(KoFrameName(KoObjData::ExtendedTyp), "EXTENDEDTYP");
    // EndOfInput and unknown types get an empty name.
    EXPECT_STREQ(KoFrameName(KoObjData::EndOfInput), "");
    EXPECT_STREQ(KoFrameName(0x4300), "");
}

}  // namespace

namespace {

TEST(ObjFramesTest, FramesWrittenToAStream) {
    // The frames go to the caller's stream byte for byte; a stream that
    // fails gives 8001 naming the default path.
    std::ostringstream out;
    KoObjData obj("main.obj");
    // With a stream, the bytes go to it, and the name is only used in messages.
    ASSERT_TRUE(obj.OpenWrite(out));
    obj.WriteModEnd();
    EXPECT_TRUE(obj.Close());
    EXPECT_EQ(out.str(), std::string("\x01\x42\x00\x00\x00\x00\x00\x00", 8));

    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    // A stream already in a bad state makes OpenWrite return false. The next writer then throws
    // 8001 under the given name, and Close returns false.
    EXPECT_FALSE(obj.OpenWrite(broken));
    try {
        obj.WriteModEnd();
        ADD_FAILURE() << "no error";
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), "main.obj Error 8001: Unable to access the file!(WriteModEnd)");
    }
    EXPECT_FALSE(obj.Close());
}

// A stream buffer that takes `room` bytes and then refuses, as a full disk.
class FullAfter : public std::streambuf {
public:
    explicit FullAfter(size_t room) : room_(room) {}

protected:
    int_type overflow(int_type c) override {
        if (room_ == 0) return traits_type::eof();
        --room_;
        return traits_type::not_eof(c);
    }

private:
    // Bytes still accepted, counted down to zero.
    size_t room_;
};

TEST(ObjFramesTest, OneMessageForAnOutputThatStopsTakingBytes) {
    FullAfter full(100);
    std::ostream out(&full);
    KoObjData obj("main.obj");
    ASSERT_TRUE(obj.OpenWrite(out));
    int errors = 0;
    const std::string code(40, 'c');
    for (int i = 0; i < 1000; ++i) {
        // Each Code frame is 8 + 40 = 48 bytes, so the room runs out within the third frame (3 ×
        // 48 = 144 > 100). Only one KoError comes out of all 1000 calls, and from then on
        // WriteFailed stays true.
        try {
            obj.WriteCode(reinterpret_cast<const unsigned char*>(code.data()), static_cast<uint32_t>(code.size()));
        } catch (const KoError& e) {
            ++errors;
            EXPECT_STREQ(e.what(), "main.obj Error 8001: Unable to access the file!(WriteCode)");
        }
    }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(obj.WriteFailed());
    EXPECT_FALSE(obj.Close());
    // A new output starts without the old failure.
    std::ostringstream good;
    // A new OpenWrite starts with WriteFailed cleared, and Close on it succeeds.
    ASSERT_TRUE(obj.OpenWrite(good));
    obj.WriteModEnd();
    EXPECT_FALSE(obj.WriteFailed());
    EXPECT_TRUE(obj.Close());
}

}  // namespace
