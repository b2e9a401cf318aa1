// The code assistant offscreen: the template dialog with fake pickers and
// message boxes answered in place of a user, a task inserted, read back,
// replaced and taken off a screen, a block deleted, a definition file that
// takes no write, and the checks and questions of the dialog.
#include "editors/source/qt/kosrccodetemplatedialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "components/kostringlist.h"
#include "components/qt/koqtstring.h"
#include "components/qt/kostringgrid.h"
#include "editors/common/koinifile.h"
#include "editors/source/model/kosrcassistant.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/qt/kosrceditcontrol.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainport.h"
#include "support/kofilelock.h"
#include "support/kooutputfile.h"
#include "support/textfile.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/source/qt/srcqttest.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;
using Names = std::vector<std::string>;

// A template with a key parameter and a screen parameter. The code between CodeBegin and CodeEnd
// becomes the inserted block, with $TASK$, $TEMPLATE$, $PARAMn$ and $COMMENT$ filled in, as kBlock
// shows for KEY_F1 on Main.
constexpr const char* kKct =
    "[Language]\nENG=1\n\n"
    "[Template]\nGroup=Keys\nDescription.ENG=Key on one screen\nTaskName=Key$PARAM1$\n"
    "Comment.ENG=Key $PARAM1$ on $PARAM2$\n\n"
    "[Param1]\nType=Key\nDescription.ENG=The key\n\n"
    "[Param2]\nType=Screen\nDescription.ENG=The screen\n\n"
    "//{{CodeBegin}}\n"
    "//{{TASK_BEGIN_$TASK$[$TEMPLATE$]($PARAM1$,$PARAM2$)\n"
    "__task $TASK$ {\n"
    "// Description: $COMMENT$\n"
    "  dpy_set_screen(1);\n"
    "}\n"
    "//{{TASK_END_$TASK$}\n"
    "//{{CodeEnd}}\n";

// A second template with only a description and no parameters; it shows in the tree under that
// description.
constexpr const char* kOther = "[Template]\nDescription=Another\n//{{CodeBegin}}\nx\n//{{CodeEnd}}\n";

// Two screens and two tasks, both in @main_kcs; KeyF12's name begins with KeyF1, so a task matched
// by prefix would show up in these tests.
constexpr const char* kDef =
    "[Define]\n__TERMINAL__=750\n\n"
    "[Screen]\nMain=1\nAlarm=2\n\n"
    "[UseTask]\nMain=_KeyF12\nAlarm=_t2\n\n"
    "[Task]\n_KeyF12=-1\n_t2=-1\n\n"
    "[DefineTask]\n@main_kcs=_KeyF12,_t2\n";

// The project after KeyF1 was inserted on Main and numbered 4.
constexpr const char* kDefKeyF1 =
    "[Define]\n__TERMINAL__=750\n\n"
    "[Screen]\nMain=1\nAlarm=2\n\n"
    "[UseTask]\nMain=_KeyF12,_KeyF1\nAlarm=_t2\n\n"
    "[Task]\n_KeyF12=-1\n_t2=-1\n_KeyF1=4\n\n"
    "[TaskComment]\n_KeyF1=Key KEY_F1 on Main\n\n"
    "[DefineTask]\n@main_kcs=_KeyF12,_t2,_KeyF1\n";

// The block the template gives for KEY_F1 on Main: a begin line with the task, template file and
// values, then the body, then the end line.
constexpr const char* kBlock =
    "//{{TASK_BEGIN_KeyF1[key1scr.kct](KEY_F1,Main)\n"
    "__task KeyF1 {\n"
    "// Description: Key KEY_F1 on Main\n"
    "  dpy_set_screen(1);\n"
    "}\n"
    "//{{TASK_END_KeyF1}\n";
// The same task renamed by the key KEY_F2.
constexpr const char* kBlockKeyF2 =
    "//{{TASK_BEGIN_KeyF2[key1scr.kct](KEY_F2,Main)\n"
    "__task KeyF2 {\n"
    "// Description: Key KEY_F2 on Main\n"
    "  dpy_set_screen(1);\n"
    "}\n"
    "//{{TASK_END_KeyF2}\n";

// Gives the form the definition file and project directory that SetUp fills in.
class FakeMain : public KoSrcMainPort {
public:
    std::string defFile;
    std::string projectDir;
    std::string DefFileName() const override { return defFile; }
    std::string ProjectDir() const override { return projectDir; }
};

// One picker request: family, preset and whether an LED rather than a key was asked for.
struct PickerCall {
    KoFamily family;
    std::string preset;
    bool led;
};

class CodeTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        srcqttest::PrepareApplication();
        std::filesystem::create_directories(dir / "lib");
        dir.Write("lib/key1scr.kct", kKct);
        dir.Write("lib/other.kct", kOther);
        dir.Write("demo.def", kDef);
        dir.Write("demo.kft", "[Files]\nmain.kcs=@main_kcs\n");
        main.defFile = dir / "demo.def";
        main.projectDir = dir.path() + "/";
        form.SetMainWindow(&main);
        form.SetProgramDir(dir.path() + "/");
        // The form calls Prepare on each assistant dialog it opens, before the dialog runs.
        form.SetAssistantSetup([this](TCodeTemplateDialog& dialog) { Prepare(dialog); });
    }
    void Prepare(TCodeTemplateDialog& dialog) {
        dialog.SetUserLanguage("ENG");
        // The picker is replaced by a recorder that returns pickAnswer and opens no window.
        dialog.SetPickerQuery([this](KoFamily family, const std::string& preset, bool led) {
            picks.push_back({family, preset, led});
            return pickAnswer;
        });
    }
    // Each Open writes main.kcs anew and loads it into the form.
    void Open(const std::string& bytes) { ASSERT_TRUE(form.LoadFile(dir.Write("main.kcs", bytes))); }
    // The editor control's text is compared byte for byte.
    std::string Text() { return form.GetControl()->Bytes(); }
    // Runs the assistant with `answer` playing the user.
    bool Run(const std::string& screen, const std::string& mode, bool newTask,
             std::function<void(TCodeTemplateDialog*)> answer) {
        // The next dialog opened is handed to answer; if answer leaves it open, it is rejected so
        // CodeAssistant can return.
        srcqttest::AnswerNextDialog([answer](QDialog* dialog) {
            auto* assistant = qobject_cast<TCodeTemplateDialog*>(dialog);
            ASSERT_NE(assistant, nullptr);
            answer(assistant);
            if (assistant->isVisible()) assistant->done(QDialog::Rejected);
        });
        return form.CodeAssistant(screen, mode, newTask);
    }
    std::string Def() const { return dir / "demo.def"; }
    std::string Screen(const std::string& screen) {
        Kovra::KoStringList tasks;
        // The screen's tasks as ReadScreenTasks gives them, without the leading underscore, joined
        // by commas.
        ReadScreenTasks(Def(), screen, &tasks);
        std::string out;
        for (const Kovra::KoStringList::Item& item : tasks)
            out += (out.empty() ? "" : ",") + item.text;
        return out;
    }
    std::string Read(const std::string& section, const std::string& key) {
        const KoMemIniFile ini(Def());
        return ini.ReadString(section, key, "<none>");
    }

    // Declared before form, so the Qt application exists before that widget is built.
    bool app_ = (kotest::QtApp(), true);
    KoTempDir dir;
    FakeMain main;
    TEditorForm form;
    std::vector<PickerCall> picks;
    // The key every picker request answers with unless a test sets another.
    std::string pickAnswer = "KEY_F1";
};

Names Checked(QListWidget* list) {
    Names names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) names.push_back(KoFromQString(list->item(i)->text()));
    return names;
}

void SetCheck(QListWidget* list, const std::string& name, bool checked) {
    const QList<QListWidgetItem*> found = list->findItems(KoToQString(name), Qt::MatchExactly);
    // Exactly one item may match the name.
    ASSERT_EQ(found.size(), 1);
    found[0]->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void SetValue(TCodeTemplateDialog* dialog, int row, const std::string& value) {
    // The parameter is clicked first, so ValueChange sets that parameter's value.
    dialog->ParametersClick(row);
    dialog->ValueChange(value);
}

TEST_F(CodeTemplateTest, InsertReadBackReplaceAndUntickAScreen) {
    Open("int x;\n/* EOF */\n");
    // A new task on Main has only Main ticked, and Insert stays disabled while the root is
    // selected.
    ASSERT_TRUE(Run("Main", "", true, [](TCodeTemplateDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Automatic Code Creation");
        EXPECT_EQ(Checked(d->ScreenList()), Names{"Main"});
        EXPECT_FALSE(d->ButtonCreate()->isEnabled());  // the root is selected
        // TemplateNode is looked up in upper case here and in lower case below, and both find the
        // key template.
        d->SelectTemplate()->setCurrentItem(d->TemplateNode("KEY1SCR.KCT"));
        EXPECT_TRUE(d->ButtonCreate()->isEnabled());
        // Row 0 holds the parameter names, row 2 the values and row 3 the descriptions, one column
        // per parameter.
        EXPECT_EQ(d->Parameters()->Cells(0, 1), "Param2");
        EXPECT_EQ(d->Parameters()->Cells(3, 0), "The key");
        SetValue(d, 1, "KEY_F1");
        SetValue(d, 2, "Main");
        // TaskName Key$PARAM1$ with KEY_F1 gives KeyF1, so the key's KEY_ prefix is dropped in the
        // name.
        EXPECT_EQ(KoFromQString(d->Task()->text()), "KeyF1");
        EXPECT_TRUE(d->ButtonCreateClick());
    }));
    const std::string inserted = std::string("int x;\n\n") + kBlock + "\n/* EOF */\n";
    EXPECT_EQ(Text(), inserted);
    EXPECT_EQ(FindTaskModule(Def(), "KeyF1"), "@main_kcs");
    // The new task is numbered -1 and gets the filled comment; it joins Main after KeyF12, and
    // Alarm keeps only t2.
    EXPECT_EQ(Read("Task", "_KeyF1"), "-1");
    EXPECT_EQ(Read("TaskComment", "_KeyF1"), "Key KEY_F1 on Main");
    EXPECT_EQ(Screen("Main"), "KeyF12,KeyF1");
    EXPECT_EQ(Screen("Alarm"), "t2");

    // Read back with the caret in the block: shown whole, inserted in place.
    form.GoTo(4, 1);
    // The caret on the block's task line reads the block back: the template, both values, the
    // ticked screen and the name. Insert replaces the block with the same text.
    ASSERT_TRUE(Run("", "", false, [](TCodeTemplateDialog* d) {
        EXPECT_TRUE(d->Template().valid);
        ASSERT_NE(d->SelectTemplate()->currentItem(), nullptr);
        EXPECT_EQ(d->SelectTemplate()->currentItem(), d->TemplateNode("key1scr.kct"));
        EXPECT_EQ(d->Parameters()->Cells(2, 0), "KEY_F1");
        EXPECT_EQ(d->Parameters()->Cells(2, 1), "Main");
        EXPECT_EQ(Checked(d->ScreenList()), Names{"Main"});
        EXPECT_EQ(KoFromQString(d->Task()->text()), "KeyF1");
        EXPECT_TRUE(d->Automatic());
        EXPECT_TRUE(d->ButtonCreateClick());
    }));
    EXPECT_EQ(Text(), inserted);

    // Unticking Main takes only KeyF1 off it.
    form.GoTo(3, 1);
    // The caret on the begin line also reads the block.
    ASSERT_TRUE(Run("", "", false, [](TCodeTemplateDialog* d) {
        SetCheck(d->ScreenList(), "Main", false);
        EXPECT_TRUE(d->ButtonCreateClick());
    }));
    EXPECT_EQ(Text(), inserted);
    // Unticking Main removes only KeyF1 from Main; the source and the module entry stay.
    EXPECT_EQ(Screen("Main"), "KeyF12");
    EXPECT_EQ(FindTaskModule(Def(), "KeyF1"), "@main_kcs");
}

TEST_F(CodeTemplateTest, ChangedValueRenamesTheTaskAndReplacesTheBlock) {
    Open(std::string("int x;\n") + kBlock + "/* EOF */\n");
    dir.Write("demo.def", kDefKeyF1);
    ASSERT_EQ(FindTaskModule(Def(), "KeyF1"), "@main_kcs");
    form.GoTo(2, 1);
    ASSERT_TRUE(Run("", "", false, [](TCodeTemplateDialog* d) {
        SetValue(d, 1, "KEY_F2");
        EXPECT_EQ(KoFromQString(d->Task()->text()), "KeyF2");
        EXPECT_TRUE(d->ButtonCreateClick());
    }));
    // The new name reaches the begin, task, comment and end lines of the one block.
    EXPECT_EQ(Text(), std::string("int x;\n") + kBlockKeyF2 + "/* EOF */\n");
    EXPECT_EQ(FindTaskModule(Def(), "KeyF2"), "@main_kcs");
    EXPECT_EQ(FindTaskModule(Def(), "KeyF1"), "");
    // KeyF1's module and [Task] entries are gone.
    EXPECT_EQ(Read("Task", "_KeyF1"), "<none>");
}

// An edited task renamed, put on Alarm and taken off Main: the rename, both
// screens, the comment and the module entry reach the definition file in one
// write under one lock, so a cut leaves all of the insert or none of it.
TEST_F(CodeTemplateTest, OneInsertWritesTheDefinitionFileOnce) {
    Open(std::string("int x;\n") + kBlock + "/* EOF */\n");
    dir.Write("demo.def", kDefKeyF1);
    // One write to another definition file measures how many syncs a single write makes.
    const uint64_t calibration = KoOutputFile::SyncCount();
    ASSERT_TRUE(WriteTaskComment(dir / "other.def", "a", "b"));
    const uint64_t syncsPerWrite = KoOutputFile::SyncCount() - calibration;
    ASSERT_GT(syncsPerWrite, 0u);

    form.GoTo(2, 1);
    const unsigned long locks = KoFileLock::TakenCount();
    const uint64_t syncs = KoOutputFile::SyncCount();
    ASSERT_TRUE(Run("", "", false, [](TCodeTemplateDialog* d) {
        SetValue(d, 1, "KEY_F2");
        SetCheck(d->ScreenList(), "Alarm", true);
        SetCheck(d->ScreenList(), "Main", false);
        EXPECT_TRUE(d->ButtonCreateClick());
    }));
    // The whole insert took one lock and the syncs of one write.
    EXPECT_EQ(KoFileLock::TakenCount() - locks, 1u);
    EXPECT_EQ(KoOutputFile::SyncCount() - syncs, syncsPerWrite);
    // KeyF2 is numbered -1 and moved from Main to Alarm; its comment still says Main, since the
    // screen value was not changed, only the ticks.
    EXPECT_EQ(dir.Read("demo.def"),
              "[Define]\n__TERMINAL__=750\n\n"
              "[Screen]\nMain=1\nAlarm=2\n\n"
              "[UseTask]\nMain=_KeyF12\nAlarm=_t2,_KeyF2\n\n"
              "[Task]\n_KeyF12=-1\n_t2=-1\n_KeyF2=-1\n\n"
              "[TaskComment]\n_KeyF2=Key KEY_F2 on Main\n\n"
              "[DefineTask]\n@main_kcs=_KeyF12,_t2,_KeyF2\n");
}

TEST_F(CodeTemplateTest, NoToTheCloseQuestionLeavesAllButTheTaskNumber) {
    const std::string source = std::string("int x;\n") + kBlock + "/* EOF */\n";
    Open(source);
    // KeyF1 is numbered 4 in the file before the run.
    const std::string def = dir.Write("demo.def", kDefKeyF1);
    std::string before;
    ASSERT_TRUE(KoReadWholeFile(def, before));
    form.GoTo(5, 1);
    srcqttest::BoxCapture boxes({Kovra::kIdNo});
    // Rejecting after a change raises the close question; No is the answer, so nothing is inserted
    // and Run returns false.
    EXPECT_FALSE(Run("", "", false, [](TCodeTemplateDialog* d) {
        // The edited task keeps its key while the dialog is open.
        EXPECT_EQ(d->PreviousTask(), "KeyF1");
        SetValue(d, 1, "KEY_F2");
        d->done(QDialog::Rejected);
    }));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Changes have not been saved!\nDo you want to save the changes?");
    EXPECT_EQ(Text(), source);
    // The record read back is done with: a save fills in no values.
    EXPECT_FALSE(form.Template().valid);
    // With no valid record, placeholders are left as written.
    EXPECT_EQ(form.ExpandPlaceholders("$TASK$"), "$TASK$");
    std::string after;
    ASSERT_TRUE(KoReadWholeFile(def, after));
    // The only change on disk is KeyF1's number going from 4 to -1; the 8 characters of "_KeyF1=4"
    // are swapped to build the expected text.
    before.replace(before.find("_KeyF1=4"), 8, "_KeyF1=-1");
    EXPECT_EQ(after, before);
}

TEST_F(CodeTemplateTest, YesToTheCloseQuestionInserts) {
    Open("int x;\n");
    srcqttest::BoxCapture boxes({Kovra::kIdYes});
    // Rejecting with values set and answering Yes inserts as Insert would, and Run returns true.
    EXPECT_TRUE(Run("Alarm", "", true, [](TCodeTemplateDialog* d) {
        d->SelectTemplate()->setCurrentItem(d->TemplateNode("key1scr.kct"));
        SetValue(d, 1, "KEY_F5");
        SetValue(d, 2, "Alarm");
        d->done(QDialog::Rejected);
    }));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(Text().find("__task KeyF5 {"), std::string::npos);
    EXPECT_EQ(Text().substr(Text().size() - 11), "\n/* EOF */\n");
    EXPECT_EQ(Screen("Alarm"), "t2,KeyF5");
}

TEST_F(CodeTemplateTest, EndLineOfAnotherTaskStartsANewTask) {
    std::string block = kBlock;
    // The 14 characters of the end line now name KeyF9, so the KeyF1 begin line has no end of its
    // own.
    block.replace(block.find("TASK_END_KeyF1"), 14, "TASK_END_KeyF9");
    Open("int x;\n" + block);
    form.GoTo(3, 1);
    const size_t caret = form.GetControl()->CaretOffset();
    // No record is read: there is no previous task, and the tree starts at the root as for a new
    // task.
    EXPECT_FALSE(Run("", "", false, [](TCodeTemplateDialog* d) {
        EXPECT_FALSE(d->Template().valid);
        EXPECT_TRUE(d->PreviousTask().empty());
        EXPECT_EQ(d->SelectTemplate()->currentItem(), d->SelectTemplate()->topLevelItem(0));
    }));
    // A cancelled run leaves the caret where it was.
    EXPECT_EQ(form.GetControl()->CaretOffset(), caret);
}

TEST_F(CodeTemplateTest, DeleteTaskRemovesOnlyItsOwnBlockAndEntries) {
    Open(
        "int x;\n"
        "//{{TASK_BEGIN_t12[x.kct]()\n__task t12 {\n}\n//{{TASK_END_t12}\n"
        "//{{TASK_BEGIN_t1[x.kct]()\n__task t1 {\n}\n//{{TASK_END_t1}\n"
        "/* EOF */\n");
    dir.Write("demo.def",
              "[Screen]\nMain=1\n\n[UseTask]\nMain=_t12,_t1\n\n[Task]\n_t12=-1\n_t1=-1\n\n"
              "[TaskComment]\n_t1=one\n_t12=twelve\n\n[DefineTask]\n@main_kcs=_t12,_t1\n");
    // t3 has no block, so DeleteTask returns false.
    EXPECT_FALSE(form.DeleteTask("t3"));
    // Only t1's block goes, not t12's, although its name starts with t1; a blank line is left in
    // its place.
    ASSERT_TRUE(form.DeleteTask("t1"));
    EXPECT_EQ(Text(),
              "int x;\n"
              "//{{TASK_BEGIN_t12[x.kct]()\n__task t12 {\n}\n//{{TASK_END_t12}\n"
              "\n/* EOF */\n");
    EXPECT_EQ(Screen("Main"), "t12");
    EXPECT_EQ(FindTaskModule(Def(), "t12"), "@main_kcs");
    EXPECT_EQ(FindTaskModule(Def(), "t1"), "");
    // t12 keeps its comment and module entry, and t1's [Task] key is gone.
    EXPECT_EQ(Read("TaskComment", "_t12"), "twelve");
    EXPECT_EQ(Read("Task", "_t1"), "<none>");
}

TEST_F(CodeTemplateTest, DeleteTaskRefusesABlockOfAnotherTask) {
    // The definition of t1 stands inside t12's block.
    Open("//{{TASK_BEGIN_t12[x.kct]()\n__task t1 {\n}\n//{{TASK_END_t12}\n");
    // The block around t1's definition is t12's, so DeleteTask finds no block of t1 and changes
    // nothing.
    EXPECT_FALSE(form.DeleteTask("t1"));
    EXPECT_EQ(Text(), "//{{TASK_BEGIN_t12[x.kct]()\n__task t1 {\n}\n//{{TASK_END_t12}\n");
}

// The definition file's bytes and time, to the nanosecond.
struct FileState {
    std::string bytes;
    struct timespec mtime {};
    // Equal only if the bytes and the modification time match to the nanosecond, so rewriting the
    // same bytes still counts as a change.
    bool operator==(const FileState& o) const {
        return bytes == o.bytes && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

FileState StateOf(const std::string& path) {
    FileState state;
    EXPECT_TRUE(KoReadWholeFile(path, state.bytes)) << path;
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    state.mtime = st.st_mtim;
    return state;
}

// An insert the definition file cannot take (here: write-protected) is told
// by the write-error message naming the file, and the source gets no block,
// so that the same Insert works once the file can be written.
TEST_F(CodeTemplateTest, AnInsertTheDefinitionFileCannotTakeLeavesTheSourceAsItWas) {
    // Each case runs twice, with the file read-only and then writable, and the same answer must
    // fail the first time and insert the second time.
    const struct {
        const char* name;
        std::string source;
        const char* def;
        int line;  // the caret's line; 0: a new task
        std::function<void(TCodeTemplateDialog*)> answer;
        std::string inserted;  // the source once the file takes it
    } cases[] = {
        {"a new task", "int x;\n/* EOF */\n", kDef, 0,
         [](TCodeTemplateDialog* d) {
             d->SelectTemplate()->setCurrentItem(d->TemplateNode("key1scr.kct"));
             SetValue(d, 1, "KEY_F1");
             SetValue(d, 2, "Main");
             EXPECT_TRUE(d->ButtonCreateClick());
         },
         std::string("int x;\n\n") + kBlock + "\n/* EOF */\n"},
        {"an edited task renamed", std::string("int x;\n") + kBlock + "/* EOF */\n", kDefKeyF1, 2,
         [](TCodeTemplateDialog* d) {
             SetValue(d, 1, "KEY_F2");
             EXPECT_TRUE(d->ButtonCreateClick());
         },
         std::string("int x;\n") + kBlockKeyF2 + "/* EOF */\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.source);
        dir.Write("demo.def", c.def);
        // The state is taken after the chmod, so the comparison sees only what the run does.
        ASSERT_EQ(chmod(Def().c_str(), 0444), 0);
        const FileState def = StateOf(Def());
        if (c.line) form.GoTo(c.line, 1);
        {
            srcqttest::BoxCapture boxes({Kovra::kIdOk});
            // A line of 0 marks a new task, so newTask is true only in that case.
            EXPECT_FALSE(Run("Main", "", c.line == 0, c.answer));
            // The write error is the only box shown.
            EXPECT_EQ(boxes.texts, Names{"Unable to write the file '" + Def() + "'!"});
        }
        EXPECT_EQ(Text(), c.source);
        // The source is unchanged and not marked modified, and the definition file keeps its bytes
        // and its time.
        EXPECT_FALSE(form.GetModified());
        EXPECT_TRUE(StateOf(Def()) == def);

        ASSERT_EQ(chmod(Def().c_str(), 0644), 0);
        // The caret is set again before the second run.
        if (c.line) form.GoTo(c.line, 1);
        srcqttest::BoxCapture none({Kovra::kIdOk});
        EXPECT_TRUE(Run("Main", "", c.line == 0, c.answer));
        // A writable file raises no box.
        EXPECT_TRUE(none.texts.empty());
        EXPECT_EQ(Text(), c.inserted);
        // The comment key follows the task name: KeyF1 for the new task, KeyF2 for the rename.
        EXPECT_EQ(Read("TaskComment", c.line ? "_KeyF2" : "_KeyF1"),
                  c.line ? "Key KEY_F2 on Main" : "Key KEY_F1 on Main");
    }
}

// The window's other writes of the definition file: a deleted task whose
// entries cannot be removed keeps its block, and an edited task left without
// Insert whose number cannot be reset is told.
TEST_F(CodeTemplateTest, OtherWritesTheDefinitionFileCannotTakeAreTold) {
    const std::string source = std::string("int x;\n") + kBlock + "/* EOF */\n";
    Open(source);
    dir.Write("demo.def", kDefKeyF1);
    ASSERT_EQ(chmod(Def().c_str(), 0444), 0);
    const FileState def = StateOf(Def());
    const std::string error = "Unable to write the file '" + Def() + "'!";
    {
        srcqttest::BoxCapture boxes({Kovra::kIdOk});
        // A delete that cannot write the file shows the error and keeps the block.
        EXPECT_FALSE(form.DeleteTask("KeyF1"));
        EXPECT_EQ(boxes.texts, Names{error});
        EXPECT_EQ(Text(), source);
    }
    {
        form.GoTo(2, 1);
        // No answers the close question, then Ok answers the error raised when KeyF1's number
        // cannot be reset to -1.
        srcqttest::BoxCapture boxes({Kovra::kIdNo, Kovra::kIdOk});
        EXPECT_FALSE(Run("", "", false, [](TCodeTemplateDialog* d) {
            SetValue(d, 1, "KEY_F2");
            d->done(QDialog::Rejected);
        }));
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[1], error);
        EXPECT_EQ(Text(), source);
    }
    // Neither attempt touched the read-only file.
    EXPECT_TRUE(StateOf(Def()) == def);
}

class CodeTemplateDialogTest : public CodeTemplateTest {
protected:
    void SetUp() override {
        CodeTemplateTest::SetUp();
        // This dialog is built directly, so the file and template directory are set by hand, and
        // it gets the same language and picker as the form's dialogs.
        dialog.SetDefinitionFile(Def());
        dialog.SetTemplateDir(dir / "lib");
        Prepare(dialog);
    }
    TCodeTemplateDialog dialog;
};

TEST_F(CodeTemplateDialogTest, ChecksTellWhatIsMissing) {
    dialog.show();
    srcqttest::BoxCapture boxes({Kovra::kIdOk});
    // The text of the latest box, or an empty string before any box.
    const auto last = [&boxes] { return boxes.texts.empty() ? std::string() : boxes.texts.back(); };

    dialog.Task()->setText("X");
    // Each failed check shows one box: no template, the root with no file, a name with "?", a
    // missing file, then each undefined parameter.
    dialog.SelectTemplate()->setCurrentItem(nullptr);
    EXPECT_FALSE(dialog.ButtonCreateClick());
    EXPECT_EQ(last(), "No template selected!\nSelect a template from the list!");
    dialog.SelectTemplate()->setCurrentItem(dialog.SelectTemplate()->topLevelItem(0));
    dialog.Task()->setText("X");
    EXPECT_FALSE(dialog.ButtonCreateClick());
    EXPECT_EQ(last(), "Template is not assigned to a file!");
    dialog.SelectTemplate()->setCurrentItem(dialog.TemplateNode("key1scr.kct"));
    dialog.Task()->setText("Key???");
    EXPECT_FALSE(dialog.ButtonCreateClick());
    EXPECT_EQ(last(), "Task name is not set!\nReplace question marks by a valid identifier!");
    // The file goes after the template was selected, so the error comes from reading it at Insert.
    std::filesystem::remove(dir / "lib/key1scr.kct");
    dialog.Task()->setText("X");
    EXPECT_FALSE(dialog.ButtonCreateClick());
    EXPECT_EQ(last(), "Unable to open file '" + dir.path() + "/lib/key1scr.kct' from template!");
    // The code is read before the values are checked.
    dir.Write("lib/key1scr.kct", kKct);
    EXPECT_FALSE(dialog.ButtonCreateClick());
    // Parameters are checked in number order: 1 fails first, then 2 once 1 holds KEY_F1.
    EXPECT_EQ(last(), "Undefined parameter!\nDefine an entry for the parameter '1'!");
    SetValue(&dialog, 1, "KEY_F1");
    dialog.Task()->setText("X");
    EXPECT_FALSE(dialog.ButtonCreateClick());
    EXPECT_EQ(last(), "Undefined parameter!\nDefine an entry for the parameter '2'!");
    // Six boxes, one per failed check, and the dialog stays open.
    EXPECT_EQ(boxes.texts.size(), 6u);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(CodeTemplateDialogTest, TreeIsSortedAndGroupedAndOtherTemplateAsks) {
    dialog.show();
    QTreeWidgetItem* root = dialog.SelectTemplate()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), "Templates");
    // Two children under Templates, sorted by text: Another, then Keys, which holds the key
    // template's description.
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), "Another");
    EXPECT_EQ(root->child(1)->text(0), "Keys");
    EXPECT_EQ(root->child(1)->child(0)->text(0), "Key on one screen");

    // With a template loaded, another one is taken only after a Yes.
    dialog.Template().templateFile = "key1scr.kct";
    srcqttest::BoxCapture boxes({Kovra::kIdNo, Kovra::kIdYes});
    QTreeWidgetItem* before = dialog.SelectTemplate()->currentItem();
    dialog.SelectTemplate()->setCurrentItem(dialog.TemplateNode("other.kct"));
    // No keeps the old selection and leaves the dialog unmodified; Yes takes the other template
    // and marks it modified.
    EXPECT_EQ(dialog.SelectTemplate()->currentItem(), before);
    EXPECT_FALSE(dialog.Modified());
    dialog.SelectTemplate()->setCurrentItem(dialog.TemplateNode("other.kct"));
    EXPECT_EQ(dialog.SelectTemplate()->currentItem(), dialog.TemplateNode("other.kct"));
    EXPECT_TRUE(dialog.Modified());
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0].substr(0, 35), "Selecting a new template will delet");
}

TEST_F(CodeTemplateDialogTest, KeyModeOpensThePickerAndInsertReadsTheCode) {
    pickAnswer = "KEY_F3";
    // In key mode the picker opens after the show.
    dialog.SetMode("key");
    dialog.show();
    // The posted row selections run after the show.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // One request, with F750 from __TERMINAL__=750, the KEY_F1 preset and a key rather than an
    // LED; its KEY_F3 answer fills the value and the name KeyF3.
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].family, KoFamily::F750);
    EXPECT_EQ(picks[0].preset, "KEY_F1");
    EXPECT_FALSE(picks[0].led);
    EXPECT_EQ(dialog.Parameters()->Cells(2, 0), "KEY_F3");
    EXPECT_EQ(KoFromQString(dialog.Task()->text()), "KeyF3");
    // The record stays invalid until Insert reads the template's code.
    EXPECT_FALSE(dialog.Template().valid);
    SetValue(&dialog, 2, "Main");
    EXPECT_TRUE(dialog.ButtonCreateClick());
    EXPECT_TRUE(dialog.Template().valid);
    EXPECT_EQ(dialog.Template().task, "KeyF3");
    // Insert fills the record with the task, the values in parameter order, the comment with its
    // placeholders unfilled and the code as the template holds it.
    EXPECT_EQ(dialog.Template().params, (Names{"KEY_F3", "Main"}));
    EXPECT_EQ(dialog.Template().comment, "Key $PARAM1$ on $PARAM2$");
    EXPECT_EQ(dialog.Template().code.substr(0, 24), "//{{TASK_BEGIN_$TASK$[$T");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Insert hands the rename and the screens' ticks to the caller, which writes
// them with the comment and the module entry; the dialog writes nothing, and
// the renamed task is not numbered anew on the close.
TEST_F(CodeTemplateDialogTest, InsertHandsTheRenameAndTheTicksToTheCaller) {
    const std::string def = dir.Write("demo.def", kDefKeyF1);
    // ReadTaskBlock at line index 2, inside the block, gives KeyF1's record as the form would read
    // it.
    dialog.Template() = ReadTaskBlock(KoSplitLines(kBlock), 2).record;
    ASSERT_TRUE(dialog.Template().valid);
    dialog.show();
    SetValue(&dialog, 1, "KEY_F2");
    SetCheck(dialog.ScreenList(), "Alarm", true);
    SetCheck(dialog.ScreenList(), "Main", false);
    EXPECT_TRUE(dialog.ButtonCreateClick());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const KoTaskInsert& insert = dialog.Insertion();
    EXPECT_EQ(insert.task, "KeyF2");
    // The rename is handed on as the new task and the name it replaces.
    EXPECT_EQ(insert.previousTask, "KeyF1");
    Names ticks;
    for (const KoScreenTick& tick : insert.screens)
        ticks.push_back(tick.screen + (tick.ticked ? "+" : "-"));
    // The ticks come as Alarm added and Main removed.
    EXPECT_EQ(ticks, (Names{"Alarm+", "Main-"}));
    // Comment and module are left for the caller to fill, and the file still numbers KeyF1 4.
    EXPECT_EQ(insert.comment, "");
    EXPECT_EQ(insert.module, "");
    EXPECT_EQ(dir.Read("demo.def"), kDefKeyF1);
}

TEST_F(CodeTemplateDialogTest, TypedNameStaysWhenValuesChange) {
    dialog.show();
    dialog.SelectTemplate()->setCurrentItem(dialog.TemplateNode("key1scr.kct"));
    SetValue(&dialog, 1, "KEY_F4");
    EXPECT_EQ(KoFromQString(dialog.Task()->text()), "KeyF4");
    dialog.Task()->setText("");
    // An empty name refuses a leading digit and takes letters.
    EXPECT_FALSE(dialog.TaskKeyPress('1'));
    EXPECT_TRUE(dialog.TaskKeyPress('M'));
    EXPECT_TRUE(dialog.TaskKeyPress('y'));
    // A typed name turns Automatic off.
    EXPECT_FALSE(dialog.Automatic());
    SetValue(&dialog, 1, "KEY_F6");
    // Once typed, the name stays when a value changes.
    EXPECT_EQ(KoFromQString(dialog.Task()->text()), "My");
}

}  // namespace

namespace {

TEST_F(CodeTemplateDialogTest, APickedKeyLandsInTheRowThePickerWasOpenedFor) {
    dialog.show();
    dialog.SelectTemplate()->setCurrentItem(dialog.TemplateNode("key1scr.kct"));
    SetValue(&dialog, 2, "Main");
    // A row change is still pending when the picker runs its own event loop.
    dialog.SetPickerQuery([this](KoFamily family, const std::string& preset, bool led) {
        picks.push_back({family, preset, led});
        QCoreApplication::processEvents();
        return std::string("KEY_F7");
    });
    // Parameter 1, the key, is clicked, and a selection of parameter 2 is posted before the value
    // button opens the picker.
    dialog.ParametersClick(1);
    dialog.PostSelectRow(2, false);
    dialog.ValueButtonClick();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_FALSE(picks[0].led);
    // The key lands in parameter 1's value cell, the one the picker was opened for, and parameter
    // 2 keeps Main.
    EXPECT_EQ(dialog.Parameters()->Cells(2, 0), "KEY_F7");
    EXPECT_EQ(dialog.Parameters()->Cells(2, 1), "Main");
    EXPECT_EQ(KoFromQString(dialog.Task()->text()), "KeyF7");
    // The value editor moved on to the second row and still shows its value.
    EXPECT_EQ(KoFromQString(dialog.Value()->currentText()), "Main");
}

}  // namespace
