// The seam preprocessor -> compiler: the line markers name every file so that
// the compiler reads the name back, also a name with a blank or a quote.
#include <gtest/gtest.h>

#include "tests/kit/logcapture.h"
#include "tests/preproc/prctestutil.h"
#include "toolchain/compiler/kocompiler.h"

namespace {

struct SeamCase {
    const char* source;   // the main source's name
    const char* include;  // an included file's name, or null
    const char* log;      // the compiler's message, folder taken out
};

TEST(PrcCompilerSeam, MarkersNameEveryFile) {
    const SeamCase cases[] = {
        {"plain.kcs", "inc.kch", "inc.kch[2,4] Error 1101: Invalid character!($)\n"},
        {"my main.kcs", "my inc.kch", "my inc.kch[2,4] Error 1101: Invalid character!($)\n"},
        {"tab\tname.kcs", nullptr, "tab\tname.kcs[3,4] Error 1101: Invalid character!($)\n"},
        {"it\"s.kcs", nullptr, "it\"s.kcs[3,4] Error 1101: Invalid character!($)\n"},
    };
    for (const SeamCase& c : cases) {
        PrcFolder f;
        const std::string bad = "int y;\nint $z;\n";
        if (c.include) {
            f.Write(c.source, std::string("int x;\n#include \"") + c.include + "\"\nint w;\n");
            f.Write(c.include, bad);
        } else {
            f.Write(c.source, "int x;\n\n" + bad.substr(bad.find('\n') + 1));
        }
        const std::string source = f.Path(c.source);
        const std::string text = f.Path("main.tmp");
        const std::string assembler = f.Path("main.kas");
        KoLogCapture log;
        KoPreprocessor prc;
        ASSERT_TRUE(prc.Compile(source.c_str(), text.c_str(), nullptr, nullptr, false, false, false))
            << c.source << ": " << log.Text();
        KoCompiler compiler;
        EXPECT_FALSE(compiler.Compile(text.c_str(), assembler.c_str(), nullptr, nullptr)) << c.source;
        EXPECT_EQ(c.log, f.Plain(log.Text())) << f.Read("main.tmp");
    }
}

}  // namespace
