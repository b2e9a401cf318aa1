/*
 * Builds the program's string table once and hands out the same table on every later call: the
 * model's entries come first, then the window's entries from the included list, each taken as its
 * id and text.
 */
#include "editors/variables/qt/kovaredtstrings.h"

#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

const std::vector<Kovra::KoResString>& VarEditorStringTable() {
    static const std::vector<Kovra::KoResString> strings = [] {
        std::vector<Kovra::KoResString> all = KoVarModelStrings();
        const std::vector<Kovra::KoResString> window = {
#define KO_VAREDTSTR(name, id, text) {id, text},
#include "editors/variables/qt/kovaredtstrings.inc"
#undef KO_VAREDTSTR
        };
        all.insert(all.end(), window.begin(), window.end());
        return all;
    }();
    return strings;
}

}  // namespace KoVarEdt
