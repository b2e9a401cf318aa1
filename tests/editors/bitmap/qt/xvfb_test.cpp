// The bitmap editor on a real X server (a private Xvfb display, through
// scripts/with-xvfb): the main window with two bitmaps, and the open dialog
// with its preview. Screenshots of both are kept in the build's artefacts
// folder.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <string>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpdocument.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpdialogs.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/common/qt/kosettings.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/screenshots.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoBmpEdt;
using namespace std::chrono_literals;

QApplication& XApp() {
    return kotest::QtAppOn("xcb");
}

std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

bool Holds(const QImage& image, QRgb colour) {
    return kotest::HoldsColour(image, colour);
}

// A 240 x 126 bitmap of 8 bits, white with a red block, saved as `path`;
// the red of the terminal palette it holds.
QRgb WriteRedBlock(const std::string& path) {
    KoBmpDocument doc;
    EXPECT_TRUE(CreateSheet(doc, 240, 126, 0xFFFFFF, 8));
    for (int y = 20; y < 60; ++y)
        for (int x = 30; x < 120; ++x)
            doc.Image().SetPixel(x, y, 0x0000FF);
    EXPECT_TRUE(SaveSheet(doc, path, kBitmapFormat, 8));
    const uint32_t red = doc.Image().Pixel(30, 20);
    return qRgb(static_cast<int>(red & 0xFF), static_cast<int>((red >> 8) & 0xFF),
                static_cast<int>((red >> 16) & 0xFF));
}

class OnX : public ::testing::Test {
protected:
    void SetUp() override {
        XApp();
        QStandardPaths::setTestModeEnabled(true);
        Kovra::ResSetStringTable(BitmapStringTable());
        Kovra::KoOpenSettings(KoEditorKind::Bitmap)->clear();
    }
    KoTempDir dir;
};

TEST_F(OnX, MainWindowWithTwoBitmaps) {
    const QRgb red = WriteRedBlock(dir / "logo.bmp");
    TMainWindow window;
    window.resize(900, 640);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.OpenFile(dir / "logo.bmp"));
    TPaintWindow* mono = window.AddPaintWindow();
    ASSERT_TRUE(CreateSheet(mono->Document(), 100, 50, 0xFFFFFF, 1));
    window.MainTabControl()->setCurrentIndex(0);
    QImage shot;
    bool shown = false;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!shown && std::chrono::steady_clock::now() < end) {
        QTest::qWait(50);
        shot = window.screen()->grabWindow(window.winId()).toImage();
        // The red block of the bitmap and the yellow of the palette bar.
        shown = !shot.isNull() && Holds(shot, red) && Holds(shot, qRgb(255, 255, 63));
    }
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kobmpedt-main.png"))));
    EXPECT_TRUE(shown) << "see " << Artefact("kobmpedt-main.png");
    EXPECT_EQ(window.MainTabControl()->tabText(0), QStringLiteral("logo.bmp"));
}

TEST_F(OnX, OpenDialogWithPreview) {
    const QRgb red = WriteRedBlock(dir / "logo.bmp");
    QImage shot;
    bool shown = false;
    // The dialog is modal: a timer looks at it, takes the shot and closes it.
    auto* timer = new QTimer(&XApp());
    const auto end = std::chrono::steady_clock::now() + 30s;
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        // As a click does: the file's row in the shown list becomes the
        // current and selected one (the folder is read in the background, so
        // this waits until the row is there; selectFile would not select
        // while the name box has the focus).
        if (QDir(dialog->directory()) != QDir(QString::fromStdString(dir.path())))
            dialog->setDirectory(QString::fromStdString(dir.path()));
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model() || !view->selectionModel()) continue;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
                if (index.data().toString() != QStringLiteral("logo.bmp") || view->currentIndex() == index)
                    continue;
                view->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
        }
        shot = dialog->screen()->grabWindow(dialog->winId()).toImage();
        shown = !shot.isNull() && Holds(shot, red);
        if (shown || std::chrono::steady_clock::now() > end) dialog->reject();
    });
    timer->start(100);
    const KoBmpDialogs dialogs = DefaultBmpDialogs();
    EXPECT_FALSE(dialogs.chooseOpenName(nullptr).has_value());
    delete timer;
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kobmpedt-open.png"))));
    EXPECT_TRUE(shown) << "no preview; see " << Artefact("kobmpedt-open.png");
}

}  // namespace
