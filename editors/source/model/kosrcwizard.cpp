/*
 * Maps the wizard's type names to identifier kinds and reads that kind's entries from a definition
 * file into a plain vector. An unknown type, a failed read or an ini read error all give no result
 * rather than an empty list. Pasting goes through the insert port, and an empty identifier is
 * refused before the port is reached.
 */
#include "editors/source/model/kosrcwizard.h"

#include "components/kostringlist.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koinifile.h"

namespace KoSrcEdt {

const std::vector<std::string>& IdentifierTypes() {
    static const std::vector<std::string> types = {"Screen", "Variable", "Message",
                                                   "Font",   "Bitmap",   "Palette"};
    return types;
}

int IdentifierTypeKind(const std::string& type) {
    // The kinds from kKindScreen to kKindPalette are tried in turn, and the first whose section
    // name equals the text exactly, case included, is returned.
    for (int kind = kKindScreen; kind <= kKindPalette; ++kind) {
        if (FileKindSection(kind) == type) return kind;
    }
    return 0;
}

std::optional<std::vector<std::string>> IdentifiersOfType(const std::string& defFile,
                                                          const std::string& type) {
    const int kind = IdentifierTypeKind(type);
    if (kind == 0) return std::nullopt;
    Kovra::KoStringList list;
    try {
        if (!ReadFileKindEntries(defFile, kind, &list)) return std::nullopt;
    } catch (const KoIniReadError&) {
        return std::nullopt;
    }
    std::vector<std::string> identifiers;
    for (int i = 0; i < list.Count(); ++i)
        identifiers.push_back(list[i]);
    return identifiers;
}

bool PasteIdentifier(KoSrcInsertPort& port, const std::string& identifier) {
    if (identifier.empty()) return false;
    return port.InsertText(identifier);
}

}  // namespace KoSrcEdt
