// kobmp-cli: a command-line driver over the bitmap editor's image, for the
// tests. The commands run in the order given on one image; the first that
// fails prints why on standard error and ends the run with exit code 1.
//
//   open FILE                 reads a BMP file, or a picture text (.pic)
//   write FILE                writes a BMP file at the image's depth
//   print                     prints the picture text
//   terminal N                the terminal palette of N colours
//   colorres BITS KIND DITHER COUNT
//                             colour reduction
//   kas FILE                  the palette source of FILE (its .kas)
//   palettefrom FILE          the palette of another image file
//   reverse | flip | invert   mirror, flip, invert the colours
//   rotate 90|180|270         turn clockwise
//   resize W H | resample W H stretch (nearest pixel) or resample
//   changesize W H RRGGBB     a new size, new area in that colour
//   trim L T W H              keep a rectangle
//   autotrim T                remove the border within threshold T
//   project DEF               prints the project view of a definition file:
//                             one line a tree node, two blanks a level, then
//                             one line a thumbnail: text, tab, file (relative
//                             to DEF's folder) and tab "placeholder" when
//                             that file cannot be read
//   filter NAME VALUES...     an image command's operation (koimagefilters.h:
//                             FindImageOp names it and its values; a fill
//                             colour is rrggbb, a flag 0 or 1)
//
// Picture text: "W H BITS"; up to 8 bits a line of the palette's entries
// as rrggbb; then one line a row, top row first, pixels as decimal indexes
// (up to 8 bits) or rrggbb, one blank apart. Lines starting with "#" are
// comments.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kobmpproject.h"
#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/model/koimagefilters.h"
#include "editors/bitmap/model/koimageops.h"

namespace {

using namespace KoBmpEdt;

const char* const kUsage =
    "usage: kobmp-cli COMMAND...\n"
    "  open FILE  write FILE  print  terminal N  colorres BITS KIND DITHER COUNT\n"
    "  kas FILE  palettefrom FILE  reverse  flip  rotate 90|180|270  invert\n"
    "  resize W H  resample W H  changesize W H RRGGBB  trim L T W H  autotrim T\n"
    "  project DEF\n"
    "  filter NAME VALUES...\n";

// The picture text is read only up to this size.
constexpr std::streamoff kMaxTextBytes = 64 << 20;

bool Number(const std::string& text, int64_t& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    value = v;
    return true;
}

bool Hex(const std::string& text, uint32_t& color) {
    if (text.size() != 6) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0' || text[0] == '+' || text[0] == '-') return false;
    // rrggbb: red in the low byte of the colour value.
    color = static_cast<uint32_t>((v >> 16) & 0xFF) | static_cast<uint32_t>(v & 0xFF00) |
            static_cast<uint32_t>(v & 0xFF) << 16;
    return true;
}

std::string HexOf(uint32_t color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads a picture text; an empty answer is success, else why not.
std::string ReadPicture(const std::string& path, KoImage& image) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return "cannot open";
    in.seekg(0, std::ios::end);
    if (in.tellg() > kMaxTextBytes) return "too large";
    in.seekg(0);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') continue;
        std::vector<std::string> words = Words(line);
        if (!words.empty()) lines.push_back(std::move(words));
    }
    if (lines.empty() || lines[0].size() != 3) return "no header";
    int64_t w = 0, h = 0, bits = 0;
    if (!Number(lines[0][0], w) || !Number(lines[0][1], h) || !Number(lines[0][2], bits)) return "bad header";
    if (!KoImage::SizeFits(w, h, static_cast<int>(bits))) return "size refused";
    size_t next = 1;
    Kovra::KoLogPalette palette;
    if (bits <= 8) {
        if (lines.size() < 2 || lines[1].size() > static_cast<size_t>(BitsToColors(static_cast<int>(bits))))
            return "bad palette";
        palette.Resize(static_cast<int>(lines[1].size()));
        for (size_t i = 0; i < lines[1].size(); ++i) {
            uint32_t c = 0;
            if (!Hex(lines[1][i], c)) return "bad palette entry";
            palette.Set(static_cast<int>(i), Kovra::KoPaletteEntry::FromValue(c));
        }
        next = 2;
    }
    if (lines.size() - next != static_cast<size_t>(h)) return "wrong number of rows";
    std::vector<uint8_t> indexes;
    std::vector<uint32_t> colors;
    for (size_t row = next; row < lines.size(); ++row) {
        if (lines[row].size() != static_cast<size_t>(w)) return "wrong number of pixels in a row";
        for (const std::string& word : lines[row]) {
            if (bits <= 8) {
                int64_t index = 0;
                if (!Number(word, index) || index < 0 || index >= BitsToColors(static_cast<int>(bits)))
                    return "bad index";
                indexes.push_back(static_cast<uint8_t>(index));
            } else {
                uint32_t c = 0;
                if (!Hex(word, c)) return "bad colour";
                colors.push_back(c);
            }
        }
    }
    KoImage picture;
    picture.UserPalette() = image.UserPalette();
    const bool ok = bits <= 8 ? picture.AssignIndexed(static_cast<int32_t>(w), static_cast<int32_t>(h),
                                                      static_cast<int>(bits), palette, std::move(indexes))
                              : picture.AssignDirect(static_cast<int32_t>(w), static_cast<int32_t>(h),
                                                     static_cast<int>(bits), std::move(colors));
    if (!ok) return "refused";
    image = std::move(picture);
    return {};
}

void PrintPicture(const KoImage& image) {
    std::string out = std::to_string(image.Width()) + " " + std::to_string(image.Height()) + " " +
                      std::to_string(image.Bits()) + "\n";
    if (image.Indexed()) {
        for (int i = 0; i < image.Palette().Count(); ++i)
            out += (i ? " " : "") + HexOf(image.Palette().At(i).Value());
        out += "\n";
    }
    for (int32_t y = 0; y < image.Height(); ++y) {
        for (int32_t x = 0; x < image.Width(); ++x) {
            if (x) out += ' ';
            out += image.Indexed() ? std::to_string(image.Index(x, y)) : HexOf(image.Pixel(x, y));
        }
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

int Fail(const std::string& command, const std::string& why) {
    std::fprintf(stderr, "kobmp-cli: %s: %s\n", command.c_str(), why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    KoImage image;
    size_t i = 0;
    // The next `count` arguments as numbers.
    auto numbers = [&](size_t count, std::vector<int64_t>& values) {
        values.clear();
        for (size_t k = 0; k < count; ++k) {
            int64_t v = 0;
            if (i + 1 + k >= args.size() || !Number(args[i + 1 + k], v)) return false;
            values.push_back(v);
        }
        i += count;
        return true;
    };
    std::vector<int64_t> n;
    for (; i < args.size(); ++i) {
        const std::string command = args[i];
        static const char* const kCommands[] = {
            "open",        "write",      "print", "terminal", "colorres", "kas",
            "palettefrom", "reverse",    "flip",  "rotate",   "invert",   "resize",
            "resample",    "changesize", "trim",  "autotrim", "project",  "filter"};
        if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) {
            std::fputs(kUsage, stderr);
            return Fail(command, "unknown command");
        }
        if (command == "project") {
            if (i + 1 >= args.size()) return Fail(command, "file name missing");
            KoProjectView view;
            view.Build(args[++i]);
            const std::string listing = ProjectViewListing(view);
            std::fwrite(listing.data(), 1, listing.size(), stdout);
            continue;
        }
        if (command != "open" && !image.HasBitmap()) return Fail(command, "no picture");
        if (command == "open" || command == "write" || command == "kas" || command == "palettefrom") {
            if (i + 1 >= args.size()) return Fail(command, "file name missing");
            const std::string file = args[++i];
            if (command == "open") {
                if (EndsWith(file, ".pic")) {
                    const std::string why = ReadPicture(file, image);
                    if (!why.empty()) return Fail(command, file + ": " + why);
                } else if (!LoadBitmapImage(file, image)) {
                    return Fail(command, file + ": not loaded");
                }
            } else if (command == "write") {
                if (!SaveBitmapImage(file, image)) return Fail(command, file + ": not written");
            } else if (command == "kas") {
                if (!LoadPaletteSource(&image, file)) return Fail(command, file + ": not read");
            } else {
                switch (PaletteFromImageFile(image, file)) {
                    case KoPaletteFromFile::kDone:
                        break;
                    case KoPaletteFromFile::kNoPalette:
                        return Fail(command, file + ": no palette");
                    case KoPaletteFromFile::kNotLoaded:
                        return Fail(command, file + ": not loaded");
                    case KoPaletteFromFile::kFailed:
                        return Fail(command, file + ": not converted");
                }
            }
        } else if (command == "print") {
            PrintPicture(image);
        } else if (command == "terminal") {
            if (!numbers(1, n)) return Fail(command, "a number is missing or wrong");
            if (!SetTerminalPalette(&image, n[0], false)) return Fail(command, "refused");
        } else if (command == "colorres") {
            if (!numbers(4, n)) return Fail(command, "a number is missing or wrong");
            for (int64_t v : n)
                if (v < -1000000 || v > 1000000) return Fail(command, "refused");
            if (!ColorRes(image, static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                          static_cast<int>(n[3])))
                return Fail(command, "refused");
        } else if (command == "reverse" || command == "flip" || command == "invert") {
            const bool ok = command == "reverse" ? Reverse(image)
                            : command == "flip"  ? Flip(image)
                                                 : Invert(image);
            if (!ok) return Fail(command, "refused");
        } else if (command == "rotate") {
            if (!numbers(1, n)) return Fail(command, "a number is missing or wrong");
            if (n[0] < 0 || n[0] > 360 || !Rotate(image, static_cast<int>(n[0] * 100)))
                return Fail(command, "refused");
        } else if (command == "resize" || command == "resample") {
            if (!numbers(2, n)) return Fail(command, "a number is missing or wrong");
            const bool ok = command == "resize" ? Resize(image, n[0], n[1]) : Resample(image, n[0], n[1]);
            if (!ok) return Fail(command, "refused");
        } else if (command == "changesize") {
            if (!numbers(2, n)) return Fail(command, "a number is missing or wrong");
            uint32_t color = 0;
            if (i + 1 >= args.size() || !Hex(args[++i], color))
                return Fail(command, "a colour is missing or wrong");
            if (!ChangeSize(image, n[0], n[1], color)) return Fail(command, "refused");
        } else if (command == "trim") {
            if (!numbers(4, n)) return Fail(command, "a number is missing or wrong");
            if (!Trim(image, n[0], n[1], n[2], n[3])) return Fail(command, "refused");
        } else if (command == "autotrim") {
            if (!numbers(1, n)) return Fail(command, "a number is missing or wrong");
            // A border that is not there trims nothing and is no error.
            if (n[0] < 0 || n[0] > 255) return Fail(command, "refused");
            AutoTrim(image, static_cast<int>(n[0]));
        } else if (command == "filter") {
            if (i + 1 >= args.size()) return Fail(command, "name missing");
            const KoOpName* op = FindImageOp(args[++i]);
            if (!op) return Fail(command, args[i] + ": unknown filter");
            KoOpValues values;
            for (const char* field = op->fields; *field; ++field) {
                if (i + 1 >= args.size())
                    return Fail(command, std::string(op->name) + ": a value is missing");
                const std::string& text = args[++i];
                if (*field == 'f') {
                    if (!Hex(text, values.fill)) return Fail(command, text + ": not a colour");
                    continue;
                }
                int64_t v = 0;
                if (!Number(text, v) || v < -1000000 || v > 1000000)
                    return Fail(command, text + ": not a number");
                const int value = static_cast<int>(v);
                switch (*field) {
                    case 'v':
                        values.value = value;
                        break;
                    case 'a':
                        values.angle = value;
                        break;
                    case 'k':
                        values.keepSize = value != 0;
                        break;
                    case 'h':
                        values.horizontal = value != 0;
                        break;
                    case 'w':
                        values.width = value;
                        break;
                    case 'g':
                        values.height = value;
                        break;
                    case 'b':
                        values.bits = value;
                        break;
                    case 't':
                        values.dither = value;
                        break;
                    case 'p':
                        values.palette = value;
                        break;
                    case 'o':
                        values.order = value;
                        break;
                    case 'l':
                        values.low = value;
                        break;
                    case 'u':
                        values.high = value;
                        break;
                    case 'c':
                        values.channel = value;
                        break;
                    case 's':
                        values.seed = static_cast<uint32_t>(value);
                        break;
                    case 'd':
                        values.direction = value;
                        break;
                    case 'e':
                        values.depth = value;
                        break;
                    default:
                        break;
                }
            }
            const std::string why = ApplyImageOp(image, op->op, values);
            if (!why.empty()) return Fail(command, std::string(op->name) + ": " + why);
        }
    }
    return 0;
}
