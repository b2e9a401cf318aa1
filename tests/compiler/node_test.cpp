// Syntax-tree nodes: reporters, names, ownership, index lists and binding
// identifiers to symbols.
#include <gtest/gtest.h>

#include <string>

#include "tests/compiler/compilertest.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// Type words for these tests; Constant uses kInt16 unless told otherwise.
constexpr uint32_t kInt16 = 0x2A;
constexpr uint32_t kInt32 = 0x2C;

KoNodePtr Ident(KoCompiler* c, const char* name, int line = 12, int column = 9) {
    return std::make_unique<KoYYSTYPE>(c, line, column, std::string_view(name), kTokIdentifier);
}

KoNodePtr Constant(KoCompiler* c, uint32_t value, uint32_t type = kInt16) {
    return std::make_unique<KoYYSTYPE>(c, 1, 1, value, type);
}

// The log is declared before the context, so it captures from the start. The file name set here
// opens every message.
struct Session {
    Session() { ctx.compiler.File("prog.kcs"); }
    LogCapture log;
    CompilerContext ctx;
    KoCompiler* c() { return &ctx.compiler; }
    // Declares an array or scalar global with the given dimensions.
    KoVarItem* Global(const char* name, uint32_t type, std::initializer_list<uint32_t> dims, uint32_t area) {
        // The declaration node gets class, type and area, then one constant index per dimension.
        // DeclareGlobals stores the new symbol in node->var.
        KoNodePtr node = Ident(c(), name, 1, 1);
        node->classWord = kClassVariable;
        node->typeWord = type;
        node->areaWord = area;
        for (uint32_t d : dims)
            node->AddIndex(Constant(c(), d), true);
        EXPECT_TRUE(ctx.table->DeclareGlobals(node.get()));
        return node->var;
    }
    // A use of `name` with constant indexes, resolved.
    KoNodePtr Use(const char* name, std::initializer_list<uint32_t> indexes, bool* ok = nullptr) {
        // Resolve binds the name to a symbol and checks the indexes. Its result goes to *ok, and
        // the node carries the outcome.
        KoNodePtr node = Ident(c(), name);
        for (uint32_t i : indexes)
            node->AddIndex(Constant(c(), i), true);
        bool resolved = node->Resolve();
        if (ok) *ok = resolved;
        return node;
    }
};

// Reports made at a node add its position, and ErrorName adds the name in parentheses. A report
// from the compiler alone shows only the file name. Errors and warnings are counted apart.
TEST(Diagnostics, ErrorAtANodeAndWithoutOne) {
    Session s;
    KoNodePtr node = Ident(s.c(), "cnt");
    node->ErrorName(1051);
    s.c()->Error(1051);
    node->WarningText("extra", 1092);
    node->Warning(1066);
    EXPECT_EQ(s.log.Text(),
              "prog.kcs[12,9] Error 1051: Symbol is not defined or is ambiguous!(cnt)\n"
              "prog.kcs Error 1051: Symbol is not defined or is ambiguous!\n"
              "prog.kcs[12,9] Warning 1092: Variable is not used!(extra)\n"
              "prog.kcs[12,9] Warning 1066: Label is not used!\n");
    EXPECT_EQ(s.c()->ErrorCount(), 2);
    EXPECT_EQ(s.c()->WarningCount(), 2);
}

// The failed lookup declares "cnt" in the open block, so the second use resolves to a variable
// with no further message, and the error count stays 1.
TEST(Diagnostics, UndefinedNameIsReportedOnce) {
    Session s;
    s.ctx.table->OpenBlock();
    KoNodePtr first = Ident(s.c(), "cnt");
    EXPECT_FALSE(first->Resolve());
    EXPECT_EQ(s.log.Text(), "prog.kcs[12,9] Error 1051: Symbol is not defined or is ambiguous!(cnt)\n");
    KoNodePtr second = Ident(s.c(), "cnt", 13, 2);
    EXPECT_TRUE(second->Resolve());  // declared by the first report
    EXPECT_EQ(second->kind, kKindVarRef);
    EXPECT_EQ(s.c()->ErrorCount(), 1);
}

// With no compiler every report call writes nothing.
TEST(Diagnostics, NodeWithoutCompilerReportsNothing) {
    LogCapture log;
    KoYYSTYPE node(nullptr, 1, 1, std::string_view("x"), kTokIdentifier);
    node.Error(1051);
    node.ErrorName(1051);
    node.WarningText("y", 1092);
    EXPECT_EQ(log.Text(), "");
}

// Worked names: a constant prints as unsigned decimal, so all bits set gives 4294967295. A string
// keeps its quotes. An operator has no name until given an operand, and a call takes its
// function's name.
TEST(Diagnostics, NodeNames) {
    CompilerContext ctx;
    KoYYSTYPE minusOne(&ctx.compiler, 1, 1, 0xFFFFFFFFu, kInt16);
    EXPECT_EQ(minusOne.GetName(), "4294967295");
    KoYYSTYPE str(&ctx.compiler, 1, 1, std::string_view("\"s\""), kTokString);
    EXPECT_EQ(str.GetName(), "\"s\"");
    KoVarItem item(&ctx.compiler, "v");
    KoYYSTYPE ref(&ctx.compiler, 1, 1, &item, false);
    EXPECT_EQ(ref.GetName(), "v");
    KoYYSTYPE op(&ctx.compiler, 1, 1, '+');
    EXPECT_EQ(op.GetName(), "");
    op.SetOperand(&item);
    EXPECT_EQ(op.GetName(), "v");
    KoFuncItem f(&ctx.compiler, "f");
    KoYYSTYPE call(&ctx.compiler, 1, 1, kTokIdentifier);
    call.SetFunction(&f);
    EXPECT_EQ(call.GetName(), "f");
}

// The copy duplicates left, dims and the next chain. Resetting the original first proves the copy
// does not share them, and InsertAfter keeps the rest of the chain behind the new node.
TEST(Nodes, DeepCopyAndChains) {
    CompilerContext ctx;
    KoNodePtr a = Ident(&ctx.compiler, "a");
    a->left = Constant(&ctx.compiler, 5);
    a->AddIndex(Constant(&ctx.compiler, 3), true);
    a->Append(Ident(&ctx.compiler, "b"));
    a->Append(Ident(&ctx.compiler, "c"));
    auto copy = std::make_unique<KoYYSTYPE>(*a);
    a.reset();  // the copy owns its own nodes
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->Name(), "a");
    EXPECT_EQ(copy->left->value, 5u);
    EXPECT_EQ(copy->dims->product, 3);
    EXPECT_EQ(copy->Last()->Name(), "c");
    copy->InsertAfter(Ident(&ctx.compiler, "x"));
    EXPECT_EQ(copy->next->Name(), "x");
    EXPECT_EQ(copy->next->next->Name(), "b");
}

// No assertions: the test passes if copying and destroying a chain of 200001 nodes finish.
TEST(Nodes, LongChainsAreDeletedWithoutDeepRecursion) {
    CompilerContext ctx;
    auto head = std::make_unique<KoYYSTYPE>(&ctx.compiler, 1, 1, kKindEmpty);
    KoYYSTYPE* tail = head.get();
    for (int i = 0; i < 200000; ++i) {
        tail->next = std::make_unique<KoYYSTYPE>(&ctx.compiler, 1, 1, kKindEmpty);
        tail = tail->next.get();
    }
    auto copy = std::make_unique<KoYYSTYPE>(*head);
    head.reset();
    copy.reset();
}

// A null index opens the first dimension, and the product -2 holds the known row size negated.
// Worked: a count of 7 with rows of 2 gives 4 rows (7 / 2 rounded up), Get(0) is the dimension
// count 2, and the product becomes the count 7, not 8. Once sized, the list is no longer open and
// a second SetOpenSize fails.
TEST(Nodes, OpenDimensionSizedFromCount) {
    CompilerContext ctx;
    KoYYSTYPE decl(&ctx.compiler, 1, 1, std::string_view("a"), kTokIdentifier);
    decl.AddIndex(nullptr, true);
    decl.AddIndex(Constant(&ctx.compiler, 2), true);
    ASSERT_NE(decl.dims, nullptr);
    EXPECT_EQ(decl.dims->state, KoDimList::kOpen);
    EXPECT_EQ(decl.dims->product, -2);
    KoNodePtr count = Constant(&ctx.compiler, 7);
    ASSERT_TRUE(decl.dims->SetOpenSize(std::move(count)));
    EXPECT_EQ(decl.dims->state, KoDimList::kConstant);
    EXPECT_EQ(decl.dims->Get(1), 4);  // rows of the open dimension
    EXPECT_EQ(decl.dims->Get(2), 2);
    EXPECT_EQ(decl.dims->Get(0), 2);
    EXPECT_EQ(decl.dims->product, 7);
    KoNodePtr again = Constant(&ctx.compiler, 3);
    EXPECT_FALSE(decl.dims->SetOpenSize(std::move(again)));
}

// 70000 does not fit in 16 bits; the message takes the index node's position, not the array's.
TEST(Nodes, WideIndexIsReported) {
    Session s;
    KoYYSTYPE node(s.c(), 1, 1, std::string_view("a"), kTokIdentifier);
    KoNodePtr index = Constant(s.c(), 70000, kInt32);
    index->line = 4;
    index->column = 8;
    node.AddIndex(std::move(index), true);
    EXPECT_EQ(s.log.Text(), "prog.kcs[4,8] Error 1105: Index must be a 16-bit number!(70000)\n");
}

// Worked offsets for a[3][4]: a[1][2] is 1 * 4 + 2 = 6, and a[2][3] is 11. Indexes of 3 or 4 fall
// outside, and one index for two dimensions is also invalid. For d, (1 * 4 + 2) * 2 = 12.
TEST(Nodes, ConstantIndexOffsets) {
    Session s;
    s.Global("a", kInt16 | kTypeArray, {3, 4}, kAreaGlobal);
    s.Global("d", kInt32 | kTypeArray, {3, 4}, kAreaGlobal);
    struct Case {
        const char* name;
        std::initializer_list<uint32_t> indexes;
        bool ok;
        int32_t offset;
    } cases[] = {
        {"a", {1, 2}, true, 6},  {"a", {0, 3}, true, 3}, {"a", {2, 3}, true, 11}, {"a", {3, 0}, false, 0},
        {"a", {0, 4}, false, 0}, {"a", {1}, false, 0},   {"d", {1, 2}, true, 12},  // 32-bit elements double
                                                                                   // the offset
    };
    for (const Case& c : cases) {
        // Clearing per case lets each check see only that case's message.
        s.log.Clear();
        bool ok = false;
        KoNodePtr use = s.Use(c.name, c.indexes, &ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(use->kind, kKindVarRef);
        if (c.ok) {
            EXPECT_EQ(use->dims->product, c.offset) << c.name;
            EXPECT_EQ(s.log.Text(), "");
        } else {
            EXPECT_EQ(s.log.Text(),
                      std::string("prog.kcs[12,9] Error 1050: Invalid index!(") + c.name + ")\n");
        }
    }
}

// One index on a pointer parameter turns the use into kKindVarArg. The index goes into a temporary
// whose left operand holds the constant 5. Two indexes on a pointer are invalid.
TEST(Nodes, PointerParameterIndex) {
    Session s;
    s.ctx.table->OpenBlock();
    KoVarItem* p = s.ctx.table->AddLocal(
        std::make_unique<KoVarItem>(s.c(), "p", kInt16 | kTypePointer, kAreaParam, 0, false), nullptr);
    ASSERT_NE(p, nullptr);
    bool ok = false;
    KoNodePtr use = s.Use("p", {5}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(use->kind, kKindVarArg);  // a parameter is used in argument form
    ASSERT_NE(use->dims, nullptr);
    ASSERT_NE(use->dims->entries, nullptr);
    EXPECT_EQ(use->dims->entries->kind, kKindTemporary);
    ASSERT_NE(use->dims->entries->left, nullptr);
    EXPECT_EQ(use->dims->entries->left->value, 5u);
    EXPECT_EQ(use->dims->entries->var->typeWord, 0x32u);
    KoNodePtr two = s.Use("p", {1, 2}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(s.log.Text(), "prog.kcs[12,9] Error 1050: Invalid index!(p)\n");
}

// A global function and a local variable both named f make the lookup fail with 1051.
TEST(Nodes, VariableAndFunctionOfOneNameIsAmbiguous) {
    Session s;
    auto fn = std::make_unique<KoYYSTYPE>(s.c(), 1, 1, std::string_view("f"), kTokIdentifier);
    fn->classWord = kClassFunction;
    ASSERT_TRUE(s.ctx.table->DeclareFunctions(fn.get()));
    s.ctx.table->OpenBlock();
    ASSERT_NE(s.ctx.table->AddLocal(std::make_unique<KoVarItem>(s.c(), "f", kInt16, kAreaLocal, 0, false), nullptr),
              nullptr);
    KoNodePtr use = Ident(s.c(), "f");
    EXPECT_FALSE(use->Resolve());
    EXPECT_EQ(s.log.Text(), "prog.kcs[12,9] Error 1051: Symbol is not defined or is ambiguous!(f)\n");
}

// The routine's type node marks it as a task. SetCall still makes a call node, counts the call and
// marks the function used before reporting 1118.
TEST(Nodes, CallsOfTasksAndCounting) {
    Session s;
    auto task = std::make_unique<KoYYSTYPE>(s.c(), 1, 1, std::string_view("t"), kTokIdentifier);
    task->classWord = kClassFunction;
    task->right = std::make_unique<KoYYSTYPE>(s.c(), 1, 1, kKindFunctionType);
    task->right->typeWord = kTypeVoid;
    task->right->opFlags = kRoutineTask;
    ASSERT_TRUE(s.ctx.table->DeclareFunctions(task.get()));
    KoNodePtr call = Ident(s.c(), "t");
    call->SetCall();
    EXPECT_EQ(call->kind, kKindCall);
    EXPECT_EQ(s.ctx.table->callCount, 1);
    EXPECT_TRUE(s.ctx.table->FindFunction("t")->IsUsed());
    EXPECT_EQ(s.log.Text(), "prog.kcs[12,9] Error 1118: Task may not be called!(t)\n");
}

// Conflicting type bits are reported with the node's position [2,3]. Valid words are filled out,
// and kTypeInt with kStoreConst gives the same word as kTypeUnsigned alone. With kStoreTypedef the
// word is left as given.
TEST(Nodes, TypeWordChecks) {
    Session s;
    struct Case {
        uint32_t type;
        uint32_t storage;
        bool bad;
        uint32_t normalised;
    } cases[] = {
        {kTypeInt | kTypeChar, 0, true, 0},
        {kType16 | kType32, 0, true, 0},
        {kTypeSigned | kTypeUnsigned, 0, true, 0},
        {kType32 | kTypeChar, 0, true, 0},
        {kTypeVoid | kTypeInt, 0, true, 0},
        {kTypeUnsigned, 0, false, 0x32},
        {kType32, 0, false, 0x2C},
        {kTypeChar, 0, false, 0x4A},
        {kTypeInt, kStoreConst, false, 0x32},
        {kTypeInt | kTypeSigned, kStoreTypedef, false, kTypeInt | kTypeSigned},
    };
    for (const Case& c : cases) {
        s.log.Clear();
        KoYYSTYPE node(s.c(), 2, 3, std::string_view("v"), kTokIdentifier);
        node.typeWord = c.type;
        node.storageWord = c.storage;
        node.CheckTypeWord();
        if (c.bad) {
            EXPECT_EQ(s.log.Text(), "prog.kcs[2,3] Error 1052: Invalid variable definition!(v)\n") << c.type;
        } else {
            EXPECT_EQ(s.log.Text(), "");
            EXPECT_EQ(node.typeWord, c.normalised) << c.type;
        }
    }
}

// Expanding a use of the typedef "row" yields an identifier node that owns the name, loses the
// typedef bit, and gains the array bit and the 8-element dimensions.
TEST(Nodes, TypedefExpansion) {
    Session s;
    KoNodePtr decl = Ident(s.c(), "row", 1, 1);
    decl->classWord = kClassVariable;
    decl->typeWord = kInt16;
    decl->storageWord = kStoreTypedef;
    decl->areaWord = kAreaGlobal;
    decl->AddIndex(Constant(s.c(), 8), true);
    ASSERT_TRUE(s.ctx.table->DeclareGlobals(decl.get()));
    KoVarItem* type = s.ctx.table->FindTypedef("row");
    ASSERT_NE(type, nullptr);
    KoYYSTYPE use(s.c(), 3, 1, type, false);
    use.ExpandTypedef();
    EXPECT_EQ(use.kind, kTokIdentifier);
    EXPECT_EQ(use.Name(), "row");
    EXPECT_EQ(use.classWord, kClassOwnsName);
    EXPECT_EQ(use.storageWord & kStoreTypedef, 0u);
    EXPECT_NE(use.typeWord & kTypeArray, 0u);
    ASSERT_NE(use.dims, nullptr);
    EXPECT_EQ(use.dims->product, 8);
    // Merging moves the expanded type's dimensions into the declarator.
    KoYYSTYPE target(s.c(), 3, 5, std::string_view("r"), kTokIdentifier);
    target.MergeAttributes(&target, &use);
    ASSERT_NE(target.dims, nullptr);
    EXPECT_EQ(target.dims->product, 8);
    EXPECT_EQ(use.dims, nullptr);
}

}  // namespace
