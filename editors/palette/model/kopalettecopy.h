// What Copy puts on the clipboard for a node of the Groups tree and its
// subtree, and the lines Paste reads from the private text.
//
// Private text ("KOVRA Palette Editor"), every line ended by CR LF:
//   {{Project: <palette file with ".prj">
//   {{Group: <label>          for each group, in tree order
//   <palette block>           for each palette of it (kopaletteclip.h)
//   Group}}
//   Project}}
// Plain text and "CSV": "Project: <label>" for the project node, "Group:
// <label>" for a group, and for a palette its name, one line an entry
// (TAB or ", " between red, green and blue) and an empty line.
#pragma once

#include <optional>
#include <string>

#include "components/kologpalette.h"
#include "components/kostringlist.h"
#include "editors/common/koclipboard.h"
#include "editors/palette/model/kopalettetree.h"

namespace KoPalEdt {

struct KoPalClipTexts {
    std::string privateText;
    std::string csv;
    std::string text;
    int paletteCount = 0;
    // The palette copied first; null when none.
    KoPaletteData* palette = nullptr;
};

// The three texts of a node and everything below it; the palettes' colours
// are loaded for it. `paletteFile` is the current palette file.
KoPalClipTexts CopyNodeTexts(KoPalNode* node, const std::string& paletteFile);

// Puts the texts on the clipboard: the private text, "CSV" and plain text,
// and for one palette its colours as palette bytes; whether they got there.
bool PutOnClipboard(Kovra::KoClipboardPort& clipboard, const KoPalClipTexts& texts);

// Whether the clipboard holds something Paste takes: the private text or
// palette bytes.
bool ClipboardHasPalettes(const Kovra::KoClipboardPort& clipboard);

// What Paste takes from the clipboard: the lines of the private text, or for
// palette bytes alone one empty palette block and the colours.
struct KoPalClipPaste {
    Kovra::KoStringList lines;
    std::optional<Kovra::KoLogPalette> palette;
};
// None when the clipboard holds neither, or palette bytes that are none.
std::optional<KoPalClipPaste> ReadClipboard(const Kovra::KoClipboardPort& clipboard);

}  // namespace KoPalEdt
