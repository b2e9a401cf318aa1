// Code generation: whole compilations whose code lines are checked (messages,
// conditions, jump optimisation, inline expansion) and the emitter's moves,
// compares and operators on hand-made operands for the combinations that no
// source reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/compiler/compilertest.h"
#include "tests/kit/tempdir.h"
#include "toolchain/compiler/kodimlist.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

const char* const kHeader =
    "MEM_FLAGS EQU #$DF00\nFLAG_EQ EQU #$0002\nFLAG_GT EQU #$0004\nFLAG_LT EQU #$0001\n"
    "FLAG_GE EQU #$0006\nFLAG_LE EQU #$0003\n";

struct Compiled {
    bool ok = false;
    std::string text;  // the output, under its own name or its backup name
    std::string log;
};

Compiled CompileSource(const std::string& source) {
    KoTempDir dir;
    dir.Write("prog.kcs", source);
    LogCapture log;
    KoCompiler compiler;
    Compiled c;
    c.ok = compiler.Compile(dir.File("prog.kcs").c_str(), dir.File("prog.kas").c_str(), nullptr, nullptr);
    c.text = dir.Read(c.ok ? "prog.kas" : "prog.~as");
    c.log = log.Text();
    return c;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The code lines of function `name` without line markers: from behind its
// header (and its ENDD line, when it has data) to its END line.
std::string Code(const std::string& text, const std::string& name) {
    const std::vector<std::string> lines = SplitLines(text);
    size_t begin = lines.size();
    size_t end = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(name + " PROC", 0) == 0 || lines[i].rfind(name + " TASK", 0) == 0) begin = i + 1;
        if (lines[i] == name + " ENDD") begin = i + 1;
        if (lines[i] == name + " END") end = i;
    }
    std::string code;
    for (size_t i = begin; i < end; ++i) {
        const std::string& line = lines[i];
        if (line.rfind(".L ", 0) == 0 || line.rfind(".F ", 0) == 0 || line == "\tPUBLIC " + name) continue;
        code += line + "\n";
    }
    return code;
}

TEST(CodeGen, MinimalProgramOnOneLine) {
    const Compiled c = CompileSource("int counter = 0; __task void main() { counter = 5; }\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.log, "");
    EXPECT_EQ(c.text, std::string(kHeader) +
                          ".F \"prog.kcs\"\n"
                          ".L #1\n"
                          "\tGLOBAL counter@00:WORD INIT #0\n"
                          "_main TASK NOALLOCP\n"
                          "\tmoveAD #5, counter@00\n"
                          "_main END\n");
}

TEST(CodeGen, FileMarkersEscapeTheirNames) {
    const Compiled c = CompileSource("#line 1 \"dir\\\\a\\\"b.kch\"\nint x;\n");
    EXPECT_TRUE(c.ok) << c.log;
    EXPECT_EQ(c.text, std::string(kHeader) +
                          ".F \"prog.kcs\"\n.F \"dir\\\\a\\\"b.kch\"\n.L #1\n\tGLOBAL x@00:WORD\n");
}

TEST(CodeGen, LinesBeyondTheAssemblersRangeAreMarkedZero) {
    // Lines up to 65535 keep their markers, later ones get ".L #0" and one
    // warning at the first of them; a "#line" back into the range resumes.
    const Compiled c = CompileSource(
        "int a;\n#line 65535\nint b;\nint c;\nvoid f(void)\n{\n    b = 1;\n}\n#line 9\nint d;\n"
        "#line 70000\nint e;\n");
    EXPECT_TRUE(c.ok) << c.log;
    EXPECT_EQ(c.log, "prog.kcs[65536,0] Warning 1129: Line numbers above 65535 are not passed to the assembler!\n");
    EXPECT_EQ(c.text, std::string(kHeader) +
                          ".F \"prog.kcs\"\n"
                          ".L #1\n\tGLOBAL a@00:WORD\n"
                          ".L #65535\n\tGLOBAL b@00:WORD\n"
                          ".L #0\n\tGLOBAL c@00:WORD\n"
                          "_f PROC NOALLOCP\n\tPUBLIC _f\n\tmoveAD #1, b@00\n_f END\n"
                          ".L #9\n\tGLOBAL d@00:WORD\n"
                          ".L #0\n\tGLOBAL e@00:WORD\n");
}

TEST(CodeGen, MessagesOfCallsAndReturns) {
    // Too many arguments: the paired one is moved, the call still written.
    Compiled c = CompileSource("int g;\nvoid f(int a)\n{\n    g = a;\n}\nvoid h(void)\n{\n    f(1, 2);\n}\n");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.log, "prog.kcs[8,5] Error 1059: Invalid number of parameters!(f)\n");
    EXPECT_EQ(Code(c.text, "_h"), "\tmoveAD #1, _f._a\n\tgosub _f\n");

    // A value returned by a void function, and a return without value in a
    // function with a result: both still return.
    c = CompileSource("void v(void)\n{\n    return 1;\n}\n");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.log, "prog.kcs[3,12] Error 1058: Function cannot return a value!\n");
    EXPECT_EQ(Code(c.text, "_v"), "\tret\n");
    c = CompileSource("int g;\nint w(void)\n{\n    g = 1;\n    return;\n    g = 2;\n}\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.log, "prog.kcs[5,10] Warning 1057: Function must return a value!\n");
    EXPECT_EQ(Code(c.text, "_w"), "\tmoveAD #1, g@00\n\tret\n\tmoveAD #2, g@00\n");
}

TEST(CodeGen, ConstantConditions) {
    const Compiled c = CompileSource(
        "int g;\nvoid f(void)\n{\n    if (0) g = 1;\n    if (1) g = 2;\n    do g = 3; while (1);\n}\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.log,
              "prog.kcs[4,9] Warning 1068: Condition is always FALSE!(0)\n"
              "prog.kcs[5,9] Warning 1067: Condition is always TRUE!(1)\n"
              "prog.kcs[6,22] Warning 1067: Condition is always TRUE!(1)\n");
    EXPECT_EQ(
        Code(c.text, "_f"),
        "\tjmpr @L2\n\tmoveAD #1, g@00\n@L2:\n\tmoveAD #2, g@00\n@L8:\n\tmoveAD #3, g@00\n\tjmpr @L8\n");
}

TEST(CodeGen, AssignmentAsCondition) {
    const Compiled c =
        CompileSource("int a = 1;\nint b = 2;\nint r;\nvoid f(void)\n{\n    if (a = b) r = 1;\n}\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.log, "prog.kcs[6,11] Warning 1069: Possibly incorrect assignment!\n");
    EXPECT_EQ(Code(c.text, "_f"),
              "\tmoveDD b@00, a@00\n\tcmpuDA a@00, #$0\n\ttobitjmpDA PTR MEM_FLAGS, FLAG_EQ, @L2\n"
              "\tmoveAD #1, r@00\n@L2:\n");
}

TEST(CodeGen, ConditionsAreSimplified) {
    const struct {
        const char* source;
        const char* code;
    } cases[] = {
        // x == 0 jumps the other way on x; so does 0 != x.
        {"int x = 1;\nint r;\nvoid f(void)\n{\n    if (x == 0) r = 1;\n    if (0 != x) r = 2;\n}\n",
         "\ttobitjmpDA x@00, #$FFFF, @L2\n\tmoveAD #1, r@00\n@L2:\n"
         "\ttanitjmpDA x@00, #$FFFF, @L6\n\tmoveAD #2, r@00\n@L6:\n"},
        // A 16-bit value and a mask become a bit test, the mask on either
        // side; a 32-bit value is compared with zero.
        {"int x = 1;\nlong lx = 1;\nint r;\nvoid f(void)\n{\n    if (4 & x) r = 1;\n    if (lx & 4) r = "
         "2;\n}\n",
         "\ttanitjmpDA x@00, #$4, @L2\n\tmoveAD #1, r@00\n@L2:\n"
         "\tmoveDD LOW lx@00, LOW @t1@11\n\tmoveDD HIGH lx@00, HIGH @t1@11\n"
         "\tandAD #$4, LOW @t1@11\n\tandAD #$0, HIGH @t1@11\n"
         "\tcmpsDA32 @t1@11, #$0\n\ttobitjmpDA PTR MEM_FLAGS, FLAG_EQ, @L6\n\tmoveAD #2, r@00\n@L6:\n"},
    };
    for (const auto& t : cases) {
        const Compiled c = CompileSource(t.source);
        EXPECT_TRUE(c.ok) << c.log;
        EXPECT_EQ(Code(c.text, "_f"), t.code) << t.source;
    }
}

TEST(CodeGen, JumpsAreOptimised) {
    const struct {
        const char* source;
        const char* code;
    } cases[] = {
        // A label followed by a jump to itself stays as it is.
        {"void f(void)\n{\nspin:\n    goto spin;\n}\n", "spin:\n\tjmpr spin\n"},
        // A jump behind a jump cannot be reached; a jump to the label right
        // behind it is dropped. The labels were jumped to: no warning.
        {"int g;\nvoid f(void)\n{\n    goto one;\n    goto two;\none:\n    g = 1;\ntwo:\n    g = 2;\n}\n",
         "one:\n\tmoveAD #1, g@00\ntwo:\n\tmoveAD #2, g@00\n"},
    };
    for (const auto& t : cases) {
        const Compiled c = CompileSource(t.source);
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(c.log, "") << t.source;
        EXPECT_EQ(Code(c.text, "_f"), t.code) << t.source;
    }
    // A label that nothing jumps to is reported; one that a goto names but
    // that is never defined fails the compilation.
    const Compiled c = CompileSource("void f(void)\n{\nidle:\n    goto away;\n}\n");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.log,
              "prog.kcs[1,6] Error 1063: Label is not defined!(away)\n"
              "prog.kcs[1,6] Warning 1066: Label is not used!(idle)\n");
}

// Every label that a jump of the code names is defined in it once.
void ExpectLabelsDefined(const std::string& code, const std::string& source) {
    std::vector<std::string> jumps, defined;
    for (const std::string& line : SplitLines(code)) {
        if (!line.empty() && line[0] == '@' && line.back() == ':') {
            defined.push_back(line.substr(0, line.size() - 1));
            continue;
        }
        const size_t at = line.rfind("@L");
        if (at != std::string::npos && line[0] == '\t') jumps.push_back(line.substr(at));
    }
    for (const std::string& label : jumps)
        EXPECT_EQ(std::count(defined.begin(), defined.end(), label), 1) << label << " in " << source;
}

TEST(CodeGen, NegatedArmsOfTheConditionalOperator) {
    // The negated arm becomes a comparison value of its own; the arms'
    // jumps keep their labels.
    const struct {
        const char* expression;
        const char* code;
    } exact[] = {
        {"a ? !b : b",
         "\ttanitjmpDA _a, #$FFFF, @L1\n\tcmpsDA _b, #$0\n\tsetcdAD PTR MEM_FLAGS, FLAG_EQ, @t1@11\n"
         "\tmoveDD @t1@11, @t0@11\n\tjmpr @L2\n@L1:\n\tmoveDD _b, @t0@11\n@L2:\n\tmoveDD @t0@11, "
         "_@ret\n\tret\n"},
        {"a > b ? !a : b",
         "\tcmpsDD _a, _b\n\ttanitjmpDA PTR MEM_FLAGS, FLAG_GT, @L1\n\tcmpsDA _a, #$0\n"
         "\tsetcdAD PTR MEM_FLAGS, FLAG_EQ, @t1@11\n\tmoveDD @t1@11, @t0@11\n\tjmpr @L2\n@L1:\n"
         "\tmoveDD _b, @t0@11\n@L2:\n\tmoveDD @t0@11, _@ret\n\tret\n"},
        // A double negation compares the inner value with 0 once more.
        {"!!b + a",
         "\tcmpsDA _b, #$0\n\tsetcdAD PTR MEM_FLAGS, FLAG_EQ, @t0@11\n\tcmpsDA @t0@11, #$0\n"
         "\tsetcdAD PTR MEM_FLAGS, FLAG_EQ, @t1@11\n\taddDD _a, @t1@11\n\tmoveDD @t1@11, _@ret\n\tret\n"},
    };
    for (const auto& t : exact) {
        const std::string source = std::string("int f(int a, int b) { return ") + t.expression + "; }\n";
        const Compiled c = CompileSource(source);
        EXPECT_TRUE(c.ok) << source << c.log;
        EXPECT_EQ(Code(c.text, "_f"), t.code) << source;
    }
    // A negation, a comparison or a call in either arm, nested in an arm or
    // in the condition.
    const char* const family[] = {
        "a ? b : !b",
        "a ? !(a < b) : b",
        "a ? !(a && b) : b",
        "a ? a < b : !b",
        "a ? twice(b) : !b",
        "a ? !twice(b) : b",
        "a ? !!b : -b",
        "a ? (b ? !a : a) : !b",
        "a ? !b : (b ? !a : a > b)",
        "(a ? !a : b) ? !b : a",
        "!(a ? !b : b)",
        "a ? !b : b ? !a : a",
    };
    for (const char* expression : family) {
        const std::string source =
            std::string("int twice(int v) { return v + v; }\nint f(int a, int b) { return ") + expression +
            "; }\n";
        const Compiled c = CompileSource(source);
        EXPECT_TRUE(c.ok) << source << c.log;
        EXPECT_EQ(c.log, "") << source;
        ExpectLabelsDefined(Code(c.text, "_f"), source);
    }
}

TEST(CodeGen, DeeperOperandFirst) {
    const Compiled c = CompileSource(
        "int a = 1;\nint b = 2;\nint c = 3;\nint r;\nvoid f(void)\n{\n    r = a - (b + c);\n}\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(Code(c.text, "_f"),
              "\tmoveDD c@00, @t0@11\n\taddDD b@00, @t0@11\n\tmoveDD a@00, @t1@11\n\tsubDD @t1@11, @t0@11\n"
              "\tmoveDD @t1@11, r@00\n");
}

TEST(CodeGen, WideConstantsChangeOnlyTheirWords) {
    const Compiled c = CompileSource(
        "long la = 1;\nlong lr;\nvoid f(void)\n{\n    lr = la & 0xFFFF;\n    lr = la | 1;\n    lr = la | "
        "0x10000;\n}\n");
    EXPECT_TRUE(c.ok);
    const std::string load0 = "\tmoveDD LOW la@00, LOW @t0@11\n\tmoveDD HIGH la@00, HIGH @t0@11\n";
    const std::string load1 = "\tmoveDD LOW la@00, LOW @t1@11\n\tmoveDD HIGH la@00, HIGH @t1@11\n";
    const std::string store0 = "\tmoveDD LOW @t0@11, LOW lr@00\n\tmoveDD HIGH @t0@11, HIGH lr@00\n";
    const std::string store1 = "\tmoveDD LOW @t1@11, LOW lr@00\n\tmoveDD HIGH @t1@11, HIGH lr@00\n";
    EXPECT_EQ(Code(c.text, "_f"), load0 + "\tandAD #$0, HIGH @t0@11\n" + store0 + load1 +
                                      "\torAD #$1, LOW @t1@11\n" + store1 + load1 +
                                      "\torAD #$1, HIGH @t1@11\n" + store1);
}

TEST(CodeGen, InlineAssemblerLines) {
    // Strings keep their source text, constants give their low word, and a
    // function is named by its assembler name.
    const Compiled c = CompileSource(
        "void g(void)\n{\n}\nvoid f(void)\n{\n    __asm msg \"a\\tb\\n\", 0x12345\n    __asm gosub g\n}\n");
    EXPECT_TRUE(c.ok) << c.log;
    EXPECT_EQ(Code(c.text, "_f"), "\tmsg \"a\\tb\\n\", #$2345\n\tgosub _g\n");
}

TEST(CodeGen, VariableStatementsWriteNothing) {
    const Compiled c = CompileSource("int g = 1;\nvoid f(void)\n{\n    g;\n    5;\n}\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.log, "");
    EXPECT_EQ(c.text, std::string(kHeader) +
                          ".F \"prog.kcs\"\n.L #1\n\tGLOBAL g@00:WORD INIT #1\n.L #2\n"
                          "_f PROC NOALLOCP\n\tPUBLIC _f\n_f END\n");
}

TEST(CodeGen, ImportedVariableWithInitialiser) {
    const Compiled c = CompileSource("extern int e = 5;\n");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.log, "prog.kcs[1,12] Error 1084: Imported variables can only be initialized within code!\n");
}

TEST(CodeGen, InlineExpansions) {
    // A call inside an inline body counts for the function that expands it.
    Compiled c =
        CompileSource("extern void e(int a);\ninline void w(int a) { e(a); }\nvoid f(void) { w(1); }\n");
    EXPECT_TRUE(c.ok) << c.log;
    EXPECT_NE(c.text.find("\n_f PROC\n"), std::string::npos) << c.text;

    // Returning an inline function's result returns after its expansion.
    c = CompileSource(
        "inline int one(void) { return 1; }\nint f(int a)\n{\n    if (a) return one();\n    return 2;\n}\n");
    EXPECT_TRUE(c.ok) << c.log;
    EXPECT_EQ(Code(c.text, "_f"),
              "\ttanitjmpDA _a, #$FFFF, @L3\n\tmoveAD #1, _@ret\n@L0@1@0:\n\tret\n@L3:\n\tmoveAD #2, "
              "_@ret\n\tret\n");
}

TEST(CodeGen, StoresThroughPointerParameters) {
    // An element read through a pointer parameter cannot be stored back by an
    // assignment operator; a constant has no store through one.
    const Compiled c = CompileSource("void f(int *p, int i)\n{\n    p[i] += 1;\n    p[i] = 5;\n}\n");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.log,
              "prog.kcs[3,5] Error 1046: Invalid assigment!\n"
              "prog.kcs Error 1062: Invalid opcode!(OutCode)\n");
    EXPECT_EQ(Code(c.text, "_f"),
              "\taddAD #$1, HIGH _p\n\tmoveDD _i, @t0@11\n\tmovePD _p, @t0@11, @t1@11\n\taddAD #1, @t1@11\n");
}

// The emitter on hand-made operands, writing into a file of its own.
class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ctx_.emitter->Open(dir_.File("out.kas").c_str())); }

    // The lines written after the header, and the message numbers.
    std::string Written() {
        ctx_.emitter->Close(true);
        const std::string text = dir_.Read("out.kas");
        const std::string header = kHeader;
        return text.rfind(header, 0) == 0 ? text.substr(header.size()) : text;
    }
    std::string Messages() const {
        std::string numbers;
        for (const std::string& line : log_.Lines()) {
            const size_t at = line.find(" Error ");
            const size_t warning = line.find(" Warning ");
            if (at != std::string::npos) numbers += "E" + line.substr(at + 7, 4) + " ";
            if (warning != std::string::npos) numbers += "W" + line.substr(warning + 9, 4) + " ";
        }
        return numbers;
    }

    KoVarItem* Var(const char* name, uint32_t typeWord, uint32_t areaWord, bool temporary = false) {
        items_.push_back(
            std::make_unique<KoVarItem>(&ctx_.compiler, name, typeWord, areaWord, 0u, temporary));
        return items_.back().get();
    }
    KoNodePtr Ref(KoVarItem* item) { return std::make_unique<KoYYSTYPE>(&ctx_.compiler, 3, 1, item, false); }
    KoNodePtr Const(uint32_t value, uint32_t typeWord) {
        return std::make_unique<KoYYSTYPE>(&ctx_.compiler, 3, 1, value, typeWord);
    }
    // An element reached by a constant subscript, or by the subscript held in `index`.
    static void ConstantSubscript(KoYYSTYPE& node, int32_t k) {
        node.dims = std::make_unique<KoDimList>();
        node.dims->state = KoDimList::kConstant;
        node.dims->product = k;
    }
    void ComputedSubscript(KoYYSTYPE& node, KoVarItem* index) {
        node.dims = std::make_unique<KoDimList>();
        node.dims->state = KoDimList::kVariable;
        node.dims->entries = std::make_unique<KoYYSTYPE>(&ctx_.compiler, 3, 1, kKindTemporary);
        node.dims->entries->SetTemporary(index);
    }

    static constexpr uint32_t kInt = kTypeInt | kType16 | kTypeSigned;
    static constexpr uint32_t kLong = kTypeInt | kType32 | kTypeSigned;

    KoTempDir dir_;
    LogCapture log_;
    CompilerContext ctx_;
    std::vector<std::unique_ptr<KoVarItem>> items_;
};

TEST_F(EmitterTest, UnsettledPointerMovesAreRefused) {
    KoVarItem* wordPointer = Var("wp", kInt | kTypePointer, kAreaGlobal);
    KoVarItem* pairPointer = Var("pp", kInt | kTypePointer, kAreaArgument);
    KoVarItem* x = Var("x", kInt, kAreaGlobal);
    KoVarItem* wide = Var("w", kLong, kAreaGlobal);
    KoVarItem* index = Var("@t0", kInt, kAreaLocal, true);
    KoCodeGen& gen = *ctx_.emitter;

    // Stores through a word pointer with a constant subscript.
    KoNodePtr dst = Ref(wordPointer);
    ConstantSubscript(*dst, 2);
    gen.Move(dst.get(), Const(5, kInt).get());
    gen.Move(dst.get(), Ref(x).get());
    // Reads through a word pointer with a constant subscript, and without a
    // subscript into 32 bits; a P pointer read without subscript.
    KoNodePtr src = Ref(wordPointer);
    ConstantSubscript(*src, 2);
    gen.Move(Ref(x).get(), src.get());
    gen.Move(Ref(wide).get(), Ref(wordPointer).get());
    gen.Move(Ref(x).get(), Ref(pairPointer).get());
    // One pointer's element into another's.
    dst = Ref(pairPointer);
    ComputedSubscript(*dst, index);
    src = Ref(pairPointer);
    ComputedSubscript(*src, index);
    gen.Move(dst.get(), src.get());
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(Messages(), "E1046 E1062 E1046 E1062 E1046 E1062 E1046 E1062 E1046 E1062 E1046 E1062 ");
}

TEST_F(EmitterTest, MovesOutsideTheTables) {
    KoCodeGen& gen = *ctx_.emitter;
    KoVarItem* x = Var("x", kInt, kAreaGlobal);
    KoVarItem* screen = Var("scr", kTypeInt | kType16 | kTypeUnsigned, kAreaScreen);
    KoVarItem* pointer = Var("pp", kInt | kTypePointer, kAreaArgument);
    // Constant to constant, resource to pointer: 1046, then the empty flush.
    gen.Move(Const(1, kInt).get(), Const(2, kInt).get());
    gen.Move(Ref(pointer).get(), Ref(screen).get());
    // No operand on one side.
    gen.Move(Ref(x).get(), std::make_unique<KoYYSTYPE>(&ctx_.compiler, 3, 1, kKindEmpty).get());
    // A missing node: nothing at all.
    gen.Move(nullptr, Ref(x).get());
    gen.Move(Ref(x).get(), nullptr);
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(Messages(), "E1046 E1062 E1046 E1062 E1060 E1062 ");
}

TEST_F(EmitterTest, NarrowingWarnsExceptIntoATemporary) {
    KoCodeGen& gen = *ctx_.emitter;
    KoVarItem* x = Var("x", kInt, kAreaGlobal);
    KoVarItem* wide = Var("w", kLong, kAreaGlobal);
    KoVarItem* temp = Var("@t0", kInt, kAreaLocal, true);
    gen.Move(Ref(x).get(), Ref(wide).get());
    auto temporary = std::make_unique<KoYYSTYPE>(&ctx_.compiler, 3, 1, kKindTemporary);
    temporary->SetTemporary(temp);
    gen.Move(temporary.get(), Ref(wide).get());
    EXPECT_EQ(Written(), "\tmoveDD LOW w, x\n\tmoveDD LOW w, @t0\n");
    EXPECT_EQ(Messages(), "W1070 ");
}

TEST_F(EmitterTest, CompareTable) {
    KoCodeGen& gen = *ctx_.emitter;
    KoVarItem* x = Var("x", kInt, kAreaGlobal);
    KoVarItem* u = Var("u", kTypeInt | kType16 | kTypeUnsigned, kAreaGlobal);
    KoVarItem* wide = Var("w", kLong, kAreaGlobal);
    auto compare = [&](KoNodePtr left, KoNodePtr right) {
        KoYYSTYPE node(&ctx_.compiler, 3, 1, '<');
        node.left = std::move(left);
        node.right = std::move(right);
        gen.Compare(&node);
    };
    compare(Ref(x), Const(100000, kLong));  // a 16-bit value with a 32-bit constant warns
    compare(Ref(u), Const(5, kInt));        // unsigned unless both are signed
    compare(Ref(wide), Const(5, kInt));
    compare(Ref(x), Ref(wide));       // different widths: no compare
    compare(Const(5, kInt), Ref(x));  // a constant on the left: none either
    EXPECT_EQ(Written(), ".L #3\n\tcmpsDA x, #100000\n\tcmpuDA u, #5\n\tcmpsDA32 w, #5\n");
    EXPECT_EQ(Messages(), "W1070 E1062 E1062 ");
}

TEST_F(EmitterTest, OperatorsWithoutAConstantForm) {
    KoCodeGen& gen = *ctx_.emitter;
    KoVarItem* temp = Var("@t0", kInt, kAreaLocal, true);
    KoVarItem* rest = Var("@t1", kInt, kAreaLocal, true);
    auto binary = [&](int32_t kind, KoVarItem* own, uint32_t n) {
        KoYYSTYPE node(&ctx_.compiler, 3, 1, kind);
        node.SetOperand(own);
        node.left = Ref(temp);
        node.right = Const(n, kInt);
        gen.BinaryOp(&node);
    };
    binary('*', temp, 3);  // no line; the empty flush reports
    binary('%', rest, 3);  // the remainder is cleared first
    binary('+', temp, 0);  // a neutral constant: nothing at all
    binary('&', temp, 0xFFFF);
    EXPECT_EQ(Written(), ".L #3\n\tmoveAD #$0, @t1\n");
    EXPECT_EQ(Messages(), "E1062 E1062 ");
}

}  // namespace
