#include "editors/variables/qt/kovarmainform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

#include "components/kofilefuncs.h"
#include "components/kohelpfuncs.h"
#include "components/kolockkeys.h"
#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "components/qt/koqtui.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/qt/kocommandrun.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/kostatuspanels.h"
#include "editors/common/qt/kotreeview.h"
#include "editors/common/qt/kowindowlayout.h"
#include "editors/variables/model/kotextlist.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovarprintfile.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/qt/kolisteditor.h"
#include "editors/variables/qt/kovarclipqt.h"
#include "editors/variables/qt/kovareditorform.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarpages.h"
#include "editors/variables/qt/kovarprintcommand.h"
#include "editors/variables/qt/kovarsearchdialog.h"
#include "editors/variables/qt/kovartreemodel.h"
#include "support/filestatus.h"
#include "support/koclock.h"
#include "support/textfile.h"

namespace KoVarEdt {

namespace {

constexpr const char* kMruGroup = "MainForm.MRUList";

QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

QString SettingsKey(const std::string& key) {
    std::string path = key;
    std::replace(path.begin(), path.end(), '\\', '/');
    return QString::fromStdString(path);
}

// A name as a message shows it: "???" for an empty one.
std::string Shown(const std::string& name) {
    return name.empty() ? std::string("???") : name;
}

}  // namespace

// --- settings

std::vector<std::string> KoQtVarSettings::ReadList(const std::string& key) const {
    QSettings settings(QString::fromLatin1(kVarSettingsOrganization), QString::fromLatin1(kVarEditorProduct));
    settings.beginGroup(QString::fromLatin1(kMruGroup));
    std::vector<std::string> values;
    for (const QString& value : settings.value(SettingsKey(key)).toStringList())
        values.push_back(QFile::encodeName(value).toStdString());
    return values;
}

void KoQtVarSettings::WriteList(const std::string& key, const std::vector<std::string>& values) {
    QSettings settings(QString::fromLatin1(kVarSettingsOrganization), QString::fromLatin1(kVarEditorProduct));
    settings.beginGroup(QString::fromLatin1(kMruGroup));
    QStringList list;
    for (const std::string& value : values)
        list.push_back(QFile::decodeName(QByteArray::fromStdString(value)));
    settings.setValue(SettingsKey(key), list);
}

// --- construction

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent),
      doc_(this),
      dialogs_(DefaultVarDialogs()),
      clipboard_(std::make_unique<KoQtVarClipboard>()),
      lockKeys_(std::make_unique<Kovra::KoLockKeyReader>()),
      printer_(std::make_unique<QPrinter>()) {
    doc_.SetSettings(&settings_);
    printCommand_ = std::make_unique<TPrintCommand>(
        KoPrintPorts{[this](QWidget* parent) { return dialogs_.printOptions(parent); },
                     [this] { return printer_.get(); }});
    hooks_.find = [this] {
        FindCommand(doc_, searchSettings_, SearchDialogOn(this));
        SetSearchText(searchSettings_.text);
    };
    hooks_.findNext = [this] { SearchNextCommand(doc_, searchSettings_); };
    hooks_.print = [this] { PrintCommand(); };
    setWindowTitle(Text(kStrCaption));
    CreateActions();
    CreateMenus();
    CreateLayout();

    closeWatch_ = new KoFrameWatch(this, KoEditorProfileOf(KoEditorKind::Variables).watchMs);
    closeWatch_->SetCondition([this] { return environment_; });

    infoTimer_ = new QTimer(this);
    infoTimer_->setInterval(1000);
    connect(infoTimer_, &QTimer::timeout, this, [this] { UpdateInfoLabels(); });
    infoTimer_->start();
    UpdateInfoLabels();

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActionStates(); });
    RestoreSettings();
    SetPageFactory(MakeVarEditorPage);
    ConnectTreeEditing();
    UpdateActionStates();
}

void TMainForm::PrintCommand() {
    // A PDF printer without a file prints beside the project; the Messages
    // pane names the file. A file there that is no printout of this program
    // is replaced only when the user agrees.
    const bool besideProject =
        printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty();
    if (!besideProject) {
        printCommand_->Run(doc_, doc_.GetVarFileName(), this);
        return;
    }
    const std::string pdf = PrintoutFileName(doc_.GetVarFileName());
    const std::string creator = Kovra::ResLoadStr(kStrCaption);
    std::string bytes;
    struct stat st {};
    if (lstat(pdf.c_str(), &st) == 0 &&
        !(S_ISREG(st.st_mode) && KoReadWholeFile(pdf, bytes) && IsOwnPrintout(bytes, creator))) {
        const int answer = Kovra::ResMessageBox(Kovra::ResFmtLoadStr(kMsgReplacePrintout, {pdf}),
                                                Kovra::kMbYesNo | Kovra::kMbIconQuestion);
        if (answer != Kovra::kIdYes) return;
    }
    printer_->setCreator(QString::fromStdString(creator));
    printer_->setOutputFileName(QFile::decodeName(QByteArray::fromStdString(pdf)));
    const int pages = printCommand_->Run(doc_, doc_.GetVarFileName(), this);
    // The next print decides again, for the project open then.
    printer_->setOutputFileName(QString());
    if (pages > 0) doc_.AddMessage(Kovra::ResFmtLoadStr(kMsgPrintoutWritten, {pdf}), nullptr);
}

TMainForm::~TMainForm() {
    BindActivation(false);
    // The pages and the views point into the document; they go first.
    for (int i = EditorCount() - 1; i >= 0; --i)
        delete Editor(i);
    for (size_t i = 0; i < views_.size(); ++i) {
        views_[i]->viewport()->removeEventFilter(this);
        views_[i]->setModel(nullptr);
        delete models_[i];
        models_[i] = nullptr;
    }
    doc_.SetView(nullptr);
}

void TMainForm::CreateActions() {
    struct Row {
        int action;
        int caption;  // 0: the design caption below
        int hint;
        QKeySequence shortcut;
    };
    // Ctrl+N and Ctrl+C belong to two actions each: their shortcuts below
    // pick one (ShortcutNew, ShortcutCopy).
    const Row rows[] = {
        {kActionFileNew, kStrFileNew, kHintFileNew, {}},
        {kActionFileOpen, kStrFileOpen, kHintFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {kActionFileSave, kStrFileSave, kHintFileSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {kActionFileSaveAs, kStrFileSaveAs, kHintFileSaveAs, {}},
        {kActionFileClose, kStrFileClose, kHintFileClose, {}},
        {kActionFilePrint, kStrFilePrint, kHintFilePrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {kActionFileSetupPrinter, kStrFileSetupPrinter, kHintFileSetupPrinter, {}},
        {kActionFileExit, kStrFileExit, kHintFileExit, {}},
        {kActionEditUndo, kStrEditUndo, kHintEditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {kActionEditNew, kStrEditNew, kHintEditNew, {}},
        {kActionEditCut, kStrEditCut, kHintEditCut, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {kActionEditCopy, kStrEditCopy, kHintEditCopy, {}},
        {kActionEditPaste, kStrEditPaste, kHintEditPaste, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {kActionEditDelete, kStrEditDelete, kHintEditDelete, QKeySequence(Qt::Key_Delete)},
        {kActionEditRename, kStrEditRename, kHintEditRename, {}},
        {kActionSearchFind, kStrSearchFind, kHintSearchFind, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {kActionSearchAgain, kStrSearchAgain, kHintSearchAgain, QKeySequence(Qt::Key_F3)},
        {kActionHelpManual, 0, 0, QKeySequence(Qt::Key_F1)},
        {kActionHelpAbout, kStrHelpAbout, kHintHelpAbout, {}},
        {kActionVarMoveUp, kStrVarMoveUp, 0, {}},
        {kActionVarMoveDown, kStrVarMoveDown, 0, {}},
        {kActionExtraCheckDb, kStrExtraCheckDb, 0, {}},
        {kActionCopyMessages, kStrCopyMessages, 0, {}},
        {kActionSaveMessages, kStrSaveMessages, 0, {}},
        {kActionClearMessages, kStrClearMessages, 0, {}},
    };
    for (const Row& row : rows) {
        auto* action =
            new QAction(row.caption ? Text(row.caption) : QString::fromLatin1("User Manual"), this);
        action->setObjectName(KoToQString(VarActionName(row.action)));
        if (!row.shortcut.isEmpty()) action->setShortcut(row.shortcut);
        if (row.hint) action->setToolTip(Text(row.hint));
        actions_[static_cast<size_t>(row.action)] = action;
    }

    const auto on = [this](int action, std::function<void()> handler) {
        connect(Action(action), &QAction::triggered, this, [this, handler] { Run(handler); });
    };
    on(kActionFileNew, [this] { doc_.FileNew(); });
    on(kActionFileOpen, [this] { doc_.FileOpen(); });
    on(kActionFileSave, [this] { doc_.FileSave(); });
    on(kActionFileSaveAs, [this] { doc_.FileSaveAs(); });
    on(kActionFileClose, [this] { doc_.FileClose(); });
    on(kActionFilePrint, [this] { ActionFilePrintExecute(); });
    on(kActionFileSetupPrinter, [this] { dialogs_.setupPrinter(this, printer_.get()); });
    on(kActionFileExit, [this] { close(); });
    on(kActionEditUndo, [this] { doc_.EditUndo(); });
    on(kActionEditCopy, [this] { doc_.EditCopy(); });
    on(kActionEditPaste, [this] { doc_.EditPaste(); });
    on(kActionSearchFind, [this] { ActionSearchFindExecute(); });
    on(kActionSearchAgain, [this] { ActionSearchAgainExecute(); });
    on(kActionHelpManual, [this] { ActionHelpManualExecute(); });
    on(kActionHelpAbout, [this] { dialogs_.about(this); });
    on(kActionExtraCheckDb, [this] { doc_.CheckDataBlock(); });
    on(kActionCopyMessages, [this] { doc_.CopyMessages(); });
    on(kActionSaveMessages, [this] { doc_.SaveMessages(); });
    on(kActionClearMessages, [this] { doc_.ClearMessages(); });
    for (int action :
         {kActionFileNew, kActionFileOpen, kActionFileSave, kActionFileSaveAs, kActionFileClose,
          kActionEditUndo, kActionEditCopy, kActionEditPaste, kActionExtraCheckDb, kActionClearMessages})
        connect(Action(action), &QAction::triggered, this, [this] { UpdateActionStates(); });

    auto* ctrlN = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(ctrlN, &QShortcut::activated, this, [this] { ShortcutNew(); });
    auto* ctrlC = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    connect(ctrlC, &QShortcut::activated, this, [this] { ShortcutCopy(); });
}

void TMainForm::CreateMenus() {
    const auto a = [this](int action) { return Action(action); };
    fileMenu_ = menuBar()->addMenu(Text(kStrMenuFile));
    fileMenu_->addAction(a(kActionFileNew));
    QAction* afterNew = fileMenu_->addSeparator();
    fileMenu_->addAction(a(kActionFileOpen));
    reopenMenu_ = new QMenu(Text(kStrMenuReopen), this);
    QAction* reopen = fileMenu_->addMenu(reopenMenu_);
    QAction* afterReopen = fileMenu_->addSeparator();
    fileMenu_->addAction(a(kActionFileSave));
    fileMenu_->addAction(a(kActionFileSaveAs));
    QAction* afterSaveAs = fileMenu_->addSeparator();
    fileMenu_->addAction(a(kActionFileClose));
    fileMenu_->addSeparator();
    fileMenu_->addAction(a(kActionFilePrint));
    fileMenu_->addAction(a(kActionFileSetupPrinter));
    fileMenu_->addSeparator();
    fileMenu_->addAction(a(kActionFileExit));
    fileItems_ = {a(kActionFileNew),    afterNew,    a(kActionFileOpen), reopen, afterReopen,
                  a(kActionFileSaveAs), afterSaveAs, a(kActionFileClose)};
    connect(reopenMenu_, &QMenu::aboutToShow, this, [this] { RebuildReopenMenu(); });

    editMenu_ = menuBar()->addMenu(Text(kStrMenuEdit));
    editMenu_->addAction(a(kActionEditUndo));
    editMenu_->addSeparator();
    editMenu_->addAction(a(kActionEditNew));
    editMenu_->addSeparator();
    editMenu_->addAction(a(kActionEditCut));
    editMenu_->addAction(a(kActionEditCopy));
    editMenu_->addAction(a(kActionEditPaste));
    editMenu_->addSeparator();
    editMenu_->addAction(a(kActionEditDelete));
    editMenu_->addAction(a(kActionEditRename));

    searchMenu_ = menuBar()->addMenu(Text(kStrMenuSearch));
    searchMenu_->addAction(a(kActionSearchFind));
    searchMenu_->addAction(a(kActionSearchAgain));

    extraMenu_ = menuBar()->addMenu(Text(kStrMenuExtra));
    extraMenu_->addAction(a(kActionExtraCheckDb));

    helpMenu_ = menuBar()->addMenu(Text(kStrMenuHelp));
    helpMenu_->addAction(a(kActionHelpManual));
    helpMenu_->addSeparator();
    helpMenu_->addAction(a(kActionHelpAbout));

    treeMenu_ = new QMenu(this);
    treeMenu_->addAction(a(kActionEditNew));
    treeMenu_->addSeparator();
    treeMenu_->addAction(a(kActionEditCut));
    treeMenu_->addAction(a(kActionEditCopy));
    treeMenu_->addAction(a(kActionEditPaste));
    treeMenu_->addSeparator();
    treeMenu_->addAction(a(kActionEditDelete));
    treeMenu_->addAction(a(kActionEditRename));

    messagesMenu_ = new QMenu(this);
    messagesMenu_->addAction(a(kActionCopyMessages));
    messagesMenu_->addAction(a(kActionSaveMessages));
    messagesMenu_->addSeparator();
    messagesMenu_->addAction(a(kActionClearMessages));

    QToolBar* bar = addToolBar(QString());
    bar->setObjectName("MainToolBar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(a(kActionFileNew));
    bar->addAction(a(kActionFileOpen));
    bar->addAction(a(kActionFileSave));
    bar->addSeparator();
    bar->addAction(a(kActionFilePrint));
    bar->addSeparator();
    bar->addAction(a(kActionEditCut));
    bar->addAction(a(kActionEditCopy));
    bar->addAction(a(kActionEditPaste));
    bar->addSeparator();
    bar->addAction(a(kActionEditUndo));
}

void TMainForm::CreateLayout() {
    pageControlSelect_ = new QTabWidget(this);
    pageControlSelect_->setObjectName("PageControlSelect");
    pageControlSelect_->setTabPosition(QTabWidget::South);
    // All four view tabs stay in sight: the pane is never narrower than they are.
    pageControlSelect_->setUsesScrollButtons(false);
    const int tabTexts[kTreeViewCount] = {kStrTabGroup, kStrTabScreen, kStrTabVariable, kStrTabText};
    const char* names[kTreeViewCount] = {"Groups", "Screens", "Variables", "Texts"};
    for (int i = 0; i < kTreeViewCount; ++i) {
        const auto tv = static_cast<KoTreeView>(i);
        auto* view = new QTreeView(this);
        view->setObjectName(names[i]);
        auto* model = new KoVarTreeModel(&doc_.Tree(tv));
        Kovra::KoSetUpTreeView(view, model);
        view->setIndentation(19);
        // A mouse press moves the current node before the selection follows:
        // the actions are updated on both.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { UpdateActionStates(); });
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { UpdateActionStates(); });
        view->viewport()->installEventFilter(this);
        views_[static_cast<size_t>(i)] = view;
        models_[static_cast<size_t>(i)] = model;
        pageControlSelect_->addTab(view, Text(tabTexts[i]));
    }
    connect(pageControlSelect_, &QTabWidget::currentChanged, this,
            [this](int index) { Run([this, index] { PageControlSelectChange(index); }); });

    mainTabControl_ = new QTabWidget(this);
    mainTabControl_->setObjectName("MainTabControl");
    mainTabControl_->setDocumentMode(true);
    connect(mainTabControl_, &QTabWidget::currentChanged, this, [this] { UpdateActionStates(); });

    messages_ = new QListWidget(this);
    messages_->setObjectName("Message");
    QFont font(QString::fromLatin1("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    messages_->setFont(font);
    messages_->setUniformItemSizes(true);
    messages_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    messages_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(messages_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { messagesMenu_->popup(messages_->viewport()->mapToGlobal(at)); });
    connect(messages_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = messages_->row(item);
        Run([this, row] { doc_.MessageDblClick(row); });
        UpdateActionStates();
    });
    pageControlOutput_ = new QTabWidget(this);
    pageControlOutput_->setObjectName("PageControlOutput");
    pageControlOutput_->addTab(messages_, Text(kStrTabMessages));

    horizontalSplit_ = new QSplitter(Qt::Horizontal, this);
    horizontalSplit_->addWidget(pageControlSelect_);
    horizontalSplit_->addWidget(mainTabControl_);
    horizontalSplit_->setStretchFactor(1, 1);
    verticalSplit_ = new QSplitter(Qt::Vertical, this);
    verticalSplit_->setObjectName("MainSplitPanel");
    verticalSplit_->addWidget(horizontalSplit_);
    verticalSplit_->addWidget(pageControlOutput_);
    verticalSplit_->setStretchFactor(0, 1);
    setCentralWidget(verticalSplit_);

    for (size_t i = 0; i < infoLabels_.size(); ++i) {
        infoLabels_[i] = new QLabel(this);
        infoLabels_[i]->setFrameShape(QFrame::Panel);
        infoLabels_[i]->setFrameShadow(QFrame::Sunken);
        infoLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusBar()->addPermanentWidget(infoLabels_[i]);
    }
}

void TMainForm::RestoreSettings() {
    resize(701, 446);
    horizontalSplit_->setSizes({168, 533});
    verticalSplit_->setSizes({345, 101});
    Kovra::KoRestoreWindowLayout(this, horizontalSplit_, verticalSplit_, KoEditorKind::Variables);
}

void TMainForm::SaveSettings() const {
    Kovra::KoSaveWindowLayout(this, horizontalSplit_, verticalSplit_, KoEditorKind::Variables);
}

void TMainForm::Run(const std::function<void()>& command) {
    KoEditorGuard([](const std::string& text) { Kovra::KoShowError(text); }, command);
}

void TMainForm::RebuildReopenMenu() {
    reopenMenu_->clear();
    for (const std::string& file : doc_.RecentFiles().Entries()) {
        QAction* item = reopenMenu_->addAction(QFile::decodeName(QByteArray::fromStdString(file)));
        connect(item, &QAction::triggered, this, [this, file] {
            Run([this, file] { doc_.OpenRecentFile(file); });
            UpdateActionStates();
        });
    }
}

// --- status bar

void TMainForm::UpdateInfoLabels() {
    const std::array<QString, 4> texts = Kovra::KoStatusPanelTexts(*lockKeys_);
    for (size_t i = 0; i < texts.size(); ++i)
        infoLabels_[i]->setText(texts[i]);
}

// --- action states

void TMainForm::SetMoveOption(bool on) {
    moveOption_ = on;
    UpdateActionStates();
}

void TMainForm::SetSearchText(const std::string& text) {
    searchText_ = text;
    UpdateActionStates();
}

KoVarActionInput TMainForm::ActionInput() const {
    KoVarActionInput in;
    in.loaded = doc_.HasDocument();
    in.printer = true;  // printing into PDF files is always there
    in.undo = !const_cast<KoVarDocument&>(doc_).GetUndoStack().Empty();
    const int view = CurrentView();
    in.groupsOrTexts =
        view == static_cast<int>(KoTreeView::Groups) || view == static_cast<int>(KoTreeView::Texts);
    const KoVarNode* node = CurrentTreeNode();
    in.nodeSelected = node != nullptr;
    in.editorNode = EditorSelectedNode() != nullptr;
    const KoVarTree* tree = doc_.CurrentTreeView();
    in.manyNodes = tree && tree->Count() > 1;
    in.projectNode = GetNodeKind(node) == kNodeProject;
    in.autoList =
        GetNodeKind(node) == kNodeTextList && const_cast<KoVarDocument&>(doc_).IsTextListAuto(node->ListId());
    if (view == static_cast<int>(KoTreeView::Groups)) {
        in.pastable = clipboard_->HasFormat(kCfVariable);
    } else if (view == static_cast<int>(KoTreeView::Texts)) {
        in.pastable = clipboard_->HasFormat(kCfTextList) || clipboard_->HasFormat(kCfCsv) ||
                      clipboard_->HasFormat(kCfText);
    }
    in.searchText = !searchText_.empty();
    in.moveOption = moveOption_;
    in.environment = environment_;
    return in;
}

void TMainForm::UpdateActionStates() {
    if (!actions_[0] || !editMenu_) return;
    const KoVarActionStates s = VarActionStates(ActionInput());
    for (size_t i = 0; i < actions_.size(); ++i)
        actions_[i]->setEnabled(s.enabled[i]);
    editMenu_->menuAction()->setVisible(s.menuEdit);
    searchMenu_->menuAction()->setVisible(s.menuSearch);
    extraMenu_->menuAction()->setVisible(s.menuExtra);
    for (QAction* item : fileItems_)
        item->setVisible(s.fileItems);
}

void TMainForm::ShortcutNew() {
    for (int action : {kActionFileNew, kActionEditNew}) {
        if (Action(action)->isEnabled()) {
            Action(action)->trigger();
            return;
        }
    }
}

void TMainForm::ShortcutCopy() {
    if (messages_->hasFocus()) {
        Action(kActionCopyMessages)->trigger();
        return;
    }
    for (int action : {kActionEditCopy, kActionCopyMessages}) {
        if (Action(action)->isEnabled()) {
            Action(action)->trigger();
            return;
        }
    }
}

// --- command line

bool TMainForm::ProcessCmdLine(int source, const Kovra::KoStringList* lines) {
    if (!lines || lines->Count() == 0) return false;
    const KoCommonSwitches switches = KoReadCommonSwitches(*lines);
    environment_ = switches.kovra;
    command_ = switches.command;
    closeAfterCommand_ = true;
    // Started for the command (the program's own arguments): nobody watches
    // the run, so its messages go to standard error.
    unattendedCommand_ = source == 1 && environment_ && command_ == "PRINT";
    std::optional<KoCommandRun> run;
    if (unattendedCommand_) run.emplace();
    bool result = false;
    // Only the first file argument counts; names keep their case.
    if (!switches.files.empty()) {
        const std::string& file = switches.files.front();
        if (environment_) {
            watchWanted_ = true;
            closeWatch_->Start();
        }
        if (environment_ && doc_.HasDocument() && KoSameFile(file, doc_.GetVarFileName())) {
            result = true;
            closeAfterCommand_ = false;
        } else if (!OpenCommandLineFile(file)) {
            result = true;  // the user kept the project at the save question
        }
    }
    UpdateActionStates();
    if (run && run->Lines() > 0) {
        // The project could not be opened: the run ends with status 1.
        KoCommandRun::Fail();
        return result;
    }
    if (environment_ && command_ == "PRINT") PostCommandMessage(kCommandPrint);
    return result;
}

bool TMainForm::OpenCommandLineFile(const std::string& file) {
    bool kept = false;
    Run([this, &kept] { kept = !doc_.CloseFile(); });
    if (kept) return false;
    const auto report = [&file] {
        Kovra::ResMessageBox(Kovra::ResFmtLoadStr(kMsgOpenFile, {Shown(file)}),
                             Kovra::kMbOk | Kovra::kMbIconError);
    };
    Run([&] {
        struct stat st {};
        if (stat(file.c_str(), &st) == 0) {
            // A file that is there but cannot be read is not taken for an
            // empty project (which a save would then write over it).
            if (access(file.c_str(), R_OK) != 0 || !doc_.OpenFile(file, true)) report();
        } else if (environment_) {
            // The environment's project files exist from now on.
            if (doc_.NewFile(file, false)) doc_.SaveFile(doc_.GetVarFileName(), false);
        } else {
            report();
        }
    });
    return true;
}

void TMainForm::PostCommandMessage(int command) {
    QPointer<TMainForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, command] {
            if (self) self->HandleCommandMessage(command);
        },
        Qt::QueuedConnection);
}

void TMainForm::HandleCommandMessage(int command) {
    std::optional<KoCommandRun> run;
    if (unattendedCommand_) run.emplace();
    if (command == kCommandPrint) {
        setWindowState(windowState() | Qt::WindowMinimized);
        BringToFront();
        bool confirmed = false;
        Run([this, &confirmed] { confirmed = dialogs_.setupPrinter(this, printer_.get()); });
        if (confirmed) Run([this] { ActionFilePrintExecute(); });
    }
    if (run && run->Lines() > 0) {
        KoCommandRun::Fail();
        return;
    }
    if (closeAfterCommand_) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    } else if (environment_) {
        KoEnvironmentFrame::Activate();
    }
}

void TMainForm::PostSelectNode(KoVarNode* node) {
    KoVarTreeModel* model = node ? ModelOf(node->Tree()) : nullptr;
    if (!model) return;
    // The node travels as a persistent index: one deleted meanwhile is
    // passed over.
    const QPersistentModelIndex index(model->IndexOf(node));
    QPointer<TMainForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, index] {
            if (!self || !index.isValid()) return;
            self->SelectTreeNode(KoVarTreeModel::NodeOf(index));
        },
        Qt::QueuedConnection);
}

// --- pages

int TMainForm::EditorCount() const {
    return mainTabControl_->count();
}

TEditorForm* TMainForm::Editor(int tab) const {
    return dynamic_cast<TEditorForm*>(mainTabControl_->widget(tab));
}

TEditorForm* TMainForm::ActiveEditor() const {
    return mainTabControl_ ? dynamic_cast<TEditorForm*>(mainTabControl_->currentWidget()) : nullptr;
}

TEditorForm* TMainForm::OpenEditorTab(int kind) {
    TEditorForm* page = nullptr;
    try {
        if (pageFactory_ && kind >= kNodeProject && kind <= kNodeTextList) page = pageFactory_(kind);
        if (!page) page = new TEditorForm();
        const int index = mainTabControl_->addTab(page, QString());
        if (index < 0) {
            delete page;
            page = nullptr;
        } else {
            mainTabControl_->setCurrentIndex(index);
            page->SetMainForm(this);
        }
    } catch (const std::exception&) {
        KoRethrowSevere();
        page = nullptr;
    }
    if (!page) Kovra::ResMessageBox(Kovra::ResLoadStr(kMsgCreateWindow), Kovra::kMbOk | Kovra::kMbIconError);
    UpdateActionStates();
    return page;
}

bool TMainForm::OpenEditor(const std::string& caption, KoVarNode* node) {
    TEditorForm* page = OpenEditorTab(GetNodeKind(node));
    if (!page) return false;
    bool ok = false;
    try {
        if (page->SetEditorCaption(caption) && page->LoadSettings()) {
            // The roots of Screens and Variables show the whole project.
            KoVarNode* shown = node;
            if (node && (node == doc_.Screens().Root() || node == doc_.Variables().Root()))
                shown = doc_.Groups().Root();
            if (page->ShowNode(shown)) {
                page->SetEditable(CurrentView() == static_cast<int>(KoTreeView::Groups));
                ok = true;
            }
        }
    } catch (const std::exception&) {
        KoRethrowSevere();
        ok = false;
    }
    if (!ok) RemoveEditor(page);
    return ok;
}

bool TMainForm::RemoveEditor(TEditorForm* page) {
    if (page) {
        const int tab = mainTabControl_->indexOf(page);
        if (tab >= 0) mainTabControl_->removeTab(tab);
        page->hide();
        page->setParent(nullptr);
        // Destroyed once the event that closes it is over.
        page->deleteLater();
    }
    UpdateActionStates();
    return true;
}

bool TMainForm::SetEditorTabCaption(TEditorForm* page, const std::string& caption) {
    const int tab = page ? mainTabControl_->indexOf(page) : -1;
    if (tab < 0) return false;
    mainTabControl_->setTabText(tab, KoToQString(caption));
    return true;
}

void TMainForm::CloseAllEditors() {
    while (EditorCount() > 0) {
        TEditorForm* page = Editor(0);
        if (page) page->CloseEditor();
        // A page that stays would keep the loop going for ever.
        if (EditorCount() > 0 && Editor(0) == page) {
            if (page) {
                RemoveEditor(page);
            } else {
                mainTabControl_->removeTab(0);
            }
        }
    }
}

// --- trees

KoVarNode* TMainForm::EditorSelectedNode() const {
    TEditorForm* page = ActiveEditor();
    return page ? page->GetSelectedNode() : nullptr;
}

KoVarTreeModel* TMainForm::ModelOf(const KoVarTree* tree) const {
    for (size_t i = 0; i < models_.size(); ++i)
        if (tree && tree == &doc_.Tree(static_cast<KoTreeView>(i))) return models_[i];
    return nullptr;
}

QTreeView* TMainForm::ViewOf(const KoVarTree* tree) const {
    for (size_t i = 0; i < views_.size(); ++i)
        if (tree && tree == &doc_.Tree(static_cast<KoTreeView>(i))) return views_[i];
    return nullptr;
}

int TMainForm::CurrentView() const {
    return pageControlSelect_ ? pageControlSelect_->currentIndex() : -1;
}

void TMainForm::SetCurrentView(int view) {
    if (view >= 0 && view < kTreeViewCount) pageControlSelect_->setCurrentIndex(view);
}

KoVarNode* TMainForm::CurrentTreeNode() const {
    const int view = CurrentView();
    if (view < 0 || view >= kTreeViewCount) return nullptr;
    const QTreeView* tree = views_[static_cast<size_t>(view)];
    if (!tree->selectionModel()->hasSelection()) return nullptr;
    return KoVarTreeModel::NodeOf(tree->currentIndex());
}

void TMainForm::SelectTreeNode(KoVarNode* node) {
    if (!node) {
        const int view = CurrentView();
        if (view >= 0 && view < kTreeViewCount) views_[static_cast<size_t>(view)]->selectionModel()->clear();
        UpdateActionStates();
        return;
    }
    QTreeView* view = ViewOf(node->Tree());
    KoVarTreeModel* model = ModelOf(node->Tree());
    if (!view || !model) return;
    const QModelIndex index = model->IndexOf(node);
    if (!index.isValid()) return;
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
    UpdateActionStates();
}

void TMainForm::FocusCurrentTree() {
    const int view = CurrentView();
    if (view >= 0 && view < kTreeViewCount) views_[static_cast<size_t>(view)]->setFocus();
}

void TMainForm::PageControlSelectChange(int index) {
    // The node of the page left, as the new page shows it.
    KoVarNode* remembered = nullptr;
    if (lastView_ >= 0 && lastView_ < kTreeViewCount) {
        const QTreeView* old = views_[static_cast<size_t>(lastView_)];
        if (old->selectionModel()->hasSelection()) remembered = KoVarTreeModel::NodeOf(old->currentIndex());
    }
    lastView_ = index;
    KoVarNode* node = MatchingNode(remembered);
    if (!node) node = CurrentTreeNode();
    if (node) {
        // Selected anew, so that its page opens.
        if (QTreeView* view = ViewOf(node->Tree())) view->selectionModel()->clear();
        SelectTreeNode(node);
    } else if (TEditorForm* page = ActiveEditor()) {
        page->CloseEditor();
    }
    FocusCurrentTree();
    UpdateActionStates();
}

void TMainForm::ViewMouseDown(QTreeView* view, const QPoint& at) {
    const QModelIndex index = view->indexAt(at);
    if (!index.isValid()) return;
    SelectTreeNode(KoVarTreeModel::NodeOf(index));
    view->setFocus(Qt::MouseFocusReason);
    if (view == TreeView(KoTreeView::Groups) || view == TreeView(KoTreeView::Texts))
        treeMenu_->popup(view->viewport()->mapToGlobal(at));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (QTreeView* view : views_) {
            if (watched != view->viewport()) continue;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton) break;
            const QPoint at = mouse->position().toPoint();
            Run([this, view, at] { ViewMouseDown(view, at); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- KoVarView

std::optional<std::string> TMainForm::ChooseOpenName(const std::string& filter) {
    return dialogs_.chooseOpenName ? dialogs_.chooseOpenName(this, filter) : std::nullopt;
}

std::optional<std::string> TMainForm::ChooseSaveName(const std::string& defaultExt, const std::string& filter,
                                                     const std::string& current) {
    return dialogs_.chooseSaveName ? dialogs_.chooseSaveName(this, defaultExt, filter, current)
                                   : std::nullopt;
}

void TMainForm::BringToFront() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

bool TMainForm::IsShown() const {
    return isVisible();
}

void TMainForm::MessageAdded(const KoMsgLine& line) {
    messages_->addItem(KoToQString(line.text));
}

void TMainForm::MessagesCleared() {
    messages_->clear();
}

int TMainForm::CurrentMessage() const {
    // The focus gives the pane a current line without selecting it: that
    // counts as none, so that a copy takes the whole pane.
    return messages_->selectionModel()->hasSelection() ? messages_->currentRow() : -1;
}

std::vector<int> TMainForm::SelectedMessages() const {
    std::vector<int> rows;
    for (const QModelIndex& index : messages_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TMainForm::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(KoToQString(text));
    return true;
}

Kovra::KoClipboardPort* TMainForm::Clipboard() const {
    return clipboard_.get();
}

// --- commands of this window

void TMainForm::ActionFilePrintExecute() {
    if (!doc_.HasDocument()) return;
    ++printRuns_;
    if (hooks_.print) hooks_.print();
}

void TMainForm::ActionSearchFindExecute() {
    if (hooks_.find) hooks_.find();
    UpdateActionStates();
}

void TMainForm::ActionSearchAgainExecute() {
    if (hooks_.findNext) hooks_.findNext();
    UpdateActionStates();
}

void TMainForm::ActionHelpManualExecute() {
    const std::string dir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/pdf/";
    const std::string file = dir + Kovra::ResLoadStr(kStrManualFile);
    // The opener installed for the program (the one the help files use).
    const Kovra::KoDocumentOpener opener = Kovra::KoSetDocumentOpener(nullptr);
    Kovra::KoSetDocumentOpener(opener);
    if (Kovra::IsRegularFile(file) && opener && opener(file, dir)) return;
    Kovra::ResMessageBox(Kovra::ResFmtLoadStr(kMsgOpenFile, {Shown(file)}),
                         Kovra::kMbOk | Kovra::kMbIconError);
}

// --- window events

void TMainForm::BindActivation(bool bind) {
    if (activation_) QObject::disconnect(activation_);
    activation_ = {};
    if (!bind) return;
    activation_ =
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                Run([this] { doc_.Activate(); });
            } else if (state == Qt::ApplicationInactive) {
                Run([this] { doc_.Deactivate(); });
                // The save prompt waits until the deactivation is over.
                QPointer<TMainForm> self(this);
                QMetaObject::invokeMethod(
                    this,
                    [self] {
                        if (self) self->Run([&self] { self->doc_.PromptSaveChanges(); });
                    },
                    Qt::QueuedConnection);
            }
        });
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    setWindowTitle(Kovra::KoApplicationTitleOr(windowTitle()));
    Run([this] { ProcessCmdLine(1, &programArgs_); });
    UpdateActionStates();
    BindActivation(true);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    closeWatch_->Stop();
    bool close = false;
    Run([this, &close] { close = doc_.CloseQuery(); });
    if (close) {
        BindActivation(false);
        SaveSettings();
        event->accept();
    } else {
        // The project stays: so does the watch on the environment.
        if (environment_ && watchWanted_) closeWatch_->Start();
        event->ignore();
        UpdateActionStates();
    }
}

}  // namespace KoVarEdt
