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
    r.Error(-1, -1, kMsgPrcUndefined, "X");
    r.SetDisplayName("main.kcs");
    r.Error(12, 9, kMsgUndefined, "cnt");
    r.Warning(3, 0, kMsgVariableUnused, nullptr);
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
    KoReporter r(counts, file);
    r.Reset();
    r.Error(1, -1, kMsgPrcFileAccess);
    file = "inc.kch";
    r.Warning(2, -1, 0, "note");
    EXPECT_EQ(counts.error, 1);
    EXPECT_EQ(counts.warn, 1);
    EXPECT_EQ(Log(), "a.kcs[1,0] Error 4002: Unable to access the file!\ninc.kch[2,0] note\n");
}

TEST_F(ReporterTest, GuardLeavesOneLinePerEscape) {
    const KoToolMessages withInternal{kMsgNoMemory, kMsgInternal};
    const KoToolMessages withoutInternal{kMsgMakeNoMemory, 0};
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
        EXPECT_FALSE(KoGuard(r, c.messages, c.body)) << c.what;
        EXPECT_EQ(Log(), std::string(c.line) + "\n") << c.what;
        EXPECT_EQ(r.Errors(), 1) << c.what;
    }
    log->str("");
    KoReporter r;
    int ran = 0;
    EXPECT_TRUE(KoGuard(r, withInternal, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(r.Errors(), 0);
}

}  // namespace
