/*
 * Reads and writes Windows bitmap files held whole in memory. Read loads a file and hands its
 * bytes to Parse, which checks the headers in a fixed order and fills the header fields, colour
 * table and masks. Parse then either keeps the bytes for Row to slice or, for run-length pictures,
 * has Unpack expand the codes into unpacked_ top row first. Any failure goes through Fail, which
 * empties the kept bytes, table and unpacked rows, so Row answers empty afterwards. Encode builds
 * an uncompressed file from a KoBmpPicture, and Write stores it through KoOutputFile.
 */
#include "support/bmpfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "support/kooutputfile.h"

namespace {

// The fixed part before the information header; the information header's size field sits at this
// offset.
constexpr uint64_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
// A colours-used value above this is refused as kFormat when the bit count has no full table.
constexpr uint32_t kMaxTableAboveEightBits = 256;  // an optional table of a 16-, 24- or 32-bit picture

// Little-endian reads with no bounds check of their own; every caller checks that the bytes lie
// inside s first.
uint32_t U16(std::string_view s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1])
                                                                         << 8);
}

uint32_t U32(std::string_view s, size_t at) {
    return U16(s, at) | U16(s, at + 2) << 16;
}

bool KnownHeaderSize(uint32_t size) {
    return size == kCoreHeaderSize || (size >= 16 && size <= 124);
}

}  // namespace

// 16 and 32 bits answer -1 like an unknown count; Parse tells them apart through its own direct
// test.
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

// Header values such as width_ keep whatever Parse had set, but Row checks bytes_ and answers
// empty, so a failed read never exposes a partial picture.
KoBmpError KoBmpFile::Fail(KoBmpError error) {
    bytes_.clear();
    colors_.clear();
    unpacked_.clear();
    return error;
}

KoBmpError KoBmpFile::Read(const std::string& path) {
    struct stat st {};
    // stat comes first so that a folder or device is refused as kOpen before a stream is opened
    // and before st_size is trusted as the byte count.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail(KoBmpError::kOpen);
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) return Fail(KoBmpError::kOpen);
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) return Fail(KoBmpError::kAccess);
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Shrinks to what was read when the file got shorter after stat; a short read is not an error
    // here, Parse judges the bytes.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (in.bad()) return Fail(KoBmpError::kAccess);
    return Parse(std::move(bytes));
}

KoBmpError KoBmpFile::Parse(std::string bytes) {
    bytes_ = std::move(bytes);
    colors_.clear();
    unpacked_.clear();
    // Resets every field that a later step may leave unset, so values from an earlier parse on the
    // same object do not survive.
    masks_[0] = masks_[1] = masks_[2] = 0;
    topDown_ = false;
    xPelsPerMeter_ = yPelsPerMeter_ = 0;
    const std::string_view file = bytes_;

    // The file header: "BM" and the position of the pixel rows.
    if (file.size() < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        return Fail(KoBmpError::kFormat);
    const uint64_t dataOffset = U32(file, 10);
    // The information header: the 12-byte form, and the forms of 16 to 124
    // bytes that begin with the 40-byte fields (those past the end are 0).
    headerSize_ = U32(file, kFileHeaderSize);
    if (!KnownHeaderSize(headerSize_)) return Fail(KoBmpError::kFormat);
    // The whole information header must be in the file before any field is read.
    if (file.size() < kFileHeaderSize + headerSize_) return Fail(KoBmpError::kFormat);
    const size_t h = kFileHeaderSize;
    const bool core = headerSize_ == kCoreHeaderSize;
    // Fields past the header's declared size read as 0: with a 16-byte header, compression at 16
    // gives 0 (16 + 4 > 16), as do the resolutions and colours used.
    auto field = [&](uint32_t at) { return at + 4 <= headerSize_ ? U32(file, h + at) : 0u; };
    uint32_t planes = 0, colorsUsed = 0;
    compression_ = 0;
    if (core) {
        width_ = U16(file, h + 4);
        height_ = U16(file, h + 6);
        planes = U16(file, h + 8);
        bitCount_ = static_cast<uint16_t>(U16(file, h + 10));
    } else {
        const int32_t width = static_cast<int32_t>(U32(file, h + 4));
        // Read as signed so that a negative height marks top-down rows; widened to 64 bits so that
        // negating the most negative 32-bit value cannot overflow.
        int64_t height = static_cast<int32_t>(U32(file, h + 8));
        if (height < 0) {
            topDown_ = true;
            height = -height;
        }
        if (width < 1 || height < 1 || height > kMaxSide) return Fail(KoBmpError::kFormat);
        width_ = static_cast<uint32_t>(width);
        height_ = static_cast<uint32_t>(height);
        planes = U16(file, h + 12);
        bitCount_ = static_cast<uint16_t>(U16(file, h + 14));
        compression_ = field(16);
        xPelsPerMeter_ = field(24);
        yPelsPerMeter_ = field(28);
        colorsUsed = field(32);
    }
    if (width_ < 1 || width_ > kMaxSide || height_ < 1 || height_ > kMaxSide || planes != 1)
        return Fail(KoBmpError::kFormat);
    // 16 and 32 bits carry their colours in the pixel and have no full table; any other count
    // ColorCount refuses ends as kColors.
    const int32_t fullTable = ColorCount(bitCount_);
    const bool direct = bitCount_ == 16 || bitCount_ == 32;
    if (fullTable < 0 && !direct) return Fail(KoBmpError::kColors);
    // Run-length codes fit one bit count each and go from the bottom up; bit
    // fields belong to 16 and 32 bits.
    const bool runLength = (compression_ == 1 && bitCount_ == 8) || (compression_ == 2 && bitCount_ == 4);
    const bool bitFields = compression_ == 3 && direct;
    if (compression_ != 0 && !runLength && !bitFields) return Fail(KoBmpError::kFormat);
    if (runLength && topDown_) return Fail(KoBmpError::kFormat);
    // For example, 4 bits gives a limit of 16, and 16, 24 or 32 bits give 256. A colours-used
    // value of 0 means the full table, which has 0 entries above 8 bits.
    const uint32_t tableLimit = fullTable > 0 ? static_cast<uint32_t>(fullTable) : kMaxTableAboveEightBits;
    const uint32_t colors = colorsUsed == 0 ? static_cast<uint32_t>(std::max(fullTable, 0)) : colorsUsed;
    if (colors > tableLimit) return Fail(KoBmpError::kFormat);

    // The masks: inside a header of 52 bytes and more, after a 40-byte one.
    uint64_t table = kFileHeaderSize + headerSize_;
    // Bit-field masks sit at offset 40 inside headers of 52 bytes or more, or follow a 40-byte
    // header as 12 extra bytes that push the colour table back; other sizes cannot hold them.
    if (bitFields) {
        if (headerSize_ >= 52) {
            if (ReadMasks(file, h + 40) != KoBmpError::kNone) return Fail(KoBmpError::kFormat);
        } else if (headerSize_ == 40) {
            if (file.size() < table + 12 || ReadMasks(file, table) != KoBmpError::kNone)
                return Fail(KoBmpError::kFormat);
            table += 12;
        } else {
            return Fail(KoBmpError::kFormat);
        }
    } else if (bitCount_ == 16) {
        // Without bit fields, 16 bits get 5-5-5 masks and 32 bits 8-8-8, so ColorOfValue works for
        // every direct picture.
        masks_[0] = 0x7C00, masks_[1] = 0x03E0, masks_[2] = 0x001F;
    } else if (bitCount_ == 32) {
        masks_[0] = 0xFF0000, masks_[1] = 0x00FF00, masks_[2] = 0x0000FF;
    }

    // The colour table: 4 bytes an entry, 3 after a 12-byte header.
    const uint64_t entrySize = core ? 3 : 4;
    // colours is at most 256 here, so the 64-bit sum cannot wrap; the whole table must lie inside
    // the file before any entry is read.
    uint64_t position = table + uint64_t{colors} * entrySize;
    if (file.size() < position) return Fail(KoBmpError::kFormat);
    colors_.reserve(colors);
    for (uint32_t i = 0; i < colors; ++i) {
        // Entries are stored blue, green, red; the fourth byte of the 4-byte form is skipped.
        const size_t at = static_cast<size_t>(table + i * entrySize);
        colors_.push_back(KoBmpColor{static_cast<uint8_t>(file[at + 2]), static_cast<uint8_t>(file[at + 1]),
                                     static_cast<uint8_t>(file[at])});
    }

    // The pixel rows begin after the table, or later where the file header says.
    if (dataOffset > position) position = dataOffset;
    // The rows start at the later of the table's end and the file header's offset, so an offset
    // pointing into the headers or table is ignored: a table ending at 118 with offset 54 gives
    // 118.
    pixelOffset_ = position;
    // For example, width 3 at 4 bits is 12 bits, which rounds up to 32, a stride of 4.
    stride_ = StrideOf(width_, bitCount_);
    if (runLength) {
        // Only the start of the codes is checked here; Unpack checks each code against the bytes
        // that remain.
        if (pixelOffset_ > file.size()) return Fail(KoBmpError::kFormat);
        const KoBmpError error = Unpack(file.substr(static_cast<size_t>(pixelOffset_)));
        return error == KoBmpError::kNone ? error : Fail(error);
    }
    // Every uncompressed row must be in the file; rows that end early answer kAccess, not kFormat.
    if (pixelOffset_ + stride_ * height_ > file.size()) return Fail(KoBmpError::kAccess);
    return KoBmpError::kNone;
}

KoBmpError KoBmpFile::ReadMasks(std::string_view file, uint64_t at) {
    // A 16-bit mask may use only the low 16 bits.
    const uint32_t allowed = bitCount_ == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    uint32_t seen = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t mask = U32(file, static_cast<size_t>(at + 4 * i));
        // One run of bits inside the pixel, shared with no other mask.
        if (mask == 0 || (mask & ~allowed) != 0 || (mask & seen) != 0) return KoBmpError::kFormat;
        // low is the mask's lowest set bit, and adding it carries through a contiguous run. For
        // 0x0F0, 0x0F0 + 0x010 = 0x100, and & 0x0F0 gives 0. A gap survives: 0x0B0 + 0x010 =
        // 0x0C0, and & 0x0B0 gives 0x080, which is refused. A run reaching bit 31 wraps to 0 and
        // passes.
        const uint32_t low = mask & (~mask + 1);
        if (((mask + low) & mask) != 0) return KoBmpError::kFormat;
        masks_[i] = mask;
        seen |= mask;
    }
    return KoBmpError::kNone;
}

KoBmpColor KoBmpFile::ColorOfValue(uint32_t value) const {
    uint8_t channel[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const uint32_t mask = masks_[i];
        // A zero mask belongs to a picture without direct colour; its channel stays 0.
        if (mask == 0) continue;
        int shift = 0;
        // shift becomes the position of the mask's lowest bit; the loop ends because the mask is
        // nonzero.
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const uint64_t top = mask >> shift;
        const uint64_t v = (value & mask) >> shift;
        int width = 0;
        while ((top >> width) != 0)
            ++width;
        if (width > 8) {
            // Rounded scaling: a 10-bit channel at 1023 gives (1023 * 255 + 511) / 1023 = 255.
            channel[i] = static_cast<uint8_t>((v * 255 + top / 2) / top);
            continue;
        }
        // Up to 8 bits: the bits repeated until the byte is full (5 bits
        // abcde give abcdeabc), as common readers scale them.
        const uint64_t high = v << (8 - width);
        uint64_t full = high;
        for (int filled = width; filled < 8; filled += width)
            full |= high >> filled;
        channel[i] = static_cast<uint8_t>(full);
    }
    return KoBmpColor{channel[0], channel[1], channel[2]};
}

// Unpacks run-length codes into rows top row first. A first pass checks
// every code against the picture without writing, so that a file whose codes
// are bad costs no picture's memory.
KoBmpError KoBmpFile::Unpack(std::string_view codes) {
    // The whole unpacked picture must fit kMaxFileBytes before any code is checked or memory
    // allocated.
    const uint64_t size = stride_ * height_;
    if (size > kMaxFileBytes) return KoBmpError::kFormat;
    const bool four = bitCount_ == 4;
    // Runs may cover a row's padding, as common writers' do; the pixels past
    // the width are dropped.
    const uint64_t padded = four ? stride_ * 2 : stride_;
    // Pass 0 only validates; pass 1 repeats the same walk and writes. padded counts pixels: width
    // 5 at 4 bits has a stride of 4 bytes, or 8 nibbles, so a run may reach x = 8 and put drops
    // pixels 5 to 7.
    for (int pass = 0; pass < 2; ++pass) {
        const bool write = pass == 1;
        // Zero-filled, so pixels skipped by deltas, line ends or an early end code are index 0.
        if (write) unpacked_.assign(static_cast<size_t>(size), '\0');
        uint64_t x = 0, line = 0;  // line 0 is the bottom row
        size_t p = 0;
        auto put = [&](uint64_t at, unsigned index) {
            if (!write || at >= width_) return;
            // line counts from the bottom but unpacked_ holds the top row first, so the row is
            // flipped here.
            const uint64_t row = height_ - 1 - line;
            char& byte = unpacked_[static_cast<size_t>(row * stride_ + (four ? at / 2 : at))];
            // At 4 bits the even pixel takes the high nibble and the odd one the low, keeping the
            // byte's other half.
            if (!four)
                byte = static_cast<char>(index);
            else if (at % 2 == 0)
                byte = static_cast<char>((static_cast<unsigned char>(byte) & 0x0F) | (index & 0x0F) << 4);
            else
                byte = static_cast<char>((static_cast<unsigned char>(byte) & 0xF0) | (index & 0x0F));
        };
        bool ended = false;
        while (!ended) {
            if (p + 2 > codes.size()) return KoBmpError::kFormat;  // no end code
            const unsigned count = static_cast<unsigned char>(codes[p]);
            const unsigned value = static_cast<unsigned char>(codes[p + 1]);
            p += 2;
            // At 4 bits a run alternates the high and low nibble of value, starting with the high
            // one.
            if (count > 0) {
                // A run of `count` pixels: one index, or two nibbles in turn.
                if (line >= height_ || x + count > padded) return KoBmpError::kFormat;
                for (unsigned i = 0; i < count; ++i)
                    put(x + i, four ? (i % 2 == 0 ? value >> 4 : value) : value);
                x += count;
                continue;
            }
            switch (value) {
                case 0:  // end of line
                    x = 0;
                    ++line;
                    // line may reach height_ after the last row's end code, but any pixel after
                    // that fails the line check.
                    if (line > height_) return KoBmpError::kFormat;
                    break;
                case 1:  // end of picture
                    ended = true;
                    break;
                case 2: {  // move right and up
                    if (p + 2 > codes.size()) return KoBmpError::kFormat;
                    const unsigned dx = static_cast<unsigned char>(codes[p]);
                    const unsigned dy = static_cast<unsigned char>(codes[p + 1]);
                    p += 2;
                    // A delta may bring x exactly to the width but not beyond, and must stay
                    // inside the picture's rows.
                    if (x + dx > width_ || line + dy >= height_) return KoBmpError::kFormat;
                    x += dx;
                    line += dy;
                    break;
                }
                default: {  // `value` pixels as they stand, padded to 16 bits
                    // The codes advance to an even count: 5 pixels at 8 bits take 5 bytes and move
                    // p by 6, and at 4 bits take 3 bytes and move p by 4.
                    const size_t bytes = four ? (value + 1) / 2 : value;
                    if (p + bytes > codes.size()) return KoBmpError::kFormat;
                    if (line >= height_ || x + value > padded) return KoBmpError::kFormat;
                    for (unsigned i = 0; i < value; ++i) {
                        const unsigned char b = static_cast<unsigned char>(codes[p + (four ? i / 2 : i)]);
                        put(x + i, four ? (i % 2 == 0 ? b >> 4 : b) : b);
                    }
                    x += value;
                    p += bytes + bytes % 2;
                    break;
                }
            }
        }
    }
    return KoBmpError::kNone;
}

std::string_view KoBmpFile::Row(uint32_t y) const {
    // Empty after a failed parse, since Fail clears bytes_.
    if (y >= height_ || bytes_.empty()) return {};
    if (!unpacked_.empty())
        return std::string_view(unpacked_).substr(static_cast<size_t>(stride_ * y),
                                                  static_cast<size_t>(stride_));
    // The file holds the bottom row first, unless its rows go top down.
    const uint64_t row = topDown_ ? y : uint64_t{height_} - 1 - y;
    // For example, with height 10 bottom-up, y = 0 reads file row 9, the last one stored.
    const uint64_t at = pixelOffset_ + stride_ * row;
    return std::string_view(bytes_).substr(static_cast<size_t>(at), static_cast<size_t>(stride_));
}

std::string KoBmpFile::Encode(const KoBmpPicture& picture) {
    const uint32_t bits = picture.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
    if (picture.width < 1 || picture.width > kMaxSide || picture.height < 1 || picture.height > kMaxSide)
        return {};
    const uint64_t tableSize = picture.colors.size();
    // Up to 8 bits the table needs 1 to 2^bits entries; above 8 bits it must be empty.
    if (bits <= 8 ? (tableSize < 1 || tableSize > (1u << bits)) : tableSize != 0) return {};
    // length is the unpadded bytes of one input row; stride is the padded row in the file.
    const uint64_t length = (uint64_t{picture.width} * bits + 7) / 8;
    if (picture.rows.size() < length * picture.height) return {};
    const uint64_t stride = StrideOf(picture.width, bits);
    const uint64_t offset = kFileHeaderSize + 40 + tableSize * 4;
    const uint64_t imageSize = stride * picture.height;
    // The file's size field holds only 32 bits.
    if (offset + imageSize > 0xFFFFFFFFu) return {};

    std::string out;
    out.reserve(static_cast<size_t>(offset + imageSize));
    auto put16 = [&](uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out += "BM";
    put32(static_cast<uint32_t>(offset + imageSize));
    // Then come the reserved field, the pixel offset and a 40-byte header: positive height so rows
    // run bottom-up, one plane, no compression, and colours important 0.
    put32(0);
    put32(static_cast<uint32_t>(offset));
    put32(40);
    put32(picture.width);
    put32(picture.height);
    put16(1);
    put16(bits);
    put32(0);
    put32(static_cast<uint32_t>(imageSize));
    put32(picture.xPelsPerMeter);
    put32(picture.yPelsPerMeter);
    put32(static_cast<uint32_t>(tableSize));
    put32(0);
    for (const KoBmpColor& c : picture.colors) {
        out += static_cast<char>(c.blue);
        out += static_cast<char>(c.green);
        out += static_cast<char>(c.red);
        out += '\0';
    }
    // The bits past the last pixel of a row are 0, and so is the padding.
    const unsigned usedBits = static_cast<unsigned>((uint64_t{picture.width} * bits) % 8);
    // Clears the bits past the last pixel: width 3 at 4 bits gives usedBits 4 and lastMask 0xF0,
    // keeping the third pixel's high nibble.
    const unsigned char lastMask = usedBits == 0 ? 0xFF : static_cast<unsigned char>(0xFF00u >> usedBits);
    // y counts from height - 1 down to 0, so the file gets the bottom row first.
    for (uint64_t y = picture.height; y-- > 0;) {
        const size_t start = out.size();
        out.append(picture.rows, static_cast<size_t>(y * length), static_cast<size_t>(length));
        out.back() = static_cast<char>(static_cast<unsigned char>(out.back()) & lastMask);
        out.resize(start + static_cast<size_t>(stride), '\0');
    }
    return out;
}

bool KoBmpFile::Write(const std::string& path, const KoBmpPicture& picture) {
    const std::string bytes = Encode(picture);
    if (bytes.empty()) return false;
    KoOutputFile out;
    if (!out.Open(path)) return false;
    out.Write(bytes);
    if (out.Good() && out.Commit()) return true;
    out.Fail(KoOutputFile::kKeepTarget);
    return false;
}
