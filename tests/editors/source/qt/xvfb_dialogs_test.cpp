// The 750 picker, the assignment dialog, the code assistant and a template
// in an opened source on a real X server (a private Xvfb display, through
// scripts/with-xvfb), their screenshots kept in the build's artefacts
// folder: kosrcedt-picker750.png, kosrcedt-assign.png,
// kosrcedt-codetemplate.png, kosrcedt-codetemplate-pick.png,
// kosrcedt-ctrlj.png.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "components/qt/kostringgrid.h"
#include "editors/source/qt/kosrcassigndialog.h"
#include "editors/source/qt/kosrccodetemplatedialog.h"
#include "editors/source/qt/kosrceditcontrol.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainform.h"
#include "editors/source/qt/kosrcpickerform.h"
#include "support/koprofile.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/screenshots.h"
#include "tests/editors/source/qt/srcqttest.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;
using namespace std::chrono_literals;

// Every test here runs on the xcb platform, so screen grabs come from the X server's real
// painting.
QApplication& XApp() {
    return kotest::QtAppOn("xcb");
}

std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

// The pixel at a point of a widget, as the window's shot shows it.
QRgb PixelOf(const QImage& shot, const QWidget* window, const QWidget* widget, QPoint at) {
    // Maps into the window's coordinates because the shot covers the whole window. The alpha byte
    // is masked off; a point outside the shot yields 0x1000000, which no masked pixel equals, so
    // any colour check on it fails.
    const QPoint p = widget->mapTo(window, at);
    return shot.valid(p) ? shot.pixel(p) & 0xFFFFFF : 0x1000000;
}

// Takes shots of the window until `good` answers true or a generous
// deadline passes (the server paints on its own time); keeps the last.
QImage Shoot(QWidget& window, const std::function<bool(const QImage&)>& good) {
    // Waits 50 ms with events processed before each grab, so no shot is taken before the window
    // had a chance to paint. A null grab counts as not good. After 30 seconds the last shot is
    // returned good or not, so callers can still save it.
    QImage shot;
    const auto end = std::chrono::steady_clock::now() + 30s;
    do {
        QTest::qWait(50);
        shot = window.screen()->grabWindow(window.winId()).toImage();
    } while ((shot.isNull() || !good(shot)) && std::chrono::steady_clock::now() < end);
    return shot;
}

TEST(SourceEditorOnX, SevenFiftyPicker) {
    XApp();
    srcqttest::PrepareApplication();
    TPickerForm form(KoFamily::F750, "KEY_F1", "");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAbstractButton* firstStatus = form.Element(KoFaceKind::RedLed, 32774);
    QAbstractButton* f1Led = form.Element(KoFaceKind::GreenLed, 128);
    QAbstractButton* enter = form.Element(KoFaceKind::Key, 10);
    // Stops the test before a missing element is used.
    ASSERT_TRUE(firstStatus && f1Led && enter);
    const QPoint centre(firstStatus->width() / 2, firstStatus->height() / 2);
    // Good when the status LED's centre is 0xE00000, the F1 LED's centre is 0x00C000, and the
    // Enter key's corner pixel differs from the form's own ground at (2,2), which shows the key
    // face was painted.
    const auto good = [&](const QImage& shot) {
        return PixelOf(shot, &form, firstStatus, centre) == 0xE00000 &&
               PixelOf(shot, &form, f1Led, QPoint(f1Led->width() / 2, f1Led->height() / 2)) == 0x00C000 &&
               PixelOf(shot, &form, enter, QPoint(3, 3)) != PixelOf(shot, &form, &form, QPoint(2, 2));
    };
    const QImage shot = Shoot(form, good);
    ASSERT_FALSE(shot.isNull());
    // Saved before the check, so a failing run still leaves the image to look at.
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kosrcedt-picker750.png"))));
    EXPECT_TRUE(good(shot)) << "LEDs or keys not drawn; see " << Artefact("kosrcedt-picker750.png");
    // Clicking the first status LED makes LedName report "LED_QST".
    QTest::mouseClick(firstStatus, Qt::LeftButton);
    EXPECT_EQ(form.LedName(), "LED_QST");
}

TEST(SourceEditorOnX, AssignmentDialog) {
    XApp();
    srcqttest::PrepareApplication();
    KoTempDir dir;
    // Three screens and four tasks: _Blink is used by both Main and Alarm, _Clock only by Main,
    // _Horn only by Alarm, and _Pump by none.
    dir.Write("demo.def",
              "[Screen]\nMain=1\nAlarm=12\nService=20\n\n"
              "[Task]\n_Blink=-1\n_Clock=-1\n_Horn=-1\n_Pump=-1\n\n"
              "[UseTask]\nMain=_Blink,_Clock\nAlarm=_Horn,_Blink\n");
    TAssignTaskDialog dialog;
    dialog.SetDefinitionFile(dir / "demo.def");
    dialog.SetInitialScreen("Main");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Clears every screen's check first, so only the two checked below count.
    dialog.MarkAll(dialog.ScreenList(), false);
    dialog.ScreenList()->item(0)->setCheckState(Qt::Checked);          // Alarm
    dialog.ScreenList()->item(1)->setCheckState(Qt::Checked);          // Main
    // Blink stands first in the task list and is checked because both checked screens use it; the
    // header names the checked screens in list order.
    EXPECT_EQ(dialog.TaskList()->item(0)->checkState(), Qt::Checked);  // Blink, on both
    EXPECT_EQ(dialog.TaskHeader()->text(), "Tasks (Alarm, Main)");
    // The lock keys show their state on an X display (all off on a fresh server).
    QStringList panels;
    for (QLabel* label : dialog.StatusBar()->findChildren<QLabel*>())
        panels << label->text();
    EXPECT_TRUE(panels.contains("Num: Off")) << panels.join('|').toStdString();
    const auto good = [&](const QImage& shot) {
        // The list's selected row is drawn in the highlight colour.
        const QListWidget* list = dialog.ScreenList();
        // Item 1 is Main, the row the shot expects in the highlight colour; any such pixel along
        // the row's middle line is enough.
        const QRect row = list->visualItemRect(list->item(1));
        const QRgb highlight = list->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
        for (int x = row.left(); x < row.right(); ++x) {
            if (PixelOf(shot, &dialog, list->viewport(), QPoint(x, row.center().y())) == highlight)
                return true;
        }
        return false;
    };
    const QImage shot = Shoot(dialog, good);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kosrcedt-assign.png"))));
    EXPECT_TRUE(good(shot)) << "no selected row drawn; see " << Artefact("kosrcedt-assign.png");
    // Any box the close raises is answered No and recorded; `boxes` lives until the test ends,
    // past the close.
    srcqttest::BoxCapture boxes({Kovra::kIdNo});
    dialog.close();
}

TEST(SourceEditorOnX, CodeTemplateDialog) {
    XApp();
    srcqttest::PrepareApplication();
    KoTempDir dir;
    std::filesystem::create_directories(dir / "lib");
    // A template with a Key and a Screen parameter whose task name is built from the first one,
    // and a second template in another group.
    dir.Write("lib/key1scr.kct",
              "[Template]\nGroup=Keys\nDescription=Key on one screen\nTaskName=Key$PARAM1$\n\n"
              "[Param1]\nType=Key\nDescription=The key\n\n[Param2]\nType=Screen\nDescription=The screen\n\n"
              "//{{CodeBegin}}\n__task $TASK$ {\n}\n//{{CodeEnd}}\n");
    dir.Write("lib/led.kct", "[Template]\nGroup=LEDs\nDescription=LED blinks\n");
    dir.Write("demo.def", "[Define]\n__TERMINAL__=750\n\n[Screen]\nMain=1\nAlarm=12\nService=20\n");
    TCodeTemplateDialog dialog;
    dialog.SetDefinitionFile(dir / "demo.def");
    dialog.SetTemplateDir(dir / "lib");
    dialog.SetScreen("Main");
    dialog.SetUserLanguage("ENG");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Selects the template, puts the value editor on row 1 and sets KEY_F2 there, then moves the
    // editor to row 2, where the shot expects it.
    dialog.SelectTemplate()->setCurrentItem(dialog.TemplateNode("key1scr.kct"));
    dialog.ParametersClick(1);
    dialog.ValueChange("KEY_F2");
    dialog.ParametersClick(2);
    // Good when the value editor is visible and the middle of its top edge differs from the
    // dialog's ground at (2,2).
    const auto good = [&](const QImage& shot) {
        // The value editor stands over the second row's value cell.
        const QWidget* value = dialog.Value();
        return value->isVisible() && PixelOf(shot, &dialog, value, QPoint(value->width() / 2, 2)) !=
                                         PixelOf(shot, &dialog, &dialog, QPoint(2, 2));
    };
    const QImage shot = Shoot(dialog, good);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kosrcedt-codetemplate.png"))));
    EXPECT_TRUE(good(shot)) << "no value editor drawn; see " << Artefact("kosrcedt-codetemplate.png");
    srcqttest::BoxCapture boxes({Kovra::kIdNo});
    dialog.close();
}

TEST(SourceEditorOnX, CodeAssistantAfterAKeyIsPicked) {
    XApp();
    srcqttest::PrepareApplication();
    KoTempDir dir;
    std::filesystem::create_directories(dir / "lib");
    dir.Write("lib/key1scr.kct",
              "[Template]\nGroup=Keys\nDescription=Key on one screen\nTaskName=Key$PARAM1$\n\n"
              "[Param1]\nType=Key\nDescription=The key\n\n[Param2]\nType=Screen\nDescription=The screen\n\n"
              "//{{CodeBegin}}\n__task $TASK$ {\n}\n//{{CodeEnd}}\n");
    dir.Write("demo.def", "[Define]\n__TERMINAL__=750\n\n[Screen]\nMain=1\nAlarm=12\n");
    TCodeTemplateDialog dialog;
    dialog.SetDefinitionFile(dir / "demo.def");
    dialog.SetTemplateDir(dir / "lib");
    dialog.SetScreen("Main");
    dialog.SetUserLanguage("ENG");
    // Every picker query answers KEY_F7 from this lambda, whatever family, current name and flag
    // it gets.
    dialog.SetPickerQuery([](KoFamily, const std::string&, bool) { return std::string("KEY_F7"); });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.SelectTemplate()->setCurrentItem(dialog.TemplateNode("key1scr.kct"));
    dialog.ParametersClick(1);
    // The value button goes through the picker query; the answer lands in the grid, and the task
    // name follows Key$PARAM1$ as "Key" plus "F7".
    dialog.ValueButtonClick();
    EXPECT_EQ(dialog.Parameters()->Cells(2, 0), "KEY_F7");
    EXPECT_EQ(dialog.Task()->text(), "KeyF7");
    const auto good = [&](const QImage& shot) {
        const QWidget* value = dialog.Value();
        return value->isVisible() && PixelOf(shot, &dialog, value, QPoint(value->width() / 2, 2)) !=
                                         PixelOf(shot, &dialog, &dialog, QPoint(2, 2));
    };
    const QImage shot = Shoot(dialog, good);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kosrcedt-codetemplate-pick.png"))));
    srcqttest::BoxCapture boxes({Kovra::kIdNo});
    dialog.close();
}

TEST(SourceEditorOnX, CtrlJInAnOpenedSource) {
    XApp();
    srcqttest::PrepareApplication();
    KoTempDir dir;
    // Set before anything asks for the configuration folder; the overwrite flag 1 replaces any
    // value the environment already had.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    std::filesystem::create_directories(KoConfigDir());
    dir.Write("demo.kop", "");
    dir.Write("demo.def", "[Define]\n__TERMINAL__=750\n");
    dir.Write("main.kcs", "#include \"narv.kch\"\n\nvoid main()\n{\n}\n\n");
    TMainForm form;
    form.SetFrameQuery([] { return true; });
    form.resize(900, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The window's boxes are answered here, never shown.
    srcqttest::BoxCapture boxes({Kovra::kIdNo});
    ASSERT_TRUE(form.OpenFile(dir / "main.kcs", false));
    SourceEditControl* control = form.ActiveEditor()->GetControl();
    // The caret goes after the last byte, on the empty line below main's closing brace, so the
    // typed text starts fresh there.
    control->SetCaretOffset(control->Bytes().size());
    control->FocusEditor();
    QTest::keyClicks(control->Editor(), "while1");
    // Ctrl+J after "while1" expands it; the expected bytes show the text typed next landing on an
    // indented line inside the new braces.
    QTest::keyClick(control->Editor(), Qt::Key_J, Qt::ControlModifier);
    QTest::keyClicks(control->Editor(), "_task ");
    EXPECT_NE(control->Bytes().find("while( 1 ) {\n   __task \n  }"), std::string::npos) << control->Bytes();
    // Any shot passes, so this takes a single one after the first 50 ms wait.
    const QImage shot = Shoot(form, [](const QImage&) { return true; });
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kosrcedt-ctrlj.png"))));
    // The message after << is evaluated only when the check fails, so front() is read only when a
    // box was recorded.
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    // Counts down, so each index still names a live editor even if deleting one removes it from
    // the form's list.
    for (int i = form.EditorCount() - 1; i >= 0; --i)
        delete form.Editor(i);
}

}  // namespace
