// The shell on a real X server (a private Xvfb display, through
// scripts/with-xvfb): a source that another program fixes while the shell
// holds it. Coming back to the shell offers the fix; a save over a fix made
// while the shell stayed active asks first, and No keeps the fix on disk.
// The question boxes are real ones, answered by their buttons; their
// screenshots are kept in the build's artefacts folder.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "shell/window/narvapp.h"
#include "shell/window/narvbuildrunner.h"
#include "shell/window/narvcommands.h"
#include "shell/window/narvdocmanager.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narveditview.h"
#include "shell/window/narvlistview.h"
#include "shell/window/narvmainwindow.h"
#include "shell/window/narvqt.h"
#include "support/textfile.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/screenshots.h"
#include "tests/kit/otherprogram.h"
#include "tests/kit/tempdir.h"

namespace {

namespace fs = std::filesystem;

// Another program writes `text` into `path`, as editors save.
void RewriteElsewhere(const std::string& path, const std::string& text) {
    ASSERT_TRUE(KoOtherProgramWrites(path, text)) << path;
}

// Answers the next real message box with `button`, keeping its text and a
// screenshot of the screen while it shows.
void AnswerBox(QMessageBox::StandardButton button, QString* text, const std::string& shot) {
    kotest::AnswerNextBox([=](QMessageBox* box) {
        *text = box->text();
        (void)QTest::qWaitForWindowExposed(box);
        box->screen()->grabWindow(0).save(QString::fromStdString(shot));
        box->button(button)->click();
    });
}

std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

TEST(ShellOnX, AFixMadeElsewhereIsNeverWrittenOverWithoutAQuestion) {
    kotest::QtAppOn("xcb");
    KoTempDir dir;
    setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    NarvSetApplicationNames();

    // The sample with a syntax error in line 26 of src/main.kcs.
    const fs::path demo = dir / "demo";
    fs::copy(KO_EXAMPLES "/demo", demo, fs::copy_options::recursive);
    const std::string source = (demo / "src/main.kcs").string();
    std::string fixed;
    ASSERT_TRUE(KoReadWholeFile(source, fixed));
    std::vector<std::string> lines;
    ASSERT_TRUE(KoReadTextLines(source, lines));
    ASSERT_GT(lines.size(), 30u);
    lines[25] = "    ticks = ticks + ;";
    std::string broken;
    for (const std::string& line : lines)
        broken += line + "\n";
    ASSERT_TRUE(KoWriteFileAtomic(source, broken));

    narvApp shell;
    shell.Start(std::string());
    KoDecoratedMDIFrame* frame = shell.MainWindow();
    frame->resize(1000, 700);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    // Make, then the message's double click opens main.kcs in the edit view.
    ASSERT_TRUE(shell.OpenDocument((demo / "demo.mak").string()));
    QSignalSpy done(shell.Runner(), &NarvBuildRunner::finished);
    shell.Command(kNarvCmMake);
    ASSERT_TRUE(!done.isEmpty() || done.wait(120000));
    auto* list = dynamic_cast<KoListView*>(frame->ActiveView());
    ASSERT_TRUE(list);
    int entry = -1;
    for (int i = 0; i + 1 < list->EntryCount() && entry < 0; ++i)
        if (list->EntryText(i).startsWith(QStringLiteral("main.kcs[26,"))) entry = i;
    ASSERT_GE(entry, 0);
    QCoreApplication::processEvents();
    const QRect row = list->visualRect(list->model()->index(entry, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    auto* edit = dynamic_cast<EditView*>(frame->ActiveView());
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->Document()->Path(), source);
    NarvDocument* doc = edit->Document();

    // The user fixes the line in another program and comes back.
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    RewriteElsewhere(source, fixed);
    QString reload;
    AnswerBox(QMessageBox::Yes, &reload, Artefact("narv32-reload.png"));
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reload.isEmpty(); }, 30000));
    EXPECT_EQ(reload,
              QStringLiteral("Time/date of the source '%1' has changed!\nReload?").arg(NarvFromPath(source)));
    EXPECT_FALSE(doc->IsDirty());
    EXPECT_EQ(NarvToPath(edit->toPlainText()) + "\n", fixed);

    // A keystroke in the shell; meanwhile another program changes the file
    // again while the shell stays active; then File > Save.
    edit->setFocus();
    edit->SetCaret(1, 0);
    QTest::keyClick(edit, Qt::Key_Space);
    ASSERT_TRUE(doc->IsDirty());
    const std::string newer = fixed + "/* checked */\n";
    RewriteElsewhere(source, newer);
    QString overwrite;
    AnswerBox(QMessageBox::No, &overwrite, Artefact("narv32-overwrite.png"));
    frame->UpdateCommands();
    ASSERT_TRUE(frame->Action(kCmFileSave));
    frame->Action(kCmFileSave)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overwrite.isEmpty(); }, 30000));
    EXPECT_EQ(
        overwrite,
        QStringLiteral("Time/date of the source '%1' has changed!\nOverwrite it?").arg(NarvFromPath(source)));
    std::string onDisk;
    ASSERT_TRUE(KoReadWholeFile(source, onDisk));
    EXPECT_EQ(onDisk, newer);
    EXPECT_TRUE(doc->IsDirty());
    shell.DocManager()->CloseAll(false);
}

}  // namespace
