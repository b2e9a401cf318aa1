/*
 * Keeps the project tree's built-in texts, built once from the X-macro list, and resolves and
 * formats them with the installed string table taking priority.
 */
#include "editors/source/model/kosrcprojstrings.h"

#include <optional>

#include "components/koformat.h"

namespace KoSrcEdt {

const std::vector<Kovra::KoResString>& SourceProjectStrings() {
    static const std::vector<Kovra::KoResString> table = {
#define KO_SRCPROJSTR(name, id, text) {id, text},
#include "editors/source/model/kosrcprojstrings.inc"
#undef KO_SRCPROJSTR
    };
    return table;
}

std::string ProjText(int id) {
    std::string text = Kovra::ResLoadStr(id);
    // An empty installed text counts as missing, so the built-in entry is used; an unknown id
    // gives empty.
    if (!text.empty()) return text;
    for (const Kovra::KoResString& entry : SourceProjectStrings()) {
        if (entry.id == id) return entry.text;
    }
    return {};
}

std::string ProjFormat(int id, const std::string& arg) {
    const std::optional<std::string> text = Kovra::KoFormat(ProjText(id), {arg.empty() ? "???" : arg});
    // When formatting fails, the unformatted text is returned.
    return text ? *text : ProjText(id);
}

}  // namespace KoSrcEdt
