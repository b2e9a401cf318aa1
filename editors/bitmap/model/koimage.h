// The bitmap editor's image: a picture of 1, 4, 5 or 8 bits a pixel (an
// index into its palette) or of 16, 24 or 32 bits (a colour a pixel), with
// its resolution and the 256-entry user palette that colour reduction can
// take its palette from. Colours are 32-bit values, red in the low byte
// (Kovra::KoPaletteEntry::Value); a 16-bit picture holds its colours at the
// precision of 5 bits a channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/kologpalette.h"
#include "support/bmpfile.h"

namespace KoBmpEdt {

class KoImage {
public:
    // Width and height are 1 to this.
    static constexpr int32_t kMaxSide = 32768;
    // The pixels take at most this many bytes (one an index, four a colour).
    static constexpr uint64_t kMaxBytes = uint64_t{256} << 20;
    // The resolution of a picture whose file names none.
    static constexpr int32_t kDefaultDpi = 96;
    // The bits of the grey mode when creating: 8 bits with 256 greys.
    static constexpr int kGreyBits = 0;

    // Whether a picture of this size and depth may be made: both sides 1 to
    // kMaxSide, the pixels within kMaxBytes and a depth the image knows.
    static bool SizeFits(int64_t width, int64_t height, int bits);
    // A depth the image holds: 1, 4, 5, 8, 16, 24 or 32.
    static bool KnownBits(int bits);
    // Bytes the pixels of such a picture take.
    static uint64_t PixelBytes(int64_t width, int64_t height, int bits);

    // An image without a bitmap; the user palette is 256 black entries.
    KoImage();

    // A new bitmap of `width` x `height` at `bits` (or kGreyBits) filled
    // with `fill`: a palette picture gets the fixed palette of its depth (two
    // colours, the 16 and 32 terminal colours, 256 greys for the grey mode,
    // the 256 terminal entries for 8 bits) and the nearest index of the
    // colour. False, and nothing changed, when SizeFits refuses.
    bool Create(int32_t width, int32_t height, int bits, uint32_t fill);
    // Drops the bitmap (the user palette stays).
    void Clear();

    bool HasBitmap() const { return width_ > 0; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int Bits() const { return bits_; }
    // A palette picture (up to 8 bits).
    bool Indexed() const { return bits_ <= 8; }

    // The palette of a palette picture; empty above 8 bits.
    const Kovra::KoLogPalette& Palette() const { return palette_; }
    // Replaces the palette of a palette picture (at most 2^bits entries);
    // false otherwise. The indexes stay.
    bool SetPalette(const Kovra::KoLogPalette& palette);

    // The index of a pixel of a palette picture (0 above 8 bits).
    uint8_t Index(int32_t x, int32_t y) const;
    void SetIndex(int32_t x, int32_t y, uint8_t index);
    // The colour of a pixel: its palette entry (black past the palette) or
    // its own colour.
    uint32_t Pixel(int32_t x, int32_t y) const;
    // Sets a pixel to a colour: the nearest palette entry, or the colour at
    // the depth's precision.
    void SetPixel(int32_t x, int32_t y, uint32_t color);
    // A colour as a picture of `bits` holds it: 16 bits keep 5 bits a
    // channel; the top byte is always 0.
    static uint32_t AtDepth(uint32_t color, int bits);

    // The pixels, row by row from the top: indexes of a palette picture,
    // colours above 8 bits.
    const std::vector<uint8_t>& Indexes() const { return indexes_; }
    const std::vector<uint32_t>& Colors() const { return colors_; }

    // Replaces the bitmap by a palette picture; false (nothing changed)
    // when the size does not fit, bits is above 8, the palette holds more
    // than 2^bits entries or the indexes are not width x height.
    bool AssignIndexed(int32_t width, int32_t height, int bits, const Kovra::KoLogPalette& palette,
                       std::vector<uint8_t> indexes);
    // Replaces the bitmap by a colour picture of 16, 24 or 32 bits; the
    // colours are taken at the depth's precision.
    bool AssignDirect(int32_t width, int32_t height, int bits, std::vector<uint32_t> colors);

    // Dots per inch; kDefaultDpi when a file names none.
    int32_t XDpi() const { return xDpi_; }
    int32_t YDpi() const { return yDpi_; }
    void SetResolution(int32_t xDpi, int32_t yDpi);

    // The 256 entries colour reduction takes with the user-palette kind.
    Kovra::KoLogPalette& UserPalette() { return userPalette_; }
    const Kovra::KoLogPalette& UserPalette() const { return userPalette_; }

    // The same picture: size, depth, palette, pixels and resolution (the
    // user palette is not part of the picture).
    bool SamePicture(const KoImage& other) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    int bits_ = 8;
    Kovra::KoLogPalette palette_;
    std::vector<uint8_t> indexes_;
    std::vector<uint32_t> colors_;
    int32_t xDpi_ = kDefaultDpi;
    int32_t yDpi_ = kDefaultDpi;
    Kovra::KoLogPalette userPalette_;
};

// Format codes of the save commands that mean a BMP file (with sub-format 1).
bool IsBitmapFormat(int format);
// The format code a loaded BMP file reports.
constexpr int kBitmapFormat = 6;

// What the file-information step reads of a picture file.
struct KoImageFileInfo {
    int format = 0;
    int32_t width = 0;
    int32_t height = 0;
    int bits = 0;
    int32_t xDpi = KoImage::kDefaultDpi;
    int32_t yDpi = KoImage::kDefaultDpi;
};

// Reads a BMP file's bytes into `image` at the file's own depth (1, 4 and 8
// bits keep the file's colour table as their palette; 16 bits of 5-5-5 stay
// 16 bits, other 16-bit masks such as 5-6-5 become 24 bits so that no bit is
// lost; 24 and 32 bits colours). False, with the image unchanged, when the reader
// refuses the file or the picture is over the image's limits (`why` says
// the reader's answer; kFormat for a picture over the limits).
bool ParseBitmapImage(std::string bytes, KoImage& image, KoBmpError* why = nullptr);
bool LoadBitmapImage(const std::string& path, KoImage& image, KoBmpError* why = nullptr);
// The format, size, depth and resolution of a BMP file; false when it is
// not loaded.
bool ReadBitmapInfo(const std::string& path, KoImageFileInfo& info);
// The picture as a BMP file at its depth (5 bits written as 8); see
// KoBmpFile::Encode. Resolutions are pixels per metre: dpi x 10000 / 254
// rounded. Empty when the image has no bitmap.
std::string EncodeBitmapImage(const KoImage& image);
// Writes it through KoOutputFile; false when the file cannot be written, with
// the old file and its backup left as they were.
bool SaveBitmapImage(const std::string& path, const KoImage& image);
// The save step: a BMP format code (IsBitmapFormat) and the bits to write
// (0: the image's own); fewer bits write a copy converted to them by the
// nearest colour (black and white at 1 bit, else an optimised palette),
// more bits up to 8 keep the palette and indexes. False for another
// format, bits the image cannot take, or a file that cannot be written.
bool SaveImageFile(const std::string& path, const KoImage& image, int format, int bits);

}  // namespace KoBmpEdt
