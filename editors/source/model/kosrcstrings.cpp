/*
 * Builds the source editor's own string table once from the X-macro list and resolves texts by id,
 * preferring the installed table.
 */
#include "editors/source/model/kosrcstrings.h"

#include <optional>

#include "components/koformat.h"

namespace KoSrcEdt {

const std::vector<Kovra::KoResString>& SourceStringTable() {
    static const std::vector<Kovra::KoResString> table = {
#define KO_SRCSTR(name, id, text) {id, text},
#include "editors/source/model/kosrcstrings.inc"
#undef KO_SRCSTR
    };
    return table;
}

std::string SourceText(int id) {
    std::string text = Kovra::ResLoadStr(id);
    // An empty installed text falls through to the built-in entries; an unknown id gives empty.
    if (!text.empty()) return text;
    for (const Kovra::KoResString& entry : SourceStringTable())
        if (entry.id == id) return entry.text;
    return {};
}

std::string SourceFormat(int id, const std::string& arg) {
    const std::optional<std::string> text = Kovra::KoFormat(SourceText(id), {arg.empty() ? "???" : arg});
    // If KoFormat yields nothing, the raw text is shown rather than nothing.
    return text ? *text : SourceText(id);
}

}  // namespace KoSrcEdt
