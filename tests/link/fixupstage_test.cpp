#include "toolchain/link/fixupstage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/koprofile.h"
#include "support/textfile.h"
#include "tests/kit/logcapture.h"
#include "tests/link/linkfixture.h"

namespace {

using kotest::Block16;
using kotest::Bytes;
using kotest::ErrorLine;
using kotest::ReadImage16;
using kotest::Tagged;
using kotest::WriteObject;

// A block of `frame` kind with code, fixups and an end.
struct Fix {
    uint32_t position;
    KoObjData::Location loc;
    KoObjData::Reference ref;
    uint32_t refNo;
    uint32_t off = 0;
};

void Fixups(KoObjData& o, const std::vector<Fix>& fixups) {
    for (const Fix& f : fixups)
        o.WriteFixup(f.position, f.loc, f.ref, f.off, f.refNo);
}

void Code(KoObjData& o, const std::string& code) {
    o.WriteCode(Bytes(code), static_cast<uint32_t>(code.size()));
}

void ScreenWith(KoObjData& o, uint32_t refNo, uint16_t id, const char* name, const std::string& code,
                const std::vector<Fix>& fixups) {
    o.WriteScrBegin(refNo, id, name);
    o.WriteExport();
    Fixups(o, fixups);
    Code(o, code);
    o.WriteScrEnd();
}

void TaskWith(KoObjData& o, uint32_t refNo, const char* name, const std::string& code,
              const std::vector<Fix>& fixups, uint32_t allocL = 0, uint32_t allocP = 0) {
    o.WriteTaskBegin(refNo, name);
    o.WriteExport();
    Fixups(o, fixups);
    Code(o, code);
    o.WriteMemInfo(allocL, allocP);
    o.WriteTaskEnd();
}

void ProcWith(KoObjData& o, uint32_t refNo, const char* name, const std::string& code,
              const std::vector<Fix>& fixups, uint32_t allocL = 0) {
    o.WriteProcBegin(refNo, name);
    Fixups(o, fixups);
    Code(o, code);
    o.WriteMemInfo(allocL, 0);
    o.WriteProcEnd();
}

void Variable(KoObjData& o, uint32_t listRefNo, uint32_t refNo, const char* name, const std::string& data) {
    o.WriteVarBegin(listRefNo, 0, (std::string("list") + name).c_str());
    o.WriteExport();
    o.WriteVarData(refNo, name, Bytes(data), static_cast<uint16_t>(data.size()));
    o.WriteVarEnd();
}

// Links the one module `module` into `image`, 16-bit, without a definition
// file; the error line, or "" when the link succeeds.
std::string LinkOne(const char* image, const char* module) {
    KoLinker link(nullptr, nullptr);
    return ErrorLine([&] {
        link.Link(image, nullptr, "", false, true, false, false, false);
        link.ReadModule(module);
        link.CalculateData();
        link.FixupItems();
    });
}

class FixupTest : public LinkTest {
protected:
    // Links the object files into out.bin, 16-bit, with the definition file
    // out.def named (used with `useDef`).
    void LinkAll(const std::vector<std::string>& modules, bool useDef = false, bool target16 = true,
                 bool comments = false, bool crossReference = false, bool tree = false) {
        linker.Link("out.bin", "out.def", "out.crf", useDef, target16, crossReference, tree, comments);
        for (const std::string& m : modules)
            linker.ReadModule(m.c_str());
        linker.CalculateData();
        linker.FixupItems();
    }
    std::string LinkError(const std::vector<std::string>& modules, bool useDef = false) {
        return ErrorLine([&] { LinkAll(modules, useDef); });
    }
    // The data of the first block of `type` with name `name` ("" for any).
    Block16 BlockOf(char type, const std::string& name = "") {
        for (const Block16& b : ReadImage16(dir.File("out.bin")))
            if (b.type == type && (name.empty() || Tagged(b.head, 'A') == name + std::string(1, '\0'))) return b;
        return {0, "", ""};
    }
    std::string Key(const char* file, const char* section, const char* key) {
        return KoProfile(section, dir.File(file).c_str()).GetString(key, "<none>");
    }
};

// The patch of every location, the field at the fixup's position.
TEST_F(FixupTest, LocationsPatchTheirFields) {
    struct Case {
        const char* what;
        KoObjData::Location loc;
        uint32_t off;
        uint16_t screenId;  // of the referenced screen
        std::string patched;  // the screen's code after the patch
    };
    const std::vector<Case> cases = {
        {"c2 writes the Id high byte first", KoObjData::Const16, 0, 258, std::string("\x00\x01\x02\x00", 4)},
        {"c1 writes the Id's high byte", KoObjData::Const8, 0, 4660, std::string("\x00\x12\xff\x00", 4)},
        {"c1 of Id 5 writes 0", KoObjData::Const8, 0, 5, std::string("\x00\x00\xff\x00", 4)},
        {"d2 writes the address plus Off", KoObjData::Data16, 3, 1, std::string("\x00\xe0\x13\x00", 4)},
        {"d4 writes the same two bytes", KoObjData::Data32, 3, 1, std::string("\x00\xe0\x13\x00", 4)},
        {"d1 writes the high byte of it", KoObjData::Data8, 3, 1, std::string("\x00\xe0\xff\x00", 4)},
        {"XX writes nothing", KoObjData::Dummy, 0, 1, std::string("\x00\xff\xff\x00", 4)},
    };
    for (const Case& c : cases) {
        KoTempDir here;
        kotest::ScopedWorkDir cwd(here.path());
        WriteObject("a.obj", "a.kas", [&](KoObjData& o) {
            // 16 words of DBlock first, so that "blk" lies at 0xE010.
            kotest::Data(o, 9, "pad", KoParserIds::DBlock, 16);
            kotest::Data(o, 2, "blk", KoParserIds::DBlock, 4);
            kotest::Screen(o, 3, c.screenId, "T@00");
            ScreenWith(o, 1, 7, "S@00", std::string("\x00\xff\xff\x00", 4),
                       {{1, c.loc, KoObjData::RefId, c.loc == KoObjData::Const16 || c.loc == KoObjData::Const8 ? 3u : 2u,
                         c.off}});
        });
        ASSERT_EQ(LinkOne("out.bin", "a.obj"), "") << c.what;
        std::string code;
        for (const Block16& b : ReadImage16(here.File("out.bin")))
            if (b.type == '1' && Tagged(b.head, 'a') == std::string("\x00\x07", 2)) code = b.data;
        EXPECT_EQ(code, c.patched) << c.what;
    }
}

TEST_F(FixupTest, BadFixupsAre9007) {
    struct Case {
        const char* what;
        Fix fix;
        const char* extra;
    };
    const std::vector<Case> cases = {
        {"no item of that RefNo", {0, KoObjData::Const16, KoObjData::RefId, 99}, "S@00"},
        {"a location the linker does not patch", {0, KoObjData::Offset16, KoObjData::RefId, 2}, "T@00"},
        {"a field beyond the code", {3, KoObjData::Const16, KoObjData::RefId, 2}, "S@00"},
    };
    for (const Case& c : cases) {
        KoTempDir here;
        kotest::ScopedWorkDir cwd(here.path());
        WriteObject("a.obj", "a.kas", [&](KoObjData& o) {
            kotest::Screen(o, 2, 2, "T@00");
            ScreenWith(o, 1, 1, "S@00", std::string("\x00\x00\x00\x00", 4), {c.fix});
        });
        EXPECT_EQ(LinkOne("out.bin", "a.obj"),
                  std::string("a.obj Error 9007: Invalid fixup entry!(") + c.extra + ")")
            << c.what;
        // A failed link leaves no image under its name.
        EXPECT_FALSE(here.Exists("out.bin")) << c.what;
    }
}

// A task first reached through a "p2" fixup gets its number there and its
// [Task] key with it; a task reached by the screens of [UseTask] gets it when
// it is written.
TEST_F(FixupTest, EveryNumberedTaskGetsItsTaskKey) {
    dir.Write("out.def", "[Task]\n_main=-1\n_alarm=-1\n_other=-1\n[UseTask]\nHome=_other\n[Screen]\nHome=3\n");
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        ScreenWith(o, 1, 1, "S@00", std::string("\x00\x55\xff\xff", 4),
                   {{2, KoObjData::Proc16, KoObjData::RefAdr, 2}});
        TaskWith(o, 2, "_main()", std::string("\x00\x54", 2), {});
        TaskWith(o, 3, "_alarm()", std::string("\x00\x54", 2), {});
        TaskWith(o, 4, "_other()", std::string("\x00\x54", 2), {});
    });
    KoLogCapture log;
    LinkAll({"a.obj"}, true);
    EXPECT_EQ(Key("out.def", "Task", "_main"), "0");
    EXPECT_EQ(Key("out.def", "Task", "_other"), "1");
    EXPECT_EQ(Key("out.def", "Task", "_alarm"), "-1");  // not linked
    EXPECT_EQ(BlockOf('1', "S@00").data, std::string("\x00\x55\x00\x00", 4));
    // The task that nothing reaches is not linked.
    EXPECT_EQ(log.Text(), "a.kas Warning 9019: Task is not linked!(_alarm())\n");
}

TEST_F(FixupTest, TaskKeyIsTheNameBeforeItsLastParenthesis) {
    EXPECT_EQ(KoTaskKey("_main()"), "_main");
    EXPECT_EQ(KoTaskKey("_f(Word,Word:2)"), "_f");
    EXPECT_EQ(KoTaskKey("_plain"), "_plain");
    EXPECT_EQ(KoTaskKey("(x)"), "(x)");
}

// Variables of the modules are numbered after the highest of the definition
// file, in the order the walk reaches them, and a reference that patches a
// variable's Id numbers it first.
TEST_F(FixupTest, ModuleVariablesAreNumberedAtTheirFirstReference) {
    dir.Write("out.def", "[Variable]\nOld=12\n");
    dir.Write("out.kvf", "[Variable]\nVersion=2\nVariable1=Speed Now\nVARIABLE7=Level\n[Variable1]\n[VARIABLE7]\n");
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        // The screen refers to Level before the variables are walked.
        ScreenWith(o, 1, 1, "S@00", std::string("\x00\xff\xff\xff", 4),
                   {{1, KoObjData::Const16, KoObjData::RefId, 6}, {3, KoObjData::Const8, KoObjData::RefId, 9}});
        o.WriteImport(9, KoParserIds::Variable, 0, "Old@00");
        Variable(o, 4, 5, "Speed_Now@00", std::string("c\x00\x02\x01\x00", 5));
        Variable(o, 7, 6, "Level@00", std::string("c\x00\x02\x01\x00", 5));
    });
    LinkAll({"a.obj"}, true);
    EXPECT_EQ(Item("Level@00")->id, 13);
    EXPECT_EQ(Item("Speed_Now@00")->id, 14);
    EXPECT_EQ(BlockOf('1', "S@00").data, std::string("\x00\x00\x0d\x00", 4));
    EXPECT_EQ(Key("out.kvf", "VARIABLE7", "Index"), "13");
    EXPECT_EQ(Key("out.kvf", "Variable1", "Index"), "14");
    EXPECT_EQ(Tagged(BlockOf('7', "Level@00").head, 'a'), std::string("\x00\x0d", 2));
}

TEST_F(FixupTest, VariableMissingFromTheVariableFileIs9005) {
    dir.Write("out.kvf", "[Variable]\nVariable1=Other\n");
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Variable(o, 1, 2, "Level@00", "c\x00\x02\x01\x00"); });
    EXPECT_EQ(LinkError({"a.obj"}), "out.kvf Error 9005: Unable to access the file!(Level@00)");
}

// A task reached only by fixups of kind 'I' is used (no warning) but not
// written; the walk does not go into it.
TEST_F(FixupTest, IdReferencesMarkUsedWithoutWalking) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        ScreenWith(o, 1, 1, "S@00", std::string("\x00\x00", 2), {{0, KoObjData::Dummy, KoObjData::RefId, 2}});
        TaskWith(o, 2, "_t()", std::string("\x00\x54", 2), {});
    });
    KoLogCapture log;
    LinkAll({"a.obj"});
    EXPECT_EQ(log.Text(), "");
    EXPECT_TRUE(Item("_t()")->Has(KoLinkItem::kUsed));
    EXPECT_FALSE(Item("_t()")->Has(KoLinkItem::kWritten));
    EXPECT_EQ(BlockOf('5').type, 0);
}

// References that lead back into an item being walked end the link; a chain
// deeper than the walk follows too.
TEST_F(FixupTest, CyclesAndEndlessChainsEndTheWalk) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        ScreenWith(o, 1, 1, "S@00", std::string("\x00\x00", 2), {{0, KoObjData::Dummy, KoObjData::RefAdr, 2}});
        ProcWith(o, 2, "_self()", std::string("\x00\x53\x00\x00", 4), {{2, KoObjData::Proc16, KoObjData::RefAdr, 2}});
    });
    EXPECT_EQ(LinkError({"a.obj"}), "a.obj Error 9007: Invalid fixup entry!(_self() (recursive reference))");

    const uint32_t depth = KoFixupStage::kMaxNesting + 1;
    WriteObject("b.obj", "b.kas", [&](KoObjData& o) {
        ScreenWith(o, 1, 1, "S@00", std::string("\x00\x00", 2), {{0, KoObjData::Dummy, KoObjData::RefAdr, 2}});
        for (uint32_t i = 0; i < depth; ++i) {
            const std::string name = "_p" + std::to_string(i) + "()";
            ProcWith(o, 2 + i, name.c_str(), std::string("\x00\x00", 2), {{0, KoObjData::Dummy, KoObjData::RefAdr, 3 + i}});
        }
        ProcWith(o, 2 + depth, "_last()", std::string("\x00\x00", 2), {});
    });
    EXPECT_EQ(LinkOne("deep.bin", "b.obj"),
              "b.obj Error 9007: Invalid fixup entry!(_p" + std::to_string(depth - 1) + "() (nesting too deep))");
}

// A screen calls _a0() and _b0(); on each of `levels` levels both procedures
// call both of the next level. Every procedure has AllocL 1.
void WriteDiamond(const std::string& file, uint32_t levels) {
    WriteObject(file.c_str(), "d.kas", [&](KoObjData& o) {
        ScreenWith(o, 1, 1, "S@00", std::string("\x00\x00", 2),
                   {{0, KoObjData::Dummy, KoObjData::RefAdr, 2}, {0, KoObjData::Dummy, KoObjData::RefAdr, 3}});
        for (uint32_t level = 0; level < levels; ++level) {
            std::vector<Fix> calls;
            if (level + 1 < levels)
                calls = {{0, KoObjData::Dummy, KoObjData::RefAdr, 4 + 2 * level},
                         {0, KoObjData::Dummy, KoObjData::RefAdr, 5 + 2 * level}};
            for (const char* side : {"_a", "_b"}) {
                const std::string name = side + std::to_string(level) + "()";
                const uint32_t refNo = 2 + 2 * level + (side[1] == 'b' ? 1 : 0);
                ProcWith(o, refNo, name.c_str(), std::string("\x00\x00", 2), calls, 1);
            }
        }
    });
}

// Shared procedures are walked once, yet counted and listed once per path:
// the tree repeats _a1() and _b1() under _b0(), the stack sums every path.
TEST_F(FixupTest, SharedItemsCountPerPathButAreWalkedOnce) {
    WriteDiamond("d.obj", 2);
    LinkAll({"d.obj"}, false, true, false, false, true);
    const std::string crf = dir.Read("out.crf");
    EXPECT_NE(crf.find("*S@00:Screen   0:[L:0 P:0]\n"
                       "   |-_a0():Proc     1:[L:1 P:0]\n"
                       "   |   |-_a1():Proc     2:[L:1 P:0]\n"
                       "   |   |-_b1():Proc     2:[L:1 P:0]\n"
                       "   |-_b0():Proc     1:[L:1 P:0]\n"
                       "   |   |-_a1():Proc     2:[L:1 P:0]\n"
                       "   |   |-_b1():Proc     2:[L:1 P:0]\n"
                       "   |->[L:6 P:0]\n\n"),
              std::string::npos)
        << crf;
    EXPECT_EQ(Run().statistics.maxLocalData, 6u);
    EXPECT_EQ(Run().statistics.maxNesting, 2u);
    EXPECT_EQ(Run().statistics.tasksWritten, 4u);
    // Each procedure is entered once, the screen once.
    EXPECT_EQ(Run().fixupVisits, 5u);
}

// 40 levels have 2^41 paths; 1,000 levels link with work in proportion to
// the items. Sums beyond 32 bits stay at the largest value.
TEST_F(FixupTest, DeepDiamondsLinkInLinearWork) {
    WriteDiamond("d.obj", 40);
    LinkAll({"d.obj"});
    EXPECT_LE(Run().fixupVisits, 10u * 81u);
    EXPECT_EQ(Run().statistics.maxLocalData, UINT32_MAX);
    EXPECT_EQ(Run().statistics.maxNesting, 40u);
    EXPECT_EQ(Run().statistics.tasksWritten, 80u);

    KoLinker big(nullptr, nullptr);
    WriteDiamond("big.obj", 1000);
    EXPECT_EQ(ErrorLine([&] {
                  big.Link("big.bin", nullptr, "", false, true, false, false, false);
                  big.ReadModule("big.obj");
                  big.CalculateData();
                  big.FixupItems();
              }),
              "");
    EXPECT_LE(big.Run().fixupVisits, 10u * 2001u);
    EXPECT_EQ(big.Run().statistics.maxNesting, 1000u);
}

// The reference tree of a deep diamond lists its repeated parts up to a
// bound; then a repeated item is marked and its references not listed again.
TEST_F(FixupTest, RepeatedTreeTextIsBounded) {
    WriteDiamond("d.obj", 24);
    LinkAll({"d.obj"}, false, true, false, false, true);
    const std::string crf = dir.Read("out.crf");
    // Every line costs its depth plus one against the bound, at most about
    // 4 characters per level and 40 for the rest.
    EXPECT_LT(crf.size(), 40 * KoFixupStage::kMaxTreeRepeat);
    EXPECT_NE(crf.find(" (see above)\n"), std::string::npos);
    EXPECT_NE(crf.find("   |->[L:33554430 P:0]\n"), std::string::npos);
    EXPECT_LE(Run().fixupVisits, 2 * KoFixupStage::kMaxTreeRepeat);
}

// A shared item met again deeper than the walk may go fails as a walk of
// every path would: the depth limit holds for every path.
TEST_F(FixupTest, SharedItemMetTooDeepEndsTheWalk) {
    const uint32_t chain = KoFixupStage::kMaxNesting - 1;
    WriteObject("a.obj", "a.kas", [&](KoObjData& o) {
        // The screen reaches _x() at depth 1 first, then again at the end of a
        // chain, at depth chain + 1.
        ScreenWith(o, 1, 1, "S@00", std::string("\x00\x00", 2),
                   {{0, KoObjData::Dummy, KoObjData::RefAdr, 2}, {0, KoObjData::Dummy, KoObjData::RefAdr, 5}});
        ProcWith(o, 2, "_x()", std::string("\x00\x00", 2), {{0, KoObjData::Dummy, KoObjData::RefAdr, 3}});
        ProcWith(o, 3, "_y()", std::string("\x00\x00", 2), {{0, KoObjData::Dummy, KoObjData::RefAdr, 4}});
        ProcWith(o, 4, "_z()", std::string("\x00\x00", 2), {});
        for (uint32_t i = 0; i < chain; ++i) {
            const std::string name = "_c" + std::to_string(i) + "()";
            const uint32_t next = i + 1 < chain ? 6 + i : 2;
            ProcWith(o, 5 + i, name.c_str(), std::string("\x00\x00", 2), {{0, KoObjData::Dummy, KoObjData::RefAdr, next}});
        }
    });
    // _x() at depth 2048, _y() at 2049: too deep.
    EXPECT_EQ(LinkOne("deep.bin", "a.obj"), "a.obj Error 9007: Invalid fixup entry!(_y() (nesting too deep))");
}

// Global data with initial values that a fixup reaches are copied by the
// start-up task, which the start-up screen starts together with the module
// start-up tasks that were written, in the order of their names.
TEST_F(FixupTest, StartupTaskAndScreen) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        o.WriteDataBegin(1, "_g", KoParserIds::Global, 2);
        o.WriteData(Bytes(std::string("\x12\x34\x00\x07", 4)), 4);
        o.WriteDataEnd();
        TaskWith(o, 2, "___startup_abc()", std::string("\x00\x01\x00\x00\xff\xff", 6),
                 {{4, KoObjData::Data16, KoObjData::RefAdr, 1}});
        TaskWith(o, 3, "___startup_zzz()", std::string("\x00\x54", 2), {});
        ScreenWith(o, 4, 1, "S@00", std::string("\x00\x55\xff\xff", 4), {{2, KoObjData::Proc16, KoObjData::RefAdr, 2}});
    });
    KoLogCapture log;
    LinkAll({"a.obj"});
    // ___startup_abc() is number 0; the start-up task takes the next, 1.
    const Block16 startup = BlockOf('5', "___startup_000()");
    EXPECT_EQ(Tagged(startup.head, 'a'), std::string("\x00\x01", 2));
    EXPECT_EQ(startup.data, std::string("\x00\x01\x12\x34\x00\x00\x00\x01\x00\x07\x00\x01\x00\x54", 14));
    // Screen 0 has no name: stask 1 (___startup_000), then stask 0 (___startup_abc).
    Block16 screen0;
    for (const Block16& b : ReadImage16(dir.File("out.bin")))
        if (b.type == '1' && Tagged(b.head, 'a') == std::string("\x00\x00", 2)) screen0 = b;
    EXPECT_EQ(screen0.data, std::string("\x00\x55\x00\x01\x00\x55\x00\x00", 8));
    EXPECT_EQ(log.Text(), "a.kas Warning 9019: Task is not linked!(___startup_zzz())\n");
    EXPECT_EQ(Run().code.codeTotal, 6u + 2u + 14u);
    EXPECT_EQ(Run().code.codeUsed, 6u + 14u);
}

TEST_F(FixupTest, UnreachedInitialValuesGiveAnUnwrittenStartupTask) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        o.WriteDataBegin(1, "_g", KoParserIds::Global, 1);
        o.WriteData(Bytes(std::string("\x12\x34", 2)), 2);
        o.WriteDataEnd();
        kotest::Screen(o, 2, 1, "S@00");
    });
    LinkAll({"a.obj"});
    const KoLinkItem* startup = Item("___startup_000()");
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->number, -1);
    EXPECT_FALSE(startup->Has(KoLinkItem::kWritten));
    EXPECT_EQ(Run().code.codeTotal, 2u);  // "ret" alone
    EXPECT_EQ(Run().code.codeUsed, 2u);
    for (const Block16& b : ReadImage16(dir.File("out.bin")))
        EXPECT_NE(b.type, '5');
}

// What a failed link leaves: what it wrote under the backup names, and no
// stale image or cross reference under the real ones.
TEST_F(FixupTest, FailedLinkLeavesNoOldOutputs) {
    dir.Write("out.bin", "old image");
    dir.Write("out.crf", "old cross reference");
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        ScreenWith(o, 1, 1, "S@00", std::string("\x00\x00", 2), {{0, KoObjData::Const16, KoObjData::RefId, 5}});
    });
    EXPECT_NE(ErrorLine([&] { LinkAll({"a.obj"}, false, true, false, true, true); }), "");
    EXPECT_FALSE(dir.Exists("out.bin"));
    EXPECT_FALSE(dir.Exists("out.crf"));
    EXPECT_EQ(dir.Read("out.~in").substr(0, 3), "\x1b\x1b<");
    EXPECT_NE(dir.Read("out.~rf").find("*** REFERENCE TREE ***"), std::string::npos);
}

// No output of a link takes the place of a file it reads.
TEST_F(FixupTest, OutputsNamedAsInputsAreRefused) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { kotest::Screen(o, 1, 1, "S@00"); });
    const std::string before = dir.Read("a.obj");
    EXPECT_EQ(LinkOne("a.obj", "a.obj"), "a.obj Error 9002: Unable to open the file!(FixupTask)");
    EXPECT_EQ(dir.Read("a.obj"), before);
}

// A link into an image and cross reference not written yet compares them
// with every module read; the folder is listed as often for forty modules as
// for one.
TEST_F(FixupTest, OutputChecksListTheFolderOncePerLink) {
    const auto listings = [&](int modules) {
        std::vector<std::string> names;
        for (int m = 0; m < modules; ++m) {
            names.push_back("m" + std::to_string(m) + ".obj");
            const std::string screen = "S" + std::to_string(m) + "@00";
            WriteObject(names.back(), "m" + std::to_string(m) + ".kas", [&](KoObjData& o) {
                kotest::Screen(o, 1, static_cast<uint16_t>(m + 1), screen.c_str());
            });
        }
        std::filesystem::remove(dir.File("out.bin"));
        std::filesystem::remove(dir.File("out.crf"));
        const uint64_t before = KoFolderListingCount();
        KoLinker link(nullptr, nullptr);
        link.Link("out.bin", nullptr, "out.crf", false, true, true, false, false);
        for (const std::string& name : names)
            link.ReadModule(name.c_str());
        link.CalculateData();
        link.FixupItems();
        EXPECT_TRUE(dir.Exists("out.bin"));
        return KoFolderListingCount() - before;
    };
    const uint64_t one = listings(1);
    EXPECT_EQ(listings(40), one);
}

// With the reference tree alone the file has no cross-reference sections.
TEST_F(FixupTest, TreeAloneHasNoSections) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { kotest::Screen(o, 1, 1, "S@00"); });
    LinkAll({"a.obj"}, false, true, false, false, true);
    const std::string crf = dir.Read("out.crf");
    EXPECT_NE(crf.find("*S@00:Screen   0:[L:0 P:0]\n   |->[L:0 P:0]\n\nL: Local Data"), std::string::npos);
    EXPECT_EQ(crf.find("*** ID ***"), std::string::npos);
    EXPECT_EQ(crf.substr(crf.size() - 10), "/* EOF */\n");
}

}  // namespace
