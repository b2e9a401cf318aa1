/*
 * Tests XLog's line building and output, and XLogInfo, which parses such lines back into file,
 * line, column, message number, text and kind. Built lines take the form file[line,column] Error
 * N: text(extra). Output goes to a stream set with OpenStream or, when there is none, to the
 * message handler. Stream and handler are shared state, so the tests that change them reset them
 * before ending.
 */
#include "support/xlog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct LineCase {
    const char* file;
    int32_t line;
    int32_t column;
    uint16_t code;
    const char* extra;
    const char* expected;
};

// A line of -1 drops the whole bracket, a negative column prints as 0, and code 0 drops the 'Error
// N:' part, leaving extra after the file with one blank, never two. With a code, extra goes in
// parentheses after the text; an unknown code such as 9999 gives empty text.
TEST(XLogTest, BuildErrorLines) {
    const LineCase cases[] = {
        {"prog.kas", 12, 5, 2010, nullptr, "prog.kas[12,5] Error 2010: Comma expected!"},
        {"make.mak", -1, -1, 7008, "abc", "make.mak Error 7008: Invalid instruction!(abc)"},
        {"prog.kas", 3, -2, 0, "done", "prog.kas[3,0] done"},
        {nullptr, -1, 0, 0, "done", " done"},
        {nullptr, -1, 0, 0, " done", " done"},
        {nullptr, -1, 0, 0, "", ""},
        {nullptr, -1, 5, 0, nullptr, ""},
        {"", 0, 0, 2010, "", "[0,0] Error 2010: Comma expected!"},
        {"a b ", -1, 0, 0, "x", "a b x"},
        {"prog.kas", -1, 7, 2010, "x", "prog.kas Error 2010: Comma expected!(x)"},
        {"f", 1, 1, 9999, "x", "f[1,1] Error 9999: (x)"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(XLog::BuildError(c.file, c.line, c.column, c.code, c.extra), c.expected) << c.expected;
}

TEST(XLogTest, BuildWarningUsesWarningMarker) {
    EXPECT_EQ(XLog::BuildWarning("prog.kas", 7, 1, 2010, "y"),
              "prog.kas[7,1] Warning 2010: Comma expected!(y)");
}

TEST(XLogTest, WriteMsgGoesToOwnedStreamAndFlushes) {
    // The test hands the stream over and never deletes it; after CloseStream, XLog::os must be
    // null.
    auto* stream = new std::ostringstream;
    XLog::OpenStream(stream);
    XLog().WriteMsg("one");
    XLog().WriteMsg(std::string("two"));
    // Each message gets its own line end.
    EXPECT_EQ(stream->str(), "one\ntwo\n");
    XLog::CloseStream();
    EXPECT_EQ(XLog::os, nullptr);
}

std::string gHandled;
void Capture(const char* line) {
    gHandled += line;
}

TEST(XLogTest, WithoutStreamTheHandlerGetsTheLine) {
    // Closes any stream left by an earlier test, since a stream takes precedence over the handler.
    XLog::CloseStream();
    XLog::SetMessageHandler(&Capture);
    XLog().WriteMsg("shown");
    // Cleared again so that later tests do not write into gHandled.
    XLog::SetMessageHandler(nullptr);
    EXPECT_EQ(gHandled, "shown");
}

TEST(XLogTest, GetStringOfUnknownNumberIsEmpty) {
    EXPECT_EQ(XLog::GetString(2010), "Comma expected!");
    // 3044 is one of the two gaps in the built-in numbers, and 0 is not a message.
    EXPECT_EQ(XLog::GetString(3044), "");
    EXPECT_EQ(XLog::GetString(0), "");
}

struct InfoCase {
    const char* line;
    const char* file;
    int32_t lineNo;
    int32_t column;
    uint16_t number;
    const char* text;
    int32_t kind;
};

// kind is 1 for Error, 2 for Warning and 0 for neither. File and line come only from a bracket,
// and when a line holds both markers the Error part wins; a marker not followed by a number and a
// colon leaves number 0 and empty text.
TEST(XLogInfoTest, ReadsBuiltLinesBack) {
    const InfoCase cases[] = {
        {"prog.kas[12,5] Error 2010: Comma expected!", "prog.kas", 12, 5, 2010, "Comma expected!", 1},
        {"make.mak Error 7008: Invalid instruction!(abc)", "", 0, 0, 7008, "Invalid instruction!(abc)", 1},
        {"a.kas[7] Warning 3020: text", "a.kas", 7, 0, 3020, "text", 2},
        {"prog.kas[3,0] done", "prog.kas", 3, 0, 0, "", 0},
        {"x.kas[1,40000] Error 2010: Comma expected!", "x.kas", 1, 40000 - 65536, 2010, "Comma expected!", 1},
        {"x.kas[1,65535] Warning 1: t", "x.kas", 1, -1, 1, "t", 2},
        {"b.kas[2,3] Warning 5: has Error inside", "b.kas", 2, 3, 0, "", 1},
        {"w.kas[2,3] Warning 5: x Error 7: y", "w.kas", 2, 3, 7, "y", 1},
        {"plain text", "", 0, 0, 0, "", 0},
        {"", "", 0, 0, 0, "", 0},
        {" Error 12 no colon", "", 0, 0, 0, "", 1},
        {"f[5 Error 9: t", "f", 0, 0, 9, "t", 1},
        {"f[5] Error 9: t", "f", 5, 0, 9, "t", 1},
        // Numbers read as a 32-bit strtol reads them: sign, saturation, then the cut.
        {" Error -5: t", "", 0, 0, 65531, "t", 1},
        {" Error 70000: t", "", 0, 0, 70000 & 0xFFFF, "t", 1},
        {"x[1,99999999999] Error 1: t", "x", 1, -1, 1, "t", 1},
        {"x[99999999999,2] Error 1: t", "x", INT32_MAX, 2, 1, "t", 1},
        {"x[-3,-4] Error 1:", "x", -3, -4, 1, "", 1},
    };
    // Columns are cut to signed 16 bits: 40000 becomes 40000-65536, and 99999999999 saturates to
    // INT32_MAX, whose low 16 bits read as -1. The line keeps the full saturated value, and the
    // unsigned 16-bit number reads -5 as 65531.
    for (const InfoCase& c : cases) {
        XLogInfo info(c.line);
        EXPECT_EQ(info.file, c.file) << c.line;
        EXPECT_EQ(info.line, c.lineNo) << c.line;
        EXPECT_EQ(info.column, c.column) << c.line;
        EXPECT_EQ(info.number, c.number) << c.line;
        EXPECT_EQ(info.text, c.text) << c.line;
        EXPECT_EQ(info.kind, c.kind) << c.line;
    }
}

// A null line parses as nothing: no kind and no file.
TEST(XLogInfoTest, NullLineLeavesFieldsEmpty) {
    XLogInfo info(nullptr);
    EXPECT_EQ(info.kind, 0);
    EXPECT_TRUE(info.file.empty());
}

}  // namespace
