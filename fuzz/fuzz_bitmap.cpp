// The bitmap file reader and the bitmap and font import: any file gives a
// picture or an error, never a crash; an accepted picture's rows and colour
// table lie within the file; the packings never more than double their
// input, and the 1-bit packing of 16-bit terminals unpacks to the rows it was
// given.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "support/bmpfile.h"
#include "toolchain/asm/kobitmapreader.h"

namespace {

// Unpacks the 1-bit packing of 16-bit terminals (rows of `length` bytes);
// empty when the bytes are no packing.
std::string Unpack16(std::string_view packed, size_t length) {
    std::string out;
    size_t i = 0;
    auto next = [&](int& c) {
        if (i >= packed.size()) return false;
        c = static_cast<unsigned char>(packed[i++]);
        return true;
    };
    auto fromAbove = [&](size_t n) {
        for (size_t k = 0; k < n; ++k) {
            if (out.size() < length) return false;
            out += out[out.size() - length];
        }
        return true;
    };
    int c = 0;
    while (next(c)) {
        if (c != 0x10) {
            out += static_cast<char>(c);
            continue;
        }
        int command = 0;
        if (!next(command)) return {};
        int extra = 0;
        const bool longForm = command == 0xC1 || command == 0x81 || command == 0x41 || command == 0x01;
        if (longForm && !next(extra)) return {};
        if (command == 0x00) {
            out += '\x10';
        } else if (command >= 0xC0) {
            if (!fromAbove(longForm ? extra + 64 : command - 0xC0)) return {};
        } else if (command >= 0x80) {
            out.append(longForm ? extra + 64 : command - 0x80, '\x00');
        } else if (command >= 0x40) {
            out.append(longForm ? extra + 64 : command - 0x40, '\xff');
        } else {
            if (out.empty()) return {};
            out.append(longForm ? extra + 64 : command, out.back());
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The packings on the bytes as rows of a length the first byte chooses.
    if (size >= 2) {
        const size_t length = static_cast<unsigned char>(bytes[0]) % 64 + 1;
        const std::string_view rows = bytes.substr(1, (size - 1) / length * length);
        if (!rows.empty()) {
            const std::string bits16 = KoBitmapReader::PackBits16(rows, length);
            const std::string bits8 = KoBitmapReader::PackBits8(rows, length);
            const std::string bytes16 = KoBitmapReader::PackBytes16(rows, length);
            for (const std::string* packed : {&bits16, &bits8, &bytes16})
                if (packed->size() > 2 * rows.size()) __builtin_trap();
            if (Unpack16(bits16, length) != rows) __builtin_trap();
        }
    }

    // The reader on the bytes: every row of an accepted picture is a whole
    // row of the file.
    KoBmpFile file;
    if (file.Parse(std::string(bytes)) == KoBmpError::kNone) {
        if (file.Colors().size() > 256 || file.Colors().size() * 3 > size) __builtin_trap();
        for (uint32_t y : {0u, file.Height() / 2, file.Height() - 1})
            if (file.Row(y).size() != file.Stride()) __builtin_trap();
        if (!file.Row(file.Height()).empty()) __builtin_trap();
    }

    // The importer on the bytes as a file.
    static const std::string path = "/tmp/fuzz_bitmap." + std::to_string(getpid()) + ".bmp";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (bool wide : {true, false}) {
        const KoBitmapReader bitmap(wide, path);
        if (bitmap.Good() == (bitmap.ErrorCode() != 0)) __builtin_trap();
        // Fonts: cells of a geometry the file's own bytes choose.
        const auto at = [&](size_t i) { return static_cast<uint16_t>(i < size ? data[i] : 1); };
        KoBitmapReader font(wide, at(size - 1) % 17, at(size - 2) % 17, at(size - 3) % 3, at(size - 4) % 3,
                            at(size - 5) % 5, 0, 32, path);
        if (font.Good()) {
            font.CutCells(32, 32);
            font.CutCells(32, static_cast<uint16_t>(32 + at(size - 6) % 8));
        }
    }
    unlink(path.c_str());
    return 0;
}
