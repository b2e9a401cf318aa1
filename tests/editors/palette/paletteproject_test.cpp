#include "editors/palette/model/kopaletteproject.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "editors/common/koinifile.h"
#include "editors/palette/model/kopalettegen.h"
#include "tests/editors/palette/paltest.h"
#include "tests/kit/tempdir.h"

namespace {

using Kovra::KoPaletteEntry;
using namespace KoPalEdt;

// Records what the file commands ask of the windows.
struct FakePorts : KoPaletteProjectPorts {
    std::optional<std::string> saveName;  // the Save As answer; none: Cancel
    std::vector<std::string> calls;
    std::optional<std::string> ChooseSaveName(const std::string&) override {
        calls.push_back("choose");
        return saveName;
    }
    void StoreActiveEditor() override { calls.push_back("store"); }
    void CloseEditors() override { calls.push_back("close editors"); }
    void ProjectClosed() override { calls.push_back("closed"); }
    void SelectFirstNode() override { calls.push_back("select"); }
    void RebuildScreens() override { calls.push_back("screens"); }
    void UpdateActionStates() override { calls.push_back("actions"); }
    bool Called(const std::string& what) const {
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    }
};

// The tree as text: "label" per node, groups and palettes indented.
std::string TreeText(const KoPalTree& tree) {
    std::string out;
    tree.ForEach([&](KoPalNode* n) {
        out += std::string(static_cast<size_t>(n->Kind()) * 2, ' ') + n->Text();
        if (n->Data()) out += " #" + std::to_string(n->Data()->Id());
        out += "\n";
    });
    return out;
}

// A golden file of the fixture folder.
std::string Golden(const std::string& name) {
    std::string content;
    EXPECT_TRUE(KoReadWholeFile(paltest::Fixture(name), content)) << name;
    return content;
}

// A section of an INI text as its lines.
std::string Section(const std::string& file, const std::string& name) {
    KoMemIniFile ini(file);
    Kovra::KoStringList lines;
    ini.ReadSectionValues(name, &lines);
    return lines.Text("\n");
}

class PaletteProject : public ::testing::Test {
protected:
    // A change on the project's undo stack: the project is modified.
    void Modify() {
        ASSERT_TRUE(project.UndoStack().Push(std::make_unique<KoUndoItem>(kUndoChange)));
        ASSERT_TRUE(project.Modified());
    }

    KoTempDir tmp;
    FakePorts ports;
    paltest::MessageCapture messages;
    KoPaletteProject project{&ports};
};

TEST_F(PaletteProject, NewProjectGolden) {
    const std::string file = tmp / "x.kpf";
    ASSERT_TRUE(project.NewFile(file, false));
    EXPECT_FALSE(tmp.Exists("x.kpf"));  // New writes nothing
    EXPECT_EQ(project.CurrentFile(), file);
    EXPECT_EQ(project.ProjectDir(), tmp.path() + "/");
    EXPECT_EQ(project.GetDefFileName(), tmp / "x.def");
    EXPECT_EQ(TreeText(project.Groups()), "x.prj\n  Default\n    System_Palette #1\n");
    const KoPaletteData* system = project.Table().Find(1);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Flags(), kPalFlagSystem);
    EXPECT_EQ(project.Groups().NodeAt(2)->Image(), kImageProtected);
    EXPECT_EQ(project.Table().LastId(), 1);

    Modify();
    ASSERT_TRUE(project.SaveFile(project.CurrentFile(), false));
    EXPECT_EQ(tmp.Read("x.kpf"), Golden("new_project.kpf"));
    EXPECT_FALSE(tmp.Exists("x.~pf"));  // nothing to back up on the first save
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(project.Modified());
    EXPECT_FALSE(project.FileDate().Empty());
}

// A project as a user's file may hold it: a palette read by other tools,
// sections the editor never reads, keys in any case.
constexpr const char* kDemo =
    "; comment\n"
    "[Default]\nVersion=1.0\nPalLastId=7\n"
    "[Group]\nVersion=1.0\nGroup0=Basics\nGroup1=Extras\n"
    "[Palette]\nVersion=1.0\nPalette1=System_Palette\nPalette2=Blues\nPalette3=Reds\n"
    "[Palette1]\nGroup=Group0\nFlags=1\nSize=2\nEntry0=0\nEntry1=16777215\n"
    "[palette2]\nGroup=Group1\nFlags=0\nSize=2\nEntry0=16711680\nEntry1=8388608\nForeign=kept\n"
    "[Palette3]\nGroup=Group0\nSize=1\nEntry0=255\n"
    "[Tools]\nOwner=someone\n";

TEST_F(PaletteProject, OpenSaveKeepsPalettesNeverOpened) {
    const std::string file = tmp.Write("demo.kpf", kDemo);
    ASSERT_TRUE(project.OpenFile(file, false));
    EXPECT_EQ(TreeText(project.Groups()),
              "demo.prj\n  Basics\n    System_Palette #1\n    Reds #3\n  Extras\n    Blues #2\n");
    EXPECT_TRUE(ports.Called("select"));
    EXPECT_TRUE(ports.Called("screens"));
    for (const auto& [id, palette] : project.Table().Palettes())
        EXPECT_FALSE(palette->HasEntries()) << id;  // read on first use only
    KoPaletteData* reds = project.Table().Find(3);
    ASSERT_TRUE(reds->LoadEntries());
    reds->SetEntry(0, {0, 255, 0, 0});

    const std::string blues = Section(file, "Palette2");
    ASSERT_TRUE(project.SaveFile(project.CurrentFile(), false));
    EXPECT_EQ(tmp.Read("demo.~pf"), kDemo);       // the backup of the last save stays
    EXPECT_EQ(Section(file, "Palette2"), blues);  // never opened: as it was
    EXPECT_EQ(Section(file, "Palette3"), "Group=Group0\nFlags=0\nSize=1\nEntry0=65280\n");
    EXPECT_EQ(Section(file, "Palette1"), "Group=Group0\nFlags=1\nSize=2\nEntry0=0\nEntry1=16777215\n");
    EXPECT_EQ(Section(file, "Group"), "Version=1.0\nGroup0=Basics\nGroup1=Extras\n");
    EXPECT_EQ(Section(file, "Palette"),
              "Version=1.0\nPalette1=System_Palette\nPalette3=Reds\nPalette2=Blues\n");
    EXPECT_EQ(Section(file, "Default"), "Version=1.0\nPalLastId=7\n");
    EXPECT_EQ(Section(file, "Tools"), "Owner=someone\n");

    // Reopened, the never opened palette still has its own colours.
    ASSERT_TRUE(project.OpenFile(file, false));
    KoPaletteData* blue = project.Table().Find(2);
    ASSERT_TRUE(blue->LoadEntries());
    EXPECT_EQ(blue->Entry(0), (KoPaletteEntry{0, 0, 255, 0}));
}

// Rewrites a file in place with a text of the same length and gives it back
// its modification time: to a check of size, identity and time it is the
// file as it was.
void RewriteUnnoticed(const std::string& file, const std::string& text) {
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    ASSERT_EQ(static_cast<size_t>(before.st_size), text.size());
    const int fd = open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A save starts from the file as it was read or last saved, without reading
// it again, while the file stays as it was; a file changed since is read.
TEST_F(PaletteProject, ASaveReadsTheFileOnlyWhenItChanged) {
    const std::string file = tmp.Write("demo.kpf", kDemo);
    ASSERT_TRUE(project.OpenFile(file, false));
    std::string other = kDemo;
    other.replace(other.find("Entry0=16711680"), 15, "Entry0=16711681");
    RewriteUnnoticed(file, other);
    ASSERT_TRUE(project.SaveFile(file, false));
    EXPECT_EQ(Section(file, "Palette2"),
              "Group=Group1\nFlags=0\nSize=2\nEntry0=16711680\nEntry1=8388608\nForeign=kept\n");
    // The saved text is the one kept for the next save.
    const std::string saved = tmp.Read("demo.kpf");
    std::string changed = saved;
    changed.replace(changed.find("Owner=someone"), 13, "Owner=Someone");
    RewriteUnnoticed(file, changed);
    ASSERT_TRUE(project.SaveFile(file, false));
    EXPECT_EQ(tmp.Read("demo.kpf"), saved);

    // Changed in a way the check sees: written over only when the user
    // says so, and then read again.
    EXPECT_TRUE(messages.texts.empty());
    tmp.Write("demo.kpf", other + "[More]\nKey=1\n");
    messages.answer = Kovra::kIdYes;
    ASSERT_TRUE(project.SaveFile(file, false));
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(Section(file, "Palette2"),
              "Group=Group1\nFlags=0\nSize=2\nEntry0=16711681\nEntry1=8388608\nForeign=kept\n");
    EXPECT_EQ(Section(file, "More"), "Key=1\n");
}

// "Palette05" names id 5: its colours must come from [Palette05], not from a
// stale [Palette5], and the save files them under Palette5.
TEST_F(PaletteProject, SectionSpelledOtherwise) {
    const std::string file = tmp.Write("p.kpf",
                                       "[Group]\nGroup0=G\n"
                                       "[Palette]\nPalette05=Five\nPalette3=Three\npalette03=Again\n"
                                       "[Palette05]\nGroup=Group0\nFlags=4\nSize=1\nEntry0=255\n"
                                       "[Palette5]\nSize=1\nEntry0=16711680\n"
                                       "[Palette3]\nGroup=Group0\nSize=1\nEntry0=3\n"
                                       "[palette03]\nGroup=Group0\nSize=1\nEntry0=33\n");
    ASSERT_TRUE(project.OpenFile(file, false));
    EXPECT_EQ(TreeText(project.Groups()), "p.prj\n  G\n    Five #5\n    Three #3\n    Again #1\n");
    const KoPaletteData* five = project.Table().Find(5);
    EXPECT_EQ(five->Flags(), 4);
    ASSERT_TRUE(five->HasEntries());  // taken at once
    EXPECT_EQ(five->Entry(0).Value(), 255u);
    const KoPaletteData* again = project.Table().Find(1);  // renumbered from 3
    ASSERT_TRUE(again->HasEntries());
    EXPECT_EQ(again->Entry(0).Value(), 33u);
    EXPECT_FALSE(project.Table().Find(3)->HasEntries());

    ASSERT_TRUE(project.SaveFile(file, false));
    EXPECT_EQ(Section(file, "Palette5"), "Group=Group0\nFlags=4\nSize=1\nEntry0=255\n");
    EXPECT_EQ(Section(file, "Palette1"), "Group=Group0\nFlags=0\nSize=1\nEntry0=33\n");
    EXPECT_EQ(Section(file, "Palette"), "Version=1.0\nPalette5=Five\nPalette3=Three\nPalette1=Again\n");
    ASSERT_TRUE(project.OpenFile(file, false));
    for (const auto& [id, value] : {std::pair{5, 255u}, {3, 3u}, {1, 33u}}) {
        KoPaletteData* p = project.Table().Find(id);
        ASSERT_NE(p, nullptr) << id;
        ASSERT_TRUE(p->LoadEntries());
        EXPECT_EQ(p->Entry(0).Value(), value) << id;
    }
}

TEST_F(PaletteProject, GroupsOnOpening) {
    const std::string file =
        tmp.Write("g.kpf",
                  "[Group]\nVersion=1.0\nGroup1=One\nGroup2=Empty\n"
                  "[Palette]\nVersion=1.0\nPalette1=A\nPalette2=B\nPalette3=C\nPalette4=D\n"
                  "Palette6=F\nOther=x\n"
                  "[Palette1]\n"                // no Group: Group0, which [Group] lacks
                  "[Palette2]\nGroup=Group7\n"  // Group7 missing: a Default of its own
                  "[Palette3]\nGroup=Group7\n"  // shares it
                  "[Palette4]\nGroup=Group1\n"
                  "[Palette6]\nGroup=\n");  // dropped
    ASSERT_TRUE(project.OpenFile(file, false));
    EXPECT_EQ(TreeText(project.Groups()),
              "g.prj\n  Default\n    B #2\n    C #3\n  Default\n    A #1\n  One\n    D #4\n  Empty\n");
    EXPECT_EQ(project.Table().Count(), 4);
    EXPECT_TRUE(project.Groups().Root()->Expanded());

    // Move D to the second group and save: groups without palettes go.
    KoPalTree& tree = project.Groups();
    tree.Move(tree.NodeAt(7), tree.Root()->Child(1), 0);
    ASSERT_TRUE(project.SaveFile(file, false));
    EXPECT_EQ(Section(file, "Group"), "Version=1.0\nGroup0=Default\nGroup1=Default\n");
    ASSERT_TRUE(project.OpenFile(file, false));
    EXPECT_EQ(TreeText(project.Groups()),
              "g.prj\n  Default\n    B #2\n    C #3\n  Default\n    D #4\n    A #1\n");
}

// Names longer than the file format keeps are cut on opening, so neither
// the model nor a window ever holds a megabyte of name.
TEST_F(PaletteProject, MegabyteNamesAreCut) {
    const std::string huge(1 << 20, 'N');
    const std::string file =
        tmp.Write("n.kpf", "[Group]\nGroup1=G" + huge + "\n[Palette]\nPalette1=P" + huge +
                               "\n[Palette1]\nGroup=Group1\nSize=1\nEntry0=255\n");
    ASSERT_TRUE(project.OpenFile(file, false));
    const std::string cutGroup = "G" + std::string(254, 'N');
    const std::string cutPalette = "P" + std::string(254, 'N');
    EXPECT_EQ(TreeText(project.Groups()), "n.prj\n  " + cutGroup + "\n    " + cutPalette + " #1\n");
    ASSERT_TRUE(project.SaveFile(file, false));
    EXPECT_EQ(Section(file, "Group"), "Version=1.0\nGroup0=" + cutGroup + "\n");
    EXPECT_EQ(Section(file, "Palette"), "Version=1.0\nPalette1=" + cutPalette + "\n");
}

TEST_F(PaletteProject, DeletedPaletteStaysGone) {
    const std::string file = tmp.Write("demo.kpf", kDemo);
    ASSERT_TRUE(project.OpenFile(file, false));
    KoPalTree& tree = project.Groups();
    KoPalNode* reds = tree.FindData(project.Table().Find(3));
    project.Table().DeletePalette(reds->Data());
    tree.Delete(reds);
    ASSERT_TRUE(project.SaveFile(file, false));
    EXPECT_EQ(Section(file, "Palette"), "Version=1.0\nPalette1=System_Palette\nPalette2=Blues\n");
    EXPECT_NE(Section(file, "Palette3"), "");  // the section stays, unread
    ASSERT_TRUE(project.OpenFile(file, false));
    EXPECT_EQ(project.Table().Find(3), nullptr);
}

TEST_F(PaletteProject, BackupNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/x.kpf", "/a/x.~pf"}, {"/a/p.k", "/a/p.~pf"},   {"/a/p", "/a/p.~pf"},     {"/a/p.", "/a/p.~pf"},
        {"/a/p.kp", "/a/p.~p"},   {"/a.b/p", "/a.b/p.~pf"}, {"/a/P.KPF", "/a/P.~PF"},
    };
    for (const auto& [name, backup] : cases)
        EXPECT_EQ(PaletteBackupName(name), backup) << name;

    const std::string file = tmp.Write("p.k", kDemo);
    ASSERT_TRUE(project.OpenFile(file, false));
    ASSERT_TRUE(project.SaveFile(file, false));
    EXPECT_EQ(tmp.Read("p.~pf"), kDemo);
}

TEST_F(PaletteProject, WriteProtectedBackupStopsTheSave) {
    const std::string file = tmp.Write("demo.kpf", kDemo);
    const std::string backup = tmp.Write("demo.~pf", "old backup");
    chmod(backup.c_str(), 0444);
    ASSERT_TRUE(project.OpenFile(file, false));
    project.Table().Find(3)->Generate(kModeSystem);
    Modify();
    ports.calls.clear();
    EXPECT_FALSE(project.SaveFile(file, false));
    EXPECT_EQ(tmp.Read("demo.kpf"), kDemo);
    EXPECT_EQ(tmp.Read("demo.~pf"), "old backup");
    EXPECT_TRUE(project.Modified());  // still modified
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Unable to write the file '" + file + "'!");
    EXPECT_EQ(messages.flags[0], Kovra::kMbOk | Kovra::kMbIconError);
    EXPECT_FALSE(project.SaveFile(file, true));  // quiet: no box
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(PaletteProject, SaveAsCopiesEverySection) {
    const std::string file = tmp.Write("demo.kpf", kDemo);
    ASSERT_TRUE(project.OpenFile(file, false));
    ports.saveName = tmp / "copy.kpf";
    ASSERT_TRUE(project.SaveFile("", false));
    EXPECT_EQ(project.CurrentFile(), tmp / "copy.kpf");
    EXPECT_EQ(tmp.Read("demo.kpf"), kDemo);  // the old file is not changed
    const std::string copy = tmp / "copy.kpf";
    for (const char* section : {"Palette1", "Palette2", "Palette3", "Tools"})
        EXPECT_EQ(Section(copy, section), Section(file, section)) << section;
    EXPECT_EQ(Section(copy, "Palette"),
              "Version=1.0\nPalette1=System_Palette\nPalette3=Reds\nPalette2=Blues\n");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PaletteProject, SaveAsTheSameFileWritesNothing) {
    std::filesystem::create_directories(tmp / "Proj");
    const std::string file = tmp.Write("Proj/demo.kpf", kDemo);
    symlink(file.c_str(), (tmp / "link.kpf").c_str());
    ASSERT_TRUE(project.OpenFile(file, false));
    project.Table().Find(3)->Generate(kModeOptimal);
    Modify();
    for (const std::string& name :
         {file, tmp / "proj/../Proj/demo.kpf", tmp / "link.kpf", tmp / "PROJ/DEMO.KPF"}) {
        ports.saveName = name;
        ports.calls.clear();
        EXPECT_TRUE(project.SaveFile("", false)) << name;
        EXPECT_EQ(tmp.Read("Proj/demo.kpf"), kDemo) << name;  // neither written nor deleted
        EXPECT_TRUE(project.Modified()) << name;              // still modified
        EXPECT_EQ(project.CurrentFile(), file);
    }
    ports.saveName.reset();  // Cancel
    EXPECT_TRUE(project.SaveFile("", false));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(PaletteProject, SaveAsOfANewProject) {
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    ASSERT_TRUE(project.NewFile(kUntitledName, false));
    std::filesystem::current_path(cwd);
    EXPECT_EQ(project.CurrentFile(), tmp / kUntitledName);
    tmp.Write("x.kpf", "[Palette]\nPalette9=Old\n[Palette9]\nSize=1\n");
    ports.saveName = tmp / "x.kpf";
    ASSERT_TRUE(project.Save());  // untitled: asks for a name
    EXPECT_TRUE(ports.Called("choose"));
    EXPECT_EQ(project.CurrentFile(), tmp / "x.kpf");
    EXPECT_EQ(TreeText(project.Groups()), "x.prj\n  Default\n    System_Palette #1\n");
    EXPECT_EQ(tmp.Read("x.kpf"), Golden("new_project.kpf"));  // the old x.kpf went first
    EXPECT_FALSE(tmp.Exists(kUntitledName));
}

TEST_F(PaletteProject, SaveAsThatFailsKeepsTheProject) {
    const std::string file = tmp.Write("demo.kpf", kDemo);
    ASSERT_TRUE(project.OpenFile(file, false));
    ports.saveName = tmp / "missing/dir/x.kpf";
    EXPECT_FALSE(project.SaveFile("", false));
    EXPECT_EQ(project.CurrentFile(), file);
    EXPECT_EQ(tmp.Read("demo.kpf"), kDemo);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Unable to write the file '" + *ports.saveName + "'!");
}

// A failed Save As onto a write-protected file leaves that file as it was,
// its date too, and the project under its own name, still modified: for an
// opened project and for one never saved.
TEST_F(PaletteProject, SaveAsOntoAProtectedFileLeavesItAsItWas) {
    const std::string ro = tmp.Write("ro.kpf", "[Palette]\nPalette9=Theirs\n");
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, ro.c_str(), past, 0), 0);
    ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
    const std::string file = tmp.Write("demo.kpf", kDemo);
    for (const std::string& name : {file, tmp / kUntitledName}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(name == file ? project.OpenFile(name, false) : project.NewFile(name, false));
        Modify();
        ports.saveName = ro;
        messages.texts.clear();
        EXPECT_FALSE(project.SaveFile("", false));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], "Unable to write the file '" + ro + "'!");
        EXPECT_EQ(tmp.Read("ro.kpf"), "[Palette]\nPalette9=Theirs\n");
        struct stat st {};
        ASSERT_EQ(stat(ro.c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
        EXPECT_EQ(project.CurrentFile(), name);
        EXPECT_TRUE(project.Modified());
        EXPECT_EQ(tmp.Read("demo.kpf"), kDemo);
    }
}

TEST_F(PaletteProject, OpenFailures) {
    tmp.Write("demo.kpf", kDemo);
    ASSERT_TRUE(project.OpenFile(tmp / "demo.kpf", false));
    EXPECT_FALSE(project.OpenFile(tmp / "missing.kpf", false));
    EXPECT_FALSE(project.HasFile());
    EXPECT_TRUE(project.Groups().Empty());
    EXPECT_EQ(project.Table().Count(), 0);
    EXPECT_FALSE(project.OpenFile("", false));
    EXPECT_FALSE(project.OpenFile(tmp.path(), true));  // a folder; quiet
    const std::vector<std::string> expected = {"Unable to open file '" + tmp / "missing.kpf" + "'!",
                                               "Unable to open file '??"
                                               "?'!"};
    EXPECT_EQ(messages.texts, expected);
    EXPECT_FALSE(project.NewFile("", false));
    EXPECT_EQ(messages.texts.back(),
              "Unable to create file '??"
              "?'!");
}

TEST_F(PaletteProject, NewFileKeepsAnExistingFilesPalettes) {
    const std::string file = tmp.Write("demo.kpf", kDemo);
    ASSERT_TRUE(project.NewFile(file, false));
    EXPECT_EQ(TreeText(project.Groups()),
              "demo.prj\n  Default\n    System_Palette #8\n  Basics\n    System_Palette #1\n    Reds #3\n"
              "  Extras\n    Blues #2\n");
    EXPECT_EQ(tmp.Read("demo.kpf"), kDemo);
}

TEST_F(PaletteProject, ResolveAndClose) {
    std::filesystem::create_directories(tmp / "Proj");
    tmp.Write("Proj/Demo.KPF", kDemo);
    EXPECT_EQ(project.ResolveFileName(""), "");
    EXPECT_EQ(project.ResolveFileName(tmp / "proj/demo.kpf"), tmp / "Proj/Demo.KPF");  // stored spelling
    EXPECT_EQ(project.ProjectDir(), tmp / "Proj/");
    EXPECT_EQ(project.ResolveFileName("other.kpf"), tmp / "Proj/other.kpf");  // a bare name: project folder
    EXPECT_EQ(project.ProjectDir(), tmp / "Proj/");

    ASSERT_TRUE(project.OpenFile(tmp / "PROJ/demo.kpf", false));
    EXPECT_EQ(project.CurrentFile(), tmp / "Proj/Demo.KPF");
    Modify();
    project.Screens().Add(nullptr, "demo.prj", kImageProject);
    ports.calls.clear();
    project.CloseFile();
    const std::vector<std::string> closing = {"close editors", "closed", "actions"};
    EXPECT_EQ(ports.calls, closing);
    EXPECT_FALSE(project.Modified());  // the undo stack and both trees go with the project
    EXPECT_TRUE(project.Screens().Empty());
    EXPECT_TRUE(project.Groups().Empty());
    EXPECT_FALSE(project.HasFile());
    EXPECT_EQ(project.ProjectDir(), "");
    EXPECT_TRUE(project.FileDate().Empty());
    EXPECT_EQ(project.GetDefFileName(), "");
    EXPECT_FALSE(project.Save());  // nothing without a file
}

// The file another program wrote after the project was read is not written
// over without a question: No keeps it (no backup either) and the changes;
// Yes saves; a file deleted meanwhile is saved anew without asking.
TEST_F(PaletteProject, ASaveAsksBeforeWritingOverAnotherProgramsFile) {
    // The other text is longer: the file system's clock is coarse, and a
    // rewrite within one of its steps shows only in the size.
    const std::string theirs = std::string(kDemo) + "[Theirs]\nKey=1\n";
    const std::string question =
        "Time/date of the source '" + tmp / "demo.kpf" + "' has changed!\nOverwrite it?";
    struct Case {
        const char* what;
        int answer;
        bool childProcess, deleted;
    };
    const Case cases[] = {
        {"No", Kovra::kIdNo, true, false},
        {"no one answers", Kovra::kIdCancel, false, false},
        {"Yes", Kovra::kIdYes, true, false},
        {"deleted", Kovra::kIdNo, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = tmp.Write("demo.kpf", kDemo);
        unlink((tmp / "demo.~pf").c_str());
        ASSERT_TRUE(project.OpenFile(file, false));
        project.Table().Find(3)->Generate(kModeSystem);
        Modify();
        if (c.deleted) {
            ASSERT_EQ(unlink(file.c_str()), 0);
        } else if (c.childProcess) {
            paltest::OtherProgramWrites(file, theirs);
        } else {
            tmp.Write("demo.kpf", theirs);
        }
        messages.texts.clear();
        messages.flags.clear();
        messages.answer = c.answer;
        const bool saved = project.Save();
        if (c.deleted) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(Section(file, "Palette3").find("Group=Group0\nFlags=0\nSize=32\n"), 0u);
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1u);  // the question, and no failure after No
        EXPECT_EQ(messages.texts[0], question);
        EXPECT_EQ(messages.flags[0], Kovra::kMbYesNo | Kovra::kMbIconQuestion);
        if (c.answer != Kovra::kIdYes) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(tmp.Read("demo.kpf"), theirs);
            EXPECT_FALSE(tmp.Exists("demo.~pf"));
            EXPECT_TRUE(project.Modified());
            // Asked again while the file still differs.
            messages.answer = Kovra::kIdNo;
            EXPECT_FALSE(project.SaveFile(file, true));
            EXPECT_EQ(messages.texts.size(), 2u);
            EXPECT_EQ(tmp.Read("demo.kpf"), theirs);
            continue;
        }
        EXPECT_TRUE(saved);
        EXPECT_FALSE(project.Modified());
        EXPECT_EQ(tmp.Read("demo.~pf"), theirs);
        EXPECT_EQ(Section(file, "Palette3").find("Group=Group0\nFlags=0\nSize=32\n"), 0u);
        // The file as written is the one the next save expects.
        Modify();
        EXPECT_TRUE(project.Save());
        EXPECT_EQ(messages.texts.size(), 1u);
    }
}

TEST_F(PaletteProject, SaveAsksTheActiveWindowFirst) {
    ASSERT_TRUE(project.NewFile(tmp / "s.kpf", false));
    Modify();
    ports.calls.clear();
    ASSERT_TRUE(project.Save());
    const std::vector<std::string> saving = {"store", "actions"};
    EXPECT_EQ(ports.calls, saving);
    EXPECT_FALSE(project.Modified());
}

}  // namespace
