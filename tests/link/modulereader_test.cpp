/*
 * Drives ModuleReader through KoLinker::ReadModule on object files and libraries written into the
 * working folder, then inspects the item table and the scratch-file data. The tests cover
 * duplicate modules, the preconditions of reading, files with several modules, pulling only the
 * needed library modules, 8-bit comment headers, nested blocks, export marks in variable and text
 * lists, character sets, and how bad, damaged or unterminated input ends a module. Raw writes
 * hand-built payloads through KoPayloadWriter to make frames the KoObjData writers would not
 * produce. ErrorLine captures the thrown line, and KoLogCapture captures the warnings.
 */
#include "toolchain/link/modulereader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/logcapture.h"
#include "tests/link/linkfixture.h"
#include "toolchain/link/objpayload.h"

namespace {

using kotest::ErrorLine;
using kotest::Proc;
using kotest::Task;
using kotest::WriteModules;
using kotest::WriteObject;

using ModuleReaderTest = LinkTest;

void Import(KoObjData& o, uint32_t refNo, const char* name) {
    // The import is of kind Proc. Its refNo is the key that the FindFixup checks below resolve
    // within the importing module.
    o.WriteImport(refNo, KoParserIds::Proc, 0, name);
}

// A frame of any type with a payload built by `payload`.
void Raw(KoObjData& o, KoObjData::FrameTyp type, const KoPayloadWriter& payload) {
    o.WriteFrame(type, kotest::Bytes(payload.bytes()), static_cast<uint32_t>(payload.bytes().size()));
}

TEST_F(ModuleReaderTest, ModuleReadTwiceGivesTheLineOfItsSecondBegin) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Task(o, 1, "_main()"); });
    Link16();
    linker.ReadModule("a.obj");
    EXPECT_EQ(ErrorLine([&] { linker.ReadModule("a.obj"); }),
              "a.obj Error 9004: Module already defined!(a.kas)");
}

TEST_F(ModuleReaderTest, ModuleNamesDifferingInCaseAreOneModule) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Task(o, 1, "_main()"); });
    KoObjData upper("b.obj");
    ASSERT_TRUE(upper.OpenWrite());
    // Raw is used so that MODBEGIN carries exactly this upper-case name.
    Raw(upper, KoObjData::ModBegin, KoPayloadWriter().Str("A.KAS"));
    upper.WriteModEnd();
    upper.Close();
    Link16();
    linker.ReadModule("a.obj");
    // The error names the module already in the table, a.kas, not the new spelling.
    EXPECT_EQ(ErrorLine([&] { linker.ReadModule("b.obj"); }),
              "b.obj Error 9004: Module already defined!(a.kas)");
}

TEST_F(ModuleReaderTest, ReadingNeedsAnImageAndAFile) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Task(o, 1, "_main()"); });
    // Before any Link there is no image to read into, so reading fails before the file is even
    // opened.
    EXPECT_EQ(ErrorLine([&] { linker.ReadModule("a.obj"); }),
              "a.obj Error 9001: BIN file not defined!(ReadModul)");
    Link16();
    EXPECT_EQ(ErrorLine([&] { linker.ReadModule("none.obj"); }),
              "none.obj Error 9002: Unable to open the file!(ReadModul)");
    // A directory cannot be opened as an object file and gets the same error as a missing file.
    EXPECT_EQ(ErrorLine([&] { linker.ReadModule("."); }),
              ". Error 9002: Unable to open the file!(ReadModul)");
}

TEST_F(ModuleReaderTest, ObjectFileOfTwoModulesGivesBoth) {
    WriteModules("two.obj", {{"a.kas", [](KoObjData& o) { Task(o, 1, "_a()"); }},
                             {"b.kas", [](KoObjData& o) { Task(o, 1, "_b()"); }}});
    Link16();
    // A .obj file holding several modules is not treated as a library: both modules are read even
    // though nothing imports them.
    linker.ReadModule("two.obj");
    EXPECT_EQ(Table().ModuleCount(), 2u);
    ASSERT_NE(Item("_a()"), nullptr);
    ASSERT_NE(Item("_b()"), nullptr);
    EXPECT_EQ(Item("_b()")->module->name, "b.kas");
}

TEST_F(ModuleReaderTest, LibraryGivesOnlyTheModulesThatImportsNeed) {
    WriteObject("main.obj", "main.kas", [](KoObjData& o) {
        Task(o, 1, "_main()");
        Import(o, 2, "_f()");
    });
    // h comes before f, which needs it: the need arises after h was passed.
    WriteModules("sys.LIB", {{"h.kas", [](KoObjData& o) { Proc(o, 1, "_h()", true); }},
                             {"f.kas",
                              [](KoObjData& o) {
                                  Proc(o, 1, "_f()", true);
                                  Import(o, 2, "_h()");
                              }},
                             {"g.kas", [](KoObjData& o) { Proc(o, 1, "_g()", true); }},
                             {"f2.kas", [](KoObjData& o) { Proc(o, 1, "_f()", true); }}});
    Link16();
    linker.ReadModule("main.obj");
    linker.ReadModule("sys.LIB");
    EXPECT_EQ(Table().ModuleCount(), 3u);
    EXPECT_EQ(Item("_g()"), nullptr);
    ASSERT_NE(Item("_f()"), nullptr);
    EXPECT_EQ(Item("_f()")->module->name, "f.kas");
    // _f is imported by main and also defined and exported by f.kas, so all three flags are set.
    EXPECT_EQ(Item("_f()")->flags & (KoLinkItem::kImported | KoLinkItem::kExported | KoLinkItem::kDefined),
              KoLinkItem::kImported | KoLinkItem::kExported | KoLinkItem::kDefined);
    ASSERT_NE(Item("_h()"), nullptr);
    EXPECT_TRUE(Item("_h()")->Has(KoLinkItem::kDefined));
    // The link refers to the library's items through the fixup index.
    EXPECT_EQ(Table().FindFixup(Module("main.kas"), 2), Item("_f()"));
    EXPECT_EQ(Table().FindFixup(Module("f.kas"), 2), Item("_h()"));
}

TEST_F(ModuleReaderTest, LibraryModuleThatNothingNeedsIsNotChecked) {
    WriteObject("main.obj", "main.kas", [](KoObjData& o) {
        Task(o, 1, "_main()");
        Import(o, 2, "_f()");
    });
    // An unneeded module of the same name as a linked one, and one that
    // exports a name the link already has.
    WriteModules("sys.lib", {{"main.kas", [](KoObjData& o) { Proc(o, 1, "_x()", true); }},
                             {"other.kas", [](KoObjData& o) { Task(o, 1, "_main()"); }},
                             {"f.kas", [](KoObjData& o) { Proc(o, 1, "_f()", true); }}});
    Link16();
    linker.ReadModule("main.obj");
    linker.ReadModule("sys.lib");
    // Neither the same-named main.kas nor the second _main() is reported, because neither module
    // is needed. Only main and f are linked.
    EXPECT_EQ(Table().ModuleCount(), 2u);

    // Needed, a module of a name already linked is refused.
    WriteModules("dup.lib", {{"main.kas", [](KoObjData& o) { Proc(o, 1, "_y()", true); }}});
    WriteObject("y.obj", "y.kas", [](KoObjData& o) { Import(o, 1, "_y()"); });
    linker.ReadModule("y.obj");
    // y needs _y, which only dup.lib's main.kas provides. Once that module is needed, its name
    // clashes with the linked main.kas.
    EXPECT_EQ(ErrorLine([&] { linker.ReadModule("dup.lib"); }),
              "dup.lib Error 9004: Module already defined!(main.kas)");
}

TEST_F(ModuleReaderTest, EightBitCommentsHeadEveryItem) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Task(o, 1, "_main()", "\x01\x02"); });
    Link8();
    linker.ReadModule("a.obj");
    KoLinkItem* task = Item("_main()");
    ASSERT_NE(task, nullptr);
    // Worked numbers: "Task: _main()" is 13 bytes of header, plus 2 code bytes gives 15.
    EXPECT_EQ(task->headerLength, 13u);
    EXPECT_EQ(task->dataLength, 15u);
    EXPECT_EQ(DataOf(*task), std::string("Task: _main()\x01\x02"));
}

TEST_F(ModuleReaderTest, SixteenBitItemsHaveNoCommentHeader) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) { Task(o, 1, "_main()", "\x01\x02"); });
    Link16();
    linker.ReadModule("a.obj");
    // Without comments the item's data is just its code.
    EXPECT_EQ(Item("_main()")->headerLength, 0u);
    EXPECT_EQ(DataOf(*Item("_main()")), "\x01\x02");
}

TEST_F(ModuleReaderTest, NestedDataBlockRestartsItsProcedure) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        o.WriteProcBegin(1, "_p()");
        o.WriteDataBegin(2, "d", KoParserIds::Global, 1);
        const unsigned char init[] = {0x12, 0x34};
        o.WriteData(init, 2);
        o.WriteDataEnd();
        const unsigned char code[] = {0xAA, 0xBB};
        o.WriteCode(code, 2);
        o.WriteProcEnd();
    });
    Link8();
    linker.ReadModule("a.obj");
    KoLinkItem* proc = Item("_p()");
    KoLinkItem* data = Item("d");
    ASSERT_NE(proc, nullptr);
    ASSERT_NE(data, nullptr);
    // The nested block is added first: items reach the link at their end.
    EXPECT_EQ(data->index, 0);
    // The indices follow the order in which items finish, so the inner data item comes first.
    EXPECT_EQ(proc->index, 1);
    EXPECT_EQ(DataOf(*data), "Global: d\x12\x34");
    EXPECT_EQ(DataOf(*proc), "Proc: _p()\xAA\xBB");
    EXPECT_EQ(proc->headerLength, 10u);
    // Its first header stays in the file in front of the data item's.
    EXPECT_EQ(proc->dataPosition, data->dataPosition + data->dataLength);
    // Worked numbers: bytes 0 to 9 hold the first "Proc: _p()" header, the data item fills 10 to
    // 20 (9 header bytes plus 2), and the proc restarts at 21 with its header repeated before the
    // code.
    EXPECT_EQ(data->dataPosition, 10u);
}

TEST_F(ModuleReaderTest, VariablesAndTextsTakeTheExportOfTheirList) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        o.WriteVarBegin(1, 3, "Vars@00");
        const unsigned char v[] = {0x61, 0x00, 0x02, 0x00, 0x07};
        // The data is 5 bytes here and 3 for after@00, which shows that each entry keeps exactly
        // the count it is given.
        o.WriteVarData(2, "before@00", v, 5);
        o.WriteExport();
        o.WriteVarData(3, "after@00", v, 3);
        o.WriteVarEnd();
        o.WriteTxtBegin(4, 9, "Texts@00");
        o.WriteExport();
        o.WriteTxtData(5, 1, "t1", "on");
        o.WriteTxtEnd();
    });
    Link16();
    linker.ReadModule("a.obj");
    KoLinkItem* before = Item("before@00");
    KoLinkItem* after = Item("after@00");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // The EXPORT frame written after before@00's data does not reach it. Only entries read after
    // the mark are exported.
    EXPECT_FALSE(before->Has(KoLinkItem::kExported));
    EXPECT_TRUE(after->Has(KoLinkItem::kExported));
    EXPECT_EQ(after->kind, KoParserIds::Variable);
    // A variable gets id 0xFFFF, not an id of its own.
    EXPECT_EQ(after->id, 0xFFFF);
    EXPECT_TRUE(after->Has(KoLinkItem::kDefined));
    EXPECT_EQ(DataOf(*before), std::string("\x61\x00\x02\x00\x07", 5));
    EXPECT_EQ(DataOf(*after), std::string("\x61\x00\x02", 3));

    KoLinkItem* list = Item("Texts@00");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->children.size(), 1u);
    const KoLinkItem& text = *list->children[0];
    EXPECT_EQ(text.kind, KoParserIds::Text);
    EXPECT_EQ(text.id, 1);
    EXPECT_EQ(text.parent, list);
    EXPECT_TRUE(text.Has(KoLinkItem::kExported));
    // The whole payload of the TEXT frame.
    EXPECT_EQ(DataOf(text), KoPayloadWriter().U32(5).U16(1).Str("t1").Str("on").bytes());
}

TEST_F(ModuleReaderTest, CharacterSetHoldsItsFramesAsChildren) {
    WriteObject("a.obj", "a.kas", [](KoObjData& o) {
        o.WriteCharsetBegin(7, 40, 1, 2, 8, 16, "Big@00");
        o.WriteExport();
        for (uint16_t code = 0x41; code < 0x44; ++code) {
            o.WriteCharFrameBegin(code, code - 0x40, "Big@00");
            const unsigned char bits[] = {static_cast<unsigned char>(code)};
            o.WriteData(bits, 1);
            o.WriteCharFrameEnd();
        }
        o.WriteCharsetEnd();
    });
    Link16();
    linker.ReadModule("a.obj");
    // Only the set is a top-level item. Its character frames live in children, not in the table.
    ASSERT_EQ(Table().Size(), 1u);
    KoLinkItem& set = *Table().At(0);
    EXPECT_EQ(set.kind, KoParserIds::Charset);
    // The set itself is not marked for writing, but each of its frames is.
    EXPECT_FALSE(set.Has(KoLinkItem::kWriteWanted));
    ASSERT_EQ(set.children.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const KoLinkItem& frame = *set.children[i];
        EXPECT_EQ(frame.kind, KoParserIds::Charset);
        EXPECT_EQ(frame.name, "Big@00");
        EXPECT_EQ(frame.id, 40);
        EXPECT_TRUE(frame.Has(KoLinkItem::kDefined));
        EXPECT_TRUE(frame.Has(KoLinkItem::kWriteWanted));
        ASSERT_NE(frame.beginFrame, nullptr);
        EXPECT_EQ(frame.beginFrame->type, KoObjData::CharsetBegin);
        // beginFrame is a CharsetBegin frame of kCharFrameHeadSize whose head combines the set's
        // begin values (7, 40, 1, 2, 8, 16) with this frame's code and count.
        EXPECT_EQ(frame.beginFrame->length, kCharFrameHeadSize);
        const KoCharFrameHead head = KoReadCharFrameHead(*frame.beginFrame);
        EXPECT_EQ(head.refNo, 7u);
        EXPECT_EQ(head.id, 40);
        EXPECT_EQ(head.info, 1);
        EXPECT_EQ(head.bitsPixel, 2);
        EXPECT_EQ(head.cx, 8);
        EXPECT_EQ(head.cy, 16);
        EXPECT_EQ(head.code, 0x41 + i);
        // The count was written as code - 0x40, so the frames give 1, 2 and 3.
        EXPECT_EQ(head.num, 1 + i);
        EXPECT_EQ(DataOf(frame), std::string(1, static_cast<char>(0x41 + i)));
    }
}

// Frames that a module cannot hold, each in a module of its own.
struct BadFrameCase {
    const char* what;
    std::function<void(KoObjData&)> body;
    const char* line;
};

TEST_F(ModuleReaderTest, FramesThatDoNotFitEndTheModule) {
    // Static, so the capture-free lambdas below can use it.
    static const unsigned char code[] = {1};
    const std::vector<BadFrameCase> cases = {
        {"unknown frame type", [](KoObjData& o) { Raw(o, static_cast<KoObjData::FrameTyp>(0x4999), {}); },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"code outside a block", [](KoObjData& o) { o.WriteCode(code, 1); },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"end frame outside a block", [](KoObjData& o) { o.WriteProcEnd(); },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"character frame outside a set",
         [](KoObjData& o) {
             o.WriteProcBegin(1, "_p()");
             o.WriteCharFrameBegin(65, 1, "c");
         },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"character frame in a character frame",
         [](KoObjData& o) {
             o.WriteCharsetBegin(1, 2, 0, 1, 8, 8, "Set@00");
             o.WriteCharFrameBegin(65, 1, "Set@00");
             o.WriteCharFrameBegin(66, 1, "Set@00");
         },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"character frame without characters",
         [](KoObjData& o) {
             o.WriteCharsetBegin(1, 2, 0, 1, 8, 8, "Set@00");
             o.WriteCharFrameBegin(65, 0, "Set@00");
         },
         "x.obj Error 9007: Invalid fixup entry!(Set@00)"},
        {"set ended inside its character frame",
         [](KoObjData& o) {
             o.WriteCharsetBegin(1, 2, 0, 1, 8, 8, "Set@00");
             o.WriteCharFrameBegin(65, 1, "Set@00");
             o.WriteCharsetEnd();
         },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"character frame end of a set",
         [](KoObjData& o) {
             o.WriteCharsetBegin(1, 2, 0, 1, 8, 8, "Set@00");
             o.WriteCharFrameEnd();
         },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"name longer than its frame",
         [](KoObjData& o) { Raw(o, KoObjData::ProcBegin, KoPayloadWriter().U32(1).U16(40).Bytes(code, 1)); },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"variable data longer than its frame",
         [](KoObjData& o) {
             // The data count of 9 exceeds the single byte present.
             Raw(o, KoObjData::Variable, KoPayloadWriter().U32(1).Str("v@00").U16(9).Bytes(code, 1));
         },
         "x.obj Error 9003: Could not allocate memory!(ReadModul)"},
        {"newer version", [](KoObjData& o) { o.WriteVersionInfo(2, 7, 0, 1); },
         "x.obj Error 9018: Version conflict, use newer version of NARV!(ReadModul)"},
    };
    Link16();
    for (const BadFrameCase& c : cases) {
        // A distinct module name per case, m0.kas, m1.kas and so on, so no case fails only because
        // an earlier module name is already defined.
        const std::string file = std::string("m") + std::to_string(&c - cases.data()) + ".kas";
        WriteObject("x.obj", file, c.body);
        EXPECT_EQ(ErrorLine([&] { linker.ReadModule("x.obj"); }), c.line) << c.what;
    }
}

TEST_F(ModuleReaderTest, DamagedFrameEndsTheModuleWithTheReadersError) {
    WriteObject("x.obj", "x.kas", [](KoObjData& o) { Task(o, 1, "_main()"); });
    std::string bytes = dir.Read("x.obj");
    // The high byte of the MEMINFO frame's sum: MODEND and TASKEND follow it.
    bytes[bytes.size() - 17] ^= 0x01;
    dir.Write("x.obj", bytes);
    Link16();
    const std::string line = ErrorLine([&] { linker.ReadModule("x.obj"); });
    // The frame reader's own error is passed on unchanged, tagged ReadFrame rather than ReadModul.
    EXPECT_EQ(line, "x.obj Error 8002: Frame with checksum error!(ReadFrame)");
}

TEST_F(ModuleReaderTest, ItemsBeforeAnErrorStayAndOpenBlocksAreDropped) {
    KoObjData o("x.obj");
    ASSERT_TRUE(o.OpenWrite());
    o.WriteModBegin("x.kas");
    Task(o, 1, "_main()");
    o.WriteProcBegin(2, "_open()");
    o.Close();  // no MODEND, a block left open
    Link16();
    KoLogCapture log;
    linker.ReadModule("x.obj");
    // The finished task is kept, while the open procedure is dropped.
    EXPECT_EQ(Table().Size(), 1u);
    EXPECT_NE(Item("_main()"), nullptr);
    EXPECT_EQ(Item("_open()"), nullptr);
    // The block warning comes before the module warning, and both name the module.
    EXPECT_EQ(log.Text(),
              "x.kas Warning 9020: Block is not closed!(_open())\n"
              "x.kas Warning 9021: Module is not closed!(x.kas)\n");
}

// Every block still open where a module ends is named with its module: at
// the next module's begin, and at the end of the file; a character frame
// is named by its set.
TEST_F(ModuleReaderTest, BlocksOpenAtTheEndOfAModuleAreWarnings) {
    KoObjData o("x.obj");
    ASSERT_TRUE(o.OpenWrite());
    o.WriteModBegin("first.kas");
    o.WriteProcBegin(1, "_outer()");
    o.WriteDataBegin(2, "_inner", KoParserIds::Local, 2);
    // MODEND is present, so the first module gets block warnings only, in the order the blocks
    // were opened.
    o.WriteModEnd();
    o.WriteModBegin("second.kas");
    Task(o, 1, "_main()");
    o.WriteCharsetBegin(2, 7, 1, 1, 8, 8, "Font@00");
    o.WriteCharFrameBegin(65, 1, "Font@00");
    o.Close();
    Link16();
    KoLogCapture log;
    linker.ReadModule("x.obj");
    EXPECT_EQ(log.Text(),
              "first.kas Warning 9020: Block is not closed!(_outer())\n"
              "first.kas Warning 9020: Block is not closed!(_inner)\n"
              "second.kas Warning 9020: Block is not closed!(Font@00)\n"
              "second.kas Warning 9021: Module is not closed!(second.kas)\n");
    EXPECT_NE(Item("_main()"), nullptr);
    // Blocks left open are dropped, while the completed task of the second module stays.
    EXPECT_EQ(Item("_outer()"), nullptr);
}

}  // namespace
