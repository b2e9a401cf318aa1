// The bitmap editor's main window: construction, the window's settings,
// what it holds, showing and closing, and the image-command bracket. The
// menus and bars are in kobmpmainbars.cpp, the tabs in kobmpmaintabs.cpp,
// the File menu and the command interface in kobmpmainfile.cpp, the project
// pane in kobmpmainproject.cpp.
#include "editors/bitmap/qt/kobmpmainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/komrulist.h"
#include "components/qt/kopalette.h"
#include "components/qt/koqtui.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/bitmap/qt/kobmpsettings.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/kosettings.h"

namespace KoBmpEdt {

// --- construction

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent),
      dialogs_(DefaultBmpDialogs()),
      createDialogs_(DefaultCreateDialogs()),
      printer_(std::make_unique<QPrinter>()) {
    setWindowTitle(Kovra::KoApplicationTitleOr(Kovra::KoSettingsProduct(KoEditorKind::Bitmap)));
    CreateLayout();
    CreateMenus();
    CreateBars();
    SetCaptions();
    ConnectToolControls();
    timerClose_ = new KoFrameWatch(this, KoEditorProfileOf(KoEditorKind::Bitmap).watchMs);
    mru_ = std::make_unique<Kovra::KoMruList>(
        Menu("MainMenuReopen"), QString::fromLatin1(Kovra::kKoSettingsOrganization),
        Kovra::KoSettingsProduct(KoEditorKind::Bitmap), QStringLiteral("Main/MruOpen"), kMruEntries,
        [this](const std::string& file) { Run([this, file] { MRUListClick(file); }); });
    // Each activation of the program: the tab's file and the project pane.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive || !shown_) return;
        Run([this] {
            if (TPaintWindow* window = ActivePaintWindow()) window->FormActivate();
            LoadProjectView();
        });
    });
    RestoreSettings();
}

TMainWindow::~TMainWindow() {
    // The tabs' documents ask this window; they go first.
    for (int i = PaintWindowCount() - 1; i >= 0; --i)
        delete PaintWindow(i);
}

void TMainWindow::CreateLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    splitter_ = new QSplitter(Qt::Horizontal, central);
    mainTabControl_ = new QTabWidget(splitter_);
    mainTabControl_->setObjectName(QStringLiteral("MainTabControl"));
    CreateProjectPane();
    splitter_->setStretchFactor(0, 1);
    layout->addWidget(splitter_, 1);

    selectToolBar_ = new QWidget(central);
    selectToolBar_->setObjectName(QStringLiteral("SelectToolBar"));
    selectToolBar_->setFixedHeight(92);
    auto* paletteLayout = new QVBoxLayout(selectToolBar_);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    palette_ = new Kovra::KoPalette(selectToolBar_);
    palette_->setObjectName(QStringLiteral("Palette"));
    palette_->SetRows(4);
    palette_->SetColumns(5);
    palette_->SetSelectWindow(Kovra::swLeft);
    palette_->SetDefaultCellXSize(18);
    // Index 19 of the stock palette the bar starts with is white: the first
    // palette given keeps the background at its entry nearest to white.
    palette_->SetBackgroundIndex(19);
    QFont small = palette_->font();
    small.setPointSize(7);
    palette_->setFont(small);
    paletteLayout->addWidget(palette_);
    layout->addWidget(selectToolBar_);
    setCentralWidget(central);

    connect(mainTabControl_, &QTabWidget::currentChanged, this, [this, previous = -1](int index) mutable {
        // The pan window of the tab left goes with it.
        const QAction* pan = Item("MainMenuPanWindow");
        TPaintWindow* left = previous >= 0 && previous < PaintWindowCount() ? PaintWindow(previous) : nullptr;
        if (pan && pan->isChecked() && left) left->SetPanWindow(false);
        previous = index;
        Run([this] { UpdateView(); });
    });
    statusBar();
}

void TMainWindow::RestoreSettings() {
    resize(683, 527);
    Kovra::KoPlaceWidget(this, KoBmpWindowSettings::Read().geometry);
    splitter_->setSizes({314, 200});
}

void TMainWindow::SaveSettings() const {
    KoBmpWindowSettings value;
    value.geometry = saveGeometry();
    // The pane's width is kept only while the pane shows.
    if (splitterStored_) value.splitterLeft = splitter_->sizes().value(0);
    value.Write();
}

// --- what the window holds

QAction* TMainWindow::Item(const std::string& name) const {
    const auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QMenu* TMainWindow::Menu(const std::string& name) const {
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QToolButton* TMainWindow::Button(const std::string& name) const {
    const auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QLabel* TMainWindow::Label(int i) const {
    return i >= 1 && i <= 3 ? labels_[i - 1] : nullptr;
}

void TMainWindow::Run(const std::function<void()>& command) {
    KoEditorGuard([](const std::string& text) { Kovra::KoShowError(text); }, command);
}

// --- showing and closing

void TMainWindow::FormShow() {
    Kovra::KoWaitCursor wait;
    setWindowTitle(Kovra::KoApplicationTitleOr(windowTitle()));
    for (const char* name :
         {"ToolPencil", "PenWidth1", "FillStyleClear", "RegionRectangle", "MainMenuZoomNormal"})
        Item(name)->trigger();
    ClosePaintWindow(nullptr);
    ExecuteCommand(1, &programArgs_);
    LoadProjectView();
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    Run([this] { FormShow(); });
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    timerClose_->Stop();
    bool closed = false;
    Run([this, &closed] { closed = CloseAll(); });
    if (!closed) {
        // The environment's watch goes on while the editor stays.
        if (settings_.LaunchedByEnvironment) timerClose_->Start();
        event->ignore();
        return;
    }
    SaveSettings();
    event->accept();
}

void TMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (TPaintWindow* window = ActivePaintWindow()) ShowZoom(window->GetZoom());
}

// --- the image-command bracket

ImageCommandGuard::ImageCommandGuard(TMainWindow* window)
    : window_(window), previousCursor_(Kovra::KoScreen().Cursor()) {
    Kovra::KoScreen().SetCursor(Kovra::kCrHourGlass);
    try {
        if (TPaintWindow* active = window_->ActivePaintWindow()) active->SaveUndo();
    } catch (...) {
        Kovra::KoScreen().SetCursor(previousCursor_);
        throw;
    }
}

ImageCommandGuard::~ImageCommandGuard() {
    try {
        TPaintWindow* active = window_->ActivePaintWindow();
        if (active && active->Document().HasBitmap()) {
            active->ForceRepaint();
            window_->UpdatePaletteBar();
        }
    } catch (...) {
        // The command's own failure is what the user hears of.
    }
    Kovra::KoScreen().SetCursor(previousCursor_);
}

}  // namespace KoBmpEdt
