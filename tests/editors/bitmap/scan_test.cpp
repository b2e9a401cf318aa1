// Scanning: the checks of the frames a scanner reports, pages becoming
// images, and the acquisition over a fake scanner (pages, errors, bad and
// short frames, cancel), which always closes the device.
#include <gtest/gtest.h>

#include "editors/bitmap/model/kobmpscan.h"
#include "tests/editors/bitmap/fakescanner.h"

namespace {

using namespace KoBmpEdt;
using bmptest::FakePage;
using bmptest::FakeScanner;
using bmptest::SolidPage;

// Builds a scan frame from its parts; the last-frame flag defaults to true because, as the
// three-pass case below shows, CheckScanFrame refuses a frame that is not the last one.
ScanFrame Frame(ScanFormat format, int depth, int32_t bpl, int32_t ppl, int32_t lines, bool last = true) {
    ScanFrame f;
    f.format = format;
    f.depth = depth;
    f.bytesPerLine = bpl;
    f.pixelsPerLine = ppl;
    f.lines = lines;
    f.lastFrame = last;
    return f;
}

// CheckScanFrame returns an empty string for a frame it accepts and a reason otherwise. The cases
// show the rule on line width: bytes per line must cover the pixels, with more allowed as padding.
// 157 grey pixels of 8 bits need 157 bytes, 157 RGB pixels need 471, 200 RGB pixels of 16 bits
// need 1200, and 9 bilevel pixels need 2. A line count of -1 stands for a height found at the end;
// zero and other negatives are refused.
TEST(ScanFrameCheck, AcceptsWhatAnImageHolds) {
    struct Case {
        ScanFrame frame;
        bool ok;
    };
    const Case cases[] = {
        {Frame(ScanFormat::Gray, 8, 157, 157, 196), true},
        {Frame(ScanFormat::Gray, 8, 160, 157, 196), true},  // padded lines
        {Frame(ScanFormat::Rgb, 8, 471, 157, 196), true},
        {Frame(ScanFormat::Rgb, 16, 1200, 200, 10), true},
        {Frame(ScanFormat::Gray, 1, 2, 9, 4), true},
        {Frame(ScanFormat::Gray, 8, 10, 10, -1), true},    // height known at the end
        {Frame(ScanFormat::Rgb, 8, 100, 200, 10), false},  // 100 bytes for 200 RGB pixels
        {Frame(ScanFormat::Rgb, 16, 600, 200, 10), false},
        {Frame(ScanFormat::Gray, 1, 1, 9, 4), false},
        {Frame(ScanFormat::Gray, 8, 10, 10, 10, false), false},  // three-pass colour
        {Frame(ScanFormat::Other, 8, 10, 10, 10), false},
        {Frame(ScanFormat::Gray, 4, 10, 10, 10), false},
        {Frame(ScanFormat::Gray, 8, 10, 0, 10), false},
        {Frame(ScanFormat::Gray, 8, 10, 10, 0), false},
        {Frame(ScanFormat::Gray, 8, -5, 10, 10), false},
        {Frame(ScanFormat::Gray, 8, 10, 10, -7), false},
        // Over the image cap: bytes, and sides.
        {Frame(ScanFormat::Gray, 8, 1 << 20, 1000, 1000), false},
        {Frame(ScanFormat::Gray, 8, 40000, 40000, 10), false},
        {Frame(ScanFormat::Gray, 8, 2147483647, 100, 2147483647), false},
    };
    // The case holds no label, so the streamed numbers are what names a failing one.
    for (const Case& c : cases)
        EXPECT_EQ(CheckScanFrame(c.frame).empty(), c.ok)
            << c.frame.bytesPerLine << "/" << c.frame.pixelsPerLine << "/" << c.frame.lines << "/"
            << c.frame.depth;
    // Beyond being non-empty, the reason names both numbers of the mismatch.
    EXPECT_NE(CheckScanFrame(Frame(ScanFormat::Rgb, 8, 100, 200, 10)).find("100 bytes a line for 200 pixels"),
              std::string::npos);
}

// ScanFrameToImage takes the frame, the count of lines and the bytes read; it fills image on
// success and sets why on failure.
TEST(ScanFrameToImage, GreyColourBilevelAndSixteenBits) {
    std::string why;
    KoImage image;
    // Grey, padded lines: the padding is skipped.
    ASSERT_TRUE(
        ScanFrameToImage(Frame(ScanFormat::Gray, 8, 3, 2, 2), 2, {10, 20, 99, 30, 40, 99}, image, why))
        << why;
    EXPECT_EQ(image.Bits(), 8);
    EXPECT_EQ(image.Pixel(1, 0), 0x141414u);
    EXPECT_EQ(image.Pixel(0, 1), 0x1E1E1Eu);
    // RGB: red in the low byte.
    ASSERT_TRUE(ScanFrameToImage(Frame(ScanFormat::Rgb, 8, 6, 2, 1), 1, {1, 2, 3, 4, 5, 6}, image, why));
    EXPECT_EQ(image.Bits(), 24);
    // The bytes 1, 2 and 3 are red, green and blue, so the pixel reads 0x030201 with red lowest.
    EXPECT_EQ(image.Pixel(0, 0), 0x030201u);
    EXPECT_EQ(image.Pixel(1, 0), 0x060504u);
    // Bilevel: a set bit is black.
    ASSERT_TRUE(ScanFrameToImage(Frame(ScanFormat::Gray, 1, 2, 9, 1), 1, {0x80, 0x80}, image, why));
    EXPECT_EQ(image.Bits(), 1);
    EXPECT_EQ(image.Pixel(0, 0), 0x000000u);
    EXPECT_EQ(image.Pixel(1, 0), 0xFFFFFFu);
    // Pixel 8 is the top bit of the second 0x80 byte, so bits are taken from the high end of each
    // byte; pixel 1, the next bit of the first byte, is clear and so white.
    EXPECT_EQ(image.Pixel(8, 0), 0x000000u);
    // 16 bits in the machine's order keep the high byte.
    const uint16_t samples[] = {0x1234, 0xABCD, 0x00FF};
    std::vector<uint8_t> bytes(6);
    std::memcpy(bytes.data(), samples, 6);
    ASSERT_TRUE(ScanFrameToImage(Frame(ScanFormat::Rgb, 16, 6, 1, 1), 1, bytes, image, why));
    // In the samples 0x1234, 0xABCD and 0x00FF the high bytes 0x12, 0xAB and 0x00 become red,
    // green and blue, giving 0x00AB12.
    EXPECT_EQ(image.Pixel(0, 0), 0x00AB12u);
    // Short of the frame: refused, the image unchanged.
    EXPECT_FALSE(ScanFrameToImage(Frame(ScanFormat::Gray, 8, 2, 2, 2), 2, {1, 2, 3}, image, why));
    EXPECT_FALSE(why.empty());
    // A width of 1 is the 16-bit image from the step before, so the refused call of 2 by 2 (which
    // needs 4 bytes) left the image as it was.
    EXPECT_EQ(image.Width(), 1);
}

// Acquisition keeps starting pages on the feeder until a start finds none, hands each page to the
// callback in order, and closes the device once.
TEST(Acquire, EveryPageOfTheFeederBecomesAnImage) {
    FakeScanner scanner;
    scanner.pages = {SolidPage(4, 3, false, 7), SolidPage(5, 2, true, 9), SolidPage(200, 100, true, 1)};
    std::vector<KoImage> images;
    std::atomic<bool> stop{false};
    EXPECT_EQ(AcquirePages(scanner, "fake:0", stop, [&](KoImage&& i) { images.push_back(std::move(i)); }),
              "");
    ASSERT_EQ(images.size(), size_t{3});
    EXPECT_EQ(images[0].Width(), 4);
    EXPECT_EQ(images[0].Height(), 3);
    // The third argument of SolidPage, true here, gives a colour page and so a 24-bit image.
    EXPECT_EQ(images[1].Bits(), 24);
    EXPECT_EQ(images[2].Width(), 200);
    // The device name given to AcquirePages is the one the scanner was opened with.
    EXPECT_EQ(scanner.opened, "fake:0");
    EXPECT_EQ(scanner.starts, 4);  // the fourth finds no page
    EXPECT_EQ(scanner.closes, 1);
}

// Without a feeder only one page is taken, though two are queued, and the device is still closed.
TEST(Acquire, AFlatbedGivesOnePage) {
    FakeScanner scanner;
    scanner.feeder = false;
    scanner.pages = {SolidPage(4, 3, false, 7), SolidPage(4, 3, false, 7)};
    int pages = 0;
    std::atomic<bool> stop{false};
    EXPECT_EQ(AcquirePages(scanner, "fake:0", stop, [&](KoImage&&) { ++pages; }), "");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(scanner.closes, 1);
}

// Each bad page sits between two good ones, so the count of pages shows where the scan stopped.
TEST(Acquire, FailuresEndTheScanAndCloseTheDevice) {
    struct Case {
        const char* name;
        FakePage bad;
        const char* error;  // part of the answer
    };
    FakePage failing = SolidPage(4, 3, false, 7);
    failing.startStatus = ScanStatus::Error;
    failing.error = "Error during device I/O";
    FakePage wide = SolidPage(200, 3, true, 7);
    // A colour line of 200 pixels needs 600 bytes, so 100 makes the frame check refuse the page.
    wide.frame.bytesPerLine = 100;
    FakePage shortPage = SolidPage(4, 3, false, 7);
    // The cases treat 11 bytes as short and 13 as too many, so the whole 4 by 3 grey page is 12
    // bytes.
    shortPage.bytes.resize(11);
    FakePage longPage = SolidPage(4, 3, false, 7);
    longPage.bytes.resize(13);
    FakePage readError = SolidPage(4, 3, false, 7);
    // Five bytes arrive before the read reports its error.
    readError.bytes.resize(5);
    readError.readStatus = ScanStatus::Error;
    readError.error = "Document feeder jammed";
    const Case cases[] = {
        {"start fails", failing, "Error during device I/O"},
        {"bad frame", wide, "100 bytes a line for 200 pixels"},
        {"short page", shortPage, "shorter"},
        {"long page", longPage, "more than its frame"},
        {"read fails", readError, "Document feeder jammed"},
    };
    for (const Case& c : cases) {
        FakeScanner scanner;
        scanner.pages = {SolidPage(2, 2, false, 1), c.bad, SolidPage(2, 2, false, 1)};
        int pages = 0;
        std::atomic<bool> stop{false};
        const std::string error = AcquirePages(scanner, "fake:0", stop, [&](KoImage&&) { ++pages; });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(pages, 1) << c.name;  // the good page before it, not the bad one, nor any after it
        EXPECT_EQ(scanner.closes, 1) << c.name;
        // The close count of one and the open flag together show the device was closed exactly
        // once and not left open.
        EXPECT_FALSE(scanner.open) << c.name;
    }
}

// A single page counter is shared by all four blocks; none of them may deliver a page.
TEST(Acquire, OpenFailureEmptyFeederAndCancel) {
    std::atomic<bool> stop{false};
    int pages = 0;
    const auto count = [&](KoImage&&) { ++pages; };
    {
        FakeScanner scanner;
        scanner.openError = "Access to resource has been denied";
        // The error text of the open comes back unchanged.
        EXPECT_EQ(AcquirePages(scanner, "fake:0", stop, count), "Access to resource has been denied");
        EXPECT_EQ(scanner.closes, 0);  // nothing was opened
    }
    {
        FakeScanner scanner;  // no pages at all
        // An empty feeder on the first start is an error, not an empty success.
        EXPECT_FALSE(AcquirePages(scanner, "fake:0", stop, count).empty());
        EXPECT_EQ(scanner.closes, 1);
    }
    {
        FakeScanner scanner;
        FakePage cancelled = SolidPage(4, 3, false, 7);
        cancelled.bytes.resize(4);
        cancelled.readStatus = ScanStatus::Cancelled;
        scanner.pages = {cancelled, SolidPage(2, 2, false, 1)};
        // A cancel during the read ends the scan without an error, drops the part-read page and
        // reads no further page.
        EXPECT_EQ(AcquirePages(scanner, "fake:0", stop, count), "");
        EXPECT_EQ(scanner.closes, 1);
    }
    {
        FakeScanner scanner;
        scanner.pages = {SolidPage(2, 2, false, 1)};
        std::atomic<bool> stopped{true};
        // A stop flag that is already set gives no pages and no error, yet the device is still
        // closed.
        EXPECT_EQ(AcquirePages(scanner, "fake:0", stopped, count), "");
        EXPECT_EQ(scanner.closes, 1);
    }
    EXPECT_EQ(pages, 0);
}

// With a line count of -1 the height comes from the bytes read: 20 bytes of 4-pixel grey lines
// make 5 lines.
TEST(Acquire, APageOfUnknownHeightEndsWithItsBytes) {
    FakeScanner scanner;
    FakePage page = SolidPage(4, 5, false, 7);
    page.frame.lines = -1;
    scanner.pages = {page};
    std::vector<KoImage> images;
    std::atomic<bool> stop{false};
    EXPECT_EQ(AcquirePages(scanner, "fake:0", stop, [&](KoImage&& i) { images.push_back(std::move(i)); }),
              "");
    ASSERT_EQ(images.size(), size_t{1});
    EXPECT_EQ(images[0].Height(), 5);
}

}  // namespace
