/*
 * Builds the capture dialog and its two option dialogs, and runs a screen capture from them. The
 * constructor makes one page for each CaptureTabs() entry and one radio group for every page
 * except Options. Each group is stored at its tab's enum value, so CurrentTab, RadioGroup and
 * ChooseCapture all depend on the page order matching that enum. Capture turns the checked radio
 * and the Hide Application box into a choice, shows the keys, and hides the program's windows
 * while CaptureScreen runs. It then keeps the converted picture, which RunCaptureCommand passes on
 * after OK.
 */
#include "editors/bitmap/qt/kobmpdlgcapture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>
#include <utility>
#include <vector>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "editors/bitmap/qt/kobmpcaptureoverlay.h"

namespace KoBmpEdt {

namespace {

// Capture strings are read as Latin-1, so each byte becomes one character and no UTF-8 decoding
// takes place.
QString Text(int id) {
    return QString::fromLatin1(CaptureText(id).c_str());
}

// A caption of a button text: without "&" and the trailing " ...".
QString Caption(int id) {
    QString text = Text(id).remove('&');
    // Chops one character per pass while the text ends in a dot or a space, so the whole run goes;
    // a made-up "Area &Options ..." becomes "Area Options".
    while (text.endsWith('.') || text.endsWith(' '))
        text.chop(1);
    return text;
}

// A group box of radio buttons, none checked; the group keeps them.
QGroupBox* RadioBox(QWidget* parent, int groupId, const std::vector<int>& itemIds, QButtonGroup* group) {
    auto* box = new QGroupBox(Text(groupId), parent);
    auto* layout = new QVBoxLayout(box);
    // Each radio's id in the group is its position in itemIds, so checkedId() and button(i) work
    // in item indices, and -1 means nothing is checked.
    for (size_t i = 0; i < itemIds.size(); ++i) {
        auto* radio = new QRadioButton(Text(itemIds[i]), box);
        group->addButton(radio, static_cast<int>(i));
        layout->addWidget(radio);
    }
    layout->addStretch();
    return box;
}

// Keeps the order of CaptureTabOf(tab).items, so a radio id built from this list is also an index
// into those items.
std::vector<int> ItemIds(CaptureTab tab) {
    std::vector<int> ids;
    for (const CaptureItem& item : CaptureTabOf(tab).items)
        ids.push_back(item.textId);
    return ids;
}

// Minimises the program's windows while it lives and gives each its state
// back afterwards.
class ApplicationHider {
public:
    explicit ApplicationHider(bool hide) {
        // With hide false the list stays empty, so neither the wait below nor the restore in the
        // destructor does anything.
        if (!hide) return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Hidden windows, popups and tool tips are left alone; every other window is recorded
            // with its current state so the destructor can restore exactly that state.
            if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
            windows_.emplace_back(w, w->windowState());
            // The minimised flag is ORed into the old state, so flags such as maximised are kept
            // alongside it.
            w->setWindowState(w->windowState() | Qt::WindowMinimized);
        }
        // A window manager takes the windows off the screen on its own time;
        // the shot waits for that, a second at most (without one they stay).
        QDeadlineTimer deadline(1000);
        for (;;) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            bool shown = false;
            for (auto& [w, state] : windows_)
                shown = shown || (w && w->windowHandle() && w->windowHandle()->isExposed());
            // The loop stops once no recorded window is exposed or one second has passed, polling
            // every 10 ms; QPointer turns a window deleted meanwhile into null, and it is skipped.
            if (!shown || deadline.hasExpired()) break;
            QThread::msleep(10);
        }
    }
    ~ApplicationHider() {
        // The owners first: a dialog comes back over its main window.
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
            if (!it->first) continue;
            it->first->setWindowState(it->second);
            it->first->show();
        }
        // After all windows are shown, modal ones are activated again so focus returns to the
        // modal dialog rather than to the last window shown.
        for (auto& [w, state] : windows_)
            if (w && w->isModal()) w->activateWindow();
    }
    ApplicationHider(const ApplicationHider&) = delete;
    ApplicationHider& operator=(const ApplicationHider&) = delete;

private:
    std::vector<std::pair<QPointer<QWidget>, Qt::WindowStates>> windows_;
};

}  // namespace

TDlgCapture::TDlgCapture(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgCapture");
    setWindowTitle(Text(kStrCapCaption));
    pages_ = new QTabWidget(this);
    pages_->setObjectName("CapPageCtrl");
    pages_->setUsesScrollButtons(false);
    // Pages are added in CaptureTabs() order; CurrentTab reads the page index as the CaptureTab
    // value, so this order has to match the enum.
    for (const CaptureTabInfo& info : CaptureTabs()) {
        auto* page = new QWidget(pages_);
        auto* layout = new QHBoxLayout(page);
        if (info.tab != CaptureTab::Options) {
            auto* group = new QButtonGroup(this);
            // The Options slot is never filled and stays null, which CaptureBtnClick turns into
            // checked id -1.
            groups_[static_cast<int>(info.tab)] = group;
            layout->addWidget(RadioBox(page, info.groupId, ItemIds(info.tab), group));
        }
        if (info.tab == CaptureTab::Resource) {
            auto* box = new QGroupBox(Text(kStrCapResOptions), page);
            auto* boxLayout = new QVBoxLayout(box);
            const int ids[] = {kStrCapBitmap, kStrCapIcon, kStrCapCursor};
            for (int i = 0; i < 3; ++i) {
                kinds_[i] = new QCheckBox(Text(ids[i]), box);
                boxLayout->addWidget(kinds_[i]);
            }
            boxLayout->addStretch();
            layout->addWidget(box);
        }
        if (info.tab == CaptureTab::Options) {
            auto* column = new QVBoxLayout();
            const int ids[] = {kStrCapGeneralOptions, kStrCapObjectOptions, kStrCapAreaOptions};
            for (int i = 0; i < 3; ++i) {
                options_[i] = new QPushButton(Text(ids[i]), page);
                column->addWidget(options_[i]);
            }
            column->addStretch();
            layout->addLayout(column);
        }
        pages_->addTab(page, Text(info.captionId));
    }
    hideApp_ = new QCheckBox(Text(kStrCapHideApp), this);
    // Hide Application starts checked, so a capture minimises the program unless the user clears
    // the box.
    hideApp_->setChecked(true);
    capture_ = new QPushButton(Text(kStrCapCaptureBtn), this);
    capture_->setDefault(true);
    cancel_ = new QPushButton(Text(kStrCancel), this);

    auto* side = new QVBoxLayout();
    side->addWidget(capture_);
    side->addWidget(cancel_);
    side->addStretch();
    side->addWidget(hideApp_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(side);
    setMinimumSize(383, 199);

    connect(pages_, &QTabWidget::currentChanged, this, [this] { CapPageCtrlChange(); });
    connect(capture_, &QPushButton::clicked, this, [this] { CaptureBtnClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // These connections use options_[0..2], which only the Options page fills, so CaptureTabs()
    // must contain that tab.
    connect(options_[0], &QPushButton::clicked, this, [this] { BtnGeneralCaptureOptionsClick(); });
    connect(options_[1], &QPushButton::clicked, this, [this] { BtnCaptureObjectOptionsClick(); });
    connect(options_[2], &QPushButton::clicked, this, [this] { BtnCaptureAreaOptionsClick(); });
}

void TDlgCapture::SetKeys(const QKeySequence& hotKey, const QKeySequence& cancelKey) {
    hotKey_ = hotKey;
    cancelKey_ = cancelKey;
}

CaptureTab TDlgCapture::CurrentTab() const {
    const int index = pages_->currentIndex();
    // A page index outside the enum range, such as -1 when there are no pages, falls back to Area.
    return index >= 0 && index < kCaptureTabCount ? static_cast<CaptureTab>(index) : CaptureTab::Area;
}

void TDlgCapture::CapPageCtrlChange() {
    // Resource captures never hide windows, so the box is greyed on that tab; its checked state is
    // kept for the other tabs.
    hideApp_->setEnabled(CurrentTab() != CaptureTab::Resource);
}

void TDlgCapture::CaptureBtnClick() {
    const CaptureTab tab = CurrentTab();
    QButtonGroup* group = RadioGroup(tab);
    const CaptureChoice choice = ChooseCapture(tab, group ? group->checkedId() : -1, hideApp_->isChecked());
    // A None choice returns with the dialog still open and no message.
    if (choice.kind == CaptureKind::None) return;
    CaptureOutcome outcome;
    if (choice.kind == CaptureKind::Resource) {
        // Linux programs carry no resources to pick from.
        outcome.reason = kReasonNoResources;
    } else {
        const std::string hot = hotKey_.toString(QKeySequence::NativeText).toStdString();
        const std::string cancel = cancelKey_.toString(QKeySequence::NativeText).toStdString();
        Kovra::ResMessageBox(CaptureKeysMessage(hot, cancel), Kovra::kMbOk | Kovra::kMbIconInformation);
        QApplication::processEvents();  // the screen as the message left it
        try {
            // The hider lives only inside the try block, so the windows come back before any
            // message below, including when CaptureScreen throws.
            ApplicationHider hider(choice.hides);
            outcome = CaptureScreen(choice, hotKey_, cancelKey_);
        } catch (const std::exception& e) {
            // A thrown capture starts from a fresh outcome, so only the exception text reaches the
            // error message.
            outcome = CaptureOutcome();
            outcome.reason = e.what();
        }
    }
    if (outcome.status == CaptureOutcome::Captured) {
        KoImage image;
        if (ImageFromPicture(outcome.image, image)) {
            picture_ = std::move(image);
            accept();
            return;
        }
        outcome.status = CaptureOutcome::Failed;
        outcome.reason = "the picture is larger than a bitmap may be";
    }
    // A cancelled capture shows the abort message and leaves the dialog open for another try.
    if (outcome.status == CaptureOutcome::Cancelled) {
        Kovra::ResMessageBox(CaptureText(kMsgCaptureAborted), Kovra::kMbOk | Kovra::kMbIconError);
        return;
    }
    // Any other result, including the Resource case, reports its reason and closes the dialog as
    // rejected.
    Kovra::ResMessageBox(CaptureErrorMessage(outcome.reason), Kovra::kMbOk | Kovra::kMbIconError);
    reject();
}

void TDlgCapture::CancelBtnClick() {
    // A running capture overlay is closed first, then the dialog is rejected.
    if (CaptureOverlay* overlay = CaptureOverlay::Current()) overlay->close();
    reject();
}

void TDlgCapture::BtnGeneralCaptureOptionsClick() {
    CaptureKeysDialog dialog(this, hotKey_, cancelKey_);
    if (dialog.exec() == QDialog::Accepted) SetKeys(dialog.HotKey(), dialog.CancelKey());
}

void TDlgCapture::BtnCaptureObjectOptionsClick() {
    QButtonGroup* objects = RadioGroup(CaptureTab::Object);
    const int current =
        objects->checkedId() >= 0 ? objects->checkedId() : CaptureTabOf(CaptureTab::Object).defaultItem;
    CaptureChoiceDialog dialog(this, kStrCapObjectOptions, kStrCapObjectType, ItemIds(CaptureTab::Object),
                               current);
    // Cancel, or OK with nothing checked, leaves the radios alone; otherwise the same index checks
    // the matching radio, because both lists come from ItemIds.
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0) return;
    objects->button(dialog.Chosen())->setChecked(true);
}

void TDlgCapture::BtnCaptureAreaOptionsClick() {
    // The shapes in the order of their kinds 1 to 6.
    const std::vector<int> shapes = {kStrCapTriangle, kStrCapRectangle, kStrCapRoundRect,
                                     kStrCapEllipse,  kStrCapPolygon,   kStrCapFreehand};
    QButtonGroup* boundary = RadioGroup(CaptureTab::Area);
    // areaKind runs 1 to 6 in the order of shapes; kind - 1 is the shape index, and a kind of 0
    // gives -1, which opens the dialog with nothing checked.
    const int kind = ChooseCapture(CaptureTab::Area, boundary->checkedId(), false).areaKind;
    CaptureChoiceDialog dialog(this, kStrCapAreaOptions, kStrCapBoundary, shapes, kind - 1);
    if (dialog.exec() != QDialog::Accepted) return;
    // The chosen index goes back to a kind (index 3, the ellipse, gives kind 4) and then to a
    // boundary radio; a negative item changes nothing.
    const int item = BoundaryItemOfAreaKind(dialog.Chosen() + 1);
    if (item >= 0) boundary->button(item)->setChecked(true);
}

CaptureKeysDialog::CaptureKeysDialog(QWidget* parent, const QKeySequence& hotKey,
                                     const QKeySequence& cancelKey)
    : QDialog(parent) {
    setObjectName("CaptureKeys");
    setWindowTitle(Caption(kStrCapGeneralOptions));
    hot_ = new QKeySequenceEdit(hotKey, this);
    cancel_ = new QKeySequenceEdit(cancelKey, this);
    auto* form = new QFormLayout();
    form->addRow(tr("Capture key:"), hot_);
    form->addRow(tr("Cancel key:"), cancel_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QKeySequence CaptureKeysDialog::HotKey() const {
    const QKeySequence keys = hot_->keySequence();
    // Only the first key combination is kept, so an entry of Ctrl+K, Ctrl+C yields Ctrl+K; an
    // empty edit gives an empty sequence.
    return keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
}

QKeySequence CaptureKeysDialog::CancelKey() const {
    const QKeySequence keys = cancel_->keySequence();
    return keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
}

CaptureChoiceDialog::CaptureChoiceDialog(QWidget* parent, int captionId, int groupId,
                                         const std::vector<int>& itemIds, int current)
    : QDialog(parent) {
    setObjectName("CaptureChoice");
    setWindowTitle(Caption(captionId));
    group_ = new QButtonGroup(this);
    QGroupBox* box = RadioBox(this, groupId, itemIds, group_);
    // An index outside the list finds no button, so nothing is checked and Chosen() returns -1
    // until the user picks an item.
    if (QAbstractButton* b = group_->button(current)) b->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
}

int CaptureChoiceDialog::Chosen() const {
    return group_->checkedId();
}

void RunCaptureCommand(QWidget* parent, const std::function<void(KoImage&&)>& onImage) {
    TDlgCapture dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return;
    Kovra::KoWaitCursor cursor;
    // onImage takes an rvalue while Picture() is const, so a copy is built under the busy cursor;
    // nothing is passed on without a picture or a callback.
    if (dialog.Picture() && onImage) onImage(KoImage(*dialog.Picture()));
}

}  // namespace KoBmpEdt
