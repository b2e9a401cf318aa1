// Which template opens a file, which build commands a document enables and
// the make lines they run.
#include "shell/narvtemplates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The index of the first matching template is returned. The extension compares without case, and a
// dot in a folder name doesn't count. Files with no extension or an unknown one fall to "HEX-Edit"
// and the dump view.
TEST(NarvTemplatesTest, FirstMatchingTemplateOpensAFile) {
    const struct {
        const char* path;
        const char* description;
        const char* ext;
        NarvDocKind doc;
        NarvViewKind view;
    } cases[] = {
        {"/p/a.kcs", "C", "KCS", NarvDocKind::kFile, NarvViewKind::kEdit},
        {"/p/A.KCS", "C", "KCS", NarvDocKind::kFile, NarvViewKind::kEdit},
        {"/p/a.tmp", "C", "TMP", NarvDocKind::kFile, NarvViewKind::kEdit},
        {"/p/proj.mk2", "MAK-Datei", "MK2", NarvDocKind::kFile, NarvViewKind::kEdit},
        {"/p/message.log", "LOG-Datei", "LOG", NarvDocKind::kFile, NarvViewKind::kList},
        {"/p/a.obj", "Objekt-Datei", "OBJ", NarvDocKind::kObject, NarvViewKind::kEdit},
        {"/p/a.lib", "Bibliothek", "LIB", NarvDocKind::kObject, NarvViewKind::kEdit},
        {"/p/a.bin", "BIN-Datei", "BIN", NarvDocKind::kImage, NarvViewKind::kEdit},
        {"/p/a.xyz", "HEX-Edit", "", NarvDocKind::kFile, NarvViewKind::kDump},
        {"/p/noext", "HEX-Edit", "", NarvDocKind::kFile, NarvViewKind::kDump},
        {"/p.kcs/x", "HEX-Edit", "", NarvDocKind::kFile, NarvViewKind::kDump},
        {"C:\\p\\a.kas", "Assembler", "KAS", NarvDocKind::kFile, NarvViewKind::kEdit},
    };
    for (const auto& c : cases) {
        const NarvTemplate& t = NarvTemplateAt(NarvMatchTemplate(c.path));
        EXPECT_STREQ(t.description, c.description) << c.path;
        EXPECT_STREQ(t.ext, c.ext) << c.path;
        EXPECT_EQ(t.doc, c.doc) << c.path;
        EXPECT_EQ(t.view, c.view) << c.path;
    }
    EXPECT_EQ(NarvMatchTemplate("/p/message.log"), 15u);
    EXPECT_EQ(NarvMatchTemplate("/p/x.dbg"), 17u);
}

TEST(NarvTemplatesTest, CommandsEnabledByTemplateExtension) {
    // Each extension enables a fixed set of build commands. The compare is against the upper-case
    // extensions, and a null extension enables nothing.
    const int commands[] = {kNarvCmMake,     kNarvCmAssembler, kNarvCmPreprocessor,
                            kNarvCmCompiler, kNarvCmFamily8,   kNarvCmFamily16};
    const struct {
        const char* ext;
        const char* enabled;  // one letter per command above: M A P C 8 6
    } cases[] = {
        {"KCS", "..PC86"}, {"TMP", "...C86"}, {"KAS", ".A..86"}, {"MAK", "M....."},
        {"MK1", "M....."}, {"MK2", "M....."}, {"LOG", "......"}, {"LST", "......"},
        {"OBJ", "......"}, {"", "......"},    {"kcs", "......"},  // the compare is case-sensitive against the
                                                                  // upper-case extensions
    };
    for (const auto& c : cases)
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(NarvCommandEnabled(commands[i], c.ext), c.enabled[i] != '.')
                << c.ext << " " << commands[i];
    EXPECT_FALSE(NarvCommandEnabled(kNarvCmCompiler, nullptr));
}

TEST(NarvTemplatesTest, CommandLines) {
    // The preprocessor and compiler just prefix the path. The assembler adds /x for 16 and /e for
    // 8, and Make gives no line.
    EXPECT_EQ(NarvCommandLine(kNarvCmPreprocessor, 8, "/p/a.kcs"), "$(PRC) /p/a.kcs");
    EXPECT_EQ(NarvCommandLine(kNarvCmCompiler, 8, "/p/a.kcs"), "$(CMP) /p/a.kcs");
    EXPECT_EQ(NarvCommandLine(kNarvCmAssembler, 16, "/p/a.kas"), "$(ASM) /x /p/a.kas");
    EXPECT_EQ(NarvCommandLine(kNarvCmAssembler, 8, "/p/a.kas"), "$(ASM) /e /p/a.kas");
    EXPECT_EQ(NarvCommandLine(kNarvCmMake, 8, "/p/a.mak"), "");
    // Names that would not read as one word are quoted.
    EXPECT_EQ(NarvCommandLine(kNarvCmPreprocessor, 8, "/my project/a.kcs"), "$(PRC) \"/my project/a.kcs\"");
    EXPECT_EQ(NarvCommandLine(kNarvCmPreprocessor, 8, "/p/a=b.kcs"), "$(PRC) \"/p/a=b.kcs\"");
    EXPECT_EQ(NarvCommandLine(kNarvCmPreprocessor, 8, "/a.kcs"), "$(PRC) \"/a.kcs\"");
}

TEST(NarvTemplatesTest, LogBesideTheDocument) {
    // The log goes in the document's folder, keeping its separator style. A bare name gives a bare
    // "message.log".
    EXPECT_EQ(NarvLogPath("/p/q/a.kcs"), "/p/q/message.log");
    EXPECT_EQ(NarvLogPath("C:\\proj\\x.mak"), "C:\\proj\\message.log");
    EXPECT_EQ(NarvLogPath("a.kcs"), "message.log");
}

}  // namespace
