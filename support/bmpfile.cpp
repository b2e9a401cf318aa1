#include "support/bmpfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace {

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kMaxTableWith24Bits = 256;  // an optional table of a 24-bit picture

uint32_t U16(std::string_view s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1])
                                                                         << 8);
}

uint32_t U32(std::string_view s, size_t at) {
    return U16(s, at) | U16(s, at + 2) << 16;
}

bool KnownHeaderSize(uint32_t size) {
    return size == kCoreHeaderSize || size == 40 || size == 108 || size == 124;
}

}  // namespace

int32_t KoBmpFile::ColorCount(uint32_t bitCount) {
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        case 24:
            return 0;
        default:
            return -1;
    }
}

KoBmpError KoBmpFile::Fail(KoBmpError error) {
    bytes_.clear();
    colors_.clear();
    return error;
}

KoBmpError KoBmpFile::Read(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail(KoBmpError::kOpen);
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) return Fail(KoBmpError::kOpen);
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) return Fail(KoBmpError::kAccess);
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (in.bad()) return Fail(KoBmpError::kAccess);
    return Parse(std::move(bytes));
}

KoBmpError KoBmpFile::Parse(std::string bytes) {
    bytes_ = std::move(bytes);
    colors_.clear();
    const std::string_view file = bytes_;

    // The file header: "BM" and the position of the pixel rows.
    if (file.size() < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return Fail(KoBmpError::kFormat);
    const uint64_t dataOffset = U32(file, 10);
    // The information header: the 12-byte form, the 40-byte form, and the
    // longer forms that begin with the 40-byte fields.
    headerSize_ = U32(file, kFileHeaderSize);
    if (!KnownHeaderSize(headerSize_)) return Fail(KoBmpError::kFormat);
    if (file.size() < kFileHeaderSize + headerSize_) return Fail(KoBmpError::kFormat);
    const size_t h = kFileHeaderSize;
    const bool core = headerSize_ == kCoreHeaderSize;
    uint32_t planes = 0, compression = 0, colorsUsed = 0;
    if (core) {
        width_ = U16(file, h + 4);
        height_ = U16(file, h + 6);
        planes = U16(file, h + 8);
        bitCount_ = static_cast<uint16_t>(U16(file, h + 10));
    } else {
        const int32_t width = static_cast<int32_t>(U32(file, h + 4));
        const int32_t height = static_cast<int32_t>(U32(file, h + 8));
        // Rows from the top down (a negative height) are refused.
        if (width < 1 || height < 1) return Fail(KoBmpError::kFormat);
        width_ = static_cast<uint32_t>(width);
        height_ = static_cast<uint32_t>(height);
        planes = U16(file, h + 12);
        bitCount_ = static_cast<uint16_t>(U16(file, h + 14));
        compression = U32(file, h + 16);
        colorsUsed = U32(file, h + 32);
    }
    if (width_ < 1 || width_ > kMaxSide || height_ < 1 || height_ > kMaxSide || planes != 1)
        return Fail(KoBmpError::kFormat);
    const int32_t fullTable = ColorCount(bitCount_);
    if (fullTable < 0) return Fail(KoBmpError::kColors);
    if (compression != 0) return Fail(KoBmpError::kFormat);
    const uint32_t tableLimit = fullTable > 0 ? static_cast<uint32_t>(fullTable) : kMaxTableWith24Bits;
    const uint32_t colors = colorsUsed == 0 ? static_cast<uint32_t>(fullTable) : colorsUsed;
    if (colors > tableLimit) return Fail(KoBmpError::kFormat);

    // The colour table: 4 bytes an entry, 3 after a 12-byte header.
    const uint64_t entrySize = core ? 3 : 4;
    const uint64_t table = kFileHeaderSize + headerSize_;
    uint64_t position = table + uint64_t{colors} * entrySize;
    if (file.size() < position) return Fail(KoBmpError::kFormat);
    colors_.reserve(colors);
    for (uint32_t i = 0; i < colors; ++i) {
        const size_t at = static_cast<size_t>(table + i * entrySize);
        colors_.push_back(KoBmpColor{static_cast<uint8_t>(file[at + 2]), static_cast<uint8_t>(file[at + 1]),
                                     static_cast<uint8_t>(file[at])});
    }

    // The pixel rows begin after the table, or later where the file header says.
    if (dataOffset > position) position = dataOffset;
    pixelOffset_ = position;
    stride_ = (uint64_t{width_} * bitCount_ + 31) / 32 * 4;
    if (pixelOffset_ + stride_ * height_ > file.size()) return Fail(KoBmpError::kAccess);
    return KoBmpError::kNone;
}

std::string_view KoBmpFile::Row(uint32_t y) const {
    if (y >= height_ || bytes_.empty()) return {};
    // The file holds the bottom row first.
    const uint64_t at = pixelOffset_ + stride_ * (uint64_t{height_} - 1 - y);
    return std::string_view(bytes_).substr(static_cast<size_t>(at), static_cast<size_t>(stride_));
}
