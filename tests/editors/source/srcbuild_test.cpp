// The make file of a build, the shell's arguments and the log line reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "editors/source/model/kosrcbuild.h"
#include "editors/source/model/kosrcfile.h"

namespace {

using namespace KoSrcEdt;

// The files a test's world holds.
KoExpandContext Context(const std::string& source, const std::string& def, std::set<std::string> files) {
    // The program folder is fixed, which is why the expected header and library paths end in
    // /opt/kovra/bin/lib/. A file counts as existing only when it is in `files`, with no look at
    // the disk. The set is captured by copy, so the check outlives the argument.
    KoExpandContext context;
    context.sourcePath = source;
    context.defFile = def;
    context.programDir = "/opt/kovra/bin/";
    context.fileExists = [files](const std::string& path) { return files.count(path) > 0; };
    return context;
}

// The expected make file for "/p/src/main.kcs" at width 8: source, temporary and destination paths
// are all the source's folder, and a header line names the definition and narv.kch. Three steps
// take .kcs to .tmp, .kas and .obj, each followed by a FILE /t line for the same product.
const char* const kFullGolden =
    "@path_src=/p/src/\n"
    "@path_tmp=/p/src/\n"
    "@path_dst=/p/src/\n"
    "@path_hdr=/opt/kovra/bin/lib/\n"
    "@path_lib=/opt/kovra/bin/lib/\n"
    "\n"
    "$(HDR) demo.def narv.kch\n"
    "\n"
    "main.tmp?: main.kcs\n"
    "   $(PRC) /d main.kcs main.tmp demo.def\n"
    "main.kas?: main.tmp\n"
    "   $(CMP) main.tmp main.kas\n"
    "main.obj?: main.kas\n"
    "   $(ASM) /e /c /d main.kas main.obj demo.def\n"
    "\n"
    "main.tmp?: main.tmp\n"
    "   $(FILE) /t main.tmp\n"
    "main.kas?: main.kas\n"
    "   $(FILE) /t main.kas\n"
    "main.obj?: main.obj\n"
    "   $(FILE) /t main.obj\n";

// For an assembler source only the .obj step remains and there is no header line; "MAIN.KAS" keeps
// its base name's case while the extensions are written in lower case.
const char* const kAssemblerGolden =
    "@path_src=/p/src/\n"
    "@path_tmp=/p/src/\n"
    "@path_dst=/p/src/\n"
    "@path_hdr=/opt/kovra/bin/lib/\n"
    "@path_lib=/opt/kovra/bin/lib/\n"
    "\n"
    "MAIN.obj?: MAIN.kas\n"
    "   $(ASM) /e /c /d MAIN.kas MAIN.obj demo.def\n"
    "\n"
    "MAIN.obj?: MAIN.obj\n"
    "   $(FILE) /t MAIN.obj\n";

// Replaces only the first occurrence of `from`; each caller takes `from` from text known to
// contain it.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(MakeFile, TemplatesHaveTheirLengthsAndLineEnds) {
    // Full8 is 455 bytes and Assembler8 is 219; each of the four templates ends in a newline and
    // holds no carriage return.
    EXPECT_EQ(MakeTemplateText(KoMakeTemplate::Full8).size(), 455u);
    EXPECT_EQ(MakeTemplateText(KoMakeTemplate::Assembler8).size(), 219u);
    for (KoMakeTemplate t : {KoMakeTemplate::Full8, KoMakeTemplate::Full16, KoMakeTemplate::Assembler8,
                             KoMakeTemplate::Assembler16}) {
        const std::string_view text = MakeTemplateText(t);
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string_view::npos);
    }
}

TEST(MakeFile, TemplateByExtensionAndWidth) {
    struct Case {
        const char* source;
        int width;
        KoMakeTemplate want;
    } cases[] = {
        {"/p/main.kcs", 8, KoMakeTemplate::Full8},     {"/p/main.kcs", 16, KoMakeTemplate::Full16},
        {"/p/main.kcs", 0, KoMakeTemplate::Full16},    {"/p/MAIN.KAS", 8, KoMakeTemplate::Assembler8},
        {"/p/x.Kas", 16, KoMakeTemplate::Assembler16}, {"/p/x.kch", 8, KoMakeTemplate::Full8},
    };
    // The extension matches whatever its case; width 0 gets the 16 template like width 16, and a
    // .kch header gets the full one.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseMakeTemplate(c.source, c.width), c.want) << c.source << " " << c.width;
}

TEST(MakeFile, FullTemplateForWidth8) {
    const KoMakePlan plan = PlanMakeFile(
        Context("/p/src/main.kcs", "/p/src/demo.def", {"/p/src/main.kcs", "/p/src/demo.def"}), 8);
    ASSERT_TRUE(plan.ok);
    // The make file takes the definition's base name in the source's folder, so demo.def gives
    // /p/src/demo.mak; the log is message.log in the same folder, and the shell gets
    // -visible=false and that make file.
    EXPECT_EQ(plan.makeFile, "/p/src/demo.mak");
    EXPECT_EQ(plan.text, kFullGolden);
    EXPECT_EQ(plan.arguments, (std::vector<std::string>{"-visible=false", "-make=/p/src/demo.mak"}));
    EXPECT_EQ(plan.logFile, "/p/src/message.log");
}

TEST(MakeFile, WideCodeForWidth16AndWidth0) {
    // Widths 16 and 0 differ from 8 only in the assembler switch, /x in place of /e.
    const std::string wide = Replaced(kFullGolden, "/e", "/x");
    for (int width : {16, 0}) {
        const KoMakePlan plan = PlanMakeFile(
            Context("/p/src/main.kcs", "/p/src/demo.def", {"/p/src/main.kcs", "/p/src/demo.def"}), width);
        EXPECT_EQ(plan.text, wide) << width;
    }
}

TEST(MakeFile, AssemblerOnly) {
    const KoMakePlan plan = PlanMakeFile(
        Context("/p/src/MAIN.KAS", "/p/src/demo.def", {"/p/src/MAIN.KAS", "/p/src/demo.def"}), 8);
    EXPECT_EQ(plan.text, kAssemblerGolden);
}

TEST(MakeFile, DefinitionFileElsewhereIsNamedByItsPath) {
    const KoMakePlan plan = PlanMakeFile(
        Context("/p/src/main.kcs", "/p/out/demo.def", {"/p/src/main.kcs", "/p/out/demo.def"}), 8);
    // A definition outside the source's folder does not move the make file; it changes only how
    // the definition is written, by full path in the header line and in both steps that read it.
    EXPECT_EQ(plan.makeFile, "/p/src/demo.mak");
    EXPECT_EQ(plan.text, Replaced(Replaced(Replaced(kFullGolden, "$(HDR) demo.def", "$(HDR) /p/out/demo.def"),
                                           "main.tmp demo.def", "main.tmp /p/out/demo.def"),
                                  "main.obj demo.def", "main.obj /p/out/demo.def"));
}

TEST(MakeFile, BlanksInFoldersAndDefinitionAreQuoted) {
    const KoMakePlan plan = PlanMakeFile(Context("/p/my src/main.kcs", "/p/my out/my demo.def",
                                                 {"/p/my src/main.kcs", "/p/my out/my demo.def"}),
                                         8);
    // Paths with blanks are quoted inside the make file but not in the shell argument, which stays
    // one argument as it is. The make file still takes the definition's base, "my demo", in the
    // source's folder.
    ASSERT_TRUE(plan.ok);
    EXPECT_EQ(plan.makeFile, "/p/my src/my demo.mak");
    EXPECT_NE(plan.text.find("@path_src=\"/p/my src/\"\n"), std::string::npos) << plan.text;
    EXPECT_NE(plan.text.find("$(HDR) \"/p/my out/my demo.def\" narv.kch\n"), std::string::npos) << plan.text;
    EXPECT_EQ(plan.arguments[1], "-make=/p/my src/my demo.mak");
}

TEST(MakeFile, NamesTheMakeFileCannotHoldAreRefused) {
    const char* const sources[] = {"/p/src/my prog.kcs", "/p/s\"rc/main.kcs", "/p/src/ma\tin.kcs"};
    // A blank in the source's own name, a double quote in a folder and a tab in the name each make
    // the plan not ok, and writing such a plan fails.
    for (const char* source : sources) {
        const KoMakePlan plan = PlanMakeFile(Context(source, "/p/src/demo.def", {source}), 8);
        EXPECT_FALSE(plan.ok) << source;
        EXPECT_FALSE(WriteMakeFile(plan));
    }
    // A quote in the definition's name, or no definition at all, is refused as well.
    EXPECT_FALSE(PlanMakeFile(Context("/p/src/main.kcs", "/p/src/de\"mo.def", {"/p/src/main.kcs"}), 8).ok);
    EXPECT_FALSE(PlanMakeFile(Context("/p/src/main.kcs", "", {"/p/src/main.kcs"}), 8).ok);
}

TEST(MakeFile, AnExistingMakeFileIsKeptAsBackup) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "srcbuild-backup";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "main.kcs").string();
    ASSERT_TRUE(WriteSourceFile(source, "void main() {}\n"));
    ASSERT_TRUE(WriteSourceFile((dir / "demo.mak").string(), "hand written\n"));
    KoExpandContext context = Context(source, (dir / "demo.def").string(), {source});
    const KoMakePlan plan = PlanMakeFile(context, 8);
    ASSERT_TRUE(WriteMakeFile(plan));
    std::string bytes;
    // The old demo.mak survives as demo.~ak, with its extension's first letter turned into a
    // tilde, and demo.mak then holds the planned text.
    ASSERT_TRUE(ReadSourceFile((dir / "demo.~ak").string(), &bytes));
    EXPECT_EQ(bytes, "hand written\n");
    ASSERT_TRUE(ReadSourceFile((dir / "demo.mak").string(), &bytes));
    EXPECT_EQ(bytes, plan.text);
    std::filesystem::remove_all(dir);
}

TEST(MakeFile, AnUnwritableMakeFileFails) {
    const KoMakePlan plan = PlanMakeFile(
        Context("/nonexistent/dir/main.kcs", "/nonexistent/dir/demo.def", {"/nonexistent/dir/main.kcs"}), 8);
    // The plan is ok without the folder on disk; only the write fails.
    ASSERT_TRUE(plan.ok);
    EXPECT_FALSE(WriteMakeFile(plan));
}

// Lines read "file[line,column] Kind code: text". The column comes out one higher than written, so
// [12,4] gives 5 and [2,1] gives 2, while a missing column gives 1. Error is kind 1, Warning is 2
// and anything else is 0; line and column default to 1.
TEST(LogLine, Parses) {
    struct Case {
        const char* line;
        const char* file;
        int32_t lineNo;
        int column;
        int code;
        int kind;
        const char* text;
    } cases[] = {
        {"/p/main.kcs[12,4] Error 1003: bad (x)", "/p/main.kcs", 12, 5, 1003, 1, "bad (x)"},
        {"a.kcs[7] Warning 2001: w", "a.kcs", 7, 1, 2001, 2, "w"},
        {"-EOF-", "", 1, 1, 0, 0, ""},
        {"", "", 1, 1, 0, 0, ""},
        {"x Error 5: t [3,4]", "", 1, 1, 5, 1, "t [3,4]"},
        {"b.kcs[3,9", "b.kcs", 3, 1, 0, 0, ""},
        {"c.kas[2,1] Error 12 no colon", "c.kas", 2, 2, 0, 1, ""},
        {"d[99999999999,99999] Error 99999999: big", "d", INT32_MAX, 65535, 65535, 1, "big"},
    };
    for (const Case& c : cases) {
        const XLogInfo info(c.line);
        EXPECT_EQ(info.file, c.file) << c.line;
        EXPECT_EQ(info.line, c.lineNo) << c.line;
        EXPECT_EQ(info.column, c.column) << c.line;
        EXPECT_EQ(info.code, c.code) << c.line;
        EXPECT_EQ(info.kind, c.kind) << c.line;
        EXPECT_EQ(info.text, c.text) << c.line;
    }
}

}  // namespace

#include "editors/source/model/kosrcmain.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;

// A message's bare file name is looked for beside the log, then along the
// make file's source and header folders, then in the project folder; a name
// with a folder is taken as it is. Trailing blanks are no part of a name.
TEST(MessageSource, LookedForWhereTheBuildReadItsSources) {
    KoTempDir dir;
    const std::string root = dir.path() + "/";
    for (const char* folder : {"p/src", "p/shared", "p/tmp", "my lib"})
        std::filesystem::create_directories(root + folder);
    // The source folder is relative, ../shared, and resolved from the make file's folder. The
    // header key is written in capitals with a quoted path holding a blank and a trailing #
    // remark, and a temporary folder is given too.
    dir.Write("p/src/demo.mak",
              "@path_src=../shared\n"
              "@PATH_HDR=\"" +
                  root +
                  "my lib\" # the kit's headers\n"
                  "@path_tmp=" +
                  root + "p/tmp/\n");
    dir.Write("p/src/main.kcs", "");
    // p/main.kcs exists as well, so the first case shows that the log's folder is tried before the
    // project.
    dir.Write("p/main.kcs", "");
    dir.Write("p/shared/pump.kcs", "");
    dir.Write("my lib/narvall.kch", "");
    dir.Write("p/tmp/main.tmp", "");
    dir.Write("p/other.kcs", "");
    const std::string log = root + "p/src/message.log";
    const std::string mak = root + "p/src/demo.mak";
    const std::string project = root + "p/";
    const struct {
        const char* name;
        std::string makeFile;
        std::string expected;
    } cases[] = {
        {"main.kcs", mak, root + "p/src/main.kcs"},
        {"pump.kcs", mak, root + "p/src/../shared/pump.kcs"},
        {"narvall.kch", mak, root + "my lib/narvall.kch"},
        {"main.tmp", mak, project + "main.tmp"},  // the temporary folder is no source folder
        {"other.kcs", mak, project + "other.kcs"},
        {"pump.kcs", "", project + "pump.kcs"},  // no make file: beside the log, then the project
        {"pump.kcs", root + "p/src/missing.mak", project + "pump.kcs"},
        {"/abs/x.kcs", mak, "/abs/x.kcs"},
        {"sub/x.kcs", mak, "sub/x.kcs"},
        // The assembler writes a blank before "["; a name has no trailing blanks.
        {"main.kcs ", mak, root + "p/src/main.kcs"},
        {"pump.kcs  ", mak, root + "p/src/../shared/pump.kcs"},
        {"other.kcs ", "", project + "other.kcs"},
        {"/abs/x.kas ", mak, "/abs/x.kas"},
        {"sub/x.kas ", mak, "sub/x.kas"},
        // A relative name with a folder (an assembler include's) counts from
        // the folder the build ran in, when the file is there.
        {"../shared/pump.kcs ", mak, root + "p/src/../shared/pump.kcs"},
        {"  ", mak, ""},  // no name
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageSourcePath(c.name, log, c.makeFile, project), c.expected) << c.name;
}

// The three inputs are the fields editorOpen, defFile and printer that a failure prints. Each row
// pins all eight action states, from all off with no input to all on with every input.
TEST(MainRules, EnableTable) {
    struct Case {
        KoMainActionInput in;
        KoMainActionStates want;
    } cases[] = {
        {{false, false, false}, {}},
        {{false, true, true}, {false, false, true, false, true, false, false, false}},
        {{true, false, false}, {true, false, false, true, false, true, true, false}},
        {{true, true, true}, {true, true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainActionStates(c.in), c.want) << c.in.editorOpen << c.in.defFile << c.in.printer;
}

TEST(MainRules, CodeWidthAndCommandWords) {
    // Models 200, 210, 300 and 310 give width 8; 750, 201, 0 and -1 give 16.
    for (int model : {200, 210, 300, 310})
        EXPECT_EQ(CodeWidthOfTerminal(model), 8);
    for (int model : {-1, 750, 0, 201})
        EXPECT_EQ(CodeWidthOfTerminal(model), 16);
    // Lowercase "assign" gives 0, just like the unknown word CLOSE.
    EXPECT_EQ(CommandOfWord("ASSIST"), kCommandAssist);
    EXPECT_EQ(CommandOfWord("ASSIGN"), kCommandAssign);
    EXPECT_EQ(CommandOfWord("KEY"), kCommandKey);
    EXPECT_EQ(CommandOfWord("assign"), 0);
    EXPECT_EQ(CommandOfWord("CLOSE"), 0);
}

TEST(MainRules, DefinitionFoundThroughTheFirstProjectFile) {
    KoTempDir dir;
    const std::string folder = dir.path() + "/";
    EXPECT_EQ(FindDefinitionByProjectFile(folder), "");
    dir.Write("b.kop", "");
    dir.Write("b.def", "");
    // b.kop is the only project file, so the b.def beside it is returned by full path.
    EXPECT_EQ(FindDefinitionByProjectFile(folder), folder + "b.def");
    // The first project file in sorted order counts, even without its .def.
    dir.Write("a.kop", "");
    EXPECT_EQ(FindDefinitionByProjectFile(folder), "");
}

}  // namespace
