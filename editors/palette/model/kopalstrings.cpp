#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

const std::vector<Kovra::KoResString>& PaletteStringTable() {
    static const std::vector<Kovra::KoResString> table = {
#define KO_PALSTR(name, id, text) {id, text},
#include "editors/palette/model/kopalstrings.inc"
#undef KO_PALSTR
    };
    return table;
}

std::string PaletteText(int id) {
    std::string text = Kovra::ResLoadStr(id);
    if (!text.empty()) return text;
    for (const Kovra::KoResString& entry : PaletteStringTable()) {
        if (entry.id == id) return entry.text;
    }
    return {};
}

std::string ShownName(const std::string& name) {
    return name.empty() ? "???" : name;
}

}  // namespace KoPalEdt
