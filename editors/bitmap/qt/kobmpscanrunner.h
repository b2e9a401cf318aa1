// The scanner commands: Select, a dialog over the source's devices, and
// Acquire, which reads the pages on one worker thread and hands each to the
// window as an image, in the GUI thread. Errors show kMsgScannerError.
#pragma once

#include <QDialog>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "components/kowaitcursor.h"
#include "editors/bitmap/model/kobmpscan.h"

class QListWidget;
class QDialogButtonBox;

namespace KoBmpEdt {

// The device list of Select.
class ScannerSelectDialog : public QDialog {
public:
    ScannerSelectDialog(QWidget* parent, const std::vector<ScannerDevice>& devices,
                        const std::string& current);
    QListWidget* List() const { return list_; }
    // The device chosen; empty for none.
    std::string Chosen() const;

private:
    std::vector<ScannerDevice> devices_;
    QListWidget* list_;
    QDialogButtonBox* buttons_;
};

class ScanRunner : public QObject {
public:
    using PageHandler = std::function<void(KoImage&&)>;

    // `source` null: the program's SANE source.
    explicit ScanRunner(ScannerSource* source = nullptr, QObject* parent = nullptr);
    // Cancels a running scan and waits for its worker.
    ~ScanRunner() override;

    void SetSource(ScannerSource* source) { source_ = source; }
    // The selected device; empty for none.
    const std::string& Device() const { return device_; }
    void SetDevice(std::string device) { device_ = std::move(device); }

    // Select: the dialog over the devices; true when one was chosen.
    bool Select(QWidget* parent);
    // Acquire: Select first when no device is selected (none chosen ends it);
    // then starts the worker. Each page comes to `page`, then `done` runs.
    // False when nothing was started (also while a scan runs).
    bool Acquire(QWidget* parent, PageHandler page, std::function<void()> done = {});
    bool Busy() const { return worker_.joinable(); }
    // Ends a running scan; its pages so far stay.
    void Cancel() {
        stop_ = true;
        if (Busy()) source_->Cancel();
    }

private:
    void Finish(const std::string& error);

    ScannerSource* source_;
    std::string device_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::optional<Kovra::KoWaitCursor> cursor_;
    std::function<void()> done_;
};

}  // namespace KoBmpEdt
