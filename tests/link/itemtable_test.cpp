/*
 * Tests how KoItemTable merges imported and exported items as object modules are read. Each test
 * writes objects with the kotest helpers, links for a 16-bit target and reads the modules in a
 * fixed order. It then looks items up by table index, by name and by (module, RefNo) through
 * FindFixup. The first import of a name makes one placeholder that later exports fill in, or the
 * import joins an export read earlier. Kind or size mismatches, duplicate exports and a RefNo used
 * twice in one module raise numbered errors while the second module is read.
 */
#include "toolchain/link/itemtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/link/linkfixture.h"

namespace {

using kotest::Data;
using kotest::ErrorLine;
using kotest::Proc;
using kotest::Task;
using kotest::WriteObject;

using ItemTableTest = LinkTest;

// Both flags together: an import joined with an export has all of kIE set, while a placeholder
// that no export has filled keeps only kImported.
constexpr uint8_t kIE = KoLinkItem::kImported | KoLinkItem::kExported;

// Declares a global imported under refNo; len is the data length that merging compares with the
// export's length.
void ImportGlobal(KoObjData& o, uint32_t refNo, const char* name, uint32_t len) {
    o.WriteImport(refNo, KoParserIds::Global, len, name);
}

// Defines a global whose last Data argument is true, which the merge tests rely on to export it.
void ExportGlobal(KoObjData& o, uint32_t refNo, const char* name, uint32_t len) {
    Data(o, refNo, name, KoParserIds::Global, len, true);
}

// a.kas imports X after defining _main(), so X's placeholder takes index 1. Reading b.obj must
// then fill that slot with b's export instead of adding a third item.
TEST_F(ItemTableTest, ExportTakesThePlaceOfTheImportPlaceholder) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        Task(o, 1, "_main()");
        ImportGlobal(o, 7, "X", 2);
    });
    WriteObject("b.obj", "b.kas", [](KoObjData& o) { ExportGlobal(o, 3, "X", 2); });
    Link16();
    linker.ReadModule("a.obj");
    linker.ReadModule("b.obj");
    ASSERT_EQ(Table().Size(), 2u);
    KoLinkItem* x = Table().At(1);
    EXPECT_EQ(x->name, "X");
    EXPECT_EQ(x->module->name, "b.kas");
    EXPECT_EQ(x->index, 1);
    EXPECT_EQ(x->flags & kIE, kIE);
    EXPECT_TRUE(x->Has(KoLinkItem::kDefined));
    // a's import RefNo 7 and b's own RefNo 3 resolve to the same item, so fixups from either
    // module reach the export.
    EXPECT_EQ(Table().FindFixup(Module("a.kas"), 7), x);
    EXPECT_EQ(Table().FindFixup(x->module, 3), x);
}

// The export is read first and sits at index 0; the later import joins it and no placeholder is
// created, so the table still holds two items.
TEST_F(ItemTableTest, ImportJoinsAnEarlierExport) {
    WriteObject("b.obj", "b.kas", [](KoObjData& o) { ExportGlobal(o, 3, "X", 2); });
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        Task(o, 1, "_main()");
        ImportGlobal(o, 7, "X", 2);
    });
    Link16();
    linker.ReadModule("b.obj");
    linker.ReadModule("a.obj");
    ASSERT_EQ(Table().Size(), 2u);
    KoLinkItem* x = Table().At(0);
    EXPECT_EQ(x->flags & kIE, kIE);
    EXPECT_EQ(x->module->name, "b.kas");
    EXPECT_EQ(Table().FindFixup(Module("a.kas"), 7), x);
}

// Every module defines its own "own" item and imports X under RefNo 2. Reading a.obj gives "own"
// index 0 and the X placeholder index 1, and b and c then add only their "own" items.
TEST_F(ItemTableTest, ImportsOfOneNameShareOnePlaceholder) {
    for (const char* m : {"a", "b", "c"})
        WriteObject(std::string(m) + ".obj", std::string(m) + ".kas", [](KoObjData& o) {
            Data(o, 1, "own", KoParserIds::Global, 1);
            ImportGlobal(o, 2, "X", 1);
        });
    Link16();
    for (const char* m : {"a.obj", "b.obj", "c.obj"})
        linker.ReadModule(m);
    // Three "own" items (none exported, all kept) and one placeholder.
    ASSERT_EQ(Table().Size(), 4u);
    KoLinkItem* x = Item("X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->index, 1);
    // No module exports X, so the placeholder never gains kExported.
    EXPECT_EQ(x->flags & kIE, KoLinkItem::kImported);
    for (const char* m : {"a.kas", "b.kas", "c.kas"})
        EXPECT_EQ(Table().FindFixup(Module(m), 2), x) << m;
}

// Merging errors, with the module read first named first.
struct MergeCase {
    const char* what;
    kotest::ModuleBody a;
    kotest::ModuleBody b;
    const char* line;  // of reading b.obj; empty when it merges
};

// Each case reads a.obj without error, then captures the error line raised while reading b.obj.
// Two non-exported procedures with the same name are the only pair that must merge silently.
TEST_F(ItemTableTest, MergeChecksKindSizeAndDuplicates) {
    const std::vector<MergeCase> cases = {
        {"sizes differ, import first", [](KoObjData& o) { ImportGlobal(o, 1, "X", 2); },
         [](KoObjData& o) { ExportGlobal(o, 1, "X", 4); },
         "b.obj Error 9013: Data length doesn't match!(Data: X Modul: a.kas & b.kas)"},
        {"sizes differ, export first", [](KoObjData& o) { ExportGlobal(o, 1, "X", 4); },
         [](KoObjData& o) { ImportGlobal(o, 1, "X", 2); },
         "b.obj Error 9013: Data length doesn't match!(Data: X Modul: a.kas & b.kas)"},
        {"kinds differ", [](KoObjData& o) { ImportGlobal(o, 1, "X", 0); },
         [](KoObjData& o) { Proc(o, 1, "X", true); },
         "b.obj Error 9008: Data type mismatch for import/export!(X)"},
        {"a task import of a procedure", [](KoObjData& o) { o.WriteImport(1, KoParserIds::Task, 0, "_f()"); },
         [](KoObjData& o) { Proc(o, 1, "_f()", true); },
         "b.obj Error 9008: Data type mismatch for import/export!(_f())"},
        {"two exports", [](KoObjData& o) { ExportGlobal(o, 1, "X", 2); },
         [](KoObjData& o) { ExportGlobal(o, 1, "X", 2); },
         "b.obj Error 9010: Identifier is duplicated!(Label: X Modul: a.kas & b.kas)"},
        {"second export of a name already imported",
         [](KoObjData& o) {
             ExportGlobal(o, 1, "X", 2);
             // a.kas already exports X and imports it too; reading b.kas must still report b's
             // export as the duplicate.
             ImportGlobal(o, 2, "X", 2);
         },
         [](KoObjData& o) { ExportGlobal(o, 1, "X", 2); },
         "b.obj Error 9010: Identifier is duplicated!(Label: X Modul: a.kas & b.kas)"},
        {"two local procedures", [](KoObjData& o) { Proc(o, 1, "_f()", false); },
         [](KoObjData& o) { Proc(o, 1, "_f()", false); }, ""},
        {"one RefNo twice in a module",
         [](KoObjData& o) { Data(o, 1, "own", KoParserIds::Global, 1); },
         [](KoObjData& o) {
             Data(o, 4, "p", KoParserIds::Global, 1);
             // RefNo 4 is reused within b.kas, and the error names the second item, q.
             Data(o, 4, "q", KoParserIds::Global, 1);
         },
         "b.obj Error 9009: Reference number is duplicated!(q)"},
    };
    for (const MergeCase& c : cases) {
        KoLinker run(nullptr, nullptr);
        // A new linker per case starts from an empty table, while the object files are rewritten
        // under the same names.
        run.Link("out.bin", nullptr, nullptr, false, true, false, false, false);
        WriteObject("a.obj", "a.kas", c.a);
        WriteObject("b.obj", "b.kas", c.b);
        run.ReadModule("a.obj");
        EXPECT_EQ(ErrorLine([&] { run.ReadModule("b.obj"); }), c.line) << c.what;
    }
}

// The starter imports _worker() as a procedure while the worker defines it as a task. The merge
// must accept this in either read order and keep the task kind and b.kas as the owner.
TEST_F(ItemTableTest, TaskStartedAcrossTwoModules) {
    // The starting module names the task as EXTERN x:TASK, which the assembler
    // imports as a function; the other module exports the task.
    const kotest::ModuleBody starter = [](KoObjData& o) {
        o.WriteTaskBegin(1, "_main()");
        o.WriteExport();
        const unsigned char code[] = {0x00, 0x55, 0x00, 0x00};
        o.WriteCode(code, 4);
        // The only fixup in _main(); its RefNo, looked up in a.kas, must lead to the worker task.
        o.WriteFixup(2, KoObjData::Proc16, KoObjData::RefNone, 0, 2);
        o.WriteTaskEnd();
        o.WriteImport(2, KoParserIds::Proc, 0, "_worker()");
    };
    const kotest::ModuleBody worker = [](KoObjData& o) { Task(o, 1, "_worker()"); };
    for (bool starterFirst : {true, false}) {
        KoLinker run(nullptr, nullptr);
        run.Link("out.bin", nullptr, nullptr, false, true, false, false, false);
        WriteObject("a.obj", "a.kas", starter);
        WriteObject("b.obj", "b.kas", worker);
        EXPECT_EQ(ErrorLine([&] {
                      run.ReadModule(starterFirst ? "a.obj" : "b.obj");
                      run.ReadModule(starterFirst ? "b.obj" : "a.obj");
                      // CalculateData runs after both modules are read and must also raise no
                      // error.
                      run.CalculateData();
                  }),
                  "")
            << starterFirst;
        KoItemTable& table = run.Run().table;
        KoLinkItem* task = table.FindName("_worker()");
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->kind, KoParserIds::Task);
        EXPECT_EQ(task->module->name, "b.kas");
        EXPECT_EQ(task->flags & kIE, kIE);
        const KoLinkItem* main = table.FindName("_main()");
        ASSERT_EQ(main->fixups.size(), 1u);
        EXPECT_EQ(table.FindFixup(main->fixups[0].module, main->fixups[0].refNo), task);
        // Two items means the import left no separate placeholder behind.
        EXPECT_EQ(table.Size(), 2u);
    }
}

// a.kas holds a local _f() and b.kas an exported one. c's import must bind to b's export and add
// no item, which leaves the table at two items.
TEST_F(ItemTableTest, ImportFindsTheExportBesideALocalOfTheSameName) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Proc(o, 1, "_f()", false); });
    WriteObject("b.obj", "b.kas", [](KoObjData& o) { Proc(o, 1, "_f()", true); });
    WriteObject("c.obj", "c.kas", [](KoObjData& o) { o.WriteImport(1, KoParserIds::Proc, 0, "_f()"); });
    WriteObject("d.obj", "d.kas", [](KoObjData& o) { Proc(o, 1, "_f()", true); });
    Link16();
    linker.ReadModule("a.obj");
    linker.ReadModule("b.obj");
    linker.ReadModule("c.obj");
    KoLinkItem* f = Table().FindFixup(Module("c.kas"), 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->module->name, "b.kas");
    EXPECT_EQ(Table().Size(), 2u);
    // A second export is a duplicate however many locals share the name.
    EXPECT_EQ(ErrorLine([&] { linker.ReadModule("d.obj"); }),
              "d.obj Error 9010: Identifier is duplicated!(Label: _f() Modul: b.kas & d.kas)");
}

// Only tasks named with the full "___startup_" prefix are listed, so "___startu()" and the
// procedure are left out. The result comes back in name order, putting "___startup_001()" before
// "___startup_b()" even though it was defined last.
TEST_F(ItemTableTest, StartupTasksAreListedByName) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        Task(o, 1, "___startup_b()");
        Task(o, 2, "___startu()");
        Proc(o, 3, "___startup_1()", true);
        Task(o, 4, "___startup_001()");
    });
    Link16();
    linker.ReadModule("a.obj");
    std::vector<std::string> names;
    for (const auto& [name, index] : Table().StartupList()) {
        names.push_back(name);
        // Each listed index must point back at the item with that name.
        EXPECT_EQ(Table().At(static_cast<size_t>(index))->name, name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"___startup_001()", "___startup_b()"}));
}

// Gives 12 modules 30 items each, 360 in all, with no shared names, so nothing merges.
TEST_F(ItemTableTest, FixupIndexFindsEveryModuleAndRefNo) {
    // RefNos that rise while module keys fall and the other way round.
    const int modules = 12;
    const uint32_t refNos = 30;
    for (int m = 0; m < modules; ++m)
        WriteObject("m" + std::to_string(m) + ".obj", "m" + std::to_string(m) + ".kas", [&](KoObjData& o) {
            for (uint32_t r = 1; r <= refNos; ++r) {
                const std::string name = "d" + std::to_string(m) + "_" + std::to_string(r);
                // Since 31 is prime, r * 7 % 31 + 1 takes each value from 2 to 31 once as r runs
                // over 1..30, in a scrambled order: r = 1 gives 8, r = 4 gives 29, r = 5 gives 5.
                Data(o, r * 7 % 31 + 1, name.c_str(), KoParserIds::Global, 1);
            }
        });
    Link16();
    for (int m = 0; m < modules; ++m)
        linker.ReadModule(("m" + std::to_string(m) + ".obj").c_str());
    ASSERT_EQ(Table().Size(), static_cast<size_t>(modules) * refNos);
    for (int m = 0; m < modules; ++m) {
        const KoFileItem* module = Module("m" + std::to_string(m) + ".kas");
        for (uint32_t r = 1; r <= refNos; ++r) {
            const KoLinkItem* item = Table().FindFixup(module, r * 7 % 31 + 1);
            ASSERT_NE(item, nullptr) << m << " " << r;
            EXPECT_EQ(item->name, "d" + std::to_string(m) + "_" + std::to_string(r));
        }
        // RefNo 0 is never written (the values run from 2 to 31), so the lookup must find nothing.
        EXPECT_EQ(Table().FindFixup(module, 0), nullptr);
    }
}

}  // namespace
