// The document's life: names, New, Open and Close with the save prompt, the
// File commands and the recently used files, and reloading on activation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <string>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovarpaths.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::Shape;
using kotest::TestVarView;

// An INI text with one group, Drives, holding one variable, Speed, at data word 100; once opened,
// the group tree shows it as "plant.prj| Drives|  Speed|".
const char* const kVars =
    "[Group]\nGroup0=Drives\n\n[Variable]\nVariable1=Speed\n\n[Variable1]\nDataword=100\nIO=32\nType=0\n\n";
// The text-list file beside plant.kvf, with the list Modes under the group Lists; the activation
// test later replaces it to check that it is read again.
const char* const kTexts = "[Group]\nGroup0=Lists\n\n[Textlist]\nTextlist4=Modes\n\n[Textlist4]\n0=Manual\n\n";

// Keeps the access time and moves only the modification time forward by the given seconds, with
// microseconds dropped; one hour forward is enough for Activate to see a changed date without the
// test having to wait.
void MoveDate(const std::string& file, int seconds) {
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
    const timeval times[2] = {{st.st_atime, 0}, {st.st_mtime + seconds, 0}};
    ASSERT_EQ(utimes(file.c_str(), times), 0);
}

// Puts plant.kvf and plant.ktf side by side in a temporary directory, and builds a document that
// reports through the test view; boxes, answers, dialogs and fronts are all read and fed through
// that view.
struct Life {
    Life() {
        dir.Write("plant.kvf", kVars);
        dir.Write("plant.ktf", kTexts);
    }
    // Full path of a file in the fixture's directory.
    std::string File(const std::string& name) const { return dir / name; }
    // Opens plant.kvf and records one change.
    void OpenChanged() {
        ASSERT_TRUE(doc.OpenFile(File("plant.kvf"), false));
        // One pushed undo item is enough for the document to count as changed, so New, Open, Close
        // and the prompt all ask before dropping it.
        ASSERT_TRUE(doc.PushUndo(doc.NewUndoItem(kUndoModify)));
    }
    // The exact question the view must show before changes are dropped; it names the full path of
    // the open file.
    std::string SaveQuestion() const {
        return "The file '" + File("plant.kvf") + "' was modified!\nDo you want to save the changes?";
    }

    KoTempDir dir;
    TestVarView view;
    // Declared after view, so the view already exists when the document keeps its pointer to it.
    KoVarDocument doc{&view};
};

// A failed open still closes what was open before: the trees, the variables, the undo stack and
// the project directory are all cleared, and no earlier document is kept.
TEST(VarLife, OpeningAMissingFileLeavesNoDocument) {
    Life life;
    // The development shell's project file would name plant.kvf.
    life.dir.Write("plant.kop", "");
    life.OpenChanged();
    EXPECT_FALSE(life.doc.OpenFile(life.File("none.kvf"), false));
    EXPECT_EQ(life.view.boxes.back(), "Unable to open file '" + life.File("none.kvf") + "'!");
    EXPECT_FALSE(life.doc.HasDocument());
    EXPECT_EQ(life.doc.GetProjectDir(), "");
    EXPECT_EQ(life.doc.Groups().NodeCount(), 0);
    EXPECT_EQ(life.doc.Screens().NodeCount(), 0);
    EXPECT_EQ(life.doc.Texts().NodeCount(), 0);
    EXPECT_EQ(life.doc.GetVariableTable().Count(), 0);
    EXPECT_TRUE(life.doc.GetUndoStack().Empty());
    // A save without document writes nothing.
    EXPECT_FALSE(life.doc.FileSave());
    // A save makes plant.~vf, as the prompt test shows, so its absence proves that nothing was
    // written.
    EXPECT_FALSE(life.dir.Exists("plant.~vf"));
}

// A full path is kept as given and sets the project directory with a trailing slash; the variable
// file then comes from the first project file by name, and "a.KOP" is taken before "b.kop" despite
// its upper-case extension.
TEST(VarLife, ResolvingANameFindsTheProjectFile) {
    KoTempDir dir;
    dir.Write("b.kop", "");
    dir.Write("a.KOP", "");
    dir.Write("a.kvf", "");
    dir.Write("b.kvf", "");
    KoVarDocument doc;
    EXPECT_EQ(doc.ResolveFileName(""), "");
    EXPECT_EQ(doc.ResolveFileName(dir / "x.kvf"), dir / "x.kvf");
    EXPECT_EQ(doc.GetProjectDir(), dir.path() + "/");
    // The first project file by name, with its variable file beside it.
    EXPECT_EQ(doc.GetVarFileName(), dir / "a.kvf");
    // A bare name lies in the project directory.
    EXPECT_EQ(doc.ResolveFileName("y.kvf"), dir / "y.kvf");

    // Here a.kop has no a.kvf beside it, and b.kvf beside it does not count, so the variable file
    // name stays empty.
    KoTempDir other;
    other.Write("a.kop", "");
    other.Write("b.kvf", "");
    KoVarDocument none;
    none.ResolveFileName(other / "x.kvf");
    EXPECT_EQ(none.GetVarFileName(), "");
}

// Cancel makes FileNew return false after exactly one question, and the view is brought to the
// front once; the file name and the pending undo item stay.
TEST(VarLife, NewAndOpenWithTheSavePrompt) {
    Life life;
    life.OpenChanged();
    EXPECT_EQ(Shape(life.doc.Groups()), "plant.prj| Drives|  Speed|");
    // File New asks first; Cancel keeps the document.
    life.view.answers = {kIdCancel};
    EXPECT_FALSE(life.doc.FileNew());
    EXPECT_EQ(life.view.boxes, std::vector<std::string>{life.SaveQuestion()});
    EXPECT_EQ(life.view.fronts, 1);
    EXPECT_EQ(life.doc.GetVarFileName(), life.File("plant.kvf"));
    EXPECT_FALSE(life.doc.GetUndoStack().Empty());
    // No: an empty untitled document in the project's folder.
    life.view.answers = {kIdNo};
    EXPECT_TRUE(life.doc.FileNew());
    EXPECT_EQ(NameOf(life.doc.GetVarFileName()), "untitled.kvf");
    EXPECT_EQ(Shape(life.doc.Groups()), "untitled.prj|");
    EXPECT_EQ(Shape(life.doc.Texts()), "untitled.prj|");
    EXPECT_TRUE(life.doc.GetUndoStack().Empty());
    // Without changes nothing is asked.
    life.view.boxes.clear();
    // The open dialog returns this name; the document was unchanged, so no box appears, and the
    // opened file becomes the only recent entry.
    life.view.openNames = {life.File("plant.kvf")};
    EXPECT_TRUE(life.doc.FileOpen());
    EXPECT_TRUE(life.view.boxes.empty());
    EXPECT_EQ(life.view.dialogs.back(), "open KOVRA Variable File (*.kvf)|*.kvf");
    EXPECT_EQ(life.doc.RecentFiles().Entries(), std::vector<std::string>{life.File("plant.kvf")});
    // Save on an untitled document asks for a name.
    ASSERT_TRUE(life.doc.NewFile(life.File("untitled.kvf"), true));
    life.view.dialogs.clear();
    EXPECT_TRUE(life.doc.FileSave());
    EXPECT_EQ(life.view.dialogs, std::vector<std::string>{"save kvf KOVRA Variable File (*.kvf)|*.kvf"});
}

// Open Recent asks like Open: Cancel keeps the file and its single undo item, and No opens the
// other file.
TEST(VarLife, RecentFileWithCancelKeepsTheDocument) {
    Life life;
    life.dir.Write("other.kvf", kVars);
    life.OpenChanged();
    life.view.answers = {kIdCancel};
    EXPECT_FALSE(life.doc.OpenRecentFile(life.File("other.kvf")));
    EXPECT_EQ(life.doc.GetVarFileName(), life.File("plant.kvf"));
    EXPECT_EQ(life.doc.GetUndoStack().Count(), 1);
    life.view.answers = {kIdNo};
    EXPECT_TRUE(life.doc.OpenRecentFile(life.File("other.kvf")));
    EXPECT_EQ(life.doc.GetVarFileName(), life.File("other.kvf"));
}

// Twelve files are added, newest first; adding f5 again moves it to the front rather than
// repeating it. After trimming, f3 is the last entry, so nine remain: f5, f11 down to f6, then f4
// and f3. The same list is stored in the settings under the recent-files key.
TEST(VarLife, RecentFilesNewestFirstWithoutRepeats) {
    KoVarSettings settings;
    KoRecentFiles recent(&settings);
    for (int i = 0; i < 12; ++i)
        recent.Add("/p/f" + std::to_string(i) + ".kvf");
    recent.Add("/p/f5.kvf");
    const std::vector<std::string> entries = recent.Entries();
    ASSERT_EQ(entries.size(), KoRecentFiles::kMaxEntries);
    EXPECT_EQ(entries[0], "/p/f5.kvf");
    EXPECT_EQ(entries[1], "/p/f11.kvf");
    EXPECT_EQ(entries.back(), "/p/f3.kvf");
    EXPECT_EQ(settings.ReadList(KoRecentFiles::kKey), entries);
}

// After No, a second prompt asks nothing and still returns true. CloseQuery asks anyway, and
// Cancel leaves closing false; a new undo item makes the prompt due again, and Yes saves, empties
// the undo stack and clears prompting.
TEST(VarLife, NoToTheDeferredPromptHoldsUntilTheNextChange) {
    Life life;
    life.OpenChanged();
    life.view.answers = {kIdNo};
    EXPECT_TRUE(life.doc.PromptSaveChanges());
    EXPECT_EQ(life.view.boxes.size(), 1u);
    EXPECT_TRUE(life.doc.PromptSaveChanges());
    EXPECT_EQ(life.view.boxes.size(), 1u);
    // Closing still asks.
    life.view.answers = {kIdCancel};
    EXPECT_FALSE(life.doc.CloseQuery());
    EXPECT_EQ(life.view.boxes.size(), 2u);
    EXPECT_FALSE(life.doc.closing);
    // The next change makes the prompt due again; Yes saves.
    ASSERT_TRUE(life.doc.PushUndo(life.doc.NewUndoItem(kUndoModify)));
    life.view.answers = {kIdYes};
    EXPECT_TRUE(life.doc.PromptSaveChanges());
    EXPECT_EQ(life.view.boxes.size(), 3u);
    EXPECT_TRUE(life.doc.GetUndoStack().Empty());
    EXPECT_TRUE(life.dir.Exists("plant.~vf"));
    EXPECT_FALSE(life.doc.prompting);
}

TEST(VarLife, AFailedSaveAtThePromptKeepsTheDocumentOpen) {
    Life life;
    life.OpenChanged();
    // A directory put in place of plant.kvf makes the write at the close prompt fail.
    ASSERT_EQ(rename(life.File("plant.kvf").c_str(), life.File("gone.kvf").c_str()), 0);
    ASSERT_EQ(mkdir(life.File("plant.kvf").c_str(), 0755), 0);
    life.view.answers = {kIdYes};
    // Yes at the close prompt tries to save; since the save fails, CloseFile returns false, shows
    // the write error, and leaves the document open with its undo item.
    EXPECT_FALSE(life.doc.CloseFile());
    EXPECT_EQ(life.view.boxes.back(), "Unable to write the file '" + life.File("plant.kvf") + "'!");
    EXPECT_TRUE(life.doc.HasDocument());
    EXPECT_EQ(life.doc.GetUndoStack().Count(), 1);
}

// The text list is read again silently, and a file without a group section lands under Default.
// The variable file asks first: No keeps the document, and the next activation asks again. Yes
// reloads, and after that the dates match, so nothing more is asked.
TEST(VarLife, ActivationReloadsWhatChangedOnDisk) {
    Life life;
    ASSERT_TRUE(life.doc.OpenFile(life.File("plant.kvf"), true));
    life.doc.Activate();
    EXPECT_TRUE(life.view.boxes.empty());
    // The text-list file changed: read again without asking.
    life.dir.Write("plant.ktf", "[Textlist]\nTextlist5=Units\n");
    MoveDate(life.File("plant.ktf"), 3600);
    life.doc.Activate();
    EXPECT_EQ(Shape(life.doc.Texts()), "plant.prj| Default|  Units|");
    // The variable file changed: asked; No keeps the document and asks again.
    MoveDate(life.File("plant.kvf"), 3600);
    life.view.answers = {kIdNo};
    life.doc.Activate();
    ASSERT_EQ(life.view.boxes.size(), 1u);
    EXPECT_EQ(life.view.boxes[0],
              "Time/date of the source '" + life.File("plant.kvf") + "' has changed!\nReload?");
    life.view.answers = {kIdYes};
    life.doc.Activate();
    EXPECT_EQ(life.view.boxes.size(), 2u);
    life.doc.Activate();
    EXPECT_EQ(life.view.boxes.size(), 2u);
    // A hidden window checks nothing.
    MoveDate(life.File("plant.kvf"), 3600);
    // With the view not shown, Activate skips the date check, so even a moved date brings no
    // question.
    life.view.shown = false;
    life.doc.Activate();
    EXPECT_EQ(life.view.boxes.size(), 2u);
}

// Lists made since the document was loaded stay when there is no text-list
// file yet.
TEST(VarLife, ActivationKeepsNewListsWithoutTextListFile) {
    Life life;
    // With the text-list file gone, the list made below exists only in memory; the check is that
    // activation keeps it rather than reloading an empty state over it.
    ASSERT_EQ(unlink(life.File("plant.ktf").c_str()), 0);
    ASSERT_TRUE(life.doc.OpenFile(life.File("plant.kvf"), true));
    // Asking for the lines of an unknown list by name, with id -1, creates that list; a negative
    // result would mean it failed.
    ASSERT_GE(life.doc.GetTextListLines(-1, "Colours", "=", nullptr), 0);
    EXPECT_EQ(Shape(life.doc.Texts()), "plant.prj| Default|  Colours|");
    life.doc.Activate();
    EXPECT_EQ(Shape(life.doc.Texts()), "plant.prj| Default|  Colours|");
}

// The test page takes the message pane lines, so that the check can see the pane cleared along
// with the messages.
TEST(VarLife, CloseDocumentDropsEverything) {
    Life life;
    kotest::TestEditorPage page;
    life.view.page = &page;
    life.OpenChanged();
    ASSERT_TRUE(life.doc.AddMessage("line", nullptr));
    // CloseDocument also resets the file date, all four trees and the last text-list id to 0.
    life.doc.CloseDocument();
    EXPECT_FALSE(life.doc.HasDocument());
    EXPECT_TRUE(life.doc.VarFileDate().Empty());
    EXPECT_TRUE(life.doc.Messages().empty());
    EXPECT_TRUE(life.view.paneLines.empty());
    for (KoTreeView view : {KoTreeView::Groups, KoTreeView::Screens, KoTreeView::Variables, KoTreeView::Texts})
        EXPECT_EQ(life.doc.Tree(view).NodeCount(), 0);
    EXPECT_EQ(life.doc.GetTextTable().GetLastTxtLstId(), 0);
}

}  // namespace
