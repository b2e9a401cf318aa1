// The setup and plotter kinds, whose choices come from setup.ini and the
// definition file's [Plotter].
#include <gtest/gtest.h>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovariable.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::Lines;
using kotest::VarProject;

// Same codes as the SETUP and PPARAMS rows of the kinds table; 0xFF1F is 65311, the Type written
// into the file below.
constexpr KOVARTYPE kSetup = 0xFF1F;
constexpr KOVARTYPE kPlotter = 0x1901F;

// With no setup.ini the setup kind builds no parameters and no picture; Check returning false
// means it collected no error, and the stream prints any it did collect.
TEST(DeviceKinds, SetupWithoutSetupFile) {
    VarProject p;
    KoVariable* v = p.Add(p.Group("G"), "Contrast", kSetup, 0, 4);
    EXPECT_EQ(v->GetDirection(), 0);
    KoParams* set = v->GetParams();
    EXPECT_EQ(set->GetParamLine(0, "|"), "");
    EXPECT_EQ(set->ParamCount(), 0);
    EXPECT_EQ(v->GetFormat(), "");
    KoStringList errors;
    EXPECT_FALSE(v->Check(&errors)) << errors.Text();

    // A setup stored by a project that had setup.ini stays in the file.
    p.dir.Write("plant.kvf", "[Variable]\nVariable4=Contrast\n\n[Variable4]\nType=65311\nFormat=99\nParam0=Beeper\n");
    p.Reload();
    KoVariable* read = p.table().FindById(4);
    ASSERT_NE(read, nullptr);
    // Without setup.ini the parameters cannot be built, yet the save must still write Param0 and
    // Format back exactly as they were read.
    EXPECT_FALSE(read->LoadParams());
    EXPECT_FALSE(read->GetParams()->IsLoaded());
    p.Save();
    KoMemIniFile ini(p.VarFile());
    EXPECT_EQ(ini.ReadString("Variable4", "Param0", ""), "Beeper");
    EXPECT_EQ(ini.ReadString("Variable4", "Format", ""), "99");
}

// Choices are the section names of setup.ini, sorted without regard to case, and the picture is
// the Format of the chosen section.
TEST(DeviceKinds, SetupChoicesAndFormatFromSetupFile) {
    VarProject p;
    p.dir.Write("setup.ini", "[Contrast]\nFormat=99\n\n[beeper]\nFormat=X\n\n[Alarm]\nFormat=XXXX\n");
    KoVariable* v = p.Add(p.Group("G"), "Setting", kSetup, 0);
    KoParams* set = v->GetParams();
    ASSERT_TRUE(set->CreateDefaults());
    KoStringList choices;
    EXPECT_EQ(set->GetParamChoices(0, &choices), kEditList);
    EXPECT_EQ(Lines(choices), (std::vector<std::string>{"Alarm", "beeper", "Contrast"}));
    EXPECT_EQ(v->GetFormat(), "");
    // 'Beeper' matches the section [beeper] regardless of case; 'Volume' names no section and is
    // refused.
    EXPECT_TRUE(set->SetParam(0, "Beeper", -1));
    EXPECT_EQ(v->GetFormat(), "X");
    EXPECT_FALSE(set->SetParam(0, "Volume", -1));
    // setup.ini is read anew for each picture.
    p.dir.Write("setup.ini", "[beeper]\nFormat=XX\n");
    EXPECT_EQ(v->GetFormat(), "XX");
}

TEST(DeviceKinds, PlottersFromTheDefinitionFile) {
    VarProject p;
    // Each key becomes a choice whose object is the key's number, or -1 when the value is not a
    // number, as for alpha=x.
    p.dir.Write("plant.def", "[Plotter]\nZeta=2\nalpha=x\nBeta=$10\n");
    KoVariable* v = p.Add(p.Group("G"), "Pen", kPlotter, 0);
    KoParams* set = v->GetParams();
    ASSERT_TRUE(set->CreateDefaults());
    KoStringList plotters;
    EXPECT_EQ(set->GetParamChoices(0, &plotters), kEditList);
    ASSERT_EQ(Lines(plotters), (std::vector<std::string>{"alpha", "Beta", "Zeta"}));
    EXPECT_EQ(plotters.Object(0), -1);
    EXPECT_EQ(plotters.Object(2), 2);
    EXPECT_TRUE(set->SetParam(0, "Zeta", 2));
    KoStringList lines;
    set->CopyLines(&lines, kOwnClipFormat);
    // The copy stores the plotter by its id 2, not by its name, followed by the defaults of the
    // other three parameters.
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"{{Params:", "2", "0", "6", "0", "Params}}"}));
    // Without a definition file there is no plotter to choose.
    auto alone = CreateParams(nullptr, kPlotter);
    ASSERT_TRUE(alone->CreateDefaults());
    EXPECT_EQ(alone->Param(0).GetChoices()->Count(), 0);
}

}  // namespace
