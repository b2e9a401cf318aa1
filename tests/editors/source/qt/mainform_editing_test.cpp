// The source editor's main window with sources opened from disk, offscreen:
// the language's templates and auto-replace list in an opened source and
// Editor Options keeping them, the code assistant of the menu, the tool
// button and the editor's item writing a new task whatever tree node is
// selected, the position panel following the caret, a save over a source
// another program changed, a failed Save As and a settings file that cannot
// be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/common/qt/kotreemodel.h"
#include "editors/source/model/kosrcmain.h"
#include "editors/source/model/kosrcsettings.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrceditcontrol.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainform.h"
#include "support/koprofile.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/source/qt/srcqttest.h"
#include "tests/kit/tempdir.h"

using namespace KoSrcEdt;
namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders first, so fixtures can write into folders that do not exist
// yet; an existing file is truncated, and the temporary stream closes the file at the end of the
// statement, before any later line reads it.
void WriteAll(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the file as raw bytes; a file that cannot be opened yields an empty string rather than an
// error.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One screen, Main, uses task _t1, which the module @main_kcs defines; the companion file written
// in SetUp maps main.kcs to that module, and this is what puts the t1 node under the task tree's
// root.
constexpr const char* kDef =
    "[Define]\n__TERMINAL__=750\n\n"
    "[Screen]\nMain=1\n\n"
    "[UseTask]\nMain=_t1\n\n"
    "[Task]\n_t1=-1\n\n"
    "[DefineTask]\n@main_kcs=_t1\n";

class SrcMainEditingTest : public ::testing::Test {
protected:
    // XDG_CONFIG_HOME is set before KoConfigDir is first asked, so the settings folder created
    // here and written by Editor Options lies under the test's temporary folder; it is created up
    // front because the tests read and chmod files inside it.
    void SetUp() override {
        srcqttest::PrepareApplication();
        setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
        fs::create_directories(KoConfigDir());
        project_ = dir_.path() + "/p/";
        WriteAll(project_ + "demo.kop", "");
        WriteAll(project_ + "demo.def", kDef);
        WriteAll(project_ + "demo.kft", "[Files]\nmain.kcs=@main_kcs\n");
        // Six text lines and a trailing newline, so the caret can reach a seventh, empty line;
        // ThePositionPanelFollowsTheCaret counts on exactly this layout.
        WriteAll(project_ + "main.kcs", "void main()\n{\n}\n\nint a;\nint b;\n");
        form_ = std::make_unique<TMainForm>();
        // The frame query always answers true, so the window's frame watch never finds the frame
        // gone and never closes the window during a test.
        form_->SetFrameQuery([] { return true; });
    }
    void TearDown() override {
        // Hooks are cleared first so no lambda capturing a finished test's locals can run while
        // editors are torn down; deleting from the last index down keeps every lower index naming
        // the same editor whether or not each delete shrinks the form's list.
        form_->Hooks() = {};
        for (int i = form_->EditorCount() - 1; i >= 0; --i)
            delete form_->Editor(i);
        form_.reset();
    }
    void Open() {
        // The window is shown and its pending events run before the file opens, so the source
        // opens into a shown window as a user's would. The ASSERT ends only this helper on
        // failure; the calling test carries on.
        form_->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", false));
    }
    // Precondition: an editor is active, since the result of ActiveEditor is dereferenced as it
    // stands.
    SourceEditControl& Control() { return *form_->ActiveEditor()->GetControl(); }
    // keyClicks sends each character as its own key press to the editor widget, so the typed text
    // passes through the same template and auto-replace handling as a user's typing.
    void Type(const QString& text) { QTest::keyClicks(Control().Editor(), text); }
    // The first panel holds the caret position as "line:column", five digits each, the line
    // counted from 1 and the column from 0, as the expectations below show.
    std::string Panel() { return KoFromQString(form_->EditorPanel(0)->text()); }

    // The comma expression makes the application exist during member initialisation, before dir_
    // and form_ are built, since members are constructed in declaration order.
    bool app_ = (kotest::QtApp(), true);
    KoTempDir dir_;
    std::string project_;
    std::unique_ptr<TMainForm> form_;
};

TEST_F(SrcMainEditingTest, AnOpenedSourceHasItsTemplatesAndEditorOptionsKeepsThem) {
    Open();
    // The caret goes to the end of the text, so what is typed starts on the empty seventh line.
    Control().SetCaretOffset(Control().Bytes().size());
    Type("while1");
    // Ctrl+J expands while1 into the language's while template; the find checks the expanded text,
    // its indentation included.
    QTest::keyClick(Control().Editor(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_NE(Control().Bytes().find("while( 1 ) {\n   \n  }"), std::string::npos) << Control().Bytes();
    // The auto-replace list turns the typed _task into __task; the find checks for the doubled
    // underscore.
    Type("_task x");
    EXPECT_NE(Control().Bytes().find("__task x"), std::string::npos) << Control().Bytes();

    // The options dialog shows the lists and OK writes them as they were.
    srcqttest::AnswerNextDialog([](QDialog* dialog) { dialog->accept(); });
    // The dialog's answer is armed before the trigger because the dialog is modal: trigger returns
    // only after the callback has accepted it.
    form_->Actions().extraOptions->trigger();
    // Templates go to the file named with 't' and the auto-replace list to the one named with 'a',
    // as the loads below read them; both names are per language, here NarvC.
    const std::string kt = SettingsFileName(KoConfigDir(), 't', KoSrcLanguage::NarvC);
    const std::string ka = SettingsFileName(KoConfigDir(), 'a', KoSrcLanguage::NarvC);
    ASSERT_TRUE(fs::exists(kt));
    // Comparing with the defaults shows that OK wrote both lists as they were, not empty and not
    // partial.
    EXPECT_EQ(LoadTemplates(kt, KoSrcLanguage::NarvC), DefaultTemplates(KoSrcLanguage::NarvC));
    EXPECT_EQ(LoadAutoReplace(ka, KoSrcLanguage::NarvC), DefaultAutoReplace(KoSrcLanguage::NarvC));
    // So a new source still gets its header.
    ASSERT_TRUE(form_->NewFile("", true));
    // rfind with start 0 can match only at offset 0, so this checks that the new source begins
    // with its header line.
    EXPECT_EQ(Control().Bytes().rfind("//---", 0), 0u) << Control().Bytes();
}

TEST_F(SrcMainEditingTest, AnAssemblerSourceOpensWithItsOwnTemplates) {
    // The file is empty, so only its .kas name can pick the assembler's templates and its empty
    // auto-replace list.
    WriteAll(project_ + "low.kas", "");
    form_->show();
    ASSERT_TRUE(form_->OpenFile(project_ + "low.kas", false));
    EXPECT_EQ(form_->ActiveEditor()->Templates(), DefaultTemplates(KoSrcLanguage::Asm));
    EXPECT_TRUE(form_->ActiveEditor()->AutoReplaceList().empty());
    // Opening a NarvC source afterwards checks that the lists follow the active editor's language
    // instead of staying the assembler's.
    ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", false));
    EXPECT_EQ(form_->ActiveEditor()->Templates(), DefaultTemplates(KoSrcLanguage::NarvC));
}

TEST_F(SrcMainEditingTest, TheMenuButtonAndEditorItemWriteANewTaskWhateverNodeIsSelected) {
    Open();
    struct Call {
        std::string screen;
        bool newTask;
    };
    std::vector<Call> calls;
    // Keeps the screen and the new-task flag of each request; the third argument is not checked
    // here.
    form_->Hooks().editorAssistant = [&calls](TEditorForm*, const std::string& screen, const std::string&,
                                              bool newTask) {
        calls.push_back({screen, newTask});
        return false;
    };
    QTreeView* tasks = form_->Tasks();
    // The Tasks page is made current before the node is chosen, so CurrentTreeNode reports a node
    // from this view.
    form_->PageControlSelect()->setCurrentWidget(tasks);
    // Row 0 at the top level is the tree's root; its first child is the node for task t1.
    const QModelIndex root = tasks->model()->index(0, 0);
    const QModelIndex task = tasks->model()->index(0, 0, root);
    ASSERT_EQ(task.data().toString(), "t1");
    tasks->setCurrentIndex(task);
    ASSERT_NE(form_->CurrentTreeNode(), nullptr);

    // Three ways to the code assistant: the menu action, the tool button and the editor's
    // context-menu item, each with task t1 selected; every one must ask for a new task with no
    // screen.
    form_->Actions().editCodeTemplate->trigger();
    form_->Actions().buttonAssist->trigger();
    QAction* item = nullptr;
    // The context-menu item is found by the text the string table gives it.
    for (QAction* action : form_->ActiveEditor()->ContextMenu()->actions())
        if (action->text() == KoToQString(SourceText(kStrCodeTemplate))) item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(calls.size(), 3u);
    for (const Call& call : calls) {
        EXPECT_EQ(call.screen, "");
        EXPECT_TRUE(call.newTask);
    }

    // The environment's command works on the node selected.
    QTreeView* screens = form_->Screens();
    // The environment's command goes by the selected node: the first child of the Screens root is
    // screen Main, and that name reaches the hook.
    form_->PageControlSelect()->setCurrentWidget(screens);
    screens->setCurrentIndex(screens->model()->index(0, 0, screens->model()->index(0, 0)));
    // Unlike the three commands above, the message passes the selected screen's name on; it too
    // asks for a new task.
    form_->HandleCommandMessage(kCommandAssist);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].screen, "Main");
    EXPECT_TRUE(calls[3].newTask);
}

TEST_F(SrcMainEditingTest, ThePositionPanelFollowsTheCaret) {
    Open();
    Control().FocusEditor();
    Control().SetCaretOffset(0);
    EXPECT_EQ(Panel(), "00001:00000");
    QTest::keyClick(Control().Editor(), Qt::Key_Down);
    EXPECT_EQ(Panel(), "00002:00000");
    // Ctrl+End lands after the trailing newline, on the empty seventh line at column 0.
    QTest::keyClick(Control().Editor(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Panel(), "00007:00000");
    QTest::keyClick(Control().Editor(), Qt::Key_Up);
    QTest::keyClick(Control().Editor(), Qt::Key_End);
    EXPECT_EQ(Panel(), "00006:00006");
    // A save puts the caret back where it was, and the panel with it.
    Type("x");
    EXPECT_EQ(Panel(), "00006:00007");
    // The save puts the caret back where it was, so the panel still reads 6:7 afterwards.
    ASSERT_TRUE(form_->SaveActiveEditor(true));
    EXPECT_EQ(Panel(), "00006:00007");
}

TEST_F(SrcMainEditingTest, ASourceAnotherProgramChangedIsKeptUnlessTheUserSaysOtherwise) {
    Open();
    const std::string file = project_ + "main.kcs";
    // The typed x makes the editor's text differ from both the old file and the new one, so the
    // final read shows whose text was written.
    Type("x");
    // Another program saves its fix, longer than the old text (the file
    // system's clock is coarse).
    WriteAll(file + ".new", "void main()\n{\n  fixed();\n}\n");
    fs::rename(file + ".new", file);
    // The question each save asks here, naming the full path.
    const std::string question = "Time/date of the source '" + file + "' has changed!\nOverwrite it?";
    {
        // No: nothing written, no error box; the close that needed the save
        // keeps the tab, the build that needed it does not start.
        srcqttest::BoxCapture boxes({Kovra::kIdNo});
        // Every box gets No: the save fails without writing, and Compile File, which needs the
        // save, asks the same question and queues no build, so exactly two questions are seen.
        EXPECT_FALSE(form_->SaveActiveEditor(false));
        form_->MenuCompileFileClick();
        EXPECT_FALSE(form_->BuildPending());
        EXPECT_EQ(boxes.texts, std::vector<std::string>(2, question));
    }
    {
        // The first answer, Yes, goes to the box CloseFile shows before saving; the save's date
        // question then gets No, so the close fails and the tab stays.
        srcqttest::BoxCapture boxes({Kovra::kIdYes, Kovra::kIdNo});
        EXPECT_FALSE(form_->ActiveEditor()->CloseFile());
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[1], question);
    }
    EXPECT_EQ(form_->EditorCount(), 1);
    EXPECT_TRUE(form_->ActiveEditor()->GetModified());
    // A refused save leaves no main.~cs file behind.
    EXPECT_FALSE(fs::exists(project_ + "main.~cs"));
    std::ifstream in(file, std::ios::binary);
    // The other program's text is still on disk.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "void main()\n{\n  fixed();\n}\n");

    // Yes writes the editor's text.
    srcqttest::BoxCapture boxes({Kovra::kIdYes});
    // Yes to the same question writes the editor's text over the other program's, and the editor
    // becomes unmodified.
    EXPECT_TRUE(form_->SaveActiveEditor(false));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{question});
    EXPECT_FALSE(form_->ActiveEditor()->GetModified());
    std::ifstream saved(file, std::ios::binary);
    // The saved text is the original with the typed x at offset 0, not the other program's fix.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "xvoid main()\n{\n}\n\nint a;\nint b;\n");
}

TEST_F(SrcMainEditingTest, FileDialogsComeFromThePortAndAFailingCommandIsReported) {
    form_->show();
    std::vector<std::string> folders;
    // The open-name port answers main.kcs, so File Open runs without a real dialog; each folder it
    // is offered is kept.
    form_->Dialogs().chooseOpenName = [this, &folders](QWidget*, const std::string& folder) {
        folders.push_back(folder);
        return std::optional<std::string>(project_ + "main.kcs");
    };
    form_->Actions().fileOpen->trigger();
    ASSERT_EQ(form_->EditorCount(), 1);
    EXPECT_EQ(form_->ActiveEditor()->GetFileName(), project_ + "main.kcs");
    // An empty optional is the port's answer for a cancelled dialog; Save As then returns false.
    form_->Dialogs().chooseSaveName = [](QWidget*, const std::string&) {
        return std::optional<std::string>();
    };
    EXPECT_FALSE(form_->SaveActiveEditorAs(true));

    // What a command throws becomes its message; the window goes on.
    form_->Hooks().assignTask = [] { throw std::runtime_error("the definition file is locked"); };
    // One box per failure, each answered Ok: the exception's what() text is shown once from the
    // menu action and once from the context-menu item.
    srcqttest::BoxCapture boxes({Kovra::kIdOk});
    form_->Actions().editAssignTask->trigger();
    QAction* item = nullptr;
    for (QAction* action : form_->ActiveEditor()->ContextMenu()->actions())
        if (action->text() == KoToQString(SourceText(kStrAssignTask))) item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(boxes.texts,
              (std::vector<std::string>{"the definition file is locked", "the definition file is locked"}));
    // The window still holds the source after both failures.
    EXPECT_EQ(form_->EditorCount(), 1);
}

// Save As onto a file that cannot be written: that file stays as it was,
// and the source keeps its name, its tab's caption, its text and its undo
// history; no reload question follows, and a named source's next save
// writes its own file.
TEST_F(SrcMainEditingTest, AFailedSaveAsKeepsTheSourceAndItsName) {
    const std::string ro = project_ + "ro.kcs";
    WriteAll(ro, "// kept\n");
    // The file's times are set to a fixed old value, so any write, even one in the same second as
    // the test, would show as a changed modification time.
    const struct utimbuf old { 1600000000, 1600000000 };
    ASSERT_EQ(utime(ro.c_str(), &old), 0);
    // Mode 0444 takes every write permission away.
    ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
    struct stat before {};
    // The times and inode recorded here are compared after each failed Save As.
    ASSERT_EQ(stat(ro.c_str(), &before), 0);
    // Every Save As in the loop is given the read-only file as its new name.
    form_->Dialogs().chooseSaveName = [ro](QWidget*, const std::string&) {
        return std::optional<std::string>(ro);
    };
    // The named case runs first; the second pass opens a new unnamed source, which the checks then
    // reach as the active editor.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "main.kcs" : "an unnamed source");
        if (named)
            Open();
        else
            ASSERT_TRUE(form_->NewFile("", true));
        TEditorForm* editor = form_->ActiveEditor();
        const std::string name = editor->GetFileName();
        // Name, caption and title are taken before anything changes, so the comparisons show Save
        // As left each of them as it was.
        const QString caption = form_->MainTabControl()->tabText(form_->MainTabControl()->currentIndex());
        const QString title = editor->windowTitle();
        Control().SetCaretOffset(0);
        Type("x");
        // The text includes the typed x, so the later comparisons also show that nothing was
        // reloaded from disk.
        const std::string text = Control().Bytes();
        {
            // One Ok-answered box, the write error naming the read-only file.
            srcqttest::BoxCapture boxes({Kovra::kIdOk});
            EXPECT_FALSE(form_->SaveActiveEditorAs(false));
            EXPECT_EQ(boxes.texts, std::vector<std::string>{"Unable to write the file '" + ro + "'!"});
        }
        struct stat after {};
        ASSERT_EQ(stat(ro.c_str(), &after), 0);
        EXPECT_EQ(Read(ro), "// kept\n");
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // The same inode means the path still names the original file.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(editor->GetFileName(), name);
        EXPECT_EQ(form_->MainTabControl()->tabText(form_->MainTabControl()->currentIndex()), caption);
        EXPECT_EQ(editor->windowTitle(), title);
        EXPECT_EQ(Control().Bytes(), text);
        // The source stays modified and undoable: the failed Save As neither marked it saved nor
        // cleared its undo history.
        EXPECT_TRUE(editor->GetModified());
        EXPECT_TRUE(Control().CanUndo());
        {
            srcqttest::BoxCapture boxes({Kovra::kIdYes});
            // FormActivate is where a file changed on disk is asked about; with Yes armed, an
            // empty list shows no such question was asked.
            editor->FormActivate();
            EXPECT_TRUE(boxes.texts.empty());
        }
        EXPECT_EQ(Control().Bytes(), text);
        // Only the named source has a file of its own; its plain save goes to main.kcs without a
        // box and clears the modified flag.
        if (named) {
            srcqttest::BoxCapture boxes({Kovra::kIdOk});
            EXPECT_TRUE(form_->SaveActiveEditor(false));
            EXPECT_TRUE(boxes.texts.empty());
            EXPECT_EQ(Read(project_ + "main.kcs"), "xvoid main()\n{\n}\n\nint a;\nint b;\n");
            EXPECT_FALSE(editor->GetModified());
        }
    }
}

// Editor Options with a settings file that cannot be written: the message
// names it, and the file stays as it was.
TEST_F(SrcMainEditingTest, EditorOptionsTellASettingsFileThatCannotBeWritten) {
    Open();
    const std::string kt = SettingsFileName(KoConfigDir(), 't', KoSrcLanguage::NarvC);
    // The templates file gets the user's own content and is made read-only before the dialog
    // opens.
    WriteAll(kt, "; the user's own\n");
    ASSERT_EQ(chmod(kt.c_str(), 0444), 0);
    // Accepted at once, as in the first test.
    srcqttest::AnswerNextDialog([](QDialog* dialog) { dialog->accept(); });
    // One Ok-answered box is expected, naming the templates file.
    srcqttest::BoxCapture boxes({Kovra::kIdOk});
    form_->Actions().extraOptions->trigger();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Unable to write the file '" + kt + "'!"});
    // The read-only file keeps the user's content.
    EXPECT_EQ(Read(kt), "; the user's own\n");
    // The auto-replace list still loads as the defaults.
    EXPECT_EQ(
        LoadAutoReplace(SettingsFileName(KoConfigDir(), 'a', KoSrcLanguage::NarvC), KoSrcLanguage::NarvC),
        DefaultAutoReplace(KoSrcLanguage::NarvC));
}

}  // namespace
