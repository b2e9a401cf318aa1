/*
 * Holds a picture in one of two forms, one index byte a pixel with a palette up to 8 bits or one
 * 32-bit colour a pixel above that, and moves pictures between that form and BMP files. Create and
 * the loaders go through AssignIndexed or AssignDirect, which check size and depth before changing
 * anything and empty the other pixel vector, so only one form is ever held. Loading unpacks the
 * reader's rows into a separate KoImage and moves it in with the old user palette, so a refused
 * file leaves the target as it was. Saving packs the pixels back into a KoBmpPicture, and
 * SaveImageFile first converts a copy when another depth is asked for.
 */
#include "editors/bitmap/model/koimage.h"

#include <utility>

#include "support/kooutputfile.h"

#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kocolorres.h"

namespace KoBmpEdt {

namespace {

// Both DpiOf and SetResolution use this bound: a resolution of 0 or above it becomes kDefaultDpi.
constexpr int32_t kMaxDpi = 1000000;  // above: taken as no resolution

// 5 bits of a channel (rounded to the nearest) and back to 8 by repeating
// the bits, as the bitmap reader scales them.
uint32_t ChannelAt5(uint32_t v) {
    // Adding 127 before dividing by 255 rounds to the nearest of 32 levels, and the top bits
    // repeated below fill the low three bits: 255 gives 31, then 248 | 7 = 255; 128 gives 16, then
    // 128 | 4 = 132.
    const uint32_t five = (v * 31 + 127) / 255;
    return five << 3 | five >> 2;
}

int32_t DpiOf(uint32_t pelsPerMeter) {
    // Pixels per metre times 0.0254, with 5000 added so the division rounds; the 64-bit product
    // cannot overflow. For example, 3780 gives (960120 + 5000) / 10000 = 96, and 0 gives
    // kDefaultDpi.
    const uint64_t dpi = (uint64_t{pelsPerMeter} * 254 + 5000) / 10000;
    return dpi == 0 || dpi > kMaxDpi ? KoImage::kDefaultDpi : static_cast<int32_t>(dpi);
}

uint32_t PelsPerMeterOf(int32_t dpi) {
    // The inverse of DpiOf, rounded by adding half of 254: 96 gives (960000 + 127) / 254 = 3780,
    // which DpiOf turns back into 96. SetResolution keeps the dpi within 1..kMaxDpi, so the 64-bit
    // product fits.
    return static_cast<uint32_t>((uint64_t{static_cast<uint32_t>(dpi)} * 10000 + 127) / 254);
}

}  // namespace

bool KoImage::KnownBits(int bits) {
    return bits == 1 || bits == 4 || bits == 5 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

uint64_t KoImage::PixelBytes(int64_t width, int64_t height, int bits) {
    // Non-positive sides give 0 rather than a negative product.
    if (width < 1 || height < 1) return 0;
    // Both sides of at most kMaxSide give at most 2^30 pixels, or 2^32 bytes at four a pixel,
    // which fits in 64 bits. SizeFits then compares this with kMaxBytes: 16384 x 16384 at 8 bits
    // is exactly 256 MiB and passes, while 32768 x 32768 does not.
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * (bits <= 8 ? 1 : 4);
}

bool KoImage::SizeFits(int64_t width, int64_t height, int bits) {
    return KnownBits(bits) && width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide &&
           PixelBytes(width, height, bits) <= kMaxBytes;
}

// Only 16 bits changes the channels. Every other depth just drops the top byte, which also makes
// Pixel and this function agree that colours have a zero top byte.
uint32_t KoImage::AtDepth(uint32_t color, int bits) {
    color &= 0xFFFFFF;
    if (bits != 16) return color;
    return ChannelAt5(color & 0xFF) | ChannelAt5((color >> 8) & 0xFF) << 8 | ChannelAt5(color >> 16) << 16;
}

KoImage::KoImage() : userPalette_(256) {}

// kGreyBits is 0, which KnownBits refuses, so the size is checked at depth 8 and the grey mode
// differs only in its palette.
bool KoImage::Create(int32_t width, int32_t height, int bits, uint32_t fill) {
    const bool grey = bits == kGreyBits;
    const int depth = grey ? 8 : bits;
    if (!SizeFits(width, height, depth)) return false;
    // SizeFits has already bounded width x height, so this count and the vectors built from it
    // stay within kMaxBytes.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // A colour picture is filled with the fill colour at the depth's precision; AssignDirect then
    // runs the same rounding over it again.
    if (depth > 8)
        return AssignDirect(width, height, depth, std::vector<uint32_t>(count, AtDepth(fill, depth)));
    Kovra::KoLogPalette palette;
    if (grey) {
        palette.Resize(256);
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<uint8_t>(i);
            palette.Set(i, Kovra::KoPaletteEntry{v, v, v, 0});
        }
    } else {
        palette = FixedPalette(depth, BitsToColors(depth));
    }
    const Kovra::KoPaletteEntry f = Kovra::KoPaletteEntry::FromValue(fill);
    // Every pixel starts at the palette entry nearest to the fill colour; a negative answer from
    // NearestIndex becomes index 0, so the byte stays in range.
    const int index = palette.NearestIndex(f.red, f.green, f.blue);
    return AssignIndexed(width, height, depth, palette,
                         std::vector<uint8_t>(count, static_cast<uint8_t>(index < 0 ? 0 : index)));
}

// The user palette is left alone. With width_ 0, HasBitmap is false, and Index and Pixel return 0
// for every position.
void KoImage::Clear() {
    width_ = height_ = 0;
    bits_ = 8;
    palette_ = Kovra::KoLogPalette();
    indexes_.clear();
    colors_.clear();
    xDpi_ = yDpi_ = kDefaultDpi;
}

bool KoImage::SetPalette(const Kovra::KoLogPalette& palette) {
    // Only the entry count is checked. The indexes are kept as they are, so after this each pixel
    // shows whatever the new palette holds at its old index.
    if (!HasBitmap() || !Indexed() || palette.Count() > BitsToColors(bits_)) return false;
    palette_ = palette;
    return true;
}

uint8_t KoImage::Index(int32_t x, int32_t y) const {
    // Reads outside the picture, or from a colour picture, return 0 instead of failing. Pixels are
    // stored row-major, so the index is y * width + x.
    if (!Indexed() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return indexes_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void KoImage::SetIndex(int32_t x, int32_t y, uint8_t index) {
    if (!Indexed() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    indexes_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = index;
}

uint32_t KoImage::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    // The top byte of the entry's value is masked off, so the result is comparable with colours
    // from AtDepth.
    if (Indexed()) return palette_.At(indexes_[at]).Value() & 0xFFFFFF;
    return colors_[at];
}

// The colour read back can differ from the one set: a palette picture stores the nearest entry,
// and at 16 bits a red of 128 comes back as 132. Writes outside the picture are ignored.
void KoImage::SetPixel(int32_t x, int32_t y, uint32_t color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    if (Indexed()) {
        const Kovra::KoPaletteEntry e = Kovra::KoPaletteEntry::FromValue(color);
        const int index = palette_.NearestIndex(e.red, e.green, e.blue);
        indexes_[at] = static_cast<uint8_t>(index < 0 ? 0 : index);
    } else {
        colors_[at] = AtDepth(color, bits_);
    }
}

bool KoImage::AssignIndexed(int32_t width, int32_t height, int bits, const Kovra::KoLogPalette& palette,
                            std::vector<uint8_t> indexes) {
    // Every check comes before the first assignment, so a false return leaves the image untouched.
    // The indexes are taken by value so that callers can move them in.
    if (bits > 8 || !SizeFits(width, height, bits) || palette.Count() > BitsToColors(bits) ||
        indexes.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    width_ = width;
    height_ = height;
    bits_ = bits;
    palette_ = palette;
    indexes_ = std::move(indexes);
    // Releasing the colour buffer keeps only one form in memory; Pixel and the encoder pick the
    // form by Indexed() alone.
    colors_.clear();
    colors_.shrink_to_fit();
    return true;
}

// The mirror of AssignIndexed for 16, 24 and 32 bits. Each colour is passed through AtDepth before
// it is stored, and the palette is emptied, as Palette() promises above 8 bits.
bool KoImage::AssignDirect(int32_t width, int32_t height, int bits, std::vector<uint32_t> colors) {
    if (bits <= 8 || !SizeFits(width, height, bits) ||
        colors.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    for (uint32_t& c : colors)
        c = AtDepth(c, bits);
    width_ = width;
    height_ = height;
    bits_ = bits;
    palette_ = Kovra::KoLogPalette();
    colors_ = std::move(colors);
    indexes_.clear();
    indexes_.shrink_to_fit();
    return true;
}

void KoImage::SetResolution(int32_t xDpi, int32_t yDpi) {
    // Each axis is checked on its own: an x of 0 with a valid y resets only x to kDefaultDpi.
    xDpi_ = xDpi < 1 || xDpi > kMaxDpi ? kDefaultDpi : xDpi;
    yDpi_ = yDpi < 1 || yDpi > kMaxDpi ? kDefaultDpi : yDpi;
}

// The user palette is not compared, so two images that differ only in it count as the same
// picture.
bool KoImage::SamePicture(const KoImage& other) const {
    return width_ == other.width_ && height_ == other.height_ && bits_ == other.bits_ &&
           palette_ == other.palette_ && indexes_ == other.indexes_ && colors_ == other.colors_ &&
           xDpi_ == other.xDpi_ && yDpi_ == other.yDpi_;
}

bool IsBitmapFormat(int format) {
    return format == 6 || format == 71 || format == 73;
}

namespace {

// The picture of a file the reader answered `error` for.
bool ImageOfFile(const KoBmpFile& file, KoBmpError error, KoImage& image, KoBmpError* why) {
    // The image's 16 bits are 5-5-5; other masks (5-6-5 above all) are held
    // at 24 bits, so that no bit of a channel is lost.
    const bool fiveFiveFive =
        file.RedMask() == 0x7C00 && file.GreenMask() == 0x03E0 && file.BlueMask() == 0x001F;
    // A 16-bit 5-6-5 file yields bits 24, while the loop below still takes its step of two bytes
    // from BitCount.
    const int bits = file.BitCount() == 16 && !fiveFiveFive ? 24 : file.BitCount();
    const auto width = static_cast<int32_t>(file.Width());
    const auto height = static_cast<int32_t>(file.Height());
    // A file the reader accepted but that is larger than the image allows is reported as kFormat;
    // `why` receives the final answer, kNone included.
    if (error == KoBmpError::kNone && !KoImage::SizeFits(width, height, bits)) error = KoBmpError::kFormat;
    if (why) *why = error;
    if (error != KoBmpError::kNone) return false;

    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool done = false;
    if (bits <= 8) {
        // The palette has exactly as many entries as the file's colour table, which may be fewer
        // than 2^bits; AssignIndexed refuses one with more.
        Kovra::KoLogPalette palette(static_cast<int>(file.Colors().size()));
        for (size_t i = 0; i < file.Colors().size(); ++i) {
            const KoBmpColor& c = file.Colors()[i];
            palette.Set(static_cast<int>(i), Kovra::KoPaletteEntry{c.red, c.green, c.blue, 0});
        }
        std::vector<uint8_t> indexes(count);
        // Pixels are packed from the most significant bit. At 4 bits, perByte is 2: x = 2 uses
        // shift 8 - 4 * 1 = 4 (the high nibble of byte 1), and x = 3 uses shift 0 (its low
        // nibble). At 1 bit, x = 0 uses shift 7.
        const unsigned perByte = 8u / static_cast<unsigned>(bits);
        const unsigned mask = (1u << bits) - 1;
        for (int32_t y = 0; y < height; ++y) {
            const std::string_view row = file.Row(static_cast<uint32_t>(y));
            uint8_t* out = indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int32_t x = 0; x < width; ++x) {
                const auto byte = static_cast<unsigned char>(row[static_cast<size_t>(x) / perByte]);
                const unsigned shift =
                    8 - static_cast<unsigned>(bits) * (static_cast<unsigned>(x) % perByte + 1);
                out[x] = static_cast<uint8_t>((byte >> shift) & mask);
            }
        }
        // The picture is built in a separate image and moved in only when it is accepted, carrying
        // over the target's user palette, since a file does not hold one.
        KoImage loaded;
        done = loaded.AssignIndexed(width, height, bits, palette, std::move(indexes));
        if (done) {
            loaded.UserPalette() = image.UserPalette();
            image = std::move(loaded);
        }
    } else {
        std::vector<uint32_t> colors(count);
        // The step is the file's bytes a pixel, taken from BitCount, not the image's depth,
        // because 16-bit files held at 24 bits still occupy two bytes each.
        const size_t step = static_cast<size_t>(file.BitCount()) / 8;
        for (int32_t y = 0; y < height; ++y) {
            const std::string_view row = file.Row(static_cast<uint32_t>(y));
            uint32_t* out = colors.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int32_t x = 0; x < width; ++x) {
                const auto* p =
                    reinterpret_cast<const unsigned char*>(row.data()) + static_cast<size_t>(x) * step;
                if (step == 3) {
                    // Three-byte pixels are stored blue, green, red; reassembling them puts red in
                    // the low byte, as the image's colours require.
                    out[x] = p[2] | uint32_t{p[1]} << 8 | uint32_t{p[0]} << 16;
                } else {
                    // Two- and four-byte pixels are read little-endian into one value and split
                    // into channels by the file's masks through ColorOfValue.
                    uint32_t value = 0;
                    for (size_t i = step; i-- > 0;)
                        value = value << 8 | p[i];
                    const KoBmpColor c = file.ColorOfValue(value);
                    out[x] = c.red | uint32_t{c.green} << 8 | uint32_t{c.blue} << 16;
                }
            }
        }
        KoImage loaded;
        done = loaded.AssignDirect(width, height, bits, std::move(colors));
        if (done) {
            loaded.UserPalette() = image.UserPalette();
            image = std::move(loaded);
        }
    }
    // The resolution is set only after success, one axis at a time, and a missing or absurd
    // resolution falls back to kDefaultDpi.
    if (done) image.SetResolution(DpiOf(file.XPelsPerMeter()), DpiOf(file.YPelsPerMeter()));
    return done;
}

}  // namespace

bool ParseBitmapImage(std::string bytes, KoImage& image, KoBmpError* why) {
    KoBmpFile file;
    const KoBmpError error = file.Parse(std::move(bytes));
    return ImageOfFile(file, error, image, why);
}

bool LoadBitmapImage(const std::string& path, KoImage& image, KoBmpError* why) {
    KoBmpFile file;
    // An empty path is reported as kOpen without asking the reader; ImageOfFile then fails and
    // leaves the image unchanged.
    const KoBmpError error = path.empty() ? KoBmpError::kOpen : file.Read(path);
    return ImageOfFile(file, error, image, why);
}

// Unlike loading, this does not check the image's size limits, and it reports the file's own bit
// count (16 for a 5-6-5 file that would load at 24). `info` is left as it was when reading fails.
bool ReadBitmapInfo(const std::string& path, KoImageFileInfo& info) {
    KoBmpFile file;
    if (file.Read(path) != KoBmpError::kNone) return false;
    info.format = kBitmapFormat;
    info.width = static_cast<int32_t>(file.Width());
    info.height = static_cast<int32_t>(file.Height());
    info.bits = file.BitCount();
    info.xDpi = DpiOf(file.XPelsPerMeter());
    info.yDpi = DpiOf(file.YPelsPerMeter());
    return true;
}

std::string EncodeBitmapImage(const KoImage& image) {
    if (!image.HasBitmap()) return {};
    KoBmpPicture picture;
    picture.width = static_cast<uint32_t>(image.Width());
    picture.height = static_cast<uint32_t>(image.Height());
    // A 5-bit picture is written as 8 bits; its indexes, all below 32, fit in a byte unchanged.
    const int bits = image.Bits() == 5 ? 8 : image.Bits();
    picture.bitCount = static_cast<uint16_t>(bits);
    picture.xPelsPerMeter = PelsPerMeterOf(image.XDpi());
    picture.yPelsPerMeter = PelsPerMeterOf(image.YDpi());
    const auto width = static_cast<size_t>(image.Width());
    // The row length in bytes, rounded up: a width of 10 gives 2 bytes at 1 bit and 30 bytes at 24
    // bits. The rows start zeroed, so the packing loop below can OR bits in.
    const size_t length = (width * static_cast<size_t>(bits) + 7) / 8;
    picture.rows.assign(length * static_cast<size_t>(image.Height()), '\0');
    if (bits <= 8) {
        for (const Kovra::KoPaletteEntry& e : image.Palette().Entries())
            picture.colors.push_back(KoBmpColor{e.red, e.green, e.blue});
        // A palette picture always has an entry.
        if (picture.colors.empty()) picture.colors.push_back(KoBmpColor{});
        const unsigned perByte = 8u / static_cast<unsigned>(bits);
        for (int32_t y = 0; y < image.Height(); ++y) {
            char* out = picture.rows.data() + static_cast<size_t>(y) * length;
            const uint8_t* in = image.Indexes().data() + static_cast<size_t>(y) * width;
            for (size_t x = 0; x < width; ++x) {
                // This mirrors the unpacking in ImageOfFile: at 4 bits, x = 1 uses shift 0 and
                // lands in the low nibble of byte 0. The & 0xFF keeps the shifted value within one
                // byte.
                const unsigned shift =
                    8 - static_cast<unsigned>(bits) * (static_cast<unsigned>(x % perByte) + 1);
                out[x / perByte] = static_cast<char>(static_cast<unsigned char>(out[x / perByte]) |
                                                     (static_cast<unsigned>(in[x]) << shift & 0xFF));
            }
        }
    } else {
        const size_t step = static_cast<size_t>(bits) / 8;
        for (int32_t y = 0; y < image.Height(); ++y) {
            char* out = picture.rows.data() + static_cast<size_t>(y) * length;
            const uint32_t* in = image.Colors().data() + static_cast<size_t>(y) * width;
            for (size_t x = 0; x < width; ++x) {
                const uint32_t c = in[x];
                char* p = out + x * step;
                if (bits == 16) {
                    // 5-5-5 little-endian with red in the high bits, each channel rounded as in
                    // ChannelAt5: pure red 255 becomes 31 << 10 = 0x7C00.
                    const uint32_t v = ((c & 0xFF) * 31 + 127) / 255 << 10 |
                                       (((c >> 8) & 0xFF) * 31 + 127) / 255 << 5 |
                                       ((c >> 16) * 31 + 127) / 255;
                    p[0] = static_cast<char>(v & 0xFF);
                    p[1] = static_cast<char>(v >> 8);
                } else {
                    // Blue, green, red, as the reader takes them. At 32 bits the fourth byte of
                    // each pixel keeps its zero.
                    p[0] = static_cast<char>((c >> 16) & 0xFF);
                    p[1] = static_cast<char>((c >> 8) & 0xFF);
                    p[2] = static_cast<char>(c & 0xFF);
                }
            }
        }
    }
    return KoBmpFile::Encode(picture);
}

bool SaveBitmapImage(const std::string& path, const KoImage& image) {
    const std::string bytes = EncodeBitmapImage(image);
    // An empty encoding means the image has no bitmap; no file is opened then.
    if (bytes.empty()) return false;
    KoOutputFile out;
    if (!out.Open(path)) return false;
    out.Write(bytes);
    if (out.Good() && out.Commit()) return true;
    // The old file stays, and so does the backup an editor made of it.
    out.Discard();
    return false;
}

bool SaveImageFile(const std::string& path, const KoImage& image, int format, int bits) {
    if (!IsBitmapFormat(format) || !image.HasBitmap()) return false;
    // Bits 0, or the image's own depth, write the image as it is, without a copy.
    if (bits == 0 || bits == image.Bits()) return SaveBitmapImage(path, image);
    // The conversions work on a copy, so the caller's image never changes, whatever the outcome.
    KoImage copy = image;
    // Moving a palette picture to a deeper palette depth, 4 bits to 8 for example, needs no
    // conversion. Every other change, including palette to 16 or 24 bits, goes through ColorRes,
    // which also refuses unknown bit counts.
    if (image.Indexed() && bits > image.Bits() && bits <= 8) {
        // More bits a pixel: the same palette and indexes.
        if (!copy.AssignIndexed(image.Width(), image.Height(), bits, image.Palette(), image.Indexes()))
            return false;
    } else if (!ColorRes(copy, bits, bits == 1 ? kPaletteFixed : kPaletteOptimized, kDitherNone, 0)) {
        // Fewer: black and white at 1 bit, else a palette of the picture.
        return false;
    }
    return SaveBitmapImage(path, copy);
}

}  // namespace KoBmpEdt
