#include "editors/source/qt/kosrcmainform.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "components/kocmdline.h"
#include "components/kofilefuncs.h"
#include "components/kolockkeys.h"
#include "components/koresource.h"
#include "components/qt/koabout.h"
#include "components/qt/komrulist.h"
#include "components/qt/koqtstring.h"
#include "components/qt/koqtui.h"
#include "components/qt/koscreenfit.h"
#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/kostatuspanels.h"
#include "editors/common/qt/kotreemodel.h"
#include "editors/common/qt/kotreeview.h"
#include "editors/source/model/kosrcassign.h"
#include "editors/source/model/kosrcbuild.h"
#include "editors/source/model/kosrcdefaults.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrcfile.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/model/kosrctreerules.h"
#include "editors/source/qt/kosrcassigndialog.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcqueryinput.h"
#include "editors/source/qt/kosrcwizarddialog.h"
#include "support/koclock.h"

namespace KoSrcEdt {

namespace {

constexpr int kMruEntries = 10;

QString Text(int id) {
    return KoToQString(SourceText(id));
}

std::string OrUnknown(const std::string& name, const char* unknown = "???") {
    return name.empty() ? std::string(unknown) : name;
}

void ShowError(int id, const std::string& name) {
    Kovra::ResMessageBox(id, {OrUnknown(name)}, Kovra::kMbOk | Kovra::kMbIconError);
}

// Two names of one file: the same device and node, or the same text when
// either is missing.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return a == b;
}

int ImageOf(const Kovra::KoTreeNode* node) {
    return node ? node->Image() : -1;
}

std::string TextOf(const Kovra::KoTreeNode* node) {
    return node ? node->Text() : std::string();
}

std::string NodeNameOf(const Kovra::KoTreeNode* node) {
    return node ? NodeName(node->Image(), node->Text()) : std::string();
}

int KindOf(const Kovra::KoTreeNode* node) {
    return node ? NodeKind(node->Image()) : -1;
}

}  // namespace

// --- the progress dialog

TCompileDialog::TCompileDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(kStrCompileCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text(kStrCompileFileLabel), this));
    labelFile_ = new QLabel(QStringLiteral("---"), this);
    row->addWidget(labelFile_, 1);
    layout->addLayout(row);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    layout->addWidget(progress_);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this,
            [this] { progress_->setValue(progress_->value() >= 100 ? 0 : progress_->value() + 1); });
    timer_->start();
}

void TCompileDialog::SetFileText(const std::string& text) {
    labelFile_->setText(KoToQString(text));
}

// --- construction

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), lockKeys_(std::make_unique<Kovra::KoLockKeyReader>()) {
    programDir_ = KoFromQString(QCoreApplication::applicationDirPath()) + "/";
    frameExists_ = [] { return KoEnvironmentFrame::Exists(); };
    setWindowTitle(QStringLiteral("KOVRA NARV Editor"));
    CreateActions();
    CreateLayout();
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { UpdateInfoLabels(); });
    clock_->start();
    UpdateInfoLabels();
    // Coming back to the program checks the active source's date on disk.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isEnabled())
            if (TEditorForm* editor = ActiveEditor()) editor->FormActivate();
    });
    LoadSettings();
    UpdateActionStates();
    hooks_.buildTrees = [this] { BuildProjectTrees(); };
    hooks_.selectScreen = [this](const std::string& screen) { SelectScreen(screen); };
    hooks_.assignTask = [this] { ShowAssignTaskDialog(CurrentTreeNode()); };
    hooks_.codeAssistant = [this](const std::string&) { RunCodeAssistant(CurrentTreeNode()); };
    hooks_.identifierWizard = [this] { ShowIdentifierWizard(); };
    hooks_.editorAssistant = [](TEditorForm* editor, const std::string& screen, const std::string& mode,
                                bool newTask) {
        return editor && editor->CodeAssistant(screen, mode, newTask);
    };
    hooks_.editorDeleteTask = [](TEditorForm* editor, const std::string& task) {
        return editor && editor->DeleteTask(task);
    };
}

TMainForm::~TMainForm() {
    // The models leave the trees before the trees go with the members.
    for (Kovra::KoTreeItemModel*& model : models_) {
        delete model;
        model = nullptr;
    }
    if (shell_) {
        shell_->disconnect(this);
        shell_->kill();
        shell_->waitForFinished(5000);
    }
}

void TMainForm::SetSaveAsQuery(std::function<std::string(const std::string& current)> query) {
    dialogs_.chooseSaveName = [query = std::move(query)](
                                  QWidget*, const std::string& current) -> std::optional<std::string> {
        std::string name = query ? query(current) : std::string();
        if (name.empty()) return std::nullopt;
        return name;
    };
}

void TMainForm::SetProgramDir(const std::string& dir) {
    programDir_ = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (int i = 0; i < EditorCount(); ++i)
        Editor(i)->SetProgramDir(programDir_);
}

void TMainForm::CreateActions() {
    KoSrcActions& a = actions_;
    const auto make = [this](int id, const QKeySequence& key, std::function<void()> run) {
        auto* action = new QAction(Text(id), this);
        if (!key.isEmpty()) action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, run] { Run(run); });
        return action;
    };
    const auto editor = [this](std::function<void(TEditorForm*)> run) {
        return [this, run] { ForActive(run); };
    };

    fileMenu_ = menuBar()->addMenu(Text(kStrFile));
    a.fileNew = make(kStrFileNew, QKeySequence::New, [this] { NewFile("", false); });
    a.fileOpen = make(kStrFileOpen, QKeySequence::Open, [this] {
        const std::optional<std::string> name =
            dialogs_.chooseOpenName ? dialogs_.chooseOpenName(this, projectDir_) : std::nullopt;
        if (name && !name->empty()) OpenFile(*name, false);
    });
    fileMenu_->addAction(a.fileNew);
    fileMenu_->addAction(a.fileOpen);
    reopenMenu_ = fileMenu_->addMenu(Text(kStrFileReopen));
    a.sepSave = fileMenu_->addSeparator();
    a.fileSave = make(kStrFileSave, QKeySequence::Save, [this] { SaveActiveEditor(false); });
    a.fileSaveAs = make(kStrFileSaveAs, {}, [this] { SaveActiveEditorAs(false); });
    a.fileClose = make(kStrFileClose, {}, [this] { MenuFileClose(); });
    a.fileCloseAll = make(kStrFileCloseAll, {}, [this] { CloseAll(); });
    fileMenu_->addAction(a.fileSave);
    fileMenu_->addAction(a.fileSaveAs);
    fileMenu_->addAction(a.fileClose);
    fileMenu_->addAction(a.fileCloseAll);
    a.sepClose = fileMenu_->addSeparator();
    a.filePrint = make(kStrFilePrint, QKeySequence::Print, editor([](TEditorForm* e) { e->Print(); }));
    a.filePrintSetup = make(kStrFilePrintSetup, {}, [this] {
        QPrinter printer;
        QPageSetupDialog(&printer, this).exec();
    });
    fileMenu_->addAction(a.filePrint);
    fileMenu_->addAction(a.filePrintSetup);
    fileMenu_->addSeparator();
    a.fileExit = make(kStrFileExit, {}, [this] { close(); });
    fileMenu_->addAction(a.fileExit);

    editMenu_ = menuBar()->addMenu(Text(kStrEdit));
    a.editUndo =
        make(kStrEditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z), editor([](TEditorForm* e) { e->Undo(); }));
    a.editRedo = make(kStrEditRedo, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z),
                      editor([](TEditorForm* e) { e->Redo(); }));
    a.editCut =
        make(kStrEditCut, QKeySequence(Qt::CTRL | Qt::Key_X), editor([](TEditorForm* e) { e->Cut(); }));
    a.editCopy =
        make(kStrEditCopy, QKeySequence(Qt::CTRL | Qt::Key_C), editor([](TEditorForm* e) { e->Copy(); }));
    a.editPaste =
        make(kStrEditPaste, QKeySequence(Qt::CTRL | Qt::Key_V), editor([](TEditorForm* e) { e->Paste(); }));
    a.editDelete =
        make(kStrEditDelete, QKeySequence(Qt::CTRL | Qt::Key_D), editor([](TEditorForm* e) { e->Delete(); }));
    a.editSelectAll = make(kStrEditSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A),
                           editor([](TEditorForm* e) { e->SelectAll(); }));
    a.editAssignTask = make(kStrAssignTask, {}, [this] { MenuEditAssignTask(); });
    a.editCodeTemplate = make(kStrCodeTemplate, {}, [this] { MenuEditCodeTemplate(); });
    for (QAction* item :
         {a.editUndo, a.editRedo, a.editCut, a.editCopy, a.editPaste, a.editDelete, a.editSelectAll})
        editMenu_->addAction(item);
    editMenu_->addSeparator();
    editMenu_->addAction(a.editAssignTask);
    editMenu_->addAction(a.editCodeTemplate);

    searchMenu_ = menuBar()->addMenu(Text(kStrSearch));
    a.searchFind =
        make(kStrSearchFind, QKeySequence(Qt::CTRL | Qt::Key_F), editor([](TEditorForm* e) { e->Find(); }));
    a.searchReplace = make(kStrSearchReplace, QKeySequence(Qt::CTRL | Qt::Key_H),
                           editor([](TEditorForm* e) { e->Replace(); }));
    a.searchAgain =
        make(kStrSearchAgain, QKeySequence(Qt::Key_F3), editor([](TEditorForm* e) { e->SearchAgain(); }));
    a.identifierWizard = make(kStrIdentifierWizard, {}, [this] { MenuIdentifierWizard(); });
    searchMenu_->addAction(a.searchFind);
    searchMenu_->addAction(a.searchReplace);
    searchMenu_->addAction(a.searchAgain);
    searchMenu_->addSeparator();
    searchMenu_->addAction(a.identifierWizard);
    // Opening the submenu jumps nowhere; only its items do.
    bookmarkMenu_ = searchMenu_->addMenu(Text(kStrBookmarks));
    for (int i = 0; i < 10; ++i)
        bookmarkMenu_->addAction(
            make(kStrBookmark0 + i, {}, editor([i](TEditorForm* e) { e->JumpToBookmark(i); })));
    a.searchGoTo = make(kStrGoTo, QKeySequence(Qt::CTRL | Qt::Key_G), [this] { MenuSearchGoTo(); });
    searchMenu_->addAction(a.searchGoTo);

    compileMenu_ = menuBar()->addMenu(Text(kStrCompiler));
    a.compileFile = make(kStrCompileFile, {}, [this] { MenuCompileFileClick(); });
    compileMenu_->addAction(a.compileFile);

    extraMenu_ = menuBar()->addMenu(Text(kStrOptions));
    a.extraOptions = make(kStrEditorOptions, {}, editor([](TEditorForm* e) { e->EditOptions(); }));
    extraMenu_->addAction(a.extraOptions);

    QMenu* help = menuBar()->addMenu(Text(kStrHelp));
    a.helpAbout = make(kStrHelpAbout, {}, [this] {
        Kovra::KoShowAbout(this, windowTitle(), QString::fromLatin1(kSourceEditorProduct));
    });
    help->addAction(a.helpAbout);

    // The tool bar's buttons run the menu items' commands.
    const auto button = [&](int hint, QAction* item) {
        auto* action = new QAction(item->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")), this);
        action->setToolTip(Text(hint));
        connect(action, &QAction::triggered, item, &QAction::trigger);
        return action;
    };
    a.buttonNew = button(kStrHintNew, a.fileNew);
    a.buttonOpen = button(kStrHintOpen, a.fileOpen);
    a.buttonSave = button(kStrHintSave, a.fileSave);
    a.buttonPrint = button(kStrHintPrint, a.filePrint);
    a.buttonCut = button(kStrHintCut, a.editCut);
    a.buttonCopy = button(kStrHintCopy, a.editCopy);
    a.buttonPaste = button(kStrHintPaste, a.editPaste);
    a.buttonIdentifier = button(kStrHintIdentifier, a.identifierWizard);
    a.buttonAssist = button(kStrHintAssist, a.editCodeTemplate);
    a.buttonCompile = button(kStrHintCompile, a.compileFile);
    QToolBar* bar = addToolBar(QStringLiteral("ToolBarSpeedButtons"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* item : {a.buttonNew, a.buttonOpen, a.buttonSave, static_cast<QAction*>(nullptr),
                          a.buttonPrint, static_cast<QAction*>(nullptr), a.buttonCut, a.buttonCopy,
                          a.buttonPaste, static_cast<QAction*>(nullptr), a.buttonIdentifier, a.buttonAssist,
                          static_cast<QAction*>(nullptr), a.buttonCompile}) {
        if (item) {
            bar->addAction(item);
        } else {
            bar->addSeparator();
        }
    }

    mru_ = std::make_unique<Kovra::KoMruList>(
        reopenMenu_, QString::fromLatin1(kSourceSettingsOrganization),
        QString::fromLatin1(kSourceEditorProduct), "MainForm.MRUList", kMruEntries,
        [this](const std::string& file) { Run([this, file] { OpenFile(file, false); }); });
}

void TMainForm::CreateLayout() {
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("MainSplitterPanel"));

    pageControlSelect_ = new QTabWidget(splitter_);
    pageControlSelect_->setTabPosition(QTabWidget::South);
    Kovra::KoTree* trees[3] = {&trees_.Screens(), &trees_.Tasks(), &trees_.Modules()};
    const int captions[3] = {kStrTabScreen, kStrTabTask, kStrTabModule};
    const char* const viewNames[3] = {"Screens", "Tasks", "Modules"};
    for (int i = 0; i < 3; ++i) {
        auto* view = new QTreeView(pageControlSelect_);
        view->setObjectName(QString::fromLatin1(viewNames[i]));
        auto* model = new Kovra::KoTreeItemModel(trees[i], {}, view);
        Kovra::KoSetUpTreeView(view, model);
        view->setIndentation(19);
        // A double click on a label opens code and never folds the node; the
        // node's button still does.
        view->setExpandsOnDoubleClick(false);
        connect(view, &QTreeView::doubleClicked, this,
                [this, view] { Run([this, view] { SelectDblClick(view); }); });
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            const QModelIndex index = view->indexAt(at);
            if (index.isValid()) view->setCurrentIndex(index);
            PopupMenuSelectPopup();
            popupMenu_->popup(view->viewport()->mapToGlobal(at));
        });
        pageControlSelect_->addTab(view, Text(captions[i]));
        views_[i] = view;
        models_[i] = model;
    }
    popupMenu_ = new QMenu(this);
    const auto item = [this](int caption, std::function<void()> run) {
        QAction* action = popupMenu_->addAction(Text(caption));
        connect(action, &QAction::triggered, this, [this, run] { Run(run); });
        return action;
    };
    popup_.assignTask = item(kStrAssignTask, [this] { ShowAssignTaskDialog(CurrentTreeNode()); });
    popupMenu_->addSeparator();
    popup_.newTask = item(kStrNewAutoTask, [this] { PopupNewTaskClick(); });
    popup_.deleteTask = item(kStrDeleteAutoTask, [this] { DeleteAutoTask(CurrentTreeNode()); });
    popupMenu_->addSeparator();
    popup_.codeAssistant = item(kStrCodeTemplate, [this] { PopupCodeAssistantClick(); });
    popup_.jumpToCode = item(kStrJumpToCode, [this] { JumpToTaskCode(CurrentTreeNode()); });

    auto* middle = new QWidget(splitter_);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    mainTabControl_ = new QTabWidget(middle);
    mainTabControl_->setDocumentMode(true);
    connect(mainTabControl_, &QTabWidget::currentChanged, this, [this] {
        if (TEditorForm* e = ActiveEditor()) e->FormActivate();
        UpdateActionStates();
    });
    middleLayout->addWidget(mainTabControl_, 1);
    editorBar_ = new QStatusBar(middle);
    editorBar_->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        editorPanels_[i] = new QLabel(editorBar_);
        if (i < 2) editorPanels_[i]->setMinimumWidth(100);
        editorBar_->addWidget(editorPanels_[i], i == 2 ? 1 : 0);
    }
    middleLayout->addWidget(editorBar_);

    auto* output = new QTabWidget(splitter_);
    message_ = new QListWidget(output);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    message_->setFont(font);
    connect(message_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = message_->row(item);
        Run([this, row] { MessageDblClick(row); });
    });
    output->addTab(message_, Text(kStrTabMessages));
    splitter_->setSizes({168, 177, 160});
    setCentralWidget(splitter_);

    const char* const names[] = {"", "Num:", "Scroll:", "Caps:"};
    for (int i = 0; i < 4; ++i) {
        infoLabels_[i] = new QLabel(QString::fromLatin1(names[i]), this);
        statusBar()->addPermanentWidget(infoLabels_[i]);
    }
}

void TMainForm::UpdateInfoLabels() {
    const std::array<QString, 4> texts = Kovra::KoStatusPanelTexts(*lockKeys_);
    for (size_t i = 0; i < texts.size(); ++i)
        infoLabels_[i]->setText(texts[i]);
}

void TMainForm::LoadSettings() {
    QSettings settings(QString::fromLatin1(kSourceSettingsOrganization),
                       QString::fromLatin1(kSourceEditorProduct));
    const QByteArray geometry = settings.value("MainForm").toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry)) resize(900, 700);
    Kovra::KoFitToScreen(this);
    const QByteArray split = settings.value("MainSplitPanel").toByteArray();
    if (!split.isEmpty()) splitter_->restoreState(split);
}

void TMainForm::SaveSettings() const {
    QSettings settings(QString::fromLatin1(kSourceSettingsOrganization),
                       QString::fromLatin1(kSourceEditorProduct));
    settings.setValue("MainForm", saveGeometry());
    settings.setValue("MainSplitPanel", splitter_->saveState());
}

// --- editors and tabs

TEditorForm* TMainForm::Editor(int index) const {
    return qobject_cast<TEditorForm*>(mainTabControl_->widget(index));
}

int TMainForm::EditorCount() const {
    return mainTabControl_->count();
}

TEditorForm* TMainForm::ActiveEditor() const {
    return qobject_cast<TEditorForm*>(mainTabControl_->currentWidget());
}

void TMainForm::ForActive(const std::function<void(TEditorForm*)>& command) {
    if (TEditorForm* editor = ActiveEditor()) command(editor);
}

TEditorForm* TMainForm::OpenEditorTab() {
    auto* editor = new TEditorForm(mainTabControl_);
    editor->SetMainWindow(this);
    editor->SetProgramDir(programDir_);
    const int index = mainTabControl_->addTab(editor, QString());
    if (index < 0) {
        delete editor;
        ShowError(kMsgCreateWindow, "");
        return nullptr;
    }
    mainTabControl_->setCurrentIndex(index);
    UpdateActionStates();
    return editor;
}

void TMainForm::RemoveEditorTab(TEditorForm* editor) {
    const int index = mainTabControl_->indexOf(editor);
    if (index >= 0) mainTabControl_->removeTab(index);
    editor->SetMainWindow(nullptr);
    editor->deleteLater();
    UpdateActionStates();
}

bool TMainForm::RenameTab(TEditorForm* form, const std::string& caption) {
    SetEditorTabCaption(form, form->GetFileName().empty() ? caption : form->GetFileName());
    return true;
}

void TMainForm::SetEditorTabCaption(TEditorForm* editor, const std::string& fileName) {
    const int index = mainTabControl_->indexOf(editor);
    if (index < 0) return;
    std::string caption;
    if (!defFile_.empty() && Kovra::FolderOf(fileName) == Kovra::FolderOf(defFile_))
        caption = LookupFileIdentifier(defFile_, fileName);
    if (caption.empty()) caption = Kovra::NameOf(fileName);
    if (caption.empty()) caption = fileName;
    mainTabControl_->setTabText(index, KoToQString(caption));
}

void TMainForm::ApplyParserStyles(const std::string& fileName) {
    if (TEditorForm* editor = ActiveEditor()) editor->SetLanguage(LanguageOfFile(fileName));
}

std::string TMainForm::ResolveFileName(const std::string& input) {
    if (input.empty()) return input;
    std::string name = input;
    if (name.find('/') == std::string::npos) name = projectDir_ + name;
    name = Kovra::ExtractLongFileName(name, false);
    if (projectDir_.empty()) projectDir_ = Kovra::FolderOf(name);
    if (defFile_.empty() && !projectDir_.empty()) {
        defFile_ = FindDefinitionByProjectFile(projectDir_);
        if (hooks_.buildTrees) hooks_.buildTrees();
        UpdateActionStates();
    }
    return name;
}

bool TMainForm::ActivateOpenFile(const std::string& name) {
    const std::string wanted = Kovra::ExtractLongFileName(name, false);
    for (int i = 0; i < EditorCount(); ++i) {
        const std::string open = Editor(i)->GetFileName();
        if (!open.empty() && SameFile(Kovra::ExtractLongFileName(open, false), wanted)) {
            mainTabControl_->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool TMainForm::OpenFile(const std::string& input, bool quiet) {
    const std::string name = ResolveFileName(input);
    bool ok = false;
    if (!name.empty()) {
        if (ActivateOpenFile(name)) return true;
        if (TEditorForm* editor = OpenEditorTab()) {
            // The language comes first: it brings the templates, and the
            // text is styled once, as it is shown.
            ApplyParserStyles(name);
            if (editor->LoadFile(name)) {
                mru_->Add(name);
                ok = true;
            } else {
                RemoveEditorTab(editor);
                mru_->Remove(name);
            }
        }
    }
    if (!ok && !quiet) ShowError(kMsgOpenFile, name);
    return ok;
}

bool TMainForm::NewFile(const std::string& input, bool quiet) {
    const std::string name = ResolveFileName(input);
    bool ok = false;
    if (TEditorForm* editor = OpenEditorTab()) {
        if (editor->SetFileName(name)) {
            ApplyParserStyles(name);
            ok = editor->NewFile();
        }
        if (!ok) RemoveEditorTab(editor);
    }
    if (!ok && !quiet) ShowError(kMsgCreateFile, name);
    return ok;
}

bool TMainForm::SaveEditor(TEditorForm* editor, bool quiet) {
    if (!editor) return false;
    const bool ok = !editor->GetFileName().empty() && editor->SaveFile();
    if (!ok && !quiet) ShowError(kMsgWriteFile, editor->GetFileName());
    return ok;
}

bool TMainForm::SaveActiveEditor(bool quiet) {
    return SaveEditor(ActiveEditor(), quiet);
}

bool TMainForm::SaveActiveEditorAs(bool quiet) {
    TEditorForm* editor = ActiveEditor();
    if (!editor) return false;
    const std::optional<std::string> chosen =
        dialogs_.chooseSaveName
            ? dialogs_.chooseSaveName(this,
                                      editor->GetFileName().empty() ? projectDir_ : editor->GetFileName())
            : std::nullopt;
    const std::string name = chosen.value_or(std::string());
    if (name.empty()) return false;
    editor->SetFileName(name);
    const bool ok = SaveEditor(editor, quiet);
    if (ok) mru_->Add(name);
    return ok;
}

bool TMainForm::CloseEditor(TEditorForm* form) {
    if (!form || mainTabControl_->indexOf(form) < 0) return false;
    if (form->GetModified()) {
        mainTabControl_->setCurrentWidget(form);
        const int answer = Kovra::ResMessageBox(kMsgSaveChanges, {OrUnknown(form->GetFileName(), "untitled")},
                                                Kovra::kMbYesNoCancel | Kovra::kMbIconQuestion);
        if (answer == Kovra::kIdCancel) return false;
        if (answer == Kovra::kIdYes) {
            // An unnamed source asks for a name; a save that does not happen
            // keeps the tab, and the source with it.
            const bool saved =
                form->GetFileName().empty() ? SaveActiveEditorAs(false) : SaveEditor(form, false);
            if (!saved) return false;
        }
    }
    RemoveEditorTab(form);
    return true;
}

bool TMainForm::CloseAll() {
    for (int i = EditorCount() - 1; i >= 0; --i)
        if (TEditorForm* editor = Editor(i)) editor->CloseFile();
    return EditorCount() == 0;
}

void TMainForm::MenuFileClose() {
    ForActive([](TEditorForm* e) { e->CloseFile(); });
}

bool TMainForm::InsertTextInEditor(const std::string& text) {
    TEditorForm* editor = ActiveEditor();
    return editor && !text.empty() && editor->InsertText(text);
}

void TMainForm::SetStatus(const KoStatus& status) {
    actions_.editCut->setEnabled(status.cut);
    actions_.editDelete->setEnabled(status.cut);
    actions_.editCopy->setEnabled(status.copy);
    actions_.editPaste->setEnabled(status.paste);
    actions_.editUndo->setEnabled(status.undo);
    actions_.editRedo->setEnabled(status.redo);
    editorPanels_[0]->setText(KoToQString(status.position));
    editorPanels_[1]->setText(KoToQString(status.modified));
    editorPanels_[2]->setText(KoToQString(status.mode));
}

void TMainForm::UpdateActionStates() {
    KoMainActionInput in;
    in.editorOpen = ActiveEditor() != nullptr;
    in.defFile = !defFile_.empty();
    in.printer = true;  // the print dialog always offers a PDF file
    const KoMainActionStates s = MainActionStates(in);
    KoSrcActions& a = actions_;
    for (QAction* item : {a.fileSave, a.fileSaveAs, a.fileClose, a.fileCloseAll, a.sepSave})
        item->setVisible(s.fileItemsVisible);
    a.filePrint->setEnabled(s.printEnabled);
    a.filePrintSetup->setEnabled(s.setupPrinterEnabled);
    editMenu_->menuAction()->setVisible(s.editMenuVisible);
    searchMenu_->menuAction()->setVisible(s.editMenuVisible);
    compileMenu_->menuAction()->setVisible(s.compilerMenuVisible);
    a.extraOptions->setEnabled(s.optionsEnabled);
    for (QAction* item : {a.buttonSave, a.buttonCut, a.buttonCopy, a.buttonPaste, a.buttonAssist})
        item->setEnabled(s.editButtons);
    a.buttonPrint->setEnabled(s.printEnabled);
    a.buttonCompile->setEnabled(s.compileButton);
}

// --- commands handed to the other windows

void TMainForm::MenuEditAssignTask() {
    if (hooks_.assignTask) hooks_.assignTask();
}

void TMainForm::MenuEditCodeTemplate() {
    // The menu, the tool button and the editor's item never edit the block
    // of a selected tree node: they write a new task.
    RunCodeAssistant(nullptr);
}

void TMainForm::MenuIdentifierWizard() {
    if (hooks_.identifierWizard) hooks_.identifierWizard();
}

void TMainForm::MenuSearchGoTo() {
    TEditorForm* editor = ActiveEditor();
    if (!editor) return;
    std::string value = "1";
    if (!QueryInput(SourceText(kMsgGoToCaption), SourceText(kMsgGoToPrompt), value, this)) return;
    bool number = false;
    const int line = KoToQString(value).trimmed().toInt(&number);
    if (number && line >= 0) editor->GoToLine(line);
}

// --- the project trees

void TMainForm::BuildProjectTrees(bool force) {
    if (defFile_.empty()) return;
    if (!(force ? trees_.Rebuild(defFile_) : trees_.Build(defFile_))) return;
    for (QTreeView* view : views_) {
        view->expandAll();
        view->selectionModel()->clear();
    }
}

QTreeView* TMainForm::CurrentTreeView() const {
    QWidget* page = pageControlSelect_->currentWidget();
    for (QTreeView* view : views_)
        if (view == page) return view;
    return nullptr;
}

Kovra::KoTreeNode* TMainForm::CurrentTreeNode() const {
    QTreeView* view = CurrentTreeView();
    if (!view || !view->selectionModel()->hasSelection()) return nullptr;
    return Kovra::KoTreeItemModel::NodeOf(view->currentIndex());
}

Kovra::KoTreeNode* TMainForm::FindScreenNode(const std::string& name) const {
    return KoSrcEdt::FindScreenNode(trees_, defFile_, name);
}

std::string TMainForm::FindTaskModuleFile(const std::string& task) const {
    return KoSrcEdt::FindTaskModuleFile(trees_, task);
}

void TMainForm::SelectScreen(const std::string& name) {
    QTreeView* view = Screens();
    view->selectionModel()->clear();
    Kovra::KoTreeNode* node = FindScreenNode(name);
    if (!node) return;
    view->setCurrentIndex(models_[0]->IndexOf(node));
    // Without a source open, the module of the screen's first task opens.
    const Kovra::KoTreeNode* first = node->FirstChild();
    if (!ActiveEditor() && KindOf(first) == kImageTask) {
        const std::string file = FindTaskModuleFile(NodeNameOf(first));
        if (!file.empty()) OpenFile(projectDir_ + Kovra::NameOf(file), true);
    }
}

bool TMainForm::OpenModuleAtTask(const std::string& file, const std::string& task) {
    if (file.empty()) return false;
    bool ok = OpenFile(projectDir_ + Kovra::NameOf(file), false);
    if (ok && !task.empty())
        if (TEditorForm* editor = ActiveEditor()) ok = editor->FindTaskDefinition(task);
    return ok;
}

bool TMainForm::JumpToTaskCode(const Kovra::KoTreeNode* node) {
    if (!node) return false;
    if (KindOf(node) != kImageTask) return OpenModuleAtTask({}, {});
    const std::string name = NodeNameOf(node);
    return OpenModuleAtTask(FindTaskModuleFile(name), name);
}

void TMainForm::RunCodeAssistant(const Kovra::KoTreeNode* node) {
    TEditorForm* editor = ActiveEditor();
    if (editor) {
        const bool screen = KindOf(node) == kImageScreen;
        const bool newTask = screen || !node;
        if (hooks_.editorAssistant &&
            hooks_.editorAssistant(editor, screen ? NodeNameOf(node) : std::string(), commandWord_,
                                   newTask)) {
            SaveActiveEditor(false);
            BuildProjectTrees(true);
        }
    }
    commandWord_.clear();
}

void TMainForm::PopupNewTaskClick() {
    TEditorForm* editor = ActiveEditor();
    const Kovra::KoTreeNode* node = CurrentTreeNode();
    if (!editor || KindOf(node) != kImageScreen || !hooks_.editorAssistant) return;
    if (hooks_.editorAssistant(editor, NodeNameOf(node), "", true)) {
        SaveActiveEditor(false);
        BuildProjectTrees(true);
    }
}

void TMainForm::PopupCodeAssistantClick() {
    const Kovra::KoTreeNode* node = CurrentTreeNode();
    if (JumpToTaskCode(node)) RunCodeAssistant(node);
}

bool TMainForm::DeleteAutoTask(const Kovra::KoTreeNode* node) {
    if (KindOf(node) != kImageTask || NodeNameOf(node).empty()) return false;
    // The node goes with the rebuild: what is needed of it is kept first.
    const std::string name = NodeNameOf(node);
    const int image = node->Image();
    const std::string text = node->Text();
    const bool jumped = JumpToTaskCode(node);
    TEditorForm* editor = ActiveEditor();
    switch (DeleteAutoTaskStep(image, text, jumped, editor != nullptr)) {
        case KoSrcDeleteTask::Refuse:
            return false;
        case KoSrcDeleteTask::AskThenEditor: {
            const int answer =
                Kovra::ResMessageBox(kMsgDeleteTask, {name}, Kovra::kMbYesNo | Kovra::kMbIconQuestion);
            if (answer != Kovra::kIdYes || !hooks_.editorDeleteTask || !hooks_.editorDeleteTask(editor, name))
                return false;
            SaveActiveEditor(false);
            BuildProjectTrees(true);
            return true;
        }
        case KoSrcDeleteTask::DefinitionOnly: {
            // A definition file that cannot be written is told, not taken
            // for a deletion.
            const bool removed = RemoveTask(defFile_, FindTaskModule(defFile_, name), name);
            if (!removed) ShowError(kMsgWriteFile, defFile_);
            BuildProjectTrees(true);
            return removed;
        }
    }
    return false;
}

void TMainForm::ShowAssignTaskDialog(const Kovra::KoTreeNode* node) {
    if (defFile_.empty()) return;
    TAssignTaskDialog dialog(this);
    if (KindOf(node) == kImageScreen) dialog.SetInitialScreen(NodeNameOf(node));
    if (KindOf(node) == kImageTask) dialog.SetInitialTask(NodeNameOf(node));
    dialog.SetDefinitionFile(defFile_);
    dialog.exec();
    BuildProjectTrees(true);
}

void TMainForm::SelectDblClick(QTreeView* view) {
    const Kovra::KoTreeNode* node = view->selectionModel()->hasSelection()
                                        ? Kovra::KoTreeItemModel::NodeOf(view->currentIndex())
                                        : nullptr;
    if (!node) return;
    const std::string name = NodeNameOf(node);
    switch (DblClickAction(node->Image(), node->Text())) {
        case KoSrcDblClick::OpenTask:
            OpenModuleAtTask(FindTaskModuleFile(name), name);
            break;
        case KoSrcDblClick::OpenTaskAssistant:
            if (OpenModuleAtTask(FindTaskModuleFile(name), name)) RunCodeAssistant(node);
            break;
        case KoSrcDblClick::OpenModule:
            OpenModuleAtTask(ModuleFileName(node->Image(), node->Text()), {});
            break;
        case KoSrcDblClick::CodeAssistant:
            RunCodeAssistant(node);
            break;
        case KoSrcDblClick::Nothing:
            break;
    }
}

void TMainForm::PopupMenuSelectPopup() {
    const Kovra::KoTreeNode* node = CurrentTreeNode();
    const KoSrcPopupItems items = PopupItems(ImageOf(node), TextOf(node), ActiveEditor() != nullptr);
    popup_.assignTask->setEnabled(items.assignTask);
    popup_.newTask->setEnabled(items.newAutoTask);
    popup_.deleteTask->setEnabled(items.deleteAutoTask);
    popup_.codeAssistant->setEnabled(items.codeAssistant);
    popup_.jumpToCode->setEnabled(items.jumpToCode);
}

TIdentifierWizardDialog* TMainForm::IdentifierWizard() const {
    return wizard_.data();
}

void TMainForm::ShowIdentifierWizard() {
    KoSrcEdt::ShowIdentifierWizard(
        wizard_, [this] { return defFile_; }, this, this);
}

// --- command line

bool TMainForm::ProcessCmdLine(int /*source*/, const Kovra::KoStringList* args) {
    if (!args) return false;
    if (args->Empty()) {
        projectMode_ = false;
        defFile_.clear();
        codeWidth_ = 0;
        UpdateActionStates();
        return false;
    }
    const Kovra::KoSwitchChars switches = Kovra::KoEditorSwitches();
    projectMode_ = Kovra::FindCmdLineSwitch(args, "kovra", switches);
    defFile_ = Kovra::GetCmdLineValue(args, "def", switches);
    commandWord_ = Kovra::GetCmdLineValue(args, "command", switches);
    std::transform(commandWord_.begin(), commandWord_.end(), commandWord_.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    screenName_ = Kovra::GetCmdLineValue(args, "screen", switches);
    defFile_ = Kovra::ExtractLongFileName(defFile_, true);
    projectDir_ = defFile_.empty() ? std::string() : Kovra::FolderOf(defFile_);
    if (!defFile_.empty() && !projectDir_.empty() && hooks_.buildTrees) hooks_.buildTrees();

    for (const Kovra::KoStringList::Item& item : *args) {
        const std::string& arg = item.text;
        if (arg.empty() || switches.test(static_cast<unsigned char>(arg[0]))) continue;
        if (OpenFile(arg, true)) continue;
        const std::string name = ResolveFileName(arg);
        if (!projectMode_) {
            ShowError(kMsgOpenFile, arg);
        } else if (!name.empty() && NameIsTaken(name)) {
            // A source that is there but cannot be loaded is never written
            // over, nor is anything that is no file (a FIFO would hold the
            // window in open(), a device would take the new source).
            ShowError(kMsgOpenFile, name);
        } else if (NewFile(arg, false)) {
            SaveActiveEditor(false);
        }
    }
    if (!defFile_.empty()) codeWidth_ = CodeWidthOfTerminal(ReadProjectDefine(defFile_, 1));
    UpdateActionStates();
    if (!projectMode_) return false;

    if (!screenName_.empty()) {
        pageControlSelect_->setCurrentWidget(Screens());
        if (hooks_.selectScreen) hooks_.selectScreen(screenName_);
        Screens()->setFocus();
    }
    if (const int command = CommandOfWord(commandWord_)) {
        showMinimized();
        QMetaObject::invokeMethod(
            this, [this, command] { HandleCommandMessage(command); }, Qt::QueuedConnection);
    }
    timer_->start();
    return true;
}

void TMainForm::HandleCommandMessage(int command) {
    if (command == kCommandAssist || command == kCommandKey) {
        if (hooks_.codeAssistant) hooks_.codeAssistant(commandWord_);
    } else if (command == kCommandAssign) {
        if (hooks_.assignTask) hooks_.assignTask();
    } else {
        return;
    }
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

// --- the build

void TMainForm::MenuCompileFileClick() {
    TEditorForm* editor = ActiveEditor();
    if (!editor || editor->GetFileName().empty()) return;
    if (editor->GetModified() && !SaveActiveEditor(false)) return;
    editor->CompileFile();
}

void TMainForm::StartShell(const std::vector<std::string>& arguments) {
    if (buildPending_ || shell_) return;
    // The shell beside the program; no search along PATH.
    shellProgram_ = programDir_ + "narv32";
    if (!Kovra::IsRegularFile(shellProgram_)) shellProgram_ = programDir_ + "narv";
    shellArguments_ = arguments;
    buildPending_ = true;
    timer_->start();
}

void TMainForm::TimerTimer() {
    if (buildPending_) {
        buildPending_ = false;
        if (!projectMode_) timer_->stop();
        StarterBeforeStart();
        shell_ = new QProcess(this);
        shell_->setWorkingDirectory(KoToQString(programDir_));
        shell_->setProgram(KoToQString(shellProgram_));
        QStringList arguments;
        for (const std::string& argument : shellArguments_)
            arguments << KoToQString(argument);
        shell_->setArguments(arguments);
        shell_->setStandardInputFile(QProcess::nullDevice());
        shell_->setStandardOutputFile(QProcess::nullDevice());
        shell_->setStandardErrorFile(QProcess::nullDevice());
        connect(shell_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) StarterError();
        });
        connect(shell_, &QProcess::finished, this, [this] { StarterFinished(); });
        shell_->start();
        return;
    }
    // A build that runs is waited for; the window closes at the tick after it.
    if (projectMode_ && !shell_ && frameExists_ && !frameExists_())
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
}

void TMainForm::StarterBeforeStart() {
    if (compileDialog_ || !ActiveEditor()) return;
    message_->clear();
    setEnabled(false);
    compileDialog_ = new TCompileDialog(this);
    compileDialog_->SetFileText(ActiveEditor()->GetFileName());
    // A display only: the dialog has no buttons and closes with the build.
    compileDialog_->show();
}

void TMainForm::EndBuild() {
    delete compileDialog_;
    compileDialog_ = nullptr;
    if (shell_) {
        shell_->disconnect(this);
        shell_->deleteLater();
        shell_ = nullptr;
    }
    if (hooks_.buildTrees) hooks_.buildTrees();
    raise();
    setEnabled(true);
}

void TMainForm::StarterError() {
    EndBuild();
}

void TMainForm::StarterFinished() {
    EndBuild();
    message_->clear();
    readLog_.clear();
    readMakeFile_.clear();
    if (TEditorForm* editor = ActiveEditor()) {
        std::string log;
        if (!editor->GetLogName().empty() && ReadSourceFile(editor->GetLogName(), &log)) {
            readLog_ = editor->GetLogName();
            for (const std::string& argument : shellArguments_)
                if (argument.starts_with("-make=")) readMakeFile_ = argument.substr(6);
            QStringList lines;
            size_t start = 0;
            while (start < log.size()) {
                size_t end = log.find('\n', start);
                if (end == std::string::npos) end = log.size();
                size_t last = end;
                if (last > start && log[last - 1] == '\r') --last;
                lines << KoToQString(std::string_view(log).substr(start, last - start));
                start = end + 1;
            }
            message_->addItems(lines);
        }
    }
    message_->addItem(QStringLiteral("-EOF-"));
}

void TMainForm::MessageDblClick(int row) {
    if (row < 0 || row >= message_->count()) return;
    const XLogInfo info(KoFromQString(message_->item(row)->text()));
    if (!info.file.empty()) {
        OpenFile(MessageSourcePath(info.file, readLog_, readMakeFile_, projectDir_), false);
    }
    if (TEditorForm* editor = ActiveEditor()) editor->HighlightLine(info.line, info.column);
}

// --- window events

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    setWindowTitle(Kovra::KoApplicationTitleOr(windowTitle()));
    QPointer<TMainForm> self(this);
    Kovra::ResSetMessageHandler([self](const std::string& text, unsigned flags) {
        return EditorMessageBox(self.data(), text, flags);
    });
    UpdateActionStates();
    ProcessCmdLine(1, &programArgs_);
    if (hooks_.buildTrees) hooks_.buildTrees();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    timer_->stop();
    if (!CloseAll()) {
        // The close was refused: the environment's frame is watched again.
        if (projectMode_) timer_->start();
        event->ignore();
        return;
    }
    SaveSettings();
    event->accept();
}

}  // namespace KoSrcEdt
