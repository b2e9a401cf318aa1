// The rules by which nodes enter and move in the project trees, and the
// identifier rule every new or changed name passes. They work on the plain
// trees, so tests and the window call them alike.
#pragma once

#include <string>

#include "editors/variables/model/kovartree.h"

namespace KoVarEdt {

// The text of a project, group, variable or text-list node; empty for a
// screen node and for none.
std::string NodeName(const KoVarNode* node);

// An identifier unique among the nodes of `kind` in `tree` (all levels,
// compared with regard to case): the cleaned name without a trailing "_" and
// digits (a bare trailing "_" stays), else that base with "_" and the lowest free number; an empty name
// gives `defaultName` with "_" and a number, and a name whose base is the
// default name is kept as proposed. Without a tree only the cleaned name.
std::string MakeTreeIdentifier(const KoVarTree* tree, int kind, const std::string& name,
                               const std::string& defaultName);

// Moves a group, variable or text-list node next to a target by the kinds
// of both (a group: first child of the project or after a group; a variable
// or text list: first child of a group or right after a variable or text
// list); false when nothing moved.
bool MoveTreeNode(KoVarNode* node, KoVarNode* target);

// Inserts an empty node of `kind` at the target, placed as MoveTreeNode
// places nodes, and expands its parent; none for any other target.
KoVarNode* InsertTreeNode(int kind, KoVarNode* target);

// The first variable node (screen node) of the tree whose text is the name.
KoVarNode* FindVariableNode(const KoVarTree* tree, const std::string& name);
KoVarNode* FindScreenNode(const KoVarTree* tree, const std::string& name);

}  // namespace KoVarEdt
