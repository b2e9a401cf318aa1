// The source editor's window titles as a project's running instance, its
// About box, the places its windows keep under their keys, and stored places
// that no longer fit the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <functional>

#include "components/qt/koscreenfit.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/kosettings.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrcassigndialog.h"
#include "editors/source/qt/kosrccodetemplatedialog.h"
#include "editors/source/qt/kosrcmainform.h"
#include "editors/source/qt/kosrcwizarddialog.h"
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

// Each window's place as users' settings files hold it: the geometry and
// the splitter's state as byte arrays under the window's keys, read back by
// the next window of its kind.
TEST(SourceWindows, PlacesAreKeptUnderTheirKeysAndReadBack) {
    kotest::QtApp();
    Kovra::ResSetStringTable(KoSrcEdt::SourceStringTable());
    struct Case {
        const char* geometryKey;
        const char* splitKey;
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> keep;  // what makes the window store its place
    };
    const auto finish = [](QWidget* window) { static_cast<QDialog*>(window)->done(QDialog::Rejected); };
    const auto close = [](QWidget* window) { window->close(); };
    const std::vector<Case> cases = {
        {"MainForm", "MainSplitPanel", [] { return new KoSrcEdt::TMainForm; }, close},
        {"AssignTaskDialog", "AssignTaskSplitPanel", [] { return new KoSrcEdt::TAssignTaskDialog; }, finish},
        {"CodeTemplateDialog", "CodeTemplateSplitPanel", [] { return new KoSrcEdt::TCodeTemplateDialog; },
         finish},
        {"IdentifierWizardDialog", nullptr,
         [] { return new KoSrcEdt::TIdentifierWizardDialog(nullptr, nullptr, nullptr); }, close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometryKey);
        std::unique_ptr<QWidget> first(c.make());
        first->setAttribute(Qt::WA_DeleteOnClose, false);
        first->resize(first->size() - QSize(23, 11));
        const QSize size = first->size();
        QByteArray split;
        if (auto* splitter = first->findChild<QSplitter*>()) {
            QList<int> sizes = splitter->sizes();
            sizes.front() += 7;
            sizes.back() -= 7;
            splitter->setSizes(sizes);
            split = splitter->saveState();
        }
        c.keep(first.get());
        {
            const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Source);
            EXPECT_EQ(settings->value(c.geometryKey).typeId(), QMetaType::QByteArray);
            if (c.splitKey) {
                EXPECT_EQ(settings->value(c.splitKey).typeId(), QMetaType::QByteArray);
                EXPECT_EQ(settings->value(c.splitKey).toByteArray(), split);
            }
        }
        const std::unique_ptr<QWidget> next(c.make());
        EXPECT_EQ(next->size(), size);
        if (c.splitKey) EXPECT_EQ(next->findChild<QSplitter*>()->saveState(), split);
    }
}

TEST(SourceWindows, StoredPlacesOffTheScreenAreBroughtOntoIt) {
    kotest::QtApp();
    Kovra::ResSetStringTable(KoSrcEdt::SourceStringTable());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // Places stored on a larger desktop, partly beyond this one.
        QWidget big;
        big.setGeometry(area.right() - 50, area.bottom() - 40, area.width() + 300, area.height() + 200);
        const std::unique_ptr<QSettings> settings = Kovra::KoOpenSettings(KoEditorKind::Source);
        settings->setValue("MainForm", big.saveGeometry());
        settings->setValue("AssignTaskDialog", big.saveGeometry());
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
