// The twelve command words in one table: the switch letters each takes, its
// number of names, the completed names it records when it fails, the files
// it writes, and the refusal of an output that is one of its inputs.
//
// A word whose build step is not built yet is pending: its row is checked
// only to answer 7008. The list of built words is KO_BUILT_COMMANDS in
// tests/make/CMakeLists.txt; a tool that builds its step adds its word there,
// and from then on its row below is checked in full.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/asm/asmtestkit.h"
#include "tests/link/linktestmodules.h"
#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/maketools.h"

namespace {

const std::set<std::string> kBuilt = {
#include "builtcommands.inc"
};

// One line and what it leaves. Names begin with "@src/", "@hdr/", "@lib/",
// "@tmp/" or "@dst/" for the folders of the five path variables; other names
// are as written, relative to the project folder.
struct LineCase {
    std::string line;
    bool ok = false;
    std::vector<std::string> recorded;  // failed targets, in any order
    std::vector<std::string> written;   // files that must exist afterwards
    std::vector<std::string> absent = {};  // files that must not exist afterwards
};

// A line whose output is one of its inputs: 7004 with `extra`, the input
// (created with known bytes first) keeps them, `recorded` failed.
struct SameFileCase {
    std::string line;
    std::string input;
    std::string extra;
    std::vector<std::string> recorded;
};

struct CommandRow {
    const char* word;
    const char* switches;  // the letters it takes; null: a line beginning with a switch is 7004
    size_t slots;          // names it takes; 0: any number (the librarian's operations)
    std::string probe;     // names behind a switch when the letters are tried
    std::vector<LineCase> missing;  // inputs that do not exist: the names recorded
    SameFileCase sameFile;
    std::vector<LineCase> runs;  // with the project's inputs: the files written
};

std::vector<CommandRow> Table() {
    return {
        {"$(PRC)",
         "dip",
         4,
         "none.kcs",
         {{"$(PRC) none.kcs", false, {"@tmp/none.tmp"}, {}},
          {"$(PRC) none.kcs out.x", false, {"@tmp/out.tmp"}, {}}},
         {"$(PRC) main.tmp", "@tmp/main.tmp", "@tmp/main.tmp", {"@tmp/main.tmp"}},
         {{"$(PRC) /p main.kcs", true, {}, {"@tmp/main.tmp", "@tmp/main.csm"}},
          {"$(PRC) /p main.kcs x.tmp", true, {}, {"@tmp/x.tmp", "@tmp/x.csm"}},
          {"$(PRC) main.kcs plain", true, {}, {"@tmp/plain.tmp"}, {"@tmp/plain.csm"}}}},
        {"$(HDR)",
         "",
         3,
         "none.def",
         {{"$(HDR) none.def", false, {"@src/narv.kch"}, {}},
          {"$(HDR) none.def my.h", false, {"@src/my.kch"}, {}},
          {"$(HDR)", false, {"@src/narv.kch"}, {}}},
         {"$(HDR) src/x.kch x", "@src/x.kch", "@src/x.kch", {"@src/x.kch"}},
         {{"$(HDR) proj.def", true, {}, {"@src/narv.kch"}}, {"$(HDR) proj.def out.h", true, {}, {"@src/out.kch"}}}},
        {"$(CMP)",
         "d",
         3,
         "none.kcs",
         {{"$(CMP) none.kcs", false, {"@src/none.kas"}, {}},
          {"$(CMP) none.kcs other", false, {"@src/other.kas"}, {}}},
         {"$(CMP) main.kas", "@src/main.kas", "@src/main.kas", {"@src/main.kas"}},
         {{"$(CMP) main.kcs", true, {}, {"@src/main.kas"}}}},
        {"$(ASM)",
         "cdexlm",
         3,
         "none.kas",
         {{"$(ASM) none.kas", false, {"@tmp/none.obj"}, {}},
          {"$(ASM) none.kas out", false, {"@tmp/out.obj"}, {}}},
         {"$(ASM) main.obj", "@tmp/main.obj", "@tmp/main.obj", {"@tmp/main.obj"}},
         {{"$(ASM) /l /m prog.kas", true, {}, {"@tmp/prog.obj", "@tmp/prog.lst", "@tmp/prog.map"}},
          // A switch behind the names ends them and is not read.
          {"$(ASM) prog.kas late /l /m", true, {}, {"@tmp/late.obj"}, {"@tmp/late.lst", "@tmp/late.map"}}}},
        {"$(VTC)",
         "ex",
         3,
         "none.kvf",
         {{"$(VTC) none.kvf", false, {"@src/none.kas"}, {}},
          {"$(VTC) none.kvf out", false, {"@src/out.kas"}, {}}},
         {"$(VTC) vars.kas", "@src/vars.kas", "@src/vars.kas", {"@src/vars.kas"}},
         {}},
        {"$(TTC)",
         "ex",
         3,
         "none.ktf",
         {{"$(TTC) none.ktf", false, {"@src/none.kas"}, {}},
          {"$(TTC) none.ktf out", false, {"@src/out.kas"}, {}}},
         {"$(TTC) texts.kas", "@src/texts.kas", "@src/texts.kas", {"@src/texts.kas"}},
         {}},
        {"$(PTC)",
         "ex",
         3,
         "none.kpf",
         {{"$(PTC) none.kpf", false, {"@src/none.kas"}, {}},
          {"$(PTC) none.kpf out", false, {"@src/out.kas"}, {}}},
         {"$(PTC) pal.kas", "@src/pal.kas", "@src/pal.kas", {"@src/pal.kas"}},
         {}},
        {"$(LINK)",
         "bmoexcdit",
         3,
         "out none.obj",
         {{"$(LINK) out none.obj", false, {"out"}, {}},
          {"$(LINK) /b all none.bin+b.bin", false, {"all"}, {}},
          {"$(LINK) out", false, {"out"}, {}}},
         {"$(LINK) out out.bin", "@dst/out.bin", "@dst/out.bin", {"out"}},
         {{"$(LINK) /c out a.obj+b.obj", true, {}, {"@dst/out.bin", "@tmp/out.crf", "@dst/out.def"}},
          {"$(LINK) plain a.obj+b.obj", true, {}, {"@dst/plain.bin"}, {"@tmp/plain.crf"}},
          {"$(LINK) /b all out.bin+out.bin", true, {}, {"@dst/all.bin"}},
          {"$(LINK) /e out8 a.obj+b.obj", true, {}, {"@dst/out8.bin"}},
          {"$(LINK) /e /b all8 out8.bin+out8.bin", true, {}, {"@dst/all8.bin"}},
          {"$(LINK) /m many out.bin+all.bin", true, {}, {"@dst/many.bin"}}}},
        {"$(LIB)",
         nullptr,
         0,
         "",
         {{"$(LIB) proj.lib +none.obj", false, {"proj.lib"}, {}}, {"$(LIB)", false, {""}, {}}},
         {"$(LIB) proj.lib +proj.lib", "proj.lib", "proj.lib", {"proj.lib"}},
         {{"$(LIB) proj.lib +tmp/a.obj", true, {}, {"proj.lib"}}}},
        {"$(INTERPRET)",
         "bo",
         2,
         "none.bin",
         {{"$(INTERPRET) none.bin", false, {"@tmp/none.txt"}, {}},
          {"$(INTERPRET) none.bin list", false, {"list"}, {}}},
         {"$(INTERPRET) list.txt", "@tmp/list.txt", "@tmp/list.txt", {"@tmp/list.txt"}},
         {{"$(INTERPRET) /o a.obj", true, {}, {"@tmp/a.txt"}},
          {"$(INTERPRET) /o a.obj alist", true, {}, {"@tmp/alist.txt"}},
          // An image, the default, written by the link runs above.
          {"$(INTERPRET) all.bin", true, {}, {"@tmp/all.txt"}}}},
        {"$(FILE)",
         "cdrtu",
         2,
         "none.kas",
         {{"$(FILE) /c none.kas b.kas", false, {"b.kas"}, {}}, {"$(FILE) /r none.kas", false, {}, {}}},
         {"$(FILE) /c x.kas src/x.kas", "@src/x.kas", "$(FILE) /c src dst", {"src/x.kas"}},
         {{"$(FILE) /c x.kas y.kas", true, {}, {"@src/y.kas"}},
          {"$(FILE) /r y.kas z.kas", true, {}, {"@src/z.kas"}, {"@src/y.kas"}},
          {"$(FILE) /u z.kas", true, {}, {"@src/z.kas"}},
          {"$(FILE) /u none.kas", true, {}, {}, {"@src/none.kas"}},
          // The backup move takes its name as written.
          {"$(FILE) /t src/z.kas", true, {}, {"@src/z.~as"}, {"@src/z.kas"}},
          {"$(FILE) /d x.kas", true, {}, {}, {"@src/x.kas"}}}},
        {"$(FIRMWARE)",
         "",
         3,
         "none",
         {{"$(FIRMWARE) none", false, {"@dst/none.bin"}, {}}, {"$(FIRMWARE) none out", false, {"out"}, {}}},
         // dst/fwlink.bin is a link to the firmware file.
         {"$(FIRMWARE) fw fwlink", "@src/fw.KFI", "@dst/fwlink.bin", {"fwlink"}},
         {{"$(FIRMWARE) fw", true, {}, {"@dst/fw.bin"}}}},
    };
}

class CommandTableTest : public MakeTest {
protected:
    void SetUp() override {
        MakeTest::SetUp();
        for (const char* folder : {"src", "hdr", "lib", "tmp", "dst"})
            std::filesystem::create_directories(dir / folder);
    }

    // The name with its folder placeholder replaced.
    std::string Expand(const std::string& name) const {
        for (const char* folder : {"src", "hdr", "lib", "tmp", "dst"}) {
            const std::string mark = std::string("@") + folder + "/";
            if (name.rfind(mark, 0) == 0) return dir / (std::string(folder) + "/" + name.substr(mark.size()));
        }
        return name;
    }

    // Runs one line with a fresh build driver; the log of that line stays.
    bool Run(const std::string& line) {
        log->str("");
        make = std::make_unique<KoMake>(nullptr);
        make->pathSrc = dir / "src/";
        make->pathHdr = dir / "hdr/";
        make->pathLib = dir / "lib/";
        make->pathTmp = dir / "tmp/";
        make->pathDst = dir / "dst/";
        return make->Make(line.c_str(), nullptr, true);
    }

    std::multiset<std::string> Recorded() const {
        std::multiset<std::string> names;
        for (const auto& f : make->failedTargets)
            names.insert(f.name);
        return names;
    }
    std::multiset<std::string> Expected(const std::vector<std::string>& names) const {
        std::multiset<std::string> out;
        for (const std::string& n : names) {
            std::string e = Expand(n);
            std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
            out.insert(e);
        }
        return out;
    }

    // The inputs of the runs: sources, a definition file, object files,
    // firmware and a link to it.
    void WriteInputs() {
        Write("src/main.kcs", "int counter = 0;\n__task void main()\n{\n    counter = 5;\n}\n");
        Write("src/x.kas", "X");
        Write("src/prog.kas", "GLOBAL n:WORD\n_count TASK\n\taddAD #1, n\n_count END\n");
        Write("dst/proj.def", "[Variable]\nMotor Speed=1\n");
        Write("src/fw.KFI", "FIRMWARE");
        Write("src/fw.KEY", "[Firmware]\nKey=K\n");
        std::filesystem::create_symlink("../src/fw.KFI", dir / "dst/fwlink.bin");
        kotest::WriteObject(dir / "tmp/a.obj", "a.kas", [](KoObjData& o) {
            o.WriteScrBegin(1, 1, "S@00");
            o.WriteExport();
            o.WriteFixup(2, KoObjData::Proc16, KoObjData::RefAdr, 0, 2);
            o.WriteCode(kotest::Bytes(std::string("\x00\x55\x00\x00", 4)), 4);
            o.WriteScrEnd();
            o.WriteImport(2, KoParserIds::Task, 0, "_t()");
        });
        kotest::WriteObject(dir / "tmp/b.obj", "b.kas", [](KoObjData& o) { kotest::Task(o, 1, "_t()"); });
    }

    // Every letter as a switch, in both cases: the row's letters are taken,
    // every other one is 7003 with its text.
    void CheckSwitches(const CommandRow& row) {
        if (!row.switches) {
            EXPECT_FALSE(Run(std::string(row.word) + " /a " + row.probe)) << row.word;
            EXPECT_EQ(Log(), " Error 7004: Invalid number of parameters!\n") << row.word;
            return;
        }
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            for (const char c : {letter, static_cast<char>(letter - 'a' + 'A')}) {
                const std::string line = std::string(row.word) + " /" + c + " " + row.probe;
                Run(line);
                if (std::string(row.switches).find(letter) != std::string::npos)
                    EXPECT_EQ(Log().find("Error 7003"), std::string::npos) << line << ": " << Log();
                else
                    EXPECT_EQ(Log(), std::string(" Error 7003: Invalid parameter!(") + c + ")\n") << line;
            }
        }
    }

    std::unique_ptr<KoMake> make;
};

TEST_F(CommandTableTest, TwelveRowsInTheEnginesOrder) {
    const std::vector<CommandRow> table = Table();
    ASSERT_EQ(table.size(), static_cast<size_t>(kCmdCount));
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(KoMakeCommandIndex(table[i].word), static_cast<int>(i)) << table[i].word;
    for (const std::string& word : kBuilt)
        EXPECT_GE(KoMakeCommandIndex(word.c_str()), 0) << word;
}

TEST_F(CommandTableTest, PendingRowsAnswer7008) {
    for (const CommandRow& row : Table()) {
        if (kBuilt.count(row.word)) continue;
        EXPECT_EQ(KoMakeFindTool(row.word), nullptr) << row.word << " is built: add it to KO_BUILT_COMMANDS";
        EXPECT_FALSE(Run(std::string(row.word) + " " + row.probe));
        EXPECT_EQ(Log(), std::string(" Error 7008: Invalid instruction!(") + row.word + ")\n");
    }
}

TEST_F(CommandTableTest, SwitchesAndNumberOfNames) {
    for (const CommandRow& row : Table()) {
        if (!kBuilt.count(row.word)) continue;
        ASSERT_NE(KoMakeFindTool(row.word), nullptr) << row.word;
        CheckSwitches(row);
        if (row.slots == 0) continue;
        // One name more than the command takes.
        std::string line = row.word;
        std::string last;
        for (size_t i = 0; i <= row.slots; ++i) {
            last = "n" + std::to_string(i) + ".kas";
            line += " " + last;
        }
        EXPECT_FALSE(Run(line)) << line;
        EXPECT_EQ(Log(), " Error 7004: Invalid number of parameters!(" + last + ")\n") << line;
    }
}

TEST_F(CommandTableTest, CompletedNamesOfFailedSteps) {
    for (const CommandRow& row : Table()) {
        if (!kBuilt.count(row.word)) continue;
        for (const LineCase& c : row.missing) {
            EXPECT_EQ(Run(c.line), c.ok) << c.line;
            EXPECT_EQ(Recorded(), Expected(c.recorded)) << c.line;
            EXPECT_EQ(Log().find(" Error 7003"), std::string::npos) << c.line << ": " << Log();
            EXPECT_EQ(Log().find(" Error 7008"), std::string::npos) << c.line << ": " << Log();
        }
    }
}

TEST_F(CommandTableTest, OutputThatIsAnInputIsRefused) {
    WriteInputs();
    for (const CommandRow& row : Table()) {
        if (!kBuilt.count(row.word)) continue;
        const SameFileCase& c = row.sameFile;
        const std::string input = Expand(c.input);
        const bool made = !std::filesystem::exists(input);
        if (made) std::ofstream(input, std::ios::binary) << "INPUT";
        std::string before;
        KoReadWholeFile(input, before);
        EXPECT_FALSE(Run(c.line)) << c.line;
        EXPECT_EQ(Log(), " Error 7004: Invalid number of parameters!(" + Expand(c.extra) + ")\n") << c.line;
        EXPECT_EQ(Recorded(), Expected(c.recorded)) << c.line;
        std::string after;
        KoReadWholeFile(input, after);
        EXPECT_EQ(after, before) << c.line;
        if (made) unlink(input.c_str());
    }
}

// The make file being run is an input of every line.
TEST_F(CommandTableTest, TheMakeFileIsAnInput) {
    Write("a.kas", "A");
    const std::string text = "$(FILE) /c a.kas t.mak\n$(LIB) T.MAK +a.kas\n";
    KoMake m(nullptr);
    UseProjectPaths(m);
    EXPECT_FALSE(RunMakeFile(m, text));
    EXPECT_EQ(Log(), dir / "t.mak Error 7004: Invalid number of parameters!($(FILE) /c src dst)\n" + dir /
                         "t.mak Error 7004: Invalid number of parameters!(T.MAK)\n");
    EXPECT_EQ(Read("t.mak"), text);
}

TEST_F(CommandTableTest, RunsWriteTheirCompletedNames) {
    WriteInputs();
    for (const CommandRow& row : Table()) {
        if (!kBuilt.count(row.word)) continue;
        for (const LineCase& c : row.runs) {
            EXPECT_EQ(Run(c.line), c.ok) << c.line << ": " << Log();
            EXPECT_EQ(Log(), "") << c.line;
            for (const std::string& name : c.written)
                EXPECT_TRUE(std::filesystem::exists(Expand(name))) << c.line << ": " << name;
            for (const std::string& name : c.absent)
                EXPECT_FALSE(std::filesystem::exists(Expand(name))) << c.line << ": " << name;
        }
    }
}

// A later switch of a group overrides an earlier one: the output equals the
// one the later switch gives alone, and differs from the earlier one's.
TEST_F(CommandTableTest, LaterSwitchOfAGroupWins) {
    const KoPinnedClock clock;
    WriteInputs();
    const struct {
        const char* both;
        const char* later;
        const char* earlier;
        const char* output;
    } cases[] = {
        {"$(ASM) /e /x prog.kas", "$(ASM) /x prog.kas", "$(ASM) /e prog.kas", "@tmp/prog.obj"},
        {"$(ASM) /x /e prog.kas", "$(ASM) /e prog.kas", "$(ASM) prog.kas", "@tmp/prog.obj"},
        {"$(LINK) /e /x out a.obj+b.obj", "$(LINK) out a.obj+b.obj", "$(LINK) /e out a.obj+b.obj", "@dst/out.bin"},
        {"$(LINK) /b /o out a.obj+b.obj", "$(LINK) out a.obj+b.obj", "$(LINK) /b out a.obj+b.obj", "@dst/out.bin"},
        {"$(INTERPRET) /b /o a.obj", "$(INTERPRET) /o a.obj", "$(INTERPRET) /b a.obj", "@tmp/a.txt"},
    };
    for (const auto& c : cases) {
        const std::string output = Expand(c.output);
        // The output of one run, none when the run wrote none.
        const auto outputOf = [&](const char* line) {
            unlink(output.c_str());
            Run(line);
            std::string bytes;
            KoReadWholeFile(output, bytes);
            return bytes;
        };
        const std::string both = outputOf(c.both);
        const std::string later = outputOf(c.later);
        const std::string earlier = outputOf(c.earlier);
        EXPECT_FALSE(both.empty()) << c.both << ": " << Log();
        EXPECT_EQ(both, later) << c.both;
        EXPECT_NE(both, earlier) << c.both;
    }
}

}  // namespace
