#include "components/kocmdline.h"

#include <gtest/gtest.h>

namespace {

using Kovra::FindCmdLineSwitch;
using Kovra::GetCmdLineValue;
using Kovra::KoStringList;
using Kovra::KoSwitchSet;

struct SwitchCase {
    KoStringList args;
    const char* name;
    bool found;
};

TEST(CmdLine, FindSwitch) {
    const SwitchCase cases[] = {
        {{"project.kvf", "/KOVRA"}, "kovra", true},  // "/" and upper case
        {{"-kovra2"}, "kovra", true},                // anything may follow the name
        {{"-"}, "kovra", false},                     // a lone switch character
        {{"-"}, "", false},                          // too short even for an empty name
        {{"-x"}, "", true},                          // an empty name matches any switch
        {{"kovra"}, "kovra", false},                 // no switch character
        {{"+kovra"}, "kovra", false},                // not in the set
        {{"-kov"}, "kovra", false},                  // shorter than the name
        {{"x", "-def=a", "-KOVRA=1"}, "kovra", true},
        {{}, "kovra", false},
    };
    const Kovra::KoSwitchChars chars = KoSwitchSet("-/");
    for (const SwitchCase& c : cases)
        EXPECT_EQ(FindCmdLineSwitch(&c.args, c.name, chars), c.found) << c.name << " " << c.args.Text(" ");
    EXPECT_FALSE(FindCmdLineSwitch(nullptr, "kovra", chars));
}

struct ValueCase {
    KoStringList args;
    const char* name;
    const char* value;
};

TEST(CmdLine, GetValue) {
    const ValueCase cases[] = {
        {{"-def=", "-def=a.def"}, "def", "a.def"},   // an empty value is passed over
        {{"-define=x"}, "def", ""},                  // the name must be followed by "="
        {{"-DEF=Proj/X.def"}, "def", "Proj/X.def"},  // letter case of the name aside
        {{"-def=a=b"}, "def", "a=b"},                // only the first "=" separates
        {{"-command=build", "-def=b"}, "def", "b"},
        {{"def=a"}, "def", ""},              // no switch character
        {{"/def=a"}, "def", ""},             // "/" is no editor switch
        {{"-def=a", "-def=b"}, "def", "a"},  // the first one counts
        {{"-def"}, "def", ""},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(GetCmdLineValue(&c.args, c.name, Kovra::KoEditorSwitches()), c.value) << c.args.Text(" ");
    EXPECT_EQ(GetCmdLineValue(nullptr, "def", Kovra::KoEditorSwitches()), "");
}

TEST(CmdLine, ProgramArgumentsAreTheSystemsArguments) {
    const std::vector<std::string> argv = ::testing::internal::GetArgvs();
    const KoStringList args = Kovra::KoProgramArguments();
    ASSERT_EQ(static_cast<size_t>(args.Count()), argv.size() - 1);
    for (int i = 0; i < args.Count(); ++i)
        EXPECT_EQ(args[i], argv[static_cast<size_t>(i) + 1]);
}

}  // namespace
