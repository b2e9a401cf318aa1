// Where a new or dropped node goes in the Groups tree, and what groups and
// palettes may be called.
//
// A new node next to an anchor (InsertTreeNode):
//   new \ anchor   project               group                      palette
//   group          first group           right after the group      right after the anchor's group
//   palette        first palette of the  first palette of the group right after the anchor
//                  first group (none
//                  without a group)
// A node dropped onto a target (MoveTreeNode):
//   dragged \ onto project               group                      palette
//   group          first group           right after the group      right after the target's group
//   palette        first palette of the  first palette of the group right after the target
//                  first group
// The project node does not move; a drop onto the node itself, onto a node
// below it, onto nothing or onto a screen moves nothing.
#pragma once

#include <string>

#include "editors/palette/model/kopalettetree.h"

namespace KoPalEdt {

// Places a new, empty node of `kind` (group or palette) next to `anchor`
// (image of its kind, no label, no data) and expands its parent; null when
// the table gives it no place (a palette in a project without groups, no
// anchor, another kind).
KoPalNode* InsertTreeNode(KoPalTree& tree, int kind, KoPalNode* anchor);

// Drops `node` onto `target`; true when the drop counts as a move (also a
// palette dropped onto the project node of a project without groups, which
// leaves it where it is).
bool MoveTreeNode(KoPalTree& tree, KoPalNode* node, KoPalNode* target);

// The number of nodes of a node's subtree, the node included; 0 for none.
int SubtreeCount(const KoPalNode* node);

// The identifier a node of `kind` (0 project, 1 group, 2 palette) gets for
// `name` in `tree`: characters not allowed become "_" (the first a letter
// or "_", the others letters, digits, "_" or "@"); a number suffix "_<n>"
// goes and comes back as the first one that makes the label unique among
// the nodes of that kind (labels compared exactly). An empty name gives the
// kind's word ("Project", "Group", "Palette") and a number. Another kind
// only gets its characters replaced.
std::string MakeIdentifier(const KoPalTree& tree, int kind, const std::string& name);

// Whether a character may be typed into a label: a letter, a digit or "_".
bool IsLabelCharacter(char c);

}  // namespace KoPalEdt
