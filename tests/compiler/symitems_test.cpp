// Symbol items: assembler names, declaration and uses texts, labels and the
// symbol order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/hashvalue.h"
#include "support/textfile.h"
#include "tests/compiler/compilertest.h"
#include "tests/kit/tempdir.h"
#include "toolchain/compiler/koblockitem.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/koinlinebody.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kosymtree.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// A variable declarator as the grammar makes it.
KoNodePtr Declarator(KoCompiler* c, const char* name, uint32_t type, uint32_t storage, uint32_t area) {
    auto node = std::make_unique<KoYYSTYPE>(c, 1, 5, std::string_view(name), kTokIdentifier);
    node->classWord = kClassVariable;
    node->typeWord = type;
    node->storageWord = storage;
    node->areaWord = area;
    return node;
}

// A function declarator: `type` is the return type, `routine` the routine bits.
KoNodePtr FunctionDeclarator(KoCompiler* c, const char* name, uint32_t type, uint32_t storage,
                             uint32_t routine, KoNodePtr params) {
    // The name node carries the parameter chain on its left. On its right is a function-type node
    // with the return type, the storage, the global and function areas, and the routine bits in
    // opFlags. Both chains are moved in and owned by the name node.
    auto node = std::make_unique<KoYYSTYPE>(c, 3, 5, std::string_view(name), kTokIdentifier);
    node->classWord = kClassFunction;
    auto spec = std::make_unique<KoYYSTYPE>(c, 3, 1, kKindFunctionType);
    spec->classWord = kClassVariable;
    spec->typeWord = type;
    spec->storageWord = storage;
    spec->areaWord = kAreaGlobal | kAreaFunction;
    spec->opFlags = routine;
    node->right = std::move(spec);
    node->left = std::move(params);
    return node;
}

// These are type words for the tests; declaration lines show kInt16 as WORD and kInt32 as DWORD.
constexpr uint32_t kInt16 = 0x2A;
constexpr uint32_t kInt32 = 0x2C;

// Each case gives a storage and an area and the expected name. A static adds @prog, a global adds
// @00, a parameter gets a leading underscore, and an argument keeps its name as written. An array
// index of -1 adds nothing and 3 adds [#3], while a parameter array shows no index at all.
TEST(SymItems, VariableAssemblerNames) {
    CompilerContext ctx;
    struct Case {
        const char* name;
        uint32_t type, storage, area;
        int32_t index;
        const char* expected;
    } cases[] = {
        {"x", kInt16, kStoreStatic, kAreaGlobal, -1, "x@prog@00"},
        {"x", kInt16, 0, kAreaGlobal, -1, "x@00"},
        {"x", kInt16, kStoreStatic, kAreaLocal, -1, "x@prog"},
        {"x", kInt16, 0, kAreaLocal, -1, "x"},
        {"a", kInt16, 0, kAreaParam, -1, "_a"},
        {"_a", kInt16, 0, kAreaArgument, -1, "_a"},
        {"t", kInt16, kStoreTypedef, kAreaLocal, -1, "t@00"},
        {"v", kInt16 | kTypeArray, 0, kAreaGlobal, 3, "v@00[#3]"},
        {"p", kInt16 | kTypeArray | kTypePointer, 0, kAreaParam, 3, "_p"},
    };
    for (const Case& c : cases) {
        KoNodePtr node = Declarator(&ctx.compiler, c.name, c.type, c.storage, c.area);
        // The item takes its name and words from the node.
        KoVarItem item(&ctx.compiler, node.get());
        EXPECT_EQ(item.GetAsmName(c.index), c.expected) << c.name;
    }
}

// Each case is one line from GetDeclaration. The area picks GLOBAL, LOCAL, STATUS or DBLOCK, a
// local static becomes GLOBAL, an extern is followed by USES GLOBAL, and a void type leaves
// nothing after the colon.
TEST(SymItems, DataAndExternLines) {
    LogCapture log;
    CompilerContext ctx;
    struct Case {
        uint32_t type, storage, area;
        uint32_t init, initType;  // initType 0: no initialiser
        const char* expected;
    } cases[] = {
        {kInt16, 0, kAreaGlobal, 5, kInt16, "GLOBAL x@00:WORD INIT #5"},
        {kInt16, kStoreStatic, kAreaGlobal, 5, kInt16, "GLOBAL x@prog@00:WORD INIT #5"},
        {kInt16, kStoreStatic, kAreaGlobal, 0, 0, "GLOBAL x@prog@00:WORD"},
        {kInt32, kStoreNoinit, kAreaGlobal, 0, 0, "GLOBAL x@00:DWORD NOINIT"},
        {kInt16, 0, kAreaLocal, 0, 0, "LOCAL x:WORD"},
        {kInt16, kStoreStatic, kAreaLocal, 0, 0, "GLOBAL x@prog:WORD"},
        {kInt16, 0, kAreaStatus, 0, 0, "STATUS x:WORD"},
        {kInt16, 0, kAreaDblock | kAreaGlobal, 0, 0, "DBLOCK x@00:WORD"},
        {kInt16, kStoreExtern, kAreaGlobal, 0, 0, "EXTERN x@00:WORD USES GLOBAL"},
        {kInt32 | kTypePointer, kStoreExtern, kAreaGlobal, 0, 0, "EXTERN x@00:WORD USES GLOBAL"},
        {0x32, kStoreExtern | kStoreConst, kAreaScreen, 0, 0, "EXTERN x:SCREEN"},
        {0x32, kStoreExtern | kStoreConst, kAreaPalette, 0, 0, "EXTERN x:PALETTE"},
        {kTypeVoid, 0, kAreaLocal, 0, 0, "LOCAL x:"},
    };
    for (const Case& c : cases) {
        KoNodePtr node = Declarator(&ctx.compiler, "x", c.type, c.storage, c.area);
        KoVarItem item(&ctx.compiler, node.get());
        // An initType of 0 leaves inits empty; otherwise a single constant node of that value and
        // type is the initialiser.
        if (c.initType) item.inits = std::make_unique<KoYYSTYPE>(&ctx.compiler, 1, 9, c.init, c.initType);
        std::string text;
        item.GetDeclaration(text);
        EXPECT_EQ(text, c.expected);
    }
    // No case may log anything.
    EXPECT_EQ(log.Text(), "");
}

// Three initialisers are chained on one WORD static. 70000 of 32-bit type and 0xFFFFFFFF each draw
// warning 1070 but are still written, while the identifier y draws error 1085 and is left out of
// the text. Each message carries its own node's line and column.
TEST(SymItems, InitialiserWarningsAndErrors) {
    LogCapture log;
    CompilerContext ctx;
    ctx.compiler.File("prog.kcs");
    KoNodePtr node = Declarator(&ctx.compiler, "x", kInt16, kStoreStatic, kAreaGlobal);
    KoVarItem item(&ctx.compiler, node.get());
    item.inits = std::make_unique<KoYYSTYPE>(&ctx.compiler, 4, 12, 70000u, kInt32);
    item.inits->next =
        std::make_unique<KoYYSTYPE>(&ctx.compiler, 4, 15, std::string_view("y"), kTokIdentifier);
    item.inits->next->next = std::make_unique<KoYYSTYPE>(&ctx.compiler, 4, 17, 0xFFFFFFFFu, 0x34);
    std::string text;
    item.GetDeclaration(text);
    EXPECT_EQ(text, "GLOBAL x@prog@00:WORD INIT #70000, #4294967295");
    EXPECT_EQ(log.Text(),
              "prog.kcs[4,12] Warning 1070: Conversion may lose significant digits!\n"
              "prog.kcs[4,15] Error 1085: Global variables can only be initialized with constants!\n"
              "prog.kcs[4,17] Warning 1070: Conversion may lose significant digits!\n");
}

// A negative dimension prints as [#0], and a scalar has no dimension text. GetIndexText prints
// nothing for -1 but [#0] for 0.
TEST(SymItems, ArrayDimensions) {
    CompilerContext ctx;
    KoVarItem array(&ctx.compiler, "v", kInt16 | kTypeArray, kAreaGlobal, 0, false);
    array.SetDimension(10);
    EXPECT_EQ(array.GetDimText(), "[#10]");
    array.SetDimension(-1);
    EXPECT_EQ(array.GetDimText(), "[#0]");
    KoVarItem scalar(&ctx.compiler, "s", kInt16, kAreaGlobal, 0, false);
    EXPECT_EQ(scalar.GetDimText(), "");
    EXPECT_EQ(KoVarItem::GetIndexText(-1), "");
    EXPECT_EQ(KoVarItem::GetIndexText(0), "[#0]");
}

// The definition names the routine kind (PROC or TASK) with NOALLOCP. It adds a USES list when
// there are parameters or a result: _@ret first for a non-void function, then the parameters. The
// declaration repeats the list, starting with EXTERN for an extern function and with DECLARE
// otherwise.
TEST(SymItems, FunctionTexts) {
    LogCapture log;
    CompilerContext ctx;
    struct Case {
        uint32_t type, storage, routine;
        bool withParams;
        const char* definition;
        const char* declaration;
    } cases[] = {
        {kInt16, 0, 0, true, "_f PROC NOALLOCP USES _@ret:WORD, _a:DWORD, _z:WORD\n\tPUBLIC _f",
         "DECLARE _f:PROC USES _@ret:WORD, _a:DWORD, _z:WORD"},
        {kInt16, kStoreExtern, 0, true, "_f PROC NOALLOCP USES _@ret:WORD, _a:DWORD, _z:WORD\n\tPUBLIC _f",
         "EXTERN _f:PROC USES _@ret:WORD, _a:DWORD, _z:WORD"},
        {kTypeVoid, kStoreStatic, 0, false, "_f PROC NOALLOCP", "DECLARE _f:PROC"},
        {kTypeVoid, 0, kRoutineTask, false, "_f TASK NOALLOCP", "DECLARE _f:TASK"},
        {kTypeVoid, 0, kRoutineProc, true, "_f PROC NOALLOCP USES _a:DWORD, _z:WORD\n\tPUBLIC _f",
         "DECLARE _f:PROC USES _a:DWORD, _z:WORD"},
    };
    for (const Case& c : cases) {
        // Parameters keep their declaration order whatever their names.
        KoNodePtr params;
        if (c.withParams) {
            params = Declarator(&ctx.compiler, "a", kInt32, 0, kAreaParam);
            params->next = Declarator(&ctx.compiler, "z", kInt16, 0, kAreaParam);
        }
        KoNodePtr node =
            FunctionDeclarator(&ctx.compiler, "f", c.type, c.storage, c.routine, std::move(params));
        KoFuncItem f(&ctx.compiler, node.get());
        std::string definition, declaration;
        f.GetDefinition(definition);
        f.GetDeclaration(declaration);
        EXPECT_EQ(definition, c.definition);
        EXPECT_EQ(declaration, c.declaration);
        if (c.withParams) {
            ASSERT_EQ(f.parameters.size(), 2u);
            // Parameter names are qualified with the function's name.
            EXPECT_EQ(f.parameters[0]->GetAsmName(), "_f._a");
            std::string uses;
            f.parameters[0]->GetUsesText(uses);
            // The uses text begins with a blank.
            EXPECT_EQ(uses, " _a:DWORD");
        }
        // Only the non-void cases have a result.
        if (f.result) {
            EXPECT_EQ(f.result->GetAsmName(), "_f._@ret");
        }
        // The function is ended in the table that the next case shares before f is built again.
        ctx.table->EndFunction();
    }
    // A counted call drops NOALLOCP.
    KoNodePtr node = FunctionDeclarator(&ctx.compiler, "g", kTypeVoid, 0, 0, nullptr);
    KoFuncItem g(&ctx.compiler, node.get());
    ctx.table->callCount = 1;
    std::string definition;
    g.GetDefinition(definition);
    EXPECT_EQ(definition, "_g PROC\n\tPUBLIC _g");
    EXPECT_EQ(log.Text(), "");
}

// A constant where a parameter declarator belongs is reported at its position (3,12) with error
// 1103, and no parameter is kept.
TEST(SymItems, NonVariableParameterIsReported) {
    LogCapture log;
    CompilerContext ctx;
    ctx.compiler.File("prog.kcs");
    auto params = std::make_unique<KoYYSTYPE>(&ctx.compiler, 3, 12, 5u, kInt16);
    KoNodePtr node = FunctionDeclarator(&ctx.compiler, "f", kTypeVoid, 0, 0, std::move(params));
    KoFuncItem f(&ctx.compiler, node.get());
    EXPECT_TRUE(f.parameters.empty());
    EXPECT_EQ(log.Text(), "prog.kcs[3,12] Error 1103: Data type expected!\n");
}

// Locals of f's outer block get @11 and those of the nested block get @22, while the static s gets
// the function and file in its name. WriteData writes the block tree into prog.kas, which is read
// back after the emitter closes.
TEST(SymItems, BlockNamesAndDataLines) {
    const KoTempDir temp;
    ASSERT_FALSE(temp.path().empty());
    const std::string& dir = temp.path();
    LogCapture log;
    CompilerContext ctx;
    ctx.compiler.File("prog.kcs");
    // The emitter writes into a temporary directory, which is removed at the end.
    ASSERT_TRUE(ctx.emitter->Open((dir + "/prog.kas").c_str()));
    KoNodePtr fnode = FunctionDeclarator(&ctx.compiler, "f", kTypeVoid, 0, 0, nullptr);
    ASSERT_TRUE(ctx.table->DeclareFunctions(fnode.get()));
    // The emitter is given the function the table just declared.
    ctx.emitter->currentFunction = ctx.table->currentFunction;

    ctx.table->OpenBlock();
    KoVarItem* x = ctx.table->AddLocal(
        std::make_unique<KoVarItem>(&ctx.compiler, "x", kInt16, kAreaLocal, 0, false), nullptr);
    KoNodePtr sNode = Declarator(&ctx.compiler, "s", kInt16, kStoreStatic, kAreaLocal);
    KoVarItem* s = ctx.table->AddLocal(std::make_unique<KoVarItem>(&ctx.compiler, sNode.get()), nullptr);
    ctx.table->OpenBlock();
    KoVarItem* y = ctx.table->AddLocal(
        std::make_unique<KoVarItem>(&ctx.compiler, "y", kInt32, kAreaLocal, 0, false), nullptr);
    ctx.table->CloseBlock();
    ctx.table->CloseBlock();
    ASSERT_TRUE(x && s && y);
    // x and s are marked used and y is not, so WriteData warns about y only, at the position of
    // at.
    x->SetUsed();
    s->SetUsed();
    EXPECT_EQ(x->GetAsmName(), "x@11");
    EXPECT_EQ(y->GetAsmName(), "y@22");

    // Its position (7,1) is the one the unused-variable warning carries.
    KoYYSTYPE at(&ctx.compiler, 7, 1, kKindBodyStart);
    EXPECT_TRUE(ctx.table->rootBlock->WriteData(ctx.emitter, &at));
    // s's name is checked after WriteData has run.
    EXPECT_EQ(s->GetAsmName(), "s@_f@prog@11");
    // Close(true) ends the file so it can be read back whole.
    EXPECT_TRUE(ctx.emitter->Close(true));
    std::string text;
    ASSERT_TRUE(KoReadWholeFile(dir + "/prog.kas", text));
    EXPECT_NE(text.find("\tGLOBAL s@_f@prog@11:WORD\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tLOCAL x@11:WORD\n"), std::string::npos) << text;
    // Child blocks follow their parent's variables.
    EXPECT_NE(text.find(":WORD\n\tLOCAL y@22:DWORD\n"), std::string::npos) << text;
    EXPECT_EQ(log.Text(), "prog.kcs[7,1] Warning 1092: Variable is not used!(y)\n");
    std::filesystem::remove_all(dir);
}

// Each CompilerContext starts again at @L0, and EndFunction returns the numbering to @L0 for the
// next function.
TEST(SymItems, GeneratedLabelsAreNumberedPerCompilation) {
    for (int run = 0; run < 2; ++run) {
        CompilerContext ctx;
        KoLabItem* a = ctx.table->AddLabel(KoLabItem::NewGenerated(&ctx.compiler));
        KoLabItem* b = ctx.table->AddLabel(KoLabItem::NewGenerated(&ctx.compiler));
        EXPECT_EQ(a->name, "@L0");
        EXPECT_EQ(b->name, "@L1");
        ctx.table->EndFunction();  // the next function reuses the numbers
        auto c = KoLabItem::NewGenerated(&ctx.compiler);
        EXPECT_EQ(c->name, "@L0");
    }
}

TEST(SymItems, DestroyedGeneratedLabelGivesItsNumberBack) {
    CompilerContext ctx;
    // a gets @L0 and b gets @L1.
    auto a = KoLabItem::NewGenerated(&ctx.compiler);
    auto b = KoLabItem::NewGenerated(&ctx.compiler);
    b.reset();  // the newest number comes back
    auto c = KoLabItem::NewGenerated(&ctx.compiler);
    EXPECT_EQ(c->name, "@L1");
    a.reset();  // an older one does not: @L1 is still in use
    auto d = KoLabItem::NewGenerated(&ctx.compiler);
    EXPECT_EQ(d->name, "@L2");
}

// The body chain is a function reference, a body start, a return and a function end; once stored,
// only the return remains, as a jump to the end label. Setting the labels gives them the suffix
// @3@0, from function number 3 and expansion 0, and NextExpansion raises it to @3@1.
TEST(SymItems, InlineExpansionsRenameLabels) {
    CompilerContext ctx;
    KoFuncItem f(&ctx.compiler, "f");
    f.number = 3;
    // The body object is taken before the chain is stored and read after, so SetInlineBody fills
    // this same object.
    KoInlineBody* body = f.InlineBody();
    auto functionNode = std::make_unique<KoYYSTYPE>(&ctx.compiler, 1, 1, kKindFuncRef);
    functionNode->next = std::make_unique<KoYYSTYPE>(&ctx.compiler, 2, 1, kKindBodyStart);
    functionNode->next->next = std::make_unique<KoYYSTYPE>(&ctx.compiler, 3, 1, kKindReturn);
    functionNode->next->next->next = std::make_unique<KoYYSTYPE>(&ctx.compiler, 4, 1, kKindFunctionEnd);
    auto labels = std::make_unique<KoSymTree<KoLabItem>>();
    KoLabItem* end = labels->Insert("@L5", std::make_unique<KoLabItem>(&ctx.compiler, "@L5", true)).first;
    // The end label is set before the body, so the return can be turned into a jump to it.
    f.SetInlineEndLabel(end);
    f.SetInlineBody(functionNode.get());
    ASSERT_NE(body->body, nullptr);
    EXPECT_EQ(body->body->kind, kKindJump);  // the return became a jump to the end label
    EXPECT_EQ(body->body->Label(), end);
    EXPECT_EQ(body->body->next, nullptr);
    f.SetInlineLabels(std::move(labels));
    EXPECT_EQ(end->name + end->suffix, "@L5@3@0");
    body->NextExpansion();
    EXPECT_EQ(end->name + end->suffix, "@L5@3@1");
    KoNodePtr expansion = body->TakeExpansion();
    ASSERT_NE(expansion, nullptr);
    EXPECT_EQ(expansion->Label(), end);
    EXPECT_EQ(end->JumpCount(), 1u);  // the copy is bound but is no counted jump
}

// ReplaceArguments puts the variable x in place of the parameter in a copy that also takes the
// argument's line, leaving the stored body as it was. BindResult makes the call's target r the
// left side of the result assignment and counts r as initialised. A constant argument is refused.
TEST(SymItems, InlineArgumentsAndResult) {
    CompilerContext ctx;
    KoFuncItem f(&ctx.compiler, "f");
    f.result = std::make_unique<KoParamItem>(&ctx.compiler, &f, "@ret", 0x2A, kAreaArgument, 0x608);
    auto ownParam = std::make_unique<KoParamItem>(&ctx.compiler, &f, "a", 0x2A, kAreaArgument, 0);
    KoParamItem* param = ownParam.get();
    f.AddParameter(std::move(ownParam));
    KoVarItem x(&ctx.compiler, "x", 0x2A, kAreaLocal, 0, false);
    KoVarItem r(&ctx.compiler, "r", 0x2A, kAreaLocal, 0, false);
    // Body: "@ret" = a (as an inline body holds it after its returns were rewritten).
    auto functionNode = std::make_unique<KoYYSTYPE>(&ctx.compiler, 1, 1, kKindFuncRef);
    auto assign = std::make_unique<KoYYSTYPE>(&ctx.compiler, 2, 1, '=');
    assign->left = std::make_unique<KoYYSTYPE>(&ctx.compiler, 2, 1, std::string_view("@ret"), kTokIdentifier);
    // This node refers to the parameter's variable, which ReplaceArguments looks for.
    assign->right = std::make_unique<KoYYSTYPE>(&ctx.compiler, 2, 5, param, false);
    functionNode->next = std::move(assign);
    f.SetInlineBody(functionNode.get());
    KoInlineBody* body = f.inlineBody.get();
    KoYYSTYPE argument(&ctx.compiler, 5, 7, &x, false);
    EXPECT_TRUE(body->ReplaceArguments(param, &argument));
    KoNodePtr owned = body->TakeExpansion();
    ASSERT_NE(owned, nullptr);
    KoYYSTYPE* expansion = owned.get();
    EXPECT_EQ(expansion->right->var, &x);
    EXPECT_EQ(expansion->right->line, 5);
    EXPECT_EQ(body->body->right->var, param);  // the stored body is unchanged
    KoYYSTYPE call(&ctx.compiler, 5, 3, kKindCall);
    // The call takes ownership of the expansion. The raw pointer taken before stays valid and sees
    // what BindResult changes.
    call.left = std::move(owned);
    KoYYSTYPE target(&ctx.compiler, 5, 1, &r, false);
    EXPECT_TRUE(body->BindResult(&call, &target));
    EXPECT_EQ(expansion->left->var, &r);
    EXPECT_TRUE(r.IsInitialized());
    KoYYSTYPE constant(&ctx.compiler, 5, 7, 3u, 0x2Au);
    EXPECT_FALSE(body->ReplaceArguments(param, &constant));
}

// The names are v followed by i * 7919 mod 1000 for i below 200, sorted and deduplicated. The
// assertion makes sure at least one neighbouring pair has its hashes in the opposite order, so the
// checks below depend on ordering by hash and not by bytes.
TEST(SymItems, SymbolOrderKeepsEveryItemFindable) {
    // Names whose hash order and byte order disagree, removed and re-added.
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.push_back("v" + std::to_string(i * 7919 % 1000));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    bool disagree = false;
    for (size_t i = 1; i < names.size(); ++i)
        disagree |= hashValue(names[i - 1]) > hashValue(names[i]);
    ASSERT_TRUE(disagree);

    KoSymTree<KoVarItem> tree;
    std::vector<KoVarItem*> items;
    for (const std::string& n : names) {
        auto [held, added] = tree.Insert(n, std::make_unique<KoVarItem>(nullptr, n));
        ASSERT_TRUE(added);
        items.push_back(held);
    }
    // A second insert of a name already held reports false.
    auto [first, added] = tree.Insert(names[0], std::make_unique<KoVarItem>(nullptr, names[0]));
    EXPECT_FALSE(added);
    EXPECT_EQ(first, items[0]);  // the first item of a name stays
    // A queue refers to the tree's items: only the very item counts as queued.
    KoSymQueue<KoVarItem> queue;
    queue.Insert(names[1], items[1]);
    KoVarItem namesake(nullptr, names[1]);
    EXPECT_TRUE(KoQueueHolds(queue, items[1]));
    EXPECT_FALSE(KoQueueHolds(queue, &namesake));
    EXPECT_FALSE(KoQueueDrop(queue, &namesake));
    EXPECT_TRUE(KoQueueDrop(queue, items[1]));
    EXPECT_TRUE(queue.Empty());
    // Every even-indexed name is erased. The odd ones must still be found as the very same items,
    // and the erased ones not at all.
    for (size_t i = 0; i < items.size(); i += 2)
        ASSERT_TRUE(tree.Erase(names[i]));
    for (size_t i = 1; i < items.size(); i += 2)
        EXPECT_EQ(tree.Find(names[i]), items[i]) << names[i];
    for (size_t i = 0; i < items.size(); i += 2)
        EXPECT_EQ(tree.Find(names[i]), nullptr);
    // Iteration follows (hash, name).
    std::vector<std::pair<uint32_t, std::string>> seen;
    tree.ForEach([&](KoVarItem& item) { seen.emplace_back(item.hash, item.name); });
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The odd indices remain, items.size() / 2 of them rounded down, e.g. 3 of 7.
    EXPECT_EQ(seen.size(), items.size() / 2);
}

// An extern and a plain declaration of the same type and area count as the same declaration; a
// different type does not, and neither does null. IsSame still tells a and b apart, and the 32-bit
// type takes two words.
TEST(SymItems, SameDeclaration) {
    CompilerContext ctx;
    KoVarItem a(&ctx.compiler, "x", kInt16, kAreaGlobal, kStoreExtern, false);
    KoVarItem b(&ctx.compiler, "x", kInt16, kAreaGlobal, 0, false);
    KoVarItem c(&ctx.compiler, "x", kInt32, kAreaGlobal, 0, false);
    EXPECT_TRUE(a.IsSameDeclaration(&b));
    EXPECT_FALSE(a.IsSameDeclaration(&c));
    EXPECT_FALSE(a.IsSameDeclaration(nullptr));
    EXPECT_FALSE(a.IsSame(&b));
    EXPECT_EQ(c.GetWordCount(), 2);
}

}  // namespace
