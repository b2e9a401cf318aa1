/*
 * Builds the model's string-table entries from the same list that defines their id constants, so
 * each id stays paired with its text.
 */
#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

const std::vector<Kovra::KoResString>& KoVarModelStrings() {
    static const std::vector<Kovra::KoResString> strings = {
#define KO_VARSTR(name, id, text) {id, text},
#include "editors/variables/model/kovarstrings.inc"
#undef KO_VARSTR
    };
    return strings;
}

void KoInstallVarModelStrings() {
    Kovra::ResSetStringTable(KoVarModelStrings());
}

}  // namespace KoVarEdt
