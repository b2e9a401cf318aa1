/*
 * Builds the multiple-document main window: the frame with its menus, toolbar and status bar, the
 * MDI area that accepts dropped files, one subwindow per open document, and the About dialog. The
 * document manager drives the windows through signals. viewCreated wraps a document's view in an
 * MDIChild, and closeRequested and raiseRequested find that child with ChildOf. Activating a
 * subwindow makes its document current and swaps in the menus and shortcuts for its view kind.
 * Actions are kept by command id in actions_. They forward to the application's Command, and
 * UpdateCommands enables them by CommandEnabled and also refreshes the caret text, the overwrite
 * light and the captions.
 */
#include "shell/window/narvmainwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "components/kolockkeys.h"
#include "components/qt/koabout.h"
#include "components/qt/koscreenfit.h"
#include "shell/narvrecent.h"
#include "shell/window/narvapp.h"
#include "shell/window/narvbuildrunner.h"
#include "shell/window/narvcommands.h"
#include "shell/window/narvdocmanager.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narveditview.h"
#include "shell/window/narvicons.h"
#include "shell/window/narvqt.h"
#include "shell/window/narvview.h"

namespace {

// URLs that are not local files are skipped. A missing mime payload gives an empty list, so the
// drag handlers accept only drags that carry at least one local file.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

// Takes a drop of files: their names, or none when the drop holds no file.
QStringList TakeDrop(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (!files.isEmpty()) event->acceptProposedAction();
    return files;
}

// A gap of `width` pixels in a toolbar.
void Gap(QToolBar* bar, int width) {
    auto* gap = new QWidget(bar);
    gap->setFixedWidth(width);
    bar->addWidget(gap);
}

}  // namespace

// With WA_DeleteOnClose, a closed subwindow frees itself. The document's view widget becomes the
// subwindow's content. The caption follows both title changes and content changes, so the unsaved
// mark appears and disappears with edits.
MDIChild::MDIChild(narvApp* app, NarvDocument* doc) : app_(app), doc_(doc) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(NarvDocumentIcon());
    setWidget(doc->View()->Widget());
    UpdateCaption();
    connect(doc, &NarvDocument::titleChanged, this, &MDIChild::UpdateCaption);
    connect(doc, &NarvDocument::changed, this, &MDIChild::UpdateCaption);
}

// doc_ is null once the document has been released, so signals arriving late do nothing. For an
// edit view of "Main.c" with unsaved changes, the caption becomes "main.c *". The title is set
// only when it differs from the current one.
void MDIChild::UpdateCaption() {
    if (!doc_) return;
    QString caption = doc_->View() ? doc_->View()->Caption(doc_->Title()) : doc_->Title();
    // Unsaved changes show in the caption.
    if (doc_->IsDirty()) caption += QStringLiteral(" *");
    if (caption != windowTitle()) setWindowTitle(caption);
}

// force_ makes closeEvent skip the CanClose question. This is used when the manager itself asks
// for the window to close.
void MDIChild::CloseWithoutAsking() {
    force_ = true;
    close();
}

// The base handler runs before the release, so the document is released only if the close remains
// accepted. Clearing doc_ prevents a second release and stops further caption updates.
void MDIChild::closeEvent(QCloseEvent* event) {
    if (doc_ && !force_ && !app_->DocManager()->CanClose(doc_)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && doc_) {
        app_->DocManager()->Release(doc_);
        doc_ = nullptr;
    }
}

// Drag events reach the area's viewport, so the viewport has to accept drops as well.
MDIClient::MDIClient(QWidget* parent) : QMdiArea(parent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void MDIClient::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MDIClient::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Hands the dropped files to the frame as a signal, and only when the drop held at least one.
void MDIClient::dropEvent(QDropEvent* event) {
    const QStringList files = TakeDrop(event);
    if (!files.isEmpty()) emit filesDropped(files);
}

// Menus and the toolbar are built before anything calls UpdateMenus or UpdateCommands, because
// those walk actions_. A 0–0 range makes the progress bar a busy indicator, and ShowBuild with an
// empty text starts it hidden. Qt gives no event for lock-key changes, so a timer polls them every
// 250 ms. The frame's own drop handling covers drops that land outside the MDI area.
KoDecoratedMDIFrame::KoDecoratedMDIFrame(narvApp* app) : app_(app) {
    setObjectName(QStringLiteral("KoNarv32Edt"));
    setWindowTitle(QStringLiteral("NARV TOOLKIT"));
    setWindowIcon(NarvProgramIcon());
    setAcceptDrops(true);
    client_ = new MDIClient(this);
    client_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(client_);
    BuildMenus();
    BuildToolBar();

    caret_ = new QLabel(this);
    // Reserves room for a five-digit line and a three-digit column, so the status bar does not
    // shift as the caret moves.
    caret_->setMinimumWidth(caret_->fontMetrics().horizontalAdvance(QStringLiteral("00000:000")));
    statusBar()->addWidget(caret_);
    buildText_ = new QLabel(this);
    buildBusy_ = new QProgressBar(this);
    buildBusy_->setRange(0, 0);
    buildBusy_->setMaximumWidth(120);
    buildBusy_->setMaximumHeight(caret_->sizeHint().height());
    statusBar()->addPermanentWidget(buildText_);
    statusBar()->addPermanentWidget(buildBusy_);
    ShowBuild(QString());
    // The mode indicators: lit while their lock key is on, or while the
    // active edit view overwrites.
    const char* const modes[] = {"CAPS", "NUM", "SCRL", "OVR"};
    for (int i = 0; i < 4; ++i) {
        modes_[i] = new QLabel(QString::fromLatin1(modes[i]), this);
        modes_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        modes_[i]->setAlignment(Qt::AlignCenter);
        modes_[i]->setMinimumWidth(modes_[i]->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        statusBar()->addPermanentWidget(modes_[i]);
    }
    lockKeys_ = std::make_unique<Kovra::KoLockKeyReader>();
    modeTimer_ = new QTimer(this);
    modeTimer_->setInterval(250);
    connect(modeTimer_, &QTimer::timeout, this, &KoDecoratedMDIFrame::UpdateModes);
    modeTimer_->start();
    UpdateModes();

    NarvDocManager* docs = app_->DocManager();
    docs->owner = this;
    // A new window takes 70% of the area's viewport, then FitInside keeps it within the viewport.
    // Focus goes to the view widget so typing reaches the new document at once.
    connect(docs, &NarvDocManager::viewCreated, this, [this](NarvDocument* doc) {
        auto* child = new MDIChild(app_, doc);
        client_->addSubWindow(child);
        child->resize(client_->viewport()->size() * 0.7);
        child->show();
        FitInside(child);
        client_->setActiveSubWindow(child);
        doc->View()->Widget()->setFocus();
    });
    // The manager has already decided to close, so the child closes without asking again.
    connect(docs, &NarvDocManager::closeRequested, this, [this](NarvDocument* doc) {
        if (MDIChild* child = ChildOf(doc)) child->CloseWithoutAsking();
    });
    // A minimized window is restored first; otherwise activating it would leave it as an icon.
    connect(docs, &NarvDocManager::raiseRequested, this, [this](NarvDocument* doc) {
        if (MDIChild* child = ChildOf(doc)) {
            if (child->isMinimized()) child->showNormal();
            client_->setActiveSubWindow(child);
            child->raise();
        }
    });
    connect(docs, &NarvDocManager::documentsChanged, this, &KoDecoratedMDIFrame::UpdateCommands);
    // Qt also reports a null window when the whole frame loses focus. In that case the current
    // document is kept; only a null with no windows left clears it. The menus are updated before
    // the commands so the enabling applies to the menu set just shown.
    connect(client_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        auto* child = qobject_cast<MDIChild*>(w ? w : client_->currentSubWindow());
        if (!w && !client_->subWindowList().isEmpty()) return;  // the window lost the focus
        app_->DocManager()->SetCurrent(child ? child->Document() : nullptr);
        UpdateMenus();
        UpdateCommands();
    });
    connect(client_, &MDIClient::filesDropped, this,
            [this](const QStringList& files) { app_->FilesDropped(files); });
    // Clipboard changes re-run the enabling, so Paste follows the clipboard's content.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &KoDecoratedMDIFrame::UpdateCommands);
    resize(900, 640);
    UpdateMenus();
    UpdateCommands();
}

// Maximized and minimized windows are left alone. The geometry is set only when KoFitRect returns
// a different rectangle.
void KoDecoratedMDIFrame::FitInside(QMdiSubWindow* child) const {
    if (!child || child->isMaximized() || child->isMinimized()) return;
    const QRect g = Kovra::KoFitRect(child->geometry(), client_->viewport()->rect());
    if (g != child->geometry()) child->setGeometry(g);
}

void KoDecoratedMDIFrame::Cascade() {
    // Each window two thirds of the client, a title bar's height below and
    // right of the one before; back to the top left when the next would
    // leave the client.
    const QRect area = client_->viewport()->rect();
    // For a 900×600 viewport, each window is 600×400. In a 240-wide viewport, two thirds is 160,
    // so the minimum of 200 applies instead. That floor never exceeds the viewport's own width or
    // height.
    const QSize size(std::max(area.width() * 2 / 3, std::min(area.width(), 200)),
                     std::max(area.height() * 2 / 3, std::min(area.height(), 150)));
    const int step = std::max(client_->style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
    QMdiSubWindow* active = client_->activeSubWindow();
    QPoint at(0, 0);
    // Stacking order runs from bottom to top, and each window is raised in turn, so the topmost
    // window ends up on top again. Minimized and hidden windows keep their place. Reactivating the
    // previously active window afterwards keeps it current.
    for (QMdiSubWindow* w : client_->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isMinimized() || !w->isVisible()) continue;
        if (w->isMaximized()) w->showNormal();
        if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height()) at = QPoint(0, 0);
        w->setGeometry(QRect(at, size));
        FitInside(w);
        w->raise();
        at += QPoint(step, step);
    }
    if (active) client_->setActiveSubWindow(active);
}

KoDecoratedMDIFrame::~KoDecoratedMDIFrame() {
    // The windows that go with the frame tell nothing to a frame half gone.
    client_->disconnect(this);
    app_->DocManager()->disconnect(this);
    QApplication::clipboard()->disconnect(this);
}

// The same command in several menus and the toolbar shares one QAction, so its enabled state and
// shortcut are shared too. Text passed on later calls for an id is ignored, which is why the list
// view's menu can pass empty text. The icon is set only for toolbar use. A hint, when NarvHint has
// one, becomes both the status tip and the tooltip.
QAction* KoDecoratedMDIFrame::MakeAction(int id, const QString& text, bool icon) {
    QAction* action = actions_.value(id);
    if (!action) {
        action = new QAction(text, this);
        action->setData(id);
        if (const char* hint = NarvHint(id)) {
            action->setStatusTip(QString::fromLatin1(hint));
            action->setToolTip(QString::fromLatin1(hint));
        }
        connect(action, &QAction::triggered, this, [this, id] { app_->Command(id); });
        actions_.insert(id, action);
    }
    if (icon) action->setIcon(NarvButtonIcon(id));
    return action;
}

// Every per-view menu set is built once here; UpdateMenus only chooses which set goes on the bar.
// Recent files are filled each time the File menu opens. The final loop hooks every menu, submenus
// included, to UpdateCommands so enabled states are current whenever a menu opens.
void KoDecoratedMDIFrame::BuildMenus() {
    // The document manager's File menu.
    fileMenu_ = new QMenu(QStringLiteral("&File"), this);
    fileMenu_->addAction(MakeAction(kCmFileNew, QStringLiteral("&New")));
    fileMenu_->addAction(MakeAction(kCmFileOpen, QStringLiteral("&Open...")));
    fileMenu_->addAction(MakeAction(kCmFileClose, QStringLiteral("&Close")));
    fileMenu_->addSeparator();
    QMenu* desktop = fileMenu_->addMenu(QStringLiteral("&Desktop"));
    desktop->addAction(MakeAction(kCmDeskClear, QStringLiteral("&Clear Desktop")));
    desktop->addAction(MakeAction(kCmDeskSave, QStringLiteral("&Save Desktop")));
    desktop->addAction(MakeAction(kCmDeskRestore, QStringLiteral("&Restore Desktop")));
    fileMenu_->addSeparator();
    fileMenu_->addAction(MakeAction(kCmFileSave, QStringLiteral("&Save")));
    fileMenu_->addAction(MakeAction(kCmFileSaveAs, QStringLiteral("Save &As...")));
    fileMenu_->addSeparator();
    fileMenu_->addAction(MakeAction(kCmFilePrintPreview, QStringLiteral("Print Pre&view...")));
    fileMenu_->addAction(MakeAction(kCmFilePrint, QStringLiteral("&Print...")));
    fileMenu_->addAction(MakeAction(kCmFilePrintSetup, QStringLiteral("P&rint Setup...")));
    fileMenu_->addSeparator();
    exitAction_ = MakeAction(kCmExit, QStringLiteral("E&xit"));
    exitAction_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    fileMenu_->addAction(exitAction_);
    fileMenu_->menuAction()->setStatusTip(QString::fromLatin1(NarvHint(65535)));
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] {
        FillRecentFiles();
        UpdateCommands();
    });

    // The edit view's menus.
    auto* edit = new QMenu(QStringLiteral("&Edit"), this);
    edit->addAction(MakeAction(kCmEditUndo, QStringLiteral("&Undo")));
    edit->addSeparator();
    edit->addAction(MakeAction(kCmEditCut, QStringLiteral("&Cut")));
    edit->addAction(MakeAction(kCmEditCopy, QStringLiteral("C&opy")));
    edit->addAction(MakeAction(kCmEditPaste, QStringLiteral("&Paste")));
    edit->addAction(MakeAction(kCmEditDelete, QStringLiteral("&Delete")));
    edit->addAction(MakeAction(kCmEditClear, QStringLiteral("C&lear All")));
    edit->menuAction()->setStatusTip(QString::fromLatin1(NarvHint(24320)));
    auto* search = new QMenu(QStringLiteral("&Search"), this);
    search->addAction(MakeAction(kCmEditFind, QStringLiteral("&Find...")));
    search->addAction(MakeAction(kCmEditReplace, QStringLiteral("&Replace...")));
    search->addAction(MakeAction(kCmEditFindNext, QStringLiteral("&Next")));
    search->menuAction()->setStatusTip(QString::fromLatin1(NarvHint(24350)));
    auto* tool = new QMenu(QStringLiteral("&Tool"), this);
    tool->addAction(MakeAction(kNarvCmMake, QStringLiteral("&Make")));
    tool->addAction(MakeAction(kNarvCmAssembler, QStringLiteral("&Assembler")));
    tool->addAction(MakeAction(kNarvCmCompiler, QStringLiteral("&Compile")));
    editViewMenus_ = {edit, search, tool};

    // The list view's menu.
    auto* listEdit = new QMenu(QStringLiteral("&Edit"), this);
    // These reuse the edit view's actions, so the empty text leaves their labels as "C&opy" and
    // "C&lear All".
    listEdit->addAction(MakeAction(kCmEditCopy, QString()));
    listEdit->addAction(MakeAction(kCmEditClear, QString()));
    listEdit->menuAction()->setStatusTip(QString::fromLatin1(NarvHint(24320)));
    listViewMenus_ = {listEdit};
    // Commands the list view has without a menu entry.
    MakeAction(kCmEditAdd, QStringLiteral("Insert a line"));
    MakeAction(kCmEditItem, QStringLiteral("Edit item"));

    // The dump view's menu.
    auto* dumpEdit = new QMenu(QStringLiteral("&Edit"), this);
    dumpEdit->addAction(MakeAction(kCmDumpUndo, QStringLiteral("&Undo")));
    dumpEdit->addAction(MakeAction(kCmDumpCut, QStringLiteral("&Cut")));
    dumpEdit->addAction(MakeAction(kCmDumpCopy, QStringLiteral("C&opy")));
    dumpEdit->addAction(MakeAction(kCmDumpPaste, QStringLiteral("&Paste")));
    dumpEdit->addAction(MakeAction(kCmDumpEditItem, QStringLiteral("&Edit Item")));
    dumpEdit->menuAction()->setStatusTip(QString::fromLatin1(NarvHint(24320)));
    dumpViewMenus_ = {dumpEdit};

    windowMenu_ = new QMenu(QStringLiteral("&Window"), this);
    windowMenu_->addAction(MakeAction(kCmCascade, QStringLiteral("&Cascade")));
    windowMenu_->addAction(MakeAction(kCmTile, QStringLiteral("&Tile")));
    windowMenu_->addAction(MakeAction(kCmArrangeIcons, QStringLiteral("Arrange &Icons")));
    windowMenu_->addAction(MakeAction(kCmCloseAll, QStringLiteral("C&lose All")));
    windowMenu_->menuAction()->setStatusTip(QString::fromLatin1(NarvHint(24360)));

    helpMenu_ = new QMenu(QStringLiteral("&Help"), this);
    helpMenu_->addAction(MakeAction(kCmHelp, QStringLiteral("&Help...")));
    helpMenu_->addAction(MakeAction(kCmAbout, QStringLiteral("&About...")));

    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &KoDecoratedMDIFrame::UpdateCommands);
}

// Every button asks MakeAction for its drawn icon, so actions already made by the menus gain icons
// here. Gap widgets separate the groups of buttons.
void KoDecoratedMDIFrame::BuildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("32041"));
    bar->setMovable(false);
    QFont font = bar->font();
    font.setPointSize(10);
    font.setBold(false);
    font.setItalic(false);
    bar->setFont(font);
    bar->setIconSize(QSize(20, 20));
    const auto button = [&](int id, const QString& text) { bar->addAction(MakeAction(id, text, true)); };
    button(kCmFileNew, QString());
    button(kCmFileOpen, QString());
    button(kCmFileSave, QString());
    Gap(bar, 6);
    button(kCmEditCut, QString());
    button(kCmEditCopy, QString());
    button(kCmEditPaste, QString());
    Gap(bar, 6);
    button(kCmEditUndo, QString());
    Gap(bar, 6);
    button(kCmEditFind, QString());
    button(kCmEditFindNext, QString());
    Gap(bar, 6);
    button(kCmFilePrint, QString());
    button(kCmFilePrintPreview, QString());
    Gap(bar, 30);
    button(kNarvCmFamily8, QStringLiteral("8"));
    button(kNarvCmFamily16, QStringLiteral("16"));
    // The exclusive group unchecks one family button when the other is checked. 8 starts checked,
    // and UpdateCommands later resets the check from the application's family.
    auto* family = new QActionGroup(this);
    family->setExclusive(true);
    for (int id : {kNarvCmFamily8, kNarvCmFamily16}) {
        actions_[id]->setCheckable(true);
        family->addAction(actions_[id]);
    }
    actions_[kNarvCmFamily8]->setChecked(true);
    Gap(bar, 6);
    button(kNarvCmMake, QString());
    Gap(bar, 6);
    button(kNarvCmPreprocessor, QStringLiteral("Preprocessor"));
    button(kNarvCmCompiler, QString());
    Gap(bar, 6);
    button(kNarvCmAssembler, QString());
}

// Each time the File menu opens, the previous entries, separator included, are removed and
// deleted, then rebuilt and inserted above Exit. Entries with no path are skipped. The first entry
// is numbered &1 through id − kMruFirstId + 1. Ampersands in the path are doubled so "a&b.c"
// displays literally rather than marking a mnemonic. Queuing the call lets the menu close before
// the file opens.
void KoDecoratedMDIFrame::FillRecentFiles() {
    for (QAction* a : recentActions_) {
        fileMenu_->removeAction(a);
        delete a;
    }
    recentActions_.clear();
    const auto entries = app_->Mru().MenuEntries();
    for (const auto& [id, text] : entries) {
        const std::optional<std::string> path = app_->Mru().MenuPath(id);
        if (!path) continue;
        auto* action = new QAction(
            QStringLiteral("&%1 %2").arg(id - kMruFirstId + 1).arg(NarvFromPath(*path).replace('&', "&&")),
            this);
        const int entry = id;
        // The choice reaches the application from the event loop, as a posted message would.
        connect(action, &QAction::triggered, this, [this, entry] {
            QMetaObject::invokeMethod(
                this, [this, entry] { app_->CmFileSelected(entry); }, Qt::QueuedConnection);
        });
        fileMenu_->insertAction(exitAction_, action);
        recentActions_ << action;
    }
    if (!recentActions_.isEmpty()) {
        QAction* separator = new QAction(this);
        separator->setSeparator(true);
        fileMenu_->insertAction(exitAction_, separator);
        recentActions_ << separator;
    }
}

// Every view-specific shortcut is cleared first, because the edit and dump actions use the same
// keys (Ctrl+C, for example), and two enabled actions with one key would be ambiguous. Only the
// active kind's keys are then set, and with no view none are set. Delete and F3 exist only for the
// edit view.
void KoDecoratedMDIFrame::SetShortcuts(NarvViewKind kind, bool active) {
    using K = QKeySequence;
    const auto set = [this](int id, QList<K> keys) { actions_[id]->setShortcuts(keys); };
    for (int id : {kCmEditUndo, kCmEditCut, kCmEditCopy, kCmEditPaste, kCmEditDelete, kCmEditClear,
                   kCmEditFindNext, kCmDumpUndo, kCmDumpCut, kCmDumpCopy, kCmDumpPaste, kCmDumpEditItem})
        set(id, {});
    if (!active) return;
    switch (kind) {
        case NarvViewKind::kEdit:
            set(kCmEditUndo, {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)});
            set(kCmEditCut, {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)});
            set(kCmEditCopy, {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)});
            set(kCmEditPaste, {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)});
            set(kCmEditDelete, {K(Qt::Key_Delete)});
            set(kCmEditClear, {K(Qt::CTRL | Qt::Key_Delete)});
            set(kCmEditFindNext, {K(Qt::Key_F3)});
            break;
        case NarvViewKind::kList:
            set(kCmEditCopy, {K(Qt::CTRL | Qt::Key_C)});
            set(kCmEditClear, {K(Qt::CTRL | Qt::Key_Delete)});
            break;
        case NarvViewKind::kDump:
            set(kCmDumpUndo, {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)});
            set(kCmDumpCut, {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)});
            set(kCmDumpCopy, {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)});
            set(kCmDumpPaste, {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)});
            set(kCmDumpEditItem, {K(Qt::ALT | Qt::Key_Return), K(Qt::ALT | Qt::Key_Enter)});
            break;
    }
}

// A linear search over the subwindows; returns null when the document has no window.
MDIChild* KoDecoratedMDIFrame::ChildOf(const NarvDocument* doc) const {
    for (QMdiSubWindow* w : client_->subWindowList())
        if (auto* child = qobject_cast<MDIChild*>(w); child && child->Document() == doc) return child;
    return nullptr;
}

// currentSubWindow still names the last active window when the frame itself is inactive, so the
// view is found even then.
NarvView* KoDecoratedMDIFrame::ActiveView() const {
    auto* child = qobject_cast<MDIChild*>(client_->currentSubWindow());
    return child && child->Document() ? child->Document()->View() : nullptr;
}

QString KoDecoratedMDIFrame::StatusText() const {
    return caret_->text();
}

// menuKind_ holds the last kind, or −1 for no view, so the bar is rebuilt only when the kind
// changes. clear only removes the menus from the bar; they belong to the frame and are reused.
void KoDecoratedMDIFrame::UpdateMenus() {
    NarvView* view = ActiveView();
    const int kind = view ? static_cast<int>(view->Kind()) : -1;
    if (kind == menuKind_) return;
    menuKind_ = kind;
    QMenuBar* bar = menuBar();
    bar->clear();
    bar->addMenu(fileMenu_);
    if (view) {
        const QList<QMenu*>& menus = view->Kind() == NarvViewKind::kEdit   ? editViewMenus_
                                     : view->Kind() == NarvViewKind::kList ? listViewMenus_
                                                                           : dumpViewMenus_;
        for (QMenu* menu : menus)
            bar->addMenu(menu);
    }
    bar->addMenu(windowMenu_);
    bar->addMenu(helpMenu_);
    SetShortcuts(view ? view->Kind() : NarvViewKind::kEdit, view != nullptr);
}

// Runs on every menu opening, clipboard change, activation and change in the documents, so it
// repeats the whole pass each time. The caret shows as, for example, "12:0". modes_[3] is the OVR
// light. Captions are refreshed for every child, not only the active one.
void KoDecoratedMDIFrame::UpdateCommands() {
    UpdateMenus();
    for (auto it = actions_.begin(); it != actions_.end(); ++it)
        it.value()->setEnabled(app_->CommandEnabled(it.key()));
    actions_[app_->Family() == 16 ? kNarvCmFamily16 : kNarvCmFamily8]->setChecked(true);
    // The caret's line (from 1) and column (from 0) of an edit view.
    QString text;
    auto* edit = dynamic_cast<EditView*>(ActiveView());
    if (edit) text = QStringLiteral("%1:%2").arg(edit->CaretLine()).arg(edit->CaretColumn());
    caret_->setText(text);
    modes_[3]->setEnabled(edit && edit->Overtype());
    for (QMdiSubWindow* w : client_->subWindowList())
        if (auto* child = qobject_cast<MDIChild*>(w)) child->UpdateCaption();
}

// An empty text hides both the label and the busy bar, which is how a finished build is shown.
void KoDecoratedMDIFrame::ShowBuild(const QString& what) {
    buildText_->setText(what.isEmpty() ? QString() : QStringLiteral("Building %1 ...").arg(what));
    buildText_->setVisible(!what.isEmpty());
    buildBusy_->setVisible(!what.isEmpty());
}

void KoDecoratedMDIFrame::UpdateModes() {
    // Only an X display tells the lock keys.
    const std::optional<Kovra::KoLockKeys> keys =
        QGuiApplication::platformName() == QStringLiteral("xcb") ? lockKeys_->Read() : std::nullopt;
    // With no reading, which is the case on any platform other than xcb, all three lights stay
    // off.
    modes_[0]->setEnabled(keys && keys->caps);
    modes_[1]->setEnabled(keys && keys->num);
    modes_[2]->setEnabled(keys && keys->scroll);
}

// Indexes 0 to 3 follow the order CAPS, NUM, SCRL, OVR; any other index is reported as unlit.
bool KoDecoratedMDIFrame::ModeLit(int index) const {
    return index >= 0 && index < 4 && modes_[index]->isEnabled();
}

// Empty while the label is hidden, that is, while ShowBuild has no build to show.
QString KoDecoratedMDIFrame::BuildText() const {
    return buildText_->isVisibleTo(const_cast<KoDecoratedMDIFrame*>(this)) ? buildText_->text() : QString();
}

void KoDecoratedMDIFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Back from another program: its changes to open files are offered,
    // once the activation has been handled.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(app_, &narvApp::WindowActivated, Qt::QueuedConnection);
}

// The wait cursor shows while the frame blocks on the build. CloseAll may ask about unsaved
// documents and refuse, which keeps the window open.
void KoDecoratedMDIFrame::closeEvent(QCloseEvent* event) {
    // A running build ends first; it writes the log the window would show.
    if (app_->Runner()->Busy()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        app_->Runner()->Wait();
        QApplication::restoreOverrideCursor();
    }
    if (!app_->DocManager()->CloseAll(true)) {
        event->ignore();
        return;
    }
    event->accept();
}

void KoDecoratedMDIFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void KoDecoratedMDIFrame::dropEvent(QDropEvent* event) {
    const QStringList files = TakeDrop(event);
    if (!files.isEmpty()) app_->FilesDropped(files);
}

// Stacks the icon, three centred lines and an OK button centred in its own row. The icon uses the
// 32-pixel rendering from NarvProgramIcon.
AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(NarvProgramIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    const auto centred = [&](const QString& text, Qt::Alignment align = Qt::AlignCenter) {
        auto* label = new QLabel(text, this);
        label->setAlignment(align);
        layout->addWidget(label);
        return label;
    };
    centred(QStringLiteral("NARV Editor (32Bit)"));
    // Product name, the text "Version" and the product version.
    centred(QStringLiteral("%1 %2 %3")
                .arg(QStringLiteral("NARV TOOLKIT"), QStringLiteral("Version"), Kovra::KoKitVersion()));
    centred(QStringLiteral("Copyright (c) KOVRA Velmor GmbH.\nAll rights reserved."));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    layout->addLayout(row);
}
