/*
 * Shows KoAssignTaskModel's screen and task lists as check lists and sends every user change
 * (ticks, current row, mode box, Mark All) to the model, then redraws the widgets from it with
 * ShowModel. showing_ is set while the widgets are being updated, so the signals they emit then
 * are not taken as clicks. The lists are filled once, on the first show, from the definition file,
 * and the model's mode decides which pane stands on the left. Closing through reject asks to save
 * when the model is modified, and done always stops the status clock and writes the window place
 * and splitter.
 */
#include "editors/source/qt/kosrcassigndialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "components/kolockkeys.h"
#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/common/qt/kosettings.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrcsettings.h"

namespace KoSrcEdt {

namespace {

// Where the dialog keeps its place and its splitter.
constexpr KoSrcWindowKeys kAssignTaskPlace{"AssignTaskDialog", "AssignTaskSplitPanel"};

QString Text(int id) {
    return KoToQString(SourceText(id));
}

// A one-section header over a list.
QLabel* NewHeader(QWidget* parent) {
    auto* header = new QLabel(parent);
    header->setFrameShape(QFrame::StyledPanel);
    header->setFrameShadow(QFrame::Raised);
    header->setMargin(2);
    return header;
}

// Single selection keeps the current row equal to the model's one selected index, and the custom
// menu policy lets the dialog offer Mark All and Unmark All through customContextMenuRequested.
QListWidget* NewList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

// The pane is made without a parent; the splitter takes it over when the constructor adds it.
QWidget* NewPane(QLabel* header, QListWidget* list) {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(list);
    return pane;
}

}  // namespace

// The widgets are built first and connected next; captions and the stored place come last because
// they use the finished widgets. The lists stay empty until the first show.
TAssignTaskDialog::TAssignTaskDialog(QWidget* parent)
    : QDialog(parent), lockKeys_(std::make_unique<Kovra::KoLockKeyReader>()) {
    setObjectName("AssignTaskDialog");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(4, 4, 4, 0);
    buttonSave_ = new QToolButton(this);
    buttonSave_->setObjectName("ButtonSave");
    buttonSave_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    buttonExit_ = new QToolButton(this);
    buttonExit_->setObjectName("ButtonExit");
    buttonExit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    assign_ = new QComboBox(this);
    assign_->setObjectName("Assign");
    assign_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    tools->addWidget(buttonSave_);
    tools->addWidget(buttonExit_);
    tools->addWidget(assign_);
    tools->addStretch();
    layout->addLayout(tools);

    screenHeader_ = NewHeader(this);
    taskHeader_ = NewHeader(this);
    screenList_ = NewList(this);
    screenList_->setObjectName("ScreenList");
    taskList_ = NewList(this);
    taskList_->setObjectName("TaskList");
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName("AssignSplitterPanel");
    splitter_->setChildrenCollapsible(false);
    screenPane_ = NewPane(screenHeader_, screenList_);
    taskPane_ = NewPane(taskHeader_, taskList_);
    splitter_->addWidget(screenPane_);
    splitter_->addWidget(taskPane_);
    layout->addWidget(splitter_, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    // The first label, the date and time, gets stretch 1 and takes the spare width; the three lock
    // key labels keep their natural width.
    for (QLabel*& label : statusLabels_) {
        label = new QLabel(statusBar_);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        statusBar_->addPermanentWidget(label, label == statusLabels_[0] ? 1 : 0);
    }
    layout->addWidget(statusBar_);
    // The clock ticks once a second while the dialog is open: showEvent starts it and done stops
    // it.
    statusTimer_ = new QTimer(this);
    statusTimer_->setInterval(1000);
    connect(statusTimer_, &QTimer::timeout, this, [this] { UpdateStatus(); });

    connect(buttonSave_, &QToolButton::clicked, this, [this] { ButtonSaveClick(); });
    connect(buttonExit_, &QToolButton::clicked, this, [this] { close(); });
    // Header texts are fitted to the list widths, so they are recomputed whenever the splitter
    // moves.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { UpdateHeaders(); });
    connect(assign_, &QComboBox::activated, this, [this](int mode) { AssignChange(mode); });
    for (QListWidget* list : {screenList_, taskList_}) {
        connect(list, &QListWidget::itemChanged, this,
                [this, list](QListWidgetItem* item) { ItemChanged(list, item); });
        // Row changes that ShowModel makes itself arrive with showing_ set and are not written
        // back, so only the user's choice moves the model's selection.
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (!showing_) ListOf(list).selected = row;
        });
        connect(list, &QListWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ShowContextMenu(list, at); });
    }
    SetCaptions();
    RestoreSettings();
}

TAssignTaskDialog::~TAssignTaskDialog() = default;

void TAssignTaskDialog::SetCaptions() {
    setWindowTitle(Text(kStrAssignCaption));
    buttonSave_->setToolTip(Text(kStrHintSaveChanges));
    buttonExit_->setToolTip(Text(kStrHintCloseDialog));
    assign_->setToolTip(Text(kStrHintMode));
    screenList_->setToolTip(Text(kStrHintScreens));
    taskList_->setToolTip(Text(kStrHintTasks));
    screenHeader_->setText(Text(kStrScreens));
    taskHeader_->setText(Text(kStrTasks));
}

void TAssignTaskDialog::RestoreSettings() {
    // The default size is set before the stored place is applied; the default split of 238 and 238
    // halves the default width of 476.
    resize(476, 276);
    const KoSrcWindowSettings place = KoSrcWindowSettings::Read(kAssignTaskPlace);
    Kovra::KoPlaceWidget(this, place.geometry);
    Kovra::KoPlaceSplitter(splitter_, place.split, {238, 238});
}

void TAssignTaskDialog::SaveSettings() const {
    KoSrcWindowSettings{saveGeometry(), splitter_->saveState()}.Write(kAssignTaskPlace);
}

void TAssignTaskDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The status is refreshed and the clock started on every show, but the lists are filled only
    // on the first one.
    UpdateStatus();
    statusTimer_->start();
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TAssignTaskDialog::FormShow() {
    // Without a definition file the lists stay empty and the mode box has no items.
    if (definitionFile_.empty()) return;
    model_.Load(definitionFile_);
    // Setting the check state of new items emits itemChanged; showing_ keeps those signals from
    // reaching the model as ticks.
    showing_ = true;
    for (QListWidget* list : {screenList_, taskList_}) {
        list->clear();
        for (const std::string& name : ListOf(list).items) {
            auto* item = new QListWidgetItem(KoToQString(name), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    assign_->clear();
    assign_->addItem(Text(kStrSelectScreen));
    assign_->addItem(Text(kStrSelectTask));
    assign_->setCurrentIndex(0);
    showing_ = false;
    // A preselected screen wins over a task. A task first switches the model to mode 1 and moves
    // the task pane to the left, and only then is preselected.
    if (!initialScreen_.empty()) {
        model_.Preselect(model_.Screens(), initialScreen_);
    } else if (!initialTask_.empty()) {
        model_.SetMode(1);
        // Setting the index from code does not emit activated, so AssignChange does not run and
        // PlacePanes is called here directly.
        assign_->setCurrentIndex(1);
        PlacePanes();
        model_.Preselect(model_.Tasks(), initialTask_);
    }
    ShowModel();
}

// Any list other than screenList_ maps to the task list.
KoAssignList& TAssignTaskDialog::ListOf(QListWidget* list) {
    return list == screenList_ ? model_.Screens() : model_.Tasks();
}

void TAssignTaskDialog::ItemChanged(QListWidget* list, QListWidgetItem* item) {
    if (showing_) return;
    // An item's row in its widget is its index in the model's list, because FormShow fills both in
    // the same order.
    model_.Tick(ListOf(list), list->row(item), item->checkState() == Qt::Checked);
    ShowModel();
}

void TAssignTaskDialog::ShowModel() {
    showing_ = true;
    int which = 0;
    for (QListWidget* list : {screenList_, taskList_}) {
        const KoAssignList& model = ListOf(list);
        // Only rows present in both the widget and the model's ticks are touched, so lists of
        // different lengths never index past either.
        for (int i = 0; i < list->count() && i < static_cast<int>(model.ticked.size()); ++i) {
            list->item(i)->setCheckState(model.ticked[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
        }
        if (model.selected >= 0 && model.selected < list->count()) list->setCurrentRow(model.selected);
        // Scrolling happens only when the model's top item differs from the last one scrolled to,
        // so the user's own scrolling survives later redraws. shownTop_ starts at -1, so the first
        // redraw with top 0 scrolls, and a second redraw with top 0 does not.
        if (model.top != shownTop_[which] && model.top < list->count()) {
            list->scrollToItem(list->item(model.top), QAbstractItemView::PositionAtTop);
            shownTop_[which] = model.top;
        }
        // which is 0 for the screen list and 1 for the task list, the same order as shownTop_.
        ++which;
    }
    showing_ = false;
    UpdateHeaders();
}

void TAssignTaskDialog::UpdateHeaders() {
    for (QListWidget* list : {screenList_, taskList_}) {
        QLabel* header = list == screenList_ ? screenHeader_ : taskHeader_;
        const QFontMetrics metrics(header->font());
        // The model receives each list's pixel width and a function that measures a text in that
        // header's font, and it returns the header text to show.
        const KoTextWidth width = [&metrics](const std::string& text) {
            return metrics.horizontalAdvance(KoToQString(text));
        };
        header->setText(KoToQString(model_.Header(ListOf(list), list->width(), width)));
    }
}

void TAssignTaskDialog::PlacePanes() {
    const QList<int> sizes = splitter_->sizes();
    // Mode 0 puts the screen pane on the left; any other mode puts the task pane there.
    QWidget* left = model_.Mode() == 0 ? screenPane_ : taskPane_;
    if (splitter_->widget(0) == left) return;
    splitter_->insertWidget(0, left);
    // The sizes are swapped so that each pane keeps its width as it changes sides. For example,
    // screens 300 and tasks 176 become tasks 176 on the left and screens 300 on the right.
    if (sizes.size() == 2) splitter_->setSizes({sizes[1], sizes[0]});
}

void TAssignTaskDialog::AssignChange(int mode) {
    model_.SetMode(mode);
    // The model may end up in another mode than the one asked for; the box is then set to the
    // model's mode, provided it has an entry for it.
    if (assign_->currentIndex() != model_.Mode() && assign_->count() > model_.Mode())
        assign_->setCurrentIndex(model_.Mode());
    PlacePanes();
    ShowModel();
}

void TAssignTaskDialog::MarkAll(QListWidget* list, bool tick) {
    model_.TickAll(ListOf(list), tick);
    ShowModel();
}

void TAssignTaskDialog::ShowContextMenu(QListWidget* list, const QPoint& at) {
    QMenu menu(this);
    // Both actions tick or untick the whole model list through MarkAll and then redraw it; the
    // widgets are never changed directly.
    menu.addAction(Text(kStrMarkAll), this, [this, list] { MarkAll(list, true); });
    menu.addAction(Text(kStrUnmarkAll), this, [this, list] { MarkAll(list, false); });
    menu.exec(list->viewport()->mapToGlobal(at));
}

// Without a definition file nothing is written and the dialog stays open. accept closes through
// done without the save question.
bool TAssignTaskDialog::ButtonSaveClick() {
    if (definitionFile_.empty()) return false;
    if (!model_.Save(definitionFile_)) {
        Kovra::ResMessageBox(SourceFormat(kMsgWriteFile, definitionFile_),
                             Kovra::kMbOk | Kovra::kMbIconError);
        return false;
    }
    accept();
    return true;
}

// Yes closes only when the save succeeds; a failed write shows the error and keeps the dialog
// open. No closes and drops the changes. Cancel, or any other answer, keeps the dialog open.
bool TAssignTaskDialog::CloseQuery() {
    if (!model_.Modified()) return true;
    switch (Kovra::ResMessageBox(SourceText(kMsgSaveAssignments),
                                 Kovra::kMbYesNoCancel | Kovra::kMbIconQuestion)) {
        case Kovra::kIdYes:
            if (!model_.Save(definitionFile_)) {
                Kovra::ResMessageBox(SourceFormat(kMsgWriteFile, definitionFile_),
                                     Kovra::kMbOk | Kovra::kMbIconError);
                return false;
            }
            return true;
        case Kovra::kIdNo:
            return true;
        default:
            return false;
    }
}

// Escape, the close button and the window's close box all end here through QDialog, so every one
// of them asks about unsaved changes.
void TAssignTaskDialog::reject() {
    if (CloseQuery()) QDialog::reject();
}

// Every way out, accept or reject, passes here, so the place is saved and the clock stopped just
// once per close.
void TAssignTaskDialog::done(int result) {
    statusTimer_->stop();
    SaveSettings();
    QDialog::done(result);
}

void TAssignTaskDialog::UpdateStatus() {
    statusLabels_[0]->setText(QDateTime::currentDateTime().toString("dd/MM/yy hh:mm:ss"));
    // Only an X display tells the lock keys; elsewhere the panels show no state.
    const std::optional<Kovra::KoLockKeys> keys =
        QGuiApplication::platformName() == "xcb" ? lockKeys_->Read() : std::nullopt;
    // Without a key state each label shows only its name; with one it also shows On or Off.
    const auto state = [&keys](const char* name, bool on) {
        QString text = QString::fromLatin1(name);
        if (keys) text += on ? " On" : " Off";
        return text;
    };
    statusLabels_[1]->setText(state("Num:", keys && keys->num));
    statusLabels_[2]->setText(state("Scroll:", keys && keys->scroll));
    statusLabels_[3]->setText(state("Caps:", keys && keys->caps));
}

}  // namespace KoSrcEdt
