#include "editors/palette/model/kobmppalette.h"

#include "support/textfile.h"

namespace KoPalEdt {

namespace {

// The palette of a bitmap the reader answered `error` for.
std::optional<Kovra::KoLogPalette> PaletteOf(const KoBmpFile& file, KoBmpError error, KoBmpError* why) {
    // A 24-bit picture may carry a colour table for display; it is no palette.
    if (error == KoBmpError::kNone && file.BitCount() > 8) error = KoBmpError::kColors;
    if (why) *why = error;
    if (error != KoBmpError::kNone) return std::nullopt;
    const std::vector<KoBmpColor>& colors = file.Colors();
    Kovra::KoLogPalette palette(static_cast<int>(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i)
        palette.Set(static_cast<int>(i),
                    Kovra::KoPaletteEntry{colors[i].red, colors[i].green, colors[i].blue, 0});
    return palette;
}

}  // namespace

std::optional<Kovra::KoLogPalette> ParseBitmapPalette(std::string_view bytes, KoBmpError* why) {
    KoBmpFile file;
    const KoBmpError error = file.Parse(std::string(bytes));
    return PaletteOf(file, error, why);
}

std::optional<Kovra::KoLogPalette> ReadBitmapPalette(const std::string& fileName, KoBmpError* why) {
    KoBmpFile file;
    const KoBmpError error = fileName.empty() ? KoBmpError::kOpen : file.Read(KoResolvePath(fileName));
    return PaletteOf(file, error, why);
}

}  // namespace KoPalEdt
