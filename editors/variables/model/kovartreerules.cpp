/*
 * Placement and naming rules shared by the tree edits. PlaceAt turns a node kind and a target into
 * a parent and a following sibling. MoveTreeNode and InsertTreeNode both go through it, so a
 * dragged node and a new node of the same kind land in the same spot. Variables and text lists go
 * under the target's group, or after a member target; every other kind goes beside groups. Name
 * lookups scan the whole tree in pre-order and answer the first match.
 */
#include "editors/variables/model/kovartreerules.h"

#include <unordered_set>

#include "editors/common/koidentifier.h"

namespace KoVarEdt {

namespace {

// Variables and text lists hang under groups; every other node is placed
// like a group.
bool IsMember(int kind) {
    return kind == kNodeVariable || kind == kNodeTextList;
}

// Where a node of a kind goes at a target: under `parent`, right before
// `before` (none: last).
struct Place {
    KoVarNode* parent = nullptr;
    KoVarNode* before = nullptr;
};

bool After(KoVarNode* x, Place& place) {
    // A top-level node has no parent, so nothing can be placed after it.
    if (!x || !x->Parent()) return false;
    place.parent = x->Parent();
    place.before = x->NextSibling();
    return true;
}

bool PlaceAt(int kind, KoVarNode* target, Place& place) {
    if (!target) return false;
    switch (target->Kind()) {
        case kNodeProject:
            if (!IsMember(kind)) {
                // At the project, a non-member becomes its first child.
                place = {target, target->FirstChild()};
                return true;
            }
            // A member goes first into the project's first child, and cannot be placed when the
            // project has no child.
            if (!target->FirstChild()) return false;
            place = {target->FirstChild(), target->FirstChild()->FirstChild()};
            return true;
        case kNodeGroup:
            if (IsMember(kind)) {
                place = {target, target->FirstChild()};
                return true;
            }
            // A group dropped on a group goes right after it.
            return After(target, place);
        case kNodeVariable:
        case kNodeTextList:
            if (IsMember(kind)) return After(target, place);
            // A group goes after the target's group.
            if (GetNodeKind(target->Parent()) != kNodeGroup) return false;
            return After(target->Parent(), place);
        default:
            return false;
    }
}

KoVarNode* FindNode(const KoVarTree* tree, int kind, const std::string& name) {
    if (!tree) return nullptr;
    return tree->FindFirst([&](const KoVarNode* n) { return n->Kind() == kind && n->Text() == name; });
}

}  // namespace

std::string NodeName(const KoVarNode* node) {
    switch (GetNodeKind(node)) {
        case kNodeProject:
        case kNodeGroup:
        case kNodeVariable:
        case kNodeTextList:
            return node->Text();
        default:
            return {};
    }
}

std::string MakeTreeIdentifier(const KoVarTree* tree, int kind, const std::string& name,
                               const std::string& defaultName) {
    // Without a tree the name is only cleaned, with no uniqueness check.
    if (!tree) return Kovra::KoCleanIdentifier(name);
    // The names already taken by nodes of the kind, gathered once.
    std::unordered_set<std::string> taken;
    // Collects the text of every node of the same kind anywhere in the tree, including the node
    // being named.
    tree->ForEach([&](KoVarNode* n) {
        if (n->Kind() == kind) taken.insert(n->Text());
    });
    // Only "_" with digits after it is cut here: Torque_ stays.
    return Kovra::KoUniqueIdentifier(name, defaultName, taken, false);
}

bool MoveTreeNode(KoVarNode* node, KoVarNode* target) {
    if (!node || !target || node == target || node->Kind() == kNodeProject) return false;
    if (node->Tree() != target->Tree()) return false;
    Place place;
    if (!PlaceAt(node->Kind(), target, place)) return false;
    // Example: a variable that is already the first child of a group, dropped on that group, gets
    // before == itself and nothing moves.
    if (place.before == node) return false;  // already there
    return node->Tree()->MoveBefore(node, place.parent, place.before);
}

KoVarNode* InsertTreeNode(int kind, KoVarNode* target) {
    Place place;
    if (!PlaceAt(kind, target, place)) return nullptr;
    KoVarTree* tree = target->Tree();
    // The position of the following sibling, or Count to place the node last.
    const int position = place.before ? place.before->Index() : place.parent->Count();
    KoVarNode* node = tree->Insert(place.parent, position, std::string(), kind);
    // The parent is marked expanded after every insert.
    place.parent->SetExpanded();
    return node;
}

KoVarNode* FindVariableNode(const KoVarTree* tree, const std::string& name) {
    return FindNode(tree, kNodeVariable, name);
}

KoVarNode* FindScreenNode(const KoVarTree* tree, const std::string& name) {
    return FindNode(tree, kNodeScreen, name);
}

}  // namespace KoVarEdt
