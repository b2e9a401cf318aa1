// The NARV-C grammar: syntax errors with their exact lines, statement layouts
// in labels and jumps, the parser's limits and the binding of the parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/compiler/parsertest.h"
#include "toolchain/compiler/koblockitem.h"
#include "toolchain/compiler/koinlinebody.h"
#include "toolchain/compiler/kosymtable.h"

namespace {

// Each case pairs a source with the exact log lines it must produce, in order, with positions as
// [line,column] in t.kcs. Several cases expect a chain: in "    x = ;" the 1048 points at the ';'
// (column 9), and the 1060 after it points back at the '=' (column 7). The empty source gives only
// a warning, with no position.
TEST(Parser, SyntaxErrorsReportTheirLines) {
    const struct {
        const char* source;
        std::vector<std::string> log;
    } cases[] = {
        {"f()\n{\n}\n", Lines({"t.kcs[1,1] Error 1020: Function must have a return type definition!"})},
        {"void f()\n{\n    continue;\n}\n", Lines({"t.kcs[3,12] Error 1039: CONTINUE only allowed in loops!"})},
        {"void f(int a)\n{\n    switch (a) { case 1: continue; }\n}\n",
         Lines({"t.kcs[3,33] Error 1039: CONTINUE only allowed in loops!"})},
        {"int f(a)\nint a;\n{\n}\n", Lines({"t.kcs[1,5] Error 1041: Parameters must have a type definition!"})},
        {"void f()\n{\n    break;\n}\n", Lines({"t.kcs[3,9] Error 1042: Illegal BREAK!"})},
        {"void f()\n{\n    int x;\n    else x = 1;\n}\n", Lines({"t.kcs[4,8] Error 1104: ELSE without IF!"})},
        {"}\nint x;\n", Lines({"t.kcs[1,1] Error 1127: Unexpected '}'!"})},
        {"void f()\n{\n    int x;\n    x = ;\n}\n",
         Lines({"t.kcs[4,9] Error 1048: Syntax error!", "t.kcs[4,7] Error 1060: Invalid RValue!"})},
        {"void f()\n{\n    int x;\n    = 5;\n}\n",
         Lines({"t.kcs[4,5] Error 1061: Invalid LValue!", "t.kcs[4,7] Error 1048: Syntax error!(5)",
                "t.kcs[4,5] Error 1001: ';' missing in expression!"})},
        {"int x", Lines({"t.kcs[1,0] Error 1048: Syntax error!", "t.kcs[1,5] Error 1125: Incorrect declaration!"})},
        {"", Lines({"t.kcs Warning 1079: Empty source file!"})},
        {"void f(int a)\n{\n    if a) a = 1;\n}\n",
         Lines({"t.kcs[3,8] Error 1048: Syntax error!(a)", "t.kcs[3,6] Error 1022: '(' missing in IF!",
                "t.kcs[3,8] Error 1001: ';' missing in expression!"})},
        {"void f(int a)\n{\n    do a = 1; while (a)\n}\n",
         Lines({"t.kcs[4,1] Error 1048: Syntax error!", "t.kcs[3,22] Error 1018: ';' missing after WHILE in DO/WHILE"})},
    };
    // Each case gets a fresh Parsed, so no symbol or log state carries over from one source to the
    // next. The source is streamed as the failure message to name the case.
    for (const auto& c : cases) {
        Parsed p(c.source);
        EXPECT_EQ(p.lines, c.log) << c.source;
    }
}

TEST(Parser, StrayTokensAreDiscardedWithTheirNodes) {
    // Characters no rule uses are tokens of the grammar too, so that error
    // recovery frees their nodes (a leak is a failure under the sanitizer).
    // The second stray one comes two tokens after the first: no second 1048.
    Parsed p("int a;.\nint b . c;\n");
    EXPECT_EQ(p.lines, Lines({"t.kcs[1,7] Error 1048: Syntax error!", "t.kcs[2,5] Error 1125: Incorrect declaration!"}));
}

TEST(Parser, OnlyTheFirstErrorOfABurstIsASyntaxError) {
    // Three tokens must be shifted before the next 1048.
    Parsed p("void f(int a)\n{\n    a = ) ) );\n    a = );\n}\n");
    EXPECT_EQ(p.lines, Lines({"t.kcs[3,9] Error 1048: Syntax error!", "t.kcs[3,7] Error 1060: Invalid RValue!",
                              "t.kcs[4,9] Error 1048: Syntax error!", "t.kcs[4,7] Error 1060: Invalid RValue!"}));
}

// Each body is dumped as compact text. JT and JF are conditional jumps holding the condition and
// then two jump targets, L: is a label, J: is a jump and =(x;#1) is an assignment. In "if (a) x =
// 1;", JF(a;J:@L2 J:@L0) sends a false a to @L2 past the body, and a true a falls to @L0 where the
// body starts. A "while (a)" first jumps to the test at @L3 at the bottom, and JT loops back to
// @L0.
TEST(Parser, StatementLayouts) {
    const struct {
        const char* body;
        const char* layout;
    } cases[] = {
        {"if (a) x = 1;", "JF(a;J:@L2 J:@L0) L:@L0 =(x;#1) L:@L2"},
        {"if (a) x = 1; else x = 2;", "JF(a;J:@L1 J:@L0) L:@L0 =(x;#1) J:@L2 L:@L1 =(x;#2) L:@L2"},
        {"while (1) x = 1;", "L:@L0 =(x;#1) L:@L3 J:@L0 L:@L2"},
        {"while (a) x = 1;", "J:@L3 L:@L0 =(x;#1) L:@L3 JT(a;J:@L0 J:@L2) L:@L2"},
        {"do x = 1; while (a);", "L:@L0 =(x;#1) L:@L3 JT(a;J:@L0 J:@L2) L:@L2"},
        {"for (x = 0; a; ) x = 1;", "=(x;#0) J:@L3 L:@L0 =(x;#1) L:@L3 JT(a;J:@L0 J:@L2) L:@L2"},
        {"for (x = 0;; a = 2) x = 1;", "=(x;#0) J:@L1 L:@L0 =(x;#1) L:@L3 =(a;#2) L:@L1 J:@L0 L:@L2"},
        {"while (a) { if (b) continue; break; }",
         "J:@L3 L:@L0 JF(b;J:@L6 J:@L4) L:@L4 J:@L3 L:@L6 J:@L2 L:@L3 JT(a;J:@L0 J:@L2) L:@L2"},
        {"x = a ? 1 : 2;", "=(x;tmp:@t0(JF(a;J:@L1 J:@L0) L:@L0 =(@t0;#1) J:@L2 L:@L1 =(@t0;#2) L:@L2;))"},
        {"goto end; end: x = 1;", "J:end L:end =(x;#1)"},
    };
    for (const auto& c : cases) {
        // Every body is wrapped the same way: parameters a and b, a local x and the statement x =
        // 0, which appears as =(x;#0) after LIST in the expected dump.
        Parsed p(std::string("void f(int a, int b)\n{\n    int x;\n    x = 0;\n    ") + c.body + "\n}\n");
        EXPECT_TRUE(p.lines.empty()) << c.body << ": " << (p.lines.empty() ? "" : p.lines[0]);
        // The assert stops this case before items()[0] is read when the parse handed over no item
        // or more than one.
        ASSERT_EQ(p.items().size(), 1u) << c.body;
        // The declaration "int x;" yields no node in the dump; only its assignment shows.
        EXPECT_EQ(p.items()[0], std::string("fn:f(a b;k322) BODY LIST =(x;#0) ") + c.layout + " END") << c.body;
    }
}

// In "if (a && b)", a false a goes to @L1, which jumps to @L6 past the body, and a true b reaches
// @L2, which jumps to @L4 where the body starts. The negation "!(a && b)" keeps the same chain and
// swaps only these two exits: @L1 now jumps to @L4 and @L2 to @L6.
TEST(Parser, LogicalChains) {
    const struct {
        const char* statement;
        const char* layout;
    } cases[] = {
        // The exits of the chain jump to the if's targets.
        {"if (a && b) x = 1;",
         "JF(a;J:@L1 J:@L0) L:@L0 JF(b;J:@L1 J:@L2) L:@L1 J:@L6 L:@L2 J:@L4 L:@L4 =(x;#1) L:@L6"},
        {"if (a || b) x = 1;",
         "JT(a;J:@L0 J:@L1) L:@L1 JT(b;J:@L0 J:@L2) L:@L0 J:@L4 L:@L2 J:@L6 L:@L4 =(x;#1) L:@L6"},
        {"if (!(a && b)) x = 1;",
         "JF(a;J:@L1 J:@L0) L:@L0 JF(b;J:@L1 J:@L2) L:@L1 J:@L4 L:@L2 J:@L6 L:@L4 =(x;#1) L:@L6"},
        // As a value: 0 or 1 through a temporary.
        {"x = a && b;",
         "=(x;tmp:@t0(JF(a;J:@L1 J:@L0) L:@L0 JF(b;J:@L1 J:@L2) L:@L1 =(@t0;#0) J:@L4 L:@L2 =(@t0;#1) L:@L4;))"},
        {"x = !(a || b);",
         "=(x;tmp:@t0(JT(a;J:@L0 J:@L1) L:@L1 JT(b;J:@L0 J:@L2) L:@L0 =(@t0;#0) J:@L4 L:@L2 =(@t0;#1) L:@L4;))"},
        // As a statement both exits fall through.
        {"a && b;", "JF(a;J:@L1 J:@L0) L:@L0 JF(b;J:@L1 J:@L2) L:@L1 L:@L2"},
        // Constants fold.
        {"x = 1 && 0;", "=(x;#0)"},
        {"x = 0 || 5;", "=(x;#1)"},
    };
    for (const auto& c : cases) {
        // Unlike the layouts test, no x = 0 precedes the statement, so LIST is followed directly
        // by the chain.
        Parsed p(std::string("void f(int a, int b)\n{\n    int x;\n    ") + c.statement + "\n}\n");
        EXPECT_TRUE(p.lines.empty()) << c.statement << ": " << (p.lines.empty() ? "" : p.lines[0]);
        ASSERT_EQ(p.items().size(), 1u) << c.statement;
        EXPECT_EQ(p.items()[0], std::string("fn:f(a b;k322) BODY LIST ") + c.layout + " END") << c.statement;
    }
}

// One if followed by 59 else-if branches must parse with no message and hand over a single
// function item.
TEST(Parser, ChainedElseIfNeedsNoDeepStack) {
    std::string source = "void f(int x)\n{\n    int y;\n    if (x == 0) y = 0;\n";
    for (int i = 1; i < 60; ++i)
        source += "    else if (x == " + std::to_string(i) + ") y = " + std::to_string(i) + ";\n";
    source += "}\n";
    Parsed p(source);
    // Google Test evaluates the streamed message only when the expectation fails, and then lines
    // holds at least one entry, so lines[0] is read only when it exists.
    EXPECT_TRUE(p.lines.empty()) << p.lines[0];
    EXPECT_EQ(p.items().size(), 1u);
}

// Three sources are each nested deeper than the parser stack holds: 20000 parentheses around a
// constant, a sum of 5001 terms, and 2501 calls nested as arguments. Each must log the overflow
// exactly once, without a position.
TEST(Parser, DeepNestingOverflowsOnce) {
    const std::string parens = "int x = " + std::string(20000, '(') + "1" + std::string(20000, ')') + ";\n";
    std::string chain = "void f(int a)\n{\n    int x;\n    x = a";
    for (int i = 0; i < 5000; ++i)
        chain += " + a";
    chain += ";\n}\n";
    std::string calls = "extern int f(int a);\nvoid g()\n{\n    f(";
    for (int i = 0; i < 2500; ++i)
        calls += "f(";
    // The 2501 ')' close the outer f( and the 2500 nested ones.
    calls += "1" + std::string(2501, ')') + ";\n}\n";
    for (const std::string& source : {parens, chain, calls}) {
        Parsed p(source);
        EXPECT_EQ(p.lines, Lines({"t.kcs Error 1047: Parser stack overflow!"}));
        // Parse must return non-zero after the overflow.
        EXPECT_NE(p.result, 0);
        EXPECT_LE(p.items().size(), 1u);  // at most the declaration before
    }
}

// "(void)" leaves both a declaration and a definition without parameters, while "void v" gives k
// one parameter.
TEST(Parser, VoidParameterListIsEmpty) {
    Parsed p("int h(void);\nint k(void v);\nvoid g(void) { }\n");
    EXPECT_TRUE(p.lines.empty());
    // This is asserted first so that the lookups below dereference an existing function.
    ASSERT_NE(p.ctx.table->FindFunction("h"), nullptr);
    EXPECT_TRUE(p.ctx.table->FindFunction("h")->parameters.empty());
    EXPECT_TRUE(p.ctx.table->FindFunction("g")->parameters.empty());
    // A named void parameter stays a parameter.
    EXPECT_EQ(p.ctx.table->FindFunction("k")->parameters.size(), 1u);
}

// The product 2 * 3 must fold to 6 as the initial value. The string gets a trailing zero, so s has
// three elements, the brace list sizes t, and the typedef gives r its four elements.
TEST(Parser, GlobalsAreDeclaredAndInitialised) {
    Parsed p("int g = 2 * 3;\nchar s[] = \"\\x41\\102\";\nlong t[] = {1, 2, 3};\ntypedef int row[4];\nrow r;\n");
    EXPECT_TRUE(p.lines.empty()) << p.lines[0];
    EXPECT_EQ(p.items(), Lines({"g", "s", "t", "r"}));  // the type name is no item
    const KoVarItem* g = p.ctx.table->FindGlobal("g");
    ASSERT_TRUE(g && g->inits);
    EXPECT_EQ(g->inits->value, 6u);
    const KoVarItem* s = p.ctx.table->FindGlobal("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ElementCount(), 3);
    EXPECT_EQ(DumpChain(s->inits.get()), "#65 #66 #0");  // escapes as in character constants
    EXPECT_EQ(p.ctx.table->FindGlobal("t")->ElementCount(), 3);
    const KoVarItem* r = p.ctx.table->FindGlobal("r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ElementCount(), 4);
    // r takes its dimension from row but not the typedef storage bit, so it is an ordinary
    // variable.
    EXPECT_EQ(r->storageWord & kStoreTypedef, 0u);
}

TEST(Parser, InlineFunctionsKeepTheirBodies) {
    Parsed p(
        "inline int sq(int a) { int i; for (i = 0; i < a; i++) ; return a * a; }\n"
        "void f()\n{\n    int x, y;\n    x = 3;\n    y = sq(x);\n    y = sq(2);\n}\n");
    EXPECT_TRUE(p.lines.empty()) << p.lines[0];
    KoFuncItem* sq = p.ctx.table->FindFunction("sq");
    ASSERT_TRUE(sq && sq->inlineBody);
    KoInlineBody& body = *sq->inlineBody;
    ASSERT_TRUE(body.body && body.labels && body.blocks);
    // Labels carry the function number and the expansion count, locals the
    // function number.
    std::vector<std::string> labels;
    body.labels->ForEach([&](KoLabItem& l) { labels.push_back(l.name + l.suffix); });
    // The stored body of sq holds exactly five labels.
    EXPECT_EQ(labels.size(), 5u);
    for (const std::string& l : labels)
        EXPECT_NE(l.find("@1@0"), std::string::npos) << l;
    EXPECT_EQ(body.blocks->FindVariable("a")->suffix, "@1");
    // Item 0 is f: the inline definition of sq is not handed over ahead of it, and its calls
    // appear inside f's dump.
    const std::string& f = p.items().at(0);
    // A variable argument is substituted; a constant goes through a temporary.
    // The return assigns the call's target and jumps to the end label.
    EXPECT_NE(f.find("call:sq(bound =(i;#0) J:@L1"), std::string::npos) << f;
    // For y = sq(x), the loop test compares i with x directly, and the return a * a becomes y's
    // assignment of x * x through one temporary. The jump to @L4 lands right at the end label, and
    // the trailing ";y" is the call's target.
    EXPECT_NE(f.find("JT(<(i;x);J:@L0 J:@L2) L:@L2 =(y;*{@t0}(tmp:@t0(x;);x)) J:@L4 L:@L4;y)"), std::string::npos)
        << f;
    // For sq(2), the constant 2 first goes into @t0, and the loop test then compares i with @t0.
    EXPECT_NE(f.find("call:sq(bound tmp:@t0(#2;) =(i;#0) J:@L1"), std::string::npos) << f;
    EXPECT_NE(f.find("JT(<(i;@t0);J:@L0 J:@L2)"), std::string::npos) << f;
}

TEST(Parser, RunTimeIndexOffsets) {
    Parsed p("int m[3][4];\nlong d[5];\nvoid f(int i, int *p)\n{\n    int x;\n"
             "    x = m[i][2];\n    x = d[i];\n    x = p[i];\n}\n");
    // Globals are read before anything was assigned to them.
    EXPECT_EQ(p.lines, Lines({"t.kcs[6,9] Warning 1091: Variable is not initialized!(m)",
                              "t.kcs[7,9] Warning 1091: Variable is not initialized!(d)"}));
    // Items 0 and 1 are the globals m and d, and item 2 is f.
    const std::string& f = p.items().at(2);
    // Each index times the size of its dimension, the terms added.
    EXPECT_NE(f.find("m[+{@t1}(*{@t1}(tmp:@t1(i;);tmp:@t0(#4;));#2)]"), std::string::npos) << f;
    // 32-bit elements double the offset; a single index sits in a temporary.
    EXPECT_NE(f.find("d[tmp:@t0(*{@t1}(tmp:@t1(i;);tmp:@t0(#2;));)]"), std::string::npos) << f;
    // A pointer index is not multiplied; i is only copied into a temporary.
    EXPECT_NE(f.find("p[tmp:@t0(i;)]"), std::string::npos) << f;
}

// Trees print as op{target}(left;right), where the braces name the variable that receives the
// result. y + 2 copies y into @t0 and adds the constant directly, while x += y and x++ compute
// straight into x. A comparison used as a value becomes cmpval, and !(y < 3) turns into >= instead
// of a negation. The four sizeof terms must fold into one constant, 8.
TEST(Parser, ExpressionsAndCalls) {
    const struct {
        const char* statement;
        const char* tree;
    } cases[] = {
        {"x = y + 2;", "=(x;+{@t0}(tmp:@t0(y;);#2))"},
        {"x = y * 2;", "=(x;*{@t1}(tmp:@t1(y;);tmp:@t0(#2;)))"},  // no immediate operand for "*"
        {"x = 2 - y;", "=(x;-{@t0}(tmp:@t0(#2;);y))"},
        {"x += y;", "+{x}(x;y)"},
        {"x++;", "tmp:@t0(x;) +{x}(x;#1)"},
        {"x = -y;", "=(x;-{@t0}(;tmp:@t0(y;)))"},
        {"x = !y;", "=(x;cmpval{@t0}(;y))"},
        {"x = y < 3;", "=(x;cmpval{@t0}(;<(y;#3)))"},
        {"x = !(y < 3);", "=(x;cmpval{@t0}(;>=(y;#3)))"},
        {"x = g(y, 4);", "=(x;call:g(ARGS y #4;))"},
        {"g(\"ab\", y + 1);", "call:g(ARGS @s0 tmp:@t0(+{@t0}(tmp:@t0(y;);#1););)"},
        {"x = sizeof(int) + sizeof(long) + sizeof y + sizeof \"abc\";", "=(x;#8)"},
    };
    for (const auto& c : cases) {
        // The prototype of g comes first, so it is item 0 and f is item 1. x and y get 0 before
        // the statement, seen as the two assignments after LIST.
        Parsed p(std::string("int g(int a, int b);\nvoid f()\n{\n    int x, y;\n    x = 0;\n    y = 0;\n    ") +
                 c.statement + "\n}\n");
        EXPECT_TRUE(p.lines.empty()) << c.statement << ": " << (p.lines.empty() ? "" : p.lines[0]);
        ASSERT_EQ(p.items().size(), 2u) << c.statement;
        EXPECT_EQ(p.items()[1], std::string("fn:f(;k322) BODY LIST =(x;#0) =(y;#0) ") + c.tree + " END")
            << c.statement;
    }
}

// Both forms of __asm are checked: a braced block, where ';' separates instructions on one line
// and "lbl:" becomes a label, and a single instruction after __asm. Each instruction is one ASM
// node holding the mnemonic and its operands, so jmpr in the second form names the label set in
// the first.
TEST(Parser, InlineAssembler) {
    Parsed p("int v[4];\nvoid f()\n{\n    __asm {\n        moveAD LOW v[2], 5; nop\n    lbl:\n    }\n"
             "    __asm jmpr lbl\n}\n");
    EXPECT_TRUE(p.lines.empty()) << p.lines[0];
    EXPECT_EQ(p.items().at(1),
              "fn:f(;k322) BODY ASM ASM(moveAD;k325 v[2] #5) ASM(nop;) ASM(L:lbl;) ASM(jmpr;lbl) END");
}

// create needs a lexer and a compiler that carries a symbol table. open is refused before create
// and when either file name is null.
TEST(Parser, BindingTheParts) {
    CompilerContext ctx;
    KoCLexer* lexer = AttachNewLexer(ctx);
    KoCParser parser;
    EXPECT_FALSE(parser.open("x.kcs", "x.kas", nullptr));  // not bound yet
    EXPECT_FALSE(parser.create(nullptr, &ctx.compiler));
    EXPECT_FALSE(parser.create(lexer, nullptr));
    KoCompiler bare;
    EXPECT_FALSE(parser.create(lexer, &bare));  // no symbol table
    EXPECT_TRUE(parser.create(lexer, &ctx.compiler));
    EXPECT_FALSE(parser.open(nullptr, "x.kas", nullptr));
    EXPECT_FALSE(parser.open("x.kcs", nullptr, nullptr));
    // close reports success when no file was opened.
    EXPECT_TRUE(parser.close());  // nothing open
}

}  // namespace
