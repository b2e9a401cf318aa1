// The symbol table: merging declarations, declaration checks, temporaries,
// labels, the jump stack and the end-of-compile warnings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/textfile.h"

#include "tests/compiler/compilertest.h"
#include "tests/kit/tempdir.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

constexpr uint32_t kInt16 = 0x2A;
constexpr uint32_t kInt32 = 0x2C;

KoNodePtr Declarator(KoCompiler* c, const char* name, uint32_t type, uint32_t storage, uint32_t area,
                     int line = 2) {
    auto node = std::make_unique<KoYYSTYPE>(c, line, 5, std::string_view(name), kTokIdentifier);
    node->classWord = kClassVariable;
    node->typeWord = type;
    node->storageWord = storage;
    node->areaWord = area;
    return node;
}

KoNodePtr FunctionDeclarator(KoCompiler* c, const char* name, uint32_t type, uint32_t storage,
                             uint32_t routine, KoNodePtr params, int line = 3) {
    auto node = std::make_unique<KoYYSTYPE>(c, line, 5, std::string_view(name), kTokIdentifier);
    node->classWord = kClassFunction;
    auto spec = std::make_unique<KoYYSTYPE>(c, line, 1, kKindFunctionType);
    spec->typeWord = type;
    spec->storageWord = storage;
    spec->opFlags = routine;
    node->right = std::move(spec);
    node->left = std::move(params);
    return node;
}

// One context with a display name and a captured log.
struct Session {
    // The display name set here prefixes every logged message, with "[line,col]" added only when a
    // node supplies a position.
    Session() { ctx.compiler.File("prog.kcs"); }
    LogCapture log;
    CompilerContext ctx;
    KoSymTable& table() { return *ctx.table; }
    KoCompiler* c() { return &ctx.compiler; }
    // Declares one global variable; the node is dropped again.
    bool Global(const char* name, uint32_t type, uint32_t storage, uint32_t area = kAreaGlobal,
                int line = 2) {
        // The node is destroyed on return, yet FindGlobal still finds the item afterwards, so the
        // table keeps an item of its own rather than the node.
        KoNodePtr node = Declarator(c(), name, type, storage, area, line);
        return table().DeclareGlobals(node.get());
    }
    // Declares one function and then calls EndFunction even when the declaration failed, so each
    // call starts from a closed function scope. Only the DeclareFunctions result is returned.
    bool Function(const char* name, uint32_t type, uint32_t storage, uint32_t routine = 0,
                  KoNodePtr params = nullptr, int line = 3) {
        KoNodePtr node = FunctionDeclarator(c(), name, type, storage, routine, std::move(params), line);
        bool ok = table().DeclareFunctions(node.get());
        table().EndFunction();
        return ok;
    }
};

// An extern declaration followed by a matching definition merges into one item. The same object
// survives, with its extern bit cleared, and no second entry or message appears.
TEST(SymTable, ExternVariableMerging) {
    Session s;
    EXPECT_TRUE(s.Global("x", kInt16, kStoreExtern));
    KoVarItem* first = s.table().FindGlobal("x");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(s.Global("x", kInt16, 0));
    EXPECT_EQ(s.table().FindGlobal("x"), first);
    EXPECT_EQ(first->storageWord & kStoreExtern, 0u);
    EXPECT_EQ(s.table().globals.Size(), 1u);
    EXPECT_EQ(s.log.Text(), "");
    // Two definitions, or declarations that differ, clash.
    EXPECT_FALSE(s.Global("x", kInt16, 0, kAreaGlobal, 4));
    // Once the definition exists, a further extern declaration with a different type word is
    // reported with the same 1083 message as a second definition.
    EXPECT_FALSE(s.Global("x", kInt32, kStoreExtern, kAreaGlobal, 5));
    EXPECT_EQ(s.log.Text(),
              "prog.kcs[4,5] Error 1083: Variable is already defined!(x)\n"
              "prog.kcs[5,5] Error 1083: Variable is already defined!(x)\n");
}

TEST(SymTable, ExternFunctionMerging) {
    Session s;
    // A fresh parameter node is built on every call because Function takes ownership of the chain
    // and destroys it.
    auto params = [&](uint32_t type) { return Declarator(s.c(), "a", type, 0, kAreaParam); };
    EXPECT_TRUE(s.Function("f", kInt16, kStoreExtern, 0, params(kInt16)));
    KoFuncItem* f = s.table().FindFunction("f");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(s.Function("f", kInt16, 0, 0, params(kInt16)));
    EXPECT_EQ(s.table().FindFunction("f"), f);
    EXPECT_EQ(f->storageWord & kStoreExtern, 0u);
    EXPECT_EQ(s.table().functions.Size(), 1u);
    EXPECT_EQ(s.log.Text(), "");
    // The only difference from the defined function is the parameter's type word, and that alone
    // is enough to clash.
    EXPECT_FALSE(s.Function("f", kInt16, 0, 0, params(kInt32), 7));
    EXPECT_EQ(s.log.Text(), "prog.kcs[7,5] Error 1082: Function is already defined!(f)\n");
}

// Functions and variables share one namespace. The message names the kind that already holds the
// name: a variable "f" clashes as a function (1082), and a function "v" clashes as a variable
// (1083).
TEST(SymTable, FunctionAndVariableNamesClash) {
    Session s;
    EXPECT_TRUE(s.Function("f", kTypeVoid, 0));
    EXPECT_FALSE(s.Global("f", kInt16, 0, kAreaGlobal, 8));
    EXPECT_TRUE(s.Global("v", kInt16, 0));
    EXPECT_FALSE(s.Function("v", kTypeVoid, 0, 0, nullptr, 9));
    EXPECT_EQ(s.log.Text(),
              "prog.kcs[8,5] Error 1082: Function is already defined!(f)\n"
              "prog.kcs[9,5] Error 1083: Variable is already defined!(v)\n");
    // Without a node the name stands alone.
    auto item = std::make_unique<KoVarItem>(s.c(), "v", kInt16, kAreaGlobal, 0, false);
    // The log is cleared so the next check sees only the message from AddGlobal.
    s.log.Clear();
    // With a null node, AddGlobal returns nullptr on a clash and logs the error with no position.
    EXPECT_EQ(s.table().AddGlobal(std::move(item), nullptr), nullptr);
    EXPECT_EQ(s.log.Text(), "prog.kcs Error 1083: Variable is already defined!(v)\n");
}

// Table-driven. Each case gets its own Session, so neither messages nor declared names carry over
// to the next case.
TEST(SymTable, DeclarationChecks) {
    struct Case {
        uint32_t type, storage, area;
        std::vector<std::string> messages;
    } cases[] = {
        {kInt16, 0, kAreaGlobal | kAreaLocal, {"Error 1043: Declaration must be local or global!"}},
        {kInt16,
         kStoreExtern | kStoreStatic,
         kAreaGlobal,
         {"Error 1044: Declaration cannot be external or static!"}},
        {kInt16,
         0,
         kAreaGlobal | kAreaStatus | kAreaDblock,
         {"Error 1045: Only one data group may be specified!"}},
        {kInt16,
         kStoreNoinit | kStoreInit,
         kAreaGlobal,
         {"Error 1110: Declaration must be __init or __noinit!"}},
        {kInt16,
         kStoreNoinit,
         kAreaGlobal | kAreaStatus,
         {"Error 1111: __noinit is only allowed for global data!"}},
        {kInt16, kStoreInline, kAreaGlobal, {"Error 1115: Storage class 'inline' is not allowed!"}},
        {0x32,
         kStoreExtern,
         kAreaGlobal | kAreaScreen,
         {"Error 1073: ID can only be imported as a constant (add to const)!"}},
        {0x32,
         kStoreConst,
         kAreaGlobal | kAreaFont,
         {"Error 1128: ID can only be imported (add to extern)!"}},
        {kInt32,
         kStoreExtern | kStoreConst,
         kAreaGlobal | kAreaBitmap,
         {"Error 1074: Constant type must be 'unsigned int'!"}},
        {0x32, kStoreExtern | kStoreConst, kAreaGlobal | kAreaMessage, {}},
        {kInt16,
         kStoreAuto,
         kAreaGlobal,
         {"Error 1107: Storage class <auto> is only allowed within functions!(x)"}},
        {kInt16,
         kStoreRegister,
         kAreaGlobal,
         {"Error 1108: Storage class <register> is only allowed within functions!(x)"}},
    };
    for (const Case& c : cases) {
        Session s;
        // The return value is ignored; only the exact log lines are compared, each prefixed with
        // the default "[2,5]" position.
        s.Global("x", c.type, c.storage, c.area);
        std::vector<std::string> lines = s.log.Lines();
        // On a count mismatch the failure output shows the actual log and the first expected
        // message.
        ASSERT_EQ(lines.size(), c.messages.size())
            << s.log.Text() << (c.messages.empty() ? "" : c.messages[0]);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], "prog.kcs[2,5] " + c.messages[i]);
    }
}

// Declaring with the screen area flag rewrites the item. The type word becomes 0x32, the area
// keeps only kAreaScreen with kAreaGlobal removed, and the const bit is added even though only
// extern was given.
TEST(SymTable, ResourceIdentifiersBecomeUnsignedConstants) {
    Session s;
    s.Global("S", kInt16, kStoreExtern, kAreaGlobal | kAreaScreen);
    KoVarItem* item = s.table().FindGlobal("S");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->typeWord, 0x32u);
    EXPECT_EQ(item->areaWord, kAreaScreen);
    EXPECT_NE(item->storageWord & kStoreConst, 0u);
}

// Every case expects Function to return true, so these task and modifier checks log an error but
// do not reject the declaration.
TEST(SymTable, TaskAndModifierChecks) {
    struct Case {
        uint32_t type, storage, routine;
        bool params;
        const char* message;
    } cases[] = {
        {kTypeVoid, 0, kRoutineTask, true,
         "Error 1087: No return values or parameters may be defined for a task!"},
        {kInt16, 0, kRoutineTask, false,
         "Error 1087: No return values or parameters may be defined for a task!"},
        {kTypeVoid, kStoreStatic, kRoutineTask, false, "Error 1114: Storage class 'static' is not allowed!"},
        {kTypeVoid, kStoreInline, kRoutineTask, false, "Error 1115: Storage class 'inline' is not allowed!"},
        {kTypeVoid, 0, kRoutineTask | kRoutineProc, false, "Error 1086: Only one modifier allowed!"},
        {kTypeVoid, kStoreStatic | kStoreInline, 0, false,
         "Error 1114: Storage class 'static' is not allowed!"},
        {kTypeVoid, 0, kRoutineTask, false, nullptr},
    };
    // Where static and inline are both given, the one-line match shows that only the 1114 message
    // is logged.
    for (const Case& c : cases) {
        Session s;
        // Parameters are built inside each case's Session because a node is tied to the compiler
        // passed as s.c().
        KoNodePtr params = c.params ? Declarator(s.c(), "a", kInt16, 0, kAreaParam) : nullptr;
        EXPECT_TRUE(s.Function("t", c.type, c.storage, c.routine, std::move(params)));
        if (c.message) {
            EXPECT_EQ(s.log.Text(), std::string("prog.kcs[3,5] ") + c.message + "\n");
        } else {
            EXPECT_EQ(s.log.Text(), "");
        }
    }
}

// Temporaries are named "@t" plus a number. A released temporary is handed out again only for a
// matching type word.
TEST(SymTable, Temporaries) {
    Session s;
    s.table().OpenBlock();
    KoVarItem* t0 = s.table().NewTemporary(kInt16);
    KoVarItem* t1 = s.table().NewTemporary(kInt16);
    EXPECT_EQ(t0->name, "@t0");
    EXPECT_EQ(t1->name, "@t1");
    s.table().ReleaseTemporary(t1);
    s.table().ReleaseTemporary(t0);
    // The first-created free temporary of the type comes back first.
    EXPECT_EQ(s.table().NewTemporary(kInt16), t0);
    // Resetting temporaryCounter does not restart the names: with no free kInt32 temporary, the
    // new one is named @t2.
    s.table().temporaryCounter = 0;  // the next expression statement
    KoVarItem* t2 = s.table().NewTemporary(kInt32);
    EXPECT_EQ(t2->name, "@t2");
    // t1 has stayed free since its release, so the next kInt16 request reuses it.
    EXPECT_EQ(s.table().NewTemporary(kInt16), t1);
    KoVarItem plain(s.c(), "x");
    s.table().ReleaseTemporary(&plain);  // not a temporary: ignored
    // Both kInt16 temporaries are taken again, and none exists for type word 0, so nothing is
    // returned.
    EXPECT_EQ(s.table().TakeFreeTemporary(0), nullptr);
    // Strings use their own "@s" numbering. A zero size yields nullptr without logging anything,
    // as the empty log below confirms.
    KoVarItem* str = s.table().NewString(4);
    ASSERT_NE(str, nullptr);
    EXPECT_EQ(str->name, "@s0");
    EXPECT_EQ(str->ElementCount(), 4);
    EXPECT_EQ(s.table().NewString(0), nullptr);
    EXPECT_EQ(s.log.Text(), "");
}

// The expected names pin the label numbering: the first push returns @L3, the second push's break
// label is @L6, and GetJumpLabel(1) finds @L4.
TEST(SymTable, JumpStack) {
    Session s;
    EXPECT_EQ(s.table().BreakLabel(), nullptr);  // break outside loops finds nothing
    EXPECT_EQ(s.table().ContinueLabel(), nullptr);
    KoLabItem* whileLabel = s.table().PushJmp(316);
    ASSERT_NE(whileLabel, nullptr);
    EXPECT_EQ(whileLabel->name, "@L3");
    s.table().PushJmp(315);  // a switch inside the loop
    EXPECT_EQ(s.table().BreakLabel()->name, "@L6");
    // BreakLabel answers from the inner push, while ContinueLabel skips it and returns the outer
    // push's label.
    EXPECT_EQ(s.table().ContinueLabel(), whileLabel);
    EXPECT_EQ(s.table().GetJumpLabel(1)->name, "@L4");
    // An index beyond the stored labels returns nullptr without logging.
    EXPECT_EQ(s.table().GetJumpLabel(5), nullptr);
    // The top entry was pushed with a different argument, so this pop logs 1065 with no position.
    // Only one error is counted over all three pops and the depth ends at 0, so the mismatched pop
    // still removes entries, and popping an empty stack stays silent.
    s.table().PopJmp(316);
    EXPECT_EQ(s.log.Text(), "prog.kcs Error 1065: Label stack error!(PopJmp)\n");
    s.table().PopJmp(316);
    s.table().PopJmp(316);  // an empty stack: nothing
    EXPECT_EQ(s.table().JumpDepth(), 0u);
    EXPECT_EQ(s.ctx.compiler.ErrorCount(), 1);
}

TEST(SymTable, LabelChecks) {
    Session s;
    auto identifier = [&](const char* name, int line) {
        return std::make_unique<KoYYSTYPE>(s.c(), line, 3, std::string_view(name), kTokIdentifier);
    };
    KoNodePtr gotoMissing = identifier("missing", 4);
    KoNodePtr unusedDef = identifier("unused", 5);
    KoNodePtr usedDef = identifier("used", 6);
    KoNodePtr gotoUsed = identifier("used", 7);
    // Referencing an unknown label creates it, turns the goto node into a jump and binds the node
    // to the new label.
    KoLabItem* missing = s.table().ReferenceLabel(gotoMissing.get());
    EXPECT_EQ(gotoMissing->kind, kKindJump);
    EXPECT_EQ(gotoMissing->Label(), missing);
    s.table().DefineLabel(unusedDef.get());
    s.table().DefineLabel(usedDef.get());
    // A reference after the definition binds to the same item that FindLabel returns.
    EXPECT_EQ(s.table().ReferenceLabel(gotoUsed.get()), s.table().FindLabel("used"));
    s.table().PushJmp(313);  // generated labels are never reported
    KoYYSTYPE again(s.c(), 8, 3, std::string_view("used"), kTokIdentifier);
    // A second definition logs 1056 at its own node's position and returns nullptr.
    EXPECT_EQ(s.table().DefineLabel(&again), nullptr);
    KoYYSTYPE end(s.c(), 9, 1, kKindFunctionEnd);
    // CheckLabels reports at the end node's position: a referenced but undefined label as an
    // error, and a defined but unreferenced one as a warning.
    s.table().CheckLabels(&end);
    EXPECT_EQ(s.log.Text(),
              "prog.kcs[8,3] Error 1056: Label is already defined!(used)\n"
              "prog.kcs[9,1] Error 1063: Label is not defined!(missing)\n"
              "prog.kcs[9,1] Warning 1066: Label is not used!(unused)\n");
}

TEST(SymTable, DefineGeneratedLabel) {
    Session s;
    // AddLabel takes ownership and returns the stored label; this generated label is named @L0.
    KoLabItem* gen = s.table().AddLabel(KoLabItem::NewGenerated(s.c()));  // @L0
    EXPECT_EQ(s.table().DefineGeneratedLabel(gen), gen);
    EXPECT_TRUE(gen->IsDefined());
    // The second definition returns nullptr, and the log check at the end shows it logs nothing.
    EXPECT_EQ(s.table().DefineGeneratedLabel(gen), nullptr);  // generated: not reported
    // A user label named @L1 is defined before the generator reaches that number.
    KoYYSTYPE user(s.c(), 5, 3, std::string_view("@L1"), kTokIdentifier);
    ASSERT_NE(s.table().DefineLabel(&user), nullptr);
    auto clash = KoLabItem::NewGenerated(s.c());  // @L1, a name in use
    EXPECT_EQ(clash->name, "@L1");
    // The next generated label collides with the user label and is reported without a position,
    // since no node is involved.
    EXPECT_EQ(s.table().DefineGeneratedLabel(clash.get()), nullptr);
    EXPECT_EQ(s.log.Text(), "prog.kcs Error 1056: Label is already defined!(@L1)\n");
}

TEST(SymTable, DeletedJumpNodesLeaveNoDanglingLabels) {
    Session s;
    auto jump = std::make_unique<KoYYSTYPE>(s.c(), 4, 3, std::string_view("target"), kTokIdentifier);
    KoLabItem* label = s.table().ReferenceLabel(jump.get());
    auto copy = std::make_unique<KoYYSTYPE>(*jump);
    // The label tracks the node that jumps to it, and destroying that node unregisters it.
    // HasJumps turns false while the copy still exists, so the copy is not counted among the
    // label's jumps.
    EXPECT_TRUE(label->HasJumps());
    jump.reset();  // the label forgets the node
    EXPECT_FALSE(label->HasJumps());
    KoYYSTYPE end(s.c(), 9, 1, kKindFunctionEnd);
    // With no remaining jump and no definition, CheckLabels reports nothing for this label.
    s.table().CheckLabels(&end);
    EXPECT_EQ(s.log.Text(), "");
    // A node that outlives its label loses the binding.
    s.table().EndFunction();
    // After EndFunction drops the function's labels, the copy reports no label and an empty name.
    EXPECT_EQ(copy->Label(), nullptr);
    EXPECT_EQ(copy->GetName(), "");
}

TEST(SymTable, MoveJumps) {
    Session s;
    KoLabItem* from = s.table().AddLabel(KoLabItem::NewGenerated(s.c()));
    KoLabItem* to = s.table().AddLabel(KoLabItem::NewGenerated(s.c()));
    auto a = std::make_unique<KoYYSTYPE>(s.c(), 1, 1, kKindEmpty);
    auto b = std::make_unique<KoYYSTYPE>(s.c(), 2, 1, kKindEmpty);
    s.table().ReferenceGeneratedLabel(from, a.get());
    s.table().ReferenceGeneratedLabel(from, b.get());
    // Moving a label's jumps onto itself is refused with false.
    EXPECT_FALSE(KoLabItem::MoveJumps(from, from));
    // Every jump moves across, and each node is rebound to the target label.
    EXPECT_TRUE(KoLabItem::MoveJumps(from, to));
    EXPECT_EQ(from->JumpCount(), 0u);
    EXPECT_EQ(to->JumpCount(), 2u);
    EXPECT_EQ(a->Label(), to);
    // Destroying the nodes unregisters them from the label they were moved to, bringing its count
    // back to 0.
    a.reset();
    b.reset();
    EXPECT_EQ(to->JumpCount(), 0u);
}

// Only static items never marked used are warned about: x and f. The used static y and the
// non-static g and h stay silent. Warnings carry no position and leave the error count at 0.
TEST(SymTable, UnusedStaticsAtTheEnd) {
    Session s;
    s.Global("x", kInt16, kStoreStatic);
    s.Global("y", kInt16, kStoreStatic);
    s.Global("g", kInt16, 0);
    s.Function("f", kTypeVoid, kStoreStatic);
    s.Function("h", kTypeVoid, 0);
    s.table().FindGlobal("y")->SetUsed();
    s.table().CheckUnused();
    EXPECT_EQ(s.log.Text(),
              "prog.kcs Warning 1092: Variable is not used!(x)\n"
              "prog.kcs Warning 1106: Function is not used!(f)\n");
    EXPECT_EQ(s.ctx.compiler.WarningCount(), 2);
    EXPECT_EQ(s.ctx.compiler.ErrorCount(), 0);
}

TEST(SymTable, PendingDeclarations) {
    Session s;
    s.Global("x", kInt16, kStoreExtern);
    s.Function("f", kInt16, kStoreExtern);
    KoVarItem* x = s.table().FindGlobal("x");
    KoFuncItem* f = s.table().FindFunction("f");
    // Marking an extern item used queues it for a pending declaration.
    x->SetUsed();
    x->SetInitialized();  // queued once only
    f->SetUsed();
    EXPECT_TRUE(s.table().IsPending(x));
    EXPECT_TRUE(s.table().IsPending(f));
    // A second imported item of the same name cannot be queued.
    KoVarItem other(s.c(), "x", kInt16, kAreaLocal, kStoreExtern, false);
    other.SetUsed();
    EXPECT_EQ(s.log.Text(), "prog.kcs Error 1090: Internal error!\n");
    // The definition of an imported variable ends its pending declaration.
    s.Global("x", kInt16, 0);
    EXPECT_FALSE(s.table().IsPending(x));
}

TEST(SymTable, WritePendingLines) {
    const KoTempDir temp;
    ASSERT_FALSE(temp.path().empty());
    const std::string& dir = temp.path();
    Session s;
    ASSERT_TRUE(s.ctx.emitter->Open((dir + "/prog.kas").c_str()));
    s.ctx.emitter->OutFile("prog.kcs");
    s.Global("x", kInt16, kStoreExtern);
    s.Function("f", kInt16, kStoreExtern, 0, Declarator(s.c(), "a", kInt32, 0, kAreaParam));
    s.Function("g", kTypeVoid, kStoreExtern);
    KoVarItem* x = s.table().FindGlobal("x");
    // The file and line set here become the .F and .L directives written before each pending line.
    // Only one .F "lib.kcs" precedes the two functions.
    x->file = "prog.kcs";
    x->line = 2;
    KoFuncItem* f = s.table().FindFunction("f");
    f->file = "lib.kcs";
    f->line = 7;
    KoFuncItem* g = s.table().FindFunction("g");
    g->file = "lib.kcs";
    g->line = 8;
    x->SetUsed();
    f->SetUsed();
    g->SetUsed();
    // g is defined after being queued, so its line is written as DECLARE instead of EXTERN.
    s.Function("g", kTypeVoid, 0);  // defined before its line is written: DECLARE
    s.table().WritePending();
    // The second call writes nothing, which the exact line count below checks.
    s.table().WritePending();  // the queues are empty now
    EXPECT_TRUE(s.ctx.emitter->Close(true));
    std::string text;
    ASSERT_TRUE(KoReadWholeFile(dir + "/prog.kas", text));
    // Variables first; the functions follow in symbol order.
    const std::string variables =
        "FLAG_LE EQU #$0003\n"
        ".F \"prog.kcs\"\n"
        ".L #2\n"
        "EXTERN x@00:WORD USES GLOBAL\n"
        ".F \"lib.kcs\"\n";
    EXPECT_NE(text.find(variables), std::string::npos) << text;
    // The kInt16 return appears as a WORD named _@ret and the kInt32 parameter as DWORD. Function
    // names get a leading underscore, while the variable gets an "@00" suffix.
    EXPECT_NE(text.find(".L #7\nEXTERN _f:PROC USES _@ret:WORD, _a:DWORD\n"), std::string::npos) << text;
    EXPECT_NE(text.find(".L #8\nDECLARE _g:PROC\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14) << text;
    EXPECT_EQ(s.log.Text(), "");
    // The written file stays on disk until this explicit removal.
    std::filesystem::remove_all(dir);
}

TEST(SymTable, LocalDuplicatesAndUnnamedParameters) {
    Session s;
    s.table().OpenBlock();
    KoNodePtr a = Declarator(s.c(), "a", kInt16, 0, kAreaLocal, 4);
    a->next = Declarator(s.c(), "a", kInt16, 0, kAreaLocal, 5);
    // DeclareLocals walks the next chain. The duplicate is reported at its own line, yet the call
    // still returns true.
    EXPECT_TRUE(s.table().DeclareLocals(a.get()));
    EXPECT_EQ(s.log.Text(), "prog.kcs[5,5] Error 1083: Variable is already defined!(a)\n");
    EXPECT_EQ(a->kind, kKindVarRef);
    // A local declared with storage 0 is given kStoreAuto.
    EXPECT_NE(s.table().FindLocal("a")->storageWord & kStoreAuto, 0u);
    // Unnamed parameter nodes are given generated names @p1 and @p2 in chain order. The second is
    // a copy of the first.
    auto p1 = std::make_unique<KoYYSTYPE>(s.c(), 6, 1, kKindEmpty);
    p1->classWord = kClassVariable;
    p1->areaWord = kAreaParam;
    p1->typeWord = kInt16;
    p1->next = std::make_unique<KoYYSTYPE>(*p1);
    EXPECT_TRUE(s.table().DeclareLocals(p1.get()));
    EXPECT_NE(s.table().FindLocal("@p1"), nullptr);
    EXPECT_NE(s.table().FindLocal("@p2"), nullptr);
}

}  // namespace
