#include <gtest/gtest.h>

#include <QMainWindow>

#include "components/koresource.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/koqtstring.h"
#include "tests/components/qt/qtapp.h"

namespace {

using namespace Kovra;
using kotest::PressOnNextBox;
using kotest::QtApp;

TEST(QtString, AllBytesRoundTrip) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    const QString text = KoToQString(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));  // euro sign
    EXPECT_EQ(text[0xE4], QChar(0xE4));    // a umlaut
    EXPECT_EQ(text[0x81], QChar(0x81));    // undefined bytes keep their value
    EXPECT_EQ(KoFromQString(text), bytes);
    EXPECT_EQ(KoFromQString(QString::fromUtf8("\xe2\x82\xac x \xe2\x86\x92")), "\x80 x ?");
    EXPECT_EQ(KoFromQString(QString::fromUtf8("\xf0\x9f\x98\x80"), '_'), "_");  // one character, two units
}

TEST(EditorBox, CaptionedWithTheMainWindowsTitle) {
    QtApp();
    QMainWindow main;
    main.setWindowTitle("KOVRA Variable Editor - /proj/...");
    QString title;
    PressOnNextBox(QMessageBox::No, &title);
    EXPECT_EQ(EditorMessageBox(&main, "Save?", kMbYesNoCancel | kMbIconQuestion), kIdNo);
    EXPECT_EQ(title, "KOVRA Variable Editor - /proj/...");
}

TEST(EditorBox, InstalledForResourceBoxes) {
    QtApp();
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
    ResSetMessageHandler(nullptr);
    ResSetStringTable({});
}

}  // namespace
