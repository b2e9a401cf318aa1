/*
 * Builds and runs the bitmap editor's main window: a tab per open bitmap, a project pane beside
 * the tabs, a palette bar below, and menus and tool bars generated from MainMenuTable and the two
 * button tables here. The menu items and buttons built here call their row's handler with the
 * row's tag through Run, which hands the work to KoEditorGuard with a reporter that shows any
 * error text. The maps items_, menus_ and buttons_ let the rest of the code find widgets by object
 * name, so they must be filled before SetCaptions and the MRU list are set up. Documents are
 * opened, created and closed through AddPaintWindow and ClosePaintWindow, which also switch the
 * document-only controls on and off. ImageCommandGuard brackets an image command with an
 * hourglass, an undo point and a repaint.
 */
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppanwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <set>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/komrulist.h"
#include "components/qt/kopalette.h"
#include "components/qt/koqtstring.h"
#include "components/qt/koqtui.h"
#include "components/qt/koscreenfit.h"
#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/kopaintrules.h"
#include "editors/bitmap/qt/kobmpcreatecommands.h"
#include "editors/bitmap/qt/kobmpcursors.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/bitmap/qt/kobmpprojectpane.h"
#include "editors/bitmap/qt/kobmpqimage.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/kocommandrun.h"
#include "editors/common/qt/koenvironment.h"
#include "support/filestatus.h"

namespace KoBmpEdt {

namespace {

// Loads the bitmap editor's resource text with this id and converts it to a QString.
QString Text(int id) {
    return KoToQString(BitmapText(id));
}

// Keeps only what follows the last '/', so "dir/a.bmp" gives "a.bmp"; a name without '/' comes
// back whole. No other separator is looked for.
std::string NameOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A text shown as it is in a tab, whose "&" would otherwise mark a key.
QString Plain(const std::string& text) {
    // Each '&' is doubled, so "R&D.bmp" becomes "R&&D.bmp", which Qt draws as "R&D.bmp" without an
    // underlined key.
    QString shown = KoToQString(text);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return shown;
}

// Shows the open-file error box for the name, passed through ShownName.
void OpenFailed(const std::string& name) {
    Kovra::ResMessageBox(kMsgOpenFile, {ShownName(name)}, Kovra::kMbIconError);
}

// The tool buttons: name, tag, hint.
struct KoToolButtonRow {
    // Object name of the button, also the key in buttons_.
    const char* name;
    // Matches the tag of a tool item under MainMenuSettingTool; the button's click runs that
    // item's handler with this tag.
    int tag;
    // Resource id of the text used for the tooltip, the status tip and the button's two-letter
    // text.
    int hint;
};
// Order here is the order of the buttons on the left tool bar.
constexpr KoToolButtonRow kToolButtons[] = {
    {"ToolButtonRegion", 1, kStrSelectRegion},  {"ToolButtonZoom", 2, kStrZoomRegion},
    {"ToolButtonPinpette", 8, kStrSelectColor}, {"ToolButtonPencil", 3, kStrPencil},
    {"ToolButtonBrush", 7, kStrBrush},          {"ToolButtonLine", 4, kStrLine},
    {"ToolButtonRectangle", 5, kStrRectangle},  {"ToolButtonEllipse", 6, kStrEllipse},
    {"ToolButtonFill", 9, kStrFillRegion},
};

// The main bar's buttons: name, the menu item whose command it runs,
// caption, hint (none: a divider).
struct KoMainButtonRow {
    // Object name and key in buttons_; null marks a divider row.
    const char* name;
    // Name of the MainMenuTable row whose handler the button runs, looked up by RowOf at each
    // click.
    const char* item;
    int caption;
    int hint;
    QStyle::StandardPixmap icon;
};
// Read top to bottom into the main bar; the three rows with a null name become separators.
constexpr KoMainButtonRow kMainButtons[] = {
    {"ToolButtonNew", "NewBitmap", kStrNew, kStrCreateNewFile, QStyle::SP_FileIcon},
    {"ToolButtonOpen", "MainMenuOpen", kStrOpen524, kStrOpenFile531, QStyle::SP_DialogOpenButton},
    {"ToolButtonSave", "MainMenuSave", kStrSave525, kStrSaveFile, QStyle::SP_DialogSaveButton},
    {nullptr, nullptr, 0, 0, QStyle::SP_CustomBase},
    {"ToolButtonPrint", "MainMenuPrint", kStrPrint, kStrPrintFile, QStyle::SP_FileDialogDetailedView},
    {nullptr, nullptr, 0, 0, QStyle::SP_CustomBase},
    {"ToolButtonCopy", "MainMenuCopy", kStrCopy, kStrCopyToClipboard, QStyle::SP_FileDialogContentsView},
    {"ToolButtonPaste", "MainMenuPaste", kStrPaste, kStrPasteFromClipboard, QStyle::SP_DialogApplyButton},
    {nullptr, nullptr, 0, 0, QStyle::SP_CustomBase},
    {"ButtonAbout", "MainMenuHelpAbout", kStrAbout, kStrInformationAboutTheApplication,
     QStyle::SP_MessageBoxInformation},
};

// Linear search of MainMenuTable by row name, skipping unnamed rows; returns nullptr when no row
// has that name.
const KoBmpMenuRow* RowOf(const std::string& name) {
    for (const KoBmpMenuRow& row : MainMenuTable())
        if (row.name && name == row.name) return &row;
    return nullptr;
}

}  // namespace

// --- construction

TMainWindow::TMainWindow(QWidget* parent)
    : QMainWindow(parent),
      dialogs_(DefaultBmpDialogs()),
      createDialogs_(DefaultCreateDialogs()),
      printer_(std::make_unique<QPrinter>()) {
    // The application title wins when one is set; otherwise the product name is the title.
    setWindowTitle(Kovra::KoApplicationTitleOr(QString::fromLatin1(kBitmapEditorProduct)));
    // The order matters: SetCaptions needs the labels, combos, buttons, items and survey tabs made
    // by the three calls before it.
    CreateLayout();
    CreateMenus();
    CreateBars();
    SetCaptions();
    ConnectToolControls();
    // The watch is only started by ExecuteCommand when the environment launched the editor, and is
    // stopped and restarted around a close.
    timerClose_ = new KoFrameWatch(this, KoEditorProfileOf(KoEditorKind::Bitmap).watchMs);
    // Needs the Reopen menu from CreateMenus; choosing an entry runs MRUListClick through Run so
    // failures are reported.
    mru_ = std::make_unique<Kovra::KoMruList>(
        Menu("MainMenuReopen"), QString::fromLatin1(kSettingsOrganization),
        QString::fromLatin1(kBitmapEditorProduct), QStringLiteral("Main/MruOpen"), kMruEntries,
        [this](const std::string& file) { Run([this, file] { MRUListClick(file); }); });
    // Each activation of the program: the tab's file and the project pane.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Ignored until the first show has run FormShow, so the project view is not loaded before
        // the command line was handled.
        if (state != Qt::ApplicationActive || !shown_) return;
        Run([this] {
            if (TPaintWindow* window = ActivePaintWindow()) window->FormActivate();
            LoadProjectView();
        });
    });
    // Last, so the restored geometry applies to the finished layout.
    RestoreSettings();
}

// Walking from the last tab down keeps each index valid, since deleting a page widget takes its
// tab out of the QTabWidget.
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
    // The tab widget is the splitter's first pane; stretch factor 1 below gives it the extra width
    // on resize.
    mainTabControl_ = new QTabWidget(splitter_);
    mainTabControl_->setObjectName(QStringLiteral("MainTabControl"));
    projectPane_ = new KoBmpProjectPane(splitter_);
    // The project pane is itself the tab widget with the bitmap and screen pages; it stays hidden
    // until LoadProjectView shows it.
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
    splitter_->setStretchFactor(0, 1);
    layout->addWidget(splitter_, 1);

    selectToolBar_ = new QWidget(central);
    selectToolBar_->setObjectName(QStringLiteral("SelectToolBar"));
    selectToolBar_->setFixedHeight(92);
    auto* paletteLayout = new QVBoxLayout(selectToolBar_);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    palette_ = new Kovra::KoPalette(selectToolBar_);
    palette_->setObjectName(QStringLiteral("Palette"));
    // Four rows of five columns give 20 cells, indices 0 to 19.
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

    // The mutable capture keeps the tab left from one change to the next; -1 before the first
    // change means there is none.
    connect(mainTabControl_, &QTabWidget::currentChanged, this, [this, previous = -1](int index) mutable {
        // The pan window of the tab left goes with it.
        const QAction* pan = Item("MainMenuPanWindow");
        // The bounds check covers a previous index that no longer exists after tabs were removed.
        TPaintWindow* left = previous >= 0 && previous < PaintWindowCount() ? PaintWindow(previous) : nullptr;
        if (pan && pan->isChecked() && left) left->SetPanWindow(false);
        previous = index;
        // UpdateView then shows the zoom, pan window and palette of the newly current tab.
        Run([this] { UpdateView(); });
    });
    // Calling statusBar() creates the status bar, where the status tips set in SetCaptions appear.
    statusBar();
}

// First pass: every name that some row uses as a parent, so such a row becomes a submenu even
// without kMenuSubmenu.
void TMainWindow::CreateMenus() {
    std::set<std::string> parents;
    for (const KoBmpMenuRow& row : MainMenuTable())
        if (row.parent) parents.insert(row.parent);
    std::map<std::string, QActionGroup*> groups;
    // A parent row must come before its children in the table, since menus_.at throws for a parent
    // not made yet.
    for (const KoBmpMenuRow& row : MainMenuTable()) {
        const QString text = QString::fromLatin1(row.design ? row.design : "");
        QAction* action = nullptr;
        // Rows without a parent become menus on the menu bar and are remembered in topMenus_ for
        // SetDocumentState.
        if (!row.parent) {
            QMenu* menu = menuBar()->addMenu(KoToQString(row.design ? row.design : ""));
            menu->setObjectName(QString::fromLatin1(row.name));
            menus_[row.name] = menu;
            action = menu->menuAction();
            topMenus_.push_back(action);
            // A top menu's handler runs each time the menu is about to open; the lambda holds the
            // table row by reference, so the table must outlive the window.
            if (row.handler)
                connect(menu, &QMenu::aboutToShow, this,
                        [this, &row] { Run([this, &row] { (this->*row.handler)(row.tag); }); });
        } else {
            QMenu* parent = menus_.at(row.parent);
            if (row.flags & kMenuSeparator) {
                action = parent->addSeparator();
            } else if (parents.count(row.name) || (row.flags & kMenuSubmenu)) {
                QMenu* menu = parent->addMenu(KoToQString(row.design));
                menu->setObjectName(QString::fromLatin1(row.name));
                menus_[row.name] = menu;
                action = menu->menuAction();
            } else {
                // Leaf items run the row's handler with the row's tag when triggered; rows without
                // a handler do nothing.
                action = parent->addAction(KoToQString(row.design));
                connect(action, &QAction::triggered, this, [this, &row] {
                    if (row.handler) Run([this, &row] { (this->*row.handler)(row.tag); });
                });
            }
            // Radio rows with the same parent share one QActionGroup, which is exclusive by
            // default, so checking one unchecks the others.
            if (row.flags & kMenuRadio) {
                QActionGroup*& group = groups[row.parent];
                if (!group) group = new QActionGroup(this);
                action->setCheckable(true);
                group->addAction(action);
            }
        }
        (void)text;
        // Separators and menus are registered too when the row has a name, so Item finds any named
        // row.
        if (row.name) {
            action->setObjectName(QString::fromLatin1(row.name));
            items_[row.name] = action;
        }
        // The flags are applied last, after the action exists and any group has been joined.
        if (row.flags & kMenuChecked) action->setChecked(true);
        if (row.flags & kMenuHidden) action->setVisible(false);
        if (row.flags & kMenuDisabled) action->setEnabled(false);
    }
    // The pan window item is made checkable whatever its row's flags say; ShowPanWindow and the
    // tab change rely on its check mark.
    Item("MainMenuPanWindow")->setCheckable(true);
}

void TMainWindow::CreateBars() {
    toolBarMain_ = new QToolBar(this);
    toolBarMain_->setObjectName(QStringLiteral("ToolBarMain"));
    toolBarMain_->setMovable(false);
    toolBarMain_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Separator rows add a divider and no entry in buttons_.
    for (const KoMainButtonRow& row : kMainButtons) {
        if (!row.name) {
            toolBarMain_->addSeparator();
            continue;
        }
        auto* button = new QToolButton(toolBarMain_);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(style()->standardIcon(row.icon));
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(90, 50);
        // The item name is copied into the lambda; the row is looked up again at click time, and a
        // row without a handler does nothing.
        const std::string item = row.item;
        connect(button, &QToolButton::clicked, this, [this, item] {
            const KoBmpMenuRow* menuRow = RowOf(item);
            if (menuRow && menuRow->handler)
                Run([this, menuRow] { (this->*menuRow->handler)(menuRow->tag); });
        });
        toolBarMain_->addWidget(button);
        buttons_[row.name] = button;
    }
    addToolBar(Qt::TopToolBarArea, toolBarMain_);
    addToolBarBreak(Qt::TopToolBarArea);

    // Makes one fixed bar holding a label and a combo box and passes both back through the
    // reference parameters.
    const auto comboBar = [this](const char* name, QLabel*& label, QComboBox*& combo) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setMovable(false);
        label = new QLabel(bar);
        combo = new QComboBox(bar);
        bar->addWidget(label);
        bar->addWidget(combo);
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    // The three labels go to labels_[0..2], which Label(1..3) returns.
    toolBarLine_ = comboBar("ToolBarLine", labels_[0], comboBoxLines_);
    // Line widths 1 to 10, all visible without scrolling.
    for (int i = 1; i <= 10; ++i)
        comboBoxLines_->addItem(QString::number(i));
    comboBoxLines_->setMaxVisibleItems(10);
    toolBarFill_ = comboBar("ToolBarFill", labels_[1], comboBoxFillStyle_);
    toolBarZoom_ = comboBar("ToolBarZoom", labels_[2], comboBoxZoom_);
    // Editable, so a factor not in the list can be typed; ShowZoom leaves the text alone while
    // zoomTyping_ is set.
    comboBoxZoom_->setEditable(true);
    for (const char* step : {"10%", "25%", "33%", "50%", "75%", "100%", "150%", "200%", "300%", "400%",
                             "600%", "800%", "1200%", "1600%", "3200%", "6400%"})
        comboBoxZoom_->addItem(QString::fromLatin1(step));
    comboBoxLines_->setObjectName(QStringLiteral("ComboBoxLines"));
    comboBoxFillStyle_->setObjectName(QStringLiteral("ComboBoxFillStyle"));
    comboBoxZoom_->setObjectName(QStringLiteral("ComboBoxZoom"));

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    auto* toolGroup = new QActionGroup(this);
    for (const KoToolButtonRow& row : kToolButtons) {
        auto* button = new QToolButton(toolBar_);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setCheckable(true);
        // Auto-exclusive buttons with the same parent tool bar act as one radio group: checking
        // one unchecks the rest.
        button->setAutoExclusive(true);
        button->setFixedSize(24, 24);
        // The tool's picture of its cursor shows on its button, without the cross-hair.
        button->setIcon(ToolIcon(row.tag));
        button->setIconSize(QSize(20, 20));
        // The tag is also kept as a widget property, readable from the button itself.
        button->setProperty("tag", row.tag);
        const int tag = row.tag;
        connect(button, &QToolButton::clicked, this, [this, tag] {
            // The button runs the command of the tool item with its tag.
            for (const KoBmpMenuRow& menuRow : MainMenuTable()) {
                if (!menuRow.parent || std::string(menuRow.parent) != "MainMenuSettingTool") continue;
                if (menuRow.tag != tag || !menuRow.name) continue;
                if (menuRow.handler) Run([this, &menuRow, tag] { (this->*menuRow.handler)(tag); });
                break;
            }
        });
        toolBar_->addWidget(button);
        buttons_[row.name] = button;
    }
    (void)toolGroup;
    addToolBar(Qt::LeftToolBarArea, toolBar_);
}

// Can run again to reload texts: the fill style list is cleared before it is filled.
void TMainWindow::SetCaptions() {
    for (const KoBmpMenuRow& row : MainMenuTable()) {
        // A resource text replaces the design text only when it loads non-empty; items_.at throws
        // for a named row with no action.
        if (!row.name || !row.text) continue;
        const std::string text = Kovra::ResLoadStr(row.text);
        if (!text.empty()) items_.at(row.name)->setText(KoToQString(text));
    }
    for (const KoToolButtonRow& row : kToolButtons) {
        QToolButton* button = buttons_.at(row.name);
        button->setToolTip(Text(row.hint));
        button->setStatusTip(Text(row.hint));
        // The button's text is the first two characters of its hint.
        button->setText(Text(row.hint).left(2));
    }
    labels_[0]->setText(Text(kStrLineWidth));
    comboBoxLines_->setToolTip(Text(kStrSelectLineWidth));
    labels_[1]->setText(Text(kStrPattern));
    comboBoxFillStyle_->setToolTip(Text(kStrSelectPattern));
    comboBoxFillStyle_->clear();
    // The fill style texts are read from the consecutive ids kStrSolid through kStrDiagonalCross,
    // in that order.
    for (int id = kStrSolid; id <= kStrDiagonalCross; ++id)
        comboBoxFillStyle_->addItem(Text(id));
    labels_[2]->setText(Text(kStrZoom));
    comboBoxZoom_->setToolTip(Text(kStrSelectZoomFactor));
    for (QComboBox* combo : {comboBoxLines_, comboBoxFillStyle_, comboBoxZoom_})
        combo->setStatusTip(combo->toolTip());
    for (const KoMainButtonRow& row : kMainButtons) {
        if (!row.name) continue;
        QToolButton* button = buttons_.at(row.name);
        button->setText(Text(row.caption));
        button->setToolTip(Text(row.hint));
        button->setStatusTip(Text(row.hint));
    }
    // Page 0 of the project pane is the bitmap page and page 1 the screen page.
    pageControlSurvey_->setTabText(0, Text(kStrBitmap));
    pageControlSurvey_->setTabText(1, Text(kStrScreen));
}

void TMainWindow::RestoreSettings() {
    // The default size is used when no geometry is stored; KoFitToScreen then pulls the result
    // onto the screen.
    resize(683, 527);
    QSettings settings(QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kBitmapEditorProduct));
    const QByteArray geometry = settings.value(QStringLiteral("Main/MainWindow")).toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    Kovra::KoFitToScreen(this);
    // Default split; a stored split is applied only when LoadProjectView shows the pane.
    splitter_->setSizes({314, 200});
}

void TMainWindow::SaveSettings() const {
    QSettings settings(QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kBitmapEditorProduct));
    settings.setValue(QStringLiteral("Main/MainWindow"), saveGeometry());
    // Only the left pane's width is stored, and only while the project pane is showing.
    if (splitterStored_) settings.setValue(QStringLiteral("Main/SplitterPanel"), splitter_->sizes().value(0));
}

// --- what the window holds

QAction* TMainWindow::Item(const std::string& name) const {
    // Returns nullptr for a name with no action; many callers use the result directly and so
    // depend on the name being in the table.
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
    // Label 1 is the line width label, 2 the pattern label and 3 the zoom label; any other number
    // gives nullptr.
    return i >= 1 && i <= 3 ? labels_[i - 1] : nullptr;
}

// Each handler in this file goes through here; error text from the guard is shown with
// KoShowError.
void TMainWindow::Run(const std::function<void()>& command) {
    KoEditorGuard([](const std::string& text) { Kovra::KoShowError(text); }, command);
}

// --- the command interface

bool TMainWindow::ExecuteCommand(int source, const Kovra::KoStringList* args) {
    // No argument list means nothing to do, which still counts as handled.
    if (!args) return true;
    // ParseCommand also fills settings_, which the rest of this method and later commands read.
    const KoBmpCommandCall call = ParseCommand(*args, settings_);
    // Outside the environment every argument is a file to open, and an open that fails is reported
    // per file.
    if (!settings_.LaunchedByEnvironment) {
        for (const std::string& file : call.files)
            if (!OpenFile(file)) OpenFailed(file);
        return true;
    }
    timerClose_->Start();
    switch (call.command) {
        case KoBmpCommand::kCreate:
            // Started for it (the program's own arguments), nobody watches the run.
            RunCreate(source == 1);
            break;
        case KoBmpCommand::kAssist:
            // The assistant starts once the current event is over.
            QMetaObject::invokeMethod(
                this, [this] { Item("NewAssist")->trigger(); }, Qt::QueuedConnection);
            break;
        case KoBmpCommand::kEdit:
            // A file already open in a tab is just made current by OpenFile.
            if (!OpenFile(settings_.file)) OpenFailed(settings_.file);
            break;
        default:
            break;
    }
    return true;
}

// With unattended set, a KoCommandRun lives for the whole method and a failure ends the run with
// Fail instead of an error box.
void TMainWindow::RunCreate(bool unattended) {
    std::optional<KoCommandRun> run;
    if (unattended) run.emplace();
    bool done = false;
    try {
        if (TPaintWindow* window = AddPaintWindow()) {
            KoBmpDocument& document = window->Document();
            // A new sheet starts with a white background, 0xFFFFFF, at the size and depth from the
            // command settings.
            if (CreateSheet(document, settings_.width, settings_.height, 0xFFFFFF, settings_.bitspixel)) {
                SetTerminalPalette(&document.Image(), CreateColorCount(settings_), false);
                done = true;
                // With a file name the sheet is named and saved at once, and done then reflects
                // the save; without one done stays true.
                if (!settings_.file.empty()) {
                    SetTabCaption(window, settings_.file);
                    done = SaveSheet(document, settings_.file, kBitmapFormat, settings_.bitspixel);
                    RefreshProjectImage();
                }
                window->ForceRepaint();
                UpdatePaletteBar();
            } else {
                // A sheet that could not be made takes its tab with it.
                ClosePaintWindow(window);
            }
        }
        UpdateView();
    } catch (...) {
        // Attended runs pass the exception on to Run's guard; unattended runs report it and fail.
        if (!unattended) throw;
        KoCommandRun::Report(KoEditorFailureText());
        done = false;
    }
    // A failed command run ends with status 1 instead of waiting for a user,
    // and says why.
    if (!unattended || done) return;
    // When nothing was reported yet, the save-file message for the target name gives the reason.
    if (run->Lines() == 0)
        KoCommandRun::Report(Kovra::ResFmtLoadStr(kMsgSaveFile, {ShownName(settings_.file)}));
    KoCommandRun::Fail();
}

// --- tabs

int TMainWindow::PaintWindowCount() const {
    return mainTabControl_->count();
}

TPaintWindow* TMainWindow::PaintWindow(int tab) const {
    // nullptr when the index is out of range or the page is not a paint window.
    return dynamic_cast<TPaintWindow*>(mainTabControl_->widget(tab));
}

TPaintWindow* TMainWindow::ActivePaintWindow() const {
    return dynamic_cast<TPaintWindow*>(mainTabControl_->currentWidget());
}

KoImage* TMainWindow::ActiveImage() const {
    TPaintWindow* window = ActivePaintWindow();
    return window ? &window->Image() : nullptr;
}

TPaintWindow* TMainWindow::WindowOf(const KoBmpDocument& document) const {
    for (int i = 0; i < PaintWindowCount(); ++i)
        if (TPaintWindow* window = PaintWindow(i); window && &window->Document() == &document) return window;
    return nullptr;
}

// The new tab becomes current, and the document-only controls are switched on.
TPaintWindow* TMainWindow::AddPaintWindow() {
    TPaintWindow* window = nullptr;
    try {
        window = new TPaintWindow(this);
        const int index = mainTabControl_->addTab(window, QString());
        // addTab gives -1 when it cannot add the page; that goes down the same failure path as a
        // failed allocation.
        if (index < 0) throw std::runtime_error("no tab");
        mainTabControl_->setCurrentIndex(index);
    } catch (const std::exception&) {
        delete window;
        Kovra::ResMessageBox(kMsgCreateWindow, Kovra::kMbIconError);
        return nullptr;
    }
    SetDocumentState(true);
    return window;
}

bool TMainWindow::SetTabCaption(TPaintWindow* window, const std::string& text) {
    const int index = mainTabControl_->indexOf(window);
    if (index < 0) return false;
    // TabCaption builds the tab's text from settings_.def and the given text.
    mainTabControl_->setTabText(index, Plain(TabCaption(settings_.def, text)));
    // The window's own caption, and its pan window's, follow the file (Save As names another).
    window->setWindowTitle(Plain(window->Document().Caption()));
    if (KoPanWindow* pan = window->View() ? window->View()->PanWindow() : nullptr)
        pan->setWindowTitle(Plain(window->Document().Caption()));
    return true;
}

void TMainWindow::RemoveTab(TPaintWindow* window) {
    const int index = mainTabControl_->indexOf(window);
    if (index >= 0) mainTabControl_->removeTab(index);
    // The window is deleted even when it was not in the tab widget.
    delete window;
}

// Returns false, leaving the tab, when CloseDocument does not close; SaveWindow is the save step
// it may call.
bool TMainWindow::ClosePaintWindow(TPaintWindow* window) {
    if (window) {
        if (!CloseDocument(window->Document(), [this, window] { return SaveWindow(window); })) return false;
        RemoveTab(window);
    }
    // Also runs with a null window, which only switches the document-only controls off when no tab
    // is current.
    if (!ActivePaintWindow()) SetDocumentState(false);
    return true;
}

void TMainWindow::SetDocumentState(bool documents) {
    // Without documents, only the File and Help menus stay on the menu bar.
    for (QAction* menu : topMenus_) {
        const QString name = menu->objectName();
        menu->setVisible(documents || name == QLatin1String("MainMenuFile") ||
                         name == QLatin1String("MainMenuHelp"));
    }
    for (const char* name : {"ToolButtonSave", "ToolButtonCopy", "ToolButtonPaste"})
        buttons_.at(name)->setEnabled(documents);
    // Printing also needs a printer.
    buttons_.at("ToolButtonPrint")->setEnabled(documents && dialogs_.printersAvailable());
    for (QComboBox* combo : {comboBoxLines_, comboBoxFillStyle_, comboBoxZoom_})
        combo->setEnabled(documents);
    toolBar_->setVisible(documents);
    selectToolBar_->setVisible(documents);
}

bool TMainWindow::ActivateOpenFile(const std::string& name) {
    for (int i = 0; i < PaintWindowCount(); ++i) {
        TPaintWindow* window = PaintWindow(i);
        // KoSameFile decides whether two names are the same file.
        if (!window || !KoSameFile(window->FileName(), name)) continue;
        mainTabControl_->setCurrentIndex(i);
        return true;
    }
    return false;
}

// A file already open is made current and counts as opened, with the recent list left as it is.
bool TMainWindow::OpenFile(const std::string& name) {
    if (ActivateOpenFile(name)) return true;
    if (TPaintWindow* window = AddPaintWindow()) {
        if (LoadSheet(window->Document(), name)) {
            window->ForceRepaint();
            mru_->Add(name);
            UpdateView();
            return true;
        }
        // A failed load closes the new tab and drops the name from the recent list.
        ClosePaintWindow(window);
        mru_->Remove(name);
    }
    UpdateView();
    return false;
}

void TMainWindow::UpdatePaletteBar() {
    const KoImage* image = ActiveImage();
    if (!image || !image->HasBitmap()) return;
    // The bar's palette is derived from the image's bit depth; without a bitmap the bar keeps what
    // it shows.
    const Kovra::KoLogPalette palette = PaletteBarPalette(image->Bits());
    palette_->SetPalette(&palette);
}

void TMainWindow::UpdateView() {
    TPaintWindow* window = ActivePaintWindow();
    if (!window) return;
    // A tab without a bitmap shows 100%.
    ShowZoom(window->Document().HasBitmap() ? window->GetZoom() : 100);
    // Reapplies the pan item's check mark to the current tab, since the tab change lambda hid the
    // previous tab's pan window.
    ShowPanWindow(Item("MainMenuPanWindow")->isChecked());
    UpdatePaletteBar();
}

void TMainWindow::ShowPanWindow(bool show) {
    Item("MainMenuPanWindow")->setChecked(show);
    if (TPaintWindow* window = ActivePaintWindow()) window->SetPanWindow(show);
}

bool TMainWindow::CanUndo() const {
    const TPaintWindow* window = ActivePaintWindow();
    return window && window->CanUndo();
}

bool TMainWindow::CanCopy() const {
    const TPaintWindow* window = ActivePaintWindow();
    // Copying needs a bitmap and a marked region.
    return window && window->Document().HasBitmap() && window->HasRegion();
}

bool TMainWindow::SaveWindow(TPaintWindow* window) {
    // Returns false, with nothing saved, when there is no bitmap or the user cancels the name
    // dialog.
    if (!window || !window->Document().HasBitmap()) return false;
    KoBmpDocument& document = window->Document();
    bool saved = false;
    if (document.FileName().empty()) {
        const std::optional<KoSaveChoice> choice = dialogs_.chooseSaveName(
            this, SaveFormats(settings_.LaunchedByEnvironment, settings_.bitspixel), document.Caption());
        if (!choice) return false;
        // A chosen depth of 0 keeps the image's own depth.
        const int bits = choice->bits ? choice->bits : document.Image().Bits();
        saved = SaveSheet(document, choice->name, choice->format, bits);
        if (saved) mru_->Add(choice->name);
    } else {
        // A named document is saved under its name and format at its current depth, without a
        // dialog.
        saved = SaveSheet(document, document.FileName(), document.FileFormat(), document.Image().Bits());
    }
    window->ForceRepaint();
    if (saved) RefreshProjectImage();
    return saved;
}

bool TMainWindow::PrintSheet(TPaintWindow* window, const std::string& jobName) {
    if (!window || !window->Document().HasBitmap()) return false;
    // A cancelled print dialog prints nothing and returns false.
    if (!dialogs_.runPrintDialog(this, *printer_)) return false;
    const KoImage& image = window->Image();
    printer_->setDocName(KoToQString(NameOf(jobName)));
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        Kovra::ResMessageBox(kMsgPrintFile, {ShownName(jobName)}, Kovra::kMbIconError);
        return false;
    }
    // The bitmap's own resolution; one that is not known counts as 96 dots an inch.
    const double xDpi = image.XDpi() > 0 ? image.XDpi() : KoImage::kDefaultDpi;
    const double yDpi = image.YDpi() > 0 ? image.YDpi() : KoImage::kDefaultDpi;
    // Device pixels are printer resolution times image pixels divided by image dpi: a 960 pixel
    // wide bitmap at 96 dpi on a 600 dpi printer gives 600 * 960 / 96 = 6000, ten inches.
    const int width = static_cast<int>(printer_->resolution() * static_cast<double>(image.Width()) / xDpi);
    const int height = static_cast<int>(printer_->resolution() * static_cast<double>(image.Height()) / yDpi);
    // The image is drawn from (1, 1) in device pixels, scaled to that size.
    painter.drawImage(QRect(1, 1, width, height), ToQImage(image));
    painter.end();
    return true;
}

bool TMainWindow::CloseAll() {
    // From the last tab down, so removing a tab does not shift the ones still to visit.
    for (int i = PaintWindowCount() - 1; i >= 0; --i) {
        try {
            ClosePaintWindow(PaintWindow(i));
        } catch (const std::exception&) {
            // That tab stays; the others are closed all the same.
        }
    }
    // True only when every tab was closed; a tab whose close was refused or threw leaves it false.
    return PaintWindowCount() == 0;
}

// --- tools

void TMainWindow::SelectTool(int tool) {
    currentTool_ = tool;
    // The first named, non-separator item of the tool menu with this tag is checked; a radio group
    // unchecks the rest.
    for (QAction* action : Menu("MainMenuSettingTool")->actions()) {
        const KoBmpMenuRow* row = RowOf(action->objectName().toStdString());
        if (row && row->tag == tool && !(row->flags & kMenuSeparator)) {
            action->setChecked(true);
            break;
        }
    }
    for (const KoToolButtonRow& row : kToolButtons) {
        if (row.tag != tool) continue;
        // Auto-exclusive buttons uncheck the one checked before.
        buttons_.at(row.name)->setChecked(true);
        break;
    }
    if (TPaintWindow* window = ActivePaintWindow()) window->SetToolCursor(tool, false);
}

void TMainWindow::ShowZoom(int percent) {
    for (QAction* action : Menu("MainMenuZoom")->actions()) {
        const KoBmpMenuRow* row = RowOf(action->objectName().toStdString());
        // Checks the first zoom item, in menu order, whose tag is at least the percent; when every
        // tag is lower none is checked here.
        if (row && row->tag >= percent) {
            action->setChecked(true);
            break;
        }
    }
    // The size mode of the active bitmap has its own item.
    const TPaintWindow* window = ActivePaintWindow();
    if (window && window->Document().HasBitmap()) {
        for (const char* name : {"MainMenuZoomNormal", "MainMenuZoomFitSides", "MainMenuZoomFit"})
            if (RowOf(name)->tag == window->SizeMode()) Item(name)->setChecked(true);
    }
    // While the user types a factor the box keeps the text.
    if (!zoomTyping_) {
        // Signals are blocked so setting the text does not feed back as a typed zoom.
        const QSignalBlocker quiet(comboBoxZoom_);
        comboBoxZoom_->setEditText(QString::number(percent) + QLatin1Char('%'));
    }
}

// --- the project pane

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
    // Stored split: the pane width must be above 0 and below the current total, so with 314 and
    // 200 (total 514) a stored 350 gives 350 and 164, while 600 is ignored.
    const QSettings settings(QString::fromLatin1(kSettingsOrganization),
                             QString::fromLatin1(kBitmapEditorProduct));
    bool read = false;
    const int left = settings.value(QStringLiteral("Main/SplitterPanel")).toInt(&read);
    const QList<int> sizes = splitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (read && left > 0 && left < total) splitter_->setSizes({left, total - left});
    // From now on SaveSettings writes the split.
    splitterStored_ = true;
    pageControlSurvey_->show();
}

void TMainWindow::RefreshProjectImage() {
    TPaintWindow* window = ActivePaintWindow();
    // Nothing is refreshed while the project pane is hidden.
    if (!window || pageControlSurvey_->isHidden()) return;
    projectPane_->RefreshProjectImage(window->Document().Caption());
}

// --- new bitmaps

KoCreateLimits TMainWindow::CreateLimits() const {
    // Outside the environment the default limits apply; inside, the size and depth come from the
    // command settings.
    if (!settings_.LaunchedByEnvironment) return KoCreateLimits{};
    return KoCreateLimits{true, settings_.width, settings_.height, settings_.bitspixel};
}

void TMainWindow::NewBitmapClick(int /*tag*/) {
    // No terminal palette for a bitmap made here.
    if (const std::optional<KoNewBitmapChoice> choice =
            RunNewBitmapDialog(this, createDialogs_, CreateLimits())) {
        if (TPaintWindow* window = AddPaintWindow()) {
            // The dialog's size, background and depth make the sheet; a sheet that fails takes its
            // tab with it.
            if (CreateSheet(window->Document(), choice->width, choice->height, choice->background,
                            choice->bits))
                window->ForceRepaint();
            else
                ClosePaintWindow(window);
        }
    }
    UpdateView();
}

void TMainWindow::AssistClick(int /*tag*/) {
    const std::optional<KoImage> made = RunAssistant(this, createDialogs_, CreateLimits());
    if (made) {
        if (TPaintWindow* window = AddPaintWindow()) {
            KoBmpDocument& document = window->Document();
            // The assistant's image becomes the sheet; it is saved to the command's file only when
            // the assistant was asked for by the command.
            if (SetSheetBitmap(document, *made)) {
                if (settings_.AssistRequested && !settings_.file.empty()) {
                    SetTabCaption(window, settings_.file);
                    SaveSheet(document, settings_.file, kBitmapFormat, settings_.bitspixel);
                    RefreshProjectImage();
                }
                window->ForceRepaint();
            } else {
                ClosePaintWindow(window);
            }
        }
    }
    UpdateView();
    // Cleared after every run, so only the first assistant after the command saves to that file.
    settings_.AssistRequested = false;
}

void TMainWindow::NewFromClipboardClick(int /*tag*/) {
    Kovra::KoWaitCursor wait;
    // The wait cursor stays until the method returns; no picture on the clipboard means no new
    // tab.
    const std::optional<KoImage> pasted = ClipboardBitmap(createDialogs_);
    if (!pasted) return;
    if (TPaintWindow* window = AddPaintWindow()) {
        if (SetSheetBitmap(window->Document(), *pasted))
            window->ForceRepaint();
        else
            ClosePaintWindow(window);
    }
    UpdateView();
}

// Gathers the current conditions that BmpActionStates turns into item states.
KoBmpActionInput TMainWindow::ActionInput() const {
    KoBmpActionInput input;
    input.clipboardHasPicture = dialogs_.clipboardHasPicture();
    input.printers = dialogs_.printersAvailable();
    input.paintWindowActive = ActivePaintWindow() != nullptr;
    input.canUndo = CanUndo();
    input.canCopy = CanCopy();
    return input;
}

void TMainWindow::MainMenuFileClick(int /*tag*/) {
    const KoBmpActionStates s = BmpActionStates(ActionInput());
    // These items are always enabled; the rest follow BmpActionStates.
    for (const char* name : {"MainMenuNew", "NewBitmap", "MainMenuOpen", "MainMenuReopen", "MainMenuExit"})
        Item(name)->setEnabled(true);
    Item("NewFromClipboard")->setEnabled(s.newFromClipboard);
    Item("MainMenuSave")->setEnabled(s.save);
    Item("MainMenuSaveAs")->setEnabled(s.saveAs);
    Item("MainMenuFileClose")->setEnabled(s.close);
    Item("MainMenuFileCloseAll")->setEnabled(s.closeAll);
    Item("MainMenuPrint")->setEnabled(s.print);
    Item("MainMenuPrintSetup")->setEnabled(s.printSetup);
}

void TMainWindow::MainMenuEditClick(int /*tag*/) {
    // Recomputed from the current state each time it runs.
    const KoBmpActionStates s = BmpActionStates(ActionInput());
    Item("MainMenuUndo")->setEnabled(s.undo);
    Item("MainMenuCopy")->setEnabled(s.copy);
    Item("MainMenuPaste")->setEnabled(s.paste);
    Item("MenuPasteFromFile")->setEnabled(s.pasteFromFile);
}

// A handler that does nothing, for rows that need one.
void TMainWindow::MenuNothingClick(int /*tag*/) {}

// --- KoBmpSheetPorts

void TMainWindow::SetTabCaption(KoBmpDocument& document, const std::string& text) {
    // Does nothing when no tab holds the document.
    if (TPaintWindow* window = WindowOf(document)) SetTabCaption(window, text);
}

void TMainWindow::ResetRegion(KoBmpDocument& document) {
    if (TPaintWindow* window = WindowOf(document)) {
        // Region marking 0, then reapplying the region tool, drops the marked region.
        window->SetRegionMarking(0);
        window->ApplyRegionTool();
    }
}

bool TMainWindow::LoadPicture(const std::string& path, KoImage& image, KoImageFileInfo& info) {
    return LoadPictureFile(path, image, info);
}

bool TMainWindow::SavePicture(const std::string& path, const KoImage& image, int format, int bits) {
    return SavePictureFile(path, image, format, bits);
}

// --- file commands

void TMainWindow::MainMenuOpenClick(int /*tag*/) {
    // A cancelled dialog opens nothing; a failed open is reported with the chosen name.
    const std::optional<std::string> name = dialogs_.chooseOpenName(this);
    if (!name) return;
    Kovra::KoWaitCursor wait;
    if (!OpenFile(*name)) OpenFailed(*name);
}

void TMainWindow::MainMenuSaveClick(int /*tag*/) {
    TPaintWindow* window = ActivePaintWindow();
    if (window && window->Document().HasBitmap()) SaveWindow(window);
}

void TMainWindow::MainMenuSaveAsClick(int /*tag*/) {
    TPaintWindow* window = ActivePaintWindow();
    if (!window || !window->Document().HasBitmap()) return;
    KoBmpDocument& document = window->Document();
    const std::optional<KoSaveChoice> choice =
        dialogs_.chooseSaveName(this, SaveFormats(settings_.LaunchedByEnvironment, settings_.bitspixel),
                                document.FileName().empty() ? document.Caption() : document.FileName());
    if (!choice) return;
    const int bits = choice->bits ? choice->bits : document.Image().Bits();
    // A failed save leaves the recent files as they were.
    if (SaveSheet(document, choice->name, choice->format, bits)) {
        mru_->Add(choice->name);
        RefreshProjectImage();
    }
    window->ForceRepaint();
}

void TMainWindow::MainMenuFileCloseClick(int /*tag*/) {
    if (TPaintWindow* window = ActivePaintWindow()) ClosePaintWindow(window);
}

void TMainWindow::MainMenuFileCloseAllClick(int /*tag*/) {
    CloseAll();
}

void TMainWindow::MainMenuPrintClick(int /*tag*/) {
    // The file name is the print job's name, trimmed to its last part by NameOf.
    if (TPaintWindow* window = ActivePaintWindow()) PrintSheet(window, window->FileName());
}

void TMainWindow::MainMenuPrintSetupClick(int /*tag*/) {
    dialogs_.runPrinterSetup(this, *printer_);
}

void TMainWindow::MainMenuExitClick(int /*tag*/) {
    // Goes through closeEvent, which may refuse.
    close();
}

void TMainWindow::MainMenuUndoClick(int /*tag*/) {
    if (TPaintWindow* window = ActivePaintWindow()) window->RestoreUndo();
}

void TMainWindow::MainMenuRegionDeleteClick(int /*tag*/) {
    if (TPaintWindow* window = ActivePaintWindow()) {
        window->SetRegionMarking(0);
        window->ApplyRegionTool();
    }
}

void TMainWindow::MainMenuPanWindowClick(int /*tag*/) {
    // With no tab, the click's change of the check mark is undone, so the item stays as it was.
    QAction* item = Item("MainMenuPanWindow");
    // The item has already changed its check mark.
    if (ActivePaintWindow()) {
        ShowPanWindow(item->isChecked());
    } else {
        item->setChecked(!item->isChecked());
    }
}

void TMainWindow::MRUListClick(const std::string& file) {
    // A file already in a tab is made current; the recent list is left as it is.
    if (ActivateOpenFile(file)) return;
    bool remove = false;
    try {
        if (TPaintWindow* window = AddPaintWindow()) {
            if (LoadSheet(window->Document(), file)) {
                window->ForceRepaint();
            } else {
                ClosePaintWindow(window);
                remove = true;
            }
        }
        UpdateView();
    } catch (const std::exception&) {
        // An exception while opening is reported and the entry removed, the same as a failed load.
        remove = true;
    }
    if (!remove) return;
    OpenFailed(file);
    mru_->Remove(file);
}

// --- showing and closing

void TMainWindow::FormShow() {
    Kovra::KoWaitCursor wait;
    setWindowTitle(Kovra::KoApplicationTitleOr(windowTitle()));
    // Triggering these items sets the starting tool, pen width, fill style, region shape and zoom
    // mode through their own handlers.
    for (const char* name :
         {"ToolPencil", "PenWidth1", "FillStyleClear", "RegionRectangle", "MainMenuZoomNormal"})
        Item(name)->trigger();
    // No tab exists yet, so this only switches the document-only controls off.
    ClosePaintWindow(nullptr);
    ExecuteCommand(1, &programArgs_);
    LoadProjectView();
}

void TMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show runs FormShow.
    if (shown_) return;
    shown_ = true;
    Run([this] { FormShow(); });
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // The window is brought up before CloseAll, which may ask about unsaved documents.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    // The watch is stopped during the close and restarted only when the editor stays.
    timerClose_->Stop();
    bool closed = false;
    // An exception caught by Run leaves closed false, so the close is refused.
    Run([this, &closed] { closed = CloseAll(); });
    if (!closed) {
        // The environment's watch goes on while the editor stays.
        if (settings_.LaunchedByEnvironment) timerClose_->Start();
        event->ignore();
        return;
    }
    // Settings are saved only when the window really closes.
    SaveSettings();
    event->accept();
}

void TMainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The zoom shown follows the active window's zoom after the size change.
    if (TPaintWindow* window = ActivePaintWindow()) ShowZoom(window->GetZoom());
}

// --- the image-command bracket

ImageCommandGuard::ImageCommandGuard(TMainWindow* window)
    : window_(window), previousCursor_(Kovra::KoScreen().Cursor()) {
    // The hourglass shows for the whole image command.
    Kovra::KoScreen().SetCursor(Kovra::kCrHourGlass);
    try {
        // An undo point is taken before the command changes the image.
        if (TPaintWindow* active = window_->ActivePaintWindow()) active->SaveUndo();
    } catch (...) {
        // A throwing constructor means the destructor never runs, so the cursor is put back here
        // before the exception goes on.
        Kovra::KoScreen().SetCursor(previousCursor_);
        throw;
    }
}

ImageCommandGuard::~ImageCommandGuard() {
    try {
        // Exceptions are kept inside the destructor; the repaint and palette update are skipped
        // when the tab has no bitmap.
        TPaintWindow* active = window_->ActivePaintWindow();
        if (active && active->Document().HasBitmap()) {
            active->ForceRepaint();
            window_->UpdatePaletteBar();
        }
    } catch (...) {
        // The command's own failure is what the user hears of.
    }
    // The cursor saved at construction comes back in every case.
    Kovra::KoScreen().SetCursor(previousCursor_);
}

}  // namespace KoBmpEdt
