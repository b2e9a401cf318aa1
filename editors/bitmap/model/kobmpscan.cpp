/*
 * Turns what a scanner source reports into images. AcquirePages opens the device and, for each
 * page, starts a frame, checks it with CheckScanFrame and reads its bytes in chunks with ReadPage.
 * For a page of unknown height it works out the line count from the bytes read, then passes the
 * image ScanFrameToImage builds to the callback. ScanPageBytes caps sizes at kMaxBytes + 1, so
 * pages past the image cap compare as too large. The loop goes on only while the source reports a
 * feeder, and every exit after Open cancels and closes the source.
 */
#include "editors/bitmap/model/kobmpscan.h"

#include <algorithm>
#include <cstring>

namespace KoBmpEdt {

namespace {

// Size of the scratch buffer ReadPage fills, and the most one Read call asks for.
constexpr size_t kReadChunk = 64 * 1024;

// Samples a pixel: three for RGB, one for grey; together with the depth this gives the least bytes
// a line must hold.
int Channels(const ScanFrame& frame) {
    return frame.format == ScanFormat::Rgb ? 3 : 1;
}

// The depth of the image a frame becomes.
int ImageBits(const ScanFrame& frame) {
    if (frame.format == ScanFormat::Rgb) return 24;
    // Grey of 8 or 16 bits both becomes an 8-bit image; only 1-bit grey stays 1 bit.
    return frame.depth == 1 ? 1 : 8;
}

// Sample `i` of a line as 8 bits.
uint8_t Sample(const uint8_t* line, int depth, int64_t i) {
    switch (depth) {
        case 1:
            // Bits run from the most significant down: sample 9 is bit 7 - 9 % 8 = 6 of byte 9 / 8
            // = 1, and a set bit gives 255.
            return (line[i / 8] >> (7 - i % 8)) & 1 ? 255 : 0;
        case 16: {
            uint16_t v;
            // The value is read with memcpy, so no aligned read is needed; it is in the machine's
            // byte order, and the shift keeps the high byte, so 0xABCD gives 0xAB.
            std::memcpy(&v, line + i * 2, 2);
            return static_cast<uint8_t>(v >> 8);
        }
        default:
            return line[i];
    }
}

}  // namespace

uint64_t ScanPageBytes(const ScanFrame& frame, int64_t lines) {
    // A negative count is answered as over the cap, so callers reject it as they would an
    // oversized page.
    if (lines < 0 || frame.bytesPerLine < 0) return KoImage::kMaxBytes + 1;
    // For example, 100 lines of 300 bytes give 30000.
    const uint64_t bytes = static_cast<uint64_t>(lines) * static_cast<uint64_t>(frame.bytesPerLine);
    return bytes > KoImage::kMaxBytes ? KoImage::kMaxBytes + 1 : bytes;
}

std::string CheckScanFrame(const ScanFrame& frame) {
    // The checks run in order, so the first rule that fails gives the message.
    if (frame.format == ScanFormat::Other) return "the scanner sends a frame format that is not supported";
    if (!frame.lastFrame) return "the scanner sends its colours in separate passes";
    if (frame.depth != 1 && frame.depth != 8 && frame.depth != 16)
        return "the scanner sends " + std::to_string(frame.depth) + " bits a sample";
    // lines of -1 means the height is unknown and is allowed; 0, and anything below -1, is not.
    if (frame.pixelsPerLine <= 0 || frame.lines == 0 || frame.lines < -1)
        return "the scanner sends an empty page";
    // Bits a line, rounded up to whole bytes: 10 RGB pixels of 8 bits need (240 + 7) / 8 = 30
    // bytes, and 10 bilevel pixels need (10 + 7) / 8 = 2.
    const uint64_t need =
        (static_cast<uint64_t>(frame.pixelsPerLine) * static_cast<uint64_t>(Channels(frame) * frame.depth) +
         7) /
        8;
    // Padding beyond `need` is allowed; fewer bytes would make Sample read past the end of a line.
    if (frame.bytesPerLine < 0 || static_cast<uint64_t>(frame.bytesPerLine) < need)
        return "the scanner sends " + std::to_string(frame.bytesPerLine) + " bytes a line for " +
               std::to_string(frame.pixelsPerLine) + " pixels of " +
               std::to_string(Channels(frame) * frame.depth) + " bits";
    // A page of unknown height is checked as one line, so only its width is tested here;
    // ScanFrameToImage tests its real height later.
    const int64_t lines = frame.lines < 0 ? 1 : frame.lines;
    if (ScanPageBytes(frame, lines) > KoImage::kMaxBytes ||
        !KoImage::SizeFits(frame.pixelsPerLine, lines, ImageBits(frame)))
        return "the page is larger than a bitmap may be";
    return {};
}

bool ScanFrameToImage(const ScanFrame& frame, int32_t lines, const std::vector<uint8_t>& bytes,
                      KoImage& image, std::string& why) {
    // The frame is checked again so the function also works for direct callers; then the real line
    // count is checked, which for an unknown height is known only now.
    why = CheckScanFrame(frame);
    if (why.empty() && (lines <= 0 || !KoImage::SizeFits(frame.pixelsPerLine, lines, ImageBits(frame))))
        why = lines <= 0 ? "the scanner sends an empty page" : "the page is larger than a bitmap may be";
    if (!why.empty()) return false;
    // Bytes beyond the frame are ignored; only a shortfall fails.
    if (bytes.size() < ScanPageBytes(frame, lines)) {
        why = "the scanner sends a page shorter than its frame";
        return false;
    }
    const int32_t width = frame.pixelsPerLine;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(lines);
    KoImage result;
    bool done;
    if (frame.format == ScanFormat::Rgb) {
        std::vector<uint32_t> colors(count);
        for (int32_t y = 0; y < lines; ++y) {
            const uint8_t* line =
                bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.bytesPerLine);
            for (int32_t x = 0; x < width; ++x) {
                // Samples are interleaved, so pixel x owns samples 3x to 3x + 2, and the int64
                // keeps 3x from overflowing int32.
                const uint32_t r = Sample(line, frame.depth, int64_t{x} * 3);
                const uint32_t g = Sample(line, frame.depth, int64_t{x} * 3 + 1);
                const uint32_t b = Sample(line, frame.depth, int64_t{x} * 3 + 2);
                // Red goes in the low byte, green in the next and blue above, as the 24-bit image
                // stores them.
                colors[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    r | g << 8 | b << 16;
            }
        }
        done = result.AssignDirect(width, lines, 24, std::move(colors));
    } else {
        const bool bilevel = frame.depth == 1;
        // Only entry 1 of the bilevel palette is set, to white; grey pages get a ramp in which the
        // index equals the grey level.
        Kovra::KoLogPalette palette(bilevel ? 2 : 256);
        if (bilevel) {
            palette.Set(1, Kovra::KoPaletteEntry{255, 255, 255, 0});
        } else {
            for (int i = 0; i < 256; ++i) {
                const auto v = static_cast<uint8_t>(i);
                palette.Set(i, Kovra::KoPaletteEntry{v, v, v, 0});
            }
        }
        std::vector<uint8_t> indexes(count);
        for (int32_t y = 0; y < lines; ++y) {
            const uint8_t* line =
                bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.bytesPerLine);
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t v = Sample(line, frame.depth, x);
                // A set bit of a bilevel page is black.
                indexes[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    bilevel ? (v ? 0 : 1) : v;
            }
        }
        done = result.AssignIndexed(width, lines, bilevel ? 1 : 8, palette, std::move(indexes));
    }
    if (!done) {
        why = "the page is larger than a bitmap may be";
        return false;
    }
    // The user palette of the image being replaced carries over to the scan.
    result.UserPalette() = image.UserPalette();
    // `image` changes only here; every failure return above leaves it as it was.
    image = std::move(result);
    return true;
}

namespace {

// Reads one page of a checked frame; answers the error, empty when the page
// is read or cancelled (`cancelled` then set).
std::string ReadPage(ScannerSource& source, const ScanFrame& frame, const std::atomic<bool>& stop,
                     std::vector<uint8_t>& bytes, bool& cancelled) {
    // A page of unknown height is read up to the image cap.
    const uint64_t expected = frame.lines >= 0 ? ScanPageBytes(frame, frame.lines) : KoImage::kMaxBytes;
    // The stop flag is tested before each read, so a cancel takes effect between chunks.
    std::vector<uint8_t> chunk(kReadChunk);
    for (;;) {
        if (stop) {
            cancelled = true;
            return {};
        }
        // One byte more than the frame holds shows a scanner that sends too much.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kReadChunk, expected - bytes.size() + 1));
        size_t got = 0;
        std::string error;
        const ScanStatus status = source.Read(chunk.data(), want, got, error);
        if (status == ScanStatus::Cancelled) {
            cancelled = true;
            return {};
        }
        // End of data ends the loop; whether enough bytes came is judged after the loop.
        if (status == ScanStatus::Eof) break;
        if (status != ScanStatus::Good) return error.empty() ? "the scanner stopped with an error" : error;
        // A source that reports more than it was asked for is rejected, and so is a page past its
        // frame or, when its height is unknown, past the image cap.
        if (got > want || bytes.size() + got > expected) return "the scanner sends more than its frame holds";
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
    // For an unknown height any length passes here; AcquirePages then checks that it holds whole
    // lines.
    if (bytes.size() < expected && frame.lines >= 0) return "the scanner sends a page shorter than its frame";
    return {};
}

}  // namespace

// Only a failed Open returns early; every other path reaches the Cancel and Close below.
std::string AcquirePages(ScannerSource& source, const std::string& device, const std::atomic<bool>& stop,
                         const std::function<void(KoImage&&)>& page) {
    std::string error;
    if (!source.Open(device, error)) return error.empty() ? "the scanner cannot be opened" : error;
    std::string result;
    // `first` is true only on the first pass, so an empty feeder is an error only before any page
    // has come.
    for (bool first = true;; first = false) {
        if (stop) break;
        ScanFrame frame;
        // The error is cleared so that text left from an earlier call is not reported for this
        // one.
        error.clear();
        const ScanStatus status = source.Start(frame, error);
        if (status == ScanStatus::Cancelled) break;
        if (status == ScanStatus::NoDocs) {
            // An empty feeder ends a batch; at the start there is nothing to scan.
            if (first) result = error.empty() ? "the document feeder is empty" : error;
            break;
        }
        if (status != ScanStatus::Good) {
            result = error.empty() ? "the scanner cannot start" : error;
            break;
        }
        result = CheckScanFrame(frame);
        if (!result.empty()) break;
        std::vector<uint8_t> bytes;
        bool cancelled = false;
        result = ReadPage(source, frame, stop, bytes, cancelled);
        // A cancel leaves the result empty, so it is answered as a clean end.
        if (cancelled || !result.empty()) break;
        int32_t lines = frame.lines;
        if (lines < 0) {
            // bytesPerLine is positive once CheckScanFrame has passed, so the division is defined:
            // 3000 bytes at 300 a line give 10 lines, and 3100 bytes fail.
            if (bytes.size() % static_cast<size_t>(frame.bytesPerLine) != 0) {
                result = "the scanner sends a page shorter than its frame";
                break;
            }
            lines = static_cast<int32_t>(bytes.size() / static_cast<size_t>(frame.bytesPerLine));
        }
        KoImage image;
        // On failure ScanFrameToImage writes its reason into `result`.
        if (!ScanFrameToImage(frame, lines, bytes, image, result)) break;
        page(std::move(image));
        // Without a feeder the loop ends after one page.
        if (!source.Feeder()) break;
    }
    // Cancel ends any page still running before Close.
    source.Cancel();
    source.Close();
    return result;
}

}  // namespace KoBmpEdt
