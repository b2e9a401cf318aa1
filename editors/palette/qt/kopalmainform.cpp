// The main window's construction and layout, its settings, how a command
// runs and reports, the status bar and the window's events.
#include "editors/palette/qt/kopalmainform.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>

#include "components/kolockkeys.h"
#include "components/koresource.h"
#include "components/qt/komrulist.h"
#include "components/qt/koqtstring.h"
#include "components/qt/koqtui.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koclipboardqt.h"
#include "editors/common/qt/koeditormain.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/kostatuspanels.h"
#include "editors/common/qt/kowindowlayout.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopaleditorform.h"
#include "editors/palette/qt/kopaltreemodel.h"

namespace KoPalEdt {

// Members are built in declaration order, so project_, with this window as its ports, exists
// before editor_ takes it. The clipboard offers the private format as bytes, CSV as UTF-8, plain
// text and the palette format as bytes.
TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent),
      project_(this),
      editor_(project_, *this),
      dialogs_(DefaultPalDialogs()),
      lockKeys_(std::make_unique<Kovra::KoLockKeyReader>()),
      clipboard_(std::make_unique<Kovra::KoQtClipboard>(
          std::vector<Kovra::KoClipFormat>{{kCfPrivate, kMimePrivate, Kovra::KoClipEncoding::Bytes},
                                           {kCfCsv, kMimeCsv, Kovra::KoClipEncoding::Utf8},
                                           {kCfText, kMimeText, Kovra::KoClipEncoding::PlainText},
                                           {kCfPalette, kMimePalette, Kovra::KoClipEncoding::Bytes}})) {
    setWindowTitle(
        Kovra::KoApplicationTitleOr(QString::fromLatin1(KoEditorProfileOf(KoEditorKind::Palette).title)));
    CreateActions();
    CreateLayout();

    closeWatch_ = new KoFrameWatch(this, KoEditorProfileOf(KoEditorKind::Palette).watchMs);
    // The condition reads environment_ each time it is asked, so setting the flag later still
    // counts.
    closeWatch_->SetCondition([this] { return environment_; });

    infoTimer_ = new QTimer(this);
    // The date, time and lock-key labels refresh once a second; the direct call fills them before
    // the first tick.
    infoTimer_->setInterval(1000);
    connect(infoTimer_, &QTimer::timeout, this, [this] { UpdateInfoLabels(); });
    infoTimer_->start();
    UpdateInfoLabels();

    // Every activation of the program looks at the definition file again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Run hands any failure of the rebuild to ReportFailure instead of letting it escape the
        // signal.
        if (state == Qt::ApplicationActive) Run([this] { BuildCrossReference(); });
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActionStates(); });

    // Settings come last, once the splitters they size exist.
    RestoreSettings();
}

TMainForm::~TMainForm() {
    // The windows point into the table; they go first.
    for (int i = EditorCount() - 1; i >= 0; --i)
        delete Editor(i);
    // The views are detached from their models and the filter is removed before the models are
    // deleted, so no view is left holding a deleted model.
    groupsView_->viewport()->removeEventFilter(this);
    groupsView_->setModel(nullptr);
    screensView_->setModel(nullptr);
    delete groupsModel_;
    delete screensModel_;
    project_.SetPorts(nullptr);
    // Puts back the message handler that ReportToStandardError replaced.
    if (unattendedBoxes_) Kovra::ResSetMessageHandler(ownBoxes_);
}

// --- construction

void TMainForm::CreateLayout() {
    CreateTreeViews();

    treePages_ = new QTabWidget(this);
    treePages_->setTabPosition(QTabWidget::South);
    treePages_->addTab(groupsView_, KoToQString(PaletteText(kStrGroups)));
    treePages_->addTab(screensView_, KoToQString(PaletteText(kStrScreens)));
    connect(treePages_, &QTabWidget::currentChanged, this, [this] { UpdateActionStates(); });

    mainTabControl_ = new QTabWidget(this);
    mainTabControl_->setDocumentMode(true);
    connect(mainTabControl_, &QTabWidget::currentChanged, this, [this] {
        if (!switchingTabs_) Run([this] { MainTabControlChange(); });
    });

    messages_ = new QListWidget(this);
    messagePages_ = new QTabWidget(this);
    messagePages_->addTab(messages_, KoToQString(PaletteText(kStrMessages)));

    horizontalSplit_ = new QSplitter(Qt::Horizontal, this);
    horizontalSplit_->addWidget(treePages_);
    horizontalSplit_->addWidget(mainTabControl_);
    horizontalSplit_->setStretchFactor(1, 1);
    verticalSplit_ = new QSplitter(Qt::Vertical, this);
    verticalSplit_->addWidget(horizontalSplit_);
    verticalSplit_->addWidget(messagePages_);
    verticalSplit_->setStretchFactor(0, 1);
    setCentralWidget(verticalSplit_);

    for (size_t i = 0; i < infoLabels_.size(); ++i) {
        infoLabels_[i] = new QLabel(this);
        infoLabels_[i]->setFrameShape(QFrame::Panel);
        infoLabels_[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addPermanentWidget(infoLabels_[i]);
    }
}

void TMainForm::RestoreSettings() {
    // These defaults are set before KoRestoreWindowLayout, which has the last word.
    resize(701, 446);
    horizontalSplit_->setSizes({168, 533});
    verticalSplit_->setSizes({345, 101});
    Kovra::KoRestoreWindowLayout(this, horizontalSplit_, verticalSplit_, KoEditorKind::Palette);
}

void TMainForm::SaveSettings() const {
    Kovra::KoSaveWindowLayout(this, horizontalSplit_, verticalSplit_, KoEditorKind::Palette);
}

// --- running and reporting

void TMainForm::ReportToStandardError() {
    // This runs at most once, and only unattended; unattendedBoxes_ both blocks a second install
    // and tells the destructor to restore ownBoxes_.
    if (!unattended_ || unattendedBoxes_) return;
    unattendedBoxes_ = true;
    ownBoxes_ = Kovra::ResSetMessageHandler([](const std::string& text, unsigned flags) {
        std::string line = text;
        // Newlines are flattened so each message is one stderr line, prefixed by the application
        // name.
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toLocal8Bit().constData(),
                     line.c_str());
        std::fflush(stderr);
        // No one answers: a question keeps things as they are.
        return (flags & Kovra::kMbButtonMask) == Kovra::kMbOk ? Kovra::kIdOk : Kovra::kIdCancel;
    });
}

void TMainForm::CommandFailed() {
    // Only an unattended run records a failure and sets exit code 1.
    if (!unattended_) return;
    commandFailed_ = true;
    KoSetEditorExitCode(1);
}

void TMainForm::ReportFailure(const std::string& text) {
    // Once the stderr handler is installed, ResMessageBox goes through it; otherwise KoShowError
    // shows the text.
    if (unattendedBoxes_) {
        Kovra::ResMessageBox(text, Kovra::kMbOk | Kovra::kMbIconError);
    } else {
        Kovra::KoShowError(text);
    }
}

void TMainForm::Run(const std::function<void()>& command) {
    KoEditorGuard([this](const std::string& text) { ReportFailure(text); }, command);
}

// --- status bar

void TMainForm::UpdateInfoLabels() {
    const std::array<QString, 4> texts = Kovra::KoStatusPanelTexts(*lockKeys_);
    for (size_t i = 0; i < texts.size(); ++i)
        infoLabels_[i]->setText(texts[i]);
}

// --- window events

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Drag events on the Groups viewport are handled first. A right press is turned into
    // GroupsMouseDown and consumed so the view does not act on it too.
    if (watched == groupsView_->viewport() && GroupsDragEvent(event)) return true;
    if (watched == groupsView_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint at = mouse->position().toPoint();
            Run([this, at] { GroupsMouseDown(at); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show runs startup: action states, then the program's own command line (source
    // 1), then the Screens tree.
    if (shown_) return;
    shown_ = true;
    setWindowTitle(Kovra::KoApplicationTitleOr(windowTitle()));
    Run([this] {
        UpdateActionStates();
        ProcessCmdLine(1, &programArgs_);
        BuildCrossReference();
    });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The window is brought forward so a save question is seen, and the watch is stopped so it
    // does not act while the close is decided.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    closeWatch_->Stop();
    bool close = false;
    if (unattended_) {
        // No one is there to answer: what a failed save kept is lost, and
        // the program says so by its status.
        if (CanUndo()) CommandFailed();
        close = true;
    } else {
        // close is captured by reference; if the guarded command fails, close stays false and the
        // window stays open.
        Run([this, &close] { close = PromptSaveChanges(); });
    }
    if (close) {
        // The layout is saved only when the close goes ahead.
        SaveSettings();
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace KoPalEdt
