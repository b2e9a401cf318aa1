// The desktop file: what is written reads back, and anything else is refused whole.
#include "shell/narvdesktop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The two children differ in template index, state and a path with a blank, and `active` points at
// the second.
NarvDesktop Sample() {
    NarvDesktop d;
    d.left = 10;
    d.top = -4;
    d.width = 800;
    d.height = 600;
    NarvDesktopChild a;
    a.templateIndex = 0;
    a.path = "/p/main.kcs";
    a.left = 0;
    a.top = 0;
    a.width = 400;
    a.height = 300;
    NarvDesktopChild b = a;
    b.templateIndex = 15;
    b.state = NarvDesktopChild::kMaximized;
    b.path = "/p/with blank/message.log";
    d.children = {a, b};
    d.active = 1;
    return d;
}

TEST(NarvDesktopTest, RoundTrip) {
    const std::string text = NarvWriteDesktop(Sample());
    // The written text numbers templates from one (index 0 as 1, 15 as 16). The path is the rest
    // of its line without quotes, blank included, and the text ends with "end\n".
    EXPECT_EQ(text,
              "NARV32 DESKTOP 1\n"
              "window 10 -4 800 600\n"
              "child 1 normal 0 0 400 300 /p/main.kcs\n"
              "child 16 maximized 0 0 400 300 /p/with blank/message.log\n"
              "active 1\n"
              "end\n");
    std::string error;
    // Reading back restores the zero-based index, the state, the negative top and the active
    // child.
    const auto d = NarvReadDesktop(text, &error);
    ASSERT_TRUE(d) << error;
    ASSERT_EQ(d->children.size(), 2u);
    EXPECT_EQ(d->children[1].path, "/p/with blank/message.log");
    EXPECT_EQ(d->children[1].templateIndex, 15);
    EXPECT_EQ(d->children[1].state, NarvDesktopChild::kMaximized);
    EXPECT_EQ(d->active, 1);
    EXPECT_EQ(d->top, -4);
}

TEST(NarvDesktopTest, NoWindows) {
    NarvDesktop d;
    const auto back = NarvReadDesktop(NarvWriteDesktop(d));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->children.empty());
    // With no children, the active child reads back as -1.
    EXPECT_EQ(back->active, -1);
}

TEST(NarvDesktopTest, AnythingElseIsRefused) {
    const std::string good = NarvWriteDesktop(Sample());
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each case alters one thing in good text: the version, a non-numeric, missing or extra window
    // field, or a number too large. Others use template numbers 0 and 20, an unknown state, or a
    // relative, empty or tab-holding path. The rest set `active` past the children or below -1,
    // drop or add lines around "end", use an unknown keyword, double the document, or supply 2 MiB
    // of one character.
    const std::string cases[] = {
        "",
        std::string("\x00\xff garbage\n", 11),
        "garbage\nmore garbage\nand more\nend\n",
        replace("DESKTOP 1", "DESKTOP 2"),
        replace("window 10", "window x10"),
        replace("window 10 -4 800 600", "window 10 -4 800"),
        replace("window 10 -4 800 600", "window 10 -4 800 600 7"),
        replace("800", "99999999999"),
        replace("child 1 ", "child 0 "),
        replace("child 1 ", "child 20 "),
        replace("normal", "hidden"),
        replace(" /p/main.kcs", " p/main.kcs"),
        replace(" /p/main.kcs", " "),
        replace("/p/main.kcs", "/p/ma\tin.kcs"),
        replace("active 1", "active 2"),
        replace("active 1", "active -2"),
        replace("end\n", "end"),
        replace("end\n", "end\nextra\n"),
        replace("end\n", ""),
        replace("active 1\n", ""),
        replace("child 1 ", "kid 1 "),
        good + good,
        std::string(2 << 20, 'x'),
    };
    for (const std::string& text : cases) {
        std::string error;
        // Each refusal must also fill `error`.
        EXPECT_FALSE(NarvReadDesktop(text, &error)) << text.substr(0, 200);
        EXPECT_FALSE(error.empty());
    }
}

// Exactly kDesktopMaxChildren children still read back; one more is still written, but the reader
// refuses the whole text.
TEST(NarvDesktopTest, ManyWindowsHitTheLimit) {
    NarvDesktop d;
    NarvDesktopChild c;
    c.path = "/p/a.kcs";
    d.children.assign(kDesktopMaxChildren, c);
    EXPECT_TRUE(NarvReadDesktop(NarvWriteDesktop(d)));
    d.children.push_back(c);
    EXPECT_FALSE(NarvReadDesktop(NarvWriteDesktop(d)));
}

// A path is kept only when it is absolute, non-empty and free of newlines; blanks are allowed, and
// a path of kDesktopMaxPath + 1 characters is refused.
TEST(NarvDesktopTest, PathsThatCanBeKept) {
    EXPECT_TRUE(NarvDesktopPathOk("/p/a b.kcs"));
    EXPECT_FALSE(NarvDesktopPathOk(""));
    EXPECT_FALSE(NarvDesktopPathOk("a.kcs"));
    EXPECT_FALSE(NarvDesktopPathOk("/p/a\nb"));
    EXPECT_FALSE(NarvDesktopPathOk("/" + std::string(kDesktopMaxPath, 'a')));
}

}  // namespace
