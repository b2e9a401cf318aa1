// Inline function bodies: storing the body and preparing one copy per call.
#include "toolchain/compiler/koinlinebody.h"

#include <string>

#include "toolchain/compiler/koblockitem.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

KoInlineBody::KoInlineBody(KoFuncItem* function) : function(function) {}

// The members are reset in this fixed order: the handed-out copy slot and the body first, then the
// block tree and the label tree.
KoInlineBody::~KoInlineBody() {
    copy.reset();
    body.reset();
    blocks.reset();
    labels.reset();
}

// Takes the chain behind the function node, drops a leading body-start node, and splices the
// elements of an initializer list in front of the statements that follow it. For example, func,
// BodyStart, InitList(e1, e2), s1, FunctionEnd is kept as e1, e2, s1. Returns in the kept body are
// then pointed at endLabel.
void KoInlineBody::SetBody(KoYYSTYPE* functionNode) {
    body.reset();
    copy.reset();
    // Any earlier copy was just destroyed, so its flags must not survive into the new body.
    flags &= ~(kCopyOwned | kCopyHandedOut);
    if (!functionNode) return;
    KoNodePtr chain = functionNode->TakeNext();
    if (chain && chain->kind == kKindBodyStart) chain = chain->TakeNext();
    if (chain && chain->kind == kKindInitList) {
        KoNodePtr rest = chain->TakeNext();
        KoNodePtr elements = std::move(chain->left);
        if (elements) {
            elements->Append(std::move(rest));
            chain = std::move(elements);
        } else {
            chain = std::move(rest);
        }
    }
    // Cut before the function's end node.
    if (chain && chain->kind == kKindFunctionEnd) {
        chain.reset();
    } else {
        // Everything from the function's end node onward is cut off, not only the end node itself.
        for (KoYYSTYPE* p = chain.get(); p && p->next; p = p->next.get()) {
            if (p->next->kind == kKindFunctionEnd) {
                p->next.reset();
                break;
            }
        }
    }
    body = std::move(chain);
    if (body) body->ReturnsToResult(function, endLabel);
}

void KoInlineBody::SetBlocks(std::unique_ptr<KoBlockItem> newBlocks) {
    // Prefixes the block names with the function number; function number 3 gives the prefix "3".
    if (newBlocks == blocks) return;
    blocks = std::move(newBlocks);
    if (blocks && function) blocks->PrefixNames(std::to_string(function->number));
}

void KoInlineBody::SetLabels(std::unique_ptr<KoSymTree<KoLabItem>> newLabels) {
    if (newLabels == labels) return;
    labels = std::move(newLabels);
    RenameLabels();
}

// Labels get the suffix "@" + function number + "@" + expansion count, and the count then
// advances. Function 7 on its third call gets "@7@2". Without a body or labels the count does not
// move.
void KoInlineBody::RenameLabels() {
    if (!labels || !body) return;
    const int32_t n = expansions++;
    const std::string suffix =
        "@" + std::to_string(function ? function->number : 0) + "@" + std::to_string(n);
    labels->ForEach([&](KoLabItem& label) { label.suffix = suffix; });
}

// The body is deep-copied only when no copy is waiting. Substitutions made through
// ReplaceArguments therefore build up on one copy until TakeExpansion hands it out.
void KoInlineBody::PrepareCopy() {
    flags &= ~kCopyHandedOut;
    if (!copy && body) {
        copy = std::make_unique<KoYYSTYPE>(*body);
        flags |= kCopyOwned;
    }
}

bool KoInlineBody::ReplaceArguments(const KoVarItem* param, const KoYYSTYPE* argument) {
    PrepareCopy();
    if (!copy) return false;
    // Only a variable node can stand in for a parameter. Any other argument returns false and
    // leaves the copy as it is.
    if (!argument || !argument->IsVariableNode()) return false;
    return copy->ReplaceVariable(param, argument);
}

// The block tree is registered with the symbol table once per expansion round, since NextExpansion
// clears kBlocksRegistered. The caller then owns the copy, and copy is left empty, so the next
// PrepareCopy starts again from the stored body.
std::unique_ptr<KoYYSTYPE> KoInlineBody::TakeExpansion() {
    PrepareCopy();
    if (!(flags & kBlocksRegistered) && blocks && function && function->compiler &&
        function->compiler->SymTable()) {
        function->compiler->SymTable()->AddInlineBlocks(blocks.get());
        flags |= kBlocksRegistered;
    }
    resultNode = nullptr;
    flags &= ~kCopyOwned;
    if (copy) flags |= kCopyHandedOut;
    return std::move(copy);
}

// The caller owns the node; resultNode only remembers it so that BindResult can tell it apart from
// others.
std::unique_ptr<KoYYSTYPE> KoInlineBody::NewResultNode() {
    KoCompiler* compiler = function ? function->compiler : nullptr;
    auto node = std::make_unique<KoYYSTYPE>(compiler);
    resultNode = node.get();
    return node;
}

// Fails unless both nodes are given, `variable` is a variable node and the function has a result.
// The variable is marked initialized before any names are replaced.
bool KoInlineBody::BindResult(KoYYSTYPE* call, const KoYYSTYPE* variable) {
    if (!call || !variable || !variable->IsVariableNode() || !function || !function->result) return false;
    if (variable->var) variable->var->SetInitialized();
    // The call holds its own result node; a node of another call is not touched.
    if (call->right) call->right->SetVariable(variable->var);
    if (resultNode == call->right.get()) resultNode = nullptr;
    return call->ReplaceName("@ret", variable);
}

// Without a stored body no label is looked up, even when a label tree exists.
KoLabItem* KoInlineBody::FindLabel(std::string_view name) const {
    if (!body || !labels) return nullptr;
    return labels->Find(name);
}

// Call this between expansions so that each copy gets fresh label suffixes and its blocks are
// registered again.
void KoInlineBody::NextExpansion() {
    RenameLabels();
    flags &= ~kBlocksRegistered;
}
