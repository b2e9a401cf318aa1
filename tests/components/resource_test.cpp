/*
 * Tests the numbered string table and how message boxes are routed. ResSetStringTable loads texts
 * by number, ResLoadStr and ResFmtLoadStr read and format them, and ResMessageBox shows them
 * through the installed KoAppUi unless a message handler takes the box instead. The fixture
 * installs FakeUi and clears the handler in SetUp, then puts both back and empties the table in
 * TearDown, so no test leaks global state into another. Failure cases, such as a format that does
 * not fit its arguments, empty text, a handler that throws, or no UI at all, answer kIdCancel.
 */
#include "components/koresource.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Kovra;

// Records what the application's windows were asked to show.
class FakeUi : public KoAppUi {
public:
    int MessageBox(const std::string& text, unsigned flags) override {
        boxes.push_back(text);
        lastFlags = flags;
        // Always answers kIdOk, so a box that reached the UI can be told apart from the kIdCancel
        // of failure cases.
        return kIdOk;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }

    std::vector<std::string> boxes, errors;
    unsigned lastFlags = 0;
};

class Resource : public ::testing::Test {
protected:
    void SetUp() override {
        ResSetStringTable({{1, "Unable to create file '%s'!"},
                           {4, "The file '%s' was modified!\nDo you want to save the changes?"},
                           {10, "0123456789"},
                           {11, "%d of %d"},
                           {12, ""}});
        oldUi_ = KoSetAppUi(&ui_);
        // With no handler, boxes go to FakeUi; the old handler is kept so TearDown can put it
        // back.
        oldHandler_ = ResSetMessageHandler(nullptr);
    }
    void TearDown() override {
        KoSetAppUi(oldUi_);
        ResSetMessageHandler(oldHandler_);
        ResSetStringTable({});
    }
    FakeUi ui_;
    KoAppUi* oldUi_ = nullptr;
    KoMessageHandler oldHandler_;
};

TEST_F(Resource, LoadsTexts) {
    EXPECT_EQ(ResLoadStr(10), "0123456789");
    EXPECT_EQ(ResLoadStr(99), "");
    EXPECT_EQ(ResFmtLoadStr(1, {"x.kvf"}), "Unable to create file 'x.kvf'!");
    EXPECT_EQ(ResFmtLoadStr(11, {3, 7}), "3 of 7");
    EXPECT_TRUE(ui_.errors.empty());
}

TEST_F(Resource, LoadsIntoABuffer) {
    char buf[5] = {'x', 'x', 'x', 'x', 'x'};
    // A 5-byte buffer takes four characters and the terminator, so it holds "0123".
    EXPECT_EQ(ResLoadStr(10, buf, 5), buf);
    EXPECT_STREQ(buf, "0123");
    char one[1] = {'x'};
    EXPECT_EQ(ResLoadStr(10, one, 1), one);
    // With room for one byte only the terminator is written.
    EXPECT_EQ(one[0], 0);
    // An unknown id answers nullptr but still leaves an empty string in the buffer.
    EXPECT_EQ(ResLoadStr(99, buf, 5), nullptr);
    EXPECT_STREQ(buf, "");
    // A zero size or a null buffer answers nullptr.
    EXPECT_EQ(ResLoadStr(10, buf, 0), nullptr);
    EXPECT_EQ(ResLoadStr(10, nullptr, 5), nullptr);
}

TEST_F(Resource, TextThatDoesNotFitItsArgumentsIsEmptyAndShownAsAnError) {
    // Strings given to %d make the result empty and show one error that quotes the format.
    EXPECT_EQ(ResFmtLoadStr(11, {"a", "b"}), "");
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_NE(ui_.errors[0].find("%d of %d"), std::string::npos);
    // The same bad format inside a box answers kIdCancel without showing any box.
    EXPECT_EQ(ResMessageBox(11, {1}, kMbOk), kIdCancel);
    EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(Resource, EmptyTextShowsNothing) {
    EXPECT_EQ(ResMessageBox(99, kMbYesNo), kIdCancel);
    // Id 12 exists but its text is empty, which counts the same as a missing id.
    EXPECT_EQ(ResMessageBox(12, kMbYesNo), kIdCancel);
    EXPECT_EQ(ResMessageBox(99, {"x"}, kMbYesNo), kIdCancel);
    EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(Resource, ApplicationBoxWithoutHandler) {
    EXPECT_EQ(ResMessageBox(1, {"a.def"}, kMbOk | kMbIconError), kIdOk);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0], "Unable to create file 'a.def'!");
    EXPECT_EQ(ui_.lastFlags, kMbOk | kMbIconError);
}

TEST_F(Resource, HandlerReplacesTheBoxAndCanBePutBack) {
    std::vector<std::string> seen;
    const KoMessageHandler before = ResSetMessageHandler([&](const std::string& text, unsigned flags) {
        seen.push_back(text);
        return flags == kMbYesNoCancel ? kIdNo : kIdOk;
    });
    // No handler was set, so the previous one is empty.
    EXPECT_FALSE(before);
    EXPECT_EQ(ResMessageBox(4, {"v.kvf"}, kMbYesNoCancel), kIdNo);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "The file 'v.kvf' was modified!\nDo you want to save the changes?");
    EXPECT_TRUE(ui_.boxes.empty());

    // Putting the empty handler back returns the test's own handler, and the next box goes to
    // FakeUi again.
    const KoMessageHandler mine = ResSetMessageHandler(before);
    EXPECT_TRUE(mine);
    ResMessageBox("plain", kMbOk);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(ui_.boxes.size(), 1u);
}

TEST_F(Resource, HandlerThatThrowsAnswersCancel) {
    // The exception is caught: its message is shown as an error and the box answers kIdCancel.
    ResSetMessageHandler([](const std::string&, unsigned) -> int { throw std::runtime_error("no display"); });
    EXPECT_EQ(ResMessageBox("text", kMbOk), kIdCancel);
    ASSERT_EQ(ui_.errors.size(), 1u);
    EXPECT_EQ(ui_.errors[0], "no display");
}

TEST(ResourceWithoutWindows, BoxesAnswerCancel) {
    KoAppUi* old = KoSetAppUi(nullptr);
    ResSetStringTable({{1, "text"}});
    // With no UI installed there is nothing to show on, so the box answers kIdCancel.
    EXPECT_EQ(ResMessageBox(1, kMbOk), kIdCancel);
    ResSetStringTable({});
    // An empty table clears every text.
    EXPECT_EQ(ResLoadStr(1), "");
    KoSetAppUi(old);
}

}  // namespace
