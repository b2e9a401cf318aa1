// The main window's project pane: its set-up beside the tabs, and showing
// it while the environment's project has thumbnails.
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>
#include <optional>

#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/bitmap/qt/kobmpprojectpane.h"
#include "editors/bitmap/qt/kobmpsettings.h"

namespace KoBmpEdt {

// The pane beside the tabs, hidden until a project shows in it.
void TMainWindow::CreateProjectPane() {
    projectPane_ = new KoBmpProjectPane(splitter_);
    pageControlSurvey_ = projectPane_;
    pageControlSurvey_->setObjectName(QStringLiteral("PageControlSurvey"));
    pageControlSurvey_->setTabPosition(QTabWidget::South);
    projectImageList_ = projectPane_->ProjectImageList();
    projectImageList_->setObjectName(QStringLiteral("ProjectImageList"));
    screens_ = projectPane_->Screens();
    screens_->setObjectName(QStringLiteral("Screens"));
    screens_->setIndentation(19);
    pageControlSurvey_->hide();
    // A thumbnail chosen or a bitmap of the tree double-clicked opens its file.
    projectPane_->onOpen = [this](const std::string& file, const std::string& shown) {
        Run([this, file, shown] {
            if (file.empty() || !OpenFile(file)) OpenFailed(shown);
        });
    };
}

void TMainWindow::LoadProjectView() {
    // Shown only while the environment's project is loaded and has
    // thumbnails; the splitter's position is kept only while it shows.
    switch (projectPane_->LoadProjectView(settings_.LaunchedByEnvironment, settings_.def)) {
        case KoBmpProjectPane::Load::kUnchanged:
            return;
        case KoBmpProjectPane::Load::kHidden:
            pageControlSurvey_->hide();
            splitterStored_ = false;
            return;
        case KoBmpProjectPane::Load::kShown:
            break;
    }
    const std::optional<int> left = KoBmpWindowSettings::Read().splitterLeft;
    const QList<int> sizes = splitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (left && *left > 0 && *left < total) splitter_->setSizes({*left, total - *left});
    splitterStored_ = true;
    pageControlSurvey_->show();
}

void TMainWindow::RefreshProjectImage() {
    TPaintWindow* window = ActivePaintWindow();
    if (!window || pageControlSurvey_->isHidden()) return;
    projectPane_->RefreshProjectImage(window->Document().Caption());
}

}  // namespace KoBmpEdt
