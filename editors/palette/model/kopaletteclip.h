// The clipboard forms of one palette (KoPaletteData::CopyLines, PasteLines).
//
// Private format "KOVRA Palette Editor", lines ended by CR LF:
//   {{Palette:
//   <id, signed decimal>
//   <name>
//   <entry count, 0 to 65535>
//   <one line an entry: red + green*256 + blue*65536 + flags*16777216, unsigned decimal>
//   Palette}}              (no line end of its own)
// Plain text (CF_TEXT): the name, then "red TAB green TAB blue" an entry.
// "CSV": the name, then "red, green, blue" an entry.
#pragma once

#include <stdexcept>

namespace KoPalEdt {

// Clipboard formats by number: the platform's standard ones and the two the
// editor names ("KOVRA Palette Editor" and "CSV"); 0 also means the private one.
constexpr int kClipPrivateDefault = 0;
constexpr int kCfText = 1;
constexpr int kCfPalette = 9;
constexpr int kCfPrivate = 0xC000;
constexpr int kCfCsv = 0xC001;

constexpr const char* kClipNamePrivate = "KOVRA Palette Editor";
constexpr const char* kClipNameCsv = "CSV";

// The clipboard's MIME types of the formats: the private text, "CSV", plain
// text and the palette bytes (KoLogPalette::ToBytes).
constexpr const char* kMimePrivate = "application/x-kovra-palette-editor";
constexpr const char* kMimeCsv = "text/csv";
constexpr const char* kMimeText = "text/plain";
constexpr const char* kMimePalette = "application/x-kovra-palette";

constexpr const char* kBlockStart = "{{Palette:";
constexpr const char* kBlockEnd = "Palette}}";
// The frame of a copied subtree in the private text (kopalettecopy.h).
constexpr const char* kProjectStart = "{{Project: ";
constexpr const char* kProjectEnd = "Project}}";
constexpr const char* kGroupStart = "{{Group: ";
constexpr const char* kGroupEnd = "Group}}";

// A palette block of the clipboard that cannot be taken: its id or entry
// count is no number in range, or it ends before its entries. The text says
// which line.
class KoPaletteBlockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace KoPalEdt
