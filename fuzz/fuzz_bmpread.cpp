// The bitmap editor's BMP files: any bytes are read or refused without a
// fault, and a picture that was read is written and read again to the same
// picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editors/bitmap/model/koimage.h"
#include "support/bmpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    KoBmpFile file;
    if (file.Parse(bytes) != KoBmpError::kNone) {
        KoBmpEdt::KoImage image;
        if (KoBmpEdt::ParseBitmapImage(bytes, image)) __builtin_trap();
        return 0;
    }
    // Large run-length pictures are the reader's own; the round trip takes
    // the small ones, so that each input stays quick.
    if (uint64_t{file.Width()} * file.Height() > (uint64_t{1} << 20)) return 0;
    KoBmpEdt::KoImage image;
    if (!KoBmpEdt::ParseBitmapImage(bytes, image)) {
        // Only the image's own limits refuse what the reader took.
        if (KoBmpEdt::KoImage::SizeFits(file.Width(), file.Height(), file.BitCount())) __builtin_trap();
        return 0;
    }
    const std::string written = KoBmpEdt::EncodeBitmapImage(image);
    if (written.empty()) __builtin_trap();
    KoBmpEdt::KoImage again;
    if (!KoBmpEdt::ParseBitmapImage(written, again)) __builtin_trap();
    if (!again.SamePicture(image)) __builtin_trap();
    if (KoBmpEdt::EncodeBitmapImage(again) != written) __builtin_trap();
    return 0;
}
