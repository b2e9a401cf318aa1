// A scanner that tests script: its devices, its pages (frame and bytes, or
// a status at the start or at the read), and a record of the calls.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "editors/bitmap/model/kobmpscan.h"

namespace bmptest {

struct FakePage {
    KoBmpEdt::ScanFrame frame;
    std::vector<uint8_t> bytes;
    KoBmpEdt::ScanStatus startStatus = KoBmpEdt::ScanStatus::Good;
    KoBmpEdt::ScanStatus readStatus = KoBmpEdt::ScanStatus::Eof;  // after the bytes
    std::string error;
};

// A page of `width` x `height` in grey or RGB at 8 bits, every sample `value`.
inline FakePage SolidPage(int width, int height, bool rgb, uint8_t value) {
    FakePage page;
    page.frame.format = rgb ? KoBmpEdt::ScanFormat::Rgb : KoBmpEdt::ScanFormat::Gray;
    page.frame.pixelsPerLine = width;
    page.frame.bytesPerLine = width * (rgb ? 3 : 1);
    page.frame.lines = height;
    page.frame.depth = 8;
    page.bytes.assign(static_cast<size_t>(page.frame.bytesPerLine) * static_cast<size_t>(height), value);
    return page;
}

class FakeScanner : public KoBmpEdt::ScannerSource {
public:
    std::vector<KoBmpEdt::ScannerDevice> devices{{"fake:0", "Kovra", "Test scanner", "flatbed scanner"}};
    std::string devicesError;  // Devices fails with it when set
    std::string openError;     // Open fails with it when set
    bool feeder = true;
    std::vector<FakePage> pages;  // then NoDocs
    // Records.
    std::string opened;
    std::atomic<int> starts{0};
    std::atomic<int> cancels{0};
    std::atomic<int> closes{0};
    std::atomic<bool> open{false};

    bool Devices(std::vector<KoBmpEdt::ScannerDevice>& out, std::string& error) override {
        if (!devicesError.empty()) {
            error = devicesError;
            return false;
        }
        out = devices;
        return true;
    }
    bool Open(const std::string& device, std::string& error) override {
        if (!openError.empty()) {
            error = openError;
            return false;
        }
        opened = device;
        open = true;
        return true;
    }
    bool Feeder() override { return feeder; }
    KoBmpEdt::ScanStatus Start(KoBmpEdt::ScanFrame& frame, std::string& error) override {
        const size_t at = static_cast<size_t>(starts++);
        if (at >= pages.size()) return KoBmpEdt::ScanStatus::NoDocs;
        page_ = &pages[at];
        offset_ = 0;
        frame = page_->frame;
        error = page_->error;
        return page_->startStatus;
    }
    KoBmpEdt::ScanStatus Read(uint8_t* buffer, size_t size, size_t& got, std::string& error) override {
        got = std::min(size, page_->bytes.size() - offset_);
        if (got == 0) {
            error = page_->error;
            return page_->readStatus;
        }
        std::memcpy(buffer, page_->bytes.data() + offset_, got);
        offset_ += got;
        return KoBmpEdt::ScanStatus::Good;
    }
    void Cancel() override { ++cancels; }
    void Close() override {
        ++closes;
        open = false;
    }

private:
    FakePage* page_ = nullptr;
    size_t offset_ = 0;
};

}  // namespace bmptest
