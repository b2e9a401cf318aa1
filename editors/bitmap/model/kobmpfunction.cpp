/*
 * Builds the terminals' fixed palettes, converts images to them, and reads palettes from an
 * assembler palette source or from another image file. The 2, 16 and 32 colour tables are used as
 * they stand, while 8-bit palettes come from FillTerminalPalette8, which TerminalLevel and
 * TerminalGrey drive. SetTerminalPalette, LoadPaletteSource and PaletteFromImageFile each fill the
 * image's user palette first and then hand the image to ColorRes with kPaletteUser, so that
 * palette must be complete before that call.
 */
#include "editors/bitmap/model/kobmpfunction.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/common/komuldiv.h"
#include "support/filenames.h"

namespace KoBmpEdt {

namespace {

// Red lands in the low byte, green in the next, blue in the third: Rgb(255, 155, 0) is 0x009BFF.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | g << 8 | b << 16;
}

constexpr size_t kMaxSourceLine = 1023;

Kovra::KoPaletteEntry EntryOf(uint32_t value) {
    Kovra::KoPaletteEntry e = Kovra::KoPaletteEntry::FromValue(value);
    e.flags = 0;
    return e;
}

// Tokens of a line split at blanks (runs of blanks give no empty tokens),
// with the position after each token.
struct Token {
    std::string text;
    size_t end;
};

// Only the blank ' ' separates tokens; LoadPaletteSource turns tabs into blanks first. "a  b"
// gives "a" ending at 1 and "b" ending at 4.
std::vector<Token> SplitAtBlanks(const std::string& line) {
    std::vector<Token> tokens;
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && line[p] == ' ')
            ++p;
        if (p >= line.size()) break;
        const size_t start = p;
        while (p < line.size() && line[p] != ' ')
            ++p;
        tokens.push_back(Token{line.substr(start, p - start), p});
    }
    return tokens;
}

std::string Stripped(std::string text) {
    return StripControlAndSpace(text);
}

}  // namespace

const uint32_t kTerminalColors2[2] = {Rgb(0, 0, 0), Rgb(255, 255, 255)};

const uint32_t kTerminalColors16[16] = {
    Rgb(0, 0, 0),     Rgb(255, 255, 255), Rgb(187, 187, 187), Rgb(127, 127, 127),
    Rgb(255, 0, 0),   Rgb(187, 0, 0),     Rgb(0, 255, 0),     Rgb(0, 187, 0),
    Rgb(255, 255, 0), Rgb(187, 187, 0),   Rgb(0, 0, 255),     Rgb(0, 0, 187),
    Rgb(255, 0, 255), Rgb(187, 0, 187),   Rgb(0, 255, 255),   Rgb(0, 187, 187),
};

const uint32_t kTerminalColors32[32] = {
    Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(187, 187, 187), Rgb(127, 127, 127), Rgb(255, 0, 0),
    Rgb(187, 0, 0),     Rgb(127, 0, 0),     Rgb(0, 255, 0),     Rgb(0, 187, 0),     Rgb(0, 127, 0),
    Rgb(255, 255, 0),   Rgb(187, 187, 0),   Rgb(127, 127, 0),   Rgb(0, 0, 255),     Rgb(0, 0, 187),
    Rgb(0, 0, 127),     Rgb(255, 0, 255),   Rgb(187, 0, 187),   Rgb(127, 0, 127),   Rgb(0, 255, 255),
    Rgb(0, 187, 187),   Rgb(0, 127, 127),   Rgb(255, 155, 0),   Rgb(255, 103, 0),   Rgb(155, 207, 103),
    Rgb(155, 155, 103), Rgb(255, 207, 207), Rgb(255, 207, 155), Rgb(103, 155, 103), Rgb(103, 103, 51),
    Rgb(103, 0, 0),     Rgb(155, 0, 0),
};

// Picks the smallest of the depths 1, 4, 5 and 8 that holds the count: 17 gives 5, 33 gives 8. The
// 0 for more than 256 makes SetTerminalPalette return false.
int ColorsToBits(int64_t colors) {
    if (colors <= 2) return 1;
    if (colors <= 16) return 4;
    if (colors <= 32) return 5;
    if (colors <= 256) return 8;
    return 0;
}

int64_t BitsToColors(int bits) {
    if (bits < 0 || bits > 62) return 0;
    return int64_t{1} << bits;
}

// Sixteen steps upward from 77: i = 0 gives 77, and i = 8 gives 77 + 89 = 166.
uint8_t TerminalLevel(int i) {
    return static_cast<uint8_t>(77 + MulDiv(178, i, 16));
}

// Greys rise from black in steps of 255/30: j = 6 gives 51, and j = 10 gives 85.
uint8_t TerminalGrey(int j) {
    return static_cast<uint8_t>(MulDiv(255, j, 30));
}

// The lambda counts every colour but writes only those below count, so a short palette gets just
// the first entries of the sequence.
void FillTerminalPalette8(Kovra::KoLogPalette& palette, int count) {
    if (count < 1) return;
    int index = 0;
    auto put = [&](uint32_t r, uint32_t g, uint32_t b) {
        if (index < count) palette.Set(index, EntryOf(Rgb(r, g, b)));
        ++index;
    };
    // Even runs ramp one colour or pair up from dark, with the other channels at 0. Odd runs hold
    // that colour at 255 and raise the others, giving its pale shades. Twelve runs of 16 fill
    // entries 0 to 191.
    for (int run = 0; run < 12; ++run) {
        for (int i = 0; i < 16; ++i) {
            const uint32_t l = TerminalLevel(i);
            switch (run) {
                case 0:
                    put(l, 0, 0);
                    break;
                case 1:
                    put(255, l, l);
                    break;
                case 2:
                    put(0, l, 0);
                    break;
                case 3:
                    put(l, 255, l);
                    break;
                case 4:
                    put(0, 0, l);
                    break;
                case 5:
                    put(l, l, 255);
                    break;
                case 6:
                    put(l, l, 0);
                    break;
                case 7:
                    put(255, 255, l);
                    break;
                case 8:
                    put(0, l, l);
                    break;
                case 9:
                    put(l, 255, 255);
                    break;
                case 10:
                    put(l, 0, l);
                    break;
                default:
                    put(255, l, 255);
                    break;
            }
        }
    }
    for (int j = 0; j < 30; ++j) {
        const uint32_t g = TerminalGrey(j);
        put(g, g, g);
    }
    // Written last, so white wins at count - 1 over any run or grey put there: for count 200,
    // entry 199 turns from grey to white.
    palette.Set(count - 1, EntryOf(Rgb(255, 255, 255)));
}

Kovra::KoLogPalette FixedPalette(int bits, int64_t count) {
    // The count must lie between 1 and 2 to the power of bits, so bits 4 with count 20 gives an
    // empty palette. A depth other than 1, 4, 5 or 8 passes this check but ends in the default
    // case.
    if (count < 1 || count > BitsToColors(bits == 5 ? 5 : bits)) return {};
    const auto n = static_cast<int>(count);
    Kovra::KoLogPalette palette(n);
    const uint32_t* table = bits == 1 ? kTerminalColors2 : bits == 4 ? kTerminalColors16 : kTerminalColors32;
    switch (bits) {
        case 1:
        case 4:
        case 5:
            for (int i = 0; i < n; ++i)
                palette.Set(i, EntryOf(table[i]));
            return palette;
        case 8:
            FillTerminalPalette8(palette, n);
            return palette;
        default:
            return {};
    }
}

bool SetTerminalPalette(KoImage* image, int64_t colors, bool dither) {
    if (!image || !image->HasBitmap()) return false;
    const int bits = ColorsToBits(colors);
    if (bits == 0) return false;
    Kovra::KoLogPalette& user = image->UserPalette();
    // For 1, 4 and 5 bits the whole table is copied even when colors is smaller. ColorRes then
    // uses only the first colors entries, so colors 10 takes entries 0 to 9 of the 16.
    switch (bits) {
        case 1:
            for (int i = 0; i < 2; ++i)
                user.Set(i, EntryOf(kTerminalColors2[i]));
            break;
        case 4:
            for (int i = 0; i < 16; ++i)
                user.Set(i, EntryOf(kTerminalColors16[i]));
            break;
        case 5:
            for (int i = 0; i < 32; ++i)
                user.Set(i, EntryOf(kTerminalColors32[i]));
            break;
        default:
            // Colors from 33 to 256 arrive here; 64, for example, fills runs 0 to 3 and makes
            // entry 63 white.
            FillTerminalPalette8(user, static_cast<int>(colors));
            break;
    }
    return ColorRes(*image, bits, kPaletteUser, dither ? kDitherFloydSteinberg : kDitherNone,
                    static_cast<int>(colors));
}

std::string& StripControlAndSpace(std::string& text) {
    std::string kept;
    for (char c : text)
        if (!std::iscntrl(static_cast<unsigned char>(c)) && !std::isspace(static_cast<unsigned char>(c)))
            kept += c;
    text = kept;
    return text;
}

char* StripControlAndSpace(char* text) {
    if (!text) return nullptr;
    char* out = text;
    for (const char* p = text; *p; ++p)
        if (!std::iscntrl(static_cast<unsigned char>(*p)) && !std::isspace(static_cast<unsigned char>(*p)))
            *out++ = *p;
    *out = '\0';
    return text;
}

// Only the first "#" counts, and strtol stops at the first character invalid for the base: "#$1F"
// gives 31, "#%101" gives 5, "#12" gives 12, "#-5" gives -1.
long ParseHashNumber(const char* text) {
    if (!text) return -1;
    const char* hash = std::strchr(text, '#');
    if (!hash || hash[1] == '\0') return -1;
    const char c = hash[1];
    if (c == '$') return std::strtol(hash + 2, nullptr, 16);
    if (c == '%') return std::strtol(hash + 2, nullptr, 2);
    if (std::isdigit(static_cast<unsigned char>(c))) return std::strtol(hash + 1, nullptr, 10);
    return -1;
}

bool LoadPaletteSource(KoImage* image, const std::string& fileName) {
    if (!image) return false;
    const std::string path = SetExt(fileName.c_str(), ".kas");
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    Kovra::KoLogPalette& user = image->UserPalette();
    // The clearing comes before any parsing, so a file rejected later still leaves all 256 user
    // entries default-constructed.
    for (int i = 0; i < 256; ++i)
        user.Set(i, Kovra::KoPaletteEntry{});

    bool header = true;
    bool rejected = false;
    bool read = false;
    while (in.good() && !rejected) {
        // A line is read to its line feed, at most kMaxSourceLine characters;
        // a longer line is cut, taken and ends the reading.
        std::string line;
        bool cut = false;
        char c = 0;
        while (in.get(c) && c != '\n') {
            // The character that would be the 1024th is consumed and dropped. The rest of that
            // line is never read, because the loop ends after this line.
            if (line.size() == kMaxSourceLine) {
                cut = true;
                break;
            }
            line += c;
        }
        // End of file with nothing read ends the loop. A last line without a line feed still has
        // text here and is processed.
        if (!in.good() && line.empty() && !cut) break;
        if (line.empty()) continue;
        read = true;
        for (char& ch : line)
            if (ch == '\t') ch = ' ';
        const std::vector<Token> tokens = SplitAtBlanks(line);
        // The first non-empty line is taken as the header whatever it says. Stripping lets
        // "PALETTE" match even with a carriage return attached.
        if (header) {
            header = false;
            rejected = tokens.size() != 3 || Stripped(tokens[1].text) != "PALETTE";
        } else if (tokens.size() >= 3 && Stripped(tokens[0].text) == "DEFINE" &&
                   Stripped(tokens[2].text) == "EQU") {
            std::vector<std::string> fields;
            // Fields come from the raw text after "EQU", not from the tokens: " #0,#$FF,#0,#0,#0"
            // gives index 0 and red 255, and the fifth field is only counted.
            const std::string rest = line.substr(tokens[2].end);
            size_t start = 0;
            while (true) {
                const size_t comma = rest.find(',', start);
                fields.push_back(
                    rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            if (fields.size() != 5) {
                rejected = true;
            } else {
                const long index = ParseHashNumber(fields[0].c_str());
                // An index outside 0 to 255, or one that does not parse, skips the entry without
                // rejecting the file.
                if (index >= 0 && index <= 255) {
                    // Only the low byte is kept, so "#256" gives 0 and an unparsable field (-1)
                    // gives 255.
                    const auto low = [&](int i) {
                        return static_cast<uint8_t>(static_cast<unsigned long>(ParseHashNumber(
                                                        fields[static_cast<size_t>(i)].c_str())) &
                                                    0xFF);
                    };
                    user.Set(static_cast<int>(index), Kovra::KoPaletteEntry{low(1), low(2), low(3), 0});
                }
            }
        } else if (tokens.size() == 2 && Stripped(tokens[1].text) == "END" &&
                   Stripped(tokens[0].text) != "DEFINE") {
            // An end line; the reading goes on.
        } else {
            // Any other line, including one made only of blanks or tabs, rejects the whole file.
            rejected = true;
        }
        if (cut) break;
    }
    if (rejected || !read) return false;
    // Entries the file did not define stay in the 256 the image is reduced to.
    return ColorRes(*image, 8, kPaletteUser, kDitherStucki, 256);
}

std::optional<Kovra::KoLogPalette> ImageFilePalette(const std::string& path, bool* loaded) {
    KoImage file;
    const bool ok = LoadBitmapImage(path, file);
    // The flag lets callers tell an unreadable file apart from a depth without a palette, since
    // both return no palette.
    if (loaded) *loaded = ok;
    if (!ok) return std::nullopt;
    int size = 0;
    switch (file.Bits()) {
        case 1:
            size = 2;
            break;
        case 4:
            size = 16;
            break;
        case 8:
            size = 256;
            break;
        default:
            return std::nullopt;
    }
    Kovra::KoLogPalette palette = file.Palette();
    palette.Resize(size);
    return palette;
}

KoPaletteFromFile PaletteFromImageFile(KoImage& image, const std::string& path) {
    bool loaded = false;
    const std::optional<Kovra::KoLogPalette> palette = ImageFilePalette(path, &loaded);
    if (!loaded) return KoPaletteFromFile::kNotLoaded;
    if (!palette) return KoPaletteFromFile::kNoPalette;
    for (int i = 0; i < palette->Count(); ++i)
        image.UserPalette().Set(i, palette->At(i));
    // The image always goes to 8 bits, even for a 1-bit palette: a 4-bit file reduces it to 16
    // colours at 8 bits.
    return ColorRes(image, 8, kPaletteUser, kDitherStucki, palette->Count()) ? KoPaletteFromFile::kDone
                                                                             : KoPaletteFromFile::kFailed;
}

}  // namespace KoBmpEdt
