// The editors' in-memory INI file: any text loads, and what it writes loads
// again to the same sections, keys and values and is written alike; kept in
// its layout and changed, it writes what reads back as the changed object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/common/koinifile.h"

namespace {

// Every section with its "name=value" lines, in file order.
std::vector<std::string> Contents(const KoMemIniFile& ini) {
    std::vector<std::string> out;
    Kovra::KoStringList sections, values;
    ini.ReadSections(&sections);
    for (const Kovra::KoStringList::Item& s : sections) {
        out.push_back("[" + s.text + "]");
        ini.ReadSectionValues(s.text, &values);
        for (const Kovra::KoStringList::Item& v : values)
            out.push_back(v.text);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KoMemIniFile ini("");
    ini.ParseIniText(text);
    // A write of names and values taken from the input: refused or kept.
    const size_t third = text.size() / 3;
    try {
        ini.WriteString(text.substr(0, third), text.substr(third, third), text.substr(2 * third));
    } catch (const KoIniNameError&) {
    }
    const std::string written = ini.FormatIniText();
    KoMemIniFile again("");
    again.ParseIniText(written);
    if (Contents(again) != Contents(ini)) __builtin_trap();
    if (again.FormatIniText() != written) __builtin_trap();

    KoMemIniFile kept("", KoIniLayout::Keep);
    kept.ParseIniText(text);
    Kovra::KoStringList sections, keys;
    kept.ReadSections(&sections);
    if (sections.Count() > 0) {
        kept.ReadSection(sections[0], &keys);
        if (keys.Count() > 0) kept.DeleteKey(sections[0], keys[keys.Count() / 2]);
        kept.EraseSection(sections[sections.Count() - 1]);
        try {
            kept.WriteString(sections[sections.Count() / 2], text.substr(0, third), text.substr(third, third));
        } catch (const KoIniNameError&) {
        }
    }
    KoMemIniFile back("");
    back.ParseIniText(kept.FormatIniText());
    if (Contents(back) != Contents(kept)) __builtin_trap();
    return 0;
}
