// The task assignment dialog offscreen: the ticks it shows, the file it
// writes on Save only, the mode swap, the close question and a save that
// cannot write.
#include "editors/source/qt/kosrcassigndialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "components/qt/koqtstring.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/source/qt/srcqttest.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;
using Names = std::vector<std::string>;

// Screens are not in number order and tasks are in reverse. The dialog lists them as S1, S2, S3
// and T, U, V, W, and a save must keep the file's own order.
const char* const kDef =
    "[Screen]\nS2=2\nS1=1\nS3=3\n\n"
    "[Task]\n_W=-1\n_V=-1\n_U=-1\n_T=-1\n\n"
    "[UseTask]\nS1=_T,_U\nS2=_U,_V,_T\nS3=_W\n";

class AssignDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Qt application must exist before any widget is built; each test gets a fresh
        // definition file.
        kotest::QtApp();
        srcqttest::PrepareApplication();
        dir.Write("demo.def", kDef);
    }
    std::string Def() const { return dir / "demo.def"; }
    KoTempDir dir;
};

// Names of checked items, in list order.
Names Ticked(QListWidget* list) {
    Names names;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked) names.push_back(KoFromQString(list->item(i)->text()));
    }
    return names;
}

Names Items(QListWidget* list) {
    Names names;
    for (int i = 0; i < list->count(); ++i)
        names.push_back(KoFromQString(list->item(i)->text()));
    return names;
}

// A click on an item's box, as the user makes it.
void Tick(QListWidget* list, const std::string& name, bool tick) {
    // The name must match exactly one item; it is made current before its state changes, in the
    // order a user's click gives.
    const QList<QListWidgetItem*> found = list->findItems(KoToQString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    list->setCurrentItem(found[0]);
    found[0]->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
}

bool OnLeft(TAssignTaskDialog& dialog, QListWidget* list) {
    // The left pane is the splitter's first widget, and the list is searched among its
    // descendants.
    return dialog.Splitter()->widget(0)->isAncestorOf(list);
}

TEST_F(AssignDialogTest, TicksShowAndChangeAssignmentsAndSaveWritesThem) {
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Assignment Task <=> Screen");
    EXPECT_EQ(Items(dialog.ScreenList()), (Names{"S1", "S2", "S3"}));
    EXPECT_EQ(Items(dialog.TaskList()), (Names{"T", "U", "V", "W"}));
    // The mode box holds two entries; index 1 puts tasks on the left.
    EXPECT_EQ(dialog.Assign()->count(), 2);
    EXPECT_TRUE(OnLeft(dialog, dialog.ScreenList()));

    Tick(dialog.ScreenList(), "S1", true);
    Tick(dialog.ScreenList(), "S2", true);
    // With S1 (T,U) and S2 (U,V,T) ticked, only the tasks on both screens are ticked: T and U, not
    // V.
    EXPECT_EQ(Ticked(dialog.TaskList()), (Names{"T", "U"}));
    EXPECT_EQ(KoFromQString(dialog.ScreenHeader()->text()), "Screens");
    // The task header starts with "Tasks (S1" and then names the other ticked screens.
    EXPECT_EQ(KoFromQString(dialog.TaskHeader()->text()).rfind("Tasks (S1", 0), 0u);

    // Ticking W assigns it to both ticked screens; the file itself is not written until Save.
    Tick(dialog.TaskList(), "W", true);
    EXPECT_TRUE(dialog.Model().Modified());
    EXPECT_EQ(dir.Read("demo.def"), kDef);  // nothing before Save

    // Save writes the file and then accepts and hides the dialog. W goes to the end of the S1 and
    // S2 lists, and every other line keeps its order.
    EXPECT_TRUE(dialog.ButtonSaveClick());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dir.Read("demo.def"),
              "[Screen]\nS2=2\nS1=1\nS3=3\n\n"
              "[Task]\n_W=-1\n_V=-1\n_U=-1\n_T=-1\n\n"
              "[UseTask]\nS1=_T,_U,_W\nS2=_U,_V,_T,_W\nS3=_W\n");
}

// A task that [Task] does not list yet, on a screen the user does not
// touch, and a screen that [Screen] does not list: both survive a save.
TEST_F(AssignDialogTest, SaveKeepsEntriesTheListsDoNotShow) {
    const std::string def =
        "[Screen]\nMain=1\nService=2\n\n"
        "[Task]\n_Blink=-1\n_Pump=-1\n\n"
        "[UseTask]\nService=_Count\nMain=_Pump\nGone=_Pump\n";
    dir.Write("demo.def", def);
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.SetInitialScreen("Main");
    dialog.show();
    // Opened on Main, the only ticked task is Pump, the one Main's [UseTask] line names.
    EXPECT_EQ(Ticked(dialog.TaskList()), (Names{"Pump"}));
    Tick(dialog.TaskList(), "Blink", true);
    EXPECT_TRUE(dialog.ButtonSaveClick());
    // Only Main's line changes, with _Blink after _Pump.
    EXPECT_EQ(dir.Read("demo.def"),
              "[Screen]\nMain=1\nService=2\n\n"
              "[Task]\n_Blink=-1\n_Pump=-1\n\n"
              "[UseTask]\nService=_Count\nMain=_Pump,_Blink\nGone=_Pump\n");
}

TEST_F(AssignDialogTest, ModeSwitchSwapsThePanesAndClearsTicks) {
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.show();
    Tick(dialog.ScreenList(), "S3", true);
    Tick(dialog.TaskList(), "T", true);
    dialog.Assign()->setCurrentIndex(1);
    // The switch clears the ticks in both lists; Modified stays true from the earlier tick of T on
    // S3.
    dialog.AssignChange(1);
    EXPECT_TRUE(OnLeft(dialog, dialog.TaskList()));
    EXPECT_EQ(Ticked(dialog.ScreenList()), Names{});
    EXPECT_EQ(Ticked(dialog.TaskList()), Names{});
    EXPECT_TRUE(dialog.Model().Modified());
    Tick(dialog.TaskList(), "T", true);
    // With T ticked on the left, the screens list ticks every screen T stands on; S3 is among them
    // because the assignment made before the switch was kept.
    EXPECT_EQ(Ticked(dialog.ScreenList()), (Names{"S1", "S2", "S3"}));
    EXPECT_EQ(KoFromQString(dialog.TaskHeader()->text()), "Tasks");
    // The headers swap roles: the left one is bare and the right one names the ticked task.
    EXPECT_EQ(KoFromQString(dialog.ScreenHeader()->text()), "Screens (T)");
    dialog.AssignChange(0);
    EXPECT_TRUE(OnLeft(dialog, dialog.ScreenList()));
}

TEST_F(AssignDialogTest, OpenedForATask) {
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.SetInitialTask("U");
    dialog.show();
    // An initial task opens in mode 1 with U ticked and the screens it stands on, S1 and S2,
    // ticked too.
    EXPECT_EQ(dialog.Model().Mode(), 1);
    EXPECT_EQ(dialog.Assign()->currentIndex(), 1);
    EXPECT_TRUE(OnLeft(dialog, dialog.TaskList()));
    EXPECT_EQ(Ticked(dialog.TaskList()), (Names{"U"}));
    EXPECT_EQ(Ticked(dialog.ScreenList()), (Names{"S1", "S2"}));
}

TEST_F(AssignDialogTest, OpenedForAnUnknownScreenTicksNothing) {
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.SetInitialScreen("Nowhere");
    dialog.show();
    // An unknown initial screen still lists all three screens but ticks none.
    EXPECT_EQ(Items(dialog.ScreenList()).size(), 3u);
    EXPECT_EQ(Ticked(dialog.ScreenList()), Names{});
    EXPECT_EQ(Ticked(dialog.TaskList()), Names{});
}

TEST_F(AssignDialogTest, WithoutADefinitionFileNothingShows) {
    TAssignTaskDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.ScreenList()->count(), 0);
    EXPECT_EQ(dialog.TaskList()->count(), 0);
    EXPECT_EQ(dialog.Assign()->count(), 0);
    // With no file there is nothing to save, so Save returns false and the dialog stays open.
    EXPECT_FALSE(dialog.ButtonSaveClick());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AssignDialogTest, CancelOnTheQuestionKeepsTheDialogAndNoLeavesTheFile) {
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.show();
    Tick(dialog.ScreenList(), "S3", true);
    Tick(dialog.TaskList(), "T", true);
    {
        // Cancel answers the close question, whose text is recorded.
        srcqttest::BoxCapture boxes({Kovra::kIdCancel});
        dialog.close();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "Changes have not been saved!\nDo you want to save the changes?");
    }
    EXPECT_TRUE(dialog.isVisible());
    // Cancel keeps both the dialog and the unsaved assignment of T to S3.
    EXPECT_TRUE(dialog.Model().Assigned("S3", "T"));
    {
        srcqttest::BoxCapture boxes({Kovra::kIdNo});
        dialog.close();
    }
    EXPECT_FALSE(dialog.isVisible());
    // No closes the dialog without writing, so the file is as it began.
    EXPECT_EQ(dir.Read("demo.def"), kDef);
}

TEST_F(AssignDialogTest, YesOnTheQuestionSaves) {
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.SetInitialScreen("S3");
    dialog.show();
    Tick(dialog.TaskList(), "V", true);
    srcqttest::BoxCapture boxes({Kovra::kIdYes});
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    // Yes saves before closing, so V follows W on S3.
    EXPECT_NE(dir.Read("demo.def").find("S3=_W,_V\n"), std::string::npos);
}

TEST_F(AssignDialogTest, ASaveThatCannotWriteKeepsTheDialogAndItsChanges) {
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.SetInitialScreen("S3");
    dialog.show();
    Tick(dialog.TaskList(), "V", true);
    // A directory at the file's path makes the write fail.
    std::filesystem::remove(Def());
    std::filesystem::create_directory(Def());
    srcqttest::BoxCapture boxes({Kovra::kIdOk});
    EXPECT_FALSE(dialog.ButtonSaveClick());
    ASSERT_EQ(boxes.texts.size(), 1u);
    // The error names the path; the dialog, its Modified flag and the new assignment all stay for
    // another try.
    EXPECT_EQ(boxes.texts[0], "Unable to write the file '" + Def() + "'!");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Model().Modified());
    EXPECT_TRUE(dialog.Model().Assigned("S3", "V"));
}

TEST_F(AssignDialogTest, ManyScreensShortenTheTaskHeader) {
    // Twelve long screen names and one task, so the header naming all ticked screens grows long.
    std::string def = "[Task]\n_T=-1\n[Screen]\n";
    for (int i = 1; i <= 12; ++i)
        def += "AVeryLongScreenName" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    dir.Write("demo.def", def);
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(Def());
    dialog.show();
    // MarkAll ticks every item of the list it is given.
    dialog.MarkAll(dialog.ScreenList(), true);
    EXPECT_EQ(Ticked(dialog.ScreenList()).size(), 12u);
    const std::string header = KoFromQString(dialog.TaskHeader()->text());
    EXPECT_EQ(header.rfind("Tasks (AVeryLong", 0), 0u) << header;
    // The long header keeps its start and is cut to end in "...)".
    EXPECT_EQ(header.substr(header.size() - 4), "...)") << header;
    // Mark All on the assigning side assigns the task to every screen.
    dialog.MarkAll(dialog.TaskList(), true);
    // Ticking every task on the right assigns T to all twelve ticked screens; screen 7 is checked
    // as one of them.
    EXPECT_TRUE(dialog.Model().Assigned("AVeryLongScreenName7", "T"));
}

TEST_F(AssignDialogTest, LockKeyPanelsShowNoStateOffscreen) {
    TAssignTaskDialog dialog;
    dialog.show();
    // The status bar's labels are gathered in any order; only the "Num:" and "Caps:" captions are
    // looked for.
    const QList<QLabel*> labels = dialog.StatusBar()->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* label : labels)
        texts << label->text();
    EXPECT_TRUE(texts.contains("Num:")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Caps:"));
}

}  // namespace
