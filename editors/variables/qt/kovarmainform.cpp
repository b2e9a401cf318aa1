// The main window: construction, layout, settings, status bar and its own
// events. Its actions are in kovarmainformactions.cpp, the command line in
// kovarmainformcommand.cpp, the pages and views in kovarmainformview.cpp,
// tree editing in kovarmainformtree.cpp.
#include "editors/variables/qt/kovarmainform.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "components/kolockkeys.h"
#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "components/qt/koqtui.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/kosettings.h"
#include "editors/common/qt/kostatuspanels.h"
#include "editors/common/qt/kotreeview.h"
#include "editors/common/qt/kowindowlayout.h"
#include "editors/variables/qt/kovarclipqt.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarpages.h"
#include "editors/variables/qt/kovarprintcommand.h"
#include "editors/variables/qt/kovarsearchdialog.h"
#include "editors/variables/qt/kovartreemodel.h"

namespace KoVarEdt {

namespace {

// Loads the resource string `id` and converts it to a QString.
QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

// The settings key of a list: the group, then the key with "\" as "/".
QString ListKey(const std::string& key) {
    // Example: key "Recent\Files" becomes "MainForm.MRUList/Recent/Files"; QSettings splits groups
    // at "/", so the backslashes are turned into group separators.
    std::string path = key;
    std::replace(path.begin(), path.end(), '\\', '/');
    return QStringLiteral("MainForm.MRUList/") + QString::fromStdString(path);
}

}  // namespace

// --- settings

KoVarListSettings KoVarListSettings::Read(const std::string& key) {
    // A key with no stored value reads as an empty list.
    return {Kovra::KoOpenSettings(KoEditorKind::Variables)->value(ListKey(key)).toStringList()};
}

void KoVarListSettings::Write(const std::string& key) const {
    Kovra::KoOpenSettings(KoEditorKind::Variables)->setValue(ListKey(key), values);
}

std::vector<std::string> KoQtVarSettings::ReadList(const std::string& key) const {
    std::vector<std::string> values;
    // Values go through QFile::encodeName here and QFile::decodeName in WriteList, so file names
    // take the same local 8-bit encoding both ways.
    for (const QString& value : KoVarListSettings::Read(key).values)
        values.push_back(QFile::encodeName(value).toStdString());
    return values;
}

void KoQtVarSettings::WriteList(const std::string& key, const std::vector<std::string>& values) {
    KoVarListSettings list;
    for (const std::string& value : values)
        list.values.push_back(QFile::decodeName(QByteArray::fromStdString(value)));
    list.Write(key);
}

// --- construction

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent),
      doc_(this),
      dialogs_(DefaultVarDialogs()),
      clipboard_(std::make_unique<KoQtVarClipboard>()),
      lockKeys_(std::make_unique<Kovra::KoLockKeyReader>()),
      printer_(std::make_unique<QPrinter>()) {
    // settings_ is declared before doc_, so it is already constructed when the document receives
    // its address.
    doc_.SetSettings(&settings_);
    // The print command gets callbacks, not objects: each lambda reads dialogs_ and printer_ when
    // it is called, so a replaced dialog set is used from then on.
    printCommand_ = std::make_unique<TPrintCommand>(
        KoPrintPorts{[this](QWidget* parent) { return dialogs_.printOptions(parent); },
                     [this] { return printer_.get(); }});
    // After the find command, its search text is kept as the window's search text.
    hooks_.find = [this] {
        FindCommand(doc_, searchSettings_, SearchDialogOn(this));
        SetSearchText(searchSettings_.text);
    };
    hooks_.findNext = [this] { SearchNextCommand(doc_, searchSettings_); };
    hooks_.print = [this] { PrintCommand(); };
    setWindowTitle(Text(kStrCaption));
    CreateActions();
    CreateLayout();

    // The watch's condition is read on each check, so it acts only while environment_ is true.
    closeWatch_ = new KoFrameWatch(this, KoEditorProfileOf(KoEditorKind::Variables).watchMs);
    closeWatch_->SetCondition([this] { return environment_; });

    infoTimer_ = new QTimer(this);
    // The panels refresh every 1000 ms; the direct call below fills them before the first tick.
    infoTimer_->setInterval(1000);
    connect(infoTimer_, &QTimer::timeout, this, [this] { UpdateInfoLabels(); });
    infoTimer_->start();
    UpdateInfoLabels();

    // Action states are computed again whenever the system clipboard's data changes.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateActionStates(); });
    RestoreSettings();
    SetPageFactory(MakeVarEditorPage);
    ConnectTreeEditing();
    // Computed last, once the layout, settings, page factory and tree editing are all in place.
    UpdateActionStates();
}

TMainForm::~TMainForm() {
    // Unbinding first keeps application activation from reaching the document during teardown.
    BindActivation(false);
    // The pages and the views point into the document; they go first.
    for (int i = EditorCount() - 1; i >= 0; --i)
        delete Editor(i);
    // The models have no parent and are freed here; each view drops its event filter and its model
    // before that model is deleted.
    for (size_t i = 0; i < views_.size(); ++i) {
        views_[i]->viewport()->removeEventFilter(this);
        views_[i]->setModel(nullptr);
        delete models_[i];
        models_[i] = nullptr;
    }
    // The document's view pointer is cleared only after every page, view and model is gone.
    doc_.SetView(nullptr);
}

void TMainForm::CreateLayout() {
    pageControlSelect_ = new QTabWidget(this);
    pageControlSelect_->setObjectName("PageControlSelect");
    pageControlSelect_->setTabPosition(QTabWidget::South);
    // All four view tabs stay in sight: the pane is never narrower than they are.
    pageControlSelect_->setUsesScrollButtons(false);
    // Both tables are indexed by KoTreeView value, so their order must match it; tab i shows view
    // i.
    const int tabTexts[kTreeViewCount] = {kStrTabGroup, kStrTabScreen, kStrTabVariable, kStrTabText};
    const char* names[kTreeViewCount] = {"Groups", "Screens", "Variables", "Texts"};
    for (int i = 0; i < kTreeViewCount; ++i) {
        const auto tv = static_cast<KoTreeView>(i);
        auto* view = new QTreeView(this);
        view->setObjectName(names[i]);
        // Created without a parent; the destructor deletes it.
        auto* model = new KoVarTreeModel(&doc_.Tree(tv));
        Kovra::KoSetUpTreeView(view, model);
        view->setIndentation(19);
        // A mouse press moves the current node before the selection follows:
        // the actions are updated on both.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { UpdateActionStates(); });
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { UpdateActionStates(); });
        // The window's eventFilter receives the mouse events of each tree's viewport; the
        // destructor removes the filter again.
        view->viewport()->installEventFilter(this);
        views_[static_cast<size_t>(i)] = view;
        models_[static_cast<size_t>(i)] = model;
        pageControlSelect_->addTab(view, Text(tabTexts[i]));
    }
    // The tab change runs under Run, so a failure is shown as an error text instead of leaving the
    // signal handler.
    connect(pageControlSelect_, &QTabWidget::currentChanged, this,
            [this](int index) { Run([this, index] { PageControlSelectChange(index); }); });

    mainTabControl_ = new QTabWidget(this);
    mainTabControl_->setObjectName("MainTabControl");
    mainTabControl_->setDocumentMode(true);
    connect(mainTabControl_, &QTabWidget::currentChanged, this, [this] { UpdateActionStates(); });

    messages_ = new QListWidget(this);
    messages_->setObjectName("Message");
    QFont font(QString::fromLatin1("Courier New"));
    // The TypeWriter hint lets a monospace font stand in where Courier New is missing.
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    messages_->setFont(font);
    messages_->setUniformItemSizes(true);
    // Extended selection lets several messages be selected, which SelectedMessages reports.
    messages_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    messages_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(messages_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { messagesMenu_->popup(messages_->viewport()->mapToGlobal(at)); });
    connect(messages_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The document addresses messages by row, so the item is turned into its row before the
        // command runs.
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
    // Extra width goes to the editor pages; the tree pane keeps its width when the window grows.
    horizontalSplit_->setStretchFactor(1, 1);
    verticalSplit_ = new QSplitter(Qt::Vertical, this);
    verticalSplit_->setObjectName("MainSplitPanel");
    verticalSplit_->addWidget(horizontalSplit_);
    verticalSplit_->addWidget(pageControlOutput_);
    // Extra height goes to the upper split; the output pane keeps its height.
    verticalSplit_->setStretchFactor(0, 1);
    setCentralWidget(verticalSplit_);

    // Four panels, added as permanent widgets so status messages never cover them.
    for (size_t i = 0; i < infoLabels_.size(); ++i) {
        infoLabels_[i] = new QLabel(this);
        infoLabels_[i]->setFrameShape(QFrame::Panel);
        infoLabels_[i]->setFrameShadow(QFrame::Sunken);
        infoLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusBar()->addPermanentWidget(infoLabels_[i]);
    }
}

void TMainForm::RestoreSettings() {
    // Defaults are set before the saved layout is applied: 168 + 533 = 701 fills the width and 345
    // + 101 = 446 fills the height.
    resize(701, 446);
    horizontalSplit_->setSizes({168, 533});
    verticalSplit_->setSizes({345, 101});
    Kovra::KoRestoreWindowLayout(this, horizontalSplit_, verticalSplit_, KoEditorKind::Variables);
}

void TMainForm::SaveSettings() const {
    Kovra::KoSaveWindowLayout(this, horizontalSplit_, verticalSplit_, KoEditorKind::Variables);
}

void TMainForm::Run(const std::function<void()>& command) {
    // Errors of the command are passed to KoShowError as text.
    KoEditorGuard([](const std::string& text) { Kovra::KoShowError(text); }, command);
}

// --- status bar

void TMainForm::UpdateInfoLabels() {
    // Four texts, one for each label in infoLabels_.
    const std::array<QString, 4> texts = Kovra::KoStatusPanelTexts(*lockKeys_);
    for (size_t i = 0; i < texts.size(); ++i)
        infoLabels_[i]->setText(texts[i]);
}

// --- window events

void TMainForm::BindActivation(bool bind) {
    // A previous connection is dropped first, so binding twice leaves one connection and unbinding
    // leaves none.
    if (activation_) QObject::disconnect(activation_);
    activation_ = {};
    if (!bind) return;
    activation_ =
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // Only the Active and Inactive states are handled; other application states are
            // ignored.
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
    // The rest runs on the first show only; later shows, such as after a restore, skip it.
    if (shown_) return;
    shown_ = true;
    setWindowTitle(Kovra::KoApplicationTitleOr(windowTitle()));
    // The program's own arguments are handled as source 1, once the window is visible.
    Run([this] { ProcessCmdLine(1, &programArgs_); });
    UpdateActionStates();
    // Activation is bound only after the command line is handled, so startup work gets no
    // activation calls from the document.
    BindActivation(true);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The watch stops while the close is decided and restarts only if the close is refused in
    // environment mode with a watch wanted.
    closeWatch_->Stop();
    bool close = false;
    // close starts false, so a query that does not finish leaves the window open.
    Run([this, &close] { close = doc_.CloseQuery(); });
    if (close) {
        BindActivation(false);
        // The layout is saved only for an accepted close.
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
