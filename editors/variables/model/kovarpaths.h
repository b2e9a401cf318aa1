// File-name and file helpers of the variable editor's document.
#pragma once

#include <string>
#include <string_view>

#include "editors/common/kofilepaths.h"

namespace KoVarEdt {

// The path with its extension replaced (".kvf" -> ".ktf"); empty for an empty path.
std::string WithExtension(const std::string& path, const char* ext);
// Whether `text` begins with `word`, letter case aside.
bool StartsWithNoCase(std::string_view text, std::string_view word);

}  // namespace KoVarEdt
