// Find and Find Next over the project trees: the settings the window keeps
// from one search to the next, the walk that finds the next matching node
// after a selection, and the two commands as the window runs them.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

#include "editors/variables/model/kovartree.h"

namespace KoVarEdt {

class KoTextTable;
class KoVarDocument;

// What a search looks for.
constexpr uint8_t kSearchIdentifier = 0;
constexpr uint8_t kSearchDataWord = 1;
constexpr uint8_t kSearchDataType = 2;
// The option flag for a case-sensitive search; no other flag is used.
constexpr size_t kSearchCaseSensitive = 1;

struct KoSearchSettings {
    uint8_t kind = kSearchIdentifier;
    std::bitset<256> options;
    std::string text;

    bool CaseSensitive() const { return options.test(kSearchCaseSensitive); }
};

// Whether a node matches: a variable node by its name (identifier), the data
// word its range covers (data word) or its type name (data type); a
// text-list node only by its list's name in an identifier search. Names are
// compared in ASCII lower case unless the search is case-sensitive; a data
// word that is no decimal number is 0. `texts` gives the names of cached
// lists (none: the node's text).
bool SearchMatches(const KoVarNode* node, const KoSearchSettings& settings,
                   const KoTextTable* texts = nullptr);

// The first node after `selected` (after the root when none) in the tree's
// depth-first order that matches; none when nothing matches up to the end
// of the tree (the walk does not wrap around). Reads the tree, changes
// nothing.
KoVarNode* SearchNext(const KoVarTree& tree, const KoVarNode* selected, const KoSearchSettings& settings,
                      const KoTextTable* texts = nullptr);

// Find Next in the document's window: walks the tree shown from its
// selected node; the match is selected and the tree gets the focus; without
// one, message 22 with the warning icon. The commands' states are updated
// either way. Whether a node was found (false without a tree shown).
bool SearchNextCommand(KoVarDocument& doc, const KoSearchSettings& settings);

// The search dialog: shows the settings, answers whether it ended with OK
// (then holding what the user chose).
using KoSearchDialog = std::function<bool(KoSearchSettings& settings)>;

// Find: the dialog over a copy of the kept settings; on OK they are kept,
// the root of the tree shown is selected and Find Next runs. Whether a node
// was found.
bool FindCommand(KoVarDocument& doc, KoSearchSettings& kept, const KoSearchDialog& dialog);

}  // namespace KoVarEdt
