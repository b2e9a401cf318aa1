/*
 * Builds PNG bytes for a palette picture directly: the picture's indexes are packed into rows,
 * compressed and wrapped in IHDR, PLTE, pHYs, IDAT and IEND chunks, each closed by its CRC. The
 * small helpers write big-endian numbers and whole chunks, and convert dots per inch to pixels per
 * metre. PngPaletteBits goes the other way, reading the bit depth of a palette PNG from the start
 * of its file.
 */
#include "editors/bitmap/qt/kobmppng.h"

#include <array>
#include <cstdint>

namespace KoBmpEdt {

namespace {

// The fixed eight-byte signature every PNG file starts with.
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureSize = 8;

// The standard CRC-32 that PNG stores after each chunk, taken over the chunk type and data; its
// table is built once, on first use.
uint32_t Crc32(const QByteArray& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG numbers are big-endian: most significant byte first.
void Put32(QByteArray& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>((v >> 16) & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void PutChunk(QByteArray& out, const char* type, const QByteArray& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length.
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    Put32(out, Crc32(typed));
}

uint32_t PelsPerMeterOf(int32_t dpi) {
    // An inch is 0.0254 m, so the dots are scaled by 10000/254, rounded to nearest by adding half
    // of 254; example: 96 dpi gives 960127/254 = 3780.
    return static_cast<uint32_t>((uint64_t{static_cast<uint32_t>(dpi)} * 10000 + 127) / 254);
}

}  // namespace

QByteArray EncodeIndexedPng(const KoImage& image) {
    if (!image.HasBitmap() || !image.Indexed()) return {};
    // The 5-bit depth is written as 8, one index per byte.
    const int bits = image.Bits() == 5 ? 8 : image.Bits();
    const auto width = static_cast<size_t>(image.Width());
    // Bytes per row, rounded up; example: 10 pixels at 1 bit take 2 bytes.
    const size_t length = (width * static_cast<size_t>(bits) + 7) / 8;

    QByteArray header;
    Put32(header, static_cast<uint32_t>(image.Width()));
    Put32(header, static_cast<uint32_t>(image.Height()));
    header += static_cast<char>(bits);
    header += '\x03';               // palette colour
    header += QByteArray(3, '\0');  // deflate, no filter choice, not interlaced

    QByteArray palette;
    for (const Kovra::KoPaletteEntry& e : image.Palette().Entries()) {
        palette += static_cast<char>(e.red);
        palette += static_cast<char>(e.green);
        palette += static_cast<char>(e.blue);
    }
    // An empty palette is written as one black entry.
    if (palette.isEmpty()) palette = QByteArray(3, '\0');  // a palette picture always has an entry

    QByteArray resolution;
    Put32(resolution, PelsPerMeterOf(image.XDpi()));
    Put32(resolution, PelsPerMeterOf(image.YDpi()));
    resolution += '\x01';  // per metre

    // Each row: filter type 0, then the indexes packed from the high bits.
    QByteArray rows(static_cast<qsizetype>((length + 1) * static_cast<size_t>(image.Height())), '\0');
    // Example: at 4 bits two indexes share a byte, x 0 with shift 4 and x 1 with shift 0; at 8
    // bits the shift is always 0.
    const unsigned perByte = 8u / static_cast<unsigned>(bits);
    for (int32_t y = 0; y < image.Height(); ++y) {
        auto* out = reinterpret_cast<uint8_t*>(rows.data()) + static_cast<size_t>(y) * (length + 1) + 1;
        const uint8_t* in = image.Indexes().data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x) {
            const unsigned shift = 8 - static_cast<unsigned>(bits) * (static_cast<unsigned>(x % perByte) + 1);
            // The rows start zeroed, so the indexes are ORed into their bit positions; the mask
            // keeps only the byte's own bits.
            out[x / perByte] =
                static_cast<uint8_t>(out[x / perByte] | (static_cast<unsigned>(in[x]) << shift & 0xFF));
        }
    }
    // qCompress puts the length in 4 bytes before the zlib stream PNG wants.
    const QByteArray data = qCompress(rows).mid(4);
    // An empty result after the four bytes are dropped makes the whole encoding empty.
    if (data.isEmpty()) return {};

    QByteArray out(kSignature, kSignatureSize);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "PLTE", palette);
    PutChunk(out, "pHYs", resolution);
    PutChunk(out, "IDAT", data);
    PutChunk(out, "IEND", {});
    return out;
}

int PngPaletteBits(const QByteArray& head) {
    // The signature, then IHDR: length, type, width, height, bits, colour type.
    constexpr int kBitsAt = kSignatureSize + 4 + 4 + 8;
    if (head.size() < kBitsAt + 2 || !head.startsWith(QByteArray(kSignature, kSignatureSize)) ||
        head.mid(kSignatureSize + 4, 4) != "IHDR" || head[kBitsAt + 1] != 3)
        return 0;
    const int bits = static_cast<uint8_t>(head[kBitsAt]);
    // Only the depths PNG allows for a palette picture are returned; any other byte gives 0.
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 ? bits : 0;
}

}  // namespace KoBmpEdt
