// The semantic builders through the grammar: constant folding, switch
// dispatch, initialisers and the checks they report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/compiler/parsertest.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kosymtable.h"

namespace {

TEST(Folding, ConstantExpressions) {
    // The value and type word of the constant each expression folds to;
    // nothing may be undefined (signed overflow, the smallest value by -1,
    // wide shifts), and a division by 0 folds to 0.
    const struct {
        const char* expression;
        uint32_t value;
        uint32_t type;
    } cases[] = {
        {"7 / 2", 3, 0x2A},
        {"-7 / 2", 0xFFFD, 0x2A},
        {"-7 % 2", 0xFFFF, 0x2A},
        {"0xFFFF + 1", 0, 0x32},
        {"0x7FFF + 1", 0x8000, 0x2A},
        {"5 / 0", 0, 0x2A},
        {"5 % 0", 0, 0x2A},
        {"(-2147483647L - 1) / -1", 0x80000000u, 0x2C},
        {"(-2147483647L - 1) % -1", 0, 0x2C},
        {"0x7FFFFFFFL * 2", 0xFFFFFFFEu, 0x2C},
        {"1 << 33", 2, 0x2A},
        {"-16 >> 2", 0xFFFC, 0x2A},
        {"0xFFF0 >> 2", 0x3FFC, 0x32},
        {"0x80000000 >> 31", 1, 0x34},
        {"-1 < 1", 1, 0x2A},
        {"0xFFFF < 1", 0, 0x32},
        {"40000 == 40000L", 1, 0x34},
        {"1 && 0", 0, 0x2A},
        {"0 || 7", 1, 0x2A},
        {"~0", 0xFFFF, 0x2A},
        {"!5", 0, 0x2A},
        {"-(-32767 - 1)", 0x8000, 0x2A},
        {"3 ^ 5 | 8 & 12", 14, 0x2A},
        {"'A' + 1", 66, 0x2A},
    };
    for (const auto& c : cases) {
        Parsed p(std::string("long v = ") + c.expression + ";\n");
        EXPECT_TRUE(p.lines.empty()) << c.expression << ": " << (p.lines.empty() ? "" : p.lines[0]);
        const KoVarItem* v = p.ctx.table->FindGlobal("v");
        ASSERT_TRUE(v && v->inits) << c.expression;
        EXPECT_EQ(v->inits->kind, kTokConstant) << c.expression;
        EXPECT_EQ(v->inits->value, c.value) << c.expression;
        EXPECT_EQ(v->inits->typeWord, c.type) << c.expression;
    }
}

TEST(Folding, ByHand) {
    CompilerContext ctx;
    KoYYSTYPE left(&ctx.compiler, 1, 1, 7u, 0x2Au);
    KoYYSTYPE op(&ctx.compiler, 1, 3, '/');
    KoYYSTYPE right(&ctx.compiler, 1, 5, 2u, 0x2Au);
    ASSERT_TRUE(FoldBinary(left, op, right));
    EXPECT_EQ(left.value, 3u);
    EXPECT_EQ(left.column, 5);  // the position of the right operand
    KoYYSTYPE assign(&ctx.compiler, 1, 3, '=');
    EXPECT_FALSE(FoldBinary(left, assign, right));
    KoYYSTYPE minus(&ctx.compiler, 1, 1, '-');
    KoYYSTYPE wide(&ctx.compiler, 1, 2, 0x80000000u, 0x34u);
    ASSERT_TRUE(FoldUnary(minus, wide));
    EXPECT_EQ(wide.value, 0x80000000u);
}

TEST(Switch, DispatchAndChecks) {
    Parsed p(
        "void f(int s)\n{\n    int v;\n    v = 0;\n"
        "    switch (s) { case 1: case 1: default: default: case v: ; case -1: v = 2; }\n}\n");
    EXPECT_EQ(p.lines, Lines({"t.kcs[5,31] Error 1094: Duplicate CASE statement!(1)",
                              "t.kcs[5,49] Error 1055: Only one 'default' allowed!",
                              "t.kcs[5,57] Error 1093: The expression after CASE must be a constant!(v)"}));
    Parsed ok("void f(int s)\n{\n    int v;\n    v = 0;\n"
              "    switch (s) { case 2: v = 1; case 3: break; default: v = 3; }\n    switch (s) { case 1: ; }\n}\n");
    EXPECT_TRUE(ok.lines.empty());
    ASSERT_EQ(ok.items().size(), 1u);
    // The tests in source order, then the jump to the default (or the break
    // label), then the body with a label in place of each case.
    EXPECT_EQ(ok.items()[0],
              "fn:f(s;k322) BODY LIST =(v;#0) "
              "JT(==(s;#2);J:@L4) JT(==(s;#3);J:@L5) J:@L6 L:@L4 =(v;#1) L:@L5 J:@L2 L:@L6 =(v;#3) L:@L2 "
              "JT(==(s;#1);J:@L11) J:@L9 L:@L11 - L:@L9 END");
}

TEST(Initialisers, ChecksAndSizes) {
    const struct {
        const char* source;
        std::vector<std::string> log;
    } cases[] = {
        {"int a[3] = {1, 2, 3, 4};\n", Lines({"t.kcs[1,22] Error 1053: Too many initializers!(a)"})},
        {"void f()\n{\n    int a[3] = {1, 2, 3, 4};\n}\n",
         Lines({"t.kcs[3,26] Error 1053: Too many initializers!(a)"})},
        {"int x = {1, 2};\n", Lines({"t.kcs[1,13] Error 1053: Too many initializers!(x)"})},
        {"int a[];\n", Lines({"t.kcs[1,5] Error 1054: Open array must be initialized!(a)"})},
        {"void f()\n{\n    int a[];\n}\n", Lines({"t.kcs[3,9] Error 1054: Open array must be initialized!(a)"})},
        {"void f()\n{\n    const int c;\n}\n", Lines({"t.kcs[3,15] Error 1071: Constant must be initialized!(c)"})},
        {"int m[2][2] = {1, 2, 3, 4};\nvoid f()\n{\n    int n[2][2] = {1, 2, 3, 4};\n}\n",
         Lines({"t.kcs[4,9] Warning 1089: Initialization is only partially bracketed!(n)"})},
        {"__noinit int z = 1;\n", Lines({"t.kcs[1,14] Error 1112: __noinit data cannot be initialized!(z)"})},
        {"void f(int n)\n{\n    int a[n];\n}\n",
         Lines({"t.kcs[3,9] Error 1102: Array size must be constant! Variable dimensions are not allowed!(a)"})},
        // Bracketed fully, and a string for a character array, are no warning.
        {"void f()\n{\n    int n[2][2] = {{1, 2}, {3, 4}};\n    char s[4] = \"abc\";\n}\n", Lines({})},
    };
    for (const auto& c : cases) {
        Parsed p(c.source);
        EXPECT_EQ(p.lines, c.log) << c.source;
    }
}

TEST(Initialisers, OpenArraysAndAssignments) {
    Parsed p("int g[] = {1, 2, 3, 4, 5};\nint h[][2] = {1, 2, 3};\n"
             "void f()\n{\n    long a[] = {7, 8};\n    static int s[2] = {4, 5};\n    char t[] = \"ab\";\n}\n");
    EXPECT_TRUE(p.lines.empty()) << p.lines[0];
    EXPECT_EQ(p.ctx.table->FindGlobal("g")->ElementCount(), 5);
    const KoVarItem* h = p.ctx.table->FindGlobal("h");
    EXPECT_EQ(h->dims->Get(1), 2);  // rows of the open dimension
    ASSERT_EQ(p.items().size(), 3u);
    // Automatic variables get one assignment per element, at the element's
    // word offset (two words for each 32-bit element); a static one keeps
    // its values for its data line.
    EXPECT_EQ(p.items()[2],
              "fn:f(;k322) BODY LIST(- =(a[0];#7) =(a[2];#8);) LIST LIST(- =(t[0];#97) =(t[1];#98) =(t[2];#0);) END");
}

TEST(Builders, ReturnsAndCalls) {
    Parsed p("int g(int a);\nint f(int x)\n{\n    if (x) return;\n    return g(x) + 1;\n}\n"
             "void t()\n{\n    int y;\n    y = 1;\n    return y;\n}\n");
    EXPECT_TRUE(p.lines.empty()) << p.lines[0];
    ASSERT_EQ(p.items().size(), 3u);
    EXPECT_EQ(p.items()[1],
              "fn:f(x;k322) BODY JF(x;J:@L2 J:@L0) L:@L0 RET L:@L2 "
              "RET(@ret;+{@t0}(tmp:@t0(call:g(ARGS x;););#1)) END");
    // Which returns fit the function is the code generator's to check.
    EXPECT_EQ(p.items()[2], "fn:t(;k322) BODY LIST =(y;#1) RET(@ret;y) END");
}

}  // namespace
