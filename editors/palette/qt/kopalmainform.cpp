#include "editors/palette/qt/kopalmainform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "components/kocmdline.h"
#include "components/kofilefuncs.h"
#include "components/kolockkeys.h"
#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/koabout.h"
#include "components/qt/komrulist.h"
#include "components/qt/koqtstring.h"
#include "components/qt/koqtui.h"
#include "editors/common/kobackup.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koclipboardqt.h"
#include "editors/common/qt/koeditormain.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/kostatuspanels.h"
#include "editors/common/qt/kotreeview.h"
#include "editors/common/qt/kowindowlayout.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalettecmdline.h"
#include "editors/palette/model/kopalettecopy.h"
#include "editors/palette/model/kopalettegen.h"
#include "editors/palette/model/kopaletteplace.h"
#include "editors/palette/model/kopaletteprompt.h"
#include "editors/palette/model/kopalettescreens.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopaleditorform.h"
#include "editors/palette/qt/kopaltreemodel.h"
#include "support/filestatus.h"
#include "support/koclock.h"

namespace KoPalEdt {

namespace {

constexpr int kMruEntries = 9;
constexpr int kPageGroupsIndex = 0;
constexpr int kPageScreensIndex = 1;

QString Text(int id) {
    return KoToQString(PaletteText(id));
}

// The string-table text of a message box button.
int ButtonText(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Yes:
            return kStrButtonYes;
        case QMessageBox::No:
            return kStrButtonNo;
        case QMessageBox::Ok:
            return kStrButtonOk;
        case QMessageBox::Cancel:
            return kStrButtonCancel;
        case QMessageBox::Abort:
            return kStrButtonAbort;
        case QMessageBox::Retry:
            return kStrButtonRetry;
        case QMessageBox::Ignore:
            return kStrButtonIgnore;
        case QMessageBox::YesToAll:
            return kStrButtonYesToAll;
        case QMessageBox::NoToAll:
            return kStrButtonNoToAll;
        case QMessageBox::Help:
            return kStrButtonHelp;
        default:
            return 0;
    }
}

}  // namespace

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
    setWindowTitle(Kovra::KoApplicationTitleOr(QString::fromLatin1(kPaletteEditorProduct)));
    CreateActions();
    CreateMenus();
    CreateLayout();

    closeWatch_ = new KoFrameWatch(this, KoEditorProfileOf(KoEditorKind::Palette).watchMs);
    closeWatch_->SetCondition([this] { return environment_; });

    infoTimer_ = new QTimer(this);
    infoTimer_->setInterval(1000);
    connect(infoTimer_, &QTimer::timeout, this, [this] { UpdateInfoLabels(); });
    infoTimer_->start();
    UpdateInfoLabels();

    // Every activation of the program looks at the definition file again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) Run([this] { BuildCrossReference(); });
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActionStates(); });

    RestoreSettings();
}

TMainForm::~TMainForm() {
    // The windows point into the table; they go first.
    for (int i = EditorCount() - 1; i >= 0; --i)
        delete Editor(i);
    groupsView_->viewport()->removeEventFilter(this);
    groupsView_->setModel(nullptr);
    screensView_->setModel(nullptr);
    delete groupsModel_;
    delete screensModel_;
    project_.SetPorts(nullptr);
    if (unattendedBoxes_) Kovra::ResSetMessageHandler(ownBoxes_);
}

// --- construction

void TMainForm::CreateActions() {
    const auto make = [this](int caption, int hint, QKeySequence shortcut = {}) {
        auto* action = new QAction(Text(caption), this);
        if (!shortcut.isEmpty()) action->setShortcut(shortcut);
        if (hint) {
            const std::string text = Kovra::ResLoadStr(hint);
            if (!text.empty()) action->setToolTip(KoToQString(text));
        }
        return action;
    };
    KoPalActions& a = actions_;
    a.fileNew = make(kStrFileNew, 200, QKeySequence(Qt::CTRL | Qt::Key_N));
    a.fileOpen = make(kStrFileOpen, 201, QKeySequence(Qt::CTRL | Qt::Key_O));
    a.fileReopen = make(kStrReopen, 0);
    a.fileSave = make(kStrFileSave, 202, QKeySequence(Qt::CTRL | Qt::Key_S));
    a.fileSaveAs = make(kStrFileSaveAs, 0);
    a.fileClose = make(kStrFileClose, 0);
    a.fileCloseAll = make(kStrFileCloseAll, 0);
    a.filePrint = make(kStrFilePrint, 203, QKeySequence(Qt::CTRL | Qt::Key_P));
    a.fileSetupPrinter = make(kStrFilePrintSetup, 0);
    a.fileExit = make(kStrFileExit, 0);
    a.editUndo = make(kStrEditUndo, 204, QKeySequence(Qt::CTRL | Qt::Key_Z));
    a.editNew = make(kStrEditNewItem, 205);  // Ctrl+N while File New is not there
    a.editCut = make(kStrEditCut, 206, QKeySequence(Qt::CTRL | Qt::Key_X));
    a.editCopy = make(kStrEditCopy, 207, QKeySequence(Qt::CTRL | Qt::Key_C));
    a.editPaste = make(kStrEditPaste, 208, QKeySequence(Qt::CTRL | Qt::Key_V));
    a.editDelete = make(kStrEditDelete, 209, QKeySequence(Qt::Key_Delete));
    a.editRename = make(kStrEditRename, 0);
    a.helpAbout = make(kStrHelpAbout, 0);
    a.paletteCreateSystem = make(kStrPaletteSystem, 0);
    a.paletteCreateOptimal = make(kStrPaletteOptimal, 0);
    a.paletteCreateEquable = make(kStrPaletteEquable, 0);
    a.paletteOptimize = make(kStrPaletteOptimize, 0);
    a.paletteResize = make(kStrPaletteResize, 0);
    a.paletteFromBitmap = make(kStrPaletteFromBitmap, 0);

    const auto on = [this](QAction* action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { Run([this, handler] { (this->*handler)(); }); });
    };
    on(a.fileNew, &TMainForm::ActionFileNewExecute);
    on(a.fileOpen, &TMainForm::ActionFileOpenExecute);
    on(a.fileSave, &TMainForm::ActionFileSaveExecute);
    on(a.fileSaveAs, &TMainForm::ActionFileSaveAsExecute);
    on(a.fileClose, &TMainForm::ActionFileCloseExecute);
    on(a.fileCloseAll, &TMainForm::ActionFileCloseAllExecute);
    on(a.fileSetupPrinter, &TMainForm::ActionFileSetupPrinterExecute);
    on(a.helpAbout, &TMainForm::ActionHelpAboutExecute);
    on(a.paletteFromBitmap, &TMainForm::ActionPaletteFromBitmapExecute);
    on(a.paletteResize, &TMainForm::ResizePalette);
    on(a.editUndo, &TMainForm::ActionEditUndoExecute);
    on(a.editNew, &TMainForm::ActionEditNewExecute);
    on(a.editCut, &TMainForm::ActionEditCutExecute);
    on(a.editCopy, &TMainForm::ActionEditCopyExecute);
    on(a.editPaste, &TMainForm::ActionEditPasteExecute);
    on(a.editDelete, &TMainForm::ActionEditDeleteExecute);
    on(a.editRename, &TMainForm::ActionEditRenameExecute);
    connect(a.fileExit, &QAction::triggered, this, &QWidget::close);
    // Printing itself carries nothing out.
    const auto generator = [this](QAction* action, int mode) {
        connect(action, &QAction::triggered, this,
                [this, mode] { Run([this, mode] { GeneratePalette(mode); }); });
    };
    generator(a.paletteCreateSystem, kModeSystem);
    generator(a.paletteCreateOptimal, kModeOptimal);
    generator(a.paletteCreateEquable, kModeEquable);
    generator(a.paletteOptimize, kModeOptimize);
}

void TMainForm::CreateMenus() {
    const KoPalActions& a = actions_;
    fileMenu_ = menuBar()->addMenu(Text(kStrFileMenu));
    fileMenu_->addAction(a.fileNew);
    newSeparator_ = fileMenu_->addSeparator();
    fileMenu_->addAction(a.fileOpen);
    reopenMenu_ = new QMenu(Text(kStrReopen), this);
    reopenItem_ = fileMenu_->addMenu(reopenMenu_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(a.fileSave);
    fileMenu_->addAction(a.fileSaveAs);
    fileMenu_->addSeparator();
    fileMenu_->addAction(a.fileClose);
    fileMenu_->addAction(a.fileCloseAll);
    fileMenu_->addSeparator();
    fileMenu_->addAction(a.filePrint);
    fileMenu_->addAction(a.fileSetupPrinter);
    fileMenu_->addSeparator();
    fileMenu_->addAction(a.fileExit);

    editMenu_ = menuBar()->addMenu(Text(kStrEditMenu));
    editMenu_->addAction(a.editUndo);
    editMenu_->addSeparator();
    editMenu_->addAction(a.editNew);
    editMenu_->addSeparator();
    editMenu_->addAction(a.editCut);
    editMenu_->addAction(a.editCopy);
    editMenu_->addAction(a.editPaste);
    editMenu_->addSeparator();
    editMenu_->addAction(a.editDelete);
    editMenu_->addAction(a.editRename);

    extraMenu_ = menuBar()->addMenu(Text(kStrExtraMenu));
    rebuildMenu_ = extraMenu_->addMenu(Text(kStrRebuildPalette));
    rebuildMenu_->addAction(a.paletteCreateSystem);
    rebuildMenu_->addAction(a.paletteCreateOptimal);
    rebuildMenu_->addAction(a.paletteCreateEquable);
    rebuildMenu_->addSeparator();
    rebuildMenu_->addAction(a.paletteFromBitmap);
    extraMenu_->addAction(a.paletteOptimize);
    extraMenu_->addAction(a.paletteResize);

    helpMenu_ = menuBar()->addMenu(Text(kStrHelpMenu));
    helpMenu_->addAction(a.helpAbout);

    treeMenu_ = new QMenu(this);
    treeMenu_->addAction(a.editNew);
    treeMenu_->addAction(a.editCut);
    treeMenu_->addAction(a.editCopy);
    treeMenu_->addAction(a.editPaste);
    treeMenu_->addAction(a.editDelete);
    treeMenu_->addAction(a.editRename);

    QToolBar* bar = addToolBar(QString());
    bar->setObjectName("MainToolBar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(a.fileNew);
    bar->addAction(a.fileOpen);
    bar->addAction(a.fileSave);
    bar->addSeparator();
    bar->addAction(a.filePrint);
    bar->addSeparator();
    bar->addAction(a.editCut);
    bar->addAction(a.editCopy);
    bar->addAction(a.editPaste);
    bar->addSeparator();
    bar->addAction(a.editUndo);

    mru_ = std::make_unique<Kovra::KoMruList>(
        reopenMenu_, QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kPaletteEditorProduct),
        "MainForm.MRUList", kMruEntries,
        [this](const std::string& file) { Run([this, file] { MRUListClick(file); }); });
}

void TMainForm::CreateLayout() {
    const auto makeTree = [this](KoPalTree* tree, KoPalTreeModel*& model) {
        auto* view = new QTreeView(this);
        model = new KoPalTreeModel(tree);
        Kovra::KoSetUpTreeView(view, model);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view] { Run([this, view] { ViewChange(view); }); });
        return view;
    };
    groupsView_ = makeTree(&project_.Groups(), groupsModel_);
    screensView_ = makeTree(&project_.Screens(), screensModel_);
    groupsView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    groupsView_->viewport()->installEventFilter(this);
    // Groups: labels edited in place, nodes dragged onto others.
    groupsView_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    groupsView_->setItemDelegate(
        new Kovra::KoTreeLabelDelegate([](char key) { return LabelKeyPress(key); }, groupsView_));
    groupsModel_->CanEdit = [this](const Kovra::KoTreeNode* node) {
        return LabelEditing(static_cast<const KoPalNode*>(node));
    };
    groupsModel_->LabelEdited = [this](Kovra::KoTreeNode* edited, const std::string& label) {
        auto* node = static_cast<KoPalNode*>(edited);
        // After the editor has closed: the rename may ask a question.
        const int index = project_.Groups().AbsoluteIndex(node);
        QMetaObject::invokeMethod(
            this,
            [this, node, index, label] {
                if (project_.Groups().NodeAt(index) == node)
                    Run([this, node, label] { LabelEdited(node, label); });
            },
            Qt::QueuedConnection);
    };
    groupsModel_->SetDragEnabled(true);
    groupsView_->setDragEnabled(true);
    groupsView_->setAcceptDrops(true);
    groupsView_->setDragDropMode(QAbstractItemView::DragDrop);

    treePages_ = new QTabWidget(this);
    treePages_->setTabPosition(QTabWidget::South);
    treePages_->addTab(groupsView_, Text(kStrGroups));
    treePages_->addTab(screensView_, Text(kStrScreens));
    connect(treePages_, &QTabWidget::currentChanged, this, [this] { UpdateActionStates(); });

    mainTabControl_ = new QTabWidget(this);
    mainTabControl_->setDocumentMode(true);
    connect(mainTabControl_, &QTabWidget::currentChanged, this, [this] {
        if (!switchingTabs_) Run([this] { MainTabControlChange(); });
    });

    messages_ = new QListWidget(this);
    messagePages_ = new QTabWidget(this);
    messagePages_->addTab(messages_, Text(kStrMessages));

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
    resize(701, 446);
    horizontalSplit_->setSizes({168, 533});
    verticalSplit_->setSizes({345, 101});
    Kovra::KoRestoreWindowLayout(this, horizontalSplit_, verticalSplit_, KoEditorKind::Palette);
}

void TMainForm::SaveSettings() const {
    Kovra::KoSaveWindowLayout(this, horizontalSplit_, verticalSplit_, KoEditorKind::Palette);
}

void TMainForm::ReportToStandardError() {
    if (!unattended_ || unattendedBoxes_) return;
    unattendedBoxes_ = true;
    ownBoxes_ = Kovra::ResSetMessageHandler([](const std::string& text, unsigned flags) {
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toLocal8Bit().constData(),
                     line.c_str());
        std::fflush(stderr);
        // No one answers: a question keeps things as they are.
        return (flags & Kovra::kMbButtonMask) == Kovra::kMbOk ? Kovra::kIdOk : Kovra::kIdCancel;
    });
}

void TMainForm::CommandFailed() {
    if (unattended_) KoSetEditorExitCode(1);
}

void TMainForm::ReportFailure(const std::string& text) {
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

// --- action states

int TMainForm::PaletteSizeLimit() const {
    return KoPalEdt::PaletteSizeLimit(environment_);
}

bool TMainForm::PrinterExists() const {
    if (printerState_ < 0) printerState_ = QPrinterInfo::availablePrinterNames().isEmpty() ? 0 : 1;
    return printerState_ == 1;
}

KoPalActionInput TMainForm::ActionInput() const {
    KoPalActionInput in;
    in.groupsShown = CurrentTreeView() == groupsView_;
    const KoPalNode* node = SelectedNode();
    in.selectedKind = NodeKind(node);
    in.selectedProtected = in.selectedKind == kKindPalette && node->Data() && node->Data()->Protected();
    in.printerExists = PrinterExists();
    in.canUndo = CanUndo();
    in.fileCurrent = project_.HasFile();
    const TEditorForm* editor = ActiveEditor();
    in.editorActive = editor != nullptr;
    in.editorFlags = editor && editor->Palette() ? editor->Palette()->Flags() : 0;
    in.clipboardHasPalette = ClipboardHasPalettes(*clipboard_);
    in.environment = environment_;
    return in;
}

void TMainForm::UpdateActionStates() {
    const KoPalActionStates s = PaletteActionStates(ActionInput());
    const KoPalActions& a = actions_;
    a.fileNew->setEnabled(s.fileNew);
    a.fileNew->setVisible(s.fileNewVisible);
    newSeparator_->setVisible(s.fileNewVisible);
    reopenItem_->setVisible(s.reopenVisible);
    a.fileOpen->setEnabled(s.open);
    a.fileSave->setEnabled(s.save);
    a.fileSaveAs->setEnabled(s.saveAs);
    a.fileSaveAs->setVisible(s.saveAsVisible);
    a.fileClose->setEnabled(s.close);
    a.fileCloseAll->setEnabled(s.close);
    a.filePrint->setEnabled(s.print);
    a.fileSetupPrinter->setEnabled(s.printSetup);
    a.fileExit->setEnabled(s.exit);
    a.helpAbout->setEnabled(s.about);
    editMenu_->menuAction()->setVisible(s.editMenuVisible);
    extraMenu_->menuAction()->setVisible(s.extraMenuVisible);
    a.editUndo->setEnabled(s.undo);
    a.editNew->setEnabled(s.editNew);
    a.editCut->setEnabled(s.cut);
    a.editCopy->setEnabled(s.copy);
    a.editPaste->setEnabled(s.paste);
    a.editDelete->setEnabled(s.remove);
    a.editRename->setEnabled(s.rename);
    a.paletteCreateSystem->setEnabled(s.system);
    a.paletteCreateOptimal->setEnabled(s.optimal);
    a.paletteCreateEquable->setEnabled(s.equable);
    a.paletteFromBitmap->setEnabled(s.fromBitmap);
    a.paletteOptimize->setEnabled(s.optimize);
    a.paletteResize->setEnabled(s.resize);
    // Ctrl+N is File New's; while that is not there, New Item's.
    a.editNew->setShortcut(s.fileNew ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_N));
}

// --- trees

QTreeView* TMainForm::CurrentTreeView() const {
    switch (treePages_->currentIndex()) {
        case kPageGroupsIndex:
            return groupsView_;
        case kPageScreensIndex:
            return screensView_;
        default:
            return nullptr;
    }
}

KoPalNode* TMainForm::SelectedNode() const {
    const QTreeView* view = CurrentTreeView();
    if (!view || !view->selectionModel()->hasSelection()) return nullptr;
    return KoPalTreeModel::NodeOf(view->currentIndex());
}

int TMainForm::NodeKind(const KoPalNode* node) {
    return node ? node->Kind() : kKindNone;
}

void TMainForm::SelectNode(QTreeView* view, KoPalNode* node) {
    if (!view) return;
    auto* model = static_cast<KoPalTreeModel*>(view->model());
    const QModelIndex index = model->IndexOf(node);
    if (!index.isValid()) {
        view->selectionModel()->clear();
        return;
    }
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
}

void TMainForm::ShowPage(int page) {
    treePages_->setCurrentIndex(page == kPageScreens ? kPageScreensIndex : kPageGroupsIndex);
}

KoPalNode* TMainForm::FindPaletteNode(const KoPaletteData* palette) const {
    return project_.Groups().FindData(palette);
}

void TMainForm::ViewChange(QTreeView* view) {
    KoPalNode* node = KoPalTreeModel::NodeOf(view->currentIndex());
    if (node && project_.HasFile()) OpenPaletteWindow(node->Text(), node);
    UpdateActionStates();
}

void TMainForm::GroupsMouseDown(const QPoint& at) {
    const QModelIndex index = groupsView_->indexAt(at);
    if (index.isValid()) SelectNode(groupsView_, KoPalTreeModel::NodeOf(index));
    groupsView_->setFocus(Qt::MouseFocusReason);
    treeMenu_->popup(groupsView_->viewport()->mapToGlobal(at));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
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

// --- palette windows

int TMainForm::EditorCount() const {
    return mainTabControl_->count();
}

TEditorForm* TMainForm::Editor(int tab) const {
    return dynamic_cast<TEditorForm*>(mainTabControl_->widget(tab));
}

TEditorForm* TMainForm::ActiveEditor() const {
    return dynamic_cast<TEditorForm*>(mainTabControl_->currentWidget());
}

KoPalNode* TMainForm::FindEditorNode(const TEditorForm* editor) const {
    return editor && editor->Palette() ? FindPaletteNode(editor->Palette()) : nullptr;
}

TEditorForm* TMainForm::FindEditor(const KoPaletteData* palette) const {
    if (!palette) return nullptr;
    for (int i = 0; i < EditorCount(); ++i) {
        if (TEditorForm* editor = Editor(i); editor && editor->Palette() == palette) return editor;
    }
    return nullptr;
}

bool TMainForm::ActivateEditor(const KoPaletteData* palette) {
    TEditorForm* editor = FindEditor(palette);
    if (!editor) return false;
    switchingTabs_ = true;
    mainTabControl_->setCurrentWidget(editor);
    switchingTabs_ = false;
    UpdateActionStates();
    return true;
}

bool TMainForm::OpenPaletteWindow(const std::string& name, KoPalNode* node) {
    if (!node || node->Kind() != kKindPalette || !node->Data()) return false;
    if (ActivateEditor(node->Data())) return false;
    TEditorForm* editor = NewEditorWindow();
    if (!editor) return false;
    bool ok = false;
    try {
        ok = editor->SetPaletteWait(name, node->Data());
    } catch (const std::exception&) {
        // The window goes again; the user learns why.
        ReportFailure(KoEditorFailureText());
        ok = false;
    }
    if (!ok) RemoveEditorWindow(editor);
    UpdateActionStates();
    return ok;
}

TEditorForm* TMainForm::NewEditorWindow() {
    try {
        auto* editor = new TEditorForm(this);
        switchingTabs_ = true;
        mainTabControl_->addTab(editor, QString());
        mainTabControl_->setCurrentWidget(editor);
        switchingTabs_ = false;
        return editor;
    } catch (const std::exception&) {
        switchingTabs_ = false;
        Kovra::ResMessageBox(kMsgCreateWindow, Kovra::kMbOk | Kovra::kMbIconError);
        return nullptr;
    }
}

void TMainForm::RemoveEditorWindow(TEditorForm* editor) {
    const int tab = mainTabControl_->indexOf(editor);
    if (tab < 0) return;
    switchingTabs_ = true;
    mainTabControl_->removeTab(tab);
    switchingTabs_ = false;
    editor->hide();
    // Destroyed once the event that closes it is over.
    editor->deleteLater();
    KoPalNode* node = FindEditorNode(ActiveEditor());
    SelectNode(groupsView_, node ? node : project_.Groups().Root());
    if (QTreeView* view = CurrentTreeView()) view->setFocus();
    UpdateActionStates();
}

bool TMainForm::SetEditorCaption(TEditorForm* editor, const std::string& name) {
    const int tab = mainTabControl_->indexOf(editor);
    if (tab < 0) return false;
    std::string caption = name;
    try {
        const std::string def = project_.DefinitionPath();
        if (!def.empty()) {
            const std::string identifier = LookupFileIdentifier(def, name);
            if (!identifier.empty()) caption = identifier;
        }
    } catch (const std::exception&) {
        KoRethrowSevere();
        caption = name;  // an unreadable companion file names nothing
    }
    mainTabControl_->setTabText(tab, KoToQString(caption));
    return true;
}

void TMainForm::MainTabControlChange() {
    if (KoPalNode* node = FindEditorNode(ActiveEditor())) SelectNode(groupsView_, node);
    if (QTreeView* view = CurrentTreeView()) view->setFocus();
    UpdateActionStates();
}

// --- changes and the project

void TMainForm::StampUndoItem(KoUndoItem& item) const {
    const QTreeView* view = CurrentTreeView();
    item.view = view == groupsView_ ? kPageGroups : view == screensView_ ? kPageScreens : kPageNone;
    const KoPalTree& tree = view == screensView_ ? project_.Screens() : project_.Groups();
    item.selectedIndex = tree.AbsoluteIndex(SelectedNode());
}

std::unique_ptr<KoUndoItem> TMainForm::PaletteChangeItem(const KoPaletteData* palette) const {
    auto item = std::make_unique<KoUndoItem>(kUndoChange);
    StampUndoItem(*item);
    item->text = palette->Name();
    item->SetPalette(palette);
    return item;
}

bool TMainForm::PushUndo(std::unique_ptr<KoUndoItem> item) {
    if (!project_.UndoStack().Push(std::move(item))) return false;
    UpdateActionStates();
    return true;
}

void TMainForm::RestoreUndoView(KoPalUndoStack& stack) {
    stack.SetDescend(false);
    const KoUndoItem* top = stack.Top();
    ShowPage(top && top->view != kPageNone ? top->view : kPageGroups);
    QTreeView* view = CurrentTreeView();
    if (!view) return;
    const KoPalTree& tree = view == screensView_ ? project_.Screens() : project_.Groups();
    view->selectionModel()->clear();
    KoPalNode* node = top ? tree.NodeAt(top->selectedIndex) : nullptr;
    SelectNode(view, node ? node : tree.NodeAt(0));
}

void TMainForm::ActionEditUndoExecute() {
    if (project_.UndoStack().Empty()) return;
    project_.UndoStack().SetDescend(false);
    if (const KoUndoItem* top = project_.UndoStack().Top(); top->view != kPageNone) ShowPage(top->view);
    if (!CurrentTreeView()) return;
    editor_.Replay(project_.UndoStack());
    RestoreUndoView(project_.UndoStack());
    project_.UndoStack().DropTop();
    TreeChanged();
}

bool TMainForm::PromptSaveChanges() {
    return KoPalEdt::PromptSaveChanges(project_);
}

void TMainForm::BuildCrossReference() {
    Run([this] { KoPalEdt::BuildCrossReference(project_, project_.Screens()); });
    UpdateActionStates();
}

bool TMainForm::ReadUsePalette(const std::string& defFile, const std::string& screen,
                               Kovra::KoStringList* list) {
    return KoPalEdt::ReadUsePalette(defFile, screen, list);
}

int TMainForm::ShowMessageBox(const std::string& text, unsigned flags) {
    try {
        std::unique_ptr<QMessageBox> box = Kovra::KoMakeMessageBox(this, windowTitle(), text, flags);
        for (QAbstractButton* button : box->buttons()) {
            const int id = ButtonText(box->standardButton(button));
            const std::string caption = id ? PaletteText(id) : std::string();
            if (!caption.empty()) button->setText(KoToQString(caption));
        }
        box->exec();
        return Kovra::KoMessageBoxAnswer(box->standardButton(box->clickedButton()));
    } catch (const std::exception& e) {
        Kovra::KoShowError(e.what());
    }
    return Kovra::kIdCancel;
}

// --- generators

KoPaletteData* TMainForm::TargetPalette(TEditorForm** editor) const {
    TEditorForm* active = ActiveEditor();
    KoPalNode* node = FindEditorNode(active);
    if (!node || node->Kind() != kKindPalette || !node->Data()) return nullptr;
    if (editor) *editor = active;
    return node->Data();
}

void TMainForm::GeneratePalette(int mode) {
    TEditorForm* editor = nullptr;
    KoPaletteData* palette = TargetPalette(&editor);
    if (!palette) return;
    // Only System, and only on the system palette, reaches a protected one.
    if (palette->Protected() && !(mode == kModeSystem && (palette->Flags() & kPalFlagAuto) == 0)) return;
    std::unique_ptr<KoUndoItem> item = PaletteChangeItem(palette);
    bool ok = false;
    {
        Kovra::KoWaitCursor wait;
        ok = palette->Generate(mode);
    }
    if (ok) {
        editor->ReloadPalette();
        PushUndo(std::move(item));
    }
    UpdateActionStates();
}

bool TMainForm::PaletteFromBitmap(const std::string& file) {
    try {
        TEditorForm* editor = nullptr;
        KoPaletteData* palette = TargetPalette(&editor);
        if (!palette) return false;
        std::unique_ptr<KoUndoItem> item = PaletteChangeItem(palette);
        if (!SetPaletteFromBitmapFile(*palette, file, PaletteSizeLimit())) return false;
        editor->ReloadPalette();
        PushUndo(std::move(item));
        return true;
    } catch (const std::exception&) {
        // A bitmap that cannot be read is the caller's message 10 (or, for
        // the environment, a palette left as it was); out of memory and
        // faults of the editor go on to the guard.
        KoRethrowSevere();
        return false;
    }
}

void TMainForm::ActionPaletteFromBitmapExecute() {
    const KoPaletteData* palette = TargetPalette(nullptr);
    if (!palette || palette->Protected()) return;
    const std::optional<std::string> file = dialogs_.chooseBitmapName(this);
    if (!file) return;
    if (!PaletteFromBitmap(*file))
        Kovra::ResMessageBox(kMsgBitmapPalette, {ShownName(*file)}, Kovra::kMbOk | Kovra::kMbIconError);
    UpdateActionStates();
}

void TMainForm::ResizePalette() {
    TEditorForm* editor = nullptr;
    KoPaletteData* palette = TargetPalette(&editor);
    if (!palette || palette->Protected()) return;
    const int limit = PaletteSizeLimit();
    const std::optional<int> size = dialogs_.chooseSize(this, palette->Count(), 2, limit, limit);
    if (!size) return;
    std::unique_ptr<KoUndoItem> item = PaletteChangeItem(palette);
    palette->Resize(*size);
    editor->ReloadPalette();
    PushUndo(std::move(item));
}

// --- the file commands

void TMainForm::ActionFileNewExecute() {
    if (PromptSaveChanges()) project_.NewFile(kUntitledName, false);
}

void TMainForm::ActionFileOpenExecute() {
    const std::optional<std::string> file = dialogs_.chooseOpenName(this);
    if (!file || !PromptSaveChanges()) return;
    if (project_.OpenFile(*file, false)) mru_->Add(project_.CurrentFile());
}

void TMainForm::ActionFileSaveExecute() {
    project_.Save();
}

void TMainForm::ActionFileSaveAsExecute() {
    if (project_.SaveFile({}, false) && project_.HasFile()) mru_->Add(project_.CurrentFile());
}

void TMainForm::ActionFileCloseExecute() {
    if (TEditorForm* editor = ActiveEditor()) editor->CloseEditor();
}

void TMainForm::ActionFileCloseAllExecute() {
    for (int i = EditorCount() - 1; i >= 0; --i) {
        if (TEditorForm* editor = Editor(i)) editor->CloseEditor();
    }
}

void TMainForm::ActionFileSetupPrinterExecute() {
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void TMainForm::ActionHelpAboutExecute() {
    Kovra::KoShowAbout(this, windowTitle(),
                       QString::fromLatin1(kPaletteEditorProduct) + "\n" +
                           QString::fromLatin1("The colour palettes of a VELTRA terminal project."));
}

void TMainForm::MRUListClick(const std::string& file) {
    if (PromptSaveChanges()) project_.OpenFile(file, false);
}

bool TMainForm::ProcessCmdLine(int /*source*/, const Kovra::KoStringList* lines) {
    if (!lines) return false;
    ReportToStandardError();
    // Every command line handled replaces all switches; an empty one keeps them.
    if (lines->Count() > 0) {
        const KoPalCmdLine cmd = ParsePaletteCmdLine(*lines);
        environment_ = cmd.environment;
        paletteArg_ = cmd.palette;
        command_ = cmd.command;
        bitmapArg_ = cmd.bitmap;
        if (cmd.file && !OpenCommandLineFile(*cmd.file)) {
            UpdateActionStates();
            return true;
        }
    }
    UpdateActionStates();
    if (!environment_) return false;
    if (const int command = CommandOfWord(command_)) PostCommandMessage(command);
    closeWatch_->Start();
    return true;
}

bool TMainForm::OpenCommandLineFile(const std::string& file) {
    if (environment_) closeWatch_->Start();
    // The file open already stays as it is (with its changes).
    const std::string existing = Kovra::ExtractLongFileName(file, true);
    if (project_.HasFile() && !existing.empty() && KoSameFile(existing, project_.CurrentFile())) return true;
    if (!PromptSaveChanges()) return false;
    if (project_.OpenFile(file, true)) return true;
    if (environment_) {
        // The environment's file exists from now on.
        if (!project_.NewFile(file, false) || !project_.SaveFile(project_.CurrentFile(), false))
            CommandFailed();
    } else {
        Kovra::ResMessageBox(kMsgOpenFile, {ShownName(file)}, Kovra::kMbOk | Kovra::kMbIconError);
    }
    return true;
}

void TMainForm::PostCommandMessage(int command) {
    setWindowState(windowState() | Qt::WindowMinimized);
    QPointer<TMainForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, command] {
            if (self) self->Run([&self, command] { self->HandleCommandMessage(command); });
        },
        Qt::QueuedConnection);
}

void TMainForm::PostClose() {
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TMainForm::HandleCommandMessage(int command) {
    if (command != kCommandClose && command != kCommandAdapt) return;
    try {
        if (command == kCommandClose) {
            if (project_.HasFile() && !project_.SaveFile(project_.CurrentFile(), false)) CommandFailed();
        } else if (!paletteArg_.empty() && !bitmapArg_.empty() && SelectPalette(paletteArg_)) {
            const std::string bitmap =
                CommandBitmapFile(project_.DefinitionPath(), project_.ProjectDir(), bitmapArg_);
            if (!bitmap.empty() && PaletteFromBitmap(bitmap) &&
                !project_.SaveFile(project_.CurrentFile(), false))
                CommandFailed();
        }
    } catch (...) {
        ReportFailure(KoEditorFailureText());
        CommandFailed();
    }
    PostClose();
}

bool TMainForm::SelectPalette(const std::string& name) {
    if (name.empty()) return false;
    KoPaletteData* palette =
        project_.Table().FindBySection(CommandPaletteSection(project_.DefinitionPath(), name));
    KoPalNode* node = palette ? FindPaletteNode(palette) : nullptr;
    if (!node) return false;
    // A window that shows it already becomes the active one.
    if (ActivateEditor(palette)) return true;
    return OpenPaletteWindow(palette->Name(), node);
}

// --- tree editing

KoPalNode* TMainForm::InsertTreeNode(int kind, KoPalNode* anchor) {
    return KoPalEdt::InsertTreeNode(project_.Groups(), kind, anchor);
}

bool TMainForm::MoveTreeNode(KoPalNode* node, KoPalNode* target) {
    return KoPalEdt::MoveTreeNode(project_.Groups(), node, target);
}

bool TMainForm::DeleteNode(KoPalNode* node, KoUndoItem* parent) {
    return editor_.DeleteNode(node, parent);
}

std::string TMainForm::MakeIdentifier(int kind, const std::string& name) const {
    const bool shown = kind != kKindPalette && CurrentTreeView() == screensView_;
    return KoPalEdt::MakeIdentifier(shown ? project_.Screens() : project_.Groups(), kind, name);
}

bool TMainForm::LabelEditing(const KoPalNode* node) const {
    return node && node->Tree() == &project_.Groups() && LabelEditable(node);
}

void TMainForm::LabelEdited(KoPalNode* node, const std::string& label) {
    editor_.Rename(node, label);
    UpdateActionStates();
}

bool TMainForm::LabelKeyPress(char key) {
    return key == '\b' || IsLabelCharacter(key);
}

bool TMainForm::GroupsDragOver(const KoPalNode* target) const {
    if (CurrentTreeView() != groupsView_) return false;
    const KoPalNode* selected = SelectedNode();
    return selected && selected != project_.Groups().Root() && target && target != selected;
}

void TMainForm::GroupsDragDrop(KoPalNode* target) {
    if (!GroupsDragOver(target)) return;
    editor_.Drop(SelectedNode(), target);
    UpdateActionStates();
}

bool TMainForm::GroupsDragEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // Only nodes of this tree are dropped.
    if (drop->source() != groupsView_) {
        drop->ignore();
        return true;
    }
    KoPalNode* target = KoPalTreeModel::NodeOf(groupsView_->indexAt(drop->position().toPoint()));
    if (type == QEvent::DragEnter) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    if (!GroupsDragOver(target)) {
        drop->ignore();
        return true;
    }
    // The drag leaves the dragged node where it is; the drop moves it.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) Run([this, target] { GroupsDragDrop(target); });
    return true;
}

void TMainForm::TreeChanged() {
    project_.SetDefinitionDate({});
    BuildCrossReference();
    UpdateActionStates();
}

void TMainForm::ActionEditNewExecute() {
    if (KoPalNode* node = editor_.NewItem(SelectedNode())) {
        SelectNode(groupsView_, node);
        groupsView_->setFocus();
    }
    TreeChanged();
}

void TMainForm::ActionEditDeleteExecute() {
    KoPalNode* node = SelectedNode();
    if (node && node->Tree() == &project_.Groups() && ConfirmDelete(node)) {
        KoPalNode* next = NodeAfterDelete(node);
        KoPalNode* parent = node->Parent();
        const bool gone = editor_.DeleteNode(node, nullptr);
        // The project node stays; a node without siblings leaves its parent selected.
        SelectNode(groupsView_, next ? next : gone ? parent : node);
    }
    if (QTreeView* view = CurrentTreeView()) view->setFocus();
    TreeChanged();
}

void TMainForm::ActionEditCutExecute() {
    ActionEditCopyExecute();
    ActionEditDeleteExecute();
}

void TMainForm::ActionEditCopyExecute() {
    KoPalNode* node = SelectedNode();
    if (!node || node->Tree() != &project_.Groups()) return;
    PutOnClipboard(*clipboard_, CopyNodeTexts(node, project_.CurrentFile()));
    UpdateActionStates();
}

void TMainForm::ActionEditPasteExecute() {
    KoPalNode* anchor = SelectedNode();
    if (!anchor || anchor->Tree() != &project_.Groups()) return;
    const std::optional<KoPalClipPaste> paste = ReadClipboard(*clipboard_);
    if (!paste) return;
    const Kovra::KoStringList& lines = paste->lines;
    const std::optional<Kovra::KoLogPalette>& palette = paste->palette;
    KoPalNode* first = nullptr;
    {
        Kovra::KoWaitCursor wait;
        try {
            first = editor_.Paste(anchor, lines, palette ? &*palette : nullptr, PaletteSizeLimit());
        } catch (...) {
            UpdateActionStates();
            throw;
        }
    }
    if (first) SelectNode(groupsView_, first);
    groupsView_->setFocus();
    UpdateActionStates();
}

void TMainForm::ActionEditRenameExecute() {
    KoPalNode* node = SelectedNode();
    QTreeView* view = CurrentTreeView();
    if (!node || !view || node->Tree()->Root() == node) return;
    view->edit(static_cast<KoPalTreeModel*>(view->model())->IndexOf(node));
}

// --- KoPaletteProjectPorts

std::optional<std::string> TMainForm::ChooseSaveName(const std::string& currentFile) {
    return dialogs_.chooseSaveName(this, currentFile);
}

void TMainForm::StoreActiveEditor() {
    if (TEditorForm* editor = ActiveEditor()) editor->StorePalette();
}

void TMainForm::CloseEditors() {
    for (int i = EditorCount() - 1; i >= 0; --i) {
        TEditorForm* editor = Editor(i);
        if (!editor) continue;
        // The project goes: a window whose colours cannot be stored goes too,
        // since its palette is about to be destroyed.
        if (!editor->CloseEditor()) RemoveEditorWindow(editor);
    }
}

void TMainForm::ProjectClosed() {
    messages_->clear();
}

void TMainForm::SelectFirstNode() {
    QTreeView* view = CurrentTreeView();
    if (!view) return;
    const KoPalTree& tree = view == screensView_ ? project_.Screens() : project_.Groups();
    SelectNode(view, tree.Root());
    view->setFocus();
}

void TMainForm::RebuildScreens() {
    BuildCrossReference();
}

// --- KoPalEditPorts

void TMainForm::PaletteDeleting(KoPaletteData* palette) {
    if (!palette) return;
    if (TEditorForm* editor = FindEditor(palette)) {
        // The palette goes: its window goes also when its colours cannot be stored.
        if (!editor->CloseEditor()) RemoveEditorWindow(editor);
    }
    std::vector<KoPalNode*> shown;
    project_.Screens().ForEach([&](KoPalNode* node) {
        if (node->Data() == palette) shown.push_back(node);
    });
    for (KoPalNode* node : shown)
        node->SetData(nullptr);
}

bool TMainForm::PaletteWindowOpen(const KoPaletteData* palette) const {
    return FindEditor(palette) != nullptr;
}

void TMainForm::ReloadPaletteWindow(KoPaletteData* palette) {
    if (TEditorForm* editor = FindEditor(palette)) editor->ReloadPalette();
}

void TMainForm::RenamePaletteWindow(KoPaletteData* palette, const std::string& name) {
    if (TEditorForm* editor = FindEditor(palette)) editor->SetName(name);
}

// --- window events

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    setWindowTitle(Kovra::KoApplicationTitleOr(windowTitle()));
    // The editor's own boxes: captioned with this window, buttons from the string table.
    QPointer<TMainForm> self(this);
    Kovra::ResSetMessageHandler([self](const std::string& text, unsigned flags) {
        return self ? self->ShowMessageBox(text, flags) : EditorMessageBox(nullptr, text, flags);
    });
    Run([this] {
        UpdateActionStates();
        ProcessCmdLine(1, &programArgs_);
        BuildCrossReference();
    });
}

void TMainForm::closeEvent(QCloseEvent* event) {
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
        Run([this, &close] { close = PromptSaveChanges(); });
    }
    if (close) {
        SaveSettings();
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace KoPalEdt
