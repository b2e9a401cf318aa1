// The statement loop's handling of errors that a statement handler raises:
// the handler's line carries its own position, the file goes before it, and
// the loop goes on with the next line.
#include "toolchain/asm/asmstatementloop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/koerror.h"
#include "support/messages.h"
#include "tests/asm/asmlinerun.h"

namespace {

// Raises 3028 for the operand of every instruction, at the line's position.
class FailingAsm : public KoAsm {
public:
    FailingAsm() {
        InitKeywords();
        AddCmd(KoCmdItem("moveAD", 2, "wl", 0));
    }
    void InsertCmd(KoParserCmd& line) override {
        const std::string extra = line.params.empty() ? std::string() : line.params.back().text;
        throw KoError(XLog::BuildError(nullptr, 3, line.column, kMsgAsmNoConstant, extra.c_str()));
    }
    void InsertLabel(KoParserCmd& line) override { labels.push_back(line.text); }
    void EndBlock(KoParserCmd& line, bool) override {
        throw KoError(XLog::BuildError(nullptr, 1, 0, kMsgAsmEndLabel, line.text.c_str()));
    }
    std::vector<std::string> labels;
};

// A loop with a pragma position in force.
class PragmaLoop : public KoRecordingLoop {
public:
    using KoRecordingLoop::KoRecordingLoop;

protected:
    std::string MessageFile() const override { return "main.c"; }
    int32_t PragmaLine() const override { return 40; }
};

TEST(AsmStatementLoopTest, HandlerErrorsNameTheirFileAndTheLoopGoesOn) {
    FailingAsm as;
    const KoLineRun run = RunLines(as, "a:\n\tmoveAD #5, x\nb:\n");
    EXPECT_EQ(run.log, std::vector<std::string>{
                           "prog.kas [3,0] Error 3028: No constant or constant is not defined!(x)"});
    EXPECT_EQ(as.labels, (std::vector<std::string>{"a", "b"}));
}

TEST(AsmStatementLoopTest, PragmaPositionComesFirst) {
    FailingAsm as;
    KoLineRun run;
    KoToken lexer("\tmoveAD #5, x\n\tmoveAD ]\n");
    PragmaLoop loop(as, lexer, "prog.kas", run);
    EXPECT_TRUE(loop.Run());
    EXPECT_EQ(run.log, (std::vector<std::string>{
                           "main.c[40,0] [3,0] Error 3028: No constant or constant is not defined!(x)",
                           "main.c[40,8] Error 2014: Label or number expected!(Token: ])"}));
}

TEST(AsmStatementLoopTest, RecordedMacroIsDroppedWhenAHandlerFails) {
    FailingAsm as;
    as.BeginRecording(std::make_unique<KoMacroItem>("m"));
    const KoLineRun run = RunLines(as, "GLOBAL g:WORD\nm END\nc:\n");
    EXPECT_EQ(as.RecordedMacro(), nullptr);
    EXPECT_EQ(run.log,
              std::vector<std::string>{"prog.kas [1,0] Error 3025: End must have same label as start!(m)"});
    EXPECT_EQ(as.labels, std::vector<std::string>{"c"});
}

}  // namespace
