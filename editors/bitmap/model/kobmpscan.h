// Scanning: the interface to a scanner (the program's is SANE, tests fake
// it), the checks of the frames a scanner reports, and the acquisition that
// turns each page into an image. No widgets and no threads here: the
// program runs AcquirePages on its one worker thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

// The layout of a frame as the scanner reports it.
enum class ScanFormat { Gray, Rgb, Other };
struct ScanFrame {
    ScanFormat format = ScanFormat::Gray;
    bool lastFrame = true;
    int32_t bytesPerLine = 0;
    int32_t pixelsPerLine = 0;
    int32_t lines = 0;  // -1: not known before the end of the page
    int depth = 8;
};

// Why a frame cannot become an image, empty when it can: a format other
// than single-pass grey or RGB, a depth other than 1, 8 or 16, no pixels,
// fewer bytes a line than pixels x depth need, or more bytes or pixels
// than an image may hold.
std::string CheckScanFrame(const ScanFrame& frame);
// The bytes of a page of `lines` lines of the frame; kMaxBytes + 1 when
// over the image cap.
uint64_t ScanPageBytes(const ScanFrame& frame, int64_t lines);
// Turns the bytes of a checked frame (lines x bytes a line; `lines` given
// for a frame of unknown height) into an image: grey becomes 8 bits of 256
// greys (1 bit: two colours, a set bit black), RGB 24 bits; 16-bit samples
// (the machine's byte order) keep their high byte. False with a reason for
// bytes that are short of the frame.
bool ScanFrameToImage(const ScanFrame& frame, int32_t lines, const std::vector<uint8_t>& bytes,
                      KoImage& image, std::string& why);

struct ScannerDevice {
    std::string name;
    std::string vendor;
    std::string model;
    std::string type;
};

enum class ScanStatus { Good, Eof, NoDocs, Cancelled, Error };

// A scanner library. Every call but Cancel comes from one thread at a time.
class ScannerSource {
public:
    virtual ~ScannerSource() = default;
    // The devices there are; false with the error text.
    virtual bool Devices(std::vector<ScannerDevice>& devices, std::string& error) = 0;
    virtual bool Open(const std::string& device, std::string& error) = 0;
    // Whether the open device feeds pages until it has none (a document
    // feeder); a flatbed gives one page an acquisition.
    virtual bool Feeder() = 0;
    // Starts a page and reports its frame; NoDocs when the feeder is empty.
    virtual ScanStatus Start(ScanFrame& frame, std::string& error) = 0;
    // Reads up to `size` bytes into `buffer`; Eof at the end of the frame.
    virtual ScanStatus Read(uint8_t* buffer, size_t size, size_t& got, std::string& error) = 0;
    // Ends a running page; may come from any thread.
    virtual void Cancel() = 0;
    virtual void Close() = 0;
};

// Acquires pages of `device` until the feeder is empty (one page without a
// feeder), handing each as an image to `page`. Stops at the first bad
// frame, error or cancel (`stop` set, or the device cancelling), and always
// closes the device. Answers the error text; empty for a clean end or a
// cancel.
std::string AcquirePages(ScannerSource& source, const std::string& device, const std::atomic<bool>& stop,
                         const std::function<void(KoImage&&)>& page);

}  // namespace KoBmpEdt
