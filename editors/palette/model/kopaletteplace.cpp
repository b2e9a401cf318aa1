/*
 * Places nodes in the Groups tree by working out a parent and a child index from the kinds of the
 * moving node and its anchor or target, then leaving the insert or move itself to KoPalTree.
 * MakeIdentifier gathers every label of one kind across the whole tree so KoUniqueIdentifier can
 * pick one that none holds; SubtreeCount counts a node and all its descendants by recursion.
 */
#include "editors/palette/model/kopaletteplace.h"

#include <unordered_set>

#include "editors/common/koidentifier.h"
#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsLabelCharacter(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

// A leaf counts 1; a group holding three palettes counts 4.
int SubtreeCount(const KoPalNode* node) {
    if (!node) return 0;
    int count = 1;
    for (int i = 0; i < node->Count(); ++i)
        count += SubtreeCount(node->Child(i));
    return count;
}

KoPalNode* InsertTreeNode(KoPalTree& tree, int kind, KoPalNode* anchor) {
    // A null anchor or one from another tree gives null before any kind is looked at.
    if (!anchor || anchor->Tree() != &tree) return nullptr;
    KoPalNode* parent = nullptr;
    int index = 0;
    const int anchorKind = anchor->Kind();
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
            // Index stays 0 in this branch and the group branch, so the new palette becomes the
            // first child.
            KoPalNode* first = anchor->Child(0);
            if (first && first->Kind() == kKindGroup) parent = first;
        } else if (anchorKind == kKindGroup) {
            parent = anchor;
        } else if (anchorKind == kKindPalette) {
            parent = anchor->Parent();
            index = anchor->Index() + 1;
        }
    }
    if (!parent) return nullptr;
    KoPalNode* node =
        tree.Insert(parent, index, std::string(), kind == kKindGroup ? kImageGroup : kImagePalette);
    parent->SetExpanded(true);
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
            previous = target->Parent();
            parent = previous ? previous->Parent() : nullptr;
        }
    } else if (node->Kind() == kKindPalette) {
        if (targetKind == kKindProject) {
            KoPalNode* first = target->Child(0);
            if (!first || first->Kind() != kKindGroup) return true;  // no group: stays, counts as moved
            parent = first;
        } else if (targetKind == kKindGroup) {
            parent = target;
        } else {
            parent = target->Parent();
            previous = target;
        }
    }
    if (!parent) return false;
    // The position counts after the node has left its old place.
    int index = 0;
    if (previous) {
        index = previous->Index() + 1;
        // Example: children A, B, C; dropping palette A onto C gives previous C at 2 and index 3,
        // lowered to 2 because A, at 0, leaves first, which puts A right after C.
        if (node->Parent() == parent && node->Index() < previous->Index()) --index;
    }
    return tree.Move(node, parent, index);
}

std::string MakeIdentifier(const KoPalTree& tree, int kind, const std::string& name) {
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
            return Kovra::KoCleanIdentifier(name);
    }
    // Labels of that kind anywhere in the tree count as taken, not only those of the node's
    // siblings.
    std::unordered_set<std::string> taken;
    tree.ForEach([&](const KoPalNode* node) {
        if (node->Kind() == kind) taken.insert(node->Text());
    });
    return Kovra::KoUniqueIdentifier(name, PaletteText(word), taken);
}

}  // namespace KoPalEdt
