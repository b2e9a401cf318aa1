// The reporter every tool run writes through, and the boundary guard that
// turns whatever escapes a tool's operation into one message line.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/koerror.h"
#include "support/koreporter.h"
#include "support/messages.h"
#include "support/xlog.h"

namespace {

class ReporterTest : public ::testing::Test {
protected:
    // Routes the message log into a fresh string stream, so each test compares the whole output.
    // TearDown closes it before the next test opens a new one.
    void SetUp() override {
        log = new std::ostringstream;
        XLog::OpenStream(log);
    }
    void TearDown() override { XLog::CloseStream(); }
    std::string Log() const { return log->str(); }
    std::ostringstream* log = nullptr;  // owned by the message log
};

TEST_F(ReporterTest, LinesCarryTheDisplayNameAndAreCounted) {
    KoReporter r;
    // With no display name a line starts with a single blank, and a position of -1,-1 is left out.
    r.Error(-1, -1, kMsgPrcUndefined, "X");
    r.SetDisplayName("main.kcs");
    r.Error(12, 9, kMsgUndefined, "cnt");
    // A null detail adds no text in parentheses.
    r.Warning(3, 0, kMsgVariableUnused, nullptr);
    // A finished line is written as given and counted as an error, which makes three errors.
    r.ErrorLine("a.kas[1,2] Error 2010: Comma expected!");
    EXPECT_EQ(Log(),
              " Error 4008: Identifier not defined!(X)\n"
              "main.kcs[12,9] Error 1051: Symbol is not defined or is ambiguous!(cnt)\n"
              "main.kcs[3,0] Warning 1092: Variable is not used!\n"
              "a.kas[1,2] Error 2010: Comma expected!\n");
    EXPECT_EQ(r.Errors(), 3);
    EXPECT_EQ(r.Warnings(), 1);
    r.Reset();
    EXPECT_EQ(r.Errors(), 0);
    EXPECT_EQ(r.Warnings(), 0);
}

TEST_F(ReporterTest, BoundReporterUsesTheToolsFields) {
    KoMessageCounts counts{-1, -1};
    std::string file = "a.kcs";
    // Counts live in the tool's struct, and the file name is read through the reference on each
    // call, so the change to inc.kch shows in the next line.
    KoReporter r(counts, file);
    // Reset zeroes the -1 start values.
    r.Reset();
    // A column of -1 beside a real line number prints as 0.
    r.Error(1, -1, kMsgPrcFileAccess);
    file = "inc.kch";
    // Message number 0 prints the detail alone, with no kind or number.
    r.Warning(2, -1, 0, "note");
    EXPECT_EQ(counts.error, 1);
    EXPECT_EQ(counts.warn, 1);
    EXPECT_EQ(Log(), "a.kcs[1,0] Error 4002: Unable to access the file!\ninc.kch[2,0] note\n");
}

// A flood of errors stops at the limit with one line that says so; warnings
// and a new run are not affected.
TEST_F(ReporterTest, ErrorsStopAtTheLimitWithOneLine) {
    KoReporter r;
    r.SetDisplayName("a.kcs");
    const int32_t limit = KoReporter::kErrorLimit;
    for (int32_t i = 0; i < limit - 1; ++i)
        r.Error(i, 0, kMsgInvalidChar, "x");
    EXPECT_FALSE(r.Stopped());
    r.ErrorLine("a.kcs[9,9] Error 1101: Invalid character!(y)");  // the limit's own line
    EXPECT_TRUE(r.Stopped());
    for (int i = 0; i < 50000; ++i) {
        // Past the limit nothing more is written except one stop line, which is itself counted, so
        // errors end at limit + 1.
        r.Error(i, 0, kMsgInvalidChar, "x");
        r.ErrorLine("more");
    }
    // Warnings are still written after the stop.
    r.Warning(1, 1, kMsgVariableUnused);

    std::istringstream in(Log());
    std::string line, last, beforeLast;
    int32_t lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        beforeLast = last;
        last = line;
    }
    EXPECT_EQ(lines, limit + 2);  // the errors, the stop line, the warning
    EXPECT_EQ(last, "a.kcs[1,1] Warning 1092: Variable is not used!");
    EXPECT_EQ(beforeLast, "a.kcs Error 10: Too many errors, the run stops!");
    EXPECT_EQ(r.Errors(), limit + 1);
    EXPECT_EQ(r.Warnings(), 1);

    // Reset lifts the stop as well as zeroing the counts.
    r.Reset();
    EXPECT_FALSE(r.Stopped());
    r.Error(1, 1, kMsgInvalidChar, "z");
    EXPECT_EQ(r.Errors(), 1);
    EXPECT_NE(Log().find("a.kcs[1,1] Error 1101: Invalid character!(z)\n"), std::string::npos);
}

// A tool that resets its own counter field starts a new run as well.
TEST_F(ReporterTest, BoundCountsFollowTheToolsReset) {
    KoMessageCounts counts;
    std::string file = "m.kas";
    KoReporter r(counts, file);
    for (int32_t i = 0; i < 3 * KoReporter::kErrorLimit; ++i)
        r.Error(1, 1, kMsgAsmIllegalParam);
    EXPECT_TRUE(r.Stopped());
    // 3 * limit calls still count only limit + 1: the limit, then the stop line, then nothing.
    EXPECT_EQ(counts.error, KoReporter::kErrorLimit + 1);
    // Stopped is judged from the bound counts, so zeroing them on the tool's side starts a new run
    // without any call on the reporter.
    counts = KoMessageCounts();
    EXPECT_FALSE(r.Stopped());
    const std::string before = Log();
    r.Error(2, 2, kMsgAsmIllegalParam);
    EXPECT_EQ(Log().substr(before.size()), "m.kas[2,2] Error 3056: Illegal parameter!\n");
}

TEST_F(ReporterTest, GuardLeavesOneLinePerEscape) {
    // The second field is the internal-error message; 0 makes that line carry no kind or number.
    const KoToolMessages withInternal{kMsgNoMemory, kMsgInternal};
    const KoToolMessages withoutInternal{kMsgMakeNoMemory, 0};
    // A KoError's text is written as is. bad_alloc and length_error give the first message. Other
    // std::exception types give the second with what() in parentheses. Any other thrown value
    // gives the second with no detail.
    const struct {
        const char* what;
        void (*body)();
        KoToolMessages messages;
        const char* line;
    } cases[] = {
        {"KoError", [] { throw KoError("x.kas[3,4] Error 2010: Comma expected!"); }, withInternal,
         "x.kas[3,4] Error 2010: Comma expected!"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, withInternal,
         "prog.kcs Error 1064: Could not allocate memory!"},
        {"length_error", [] { throw std::length_error("basic_string"); }, withoutInternal,
         "prog.kcs Error 7006: Could not allocate memory!"},
        {"exception", [] { throw std::logic_error("no tree"); }, withInternal,
         "prog.kcs Error 1090: Internal error!(no tree)"},
        {"int", [] { throw 7; }, withInternal, "prog.kcs Error 1090: Internal error!"},
        {"no number", [] { throw std::logic_error("no tree"); }, withoutInternal,
         "prog.kcs Internal error!(no tree)"},
        {"no number, no text", [] { throw 7; }, withoutInternal, "prog.kcs Internal error!"},
    };
    for (const auto& c : cases) {
        log->str("");
        KoReporter r;
        r.SetDisplayName("prog.kcs");
        // Whenever the body throws, the guard returns false, and its single line counts as one
        // error.
        EXPECT_FALSE(KoGuard(r, c.messages, c.body)) << c.what;
        EXPECT_EQ(Log(), std::string(c.line) + "\n") << c.what;
        EXPECT_EQ(r.Errors(), 1) << c.what;
    }
    log->str("");
    KoReporter r;
    int ran = 0;
    // A body that returns normally runs once, writes nothing and makes the guard return true.
    EXPECT_TRUE(KoGuard(r, withInternal, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(r.Errors(), 0);
}

}  // namespace
