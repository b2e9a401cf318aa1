/*
 * Supplies the palette editor's texts: its own table built from the string list, a lookup that
 * prefers the installed table, and the button captions.
 */
#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

const std::vector<Kovra::KoResString>& PaletteStringTable() {
    // Built once, on the first call, from the same list that defines the text ids.
    static const std::vector<Kovra::KoResString> table = {
#define KO_PALSTR(name, id, text) {id, text},
#include "editors/palette/model/kopalstrings.inc"
#undef KO_PALSTR
    };
    return table;
}

std::string PaletteText(int id) {
    std::string text = Kovra::ResLoadStr(id);
    // An empty installed text counts as missing; an id found in neither table gives an empty
    // string.
    if (!text.empty()) return text;
    for (const Kovra::KoResString& entry : PaletteStringTable()) {
        if (entry.id == id) return entry.text;
    }
    return {};
}

std::string PaletteButtonText(int answer) {
    switch (answer) {
        case Kovra::kIdOk:
            return PaletteText(kStrButtonOk);
        case Kovra::kIdCancel:
            return PaletteText(kStrButtonCancel);
        case Kovra::kIdAbort:
            return PaletteText(kStrButtonAbort);
        case Kovra::kIdRetry:
            return PaletteText(kStrButtonRetry);
        case Kovra::kIdIgnore:
            return PaletteText(kStrButtonIgnore);
        case Kovra::kIdYes:
            return PaletteText(kStrButtonYes);
        case Kovra::kIdNo:
            return PaletteText(kStrButtonNo);
        default:
            return {};
    }
}

std::string ShownName(const std::string& name) {
    return name.empty() ? "???" : name;
}

}  // namespace KoPalEdt
