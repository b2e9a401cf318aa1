/*
 * Checks the text listing that KoObjData::Interpret writes for an object file or library: the
 * golden listing of a two-module library, the listing of an empty file, how code bytes are split
 * into rows, whole text and variable payloads, and what happens with damaged, missing or
 * unwritable files. Most tests build their input with WriteBytes or the KoObjData writers. They
 * then compare the listing body, which BodyLines takes from after the header, with expected lines.
 * Messages go to KoLogCapture, so tests can also check the exact log text.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/filestatus.h"
#include "support/xlog.h"
#include "tests/kit/logcapture.h"
#include "tests/kit/tempdir.h"
#include "tests/link/objtestfiles.h"
#include "toolchain/link/koobjdata.h"

namespace {

using kotest::ReadBytes;
using kotest::ReadHexFixture;
using kotest::WriteBytes;

// The fixture root comes from the KO_FIXTURES build definition, and every input of this file lives
// under its link folder.
const std::string kFixtures = std::string(KO_FIXTURES) + "/link";

// Pins the clock for one test and lets it go afterwards.
class PinnedClock {
public:
    // Sets SOURCE_DATE_EPOCH, overwriting any value, so the time shown in the listing is fixed.
    // The destructor removes it again so later tests see the real clock.
    explicit PinnedClock(const char* epoch) { setenv("SOURCE_DATE_EPOCH", epoch, 1); }
    ~PinnedClock() { unsetenv("SOURCE_DATE_EPOCH"); }
};

void SetFileTime(const std::string& path, time_t t) {
    // Access and modification time are both set to t seconds. ASSERT_EQ in a void helper only
    // returns from the helper, so the calling test keeps running after a failure here.
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimes(path.c_str(), tv), 0);
}

// The lines behind the header (its two closing empty lines left out).
std::vector<std::string> BodyLines(const std::string& listing) {
    std::vector<std::string> lines;
    std::istringstream in(listing);
    std::string line;
    // Counts the 96-dash rules; the header ends at the second one.
    int rules = 0;
    while (std::getline(in, line)) {
        if (rules < 2) {
            if (line == std::string(96, '-')) ++rules;
            // The two lines after the second rule are still header and are dropped, so the result
            // starts with the first listed frame.
            if (rules == 2) {
                std::getline(in, line);
                std::getline(in, line);
            }
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(ObjDumpTest, TwoModuleLibraryMatchesGoldenListing) {
    PinnedClock clock("1700000000");
    KoLogCapture log;
    KoTempDir dir;
    const std::string lib = dir / "system.lib";
    // The library is the every-frame module followed by a second module, joined byte for byte.
    WriteBytes(lib, ReadHexFixture(kFixtures + "/allframes/allframes.hex") +
                        ReadHexFixture(kFixtures + "/twomodules/second.hex"));
    SetFileTime(lib, 2000000000);  // later than the pinned clock: shown as the clock's time

    KoObjData obj(lib.c_str());
    EXPECT_TRUE(obj.Interpret());
    std::string expected = ReadBytes(kFixtures + "/twomodules/expected.txt");
    const std::string marker = "@SOURCEFILE@";
    // The golden file holds @SOURCEFILE@ where the listing shows the library's full path, which
    // changes with each temp folder. Only the first occurrence is replaced.
    expected.replace(expected.find(marker), marker.size(), KoFileStatus::Query(lib.c_str()).fullPath);
    // Interpret with no argument writes the listing beside the input under the same stem with
    // .txt, so system.lib gives system.txt.
    EXPECT_EQ(ReadBytes(dir / "system.txt"), expected);
    // A run without problems logs nothing.
    EXPECT_EQ(log.Text(), "");
}

TEST(ObjDumpTest, EmptyFileGivesHeaderAndEnd) {
    KoTempDir dir;
    WriteBytes(dir / "e.obj", "");
    KoObjData obj((dir / "e.obj").c_str());
    // An empty input is not an error: the listing still has its header, then one blank line and
    // the end marker.
    EXPECT_TRUE(obj.Interpret((dir / "listing.txt").c_str()));
    const std::string text = ReadBytes(dir / "listing.txt");
    EXPECT_EQ(BodyLines(text), (std::vector<std::string>{"", "/* EOF */"}));
    EXPECT_NE(text.find("TOOL      : NARV OBJ-Reader V2.70\n"), std::string::npos);
}

// Each case lists the rows expected inside the CODE block. A row holds at most 24 bytes and starts
// with the decimal offset of its first byte in ten digits, so 30 bytes give a full row at
// 0000000000 and six bytes at 0000000024. The other cases show that a 0x1b byte starts a new row
// with the byte after it, and that no bytes give no rows.
TEST(ObjDumpTest, ByteRows) {
    const struct {
        std::vector<unsigned char> bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {std::vector<unsigned char>(30, 0x11),
         {"0000000000: 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11",
          "0000000024: 11 11 11 11 11 11"}},
        {{0x1b, 0x1b, 0x1b}, {"0000000000: 1b 1b", "0000000002: 1b"}},
        {{0x05, 0x1b, 0x07}, {"0000000000: 05", "0000000001: 1b 07"}},
        {{0x1b, 0x1b, 0x1b, 0x1b}, {"0000000000: 1b 1b", "0000000002: 1b 1b"}},
        {{}, {}},
    };
    KoTempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "c.obj";
        {
            KoObjData obj(path.c_str());
            ASSERT_TRUE(obj.OpenWrite());
            // Zero bytes still make a CODE frame, listed as Len:0000000000 with an empty block.
            obj.WriteCode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
            ASSERT_TRUE(obj.Close());
        }
        KoObjData obj(path.c_str());
        ASSERT_TRUE(obj.Interpret());
        std::vector<std::string> expected = {
            "CODE Len:" + std::string(10 - std::to_string(c.bytes.size()).size(), '0') +
            std::to_string(c.bytes.size()) + " {"};
        for (const std::string& row : c.rows)
            expected.push_back("   " + row);
        expected.insert(expected.end(), {"   }", "", "/* EOF */"});
        EXPECT_EQ(BodyLines(ReadBytes(dir / "c.txt")), expected);
    }
}

TEST(ObjDumpTest, LongTextAndVariableAreListedWhole) {
    KoTempDir dir;
    const std::string path = dir / "v.obj";
    const std::string text(300, 'x');
    const std::vector<unsigned char> data(200, 0xab);
    {
        KoObjData obj(path.c_str());
        ASSERT_TRUE(obj.OpenWrite());
        // 300 characters and 200 bytes are both more than one 24-byte code row; the test checks
        // that texts and variables are not wrapped.
        obj.WriteTxtData(1, 2, "t", text.c_str());
        obj.WriteVarData(3, "v", data.data(), 200);
        ASSERT_TRUE(obj.Close());
    }
    KoObjData obj(path.c_str());
    ASSERT_TRUE(obj.Interpret());
    const std::vector<std::string> lines = BodyLines(ReadBytes(dir / "v.txt"));
    ASSERT_GE(lines.size(), 6u);
    // RefNo is shown in ten digits and Id in five.
    EXPECT_EQ(lines[0], "TEXT RefNo:0000000001 Id:00002 Name:t {");
    EXPECT_EQ(lines[1], "   " + text);
    EXPECT_EQ(lines[3], "VARIABLE RefNo:0000000003 Name:v {");
    // All 200 bytes sit on one row, each followed by a space.
    std::string row = "   ";
    for (int i = 0; i < 200; ++i)
        row += "ab ";
    EXPECT_EQ(lines[4], row);
}

TEST(ObjDumpTest, DamagedFrameEndsListingWithMessage) {
    KoLogCapture log;
    KoTempDir dir;
    std::string bytes = ReadHexFixture(kFixtures + "/allframes/allframes.hex");
    // Flips one bit of the module name in the second frame, so that frame's sum no longer matches.
    bytes[20] ^= 0x01;
    const std::string path = dir / "bad.obj";
    WriteBytes(path, bytes);
    KoObjData obj(path.c_str());
    // Interpret turns the read error into false and logs the KoError text instead of throwing.
    EXPECT_FALSE(obj.Interpret());
    EXPECT_EQ(log.Text(), path + " Error 8002: Frame with checksum error!(ReadFrame)\n");
    // The listing of a file that could not be read whole is the report of
    // that file: it stays where it was asked for, up to the bad frame.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.~xt"));
    // The listing keeps the first frame and ends with blank lines and the end marker where reading
    // stopped.
    EXPECT_EQ(BodyLines(ReadBytes(dir / "bad.txt")),
              (std::vector<std::string>{"VERSIONINFO {2.7.0.0}", "", "", "/* EOF */"}));
}

// Each failure gives false and leaves its line in the message log: 8001
// naming the file that failed.
TEST(ObjDumpTest, MissingFilesGiveFalse) {
    KoTempDir dir;
    const std::string none = dir / "none.obj";
    const std::string noDir = dir / "no/such/dir/x.txt";
    KoLogCapture log;
    KoObjData missing(none.c_str());
    EXPECT_FALSE(missing.Interpret());
    KoObjData obj(none.c_str());
    // Output under a folder that does not exist also gives 8001, this time naming the output path.
    EXPECT_FALSE(obj.Interpret(noDir.c_str()));
    KoObjData unnamed("");
    // With an empty input name the message starts with the space that follows the empty name.
    EXPECT_FALSE(unnamed.Interpret((dir / "x.txt").c_str()));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               none + " Error 8001: Unable to access the file!(Interpret)",
                               noDir + " Error 8001: Unable to access the file!(Interpret)",
                               " Error 8001: Unable to access the file!(Interpret)",
                           }));
    // The listing of the missing file reports it with its header.
    EXPECT_NE(ReadBytes(dir / "none.txt").find("OBJ-Reader"), std::string::npos);
}

// The listing never replaces the file it lists, and output that cannot be
// written gives false.
TEST(ObjDumpTest, ListingOverItsObjectOrOnAFullDeviceFails) {
    KoTempDir dir;
    const std::string golden = ReadHexFixture(kFixtures + "/allframes/allframes.hex");
    const std::string path = dir / "main.txt";
    // The object is stored under a .txt name, so the default listing path is the object itself.
    WriteBytes(path, golden);
    KoObjData self(path.c_str());
    EXPECT_FALSE(self.Interpret());
    // A path spelled differently with ./ is refused too, so the check does not just compare the
    // strings.
    EXPECT_FALSE(self.Interpret((dir / "./main.txt").c_str()));
    // Both refusals leave the object's bytes unchanged.
    EXPECT_EQ(ReadBytes(path), golden);

    // /dev/full opens but fails every write, so Interpret must return false when the listing
    // cannot be written.
    if (std::filesystem::exists("/dev/full")) {
        KoObjData obj(path.c_str());
        EXPECT_FALSE(obj.Interpret("/dev/full"));
    }
}

}  // namespace
