/*
 * Builds the source editor's main window and drives its startup and shutdown. The constructor
 * creates the actions, the layout, two one-second timers and the hooks that tie the project trees
 * and the code assistant to the window, then reads the saved place. On the first show, showEvent
 * passes the program's own arguments to ProcessCmdLine. That sets project mode, the definition
 * file and its folder, and opens or creates the named sources; for a command of the environment it
 * minimizes the window and queues HandleCommandMessage, which then queues the close. closeEvent
 * writes the window's place only after every tab has closed, and the destructor frees the tree
 * models and ends a running shell.
 */
#include "editors/source/qt/kosrcmainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "components/kocmdline.h"
#include "components/kofilefuncs.h"
#include "components/kolockkeys.h"
#include "components/qt/komrulist.h"
#include "components/qt/koqtui.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/qt/kocommandrun.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/kosettings.h"
#include "editors/common/qt/kostatuspanels.h"
#include "editors/common/qt/kotreemodel.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrcfile.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainformtexts.h"
#include "editors/source/qt/kosrcsettings.h"
#include "editors/source/qt/kosrcwizarddialog.h"
#include "support/textfile.h"

namespace KoSrcEdt {

namespace {

// Where the window keeps its place and its splitter.
constexpr KoSrcWindowKeys kMainPlace{"MainForm", "MainSplitPanel"};

}  // namespace

// --- construction

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), lockKeys_(std::make_unique<Kovra::KoLockKeyReader>()) {
    // The trailing slash lets file names be appended directly; SetProgramDir keeps the same form.
    programDir_ = KoFromQString(QCoreApplication::applicationDirPath()) + "/";
    frameExists_ = [] { return KoEnvironmentFrame::Exists(); };
    setWindowTitle(QString::fromLatin1(KoEditorProfileOf(KoEditorKind::Source).title));
    CreateActions();
    CreateLayout();
    // Created stopped: ProcessCmdLine starts it only in project mode, and closeEvent stops it
    // while tabs close.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
    // Runs from construction on, refreshing the lock-key labels every second.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { UpdateInfoLabels(); });
    clock_->start();
    UpdateInfoLabels();
    // Coming back to the program checks the active source's date on disk.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Skipped while the window is disabled.
        if (state == Qt::ApplicationActive && isEnabled())
            if (TEditorForm* editor = ActiveEditor()) editor->FormActivate();
    });
    LoadSettings();
    UpdateActionStates();
    // Each hook defaults to the window's own method and can be replaced through Hooks().
    hooks_.buildTrees = [this] { BuildProjectTrees(); };
    hooks_.selectScreen = [this](const std::string& screen) { SelectScreen(screen); };
    hooks_.assignTask = [this] { ShowAssignTaskDialog(CurrentTreeNode()); };
    hooks_.codeAssistant = [this](const std::string&) { RunCodeAssistant(CurrentTreeNode()); };
    hooks_.identifierWizard = [this] { ShowIdentifierWizard(); };
    // A null editor gives false instead of a call through it.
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
    // Disconnecting first keeps the process's signals from reaching a window being destroyed; the
    // wait is bounded at 5000 ms.
    if (shell_) {
        shell_->disconnect(this);
        shell_->kill();
        shell_->waitForFinished(5000);
    }
}

void TMainForm::SetSaveAsQuery(std::function<std::string(const std::string& current)> query) {
    // An empty name, or a null query, stands for Cancel and becomes nullopt.
    dialogs_.chooseSaveName = [query = std::move(query)](
                                  QWidget*, const std::string& current) -> std::optional<std::string> {
        std::string name = query ? query(current) : std::string();
        if (name.empty()) return std::nullopt;
        return name;
    };
}

void TMainForm::SetProgramDir(const std::string& dir) {
    // "/opt/k" becomes "/opt/k/", while "/opt/k/" and "" stay as given; every open editor then
    // gets the same folder.
    programDir_ = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (int i = 0; i < EditorCount(); ++i)
        Editor(i)->SetProgramDir(programDir_);
}

void TMainForm::CreateLayout() {
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("MainSplitterPanel"));

    CreateTreeViews();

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
    // Three panels: the first two are at least 100 pixels wide, and the third takes the rest
    // (stretch 1).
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
        // Through Run, an exception from the jump becomes one error message instead of leaving the
        // slot.
        Run([this, row] { MessageDblClick(row); });
    });
    output->addTab(message_, Text(kStrTabMessages));
    setCentralWidget(splitter_);

    // The first label has no caption; the four texts of KoStatusPanelTexts fill the labels by
    // index.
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
    const KoSrcWindowSettings place = KoSrcWindowSettings::Read(kMainPlace);
    // This size stays whenever the saved geometry does not replace it.
    resize(900, 700);
    Kovra::KoPlaceWidget(this, place.geometry);
    Kovra::KoPlaceSplitter(splitter_, place.split, {168, 177, 160});
}

void TMainForm::SaveSettings() const {
    KoSrcWindowSettings{saveGeometry(), splitter_->saveState()}.Write(kMainPlace);
}

// --- command line

bool TMainForm::ProcessCmdLine(int source, const Kovra::KoStringList* args) {
    // A null list changes nothing.
    if (!args) return false;
    // An empty command line leaves project mode, drops the definition file and sets the code width
    // to 0.
    if (args->Empty()) {
        projectMode_ = false;
        defFile_.clear();
        codeWidth_ = 0;
        UpdateActionStates();
        return false;
    }
    const Kovra::KoSwitchChars switches = Kovra::KoEditorSwitches();
    projectMode_ = Kovra::FindCmdLineSwitch(args, "kovra", switches);
    const std::string defArgument = Kovra::GetCmdLineValue(args, "def", switches);
    commandWord_ = Kovra::GetCmdLineValue(args, "command", switches);
    // Only ASCII a–z are uppercased, so "assist" and "ASSIST" name the same command; other bytes
    // stay as they are.
    std::transform(commandWord_.begin(), commandWord_.end(), commandWord_.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    screenName_ = Kovra::GetCmdLineValue(args, "screen", switches);
    // Outside project mode any command word gives 0, so no command runs.
    const int command = projectMode_ ? CommandOfWord(commandWord_) : 0;
    std::optional<KoCommandRun> run;
    // A command run is set up only for the program's own command line (source 1) with a real
    // command.
    if (commandRun_ && source == 1 && command != 0) run.emplace();
    defFile_ = Kovra::ExtractLongFileName(defArgument, true);
    // Only a file is a definition file: a FIFO would hold the window in open().
    if (!defFile_.empty() && !KoIsRegularFile(defFile_)) defFile_.clear();
    projectDir_ = defFile_.empty() ? std::string() : Kovra::FolderOf(defFile_);
    if (run && !defArgument.empty() && defFile_.empty()) {
        // A command on a project that cannot be read creates nothing.
        ShowError(kMsgOpenFile, defArgument);
        KoCommandRun::Fail();
        return true;
    }
    if (!defFile_.empty() && !projectDir_.empty() && hooks_.buildTrees) hooks_.buildTrees();

    for (const Kovra::KoStringList::Item& item : *args) {
        const std::string& arg = item.text;
        // Switches were read above; an argument starting with a switch character is no file name.
        if (arg.empty() || switches.test(static_cast<unsigned char>(arg[0]))) continue;
        // A source that opens is done. Outside project mode a failure is an error; in project mode
        // a new source is created and saved at once.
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
        // Once the run has reported a line, the remaining arguments are not tried.
        if (run && run->Lines() > 0) break;
    }
    // The code width comes from the definition file's first define, read only when a definition
    // file is known.
    if (!defFile_.empty()) codeWidth_ = CodeWidthOfTerminal(ReadProjectDefine(defFile_, 1));
    UpdateActionStates();
    if (run && run->Lines() > 0) {
        // The command's source could not be had: the run ends with status 1.
        KoCommandRun::Fail();
        return true;
    }
    // Outside project mode the watch timer is never started.
    if (!projectMode_) return false;

    if (!screenName_.empty()) {
        pageControlSelect_->setCurrentWidget(Screens());
        if (hooks_.selectScreen) hooks_.selectScreen(screenName_);
        Screens()->setFocus();
    }
    if (command != 0) {
        // The command is queued so that it runs after this call, and the showEvent that made it,
        // have returned.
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
        // Any other command leaves the window open.
        return;
    }
    // ASSIST, KEY and ASSIGN end the program's window once their dialog is done, queued behind the
    // current event.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

// --- window events

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as restoring from minimized, do not handle the command line again.
    if (shown_) return;
    shown_ = true;
    setWindowTitle(Kovra::KoApplicationTitleOr(windowTitle()));
    UpdateActionStates();
    ProcessCmdLine(1, &programArgs_);
    // Builds the trees even when the command line named no definition file; the hook itself
    // decides what to build.
    if (hooks_.buildTrees) hooks_.buildTrees();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The window is brought up so that whatever CloseAll asks about modified sources appears over
    // it.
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
    // The place is written only for an accepted close.
    SaveSettings();
    event->accept();
}

}  // namespace KoSrcEdt
