#include "editors/variables/model/kovartree.h"

namespace KoVarEdt {

int GetNodeKind(const KoVarNode* node) {
    return node ? node->Kind() : kNodeNone;
}

void KoVarNode::SetVariable(KoVariable* variable) {
    variable_ = variable;
    Changed();
}

void KoVarNode::SetListId(int listId) {
    listId_ = listId;
    Changed();
}

void KoVarNode::SetScreenNode(KoVarNode* screen) {
    screen_ = screen;
    Changed();
}

}  // namespace KoVarEdt
