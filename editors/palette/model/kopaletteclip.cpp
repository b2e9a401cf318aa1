// The clipboard text of one palette: KoPaletteData::CopyLines and PasteLines.
#include <new>

#include "editors/palette/model/kopalettedata.h"
#include "support/inilexer.h"
#include "support/numbertext.h"

namespace KoPalEdt {

namespace {

constexpr const char* kCrLf = "\r\n";

// Decimal digits (blanks around them allowed) within `max`.
bool ParseUnsigned(std::string_view text, uint64_t max, uint64_t& out) {
    uint64_t value = 0;
    if (!KoWholeNumber(text, value, KoNumberRules{.blanks = true}) || value > max) return false;
    out = value;
    return true;
}

// A signed decimal number within 32 bits.
bool ParseSigned32(std::string_view text, int32_t& out) {
    text = KoIniTrim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint64_t value = 0;
    if (!ParseUnsigned(text, negative ? 2147483648u : 2147483647u, value)) return false;
    out = static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    return true;
}

// A line quoted for an error text, cut so that a huge line stays readable.
std::string Quoted(const std::string& line) {
    constexpr size_t kShown = 40;
    return "'" + (line.size() > kShown ? line.substr(0, kShown) + "..." : line) + "'";
}

}  // namespace

void KoPaletteData::CopyLines(Kovra::KoStringList* list, int format) {
    if (!list) return;
    LoadEntries();
    std::string text;
    const int count = Count();
    if (format == kClipPrivateDefault || format == kCfPrivate) {
        text = std::string(kBlockStart) + kCrLf + std::to_string(id_) + kCrLf + name_ + kCrLf +
               std::to_string(count) + kCrLf;
        for (int n = 0; n < count; ++n)
            text += std::to_string(Entry(n).Value()) + kCrLf;
        text += kBlockEnd;
    } else if (format == kCfText || format == kCfCsv) {
        const std::string separator = format == kCfText ? "\t" : ", ";
        text = name_ + kCrLf;
        for (int n = 0; n < count; ++n) {
            const Kovra::KoPaletteEntry e = Entry(n);
            text += std::to_string(e.red) + separator + std::to_string(e.green) + separator +
                    std::to_string(e.blue) + kCrLf;
        }
    } else {
        return;
    }
    list->Add(std::move(text));
}

int KoPaletteData::PasteLines(const Kovra::KoStringList* list, int position, KoPaletteDataTable* /*table*/,
                              int format) {
    if (format != kClipPrivateDefault && format != kCfPrivate) return 0;
    if (!list || position < 0 || position >= list->Count() || list->Count() - position < 7) return 0;
    const auto line = [list](int i) -> const std::string& { return (*list)[i]; };
    if (line(position).rfind(kBlockStart, 0) != 0) return 0;

    // The block is outside input: everything is checked before the palette changes.
    int32_t id = 0;
    if (!ParseSigned32(line(position + 1), id))
        throw KoPaletteBlockError(Quoted(line(position + 1)) + " is not a valid palette id");
    const std::string& name = line(position + 2);
    uint64_t count = 0;
    if (!ParseUnsigned(line(position + 3), Kovra::KoLogPalette::kMaxEntries, count))
        throw KoPaletteBlockError(Quoted(line(position + 3)) + " is not a valid entry count (0 to 65535)");
    const int first = position + 4;
    if (static_cast<uint64_t>(list->Count() - first) < count) {
        throw KoPaletteBlockError("The palette block " + Quoted(name) + " ends before its " +
                                  std::to_string(count) + " entries");
    }
    // Short memory is no "nothing to paste": it goes to the paste's caller,
    // which takes back what the paste made and reports it.
    auto palette = std::make_unique<Kovra::KoLogPalette>(static_cast<int>(count));
    for (int n = 0; n < static_cast<int>(count); ++n) {
        uint64_t value = 0;
        if (!ParseUnsigned(line(first + n), UINT32_MAX, value)) value = 0;
        palette->Set(n, Kovra::KoPaletteEntry::FromValue(static_cast<uint32_t>(value)));
    }
    int used = 4 + static_cast<int>(count);
    if (position + used < list->Count() && line(position + used).rfind(kBlockEnd, 0) == 0) ++used;

    id_ = id;
    name_ = name;
    entries_ = std::move(palette);
    sourceSection_.clear();  // the colours are its own now, filed under no section
    return used;
}

}  // namespace KoPalEdt
