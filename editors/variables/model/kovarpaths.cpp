/*
 * Path helpers: an extension replacement that keeps an empty path empty, and a prefix test that
 * ignores letter case and fails for shorter text.
 */
#include "editors/variables/model/kovarpaths.h"

#include "editors/variables/model/kovartext.h"
#include "support/filenames.h"
#include "support/textfile.h"

namespace KoVarEdt {

std::string WithExtension(const std::string& path, const char* ext) {
    return path.empty() ? std::string() : SetExt(path.c_str(), ext);
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && KoSameText(text.substr(0, word.size()), word);
}

}  // namespace KoVarEdt
