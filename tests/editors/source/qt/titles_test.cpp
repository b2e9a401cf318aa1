// The source editor's window titles as a project's running instance, its
// About box, and stored places that no longer fit the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "components/qt/koscreenfit.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrcassigndialog.h"
#include "editors/source/qt/kosrcmainform.h"
#include "tests/editors/common/qt/instancetitle.h"
#include "tests/kit/tempdir.h"

namespace {

TEST(SourceTitles, MainWindowDialogBoxAndAbout) {
    kotest::QtApp();
    Kovra::ResSetStringTable(KoSrcEdt::SourceStringTable());
    KoTempDir dir;
    std::unique_ptr<TOneInstance> guard;
    const QString title = kotest::RunAsInstance(guard, KoEditorProfileOf(KoEditorKind::Source), dir.path());
    KoSrcEdt::TMainForm window;
    window.show();
    // The program entry's box over the main window.
    KoInstallEditorMessageBox(&window);
    KoSrcEdt::TAssignTaskDialog dialog(&window);
    kotest::ExpectTitlesAndAbout(title, &window, &dialog, "Assignment Task <=> Screen",
                                 window.Actions().helpAbout);
    Kovra::ResSetMessageHandler(nullptr);
}

TEST(SourceWindows, StoredPlacesOffTheScreenAreBroughtOntoIt) {
    kotest::QtApp();
    Kovra::ResSetStringTable(KoSrcEdt::SourceStringTable());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // Places stored on a larger desktop, partly beyond this one.
        QWidget big;
        big.setGeometry(area.right() - 50, area.bottom() - 40, area.width() + 300, area.height() + 200);
        QSettings settings(QString::fromLatin1(KoSrcEdt::kSourceSettingsOrganization),
                           QString::fromLatin1(KoSrcEdt::kSourceEditorProduct));
        settings.setValue("MainForm", big.saveGeometry());
        settings.setValue("AssignTaskDialog", big.saveGeometry());
    }
    KoSrcEdt::TMainForm window;
    EXPECT_TRUE(area.contains(window.geometry())) << window.x() << "," << window.y() << " " << window.width();
    // Shown, the frame counts as well, as the program entry fits it.
    window.show();
    Kovra::KoFitToScreen(&window);
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in " << area.width()
        << "x" << area.height();
    KoSrcEdt::TAssignTaskDialog dialog(&window);
    EXPECT_TRUE(area.contains(dialog.geometry())) << dialog.x() << "," << dialog.y() << " " << dialog.width();
}

}  // namespace
