// The palette converter: each palette of a palette file (.kpf) becomes a
// palette block of assembler source, one DEFINE line per colour entry. The
// bitmap editor reads the same text to learn a terminal palette.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/filenames.h"
#include "support/koprofile.h"
#include "support/messages.h"
#include "toolchain/asm/asmconvert.h"
#include "toolchain/asm/koasm.h"

namespace {

constexpr size_t kNameSize = 255;     // characters of a palette's name
constexpr int32_t kMaxEntries = 256;  // colour entries of a palette at most

// The five numbers of an entry line: decimal, at least three digits.
std::string EntryNumbers(uint32_t index, uint32_t red, uint32_t green, uint32_t blue, uint32_t flags) {
    char text[80];
    std::snprintf(text, sizeof text, "#%03u, #%03u, #%03u, #%03u, #%03u", index, red, green, blue, flags);
    return text;
}

}  // namespace

bool KoAsm::Palette(const char* source, const char* destination, bool wide) {
    const Conversion job{source, destination, wide, "Palette", "Paletten", "Palette", ";/* EOF */\n"};
    return Convert(job, [&](std::ostream& out, const std::vector<std::string>& keys) {
        const std::string file = ProfileSource();
        const KoProfile main("Palette", file.c_str());
        for (const std::string& key : keys) {
            if (!KoAsmStartsWithNoCase(key, "Palette")) continue;
            ConvertItem(key, [&] {
                const KoProfile section(key.c_str(), file.c_str());
                const int32_t size = section.GetInt("Size", int32_t{0});
                const bool system = (section.GetInt("Flags", int32_t{0}) & 1) != 0;
                // More entries than a palette holds: the palette is left out.
                if (size > kMaxEntries)
                    Error(kMsgAsmIllegalParam, ("Size=" + std::to_string(size)).c_str(), -1, -1);
                std::string name = main.GetString(key.c_str(), "");
                if (name.size() > kNameSize) name.resize(kNameSize);
                const std::string label = Blank2Underscore(name);

                out << label << "\tPALETTE #" << KoAsmLeadingInt(std::string_view(key).substr(7)) << "\n";
                for (int32_t i = 0; i < size; ++i) {
                    const uint32_t entry = section.GetInt(("Entry" + std::to_string(i)).c_str(), uint32_t{0});
                    out << "\tDEFINE " << (system ? "SysColor" : "BmpColor") << i + 1 << " EQU "
                        << EntryNumbers(static_cast<uint32_t>(system ? 222 + i : i), entry & 255,
                                        (entry >> 8) & 255, (entry >> 16) & 255, entry >> 24)
                        << "\n";
                }
                if (system) {
                    out << "\tDEFINE MouseBlack EQU " << EntryNumbers(254, 0, 0, 0, 0) << "\n";
                    out << "\tDEFINE MouseWhite EQU " << EntryNumbers(255, 255, 255, 255, 0) << "\n";
                }
                out << label << "\tEND\n\n";
            });
        }
    });
}
