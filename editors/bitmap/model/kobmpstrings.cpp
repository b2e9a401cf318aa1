/*
 * Builds the editor's string table once from the include's entries, and looks up a text first in
 * the installed table and then in this one.
 */
#include "editors/bitmap/model/kobmpstrings.h"

namespace KoBmpEdt {

const std::vector<Kovra::KoResString>& BitmapStringTable() {
    static const std::vector<Kovra::KoResString> table = {
#define KO_BMPSTR(name, id, text) {id, text},
#include "editors/bitmap/model/kobmpstrings.inc"
#undef KO_BMPSTR
    };
    return table;
}

std::string BitmapText(int id) {
    std::string text = Kovra::ResLoadStr(id);
    // An empty answer counts as missing, so an empty installed text also falls back.
    if (!text.empty()) return text;
    for (const Kovra::KoResString& entry : BitmapStringTable()) {
        // A linear search; the first entry with the id wins.
        if (entry.id == id) return entry.text;
    }
    return {};
}

std::string ShownName(const std::string& name) {
    return name.empty() ? "???" : name;
}

}  // namespace KoBmpEdt
