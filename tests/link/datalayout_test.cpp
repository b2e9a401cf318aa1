/*
 * Tests how the linker lays out data. After Link and ReadModule, CalculateData gives addresses in
 * the global, status and data-block areas, checks each area's limit, and resolves imports from a
 * definition file. It also assigns and checks IDs per kind, and counts code size and the highest
 * ID of each kind. The LinkTest fixture's `linker` serves the single-link tests. Tests that loop
 * over cases build a fresh KoLinker for each case and call Link before ReadModule. ErrorLine
 * returns the error line reported by the wrapped call, or "" when there is none.
 */
#include "toolchain/link/datalayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/link/linkfixture.h"

namespace {

using kotest::Data;
using kotest::ErrorLine;
using kotest::Message;
using kotest::Proc;
using kotest::Screen;
using kotest::Task;
using kotest::WriteObject;

using DataLayoutTest = LinkTest;

// Initialised globals are placed in module order: g10 at 0, then g20 at 10. The uninitialised n5
// goes after all of them, at 10+20=30. Status starts at 0xDF00, so s3 is at 0xDF00 and s1 at
// 0xDF03. The data block starts at 0xE000, so b2 is at 0xE000 and b4 at 0xE002. The totals are
// therefore 30, 5, 1+3=4 and 2+4=6.
TEST_F(DataLayoutTest, GlobalAreasFollowEachOther) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        Data(o, 1, "g10", KoParserIds::Global, 10);
        Data(o, 2, "n5", KoParserIds::Global, 5, false, true);
        Data(o, 3, "g20", KoParserIds::Global, 20);
        Data(o, 4, "s3", KoParserIds::Status, 3);
        Data(o, 5, "s1", KoParserIds::Status, 1);
        Data(o, 6, "b2", KoParserIds::DBlock, 2);
        Data(o, 7, "b4", KoParserIds::DBlock, 4);
    });
    Link16();
    linker.ReadModule("a.obj");
    linker.CalculateData();
    EXPECT_EQ(Item("g10")->address, 0u);
    EXPECT_EQ(Item("n5")->address, 30u);
    EXPECT_EQ(Item("g20")->address, 10u);
    EXPECT_EQ(Item("s3")->address, 0xDF00u);
    EXPECT_EQ(Item("s1")->address, 0xDF03u);
    EXPECT_EQ(Item("b2")->address, 0xE000u);
    EXPECT_EQ(Item("b4")->address, 0xE002u);
    EXPECT_EQ(Run().data.globalInit, 30u);
    EXPECT_EQ(Run().data.globalNoInit, 5u);
    EXPECT_EQ(Run().data.status, 4u);
    EXPECT_EQ(Run().data.dataBlock, 6u);
}

// Areas filled to their limit and one word beyond.
struct AreaCase {
    // Names the case in failure messages.
    const char* what;
    KoParserIds::ID area;
    // Applies only to the second item, the one named "last".
    bool noInit;
    // Sizes of the two items, in words. Their sum is what hits the limit.
    uint32_t first;
    uint32_t second;
    const char* line;  // empty when accepted
};

// The limits follow from the sums. The global area takes 65000+536=65536 words and rejects 65537.
// Status takes 200+56=256 and rejects 257. The default 16-bit data block takes 300+212=512 and
// rejects 513. A size of 0xFFFFFFFF after one word would wrap to 0 in 32 bits, yet it must still
// overflow. Each error names the last item read.
TEST_F(DataLayoutTest, AreasHaveTheirLimits) {
    const std::vector<AreaCase> cases = {
        {"global exactly full", KoParserIds::Global, true, 65000, 536, ""},
        {"global one word over", KoParserIds::Global, true, 65000, 537,
         "out.bin Error 9015: Memory area overflow!(Data: last Modul: a.kas)"},
        {"status exactly full", KoParserIds::Status, false, 200, 56, ""},
        {"status one word over", KoParserIds::Status, false, 200, 57,
         "out.bin Error 9017: Status area overflow!(Data: last Modul: a.kas)"},
        {"data block of the default 16-bit list", KoParserIds::DBlock, false, 300, 212, ""},
        {"data block over the default 16-bit list", KoParserIds::DBlock, false, 300, 213,
         "out.bin Error 9016: Data block overflow!(Data: last Modul: a.kas)"},
        {"huge size", KoParserIds::Global, false, 1, 0xFFFFFFFF,
         "out.bin Error 9015: Memory area overflow!(Data: last Modul: a.kas)"},
    };
    for (const AreaCase& c : cases) {
        // Each case needs its own linker so that the areas start empty. The fifth Link argument
        // selects the 16-bit lists.
        KoLinker run(nullptr, nullptr);
        run.Link("out.bin", nullptr, nullptr, false, true, false, false, false);
        WriteObject("a.obj", "a.kas", [&](KoObjData& o) {
            Data(o, 1, "first", c.area, c.first);
            Data(o, 2, "last", c.area, c.second, false, c.noInit);
        });
        run.ReadModule("a.obj");
        EXPECT_EQ(ErrorLine([&] { run.CalculateData(); }), c.line) << c.what;
    }
}

// A linker given, by name, the list that a default linker builds has a capacity of 256. So 300
// words overflow here, while the default 16-bit list accepted 512 in the test above.
TEST_F(DataLayoutTest, NamedLinkerListKeepsTheSmallDataBlock) {
    KoLinker defaults(nullptr, nullptr);
    defaults.BuildCmdFiles();
    KoLinker named(defaults.LinkerList().c_str(), nullptr);
    named.Link("out.bin", nullptr, nullptr, false, true, false, false, false);
    EXPECT_EQ(named.DataBlockCapacity(), 256u);
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Data(o, 1, "blk", KoParserIds::DBlock, 300); });
    named.ReadModule("a.obj");
    EXPECT_EQ(ErrorLine([&] { named.CalculateData(); }),
              "out.bin Error 9016: Data block overflow!(Data: blk Modul: a.kas)");
}

// The imports are resolved from the sections of the definition file: Main@00 is looked up under
// "Main" in [Screen] and gets 7. The definition file's module becomes the owner. The item is
// exported and not wanted for writing.
TEST_F(DataLayoutTest, ImportsComeFromTheDefinitionFile) {
    dir.Write("proj.def", "[Screen]\nMain=7\nGone=-1\n[Text]\nHello=12\n");
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        o.WriteImport(1, KoParserIds::Screen, 0, "Main@00");
        o.WriteImport(2, KoParserIds::Text, 0, "Hello@00");
    });
    Link16("proj.def", true);
    linker.ReadModule("a.obj");
    linker.CalculateData();
    KoLinkItem* main = Item("Main@00");
    EXPECT_EQ(main->id, 7);
    EXPECT_TRUE(main->Has(KoLinkItem::kExported));
    EXPECT_FALSE(main->Has(KoLinkItem::kWriteWanted));
    EXPECT_EQ(main->module, Run().definitionModule);
    EXPECT_EQ(main->module->name, "proj.def");
    EXPECT_EQ(Run().code.highestScreen, 7);
    // A text found in [Text] is registered too.
    EXPECT_NE(Table().FindId(KoParserIds::Text, 12), nullptr);
    EXPECT_NE(Table().FindId(KoParserIds::Screen, 7), nullptr);
}

// `def` is the definition file given to Link, and `use` is the switch that makes the link read it.
struct UnresolvedCase {
    const char* what;
    const char* def;
    bool use;
    const char* import;
    KoParserIds::ID kind;
};

// Every case must end with the same 9011 line, naming the full import. The causes are a value of
// -1, no key, the switch off, the switch on without a file, a kind whose section the file lacks,
// and a procedure import.
TEST_F(DataLayoutTest, ImportsThatNothingGivesAreNotExported) {
    dir.Write("p.def", "[Screen]\nMain=7\nGone=-1\n[Task]\n_ta=3\n");
    const std::vector<UnresolvedCase> cases = {
        {"value -1", "p.def", true, "Gone@00", KoParserIds::Screen},
        {"no key", "p.def", true, "None@00", KoParserIds::Screen},
        {"definition file not used", "p.def", false, "Main@00", KoParserIds::Screen},
        {"switch without a file", nullptr, true, "Main@00", KoParserIds::Screen},
        {"kind without a section", "p.def", true, "Main@00", KoParserIds::Global},
        {"procedure", "p.def", true, "_task()", KoParserIds::Proc},
    };
    for (const UnresolvedCase& c : cases) {
        KoLinker run(nullptr, nullptr);
        run.Link("out.bin", c.def, nullptr, c.use, true, false, false, false);
        WriteObject("a.obj", "a.kas", [&](KoObjData& o) { o.WriteImport(1, c.kind, 0, c.import); });
        run.ReadModule("a.obj");
        EXPECT_EQ(ErrorLine([&] { run.CalculateData(); }),
                  std::string("out.bin Error 9011: Identifier is not exported!(") + c.import + ")")
            << c.what;
    }
}

// An item added straight to the table has no defined flag, as if its end record was never read, so
// it must fail with 9012.
TEST_F(DataLayoutTest, ItemWithoutItsEndIsNotDefined) {
    Link16();
    auto item = std::make_unique<KoLinkItem>();
    item->name = "half";
    item->kind = KoParserIds::Proc;
    Table().Add(std::move(item), "a.obj");
    EXPECT_EQ(ErrorLine([&] { linker.CalculateData(); }), "out.bin Error 9012: Identifier is not defined!(half)");
}

// The same ID under different kinds is allowed (Main and Alarm are both 5). The expected line is
// about ID 5: it names the later module's file a.obj and puts the later item first.
TEST_F(DataLayoutTest, DuplicateIdNamesBothItems) {
    WriteObject("b.obj", "b.kas", [](KoObjData& o) {
        Screen(o, 1, 5, "Main@00");
        Message(o, 2, 5, "Alarm@00");
        Screen(o, 3, 0, "Zero@00");
    });
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        Screen(o, 1, 0, "Other@00");
        Screen(o, 2, 5, "Start@00");
    });
    Link16();
    linker.ReadModule("b.obj");
    linker.ReadModule("a.obj");
    EXPECT_EQ(ErrorLine([&] { linker.CalculateData(); }),
              "a.obj Error 9014: ID is duplicated!(ID: 5 Modul/Item: a.kas/Start@00 & b.kas/Main@00)");
}

// Screens get 9, 2, 7 and 4. Messages get 11-ID, which is 2, 9, 4 and 7. These are the same
// numbers as the screens, but a different kind. With palette 3 that makes 4+4+1=9 IDs, and the
// highest screen and message are both 9.
TEST_F(DataLayoutTest, IdSetKeepsKindsApart) {
    // Ids and kinds in every order: only the repeated pair is a duplicate.
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        uint32_t refNo = 1;
        for (uint16_t id : {9, 2, 7, 4}) {
            Screen(o, refNo++, id, ("S" + std::to_string(id) + "@00").c_str());
            Message(o, refNo++, static_cast<uint16_t>(11 - id), ("M" + std::to_string(id) + "@00").c_str());
        }
        o.WritePaletteBegin(refNo++, 3, 4, "P@00");
        o.WritePaletteEnd();
    });
    WriteObject("b.obj", "b.kas", [](KoObjData& o) { Message(o, 1, 4, "Again@00"); });
    Link16();
    linker.ReadModule("a.obj");
    EXPECT_EQ(ErrorLine([&] { linker.CalculateData(); }), "");
    EXPECT_EQ(Table().Ids().size(), 9u);
    EXPECT_EQ(Run().code.highestScreen, 9);
    EXPECT_EQ(Run().code.highestMessage, 9);
    EXPECT_EQ(Run().code.highestPalette, 3);

    // A fresh linker also reads b.obj. Its message 4 collides with M7, because 11-7=4.
    KoLinker second(nullptr, nullptr);
    second.Link("out.bin", nullptr, nullptr, false, true, false, false, false);
    second.ReadModule("a.obj");
    second.ReadModule("b.obj");
    EXPECT_EQ(ErrorLine([&] { second.CalculateData(); }),
              "b.obj Error 9014: ID is duplicated!(ID: 4 Modul/Item: b.kas/Again@00 & a.kas/M7@00)");
}

// The expected total adds 13 to the task's 6 code bytes and 10 to the procedure's 4. The Bitmap
// import Logo=14 raises the highest charset above Font's 12. The module's own variable is not
// registered under 0xFFFF.
TEST_F(DataLayoutTest, CodeSizeAndHighestIdsAreCounted) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        Task(o, 1, "_main()", std::string(6, '\x01'));
        Proc(o, 2, "_p()", false, std::string(4, '\x02'));
        o.WriteVarBegin(3, 2, "Vars@00");
        const unsigned char v[] = {1, 2};
        o.WriteVarData(4, "v@00", v, 2);
        o.WriteVarEnd();
        o.WriteCharsetBegin(5, 12, 0, 1, 8, 8, "Font@00");
        o.WriteCharsetEnd();
    });
    dir.Write("q.def", "[Variable]\nNamed=30\n[Bitmap]\nLogo=14\n");
    WriteObject("b.obj", "b.kas", [](KoObjData& o) {
        o.WriteImport(1, KoParserIds::Variable, 0, "Named@00");
        o.WriteImport(2, KoParserIds::Bitmap, 0, "Logo@00");
    });
    // The 8-bit comment headers count as code.
    linker.Link("out.bin", "q.def", nullptr, true, false, false, false, true);
    linker.ReadModule("a.obj");
    linker.ReadModule("b.obj");
    linker.CalculateData();
    EXPECT_EQ(Run().code.codeTotal, (13 + 6) + (10 + 4));
    // A variable that a module defines waits for its number.
    EXPECT_EQ(Item("v@00")->id, 0xFFFF);
    EXPECT_EQ(Run().code.highestVariable, 30);
    EXPECT_EQ(Run().code.highestCharset, 14);
    EXPECT_EQ(Table().FindId(KoParserIds::Variable, 0xFFFF), nullptr);
    EXPECT_NE(Table().FindId(KoParserIds::Variable, 30), nullptr);
}

// The [UseTask] value is split at commas with spaces trimmed, and [Screen] gives MainScreen its
// number, 4. The screen is owned by the definition file's module, and its flags are exactly
// defined and exported. Two tasks are listed, yet exactly one fixup is expected. Its Dummy
// location at position 0 with no reference kind serves only to link the task.
TEST_F(DataLayoutTest, UseTaskScreensLinkTheirTasks) {
    dir.Write("proj.def",
              "[UseTask]\nMainScreen= _main , _alarm\nEmpty=\n[Screen]\nMainScreen=4\n[Task]\n_main=3\n");
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Task(o, 1, "_main()"); });
    Link16("proj.def", true);
    linker.ReadModule("a.obj");
    linker.CalculateData();
    KoLinkItem* screen = Item("MainScreen@00");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->kind, KoParserIds::Screen);
    EXPECT_EQ(screen->id, 4);
    EXPECT_EQ(screen->module, Run().definitionModule);
    EXPECT_EQ(screen->flags, KoLinkItem::kDefined | KoLinkItem::kExported);
    ASSERT_EQ(screen->fixups.size(), 1u);
    const KoFixupItem& fixup = screen->fixups[0];
    EXPECT_EQ(fixup.location, KoObjData::Dummy);
    EXPECT_EQ(fixup.referenceKind, KoObjData::RefNone);
    EXPECT_EQ(fixup.position, 0u);
    // The task reference merged with the module's task.
    KoLinkItem* task = Table().FindFixup(fixup.module, fixup.refNo);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->name, "_main()");
    EXPECT_EQ(task->module->name, "a.kas");
    // A screen key without tasks is a placeholder without fixups, Id 0xFFFF.
    ASSERT_NE(Item("Empty@00"), nullptr);
    EXPECT_EQ(Item("Empty@00")->id, 0xFFFF);
    EXPECT_TRUE(Item("Empty@00")->fixups.empty());
}

// [UseTask] screens without a [Screen] number all get 65535, so two of them collide. The line
// names a.obj, the module read, and the later key Two first.
TEST_F(DataLayoutTest, UseTaskScreensWithoutNumbersShareOne) {
    dir.Write("proj.def", "[UseTask]\nOne=\nTwo=\n");
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Task(o, 1, "_main()"); });
    Link16("proj.def", true);
    linker.ReadModule("a.obj");
    EXPECT_EQ(ErrorLine([&] { linker.CalculateData(); }),
              "a.obj Error 9014: ID is duplicated!(ID: 65535 Modul/Item: proj.def/Two@00 & proj.def/One@00)");
}

// _x() is global data in a.kas, not a task, so linking it as the screen's task is a 9008 mismatch.
// The line is prefixed with the definition file, the screen and the task being added.
TEST_F(DataLayoutTest, UseTaskFailureNamesScreenAndTask) {
    dir.Write("proj.def", "[UseTask]\nMain=_x\n[Task]\n_x=1\n");
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Data(o, 1, "_x()", KoParserIds::Global, 0, true); });
    Link16("proj.def", true);
    linker.ReadModule("a.obj");
    EXPECT_EQ(ErrorLine([&] { linker.CalculateData(); }),
              "proj.def AddDefScreens: Screen=Main Task=_x a.obj Error 9008: Data type mismatch for "
              "import/export!(_x())");
}

// With the switch, the definition file becomes a module named proj.def. An object whose module has
// that name is therefore a duplicate.
TEST_F(DataLayoutTest, DefinitionFileModuleIsTaken) {
    dir.Write("proj.def", "[Limits]\nMaxBlocks=3\n");
    // A bare object holding only a module begin and end, under the definition file's name.
    KoObjData raw("x.obj");
    ASSERT_TRUE(raw.OpenWrite());
    raw.WriteModBegin("proj.def");
    raw.WriteModEnd();
    raw.Close();
    Link16("proj.def", true);
    EXPECT_EQ(ErrorLine([&] { linker.ReadModule("x.obj"); }), "x.obj Error 9004: Module already defined!(proj.def)");
    // Without the switch the definition file has no module.
    KoLinker plain(nullptr, nullptr);
    plain.Link("out.bin", "proj.def", nullptr, false, true, false, false, false);
    EXPECT_EQ(ErrorLine([&] { plain.ReadModule("x.obj"); }), "");
}

}  // namespace
