#include "editors/variables/model/kovarpaths.h"

#include <unistd.h>

#include "editors/variables/model/kovartext.h"
#include "support/filenames.h"
#include "support/textfile.h"

namespace KoVarEdt {

std::string WithExtension(const std::string& path, const char* ext) {
    return path.empty() ? std::string() : SetExt(path.c_str(), ext);
}

bool RemoveRegularFile(const std::string& path) {
    if (!Kovra::IsRegularFile(path)) return true;
    return unlink(KoResolvePath(path).c_str()) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && KoSameText(text.substr(0, word.size()), word);
}

}  // namespace KoVarEdt
