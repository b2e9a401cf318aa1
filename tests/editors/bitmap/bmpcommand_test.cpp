// The command interface's parser: switches, completed paths, defaults by
// terminal and the limits of a start without "-kovra".
#include <gtest/gtest.h>

#include "editors/bitmap/model/kobmpcommand.h"
#include "tests/kit/tempdir.h"

namespace {

using KoBmpEdt::KoBmpCommand;
using KoBmpEdt::ParseCommand;
using KoBmpEdt::TSettings;

// Copies the C strings into the KoStringList that ParseCommand takes.
Kovra::KoStringList Args(std::initializer_list<const char*> args) {
    Kovra::KoStringList list;
    for (const char* a : args)
        list.Add(a);
    return list;
}

TEST(BmpCommand, PathsAreCompletedAndKeepTheirCase) {
    struct Case {
        std::initializer_list<const char*> args;
        const char* file;
        const char* def;
    };
    // A relative -file or -def takes the other's directory, in either switch order. An empty -file
    // stays empty, switch names match in any letter case, and path text keeps its case. With no
    // -def, "a.bmp" stays as given.
    const Case cases[] = {
        {{"-kovra", "-file=LOGO.BMP", "-def=/p/PROJ.DEF"}, "/p/LOGO.BMP", "/p/PROJ.DEF"},
        {{"-kovra", "-def=PROJ.DEF", "-file=/p/logo.bmp"}, "/p/logo.bmp", "/p/PROJ.DEF"},
        {{"-kovra", "-file=", "-def=/p/x.def"}, "", "/p/x.def"},
        {{"-KOVRA", "-FILE=a.bmp"}, "a.bmp", ""},
    };
    for (const Case& c : cases) {
        TSettings s;
        ParseCommand(Args(c.args), s);
        EXPECT_TRUE(s.LaunchedByEnvironment);
        EXPECT_EQ(s.file, c.file);
        EXPECT_EQ(s.def, c.def);
    }
}

TEST(BmpCommand, CommandsAndEditors) {
    TSettings s;
    // With -kovra and a file, the default command is edit, and the settings record editor BITMAP
    // and command EDIT.
    EXPECT_EQ(ParseCommand(Args({"-kovra", "-file=/p/a.bmp"}), s).command, KoBmpCommand::kEdit);
    EXPECT_EQ(s.editor, "BITMAP");
    EXPECT_EQ(s.command, "EDIT");
    // Another editor, or an empty file, yields no command. The same settings object is reused
    // across these calls.
    EXPECT_EQ(ParseCommand(Args({"-kovra", "-file=/p/a.bmp", "-editor=source"}), s).command,
              KoBmpCommand::kNone);
    EXPECT_EQ(ParseCommand(Args({"-kovra", "-file="}), s).command, KoBmpCommand::kNone);
    EXPECT_EQ(ParseCommand(Args({"-kovra", "-command=create"}), s).command, KoBmpCommand::kCreate);
    EXPECT_EQ(s.command, "CREATE");
    EXPECT_FALSE(s.AssistRequested);
    // The command word matches in any letter case, and Assist sets AssistRequested. An unknown
    // word such as print yields kNone.
    EXPECT_EQ(ParseCommand(Args({"-kovra", "-command=Assist"}), s).command, KoBmpCommand::kAssist);
    EXPECT_TRUE(s.AssistRequested);
    EXPECT_EQ(ParseCommand(Args({"-kovra", "-command=print"}), s).command, KoBmpCommand::kNone);
}

TEST(BmpCommand, WithoutKovraFilesAreOpenedAndAnAbsolutePathIsNoSwitch) {
    TSettings s;
    // Without -kovra every argument is a file name. The empty string and "-x" are dropped, while
    // the absolute path is kept as a file rather than read as a switch.
    const auto call = ParseCommand(Args({"/home/u/a.bmp", "", "-x", "b.bmp"}), s);
    EXPECT_FALSE(s.LaunchedByEnvironment);
    EXPECT_EQ(call.command, KoBmpCommand::kOpenFiles);
    EXPECT_EQ(call.files, (std::vector<std::string>{"/home/u/a.bmp", "b.bmp"}));
}

TEST(BmpCommand, DefaultsFollowTheTerminal) {
    KoTempDir dir;
    // Three definition files: terminal 300, terminal 750, and one without __TERMINAL__.
    dir.Write("small.def", "[Define]\n__TERMINAL__=300\n");
    dir.Write("big.def", "[Define]\n__TERMINAL__=750\n");
    dir.Write("none.def", "[Define]\nX=1\n");
    struct Case {
        std::string def;
        std::vector<std::string> extra;
        int32_t width, height, bits, colors;
    };
    // Terminal 300 defaults to 240 x 126, 1 bit and 2 colours, and smaller values given as
    // switches are kept. Terminal 750, no terminal, and a missing file with a non-numeric width
    // all give 640 x 480 at 8 bits. Colours default to 222 unless -colors is given.
    const Case cases[] = {
        {"small.def", {}, 240, 126, 1, 2},
        {"small.def", {"-width=100", "-height=50", "-bitspixel=1"}, 100, 50, 1, 2},
        {"big.def", {"-colors=16"}, 640, 480, 8, 16},
        {"none.def", {}, 640, 480, 8, 222},
        {"missing.def", {"-width=abc"}, 640, 480, 8, 222},
    };
    for (const Case& c : cases) {
        Kovra::KoStringList args = Args({"-kovra", "-command=create"});
        args.Add("-def=" + dir / c.def);
        for (const std::string& e : c.extra)
            args.Add(e);
        TSettings s;
        ParseCommand(args, s);
        EXPECT_EQ(s.width, c.width) << c.def;
        EXPECT_EQ(s.height, c.height) << c.def;
        EXPECT_EQ(s.bitspixel, c.bits) << c.def;
        EXPECT_EQ(s.colors, c.colors) << c.def;
    }
    // Without a definition file the numbers stay as given.
    TSettings s;
    // Without -def no defaults are applied: width 7 stays and height stays 0.
    ParseCommand(Args({"-kovra", "-width=7"}), s);
    EXPECT_EQ(s.width, 7);
    EXPECT_EQ(s.height, 0);
}

TEST(BmpCommand, ALaterCallWithoutKovraKeepsTheProjectAndLiftsTheLimits) {
    TSettings s;
    // -file=a.bmp is completed to /p/a.bmp from the definition file's directory.
    ParseCommand(Args({"-kovra", "-def=/p/x.def", "-file=a.bmp", "-colors=16", "-width=5"}), s);
    // This call lacks -kovra, so LaunchedByEnvironment turns false. The definition file, file and
    // colours from the first call remain. Width, height and depth are lifted to 2147483647,
    // 2147483647 and 32.
    ParseCommand(Args({"b.bmp"}), s);
    EXPECT_FALSE(s.LaunchedByEnvironment);
    EXPECT_EQ(s.def, "/p/x.def");
    EXPECT_EQ(s.file, "/p/a.bmp");
    EXPECT_EQ(s.colors, 16);
    EXPECT_EQ(s.width, 2147483647);
    EXPECT_EQ(s.height, 2147483647);
    EXPECT_EQ(s.bitspixel, 32);
}

// CreateColorCount gives 222 at 8 bits and 2 at 1 bit while colors is unset. Once colors is 16,
// that value is returned even at 1 bit.
TEST(BmpCommand, CreatedColourCount) {
    TSettings s;
    s.bitspixel = 8;
    EXPECT_EQ(KoBmpEdt::CreateColorCount(s), 222);
    s.bitspixel = 1;
    EXPECT_EQ(KoBmpEdt::CreateColorCount(s), 2);
    s.colors = 16;
    EXPECT_EQ(KoBmpEdt::CreateColorCount(s), 16);
    // CommandNumber reads a signed decimal. It gives 0 for trailing text or a value outside 32
    // bits.
    EXPECT_EQ(KoBmpEdt::CommandNumber("12"), 12);
    EXPECT_EQ(KoBmpEdt::CommandNumber("-3"), -3);
    EXPECT_EQ(KoBmpEdt::CommandNumber("12x"), 0);
    EXPECT_EQ(KoBmpEdt::CommandNumber("99999999999"), 0);
}

}  // namespace
