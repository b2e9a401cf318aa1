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

KoInlineBody::~KoInlineBody() {
    if (flags & kCopyOwned) delete copy;
    delete body;
    delete blocks;
    delete labels;
}

void KoInlineBody::SetBody(KoYYSTYPE* functionNode) {
    delete body;
    body = nullptr;
    if (flags & kCopyOwned) delete copy;
    copy = nullptr;
    flags &= ~(kCopyOwned | kCopyHandedOut);
    if (!functionNode) return;
    KoYYSTYPE* chain = functionNode->next;
    functionNode->next = nullptr;
    if (chain && chain->kind == kKindBodyStart) {
        KoYYSTYPE* rest = chain->next;
        chain->next = nullptr;
        delete chain;
        chain = rest;
    }
    if (chain && chain->kind == kKindInitList) {
        KoYYSTYPE* list = chain;
        KoYYSTYPE* rest = list->next;
        list->next = nullptr;
        KoYYSTYPE* elements = list->left;
        list->left = nullptr;
        delete list;
        if (elements) {
            elements->Append(rest);
            chain = elements;
        } else {
            chain = rest;
        }
    }
    // Cut before the function's end node.
    KoYYSTYPE* prev = nullptr;
    for (KoYYSTYPE* p = chain; p; prev = p, p = p->next) {
        if (p->kind == kKindFunctionEnd) {
            if (prev) {
                prev->next = nullptr;
            } else {
                chain = nullptr;
            }
            delete p;
            break;
        }
    }
    body = chain;
    if (body) body->ReturnsToResult(function, endLabel);
}

void KoInlineBody::SetBlocks(KoBlockItem* newBlocks) {
    if (newBlocks == blocks) return;
    delete blocks;
    blocks = newBlocks;
    if (blocks && function) blocks->PrefixNames(std::to_string(function->number));
}

void KoInlineBody::SetLabels(KoSymTree<KoLabItem>* newLabels) {
    if (newLabels == labels) return;
    delete labels;
    labels = newLabels;
    RenameLabels();
}

void KoInlineBody::RenameLabels() {
    if (!labels || !body) return;
    const int32_t n = expansions++;
    const std::string suffix =
        "@" + std::to_string(function ? function->number : 0) + "@" + std::to_string(n);
    labels->ForEach([&](KoLabItem* label) { label->suffix = suffix; });
}

void KoInlineBody::PrepareCopy() {
    if (flags & kCopyHandedOut) {
        copy = nullptr;  // the caller owns the copy it was handed
        flags &= ~kCopyHandedOut;
    }
    if (!copy && body) {
        copy = new KoYYSTYPE(*body);
        flags |= kCopyOwned;
    }
}

bool KoInlineBody::ReplaceArguments(const KoVarItem* param, const KoYYSTYPE* argument) {
    PrepareCopy();
    if (!copy) return false;
    if (!argument || !argument->IsVariableNode()) return false;
    return copy->ReplaceVariable(param, argument);
}

KoYYSTYPE* KoInlineBody::TakeExpansion() {
    PrepareCopy();
    if (!(flags & kBlocksRegistered) && blocks && function && function->compiler &&
        function->compiler->SymTable()) {
        function->compiler->SymTable()->AddInlineBlocks(blocks);
        flags |= kBlocksRegistered;
    }
    resultNode = nullptr;
    KoYYSTYPE* out = copy;
    copy = nullptr;
    flags &= ~kCopyOwned;
    flags &= ~kCopyHandedOut;
    return out;
}

KoYYSTYPE* KoInlineBody::NewResultNode() {
    KoCompiler* compiler = function ? function->compiler : nullptr;
    resultNode = new KoYYSTYPE(compiler);
    return resultNode;
}

bool KoInlineBody::BindResult(KoYYSTYPE* call, const KoYYSTYPE* variable) {
    if (!call || !variable || !variable->IsVariableNode() || !function || !function->result) return false;
    if (variable->var) variable->var->SetInitialized();
    if (resultNode) resultNode->SetVariable(variable->var);
    if (call->right) call->right->SetVariable(variable->var);
    return call->ReplaceName("@ret", variable);
}

KoLabItem* KoInlineBody::FindLabel(std::string_view name) const {
    if (!body || !labels) return nullptr;
    return labels->Find(name);
}

void KoInlineBody::NextExpansion() {
    RenameLabels();
    flags &= ~kBlocksRegistered;
}
