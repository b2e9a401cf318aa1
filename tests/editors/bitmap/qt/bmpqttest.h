// Helpers of the bitmap editor's window tests: message boxes recorded and
// answered, and actions on a window once it shows (the capture overlay and
// the dialogs run their own event loops).
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpscan.h"

namespace bmpqttest {

// Records every box shown while it lives and answers OK.
class BoxCapture {
public:
    BoxCapture() {
        old_ = Kovra::ResSetMessageHandler([this](const std::string& text, unsigned flags) {
            texts.push_back(text);
            this->flags.push_back(flags);
            return Kovra::kIdOk;
        });
    }
    ~BoxCapture() { Kovra::ResSetMessageHandler(old_); }
    BoxCapture(const BoxCapture&) = delete;
    BoxCapture& operator=(const BoxCapture&) = delete;
    std::vector<std::string> texts;
    std::vector<unsigned> flags;

private:
    Kovra::KoMessageHandler old_;
};

// Runs `action` once on the first shown window that `find` answers, polling
// from the event loop.
inline void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, find, action] {
        QWidget* w = find();
        if (!w || !w->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(w);
    });
    timer->start();
}

// The shown top-level window of this object name.
inline QWidget* TopLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

// Keeps SANE's loaded backends in memory for the rest of the program. The
// test backend ends its reader thread by cancelling it, which at an unlucky
// moment leaves the reader's buffer behind; sane_exit would unload the
// backend before the leak check, and the report would name no module that
// the tests' suppression (tests/components/qt/qtapp.h) can match.
inline void KeepSaneBackendsLoaded() {
    std::vector<std::string> backends;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/libsane-"))
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &backends);
    for (const std::string& backend : backends)
        dlopen(backend.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// SANE's source with a record of the frames it reported and of its opens and
// closes: every device the kit opens it closes again.
class RecordingSource : public KoBmpEdt::ScannerSource {
public:
    explicit RecordingSource(KoBmpEdt::ScannerSource& inner) : inner_(inner) {}
    std::vector<KoBmpEdt::ScanFrame> frames;
    int opens = 0;
    int closes = 0;
    bool Devices(std::vector<KoBmpEdt::ScannerDevice>& d, std::string& e) override {
        return inner_.Devices(d, e);
    }
    bool Open(const std::string& d, std::string& e) override {
        if (!inner_.Open(d, e)) return false;
        ++opens;
        KeepSaneBackendsLoaded();
        return true;
    }
    bool Feeder() override { return inner_.Feeder(); }
    KoBmpEdt::ScanStatus Start(KoBmpEdt::ScanFrame& f, std::string& e) override {
        const KoBmpEdt::ScanStatus s = inner_.Start(f, e);
        if (s == KoBmpEdt::ScanStatus::Good) frames.push_back(f);
        return s;
    }
    KoBmpEdt::ScanStatus Read(uint8_t* b, size_t n, size_t& got, std::string& e) override {
        return inner_.Read(b, n, got, e);
    }
    void Cancel() override { inner_.Cancel(); }
    void Close() override {
        ++closes;
        inner_.Close();
    }

private:
    KoBmpEdt::ScannerSource& inner_;
};

}  // namespace bmpqttest
