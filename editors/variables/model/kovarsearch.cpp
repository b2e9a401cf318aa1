/*
 * Finds the next tree node that matches the user's search settings. MakeNeedle prepares the
 * lower-cased pattern and the parsed data word once per walk, and Matches tests one node against
 * them. SearchNext walks from the selection to the end of the tree. The two commands tie the walk
 * to the document's view: they select the match, or report that nothing matched. FindCommand runs
 * the dialog first and then runs Find Next with the settings it kept.
 */
#include "editors/variables/model/kovarsearch.h"

#include "components/koresource.h"
#include "editors/variables/model/kotexttable.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

// ASCII letters only: the search leaves other bytes as they are.
std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// In a case-insensitive search MakeNeedle has already lower-cased the pattern, so only the name is
// converted here.
bool Contains(const std::string& name, const std::string& pattern, bool caseSensitive) {
    return (caseSensitive ? name : AsciiLower(name)).find(pattern) != std::string::npos;
}

// The search's pattern and number, worked out once per walk.
struct Needle {
    std::string pattern;
    int32_t word = 0;
    bool caseSensitive = false;
};

Needle MakeNeedle(const KoSearchSettings& settings) {
    Needle needle;
    needle.caseSensitive = settings.CaseSensitive();
    needle.pattern = needle.caseSensitive ? settings.text : AsciiLower(settings.text);
    // The word stays 0 for the other kinds, and when the text is not a 32-bit number, such as
    // "abc" or "5000000000".
    if (settings.kind == kSearchDataWord && !KoParseInt32(settings.text, needle.word)) needle.word = 0;
    return needle;
}

bool Matches(const KoVarNode* node, uint8_t kind, const Needle& needle, const KoTextTable* texts) {
    if (!node) return false;
    if (node->Kind() == kNodeVariable) {
        KoVariable* variable = node->Variable();
        if (!variable) return false;
        switch (kind) {
            case kSearchIdentifier:
                return Contains(variable->GetName(), needle.pattern, needle.caseSensitive);
            case kSearchDataWord:
                return variable->UsesDataWord(needle.word);
            case kSearchDataType:
                return Contains(variable->GetTypeName(), needle.pattern, needle.caseSensitive);
            default:
                return false;
        }
    }
    if (node->Kind() == kNodeTextList && kind == kSearchIdentifier) {
        // A cached list knows its name; the node shows the stored one. The
        // walk never reads or makes a list.
        const KoTextList* list = texts ? texts->FindList(node->ListId()) : nullptr;
        return Contains(list ? list->GetName() : node->Text(), needle.pattern, needle.caseSensitive);
    }
    return false;
}

}  // namespace

bool SearchMatches(const KoVarNode* node, const KoSearchSettings& settings, const KoTextTable* texts) {
    return Matches(node, settings.kind, MakeNeedle(settings), texts);
}

KoVarNode* SearchNext(const KoVarTree& tree, const KoVarNode* selected, const KoSearchSettings& settings,
                      const KoTextTable* texts) {
    // A selection in another tree, or no selection, makes the walk start at the root.
    const KoVarNode* from = selected && selected->Tree() == &tree ? selected : tree.Root();
    if (!from) return nullptr;
    const Needle needle = MakeNeedle(settings);
    // The walk begins after `from`, so the starting node is never tested itself: Find Next from a
    // match moves past it, and the root is never a result.
    for (KoVarNode* node = from->Next(); node; node = node->Next()) {
        if (Matches(node, settings.kind, needle, texts)) return node;
    }
    return nullptr;
}

bool SearchNextCommand(KoVarDocument& doc, const KoSearchSettings& settings) {
    const KoVarTree* tree = doc.CurrentTreeView();
    if (!tree) return false;
    KoVarView* view = doc.GetView();
    KoVarNode* found = SearchNext(*tree, doc.CurrentTreeNode(), settings, &doc.GetTextTable());
    if (found) {
        view->SelectTreeNode(found);
        view->FocusCurrentTree();
    } else {
        doc.ShowMessageBox(Kovra::ResLoadStr(kMsgNoMoreRecords), Kovra::kMbOk | Kovra::kMbIconWarning);
    }
    doc.UpdateActionStates();
    return found != nullptr;
}

bool FindCommand(KoVarDocument& doc, KoSearchSettings& kept, const KoSearchDialog& dialog) {
    // The dialog edits a copy, so Cancel or an empty dialog function leaves the kept settings
    // unchanged.
    KoSearchSettings chosen = kept;
    if (!dialog || !dialog(chosen)) return false;
    kept = chosen;
    // Find Next walks from the selected node, so selecting the root first makes it cover the whole
    // tree shown.
    if (const KoVarTree* tree = doc.CurrentTreeView(); tree && tree->Root())
        doc.GetView()->SelectTreeNode(tree->Root());
    return SearchNextCommand(doc, kept);
}

}  // namespace KoVarEdt
