/*
 * Places nodes in a tree of project, group and palette kinds. A new or moved group goes under a
 * project or after a group. A new or moved palette goes under a group or after a palette. Any
 * other combination is refused. MakeIdentifier cleans a name to letters, digits, '_' and '@', then
 * numbers it until no node of the same kind in the tree carries it. SubtreeCount counts a node
 * together with all its descendants.
 */
#include "editors/palette/kopaletteplace.h"

#include <unordered_set>

#include "editors/palette/kopalstrings.h"

namespace KoPalEdt {

namespace {

// Text numbers for PaletteText giving the word of each kind, which MakeIdentifier uses as its base
// name.
constexpr int kStrProjectWord = 162;
constexpr int kStrGroupWord = 163;
constexpr int kStrPaletteWord = 164;

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The name without a trailing "_" and digits (Red_12 -> Red; Red12 and
// Red_ stay); a name that would become empty stays as it is.
std::string WithoutNumber(const std::string& name) {
    size_t end = name.size();
    while (end > 0 && IsDigit(name[end - 1]))
        --end;
    // Traces: "Red_12" leaves end 4 with name[3] '_' and gives "Red"; "Red12" has no '_' and
    // stays; "_5" gives end 1, below 2, and stays rather than becoming empty.
    if (end == name.size() || end < 2 || name[end - 1] != '_') return name;
    return name.substr(0, end - 1);
}

}  // namespace

bool IsLabelCharacter(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

int SubtreeCount(const KoPalNode* node) {
    // Null counts 0; otherwise the node itself plus each child's subtree, recursively.
    if (!node) return 0;
    int count = 1;
    for (int i = 0; i < node->Count(); ++i)
        count += SubtreeCount(node->Item(i));
    return count;
}

KoPalNode* InsertTreeNode(KoPalTree& tree, int kind, KoPalNode* anchor) {
    if (!anchor || anchor->Tree() != &tree) return nullptr;
    KoPalNode* parent = nullptr;
    int index = 0;
    const int anchorKind = anchor->Kind();
    // A new group goes first under a project, right after a group anchor, or right after the group
    // that holds a palette anchor.
    if (kind == kKindGroup) {
        if (anchorKind == kKindProject) {
            parent = anchor;
        } else if (anchorKind == kKindGroup) {
            parent = anchor->Parent();
            index = anchor->Index() + 1;
        } else if (anchorKind == kKindPalette && anchor->Parent()) {
            parent = anchor->Parent()->Parent();
            index = anchor->Parent()->Index() + 1;
        }
    } else if (kind == kKindPalette) {
        if (anchorKind == kKindProject) {
            // With a project anchor, a palette goes first into the project's first child, and only
            // when that child is a group.
            KoPalNode* first = anchor->Item(0);
            if (first && first->Kind() == kKindGroup) parent = first;
        } else if (anchorKind == kKindGroup) {
            parent = anchor;
        } else if (anchorKind == kKindPalette) {
            parent = anchor->Parent();
            index = anchor->Index() + 1;
        }
    }
    // Any other pairing of kinds leaves parent null, and nothing in the tree changes.
    if (!parent) return nullptr;
    KoPalNode* node =
        tree.Insert(parent, index, std::string(), kind == kKindGroup ? kImageGroup : kImagePalette);
    // The parent is expanded so the new node, which has an empty name, shows.
    tree.SetExpanded(parent, true);
    return node;
}

bool MoveTreeNode(KoPalTree& tree, KoPalNode* node, KoPalNode* target) {
    if (!node || !target || node->Tree() != &tree || target->Tree() != &tree) return false;
    // Onto itself or below itself: nowhere to go.
    if (node->Contains(target)) return false;
    const int targetKind = target->Kind();
    if (targetKind != kKindProject && targetKind != kKindGroup && targetKind != kKindPalette) return false;

    KoPalNode* parent = nullptr;
    KoPalNode* previous = nullptr;  // the sibling to follow; none: first child
    if (node->Kind() == kKindGroup) {
        if (targetKind == kKindProject) {
            parent = target;
        } else if (targetKind == kKindGroup) {
            parent = target->Parent();
            previous = target;
        } else {
            // For a palette target, the group holding it is the sibling to follow, and that
            // group's parent becomes the new parent.
            previous = target->Parent();
            parent = previous ? previous->Parent() : nullptr;
        }
    } else if (node->Kind() == kKindPalette) {
        if (targetKind == kKindProject) {
            KoPalNode* first = target->Item(0);
            if (!first || first->Kind() != kKindGroup) return true;  // no group: stays, counts as moved
            parent = first;
        } else if (targetKind == kKindGroup) {
            parent = target;
        } else {
            parent = target->Parent();
            previous = target;
        }
    }
    // A node that is neither group nor palette finds no parent and is not moved.
    if (!parent) return false;
    // The position counts after the node has left its old place.
    int index = 0;
    if (previous) {
        index = previous->Index() + 1;
        // Example: node at index 1 and previous at index 3 under the same parent give 4, then 3,
        // because the node's removal shifts previous to 2.
        if (node->Parent() == parent && node->Index() < previous->Index()) --index;
    }
    return tree.Move(node, parent, index);
}

std::string MakeIdentifier(const KoPalTree& tree, int kind, const std::string& name) {
    std::string copy = name;
    for (size_t i = 0; i < copy.size(); ++i) {
        const char c = copy[i];
        // Digits and '@' pass only after the first character, so "3D" becomes "_D".
        const bool allowed = IsLetter(c) || c == '_' || (i > 0 && (IsDigit(c) || c == '@'));
        if (!allowed) copy[i] = '_';
    }
    int word = 0;
    switch (kind) {
        case kKindProject:
            word = kStrProjectWord;
            break;
        case kKindGroup:
            word = kStrGroupWord;
            break;
        case kKindPalette:
            word = kStrPaletteWord;
            break;
        default:
            // Other kinds only get the character cleanup, with no check for duplicates.
            return copy;
    }
    const std::string base = PaletteText(word);

    std::unordered_set<std::string> used;
    tree.ForEach([&](const KoPalNode* node) {
        if (node->Kind() == kind) used.insert(node->Text());
    });
    const auto free = [&used](const std::string& a, const std::string& b) {
        return !used.count(a) && !used.count(b);
    };

    // The stem numbers are added to, and the form the name had: a name that
    // is the kind's word with a number keeps its number when it is free.
    std::string stem;
    std::string candidate;
    std::string alternative;
    if (copy.empty()) {
        stem = base;
        candidate = alternative = base + "_1";
    } else {
        stem = WithoutNumber(copy);
        candidate = stem;
        alternative = copy;
    }
    // Both forms must be unused. Example: copy "Red" with "Red" taken tries "Red_1" for both forms
    // and returns "Red_1" if that is free.
    for (long n = 1; !free(candidate, alternative); ++n) {
        candidate = stem + "_" + std::to_string(n);
        alternative = copy + "_" + std::to_string(n);
    }
    // Only before the loop can candidate equal the kind's word. In that case the name keeps its
    // own form: the word plus "_3" stays so while it and the bare word are both unused.
    return candidate == base ? alternative : candidate;
}

}  // namespace KoPalEdt
