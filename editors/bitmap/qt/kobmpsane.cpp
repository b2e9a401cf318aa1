/*
 * Implements ScannerSource over the SANE C library, with one static instance returned by
 * SaneScanner. sane_init runs lazily, under a mutex, the first time Devices or Open needs it, and
 * sane_exit runs when the instance is destroyed. Open stores the device handle in an atomic, which
 * Start, Read, Feeder, Cancel and Close read. This lets Cancel and Close be called from a thread
 * other than the one scanning. SANE statuses are turned into ScanStatus values by Map, which fills
 * the error text only for failures and for a missing document.
 */
#include "editors/bitmap/qt/kobmpsane.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>
#include <mutex>

namespace KoBmpEdt {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class SaneSource : public ScannerSource {
public:
    ~SaneSource() override {
        if (inited_) sane_exit();
    }

    bool Devices(std::vector<ScannerDevice>& devices, std::string& error) override {
        if (!Init(error)) return false;
        const SANE_Device** list = nullptr;
        // Passing SANE_FALSE as local-only lists network scanners as well. A null string in a
        // device record becomes an empty string.
        const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
        if (status != SANE_STATUS_GOOD) {
            error = sane_strstatus(status);
            return false;
        }
        devices.clear();
        for (int i = 0; list && list[i]; ++i) {
            const SANE_Device* d = list[i];
            devices.push_back({d->name ? d->name : "", d->vendor ? d->vendor : "", d->model ? d->model : "",
                               d->type ? d->type : ""});
        }
        return true;
    }

    bool Open(const std::string& device, std::string& error) override {
        if (!Init(error)) return false;
        SANE_Handle h = nullptr;
        const SANE_Status status = sane_open(device.c_str(), &h);
        if (status != SANE_STATUS_GOOD) {
            error = sane_strstatus(status);
            return false;
        }
        handle_ = h;
        return true;
    }

    bool Feeder() override {
        SANE_Handle h = handle_;
        if (!h) return false;
        // Option 0 of a SANE device gives the option count, so the search starts at 1. It ends at
        // the first null descriptor, which means there is no scan-source option and no feeder.
        for (SANE_Int i = 1;; ++i) {
            const SANE_Option_Descriptor* o = sane_get_option_descriptor(h, i);
            if (!o) return false;
            // Only a string option of 1 to 4096 bytes named as the scan source is read. The buffer
            // has one extra zero byte, so the strlen below always finds an end.
            if (!o->name || std::strcmp(o->name, SANE_NAME_SCAN_SOURCE) != 0 || o->type != SANE_TYPE_STRING ||
                o->size <= 0 || o->size > 4096)
                continue;
            std::string value(static_cast<size_t>(o->size) + 1, '\0');
            if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
                return false;
            value.resize(std::strlen(value.c_str()));
            // The match is case-insensitive: "ADF Front" or "Automatic Document Feeder" count as a
            // feeder, while "Flatbed" does not.
            const std::string v = Lower(value);
            return v.find("adf") != std::string::npos || v.find("feeder") != std::string::npos ||
                   v.find("duplex") != std::string::npos;
        }
    }

    ScanStatus Start(ScanFrame& frame, std::string& error) override {
        SANE_Handle h = handle_;
        if (!h) return ScanStatus::Error;
        SANE_Status status = sane_start(h);
        if (status != SANE_STATUS_GOOD) return Map(status, error);
        SANE_Parameters p{};
        status = sane_get_parameters(h, &p);
        if (status != SANE_STATUS_GOOD) return Map(status, error);
        // Only grey and RGB frames get their own format. The separate red, green and blue frames
        // of SANE map to Other.
        frame.format = p.format == SANE_FRAME_GRAY  ? ScanFormat::Gray
                       : p.format == SANE_FRAME_RGB ? ScanFormat::Rgb
                                                    : ScanFormat::Other;
        frame.lastFrame = p.last_frame != SANE_FALSE;
        frame.bytesPerLine = p.bytes_per_line;
        frame.pixelsPerLine = p.pixels_per_line;
        frame.lines = p.lines;
        frame.depth = p.depth;
        return ScanStatus::Good;
    }

    ScanStatus Read(uint8_t* buffer, size_t size, size_t& got, std::string& error) override {
        // got is zeroed before anything else, so every failure, end of data or cancellation
        // reports zero bytes.
        got = 0;
        SANE_Handle h = handle_;
        if (!h) return ScanStatus::Error;
        SANE_Int length = 0;
        // SANE_Int is an int, so the request is capped at INT_MAX bytes.
        const SANE_Status status =
            sane_read(h, buffer, static_cast<SANE_Int>(std::min<size_t>(size, INT_MAX)), &length);
        if (status != SANE_STATUS_GOOD) return Map(status, error);
        if (length < 0) {
            error = "the scanner reports a negative length";
            return ScanStatus::Error;
        }
        got = static_cast<size_t>(length);
        return ScanStatus::Good;
    }

    void Cancel() override {
        // The handle is left in place, so the scan in progress can see the cancellation and Close
        // can still release the device.
        if (SANE_Handle h = handle_) sane_cancel(h);
    }

    void Close() override {
        // exchange takes the handle and leaves null in one step. If two callers close at once,
        // only one of them gets the handle to close.
        if (SANE_Handle h = handle_.exchange(nullptr)) sane_close(h);
    }

private:
    // The lock makes concurrent first calls run sane_init once. A failed init leaves inited_
    // false, so the next call tries again. With a null authorisation callback, SANE asks for no
    // credentials.
    bool Init(std::string& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (inited_) return true;
        SANE_Int version = 0;
        const SANE_Status status = sane_init(&version, nullptr);
        if (status != SANE_STATUS_GOOD) {
            error = sane_strstatus(status);
            return false;
        }
        inited_ = true;
        return true;
    }

    // EOF and cancellation are normal ends and set no text. A missing document carries SANE's
    // message so the caller can report it.
    static ScanStatus Map(SANE_Status status, std::string& error) {
        switch (status) {
            case SANE_STATUS_GOOD:
                return ScanStatus::Good;
            case SANE_STATUS_EOF:
                return ScanStatus::Eof;
            case SANE_STATUS_NO_DOCS:
                error = sane_strstatus(status);
                return ScanStatus::NoDocs;
            case SANE_STATUS_CANCELLED:
                return ScanStatus::Cancelled;
            default:
                error = sane_strstatus(status);
                return ScanStatus::Error;
        }
    }

    std::mutex mutex_;
    bool inited_ = false;
    std::atomic<SANE_Handle> handle_{nullptr};
};

}  // namespace

// The function-local static is created on first call and destroyed at program exit, which is when
// sane_exit runs if SANE was started.
ScannerSource& SaneScanner() {
    static SaneSource source;
    return source;
}

}  // namespace KoBmpEdt
