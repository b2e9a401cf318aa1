/*
 * Runs the scanner commands. Select lists the source's devices under a wait cursor and lets the
 * user pick one in ScannerSelectDialog. Acquire starts one worker thread that runs AcquirePages.
 * Each page and the final result are posted back to the GUI thread with queued invokeMethod calls.
 * Busy means the worker thread is still joinable, so a new scan is refused until Finish has joined
 * it, restored the cursor, shown any error and run the done callback.
 */
#include "editors/bitmap/qt/kobmpscanrunner.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpcapture.h"
#include "editors/bitmap/qt/kobmpsane.h"

namespace KoBmpEdt {

namespace {

// A menu text as a caption: without its "&" and "...".
QString Caption(int id) {
    // For example, "&Select Scanner..." becomes "Select Scanner": all "&" are removed, then
    // trailing dots and spaces are removed.
    std::string text = CaptureText(id);
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return QString::fromStdString(text);
}

void ShowScannerError(const std::string& error) {
    Kovra::ResMessageBox(ScannerErrorMessage(error), Kovra::kMbOk | Kovra::kMbIconError);
}

}  // namespace

ScannerSelectDialog::ScannerSelectDialog(QWidget* parent, const std::vector<ScannerDevice>& devices,
                                         const std::string& current)
    : QDialog(parent), devices_(devices) {
    setObjectName("ScannerSelect");
    setWindowTitle(Caption(kStrScannerSelect));
    list_ = new QListWidget(this);
    for (const ScannerDevice& d : devices_) {
        std::string label = d.name;
        // The label is "name (vendor model)". The space appears only when both parts exist, and
        // the brackets are left out when both are empty.
        const std::string about = d.vendor + (d.vendor.empty() || d.model.empty() ? "" : " ") + d.model;
        if (!about.empty()) label += " (" + about + ")";
        list_->addItem(QString::fromStdString(label));
        if (d.name == current) list_->setCurrentRow(list_->count() - 1);
    }
    // If the current device is not in the list, the first row is chosen. An empty list leaves no
    // row, and OK stays disabled.
    if (list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(list_->count() > 0);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons_);
    resize(360, 220);
}

// A row outside the device list, including -1 for no selection, yields an empty name.
std::string ScannerSelectDialog::Chosen() const {
    const int row = list_->currentRow();
    return row >= 0 && row < static_cast<int>(devices_.size()) ? devices_[static_cast<size_t>(row)].name
                                                               : std::string();
}

ScanRunner::ScanRunner(ScannerSource* source, QObject* parent)
    : QObject(parent), source_(source ? source : &SaneScanner()) {}

// Cancel first, so a worker blocked in the scanner returns before the join.
ScanRunner::~ScanRunner() {
    Cancel();
    if (worker_.joinable()) worker_.join();
}

// While a scan runs, the device list is neither read nor changed.
bool ScanRunner::Select(QWidget* parent) {
    if (Busy()) return false;
    std::vector<ScannerDevice> devices;
    std::string error;
    bool listed;
    {
        Kovra::KoWaitCursor cursor;
        try {
            // An exception from the source is reported as no scanner, the same message as a
            // failure without error text.
            listed = source_->Devices(devices, error);
        } catch (const std::exception&) {
            listed = false;
            error = CaptureText(kMsgNoScanner);
        }
    }
    if (!listed) {
        ShowScannerError(error.empty() ? CaptureText(kMsgNoScanner) : error);
        return false;
    }
    ScannerSelectDialog dialog(parent, devices, device_);
    // Cancelling, or accepting with no device, keeps the device chosen before.
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen().empty()) return false;
    device_ = dialog.Chosen();
    return true;
}

bool ScanRunner::Acquire(QWidget* parent, PageHandler page, std::function<void()> done) {
    if (Busy()) return false;
    // Without a device, Select runs first, and only a device it actually chose lets the scan
    // start.
    if (device_.empty() && !Select(parent)) return false;
    if (device_.empty()) return false;
    // stop_ is cleared so an earlier Cancel does not end this scan at once. The wait cursor stays
    // until Finish resets it.
    stop_ = false;
    cursor_.emplace();
    done_ = std::move(done);
    // Pages and the end reach the window through its event queue; the
    // runner outlives the worker, which its destructor joins.
    auto handler = std::make_shared<PageHandler>(std::move(page));
    // The source and device are copied into the thread, so SetSource or SetDevice during a scan
    // does not change the scan in progress.
    worker_ = std::thread([this, handler, source = source_, device = device_] {
        std::string error;
        try {
            error = AcquirePages(*source, device, stop_, [this, handler](KoImage&& image) {
                // The page is moved into a shared pointer so the queued lambda can carry it to the
                // GUI thread, where the handler receives it by move.
                auto shared = std::make_shared<KoImage>(std::move(image));
                QMetaObject::invokeMethod(
                    this,
                    [handler, shared] {
                        Kovra::KoWaitCursor cursor;
                        (*handler)(std::move(*shared));
                    },
                    Qt::QueuedConnection);
            });
        } catch (const std::exception&) {
            // After an exception the device is closed, so it is not left open by a scan that ended
            // abnormally.
            source->Close();
            error = CaptureText(kMsgNoScanner);
        }
        QMetaObject::invokeMethod(
            this, [this, error] { Finish(error); }, Qt::QueuedConnection);
    });
    return true;
}

// Finish runs in the GUI thread from the worker's last post, so the join waits at most for the
// thread to return. After the join, Busy is false before the error box and done run. done_ is
// moved out first, so it is empty while done runs.
void ScanRunner::Finish(const std::string& error) {
    if (worker_.joinable()) worker_.join();
    cursor_.reset();
    if (!error.empty()) ShowScannerError(error);
    if (std::function<void()> done = std::move(done_)) done();
}

}  // namespace KoBmpEdt
