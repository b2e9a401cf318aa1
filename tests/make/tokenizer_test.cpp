// The make-line tokenizer, path-variable assignments and name completion.
#include <gtest/gtest.h>

#include <string>

#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

// All tokens of a line as "kind:text|...", up to the end or a comment.
std::string Tokens(const char* line) {
    // Each call builds a fresh object, so no tokenizer state from an earlier table row carries
    // into the next line; the null argument leaves the config name empty (see
    // CompletedBesideTheLibrary).
    KoMake make(nullptr);
    // CmdStart takes the line, each GetNextParam returns the next token's kind with its text at
    // tokenStart, and CmdEnd must close the sequence because it frees the line buffer.
    make.CmdStart(line);
    std::string out;
    // The cap of 20 tokens keeps a tokenizer that never reports the end from looping forever; the
    // longest row yields five tokens.
    for (int i = 0; i < 20; ++i) {
        const int kind = make.GetNextParam();
        out += std::to_string(kind);
        // Text is appended only when tokenStart is set, and never for a comment, so "# a comment"
        // gives just "5" and the lone "/" gives "-1" with no text.
        if (make.tokenStart && kind != KoMake::kTokenComment) out += ":" + std::string(make.tokenStart);
        // End and comment both finish the line; every other kind is followed by a "|" separator,
        // so "a b" becomes "1:a|1:b|0".
        if (kind == KoMake::kTokenEnd || kind == KoMake::kTokenComment) break;
        out += "|";
    }
    make.CmdEnd();
    return out;
}

// The expected kinds in this table are: 1 for a word, 2 for a switch after "/", 3 for a name
// before "=", 4 for a rule target that keeps its colon, 5 for a comment, 0 for the end and -1 for
// a bare slash. Quotes keep blanks and drop the switch and rule meanings. A tab does not split
// words. A spaced "=" drops the rest of the line.
TEST(MakeTokenizerTest, Table) {
    const struct {
        const char* line;
        const char* tokens;
    } cases[] = {
        {"", "0"},
        {"a b", "1:a|1:b|0"},
        {"  $(ASM)   /l /M main.kas  ", "1:$(ASM)|2:l|2:M|1:main.kas|0"},
        {"@path_src=C:\\src", "3:@path_src|1:C:\\src|0"},
        {"@path_src = x", "1:@path_src|0"},
        {"=x", "0"},
        {"out.obj: in.kas b.kas", "4:out.obj:|1:in.kas|1:b.kas|0"},
        {"x.obj?: a.kas", "4:x.obj?:|1:a.kas|0"},
        {"# a comment", "5"},
        {"a # b c", "1:a|5"},
        {"/", "-1|0"},
        {"/x", "2:x|0"},
        {"/home/u/a.kas /c", "1:/home/u/a.kas|2:c|0"},
        {"/abs/out.obj: /abs/in.kas", "4:/abs/out.obj:|1:/abs/in.kas|0"},
        {"\"my file.kas\" b", "1:my file.kas|1:b|0"},
        {"\"/c\" \"x:\"", "1:/c|1:x:|0"},
        {"\"unterminated a", "1:unterminated a|0"},
        {"\"\" z", "1:|1:z|0"},
        {"a\tb c", "1:a\tb|1:c|0"},
        {"a=b=c", "3:a|3:b|1:c|0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.line), c.tokens) << "line: " << c.line;
}

// Before any CmdStart, and after CmdStart(nullptr), every GetNextParam reports the end; CmdEnd
// then leaves both line pointers null.
TEST(MakeTokenizerTest, LineBufferFreedAndEmptyBufferEnds) {
    KoMake make(nullptr);
    EXPECT_EQ(make.GetNextParam(), KoMake::kTokenEnd);
    make.CmdStart(nullptr);
    EXPECT_EQ(make.GetNextParam(), KoMake::kTokenEnd);
    EXPECT_EQ(make.GetNextParam(), KoMake::kTokenEnd);
    make.CmdEnd();
    EXPECT_EQ(make.lineEnd, nullptr);
    EXPECT_EQ(make.tokenStart, nullptr);
}

// The MakeTest fixture supplies the dir folder and Log(), which collects the messages written
// during the test.
class MakeNamesTest : public MakeTest {};

// An assigned path gets a trailing slash and forward slashes, the name is matched in any case, and
// quotes are removed from the value; an unknown name such as @foo is accepted without effect.
TEST_F(MakeNamesTest, Assignments) {
    const struct {
        const char* line;
        const char* pathSrc;
        bool result;
    } cases[] = {
        {"@path_src=/x/src", "/x/src/", true},
        {"@PATH_SRC=/x/src/", "/x/src/", true},
        {"@path_src=C:\\src", "C:/src/", true},
        {"@path_src=C:\\src\\ extra", "C:/src/", true},
        {"@path_src=\"/my dir\"", "/my dir/", true},
        {"@path_src=", "", true},
        {"@path_src=\"/s\"", "/s/", true},
        {"@foo=x", "", true},
        {"@path_src=/a=/b", "", true},
        {"@path_src=/q", "", true},
        {"@path_src = /x", "", false},
    };
    for (const auto& c : cases) {
        // A fresh object per row keeps pathSrc empty unless that row's own assignment sets it.
        KoMake make(nullptr);
        EXPECT_EQ(make.Make(c.line, nullptr, true), c.result) << c.line;
        EXPECT_EQ(make.pathSrc, c.pathSrc) << c.line;
    }
    // Across all the rows only the spaced form is reported, so the log holds exactly one 7008
    // message.
    EXPECT_EQ(Log(), " Error 7008: Invalid instruction!(@path_src)\n");
}

TEST_F(MakeNamesTest, AssignmentKeepsRuleAndLineFormPathSetsAll) {
    KoMake make(nullptr);
    // runFlag is cleared first so the check below shows that an assignment line leaves it as it
    // was.
    make.runFlag = false;
    make.Make("@path_tmp=\"/t\"", nullptr, true);
    EXPECT_FALSE(make.runFlag);
    EXPECT_EQ(make.pathTmp, "/t/");
    // A run given a log file inside dir sets all five paths to that folder with a trailing slash.
    make.Make("# nothing", (dir / "message.log").c_str(), false);
    for (const std::string* p : {&make.pathSrc, &make.pathHdr, &make.pathLib, &make.pathTmp, &make.pathDst})
        EXPECT_EQ(*p, dir.path() + "/");
}

// Completion chooses the folder by extension: .kas and .kcs go to pathSrc, .obj and .tmp to
// pathTmp, and .lib to pathLib. A name that already has a folder keeps it, with backslashes turned
// into slashes. An unknown extension leaves the name as it is, and a null extension strips it.
TEST(MakeCompletionTest, Table) {
    const struct {
        const char* name;
        const char* ext;  // "=" passes the name itself
        const char* expected;
    } cases[] = {
        {"a.kas", "=", "/s/a.kas"},
        {"A.KAS", "=", "/s/A.KAS"},
        {"a", ".obj", "/t/a.obj"},
        {"a.kcs", ".tmp", "/t/a.tmp"},
        {"sub/a.kas", "=", "sub/a.kas"},
        {"sub\\a.kas", "=", "sub/a.kas"},
        {"x.lib", "=", "D:/l/x.lib"},
        {"C:x.lib", "=", "C:/l/x.lib"},
        {"\\d\\x.lib", "=", "D:/d/x.lib"},
        {"C:\\a.b\\x.kas", "=", "C:/a.b/x.kas"},
        {"x.foo", "=", "x.foo"},
        {"x.kas", nullptr, "x"},
        {"x", "=", "x"},
        {"x.bin", "=", "x.bin"},
        {"main.kcs", ".KCS", "/s/main.KCS"},
        // Another name as the extension argument lends its own extension only.
        {"x.kas", "d.b/other", "x"},
        {"x", "d\\y.obj", "/t/x.obj"},
    };
    KoMake make(nullptr);
    make.pathSrc = "/s/";
    make.pathTmp = "/t/";
    make.pathLib = "D:/l/";
    for (const auto& c : cases) {
        std::string out = "unchanged";
        const bool self = c.ext && std::string(c.ext) == "=";
        const char* result = make.AddPathToExt(out, c.name, self ? c.name : c.ext);
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(result, out.c_str());
    }
    std::string out = "unchanged";
    // A null name returns null and does not touch out.
    EXPECT_EQ(make.AddPathToExt(out, nullptr, ".obj"), nullptr);
    EXPECT_EQ(out, "unchanged");
}

TEST(MakeConfigTest, CompletedBesideTheLibrary) {
    EXPECT_TRUE(KoMake(nullptr).configName.empty());
    const std::string beside = KoMake("kocmpasm.ini").configName;
    ASSERT_FALSE(beside.empty());
    EXPECT_EQ(beside.front(), '/');
    // 13 is the length of "/kocmpasm.ini": a bare name becomes an absolute path that ends in that
    // name.
    EXPECT_EQ(beside.substr(beside.size() - 13), "/kocmpasm.ini");
    const std::string own = KoMake("").configName;
    EXPECT_EQ(own.substr(own.size() - 4), ".ini");
    EXPECT_EQ(KoMake("/etc/x.cfg").configName, "/etc/x.cfg");
    const std::string noExt = KoMake("target").configName;
    // A name without an extension gets ".ini", and 11 is the length of "/target.ini".
    EXPECT_EQ(noExt.substr(noExt.size() - 11), "/target.ini");
}

TEST(MakeLogTest, ReadsLogLinesBack) {
    // The "file[line,column]" prefix of a message is read back; a message without brackets leaves
    // line at 0.
    const KoMake::Log log("src/main.kas[12,5] Error 2001: text");
    EXPECT_EQ(log.file, "src/main.kas");
    EXPECT_EQ(log.line, 12);
    EXPECT_EQ(log.column, 5);
    const KoMake::Log none("p.mak Error 7001: Unable to read the file!");
    EXPECT_EQ(none.line, 0);
}

}  // namespace
