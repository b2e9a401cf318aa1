// The assembler run: instruction lists, the default list and data-block
// size, missing sources, the end of the source, failed runs, reports, and
// the sources a statement inserts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/messages.h"
#include "support/modulepath.h"
#include "tests/asm/asmtestkit.h"

namespace {

// Reads the object file back as (type, payload) pairs.
std::vector<std::pair<uint32_t, std::string>> Frames(const std::string& path) {
    // Reads frames until EndOfInput. A file that cannot be opened yields an empty list, so counts
    // made from it come out zero.
    std::vector<std::pair<uint32_t, std::string>> frames;
    KoObjData obj(path.c_str());
    if (!obj.OpenRead()) return frames;
    for (;;) {
        std::unique_ptr<KoObjData::KoFrame> frame = obj.ReadFrame();
        if (frame->type == KoObjData::EndOfInput) break;
        frames.emplace_back(frame->type,
                            std::string(reinterpret_cast<const char*>(frame->payload.get()), frame->length));
    }
    return frames;
}

size_t CountFrames(const std::string& path, uint32_t type) {
    size_t n = 0;
    for (const auto& frame : Frames(path))
        if (frame.first == type) ++n;
    return n;
}

// The entries show how values become items. "one" has three words, giving count 3 and types "bwd".
// "rep" gives count 255. The unknown word "other" is dropped, so "odd" keeps one entry. "THREE" is
// found as "three", and list entries get id 0.
TEST(AsmRunTest, InstructionListEntriesAndLetters) {
    KoTempDir dir;
    dir.Write("list.ini",
              "[NARV]\n"
              "cmd000=one byte, word, dword\n"
              "cmd001=two sadr ladr sref lref\n"
              "cmd002=THREE ofs procnr cstr\n"
              "cmd003=many rep word\n"
              "cmd004=odd other, word\n"
              "cmd005=bad #5 word\n"
              "cmd007=never word\n"
              "[Variable]\n"
              "var000=BINA word word byte\n");
    KoAsm as((dir / "list.ini").c_str());
    const struct {
        const char* name;
        uint16_t count;
        const char* types;
    } entries[] = {{"one", 3, "bwd"}, {"two", 4, "slll"}, {"three", 3, "opc"}, {"many", 255, "w"}, {"odd", 1, "w"}};
    for (const auto& e : entries) {
        const KoCmdItem* item = as.FindCmd(e.name);
        ASSERT_NE(item, nullptr) << e.name;
        EXPECT_EQ(item->count, e.count) << e.name;
        EXPECT_EQ(item->types, e.types) << e.name;
        EXPECT_EQ(item->id, 0u);
    }
    // A number ends the value without an entry; reading stops at the first missing key.
    EXPECT_EQ(as.FindCmd("bad"), nullptr);
    EXPECT_EQ(as.FindCmd("never"), nullptr);
    // The keywords come first.
    EXPECT_EQ(as.FindCmd("global")->id, KoParserIds::Global);
    // Entries of the [Variable] section go to a separate table, looked up by FindVar.
    ASSERT_NE(as.FindVar("bina"), nullptr);
    EXPECT_EQ(as.FindVar("bina")->types, "wwb");
    // An instruction list named explicitly gives a data-block size of 256.
    EXPECT_EQ(as.DataBlockSize(), 256u);
}

// Constructing from a bad list throws KoError. A malformed entry yields 3050, quoting its key and
// value. A missing file yields 3051, naming its path.
TEST(AsmRunTest, InstructionListErrors) {
    KoTempDir dir;
    dir.Write("list.ini", "[NARV]\ncmd000=moveAD word, sadr\ncmd001=bad word!\n");
    try {
        KoAsm as((dir / "list.ini").c_str());
        ADD_FAILURE() << "no error";
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), " Error 3050: Invalid definition of an instruction in INI file!(Error: cmd001=bad word!)");
    }
    const std::string missing = dir / "none.ini";
    try {
        KoAsm as(missing.c_str());
        ADD_FAILURE() << "no error";
    } catch (const KoError& e) {
        EXPECT_EQ(e.what(), " Error 3051: Unable to read INI file!(" + missing + ")");
    }
}

TEST(AsmRunTest, DefaultListAndDataBlockSize) {
    KoAsmBench bench;
    bench.dir.Write("prog.kas", "x EQU #1\n");
    {
        KoAsm wide;
        // The fifth argument picks the default list. True gives the 16-bit list and a data-block
        // size of 512.
        EXPECT_TRUE(wide.Compile((bench.dir / "prog.kas").c_str(), (bench.dir / "prog.obj").c_str(), nullptr, true,
                                 true, false, false));
        EXPECT_EQ(wide.DataBlockSize(), 512u);
        EXPECT_NE(wide.InstructionList().find("/koasm16.ini"), std::string::npos);
        // A later run of the same object keeps the list.
        EXPECT_TRUE(wide.Compile((bench.dir / "prog.kas").c_str(), (bench.dir / "prog.obj").c_str(), nullptr, true,
                                 false, false, false));
        EXPECT_EQ(wide.DataBlockSize(), 512u);
    }
    {
        KoAsm narrow;
        EXPECT_TRUE(narrow.Compile((bench.dir / "prog.kas").c_str(), (bench.dir / "prog.obj").c_str(), nullptr,
                                   true, false, false, false));
        EXPECT_EQ(narrow.DataBlockSize(), 256u);
        EXPECT_NE(narrow.InstructionList().find("/koasm08.ini"), std::string::npos);
    }
    {
        KoAsm given(KoModuleDir(reinterpret_cast<const void*>(&KoAsmTypeWords)).append("koasm16.ini").c_str());
        EXPECT_TRUE(given.Compile((bench.dir / "prog.kas").c_str(), (bench.dir / "prog.obj").c_str(), nullptr,
                                  true, true, false, false));
        // Naming the 16-bit list explicitly still gives 256, so 512 comes only with the default
        // 16-bit choice.
        EXPECT_EQ(given.DataBlockSize(), 256u);
    }
    // DBLOCK of 512 words fits the kit's 16-bit terminal only.
    KoAsmOptions narrow;
    narrow.wide = false;
    EXPECT_TRUE(bench.Run("prog.kas", "DBLOCK d[#512]:WORD\n").ok);
    // A null source reruns the file already written. The same DBLOCK of 512 words fails with the
    // 8-bit list.
    EXPECT_FALSE(bench.Run("prog.kas", nullptr, "prog.obj", narrow).ok);
}

// XDG_CONFIG_HOME points at a folder whose kovra/mine.ini defines "there". Finding "here" shows
// that a bare list name is taken from the working folder. The environment and the folder are
// restored afterwards.
TEST(AsmRunTest, BareListNameMeansTheWorkingFolder) {
    KoTempDir work, config;
    work.Write("mine.ini", "[NARV]\ncmd000=here word\n");
    config.Write("kovra/mine.ini", "");
    std::filesystem::create_directories(config / "kovra");
    config.Write("kovra/mine.ini", "[NARV]\ncmd000=there word\n");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(work.path().c_str()), 0);
    {
        KoAsm as("mine.ini");
        EXPECT_NE(as.FindCmd("here"), nullptr);
        EXPECT_EQ(as.FindCmd("there"), nullptr);
    }
    EXPECT_EQ(chdir(cwd), 0);
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// A missing source is thrown rather than logged, and neither the object file nor the temporary
// ".~bj" file is created.
TEST(AsmRunTest, MissingSourceLeavesAsExceptionAndWritesNothing) {
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("none.kas", nullptr);
    EXPECT_TRUE(result.threw);
    EXPECT_EQ(result.exception, " Error 3047: Unable to open the file!(@DIR@/none.kas)");
    EXPECT_TRUE(result.log.empty());
    EXPECT_FALSE(bench.dir.Exists("prog.obj"));
    EXPECT_FALSE(bench.dir.Exists("prog.~bj"));
}

TEST(AsmRunTest, AnOutputNamedAsTheSourceIsRefused) {
    KoAsmBench bench;
    // Writing the output over the source is refused with 3047, and the source keeps its text. With
    // a listing on, a source named prog.lst collides in the same way with the listing written
    // beside prog.obj.
    const KoAsmResult result = bench.Run("prog.kas", "x EQU #1\n", "prog.kas");
    EXPECT_TRUE(result.threw);
    EXPECT_EQ(result.exception, " Error 3047: Unable to open the file!(@DIR@/prog.kas)");
    EXPECT_EQ(bench.dir.Read("prog.kas"), "x EQU #1\n");
    KoAsmOptions listing;
    listing.listing = true;
    EXPECT_TRUE(bench.Run("prog.lst", "x EQU #1\n", "prog.obj", listing).threw);
    EXPECT_EQ(bench.dir.Read("prog.lst"), "x EQU #1\n");
}

TEST(AsmRunTest, ASyntaxErrorFailsTheRunWhileTheLinesAfterItAreAssembled) {
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas",
                                         "a PROC NOALLOCP\n"
                                         "moveAD #5 x\n"
                                         "a END\n"
                                         "b PROC NOALLOCP\n"
                                         "b END\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.log,
              std::vector<std::string>{"@DIR@/prog.kas[2,10] Error 2009: Line break or comma expected!(Token: x)"});
    // The failed run writes its frames to "prog.~bj", not "prog.obj". Both procedures end there,
    // so the lines after the error were still assembled.
    EXPECT_EQ(CountFrames(bench.dir / "prog.~bj", KoObjData::ProcEnd), 2u);
}

TEST(AsmRunTest, LastLineWithoutLineEnd) {
    KoAsmBench bench;
    // A final line with no line end is still assembled, giving one data frame.
    EXPECT_TRUE(bench.Run("prog.kas", "x EQU #1\nGLOBAL a:WORD").ok);
    EXPECT_EQ(CountFrames(bench.dir / "prog.obj", KoObjData::DataBegin), 1u);
    // Its messages name its own line.
    const KoAsmResult result = bench.Run("prog.kas", "x EQU #1\nmoveAD #1, x");
    EXPECT_EQ(result.log, std::vector<std::string>{
                              "@DIR@/prog.kas [2,0] Error 3035: Instructions only allowed within a block!(moveAD)"});
}

TEST(AsmRunTest, AnErrorAtTheEndOfABlockClosesIt) {
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas",
                                         "main PROC\n"
                                         "LOCAL x:WORD\n"
                                         "main END\n"
                                         "next PROC\n"
                                         "next END\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.log,
              std::vector<std::string>{
                  "@DIR@/prog.kas [3,5] Error 3037: Definition of local data must be terminated with ENDD!(main)"});
    // The missing ENDD is reported at main's END, which closes the block, so "next PROC" raises no
    // second error. Only one ProcEnd frame is written.
    EXPECT_EQ(CountFrames(bench.dir / "prog.~bj", KoObjData::ProcEnd), 1u);
}

TEST(AsmRunTest, ADeclarationKeepsItsNumberForItsDefinition) {
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas",
                                         "DECLARE f:PROC USES a:WORD\n"
                                         "DECLARE t:TASK\n"
                                         "GLOBAL g:WORD\n"
                                         "t TASK NOALLOCP\n"
                                         "t END\n"
                                         "f PROC NOALLOCP USES a:WORD\n"
                                         "f END\n");
    EXPECT_TRUE(result.ok) << (result.log.empty() ? "" : result.log.front());
    std::vector<std::string> begins;
    for (const auto& [type, payload] : Frames(bench.dir / "prog.obj"))
        if (type == KoObjData::ProcBegin || type == KoObjData::TaskBegin)
            begins.push_back(std::to_string(static_cast<unsigned char>(payload[0])) + " " + payload.substr(6));
    EXPECT_EQ(begins, (std::vector<std::string>{"1 t()", "0 f(Word)"}));
}

TEST(AsmRunTest, ReportsOpenWithTheHeaderAndCloseWithTheEnd) {
    KoAsmBench bench;
    KoAsmOptions reports;
    reports.map = true;
    reports.listing = true;
    EXPECT_TRUE(bench.Run("prog.kas", "x EQU #1\n", "prog.obj", reports).ok);
    for (const char* name : {"prog.map", "prog.lst"}) {
        const std::string text = bench.dir.Read(name);
        EXPECT_EQ(text.rfind(std::string(96, '-') + "\n", 0), 0u) << name;
        EXPECT_NE(text.find("TOOL      : NARV Assembler V2.70\n"), std::string::npos) << name;
        ASSERT_GE(text.size(), 11u);
        EXPECT_EQ(text.substr(text.size() - 11), "\n/* EOF */\n") << name;
    }
}

// The same KoAsm object compiles one file twice. The second run logging nothing shows that the
// extern, macro and procedure of the first run are not kept as earlier declarations.
TEST(AsmRunTest, EveryRunStartsAfresh) {
    KoAsmBench bench;
    bench.dir.Write("prog.kas", "EXTERN e:WORD\nm MACRO\nm END\nf PROC NOALLOCP\nf END\n");
    KoAsm as;
    for (int run = 0; run < 2; ++run) {
        KoLogCapture capture;
        EXPECT_TRUE(as.Compile((bench.dir / "prog.kas").c_str(), (bench.dir / "prog.obj").c_str(), nullptr, true,
                               true, false, false))
            << run;
        EXPECT_TRUE(capture.Lines().empty()) << run << " " << capture.Text();
    }
}

TEST(AsmRunTest, InsertedLinesNameTheirOwnSource) {
    KoAsmBench bench;
    // The [ret] section gives the lines that ret inserts. The error in them names "NARV" and its
    // own position, not prog.kas.
    bench.dir.Write("list.ini",
                    "[NARV]\ncmd000=ret\n"
                    "[ret]\nCMD={ret},{\\x54}\n");
    KoAsmOptions options;
    options.list = "list.ini";
    const KoAsmResult result = bench.Run("prog.kas", "main PROC\nmain END\n", "prog.obj", options);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.log,
              std::vector<std::string>{"NARV[1,7] Error 2011: Label type is not defined or instruction or keyword "
                                       "is unknown!(Token: @PARAMETER)"});
}

TEST(AsmRunTest, CaseOfNames) {
    KoAsmBench bench;
    // Ignoring case, Count and COUNT are one name; otherwise two.
    EXPECT_FALSE(bench.Run("prog.kas", "GLOBAL Count:WORD\nGLOBAL COUNT:WORD\n").ok);
    KoAsmOptions exact;
    exact.ignoreCase = false;
    EXPECT_TRUE(bench.Run("prog.kas", nullptr, "prog.obj", exact).ok);
    std::vector<std::string> names;
    for (const auto& [type, payload] : Frames(bench.dir / "prog.obj"))
        if (type == KoObjData::DataBegin) names.push_back(payload.substr(12));
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "COUNT"}));
}

}  // namespace
