/*
 * Checks what KoLinker::Link sets up for a run before any module is read. That covers limits from
 * the [Limits] section of the definition file, the 8-bit shared-text switch, the lists and
 * data-block size chosen by the target, the definition module, the scratch file, and how warnings
 * and errors are reported. The LinkTest fixture works in a temp folder that ScopedWorkDir makes
 * current. Some tests build extra KoLinker objects to compare two runs side by side. The fifth
 * argument of Link picks the 16-bit target, as Link16 and Link8 show.
 */
#include "toolchain/link/linkrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/messages.h"
#include "tests/kit/logcapture.h"
#include "tests/link/linkfixture.h"
#include "toolchain/link/modulereader.h"

namespace {

using kotest::ErrorLine;
using kotest::Task;
using kotest::WriteObject;

using LinkRunTest = LinkTest;

// The list paths are absolute, so only their file names are checked.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct LimitsCase {
    const char* what;
    const char* content;  // of the definition file; null for none named
    int32_t blocks;
    int32_t charsets;
};

TEST_F(LinkRunTest, LimitsComeFromTheDefinitionFile) {
    // An absent section or zero values give the defaults of 900 blocks and 210 character sets.
    // With no definition file named at all, both stay 0.
    const std::vector<LimitsCase> cases = {
        {"no [Limits]", "[Project]\nProjectNumber=4\n", 900, 210},
        {"zero means the default", "[Limits]\nMaxBlocks=0\nMaxCharsets=0\n", 900, 210},
        {"given", "[Limits]\nMaxBlocks=1200\nMaxCharsets=12\n", 1200, 12},
        {"missing file", nullptr, 0, 0},
    };
    int n = 0;
    for (const LimitsCase& c : cases) {
        // Each case gets its own file name, so a file left from an earlier case is never read.
        const std::string def = "l" + std::to_string(n++) + ".def";
        if (c.content) dir.Write(def, c.content);
        // A fresh linker per case, so no limits carry over from a previous run.
        KoLinker run(nullptr, nullptr);
        // The limits are read whether or not the definition file is used.
        run.Link("out.bin", c.content ? def.c_str() : nullptr, nullptr, false, true, false, false, false);
        EXPECT_EQ(run.Run().statistics.blocksAvailable, c.blocks) << c.what;
        // At the start of a run, the free counts equal the available counts.
        EXPECT_EQ(run.Run().statistics.blocksFree, c.blocks) << c.what;
        EXPECT_EQ(run.Run().charsets.available, c.charsets) << c.what;
        EXPECT_EQ(run.Run().charsets.free, c.charsets) << c.what;
    }
}

TEST_F(LinkRunTest, SharedTextListsAreReadForEightBitOnly) {
    dir.Write("p.def", "[Compiler]\nOptTxtLst08=1\n");
    Link16("p.def");
    EXPECT_FALSE(Run().optimisedTextLists);
    // Only the 8-bit link, with the fifth argument false, honours OptTxtLst08.
    linker.Link("out.bin", "p.def", nullptr, false, false, false, false, false);
    EXPECT_TRUE(Run().optimisedTextLists);
}

TEST_F(LinkRunTest, ListsAndDataBlockFollowTheTarget) {
    Link16();
    EXPECT_TRUE(EndsWith(linker.LinkerList(), "/kolnk16.ini")) << linker.LinkerList();
    EXPECT_TRUE(EndsWith(linker.AssemblerList(), "/koasm16.ini")) << linker.AssemblerList();
    // The 16-bit target uses 512-byte data blocks and the 8-bit target uses 256.
    EXPECT_EQ(linker.DataBlockCapacity(), 512u);
    EXPECT_NE(Run().blockEncoder, nullptr);

    KoLinker eight(nullptr, nullptr);
    eight.Link("out.bin", nullptr, nullptr, false, false, false, false, false);
    EXPECT_TRUE(EndsWith(eight.LinkerList(), "/kolnk08.ini"));
    EXPECT_TRUE(EndsWith(eight.AssemblerList(), "/koasm08.ini"));
    EXPECT_EQ(eight.DataBlockCapacity(), 256u);

    // The 16-bit linker list is named explicitly for a 16-bit link. The name is kept as given, but
    // the capacity is 256, not the 512 of the default 16-bit setup.
    KoLinker named(linker.LinkerList().c_str(), nullptr);
    named.Link("out.bin", nullptr, nullptr, false, true, false, false, false);
    EXPECT_EQ(named.LinkerList(), linker.LinkerList());
    EXPECT_EQ(named.DataBlockCapacity(), 256u);

    // A list that cannot be read is the encoder's error.
    EXPECT_NE(ErrorLine([] { KoLinker broken("none.ini", nullptr); }).find("Error 406"), std::string::npos);
}

TEST_F(LinkRunTest, DefinitionSwitchWithoutFileMeansNone) {
    // The switch asks for the definition file but no name is given, so the run acts as if it had
    // none and no module is added.
    linker.Link("out.bin", nullptr, "out.crf", true, true, false, false, true);
    EXPECT_FALSE(Run().useDefinitionFile);
    EXPECT_EQ(Run().definitionModule, nullptr);
    EXPECT_EQ(Table().ModuleCount(), 0u);
    // An empty name counts as no name.
    linker.Link("out.bin", "", "out.crf", true, true, false, false, true);
    EXPECT_FALSE(Run().useDefinitionFile);
}

TEST_F(LinkRunTest, DefinitionFileHasAModuleWhenUsed) {
    dir.Write("Proj.DEF", "[Limits]\nMaxBlocks=5\n");
    Link16("Proj.DEF", true);
    EXPECT_TRUE(Run().useDefinitionFile);
    ASSERT_NE(Run().definitionModule, nullptr);
    // The module name is lower-cased, while the .kvf name keeps the case of the definition file's
    // base name.
    EXPECT_EQ(Run().definitionModule->name, "proj.def");
    EXPECT_EQ(Run().definitionFile.VarFileName(), "Proj.kvf");
    // MaxBlocks from the used definition file becomes the block limit.
    EXPECT_EQ(Run().statistics.blocksAvailable, 5);
}

TEST_F(LinkRunTest, ScratchFileIsUniqueAndNeverInTheWorkingFolder) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Task(o, 1, "_main()", "\x11\x22"); });
    WriteObject("b.obj", "b.kas", [](KoObjData& o) { Task(o, 1, "_other()", "\x33\x44\x55"); });
    // A second linker with its own run shows that scratch files are separate per run.
    KoLinker second(nullptr, nullptr);
    Link16();
    second.Link("two.bin", nullptr, nullptr, false, true, false, false, false);
    linker.ReadModule("a.obj");
    second.ReadModule("b.obj");
    // The two runs' scratch files have different names, neither is the fixed name in the working
    // folder, and no file exists at the name even while its data can still be read back.
    EXPECT_NE(Run().temp.Name(), second.Run().temp.Name());
    EXPECT_FALSE(dir.Exists("~PLTLNK.TMP"));
    EXPECT_FALSE(std::filesystem::exists(Run().temp.Name()));
    EXPECT_EQ(DataOf(*Item("_main()")), "\x11\x22");
    const KoLinkItem& other = *second.Run().table.FindName("_other()");
    std::string bytes(other.dataLength, '\0');
    ASSERT_TRUE(second.Run().temp.Read(other.dataPosition, other.dataLength,
                                       reinterpret_cast<unsigned char*>(bytes.data())));
    EXPECT_EQ(bytes, "\x33\x44\x55");
    // A new run starts with an empty scratch file.
    Link16();
    // Linking again resets the run, so its scratch file is no longer open.
    EXPECT_FALSE(Run().temp.IsOpen());
}

TEST_F(LinkRunTest, WarningsGoToTheLogAndAreCounted) {
    KoLogCapture log;
    // A warning given with a linker is counted on that run's reporter. With nullptr it is only
    // logged, so the count below is 1.
    KoLinker::Warning(&linker, kMsgLinkTaskNotLinked, "_idle()", "a.kas");
    KoLinker::Warning(nullptr, kMsgLinkTaskNotLinked, "_x()", "b.kas");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"a.kas Warning 9019: Task is not linked!(_idle())",
                                                     "b.kas Warning 9019: Task is not linked!(_x())"}));
    EXPECT_EQ(Run().reporter.Warnings(), 1);
    // Error formats the same kind of line and throws it rather than logging it.
    EXPECT_EQ(ErrorLine([] { KoLinker::Error(nullptr, kMsgLinkNoBinFile, "ReadModul", "x.obj"); }),
              "x.obj Error 9001: BIN file not defined!(ReadModul)");
}

}  // namespace
