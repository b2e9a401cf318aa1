// The variable file and its neighbours: the three loaders with their date
// check, the save through the "~" backups and Save As.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovartreerules.h"
#include "support/textfile.h"
#include "tests/editors/variables/varproject.h"
#include "tests/kit/otherprogram.h"
#include "tests/kit/renamecut.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::SectionText;
using kotest::Shape;
using kotest::TestVarView;

// A variable section of the file: group key, data word, type.
std::string Section(int id, const std::string& group, int dataWord, int type) {
    std::string text = "[Variable" + std::to_string(id) + "]\n";
    if (!group.empty()) text += group + "\n";
    return text + "Dataword=" + std::to_string(dataWord) +
           "\nIO=32\nRecord=0\nColoring=0\nType=" + std::to_string(type) + "\n\n";
}

// Moves the file's modification time by `seconds`, beyond the two-second
// steps of the remembered dates.
void Touch(const std::string& file, int seconds) {
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
    timeval times[2] = {{st.st_atime, 0}, {st.st_mtime + seconds, 0}};
    ASSERT_EQ(utimes(file.c_str(), times), 0);
}

// A document over a temporary folder holding the project "plant".
struct Project {
    Project() {
        dir.Write("plant.def", "; hand-made\n[Screen]\nMain=1\n[UseVariable]\nMain=Variable1\n");
        dir.Write("plant.kvf",
                  "[Default]\nVersion=1.0\nVarLastId=2\n\n[Group]\nVersion=1.0\nGroup0=Drives\n\n"
                  "[Variable]\nVersion=1.0\nVariable1=Speed\nVariable2=Level\n\n" +
                      Section(1, "Group=Group0", 100, 0) + Section(2, "Group=Group0", 101, 1) +
                      "[Variable2]\nParam0=6\n");
        dir.Write("plant.ktf",
                  "[Default]\nLastTxtLstId=4\nHighestTxtLstId=255\n\n[Group]\nGroup0=Lists\n\n"
                  "[Textlist]\nTextlist4=Modes\n\n[Textlist4]\nGroup=Group0\nAuto=0\n0=Manual\n1=Auto\n\n");
    }
    bool Open() { return doc.OpenFile(File("plant.kvf"), true); }
    std::string File(const std::string& name) const { return dir / name; }
    KoVariable* Variable(const std::string& name) {
        KoVarNode* node = FindVariableNode(&doc.Groups(), name);
        return node ? node->Variable() : nullptr;
    }

    KoTempDir dir;
    TestVarView view;
    KoVarDocument doc{&view};
};

TEST(VarFile, GroupsTheFileDoesNotNameGetDefaultNodes) {
    KoTempDir dir;
    dir.Write("odd.kvf",
              "[Group]\nVersion=1.0\nGroup1=Named\n\n"
              "[Variable]\nVersion=1.0\nVar3=Lost\nVariable1=NoKey\nVariable2=Seven\nVariable3=Nine\n"
              "Variable4=Empty\nVariable5=AlsoSeven\nVariable6=InNamed\n\n" +
                  Section(1, "", 100, 0) + Section(2, "Group=Group7", 101, 0) +
                  Section(3, "Group=Group9", 102, 0) + Section(4, "Group=", 103, 0) +
                  Section(5, "Group=Group7", 104, 0) + Section(6, "Group=Group1", 105, 0));
    TestVarView view;
    KoVarDocument doc(&view);
    ASSERT_TRUE(doc.OpenFile(dir / "odd.kvf", true));
    // Each key without a node gets its own "Default" node, inserted first;
    // a variable without group is dropped, and so are "Version" and Var3.
    EXPECT_EQ(Shape(doc.Groups()),
              "odd.prj| Default|  Nine| Default|  Seven|  AlsoSeven| Default|  NoKey| Named|  InNamed|");
    EXPECT_EQ(doc.GetVariableTable().Count(), 5);
    // No definition file: the 16-bit terminal, and no screens.
    EXPECT_EQ(doc.GetTerminalClass(), kClass16);
    EXPECT_EQ(doc.GetTerminalModel(), 750);
    EXPECT_EQ(Shape(doc.Screens()), "odd.prj|");
    EXPECT_EQ(Shape(doc.Variables()), "odd.prj| Nine| Seven| AlsoSeven| NoKey| InNamed|");
    EXPECT_EQ(Shape(doc.Texts()), "odd.prj|");
}

// Names longer than the files keep are cut on opening: the group, the
// variable and the text list each hold their first 255 characters.
TEST(VarFile, MegabyteNamesAreCut) {
    const std::string huge(1 << 20, 'n');
    KoTempDir dir;
    dir.Write("big.kvf", "[Group]\nVersion=1.0\nGroup0=G" + huge +
                             "\n\n[Variable]\nVersion=1.0\nVariable1=V" + huge + "\n\n" +
                             Section(1, "Group=Group0", 100, 0));
    dir.Write("big.ktf", "[Group]\nGroup0=L" + huge + "\n\n[Textlist]\nTextlist4=T" + huge +
                             "\n\n[Textlist4]\nGroup=Group0\nAuto=0\n0=Manual\n\n");
    TestVarView view;
    KoVarDocument doc(&view);
    ASSERT_TRUE(doc.OpenFile(dir / "big.kvf", true));
    const std::string tail(254, 'n');
    EXPECT_EQ(Shape(doc.Groups()), "big.prj| G" + tail + "|  V" + tail + "|");
    EXPECT_EQ(Shape(doc.Texts()), "big.prj| L" + tail + "|  T" + tail + "|");
}

TEST(VarFile, LoadersReadOnlyWhenTheDateChanged) {
    Project p;
    ASSERT_TRUE(p.Open());
    EXPECT_EQ(Shape(p.doc.Screens()), "plant.prj| Main|  Speed|");
    EXPECT_EQ(Shape(p.doc.Texts()), "plant.prj| Lists|  Modes|");
    const KoVarNode* screens = p.doc.Screens().Root();
    const KoVarNode* groups = p.doc.Groups().Root();
    // Another text under the same date is not read again.
    struct stat st {};
    ASSERT_EQ(stat(p.File("plant.def").c_str(), &st), 0);
    p.dir.Write("plant.def", "[Screen]\nOther=1\n");
    const timeval same[2] = {{st.st_atime, 0}, {st.st_mtime, 0}};
    ASSERT_EQ(utimes(p.File("plant.def").c_str(), same), 0);
    p.doc.BuildCrossReference();
    p.doc.LoadVarFile();
    EXPECT_EQ(p.doc.Screens().Root(), screens);
    EXPECT_EQ(p.doc.Groups().Root(), groups);
    EXPECT_EQ(Shape(p.doc.Screens()), "plant.prj| Main|  Speed|");
    // A changed date: read again.
    Touch(p.File("plant.def"), 3600);
    p.doc.BuildCrossReference();
    EXPECT_EQ(Shape(p.doc.Screens()), "plant.prj| Other|");
    EXPECT_EQ(Shape(p.doc.Variables()), "plant.prj| Speed| Level|");
    // A file whose date cannot be read is read (as empty) every time.
    ASSERT_EQ(unlink(p.File("plant.ktf").c_str()), 0);
    p.doc.LoadTextFile();
    EXPECT_EQ(Shape(p.doc.Texts()), "plant.prj|");
}

TEST(VarFile, SaveWritesTheThreeFilesInTreeOrder) {
    Project p;
    ASSERT_TRUE(p.Open());
    // A second group without variables, and Level moved to the front.
    KoVarNode* drives = p.doc.Groups().Root()->FirstChild();
    KoVarNode* empty = p.doc.Groups().Add(p.doc.Groups().Root(), "Empty", kNodeGroup);
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(MoveTreeNode(FindVariableNode(&p.doc.Groups(), "Level"), drives));
    ASSERT_TRUE(p.doc.SaveFile(p.File("plant.kvf"), false));
    EXPECT_TRUE(p.view.boxes.empty());

    KoMemIniFile vars(p.File("plant.kvf"));
    EXPECT_EQ(SectionText(vars, "Group"), "Version=1.0|Group0=Drives");
    EXPECT_EQ(SectionText(vars, "Variable"), "Version=1.0|Variable2=Level|Variable1=Speed");
    EXPECT_EQ(SectionText(vars, "Variable2"),
              "Group=Group0|Dataword=101|IO=32|Record=0|Coloring=0|Type=1|Param0=6|Index=-1");
    // The definition file keeps its comment and gains the variables.
    EXPECT_EQ(
        p.dir.Read("plant.def"),
        "; hand-made\n[Screen]\nMain=1\n[UseVariable]\nMain=Variable1\n\n[Variable]\nLevel=-1\nSpeed=-1\n");
    KoMemIniFile texts(p.File("plant.ktf"));
    EXPECT_EQ(SectionText(texts, "Textlist"), "Version=1.0|Textlist4=Modes");
    EXPECT_EQ(SectionText(texts, "Textlist4"), "Group=Group0|Auto=0|0=Manual|1=Auto");
    // The backups hold the files as they were.
    EXPECT_EQ(p.dir.Read("plant.~ef"), "; hand-made\n[Screen]\nMain=1\n[UseVariable]\nMain=Variable1\n");
    EXPECT_TRUE(p.dir.Exists("plant.~vf"));
    EXPECT_TRUE(p.dir.Exists("plant.~tf"));

    // The empty group is gone after the next load.
    ASSERT_TRUE(p.Open());
    EXPECT_EQ(Shape(p.doc.Groups()), "plant.prj| Drives|  Level|  Speed|");
    // Saved files are not read again on their own account.
    EXPECT_FALSE(p.doc.VarFileDate().Empty());
}

// A failed save leaves every file as it was and keeps what was not saved:
// the text-list edits, the changed and stored flags, the undo stack.
TEST(VarFile, FailedSaveRestoresTheFilesAndKeepsTheChanges) {
    Project p;
    ASSERT_TRUE(p.Open());
    KoTextList* list = p.doc.GetTextTable().GetList(4);
    ASSERT_NE(list, nullptr);
    list->SetText(2, "Remote");
    KoVariable* speed = p.Variable("Speed");
    speed->SetChanged(true);
    auto fresh = std::make_unique<KoVariable>();
    fresh->SetType(0);
    fresh->SetName("Fresh");
    fresh->SetDataWord(110, false);
    KoVariable* added = p.doc.GetVariableTable().AddVariable(std::move(fresh));
    ASSERT_NE(added, nullptr);
    p.doc.Groups().Add(p.doc.Groups().Root()->FirstChild(), "Fresh", kNodeVariable)->SetVariable(added);
    auto item = p.doc.NewUndoItem(kUndoInsert);
    ASSERT_TRUE(p.doc.PushUndo(std::move(item)));
    const std::string def = p.dir.Read("plant.def");
    const std::string ktf = p.dir.Read("plant.ktf");

    // The variable file cannot be written: its name is taken by a folder.
    ASSERT_EQ(rename(p.File("plant.kvf").c_str(), p.File("moved.kvf").c_str()), 0);
    ASSERT_EQ(mkdir(p.File("plant.kvf").c_str(), 0755), 0);
    EXPECT_FALSE(p.doc.SaveFile(p.File("plant.kvf"), false));
    ASSERT_EQ(p.view.boxes.size(), 1u);
    EXPECT_EQ(p.view.boxes[0], "Unable to write the file '" + p.File("plant.kvf") + "'!");
    EXPECT_EQ(p.dir.Read("plant.def"), def);
    EXPECT_EQ(p.dir.Read("plant.ktf"), ktf);
    EXPECT_EQ(p.doc.GetTextTable().FindList(4), list);
    EXPECT_EQ(list->GetText(2), "Remote");
    EXPECT_TRUE(speed->IsChanged());
    EXPECT_FALSE(added->IsStored());
    EXPECT_EQ(p.doc.GetUndoStack().Count(), 1);

    // Once the file can be written, the same save succeeds.
    ASSERT_EQ(rmdir(p.File("plant.kvf").c_str()), 0);
    ASSERT_EQ(rename(p.File("moved.kvf").c_str(), p.File("plant.kvf").c_str()), 0);
    EXPECT_TRUE(p.doc.SaveFile(p.File("plant.kvf"), true));
    EXPECT_FALSE(speed->IsChanged());
    EXPECT_TRUE(added->IsStored());
    EXPECT_TRUE(p.doc.GetUndoStack().Empty());
    EXPECT_EQ(p.doc.GetTextTable().FindList(4), nullptr);
    EXPECT_EQ(SectionText(KoMemIniFile(p.File("plant.ktf")), "Textlist4"),
              "Auto=0|0=Manual|1=Auto|2=Remote|Group=Group0");
}

TEST(VarFile, FailedSaveOfANewProjectLeavesNoFiles) {
    KoTempDir dir;
    TestVarView view;
    KoVarDocument doc(&view);
    ASSERT_TRUE(doc.NewFile(dir / "new.kvf", true));
    ASSERT_EQ(mkdir((dir / "new.kvf").c_str(), 0755), 0);
    EXPECT_FALSE(doc.SaveFile(dir / "new.kvf", true));
    EXPECT_FALSE(dir.Exists("new.ktf"));
    EXPECT_FALSE(dir.Exists("new.def"));
}

TEST(VarFile, SaveAsCopiesWhatWasNeverLoadedAndOpensTheNewFile) {
    Project p;
    ASSERT_TRUE(p.Open());
    p.view.saveNames = {p.File("copy.kvf")};
    EXPECT_TRUE(p.doc.SaveFile(std::string(), false));
    EXPECT_EQ(p.view.dialogs, std::vector<std::string>{"save kvf KOVRA Variable File (*.kvf)|*.kvf"});
    EXPECT_EQ(p.doc.GetVarFileName(), p.File("copy.kvf"));
    // Parameters and text lists that were never loaded reach the new files.
    EXPECT_EQ(KoMemIniFile(p.File("copy.kvf")).ReadString("Variable2", "Param0", "-"), "6");
    EXPECT_EQ(SectionText(KoMemIniFile(p.File("copy.ktf")), "Textlist4"),
              "Group=Group0|Auto=0|0=Manual|1=Auto");
    EXPECT_EQ(Shape(p.doc.Groups()), "copy.prj| Drives|  Speed|  Level|");
    EXPECT_TRUE(p.dir.Exists("copy.def"));

    // Cancelled: nothing is written, and that is no failure.
    EXPECT_TRUE(p.doc.SaveFile(std::string(), false));
    EXPECT_TRUE(p.view.boxes.empty());
}

TEST(VarFile, SaveAsUnderTheCurrentNameSaves) {
    Project p;
    ASSERT_TRUE(p.Open());
    p.Variable("Speed")->SetDataWord(120, true);
    ASSERT_TRUE(p.doc.PushUndo(p.doc.NewUndoItem(kUndoModify, kChangeDataWord)));
    p.view.saveNames = {p.File("plant.kvf")};
    EXPECT_TRUE(p.doc.FileSaveAs());
    EXPECT_EQ(KoMemIniFile(p.File("plant.kvf")).ReadString("Variable1", "Dataword", "-"), "120");
    EXPECT_TRUE(p.doc.GetUndoStack().Empty());
    EXPECT_EQ(p.doc.RecentFiles().Entries(), std::vector<std::string>{p.File("plant.kvf")});
}

// Save As onto a symbolic link to the open file saves the file it leads to:
// the text lists and the names go to that file's own companions, none to
// companions named after the link.
TEST(VarFile, SaveAsOntoALinkToTheOpenFileSavesItsTarget) {
    Project p;
    ASSERT_TRUE(p.Open());
    ASSERT_EQ(symlink("plant.kvf", p.File("alias.kvf").c_str()), 0);
    p.Variable("Speed")->SetDataWord(120, true);
    ASSERT_TRUE(p.doc.PushUndo(p.doc.NewUndoItem(kUndoModify, kChangeDataWord)));
    KoTextList* list = p.doc.GetTextTable().GetList(4);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->AddText(), 2);
    p.view.saveNames = {p.File("alias.kvf")};
    EXPECT_TRUE(p.doc.FileSaveAs());
    EXPECT_TRUE(p.view.boxes.empty());
    EXPECT_EQ(p.doc.GetVarFileName(), p.File("plant.kvf"));
    EXPECT_EQ(KoMemIniFile(p.File("plant.kvf")).ReadString("Variable1", "Dataword", "-"), "120");
    EXPECT_EQ(SectionText(KoMemIniFile(p.File("plant.ktf")), "Textlist4"),
              "Auto=0|0=Manual|1=Auto|2=|Group=Group0");
    EXPECT_EQ(KoMemIniFile(p.File("plant.def")).ReadString("Variable", "Speed", "-"), "-1");
    EXPECT_FALSE(p.dir.Exists("alias.ktf"));
    EXPECT_FALSE(p.dir.Exists("alias.def"));
    struct stat st {};
    ASSERT_EQ(lstat(p.File("alias.kvf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A definition or text-list file that is a device or a FIFO is never read:
// opening the project is refused with the open message naming it.
TEST(VarFile, OpenRefusesCompanionsThatAreNoFiles) {
    for (const char* companion : {"plant.def", "plant.ktf"}) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(companion) + (fifo ? " FIFO" : " /dev/zero"));
            Project p;
            const std::string file = p.File(companion);
            ASSERT_EQ(unlink(file.c_str()), 0);
            ASSERT_EQ(fifo ? mkfifo(file.c_str(), 0644) : symlink("/dev/zero", file.c_str()), 0);
            p.view.boxes.clear();
            EXPECT_FALSE(p.doc.OpenFile(p.File("plant.kvf"), false));
            EXPECT_FALSE(p.doc.HasDocument());
            ASSERT_EQ(p.view.boxes.size(), 1u);
            EXPECT_EQ(p.view.boxes[0], "Unable to open file '" + file + "'!");
        }
    }
}

// Another program rewrites the file, as a build or an editor saves.
void OtherProgramWrites(const std::string& file, const std::string& text) {
    ASSERT_TRUE(KoOtherProgramWrites(file, text)) << file;
}

// A file of the document that another program wrote after it was read is
// not written over without a question: No (or no answer) writes none of the
// three files, makes no backup and keeps the changes; Yes saves; a file
// deleted meanwhile, or a change the user kept at the reload question, is
// saved without asking.
TEST(VarFile, ASaveAsksBeforeWritingOverAnotherProgramsFile) {
    enum class Other { Writes, WritesInPlace, Deletes, WritesAndReloadNo };
    struct Case {
        const char* what;
        const char* file;  // the file the other program changes
        Other other;
        int answer;
    };
    const Case cases[] = {
        {"build numbered the variables, No", "plant.kvf", Other::Writes, kIdNo},
        {"variable file, no one answers", "plant.kvf", Other::WritesInPlace, kIdCancel},
        {"text-list file, No", "plant.ktf", Other::Writes, kIdNo},
        {"variable file, Yes", "plant.kvf", Other::Writes, kIdYes},
        {"text-list file, Yes", "plant.ktf", Other::WritesInPlace, kIdYes},
        {"variable file deleted", "plant.kvf", Other::Deletes, kIdNo},
        {"kept at the reload question", "plant.kvf", Other::WritesAndReloadNo, kIdNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project p;
        ASSERT_TRUE(p.Open());
        p.Variable("Speed")->SetDataWord(120, true);
        ASSERT_TRUE(p.doc.PushUndo(p.doc.NewUndoItem(kUndoModify, kChangeDataWord)));
        // The other text is longer than the old one: the file system's clock
        // is coarse, and a rewrite within one of its steps shows only in the
        // size.
        const std::string file = p.File(c.file);
        const std::string theirs = p.dir.Read(c.file) + "[Theirs]\nIndex=7\n";
        if (c.other == Other::Deletes) {
            ASSERT_EQ(unlink(file.c_str()), 0);
        } else if (c.other == Other::WritesInPlace) {
            p.dir.Write(c.file, theirs);
        } else {
            OtherProgramWrites(file, theirs);
        }
        if (c.other == Other::WritesAndReloadNo) {
            Touch(file, 3600);  // a date the activation sees
            p.view.answers = {kIdNo};
            p.doc.Activate();
            ASSERT_EQ(p.view.boxes.size(), 1u);
            EXPECT_EQ(p.view.boxes[0], "Time/date of the source '" + file + "' has changed!\nReload?");
            p.view.boxes.clear();
        }
        const std::string before[] = {p.dir.Read("plant.kvf"), p.dir.Read("plant.ktf"),
                                      p.dir.Read("plant.def")};
        p.view.answers = {c.answer};
        const bool saved = p.doc.FileSave();
        const std::string speed = KoMemIniFile(p.File("plant.kvf")).ReadString("Variable1", "Dataword", "-");
        if (c.other == Other::Deletes || c.other == Other::WritesAndReloadNo) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(p.view.boxes.empty());
            EXPECT_EQ(speed, "120");
            continue;
        }
        ASSERT_EQ(p.view.boxes.size(), 1u);  // the question, and no failure after No
        EXPECT_EQ(p.view.boxes[0], "Time/date of the source '" + file + "' has changed!\nOverwrite it?");
        if (c.answer != kIdYes) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(p.dir.Read(c.file), theirs);
            EXPECT_EQ(p.dir.Read("plant.kvf"), before[0]);
            EXPECT_EQ(p.dir.Read("plant.ktf"), before[1]);
            EXPECT_EQ(p.dir.Read("plant.def"), before[2]);
            for (const char* backup : {"plant.~vf", "plant.~tf", "plant.~ef"})
                EXPECT_FALSE(p.dir.Exists(backup)) << backup;
            EXPECT_EQ(p.doc.GetUndoStack().Count(), 1);
            // Asked again while the file still differs.
            p.view.answers = {kIdNo};
            EXPECT_FALSE(p.doc.SaveFile(p.File("plant.kvf"), true));
            EXPECT_EQ(p.view.boxes.size(), 2u);
            EXPECT_EQ(p.dir.Read(c.file), theirs);
            continue;
        }
        EXPECT_TRUE(saved);
        EXPECT_EQ(speed, "120");
        EXPECT_TRUE(p.doc.GetUndoStack().Empty());
        // The files as written are the ones the next save expects.
        EXPECT_TRUE(p.doc.FileSave());
        EXPECT_EQ(p.view.boxes.size(), 1u);
    }
}

// A text-list file another program rewrote is read again on activation
// without asking. A save then writes over it without asking too, unless
// lists read before are still held: written back, they would replace the
// other program's texts, so the save asks.
TEST(VarFile, TextListsHeldOverAReloadAskBeforeTheSave) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "a list held" : "no list held");
        Project p;
        ASSERT_TRUE(p.Open());
        if (held) ASSERT_NE(p.doc.GetTextTable().GetList(4), nullptr);
        const std::string theirs =
            "[Default]\nLastTxtLstId=5\nHighestTxtLstId=255\n\n[Group]\nGroup0=Lists\n\n"
            "[Textlist]\nTextlist4=Modes\nTextlist5=Units\n\n[Textlist4]\nGroup=Group0\nAuto=0\n0=Hand\n\n"
            "[Textlist5]\nGroup=Group0\n0=mm\n\n";
        OtherProgramWrites(p.File("plant.ktf"), theirs);
        Touch(p.File("plant.ktf"), 3600);  // a date the activation sees
        p.doc.Activate();
        EXPECT_EQ(Shape(p.doc.Texts()), "plant.prj| Lists|  Modes|  Units|");
        EXPECT_TRUE(p.view.boxes.empty());
        p.view.answers = {kIdNo};
        const bool saved = p.doc.FileSave();
        if (!held) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(p.view.boxes.empty());
            EXPECT_EQ(SectionText(KoMemIniFile(p.File("plant.ktf")), "Textlist4"),
                      "Group=Group0|Auto=0|0=Hand");
            continue;
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(p.view.boxes.size(), 1u);
        EXPECT_EQ(p.view.boxes[0],
                  "Time/date of the source '" + p.File("plant.ktf") + "' has changed!\nOverwrite it?");
        EXPECT_EQ(p.dir.Read("plant.ktf"), theirs);
    }
}

TEST(VarFile, ADeletedVariableLeavesTheFileWithTheSave) {
    Project p;
    ASSERT_TRUE(p.Open());
    ASSERT_TRUE(p.doc.DeleteTreeNode(FindVariableNode(&p.doc.Groups(), "Level")));
    ASSERT_TRUE(p.doc.SaveFile(p.File("plant.kvf"), true));
    KoMemIniFile vars(p.File("plant.kvf"));
    EXPECT_FALSE(vars.SectionExists("Variable2"));
    EXPECT_EQ(SectionText(vars, "Variable"), "Version=1.0|Variable1=Speed");
}

// What a save may not change when it fails: the bytes, the file itself and
// its date.
struct FileState {
    std::string bytes;
    ino_t inode = 0;
    timespec modified{};
};

FileState StateOf(const std::string& file) {
    FileState state;
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || !KoReadWholeFile(file, state.bytes)) return state;
    state.inode = st.st_ino;
    state.modified = st.st_mtim;
    return state;
}

// A failed save changes no file, not even a date: the window then sees no
// change on disk, keeps the unsaved work with its undo history, and the next
// save, once the cause is gone, writes it. The three files all change with
// the save, so a refused rename comes after others that worked.
TEST(VarFile, AFailedSaveChangesNoFileNorItsDate) {
    struct Case {
        const char* name;
        bool readOnlyTexts;  // the text-list file is write-protected
        const char* refused;  // the file whose rename into place is refused
    };
    const Case cases[] = {{"read-only text-list file", true, ""},
                          {"rename of the text-list file refused", false, "plant.ktf"},
                          {"rename of the definition file refused", false, "plant.def"}};
    const char* const files[] = {"plant.kvf", "plant.ktf", "plant.def"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p;
        // Dates well before now, beyond the steps of the remembered dates.
        for (const char* file : files)
            Touch(p.File(file), -100);
        ASSERT_TRUE(p.Open());
        KoTextList* list = p.doc.GetTextTable().GetList(4);
        ASSERT_NE(list, nullptr);
        list->SetText(2, "Remote");
        ASSERT_TRUE(p.doc.DeleteTreeNode(FindVariableNode(&p.doc.Groups(), "Level")));
        const int undo = p.doc.GetUndoStack().Count();
        FileState before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = StateOf(p.File(files[i]));
        if (c.readOnlyTexts) ASSERT_EQ(chmod(p.File("plant.ktf").c_str(), 0444), 0);
        {
            const kotest::KoRenameRefusal refusal(*c.refused ? p.File(c.refused) : std::string());
            EXPECT_FALSE(p.doc.SaveFile(p.File("plant.kvf"), false));
            EXPECT_EQ(refusal.Refused(), *c.refused != '\0');
        }
        ASSERT_EQ(p.view.boxes.size(), 1u);
        EXPECT_EQ(p.view.boxes[0], "Unable to write the file '" + p.File("plant.kvf") + "'!");
        for (int i = 0; i < 3; ++i) {
            const FileState after = StateOf(p.File(files[i]));
            EXPECT_EQ(after.bytes, before[i].bytes) << files[i];
            EXPECT_EQ(after.inode, before[i].inode) << files[i];
            EXPECT_EQ(after.modified.tv_sec, before[i].modified.tv_sec) << files[i];
            EXPECT_EQ(after.modified.tv_nsec, before[i].modified.tv_nsec) << files[i];
        }

        // Back from another program: no question, the work is still there.
        p.doc.Activate();
        EXPECT_EQ(p.view.boxes.size(), 1u);
        EXPECT_EQ(p.doc.GetUndoStack().Count(), undo);
        EXPECT_EQ(FindVariableNode(&p.doc.Groups(), "Level"), nullptr);

        ASSERT_EQ(chmod(p.File("plant.ktf").c_str(), 0644), 0);
        EXPECT_TRUE(p.doc.SaveFile(p.File("plant.kvf"), false));
        EXPECT_FALSE(KoMemIniFile(p.File("plant.kvf")).SectionExists("Variable2"));
        EXPECT_EQ(KoMemIniFile(p.File("plant.ktf")).ReadString("Textlist4", "2", "-"), "Remote");
    }
}

}  // namespace
