// The source editor's main window, offscreen: the command line, opening,
// creating and closing sources, the frame watch and the environment's
// commands, and the build through a fake narv32 script and the real one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "components/koresource.h"
#include "components/qt/komrulist.h"
#include "editors/common/qt/kotreemodel.h"
#include "editors/source/model/kosrcbuild.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrcassigndialog.h"
#include "editors/source/qt/kosrceditcontrol.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainform.h"
#include "editors/source/qt/kosrcwizarddialog.h"
#include "tests/components/qt/qtapp.h"
#include "tests/kit/tempdir.h"

using namespace KoSrcEdt;
namespace fs = std::filesystem;

namespace {

// Sets the process-wide message handler to record every message text and answer each with one
// fixed answer; the destructor puts the previous handler back, so captures nest. The handler keeps
// this, so the object must stay where it was built while installed.
class BoxCapture {
public:
    explicit BoxCapture(int answer) {
        old_ = Kovra::ResSetMessageHandler([this, answer](const std::string& text, unsigned) {
            texts.push_back(text);
            return answer;
        });
    }
    ~BoxCapture() { Kovra::ResSetMessageHandler(old_); }
    // Message texts in the order the boxes were shown.
    std::vector<std::string> texts;

private:
    Kovra::KoMessageHandler old_;
};

// The whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates missing parent folders first; an existing file is truncated, and the temporary stream
// closes the file at the end of the statement.
void WriteAll(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A fake narv32: counts its starts, keeps its arguments and writes a message
// log beside the make file.
const char* const kFakeShell =
    "#!/bin/sh\n"
    "for a in \"$@\"; do case \"$a\" in -make=*) mk=\"${a#-make=}\";; esac; done\n"
    "d=$(dirname \"$mk\")\n"
    "echo start >> \"$d/starts.txt\"\n"
    "printf '%s\\n' \"$@\" > \"$d/args.txt\"\n"
    "printf 'main.kcs[12,4] Error 1003: bad (x)\\nother.kcs[3,0] Warning 2001: w\\n' > \"$d/message.log\"\n";

class SrcMainFormTest : public ::testing::Test {
protected:
    // The string table is installed so messages carry the texts the tests compare word for word;
    // the standard paths' test mode and XDG_CONFIG_HOME keep configuration under the temporary
    // folder.
    void SetUp() override {
        kotest::QtApp();
        QStandardPaths::setTestModeEnabled(true);
        setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
        Kovra::ResSetStringTable(SourceStringTable());
        project_ = dir_.path() + "/p/";
        WriteAll(project_ + "demo.kop", "");
        // Only a [Define] section, so this fixture's trees hold no screens or tasks;
        // SrcProjectTreeTest writes a fuller definition.
        WriteAll(project_ + "demo.def", "[Define]\n__TERMINAL__=200\n");
        WriteAll(project_ + "main.kcs", "void main()\n{\n}\n");
        form_ = std::make_unique<TMainForm>();
        // The frame query reads frame_ at each call, so a test makes the frame disappear by
        // setting it false.
        form_->SetFrameQuery([this] { return frame_; });
    }
    void TearDown() override {
        // Hooks are cleared before any editor is deleted, so no lambda capturing a test's locals
        // runs during teardown; deletion goes from the last index down, keeping lower indexes on
        // the same editors.
        if (form_) {
            form_->Hooks() = {};
            for (int i = form_->EditorCount() - 1; i >= 0; --i)
                delete form_->Editor(i);
        }
        form_.reset();
    }

    // The arguments go in as one string list; ProcessCmdLine's result is passed on, false for an
    // empty line and true when project mode created a source, as the tests show.
    bool Cmd(std::initializer_list<std::string> args) {
        const Kovra::KoStringList list(args);
        return form_->ProcessCmdLine(1, &list);
    }
    // Shows the window and lets pending events run, so visibility checks start from a shown
    // window.
    void ShowForm() {
        form_->show();
        QCoreApplication::processEvents();
    }

    KoTempDir dir_;
    std::string project_;
    // The frame query's answer; true until a test sets it false.
    bool frame_ = true;
    std::unique_ptr<TMainForm> form_;
};

TEST_F(SrcMainFormTest, NoArgumentsGiveCodeWidth0AndNoCompilerMenu) {
    // Before any command line the code width is 16; an empty line sets it to 0 and leaves the
    // window outside project mode, with the compiler and edit menus and Save hidden.
    EXPECT_EQ(form_->GetCodeWidth(), 16);
    EXPECT_FALSE(Cmd({}));
    EXPECT_EQ(form_->GetCodeWidth(), 0);
    EXPECT_FALSE(form_->ProjectMode());
    EXPECT_TRUE(form_->DefFileName().empty());
    EXPECT_FALSE(form_->CompileMenu()->menuAction()->isVisible());
    EXPECT_FALSE(form_->EditMenu()->menuAction()->isVisible());
    EXPECT_FALSE(form_->Actions().fileSave->isVisible());
}

TEST_F(SrcMainFormTest, OpeningASourceFindsTheDefinitionThroughTheProjectFile) {
    // An empty command line names no definition, so opening the source has to find demo.def by
    // itself.
    Cmd({});
    ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", false));
    EXPECT_EQ(form_->DefFileName(), project_ + "demo.def");
    // ProjectDir keeps the trailing slash.
    EXPECT_EQ(form_->ProjectDir(), project_);
    // Once a definition is known, the compiler menu shows, Compile is enabled and Save is visible.
    EXPECT_TRUE(form_->CompileMenu()->menuAction()->isVisible());
    EXPECT_TRUE(form_->Actions().buttonCompile->isEnabled());
    EXPECT_TRUE(form_->Actions().fileSave->isVisible());
    EXPECT_EQ(form_->MainTabControl()->tabText(0).toStdString(), "main.kcs");
}

TEST_F(SrcMainFormTest, TabCaptionsComeFromTheCompanionFileBesideTheDefinition) {
    // The companion file beside demo.def gives captions: main.kcs lies in that folder and takes
    // MainModule; src/other.kcs lies below it, so its listed caption Other is not used.
    WriteAll(project_ + "demo.kft", "[Files]\nmain.kcs=MainModule\nother.kcs=Other\n");
    WriteAll(project_ + "src/other.kcs", "\n");
    Cmd({"-def=" + project_ + "demo.def"});
    ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", false));
    ASSERT_TRUE(form_->OpenFile(project_ + "src/other.kcs", false));
    EXPECT_EQ(form_->MainTabControl()->tabText(0).toStdString(), "MainModule");
    // Outside the definition file's folder the file's own name stands.
    EXPECT_EQ(form_->MainTabControl()->tabText(1).toStdString(), "other.kcs");
}

TEST_F(SrcMainFormTest, ProjectModeCreatesAMissingSourceAndReopeningSwitchesTabs) {
    // Any box would be recorded; the final check wants none.
    BoxCapture boxes(Kovra::kIdOk);
    // -kovra switches on project mode with code width 8; New.kcs is missing, so it is created in
    // the definition's folder and the call answers true.
    EXPECT_TRUE(Cmd({"-kovra", "-def=" + project_ + "demo.def", "New.kcs"}));
    EXPECT_TRUE(form_->ProjectMode());
    EXPECT_EQ(form_->GetCodeWidth(), 8);
    // The name keeps its case.
    EXPECT_TRUE(fs::is_regular_file(project_ + "New.kcs"));
    // Project mode starts the timer that watches the frame.
    EXPECT_TRUE(form_->Timer()->isActive());
    ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", false));
    // The recent files are taken after both opens, to show that reopening adds nothing.
    const std::vector<std::string> recent = form_->MruList()->Files();
    EXPECT_EQ(form_->EditorCount(), 2);
    // Naming an open source again switches to its tab: no third editor and no new recent entry.
    Cmd({"-kovra", "-def=" + project_ + "demo.def", "New.kcs"});
    EXPECT_EQ(form_->EditorCount(), 2);
    EXPECT_EQ(form_->ActiveEditor()->GetFileName(), project_ + "New.kcs");
    EXPECT_EQ(form_->MruList()->Files(), recent);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SrcMainFormTest, AnExistingSourceThatCannotBeLoadedIsNotWrittenOver) {
    // A source too large to load stands for any that fails to load.
    const std::string big = project_ + "big.kcs";
    { std::ofstream(big, std::ios::binary).write("x", 1); }
    // One byte over 64 MiB: 64 << 20 is 67,108,864 bytes, plus 1; resize_file extends the file
    // with zero bytes.
    fs::resize_file(big, (size_t{64} << 20) + 1);
    BoxCapture boxes(Kovra::kIdOk);
    // Project mode creates a missing source; an existing one that fails to load must instead be
    // refused with one box and left as it was, its size included.
    Cmd({"-kovra", "-def=" + project_ + "demo.def", "big.kcs"});
    EXPECT_EQ(form_->EditorCount(), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to open file '" + big + "'!");
    EXPECT_EQ(fs::file_size(big), (size_t{64} << 20) + 1);
}

// A source named in project mode that is no file (a FIFO, a link to a
// device) is refused as a file that cannot be opened; nothing is written.
TEST_F(SrcMainFormTest, ASourceThatIsNoFileIsRefusedAndNotWritten) {
    // A FIFO and a symbolic link to /dev/zero, neither of them a regular file; opening the first
    // for reading can block, and reading the second never ends.
    ASSERT_EQ(mkfifo((project_ + "fifo.kcs").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (project_ + "zero.kcs").c_str()), 0);
    // The assign hook is emptied, so the ASSIGN command runs nothing of its own.
    form_->Hooks().assignTask = [] {};
    for (const char* name : {"fifo.kcs", "zero.kcs"}) {
        BoxCapture boxes(Kovra::kIdOk);
        Cmd({"-kovra", "-def=" + project_ + "demo.def", name, "-command=ASSIGN"});
        EXPECT_EQ(form_->EditorCount(), 0) << name;
        ASSERT_EQ(boxes.texts.size(), 1u) << name;
        EXPECT_EQ(boxes.texts[0], "Unable to open file '" + project_ + name + "'!");
    }
    struct stat st {};
    // lstat does not follow links, so this checks that the FIFO itself is still a FIFO.
    ASSERT_EQ(lstat((project_ + "fifo.kcs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // No backup copy appears for either name.
    EXPECT_FALSE(fs::exists(project_ + "fifo.~cs"));
    EXPECT_FALSE(fs::exists(project_ + "zero.~cs"));
}

TEST_F(SrcMainFormTest, StoppingTheFrameClosesTheWindow) {
    ShowForm();
    Cmd({"-kovra", "-def=" + project_ + "demo.def"});
    // TimerTimer is called directly instead of waiting for the timer; while the frame query
    // answers true the window stays, and once it answers false the window hides.
    form_->TimerTimer();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form_->isVisible());
    frame_ = false;
    form_->TimerTimer();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form_->isVisible());
}

// The frame goes while a box is open: the window stays until the box is
// answered, then closes (closed under the box, the program would never end).
TEST_F(SrcMainFormTest, AGoneFrameClosesTheWindowOnceTheBoxIsAnswered) {
    ShowForm();
    Cmd({"-kovra", "-def=" + project_ + "demo.def"});
    frame_ = false;
    bool heldWhileBoxOpen = false;
    // The callback runs inside the box's modal loop: a timer tick there with the frame gone must
    // leave the window visible. Once Ok is clicked, the close must follow within ten seconds.
    kotest::AnswerNextBox([&](QMessageBox* box) {
        form_->TimerTimer();
        QCoreApplication::processEvents();
        heldWhileBoxOpen = form_->isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    // The box is parented to the window, so it is modal over it while exec runs.
    QMessageBox(QMessageBox::Critical, "KOVRA", "Unable to open file", QMessageBox::Ok, form_.get()).exec();
    EXPECT_TRUE(heldWhileBoxOpen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); }, 10000));
}

TEST_F(SrcMainFormTest, AssignCommandRunsItsHookThenCloses) {
    ShowForm();
    int assigned = 0;
    form_->Hooks().assignTask = [&assigned] { ++assigned; };
    // The command word is upper-cased when read; the checks follow two rounds of event processing,
    // giving a command posted by Cmd, and the close it leads to, their turn.
    Cmd({"-kovra", "-def=" + project_ + "demo.def", "-command=assign"});
    EXPECT_EQ(form_->CommandWord(), "ASSIGN");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(assigned, 1);
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(SrcMainFormTest, KeyRunsTheAssistantWithItsWordAndAnUnknownWordPostsNothing) {
    ShowForm();
    std::vector<std::string> words;
    form_->Hooks().codeAssistant = [&words](const std::string& word) { words.push_back(word); };
    form_->Hooks().assignTask = [&words] { words.push_back("assign"); };
    // An unknown word runs neither hook and leaves the window open; KEY reaches the code assistant
    // hook with the word itself.
    Cmd({"-kovra", "-def=" + project_ + "demo.def", "-command=FOO"});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(form_->isVisible());
    Cmd({"-kovra", "-def=" + project_ + "demo.def", "-command=KEY"});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(words, std::vector<std::string>{"KEY"});
}

TEST_F(SrcMainFormTest, YesOnAnUnnamedSourceAsksForANameAndCancelKeepsTheTab) {
    int asked = 0;
    // The save-as query answers an empty name, which counts as no name chosen; asked counts the
    // queries.
    form_->SetSaveAsQuery([&asked](const std::string&) {
        ++asked;
        return std::string();
    });
    ASSERT_TRUE(form_->NewFile("", true));
    ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", false));
    // The unnamed source, at tab 0, is made current and modified; main.kcs stays unmodified.
    form_->MainTabControl()->setCurrentIndex(0);
    form_->Editor(0)->InsertText("int x;");
    ASSERT_TRUE(form_->Editor(0)->GetModified());
    {
        // Yes to the save question leads to the name query; its empty answer fails the save, so
        // CloseAll reports false, while the unmodified main.kcs closes without a box.
        BoxCapture boxes(Kovra::kIdYes);
        EXPECT_FALSE(form_->CloseAll());
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "The file 'untitled' was modified! Do you want to save the changes?");
    }
    // The unnamed source stays; main.kcs, unmodified, was closed.
    ASSERT_EQ(form_->EditorCount(), 1);
    EXPECT_TRUE(form_->Editor(0)->GetFileName().empty());
    // Cancel on the save question keeps the tab.
    BoxCapture cancel(Kovra::kIdCancel);
    EXPECT_FALSE(form_->CloseEditor(form_->Editor(0)));
    EXPECT_EQ(form_->EditorCount(), 1);
}

TEST_F(SrcMainFormTest, BuildThroughAFakeShell) {
    const std::string programDir = dir_.path() + "/prog/";
    // The fake script is installed as narv32 in the program folder and made executable, which is
    // where the window starts it from.
    WriteAll(programDir + "narv32", kFakeShell);
    chmod((programDir + "narv32").c_str(), 0755);
    WriteAll(project_ + "src/main.kcs", "void main()\n{\n}\n" + std::string(20, '\n'));
    WriteAll(project_ + "other.kcs", "1\n2\n3\n4\n");
    form_->SetProgramDir(programDir);
    ShowForm();
    Cmd({"-def=" + project_ + "demo.def"});
    ASSERT_TRUE(form_->OpenFile(project_ + "src/main.kcs", false));
    // Two clicks before the timer ticks still queue one build; the shell starts only on the tick,
    // and the form stays disabled, with the compile dialog open, until it ends.
    form_->MenuCompileFileClick();
    form_->MenuCompileFileClick();
    EXPECT_TRUE(form_->BuildPending());
    EXPECT_EQ(form_->Shell(), nullptr);
    form_->TimerTimer();
    ASSERT_NE(form_->Shell(), nullptr);
    EXPECT_FALSE(form_->isEnabled());
    EXPECT_NE(form_->CompileDialog(), nullptr);
    // Up to a minute for the script to finish and the form to be enabled again.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_->isEnabled(); }, 60000));
    EXPECT_EQ(form_->CompileDialog(), nullptr);
    // A single start line: the second click did not start a second build.
    EXPECT_EQ(ReadAll(project_ + "src/starts.txt"), "start\n");
    // The script got -visible=false and the make file, demo.mak, beside the source in src/.
    EXPECT_EQ(ReadAll(project_ + "src/args.txt"), "-visible=false\n-make=" + project_ + "src/demo.mak\n");
    // The list holds the log's lines as written, then the -EOF- line, which the script itself
    // never writes.
    QStringList lines;
    for (int i = 0; i < form_->Message()->count(); ++i)
        lines << form_->Message()->item(i)->text();
    EXPECT_EQ(lines,
              (QStringList{"main.kcs[12,4] Error 1003: bad (x)", "other.kcs[3,0] Warning 2001: w", "-EOF-"}));

    // A bare name that is neither beside the log nor along the make file's
    // source path is looked up in the project folder.
    form_->MessageDblClick(1);
    ASSERT_EQ(form_->ActiveEditor()->GetFileName(), project_ + "other.kcs");
    EXPECT_EQ(form_->ActiveEditor()->HighlightedLine(), 3);
    // The source beside the log goes before a file of its name in the
    // project folder.
    WriteAll(project_ + "main.kcs", std::string(20, '\n'));
    form_->MessageDblClick(0);
    ASSERT_EQ(form_->ActiveEditor()->GetFileName(), project_ + "src/main.kcs");
    int column = 0, line = 0;
    form_->ActiveEditor()->GetControl()->Caret(&column, &line);
    EXPECT_EQ(line, 12);
    EXPECT_EQ(form_->ActiveEditor()->HighlightedLine(), 12);
}

TEST_F(SrcMainFormTest, AMissingShellEndsTheBuildWithAnEmptyList) {
    // This program folder does not exist, so no narv32 can be started.
    form_->SetProgramDir(dir_.path() + "/none/");
    ShowForm();
    Cmd({"-def=" + project_ + "demo.def"});
    ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", false));
    // The old entry must not survive the failed build.
    form_->Message()->addItem("old");
    form_->MenuCompileFileClick();
    form_->TimerTimer();
    // Waits until the form is enabled and the shell is gone, up to a minute.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_->isEnabled() && !form_->Shell(); }, 60000));
    EXPECT_EQ(form_->Message()->count(), 0);
}

TEST_F(SrcMainFormTest, RefusedBuildNamesTheMakeFile) {
    // The source's name holds a blank; Compile File is refused with one box naming the make file,
    // which is not written, and no build is queued.
    WriteAll(project_ + "my prog.kcs", "void main()\n{\n}\n");
    Cmd({"-def=" + project_ + "demo.def"});
    ASSERT_TRUE(form_->OpenFile(project_ + "my prog.kcs", false));
    BoxCapture boxes(Kovra::kIdOk);
    form_->MenuCompileFileClick();
    EXPECT_FALSE(form_->BuildPending());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to write the file '" + project_ + "demo.mak'!");
    EXPECT_FALSE(fs::exists(project_ + "demo.mak"));
}

#ifdef KO_NARV32
// The sample project built from the editor by the real narv32.
TEST_F(SrcMainFormTest, EndToEndOnTheSampleProject) {
    // The real compiler is linked into a program folder with the library header beside it, and the
    // sample project is copied, so the build may change its files.
    const std::string programDir = dir_.path() + "/prog/";
    fs::create_directories(programDir + "lib");
    fs::create_symlink(KO_NARV32, programDir + "narv32");
    const std::string demo = dir_.path() + "/demo/";
    fs::copy(KO_EXAMPLES "/demo", demo, fs::copy_options::recursive);
    fs::copy_file(KO_PROGRAM_LIB "/narvall.kch", programDir + "lib/narvall.kch");
    // The sample's definition starts without a [DefineTask] section; after the build it holds one,
    // and _Monitor appears in it.
    ASSERT_EQ(ReadAll(demo + "src/demo.def").find("[DefineTask]"), std::string::npos);
    form_->SetProgramDir(programDir);
    ShowForm();
    Cmd({"-def=" + demo + "src/demo.def"});
    ASSERT_TRUE(form_->OpenFile(demo + "src/main.kcs", false));
    form_->MenuCompileFileClick();
    form_->TimerTimer();
    // Up to two minutes for the real compiler.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form_->isEnabled() && !form_->Shell(); }, 120000));
    ASSERT_GE(form_->Message()->count(), 1);
    // Whatever the compiler wrote, the last line is -EOF-.
    EXPECT_EQ(form_->Message()->item(form_->Message()->count() - 1)->text(), "-EOF-");
    const std::string def = ReadAll(demo + "src/demo.def");
    EXPECT_NE(def.find("[DefineTask]"), std::string::npos) << def;
    EXPECT_NE(def.find("_Monitor"), std::string::npos) << def;
}
#endif

}  // namespace

// --- the project trees

const char* const kTreeDef =
    "[Define]\n__TERMINAL__=200\n"
    "[Screen]\nMain=1\nAlarm=12\nX=a\n"
    "[UseTask]\nMain=_t1, _t2\n"
    "[Task]\n_t1=-1\n"
    "[TaskComment]\n_t1=blink\n"
    "[DefineTask]\n@main_kcs=_t1\n";

class SrcProjectTreeTest : public SrcMainFormTest {
protected:
    // Writes kTreeDef over the plain definition and a companion file whose main.KCS entry differs
    // in case from the source's name and whose alarm.kvs entry names the Alarm screen.
    void SetUp() override {
        SrcMainFormTest::SetUp();
        WriteAll(Def(), kTreeDef);
        WriteAll(project_ + "demo.kft", "[Files]\nmain.KCS=@main_kcs\nalarm.kvs=Alarm\n");
    }
    std::string Def() const { return project_ + "demo.def"; }
    // Shows the window, then runs a command line that names only the definition, without -kovra.
    void Start() {
        ShowForm();
        Cmd({"-def=" + Def()});
    }
    // The index of the first node with the text, in tree order.
    static QModelIndex Find(QTreeView* view, const std::string& text, const QModelIndex& parent = {}) {
        QAbstractItemModel* model = view->model();
        // Depth first: a node's whole subtree is searched before its next sibling; an invalid
        // index means no node has the text.
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex at = model->index(row, 0, parent);
            if (at.data().toString().toStdString() == text) return at;
            const QModelIndex below = Find(view, text, at);
            if (below.isValid()) return below;
        }
        return {};
    }
    // The page is switched before the node is chosen, so the selection is taken in this view; a
    // text not found sets an invalid current index.
    QModelIndex Select(QTreeView* view, const std::string& text) {
        form_->PageControlSelect()->setCurrentWidget(view);
        const QModelIndex at = Find(view, text);
        view->setCurrentIndex(at);
        return at;
    }
#ifdef KO_NARV32
    // A copy of the sample project, and the kit beside the program: narv32
    // and the kit's header in lib/. Answers the sample's folder.
    std::string SampleBesideTheKit() {
        const std::string programDir = dir_.path() + "/prog/";
        fs::create_directories(programDir + "lib");
        fs::create_symlink(KO_NARV32, programDir + "narv32");
        fs::copy_file(KO_PROGRAM_LIB "/narvall.kch", programDir + "lib/narvall.kch");
        const std::string demo = dir_.path() + "/demo/";
        fs::copy(KO_EXAMPLES "/demo", demo, fs::copy_options::recursive);
        form_->SetProgramDir(programDir);
        return demo;
    }
    // Compile File on the active source; false when the build does not end.
    bool CompileFile() {
        form_->MenuCompileFileClick();
        // The tick starts the queued build; the wait ends once the form is enabled and the shell
        // is gone, or after two minutes.
        form_->TimerTimer();
        return QTest::qWaitFor([this] { return form_->isEnabled() && !form_->Shell(); }, 120000);
    }
    // Clicks the item's centre, then double-clicks it, through the list's viewport, so the list's
    // own mouse handling runs.
    void DoubleClickMessage(int row) {
        QListWidget* list = form_->Message();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
#endif
    // The page is made current and the node scrolled into view, so its rect is on screen; the
    // single click before the double click selects the node as a user's would.
    void DoubleClick(QTreeView* view, const QModelIndex& at) {
        form_->PageControlSelect()->setCurrentWidget(view);
        view->scrollTo(at);
        const QPoint centre = view->visualRect(at).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    }
};

#ifdef KO_NARV32
// The source editor started on the sample's main source alone: the project
// file beside it leads to the definition file and the trees, Compile File
// with the kit's headers beside the program builds clean, and after a syntax
// error the compiler's message opens src/main.kcs at its line, marked.
TEST_F(SrcProjectTreeTest, TheSampleFromItsMainSource) {
    const std::string demo = SampleBesideTheKit();
    ShowForm();
    // Only the source's path is on the command line.
    Cmd({demo + "src/main.kcs"});
    EXPECT_EQ(form_->DefFileName(), demo + "src/demo.def");
    EXPECT_TRUE(Find(form_->Screens(), "001: Main").isValid());
    EXPECT_TRUE(Find(form_->Screens(), "002: Service").isValid());
    ASSERT_TRUE(form_->CompileMenu()->menuAction()->isVisible());
    // A clean build leaves one line in the list, and the definition gains _Monitor.
    ASSERT_TRUE(CompileFile());
    ASSERT_EQ(form_->Message()->count(), 1) << form_->Message()->item(0)->text().toStdString();
    EXPECT_NE(ReadAll(demo + "src/demo.def").find("_Monitor"), std::string::npos);

    TEditorForm* source = form_->ActiveEditor();
    const std::string text = source->GetControl()->Bytes();
    const size_t semicolon = text.find("ticks = ticks + 1;");
    ASSERT_NE(semicolon, std::string::npos);
    // Typed in: "ticks = ticks + 1 +;" lacks an operand.
    source->GetControl()->SetCaretOffset(semicolon + 17);
    ASSERT_TRUE(source->InsertText(" +"));
    ASSERT_TRUE(CompileFile());
    ASSERT_GE(form_->Message()->count(), 2)
        << ReadAll(demo + "src/main.kcs") << ReadAll(demo + "src/demo.mak")
        << ReadAll(demo + "src/message.log");
    const std::string first = form_->Message()->item(0)->text().toStdString();
    ASSERT_EQ(first.rfind("main.kcs[", 0), 0u) << first;
    // XLogInfo parses the first message for its line, which the caret and the mark must match
    // below.
    const XLogInfo info(first);
    // Another source in front; the message leads back to the sample's own.
    ASSERT_TRUE(form_->OpenFile(demo + "src/pump.kcs", false));
    BoxCapture boxes(Kovra::kIdOk);
    // No box, so the message's file name resolved to the sample's own main.kcs.
    DoubleClickMessage(0);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    ASSERT_EQ(form_->ActiveEditor()->GetFileName(), demo + "src/main.kcs");
    EXPECT_EQ(form_->ActiveEditor()->HighlightedLine(), info.line);
    int column = 0, line = 0;
    form_->ActiveEditor()->GetControl()->Caret(&column, &line);
    EXPECT_EQ(line, info.line);
}

// The sample's assembler source with an undefined operand, built with
// Compile File: the assembler's message, which has a blank between the file
// name and "[", opens src/panel.kas at the message's line, marked.
TEST_F(SrcProjectTreeTest, TheSamplesAssemblerMessageOpensItsSource) {
    const std::string demo = SampleBesideTheKit();
    const std::string panel = demo + "src/panel.kas";
    std::string text = ReadAll(panel);
    // at + 16 skips the tab, "moveDD", a blank, "_value," and a blank, landing on _@ret, whose
    // five characters become _@none.
    const size_t at = text.find("\tmoveDD _value, _@ret\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 16, 5, "_@none");
    WriteAll(panel, text);
    // Newlines before the operand's line, plus one because lines are counted from 1.
    const int broken = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));

    ShowForm();
    Cmd({panel});
    ASSERT_TRUE(form_->CompileMenu()->menuAction()->isVisible());
    ASSERT_TRUE(CompileFile());
    QListWidget* list = form_->Message();
    // The row is found by text with the blank before "[", since which row the message takes is not
    // fixed.
    int row = -1;
    for (int i = 0; i < list->count() && row < 0; ++i)
        if (list->item(i)->text().contains(QStringLiteral("panel.kas [%1,").arg(broken))) row = i;
    ASSERT_GE(row, 0) << ReadAll(demo + "src/message.log");
    // XLogInfo must read the blank-separated form as well; its code, line and column are used
    // below.
    const XLogInfo info(list->item(row)->text().toStdString());
    ASSERT_EQ(info.code, 3031) << list->item(row)->text().toStdString();

    // main.kcs is opened so another source is in front when the message is double-clicked.
    ASSERT_TRUE(form_->OpenFile(demo + "src/main.kcs", false));
    BoxCapture boxes(Kovra::kIdOk);
    DoubleClickMessage(row);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    ASSERT_EQ(form_->ActiveEditor()->GetFileName(), panel);
    EXPECT_EQ(form_->ActiveEditor()->HighlightedLine(), broken);
    int column = 0, line = 0;
    form_->ActiveEditor()->GetControl()->Caret(&column, &line);
    EXPECT_EQ(line, broken);
    // The caret lands on the message's column as well as its line.
    EXPECT_EQ(column, info.column);
}
#endif

TEST_F(SrcProjectTreeTest, TheViewsShowTheTreesOfTheDefinitionFile) {
    Start();
    QTreeView* screens = form_->Screens();
    // The Screens root, demo.prj, has the three screens as children, with X listed first as -001.
    const QModelIndex root = screens->model()->index(0, 0);
    EXPECT_EQ(root.data().toString().toStdString(), "demo.prj");
    ASSERT_EQ(screens->model()->rowCount(root), 3);
    EXPECT_EQ(screens->model()->index(0, 0, root).data().toString().toStdString(), "-001: X");
    const QModelIndex main = screens->model()->index(1, 0, root);
    EXPECT_EQ(main.data().toString().toStdString(), "001: Main");
    ASSERT_EQ(screens->model()->rowCount(main), 1);
    // Main has one child, t1 with its comment from [TaskComment], and the view shows Main
    // expanded.
    EXPECT_EQ(screens->model()->index(0, 0, main).data().toString().toStdString(), "t1 // blink");
    EXPECT_TRUE(screens->isExpanded(main));
    EXPECT_TRUE(Find(form_->Tasks(), "001: Main").isValid());
    EXPECT_TRUE(Find(form_->Modules(), "@main_kcs [main.kcs]").isValid());
    // A task maps to its module's file name; t2 has none, so the answer is an empty string.
    EXPECT_EQ(form_->FindTaskModuleFile("t1"), "main.kcs");
    EXPECT_EQ(form_->FindTaskModuleFile("t2"), "");
    ASSERT_NE(form_->FindScreenNode("alarm.kvs"), nullptr);  // a file name through the companion file
    EXPECT_EQ(form_->FindScreenNode("alarm.kvs")->Text(), "012: Alarm");
    EXPECT_EQ(form_->FindScreenNode("Alarm")->Text(), "012: Alarm");
    // An empty name finds no screen node.
    EXPECT_EQ(form_->FindScreenNode(""), nullptr);
}

// Every node of the three trees has the picture of its kind, and the five
// kinds (project, module, screen, task, task with a comment) differ.
TEST_F(SrcProjectTreeTest, EveryNodeHasThePictureOfItsKind) {
    Start();
    std::map<int, QImage> pictures;
    int nodes = 0;
    // Visits every node depth first, checking that each has an icon and that all nodes with the
    // same Image() index share one picture: emplace keeps the first picture for an index, and each
    // later one is compared with it.
    std::function<void(QAbstractItemModel*, const QModelIndex&)> walk = [&](QAbstractItemModel* model,
                                                                            const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex at = model->index(row, 0, parent);
            const Kovra::KoTreeNode* node = Kovra::KoTreeItemModel::NodeOf(at);
            ASSERT_NE(node, nullptr);
            ++nodes;
            const QIcon icon = at.data(Qt::DecorationRole).value<QIcon>();
            ASSERT_FALSE(icon.isNull()) << node->Text();
            const QImage picture = icon.pixmap(16, 16).toImage();
            const auto seen = pictures.emplace(node->Image(), picture);
            EXPECT_EQ(seen.first->second, picture) << node->Text();
            walk(model, at);
        }
    };
    for (QTreeView* view : {form_->Screens(), form_->Tasks(), form_->Modules()})
        walk(view->model(), {});
    // At least ten nodes across the three trees and five image indexes, 0 to 4, each with a
    // different picture.
    EXPECT_GE(nodes, 10);
    ASSERT_EQ(pictures.size(), 5u);
    for (int a = 0; a < 5; ++a) {
        for (int b = a + 1; b < 5; ++b)
            EXPECT_NE(pictures[a], pictures[b]) << a << " " << b;
    }
}

TEST_F(SrcProjectTreeTest, PopupItemsFollowTheNode) {
    Start();
    // One row per check: the view and node to select, whether an editor is open, then the expected
    // enabled states of the five popup items.
    struct Case {
        QTreeView* view;
        const char* node;  // "" for none
        bool editor;
        bool assign, newTask, deleteTask, assistant, jump;
    };
    const Case cases[] = {
        {form_->Screens(), "", false, false, false, false, false, false},
        {form_->Screens(), "demo.prj", true, false, false, false, false, false},
        {form_->Modules(), "@main_kcs [main.kcs]", true, false, false, false, false, false},
        {form_->Screens(), "001: Main", false, true, false, false, false, false},
        {form_->Screens(), "001: Main", true, true, true, false, false, false},
        {form_->Screens(), "t1 // blink", false, true, false, true, true, true},
        {form_->Tasks(), "t1", true, true, false, false, true, true},
        {form_->Tasks(), "001: Main", true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // Rows run in order: one needing an editor opens main.kcs if none is open; one without
        // closes every editor first.
        if (c.editor && form_->EditorCount() == 0) ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", true));
        if (!c.editor) form_->CloseAll();
        form_->PageControlSelect()->setCurrentWidget(c.view);
        // The selection is cleared, so an empty node name means nothing is selected.
        c.view->selectionModel()->clear();
        if (*c.node) ASSERT_TRUE(Select(c.view, c.node).isValid());
        // Sets the items' enabled states from the current selection and editor before they are
        // read.
        form_->PopupMenuSelectPopup();
        const KoSrcPopupActions& a = form_->PopupActions();
        EXPECT_EQ(a.assignTask->isEnabled(), c.assign);
        EXPECT_EQ(a.newTask->isEnabled(), c.newTask);
        EXPECT_EQ(a.deleteTask->isEnabled(), c.deleteTask);
        EXPECT_EQ(a.codeAssistant->isEnabled(), c.assistant);
        EXPECT_EQ(a.jumpToCode->isEnabled(), c.jump);
    }
}

TEST_F(SrcProjectTreeTest, ABuildWithTheSameFileTimeKeepsSelectionAndFolding) {
    Start();
    QTreeView* screens = form_->Screens();
    const QModelIndex main = Select(screens, "001: Main");
    // Main is selected and collapsed; a rebuild with the file time unchanged must keep both.
    screens->collapse(main);
    form_->BuildProjectTrees();
    EXPECT_EQ(form_->CurrentTreeNode()->Text(), "001: Main");
    EXPECT_FALSE(screens->isExpanded(Find(screens, "001: Main")));

    // A new time on disk: a real rebuild, all expanded, nothing selected.
    WriteAll(Def(), std::string(kTreeDef) + "[Screen]\nExtra=3\n");
    // The time moves ten seconds on, so it differs even where file times are coarse; the new
    // content adds screen Extra, numbered 3.
    fs::last_write_time(Def(), fs::last_write_time(Def()) + std::chrono::seconds(10));
    // A real rebuild drops the selection and expands the nodes again.
    form_->BuildProjectTrees();
    EXPECT_EQ(form_->CurrentTreeNode(), nullptr);
    EXPECT_TRUE(screens->isExpanded(Find(screens, "001: Main")));
    EXPECT_TRUE(Find(screens, "003: Extra").isValid());
}

TEST_F(SrcProjectTreeTest, DeletingAnAutoTaskWhoseCodeIsGoneAsksNothing) {
    Start();  // main.kcs holds no __task t1
    // main.kcs holds no code for t1, so the deletion asks nothing; the No-answering capture would
    // record any box.
    Select(form_->Screens(), "t1 // blink");
    BoxCapture boxes(Kovra::kIdNo);
    EXPECT_TRUE(form_->DeleteAutoTask(form_->CurrentTreeNode()));
    EXPECT_TRUE(boxes.texts.empty());
    // The definition no longer holds _t1, and both trees lose the task at once.
    const std::string def = ReadAll(Def());
    EXPECT_EQ(def.find("_t1"), std::string::npos) << def;
    // The trees show it at once, even within the file time's resolution.
    EXPECT_FALSE(Find(form_->Screens(), "t1 // blink").isValid());
    EXPECT_FALSE(Find(form_->Tasks(), "t1").isValid());
}

TEST_F(SrcProjectTreeTest, DeletingAnAutoTaskWithCodeAsksFirst) {
    // main.kcs now holds __task t1, so the deletion asks before going on.
    WriteAll(project_ + "main.kcs", "void main()\n{\n}\n__task t1 ()\n{\n}\n");
    Start();
    int removals = 0;
    // Records the task name and reports success; it must not run when the answer is No.
    form_->Hooks().editorDeleteTask = [&removals](TEditorForm*, const std::string& task) {
        EXPECT_EQ(task, "t1");
        ++removals;
        return true;
    };
    Select(form_->Screens(), "t1 // blink");
    {
        BoxCapture boxes(Kovra::kIdNo);
        // No returns false after one question naming t1 and leaves the definition as it was.
        EXPECT_FALSE(form_->DeleteAutoTask(form_->CurrentTreeNode()));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("Delete the task 't1'?"), std::string::npos);
    }
    EXPECT_EQ(removals, 0);
    EXPECT_NE(ReadAll(Def()).find("_t1"), std::string::npos);
    // Yes runs the editor's delete hook once.
    BoxCapture yes(Kovra::kIdYes);
    EXPECT_TRUE(form_->DeleteAutoTask(form_->CurrentTreeNode()));
    EXPECT_EQ(removals, 1);
}

TEST_F(SrcProjectTreeTest, DeletingAnAutoTaskRemovesItsBlockThroughTheEditor) {
    // The task's block runs from its TASK_BEGIN_t1 line through its TASK_END_t1 line; with no hook
    // set, deletion leaves one empty line in its place and the source on disk shows it.
    WriteAll(
        project_ + "main.kcs",
        "void main()\n{\n}\n//{{TASK_BEGIN_t1[x.kct]()\n__task t1 ()\n{\n}\n//{{TASK_END_t1}\n/* EOF */\n");
    Start();
    Select(form_->Screens(), "t1 // blink");
    BoxCapture yes(Kovra::kIdYes);
    EXPECT_TRUE(form_->DeleteAutoTask(form_->CurrentTreeNode()));
    EXPECT_EQ(ReadAll(project_ + "main.kcs"), "void main()\n{\n}\n\n/* EOF */\n");
    EXPECT_EQ(ReadAll(Def()).find("_t1"), std::string::npos);
}

// A definition file that cannot be written keeps the task whole: its block
// stays in the source, on disk too, and the write error names the file.
TEST_F(SrcProjectTreeTest, DeletingAnAutoTaskTheDefinitionFileCannotTakeKeepsItsBlock) {
    const std::string source =
        "void main()\n{\n}\n//{{TASK_BEGIN_t1[x.kct]()\n__task t1 ()\n{\n}\n//{{TASK_END_t1}\n/* EOF */\n";
    WriteAll(project_ + "main.kcs", source);
    Start();
    // The definition becomes read-only after the trees are built; Yes answers the question, so the
    // second box is the write error.
    ASSERT_EQ(chmod(Def().c_str(), 0444), 0);
    Select(form_->Screens(), "t1 // blink");
    BoxCapture boxes(Kovra::kIdYes);
    EXPECT_FALSE(form_->DeleteAutoTask(form_->CurrentTreeNode()));
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], "Unable to write the file '" + Def() + "'!");
    ASSERT_NE(form_->ActiveEditor(), nullptr);
    // The block stays in the editor, on disk and in the definition.
    EXPECT_EQ(form_->ActiveEditor()->GetControl()->Bytes(), source);
    EXPECT_EQ(ReadAll(project_ + "main.kcs"), source);
    EXPECT_EQ(ReadAll(Def()), kTreeDef);
}

TEST_F(SrcProjectTreeTest, DoubleClickRules) {
    Start();
    std::vector<std::string> assists;
    // Each call is recorded as the screen name, with "+new" appended for a new task.
    form_->Hooks().editorAssistant = [&assists](TEditorForm*, const std::string& screen, const std::string&,
                                                bool newTask) {
        assists.push_back(screen + (newTask ? "+new" : ""));
        return false;
    };
    QTreeView* screens = form_->Screens();
    // The root and a screen without an editor: nothing opens.
    DoubleClick(screens, Find(screens, "demo.prj"));
    DoubleClick(screens, Find(screens, "012: Alarm"));
    // Neither double click, made with no editor open, opened a source or ran the assistant.
    EXPECT_EQ(form_->EditorCount(), 0);
    EXPECT_TRUE(assists.empty());
    // A module opens its source; the label's double click folds nothing.
    QTreeView* modules = form_->Modules();
    // The module opens its source; the node stays expanded, so the double click did not fold it.
    DoubleClick(modules, Find(modules, "@main_kcs [main.kcs]"));
    EXPECT_EQ(form_->EditorCount(), 1);
    EXPECT_TRUE(modules->isExpanded(Find(modules, "@main_kcs [main.kcs]")));
    // A screen runs the assistant for it, as a new task.
    DoubleClick(screens, Find(screens, "012: Alarm"));
    // With an editor now open, Alarm runs the assistant for its screen, as a new task.
    EXPECT_EQ(assists, std::vector<std::string>{"Alarm+new"});
    // An auto task whose code is not found runs no assistant.
    DoubleClick(screens, Find(screens, "t1 // blink"));
    // t1's code is not in main.kcs, so the count stays at one.
    EXPECT_EQ(assists.size(), 1u);
}

TEST_F(SrcProjectTreeTest, ATaskWhoseModuleIsMissingGivesMessage2) {
    // The module file is removed before the trees are built; double-clicking t1 then gives one box
    // naming main.kcs, and no editor opens.
    fs::remove(project_ + "main.kcs");
    Start();
    BoxCapture boxes(Kovra::kIdOk);
    QTreeView* tasks = form_->Tasks();
    DoubleClick(tasks, Find(tasks, "t1"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("main.kcs"), std::string::npos);
    EXPECT_EQ(form_->EditorCount(), 0);
}

TEST_F(SrcProjectTreeTest, TheWizardPastesIntoTheActiveEditor) {
    Start();
    ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", true));
    // A second call returns the same wizard instead of a new one; InsertText through the form
    // pastes into the active editor.
    form_->MenuIdentifierWizard();
    TIdentifierWizardDialog* wizard = form_->IdentifierWizard();
    ASSERT_NE(wizard, nullptr);
    form_->MenuIdentifierWizard();
    EXPECT_EQ(form_->IdentifierWizard(), wizard);
    EXPECT_TRUE(form_->InsertText("Alarm"));
    EXPECT_NE(form_->ActiveEditor()->GetControl()->Bytes().find("Alarm"), std::string::npos);
    // Closed so no wizard window outlives the test.
    wizard->close();
}

TEST_F(SrcMainFormTest, GoToLineAsksThroughTheInputQuery) {
    ShowForm();
    ASSERT_TRUE(form_->OpenFile(project_ + "main.kcs", true));
    // Queues a zero-delay timer that runs inside the query's modal loop: it checks that the modal
    // widget is the input query, types the value and clicks the named button.
    const auto answer = [](const char* value, const char* button) {
        QTimer::singleShot(0, [value, button] {
            QWidget* query = QApplication::activeModalWidget();
            ASSERT_NE(query, nullptr);
            EXPECT_EQ(query->objectName(), "TInputQueryForm");
            query->findChild<QLineEdit*>("Value")->setText(QString::fromLatin1(value));
            query->findChild<QPushButton*>(button)->click();
        });
    };
    int column = 0;
    int line = 0;
    answer("3", "ButtonOk");
    form_->MenuSearchGoTo();
    form_->ActiveEditor()->GetControl()->Caret(&column, &line);
    EXPECT_EQ(line, 3);
    answer("1", "ButtonCancel");
    form_->MenuSearchGoTo();
    form_->ActiveEditor()->GetControl()->Caret(&column, &line);
    EXPECT_EQ(line, 3);
}

TEST_F(SrcMainFormTest, LockKeyPanelsShowNoStateOffAnXDisplay) {
    ShowForm();
    // Each lock-key panel shows only its name, with no on or off state after the colon.
    EXPECT_EQ(form_->InfoLabel(1)->text(), "Num:");
    EXPECT_EQ(form_->InfoLabel(2)->text(), "Scroll:");
    EXPECT_EQ(form_->InfoLabel(3)->text(), "Caps:");
}

TEST_F(SrcProjectTreeTest, TheAssignmentDialogStartsOnTheSelectedTask) {
    Start();
    Select(form_->Tasks(), "t1");
    std::string seen;
    int mode = -1;
    // The timer fires inside the dialog's modal loop: it reads the assign mode's index and the
    // checked tasks, then closes the dialog so trigger returns.
    QTimer::singleShot(0, [&seen, &mode] {
        auto* dialog = dynamic_cast<TAssignTaskDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        mode = dialog->Assign()->currentIndex();
        for (int i = 0; i < dialog->TaskList()->count(); ++i)
            if (dialog->TaskList()->item(i)->checkState() == Qt::Checked)
                seen += dialog->TaskList()->item(i)->text().toStdString();
        dialog->close();
    });
    form_->PopupActions().assignTask->trigger();
    // Mode index 1 and t1 alone checked: the dialog starts on the task selected in the tree.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(seen, "t1");
}

namespace {

// One line per item: its object name, text and shortcut; "-" for a
// separator; a submenu's items indented under it.
void DumpMenu(const QList<QAction*>& items, const std::string& indent, std::string* out) {
    // Recurses into submenus with two more spaces of indent; shortcuts are written in portable
    // text, such as Ctrl+N.
    for (const QAction* item : items) {
        if (item->isSeparator()) {
            *out += indent + "-\n";
            continue;
        }
        *out += indent + item->objectName().toStdString() + " " + item->text().toStdString();
        if (!item->shortcut().isEmpty())
            *out += " [" + item->shortcut().toString(QKeySequence::PortableText).toStdString() + "]";
        *out += "\n";
        // The recent files' entries are the user's, not the window's.
        if (item->menu() && item->objectName() != "MenuFileReopen")
            DumpMenu(item->menu()->actions(), indent + "  ", out);
    }
}

}  // namespace

TEST_F(SrcMainFormTest, MenusToolBarAndPopupKeepTheirItemsInOrder) {
    // The whole menu bar is dumped and compared as one string, so an added, removed, renamed or
    // reordered item, separator or shortcut fails the test.
    std::string menus;
    DumpMenu(form_->menuBar()->actions(), "", &menus);
    EXPECT_EQ(menus,
              "MenuFile &File\n"
              "  MenuFileNew &New [Ctrl+N]\n"
              "  MenuFileOpen &Open... [Ctrl+O]\n"
              "  MenuFileReopen &Reopen\n"
              "  -\n"
              "  MenuFileSave &Save [Ctrl+S]\n"
              "  MenuFileSaveAs Save &As...\n"
              "  MenuFileClose &Close File\n"
              "  MenuFileCloseAll C&lose All\n"
              "  -\n"
              "  MenuFilePrint &Print [Ctrl+P]\n"
              "  MenuFilePrintSetup Setup Pr&inter...\n"
              "  -\n"
              "  MenuFileExit &Exit\n"
              "MenuEdit &Edit\n"
              "  MenuEditUndo &Undo [Ctrl+Z]\n"
              "  MenuEditRedo &Redo [Ctrl+Shift+Z]\n"
              "  MenuEditCut Cu&t [Ctrl+X]\n"
              "  MenuEditCopy &Copy [Ctrl+C]\n"
              "  MenuEditPaste &Paste [Ctrl+V]\n"
              "  MenuEditDelete &Delete [Ctrl+D]\n"
              "  MenuEditSelectAll Se&lect All [Ctrl+A]\n"
              "  -\n"
              "  MenuEditAssignTask Screen/Task &Assignment...\n"
              "  MenuEditCodeTemplate Code A&ssistant...\n"
              "MenuSearch &Search\n"
              "  MenuSearchFind &Find... [Ctrl+F]\n"
              "  MenuSearchReplace &Replace... [Ctrl+H]\n"
              "  MenuSearchAgain &Search Again [F3]\n"
              "  -\n"
              "  MenuIdentifierWizard &Identifier Wizard...\n"
              "  MenuSearchBookmark Bookmarks\n"
              "    MenuSearchBookmark0 Bookmark 0\n"
              "    MenuSearchBookmark1 Bookmark 1\n"
              "    MenuSearchBookmark2 Bookmark 2\n"
              "    MenuSearchBookmark3 Bookmark 3\n"
              "    MenuSearchBookmark4 Bookmark 4\n"
              "    MenuSearchBookmark5 Bookmark 5\n"
              "    MenuSearchBookmark6 Bookmark 6\n"
              "    MenuSearchBookmark7 Bookmark 7\n"
              "    MenuSearchBookmark8 Bookmark 8\n"
              "    MenuSearchBookmark9 Bookmark 9\n"
              "  MenuSearchGoTo &Go to Line Number... [Ctrl+G]\n"
              "MenuCompile &Compiler\n"
              "  MenuCompileFile C&ompile File\n"
              "MenuExtra &Options\n"
              "  MenuExtraOptions &Editor Options\n"
              "MenuHelp &Help\n"
              "  MenuHelpAbout &About...\n");

    // The tool bar is found by object name; each button gives its name, text and tooltip, and "-"
    // stands for a separator.
    const auto* bar = form_->findChild<QToolBar*>("ToolBarSpeedButtons");
    ASSERT_NE(bar, nullptr);
    std::string buttons;
    for (const QAction* button : bar->actions())
        buttons += button->isSeparator()
                       ? "-\n"
                       : button->objectName().toStdString() + " " + button->text().toStdString() + " (" +
                             button->toolTip().toStdString() + ")\n";
    EXPECT_EQ(buttons,
              "ButtonNew New (Create New File)\n"
              "ButtonOpen Open (Open File)\n"
              "ButtonSave Save (Save File)\n"
              "-\n"
              "ButtonPrint Print (Print)\n"
              "-\n"
              "ButtonCut Cut (Cut)\n"
              "ButtonCopy Copy (Copy)\n"
              "ButtonPaste Paste (Paste)\n"
              "-\n"
              "ButtonIdentifier Identifier Wizard (Start Identifier Wizard)\n"
              "ButtonAssist Code Assistant (Start Code Assistant)\n"
              "-\n"
              "ButtonCompile Compile File (Compile File)\n");

    // The tree views' popup, dumped the same way.
    std::string popup;
    DumpMenu(form_->PopupMenuSelect()->actions(), "", &popup);
    EXPECT_EQ(popup,
              "PopupAssignTask Screen/Task &Assignment...\n"
              "-\n"
              "PopupNewTask &New Auto Task...\n"
              "PopupDeleteTask &Delete Auto Task\n"
              "-\n"
              "PopupCodeAssistant Code A&ssistant...\n"
              "PopupJumpToCode Jump to &Code\n");
}

// A tool button presses its menu item: it runs the item's command, and
// nothing while the item is disabled.
TEST_F(SrcMainFormTest, AToolButtonPressesItsMenuItem) {
    int wizards = 0;
    form_->Hooks().identifierWizard = [&wizards] { ++wizards; };
    // The button triggers the identifier wizard's menu action, which runs the hook; with that
    // action disabled, the button's trigger runs nothing.
    form_->Actions().buttonIdentifier->trigger();
    EXPECT_EQ(wizards, 1);
    form_->Actions().identifierWizard->setEnabled(false);
    form_->Actions().buttonIdentifier->trigger();
    EXPECT_EQ(wizards, 1);
}
