/*
 * Checks the editors' message box: a box takes its caption from the main window's title,
 * KoInstallEditorMessageBox routes resource boxes through it until that window is gone, and a
 * naming function can relabel buttons without changing the answer each returns. Each box is
 * answered by a handler set up before the call that shows it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <memory>
#include <string>

#include "components/koresource.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "tests/components/qt/qtapp.h"

namespace {

using namespace Kovra;
using kotest::PressOnNextBox;
using kotest::QtApp;

TEST(EditorBox, CaptionedWithTheMainWindowsTitle) {
    QtApp();
    QMainWindow main;
    main.setWindowTitle("KOVRA Variable Editor - /proj/...");
    QString title;
    // Set up first because the box is modal and the call returns only once it is answered.
    PressOnNextBox(QMessageBox::No, &title);
    EXPECT_EQ(EditorMessageBox(&main, "Save?", kMbYesNoCancel | kMbIconQuestion), kIdNo);
    EXPECT_EQ(title, "KOVRA Variable Editor - /proj/...");
}

TEST(EditorBox, InstalledForResourceBoxes) {
    QtApp();
    // String 2 carries a %s that ResMessageBox fills from its argument list, giving "x.kpf" in the
    // text below.
    ResSetStringTable({{2, "Unable to open file '%s'!"}});
    auto main = std::make_unique<QMainWindow>();
    main->setWindowTitle("KOVRA Palette Editor");
    KoInstallEditorMessageBox(main.get());
    QString title, text;
    PressOnNextBox(QMessageBox::Ok, &title, &text);
    EXPECT_EQ(ResMessageBox(2, {"x.kpf"}, kMbOk | kMbIconError), kIdOk);
    EXPECT_EQ(title, "KOVRA Palette Editor");
    EXPECT_EQ(text, "Unable to open file 'x.kpf'!");
    // Once the main window is gone, the box has no owner and no caption of it.
    main.reset();
    PressOnNextBox(QMessageBox::Ok, &title);
    EXPECT_EQ(ResMessageBox(2, {"y"}, kMbOk), kIdOk);
    EXPECT_EQ(title, QGuiApplication::applicationDisplayName());
    // Handler and string table are reset so later tests in the process see no trace of this
    // window.
    ResSetMessageHandler(nullptr);
    ResSetStringTable({});
}

TEST(EditorBox, ButtonsNamedByTheirAnswers) {
    QtApp();
    auto main = std::make_unique<QMainWindow>();
    main->setWindowTitle("KOVRA Palette Editor");
    KoInstallEditorMessageBox(main.get(), [](int answer) {
        // Only Yes and No get names; the empty string leaves Cancel with Qt's own text, as the
        // checks below expect.
        return answer == kIdYes ? std::string("&Ja") : answer == kIdNo ? std::string("&Nein") : std::string();
    });
    QStringList captions;
    QString cancel;
    kotest::AnswerNextBox([&](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            captions << button->text();
        cancel = box->button(QMessageBox::Cancel)->text();
        // This click must come back as kIdNo even though the button reads "&Nein".
        box->button(QMessageBox::No)->click();
    });
    // The button named "&Nein" still answers No; one without a name keeps Qt's.
    EXPECT_EQ(ResMessageBox("Save?", kMbYesNoCancel | kMbIconQuestion), kIdNo);
    EXPECT_TRUE(captions.contains("&Ja"));
    EXPECT_TRUE(captions.contains("&Nein"));
    EXPECT_EQ(captions.size(), 3);
    EXPECT_FALSE(cancel.isEmpty());
    EXPECT_NE(cancel, "&Ja");
    ResSetMessageHandler(nullptr);
}

}  // namespace
