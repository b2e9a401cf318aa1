// The identifier rule the editors' labels pass: the names of groups,
// palettes, variables and text lists are identifiers, unique among the
// nodes of their kind.
#pragma once

#include <string>
#include <unordered_set>

#include "support/koexport.h"

namespace Kovra {

// `name` made an identifier: the first character a letter or "_", the others
// letters, digits, "_" or "@" (ASCII); every other character becomes "_".
KO_EXPORT std::string KoCleanIdentifier(const std::string& name);

// The cleaned `name` unique among `taken` (labels compared with regard to
// case): a trailing "_" and digits go (Speed_3 -> Speed; Speed3 stays), and
// when that stem or the name is taken, the stem gets "_" and the lowest
// number that frees both stem and name with it. An empty name gives
// `baseWord` with "_" and a number; a name whose stem is `baseWord` keeps its
// number while it is free (Palette_3 stays). A bare trailing "_" goes too
// (Cyan_ -> Cyan) unless `cutBareUnderscore` is false (Torque_ stays).
KO_EXPORT std::string KoUniqueIdentifier(const std::string& name, const std::string& baseWord,
                                         const std::unordered_set<std::string>& taken,
                                         bool cutBareUnderscore = true);

}  // namespace Kovra
