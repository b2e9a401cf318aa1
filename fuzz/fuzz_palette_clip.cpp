// The palette block of the clipboard: any lines are read as a block, not
// read (0), or refused with KoPaletteBlockError; a block that was read is
// copied again and reads back to the same palette.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editors/palette/model/kopalettedata.h"
#include "support/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kovra::KoStringList lines;
    for (std::string& line : KoSplitLines(std::string(reinterpret_cast<const char*>(data), size)))
        lines.Add(std::move(line));
    for (int position = 0; position < lines.Count(); ++position) {
        KoPalEdt::KoPaletteData palette;
        int used = 0;
        try {
            used = palette.PasteLines(&lines, position, nullptr, KoPalEdt::kCfPrivate);
        } catch (const KoPalEdt::KoPaletteBlockError&) {
            if (palette.HasEntries()) __builtin_trap();  // refused whole
            continue;
        }
        if (used == 0) continue;
        if (used < 4 || used > lines.Count() - position) __builtin_trap();
        Kovra::KoStringList copy;
        palette.CopyLines(&copy, KoPalEdt::kCfPrivate);
        copy.Add("Project}}");
        copy.Add("");
        copy.Add("");
        Kovra::KoStringList again;
        for (std::string& line : KoSplitLines(copy.Text()))
            again.Add(std::move(line));
        KoPalEdt::KoPaletteData back;
        if (back.PasteLines(&again, 0, nullptr, KoPalEdt::kCfPrivate) == 0) __builtin_trap();
        if (back.Id() != palette.Id() || back.Count() != palette.Count()) __builtin_trap();
        if (back.Count() > 0 && !(*back.Entries() == *palette.Entries())) __builtin_trap();
    }
    return 0;
}
