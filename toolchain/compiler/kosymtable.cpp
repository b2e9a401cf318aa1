// The symbol table's life cycle, blocks, temporaries, jump stack, labels and
// the pending declarations.
#include "toolchain/compiler/kosymtable.h"

#include <new>
#include <string>

#include "toolchain/compiler/koblockitem.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// BreakLabel and ContinueLabel test these kinds as ranges, so their order matters: a break finds
// any kind from 315 to 318 (317 included), while a continue starts at 316 and so passes over
// switch.
constexpr int32_t kKindSwitchStatement = 315;
constexpr int32_t kKindWhileStatement = 316;
constexpr int32_t kKindForStatement = 318;

}  // namespace

// labels_ is created here because FindLabel and every label method dereference it without a null
// check.
KoSymTable::KoSymTable(KoCompiler* compiler)
    : compiler(compiler), labels_(std::make_unique<KoSymTree<KoLabItem>>()) {}

// The pending queues hold plain pointers to items that the trees and blocks own, so they are
// emptied before any owner is destroyed.
KoSymTable::~KoSymTable() {
    pendingFunctions_.Clear();
    pendingVariables_.Clear();
    freeTemps_.clear();
    jumps_.clear();
    labels_.reset();
    orphans_.clear();
    inlineBlocks.reset();
    currentBlock = nullptr;
    rootBlock.reset();
    functions.Clear();
    globals.Clear();
    globalTypedefs.Clear();
}

// Walks the block and all its descendants, dropping each variable and typedef from the
// pending-variable queue. This leaves no queued pointer to an item that is freed when the block
// tree is reset. KoQueueDrop removes only this very item, never another item of the same name.
void KoSymTable::UnqueueBlock(KoBlockItem* block) {
    if (!block) return;
    block->vars.ForEach([&](KoVarItem& item) { KoQueueDrop(pendingVariables_, &item); });
    block->typedefs.ForEach([&](KoVarItem& item) { KoQueueDrop(pendingVariables_, &item); });
    for (KoBlockItem* child : block->children)
        UnqueueBlock(child);
}

// An inline function keeps its labels and block tree, and labels_ gets a fresh tree. labelBase_
// then moves up so later functions cannot reuse the inline's label numbers. Otherwise
// labelCounter_ rewinds to the base. Example: base 0, an inline function takes 0..4, so base
// becomes 5; the next ordinary function takes 5..9, and the counter rewinds to 5.
void KoSymTable::EndFunction() {
    currentBlock = nullptr;
    if (currentFunction && (currentFunction->storageWord & kStoreInline)) {
        currentFunction->SetInlineLabels(std::move(labels_));
        labels_ = std::make_unique<KoSymTree<KoLabItem>>();
        currentFunction->SetInlineBlocks(std::move(rootBlock));
        labelBase_ = labelCounter_;
    } else {
        labels_->Clear();
        // The items must leave the pending queue before rootBlock.reset frees them.
        UnqueueBlock(rootBlock.get());
        rootBlock.reset();
        labelCounter_ = labelBase_;  // the next function numbers its labels from here again
    }
    // Orphaned labels only have to outlive the pointers that AddLabel handed out during this
    // function.
    orphans_.clear();
    inlineBlocks.reset();
    freeTemps_.clear();
    jumps_.clear();
    currentFunction = nullptr;
    currentBlock = nullptr;
    blockCounter = 0;
    nestingLevel = 0;
    callCount = 0;
    stringCounter = 0;
    temporaryCounter = 0;
}

// blockCounter is reset by EndFunction, so the first block of each function gets number 1. A new
// block with no current block but an existing root was built with a null parent, so it is
// re-parented to the root here.
void KoSymTable::OpenBlock() {
    ++blockCounter;
    ++nestingLevel;
    auto block = std::make_unique<KoBlockItem>(currentBlock, blockCounter, nestingLevel);
    KoBlockItem* opened = block.get();
    if (currentBlock) {
        currentBlock->AddChild(std::move(block));
    } else if (rootBlock) {
        block->parent = rootBlock.get();
        rootBlock->AddChild(std::move(block));
    } else {
        rootBlock = std::move(block);
    }
    currentBlock = opened;
}

// nestingLevel drops even when no block is current. Closing the root leaves currentBlock on it,
// since the root has no parent.
void KoSymTable::CloseBlock() {
    --nestingLevel;
    if (!currentBlock) return;
    currentBlock->MakeNamesUnique();
    if (currentBlock->parent) currentBlock = currentBlock->parent;
}

// Only temporaries enter the pool, keyed by serial. Releasing one that is already pooled changes
// nothing, because emplace keeps the existing key.
void KoSymTable::ReleaseTemporary(KoVarItem* item) {
    if (!item || !item->IsTemporary()) return;
    freeTemps_.emplace(item->serial, item);
}

// Scans in ascending serial order, so the earliest-created free temporary whose type word matches
// exactly is reused first.
KoVarItem* KoSymTable::TakeFreeTemporary(uint32_t typeWord) {
    for (auto it = freeTemps_.begin(); it != freeTemps_.end(); ++it) {
        if (it->second->typeWord == typeWord) {
            KoVarItem* item = it->second;
            freeTemps_.erase(it);
            return item;
        }
    }
    return nullptr;
}

// A pooled temporary is preferred. Otherwise names @t0, @t1, … are tried, skipping any name a
// visible local already has. For example, if @t0 is visible, the new temporary is @t1.
// temporaryCounter restarts at 0 in EndFunction.
KoVarItem* KoSymTable::NewTemporary(uint32_t typeWord) {
    if (KoVarItem* item = TakeFreeTemporary(typeWord)) return item;
    std::string name;
    do {
        name = "@t" + std::to_string(temporaryCounter++);
    } while (FindLocal(name));
    auto item = std::make_unique<KoVarItem>(compiler, name, typeWord, kAreaLocal, 0, true);
    item->serial = NextSerial();
    return AddLocal(std::move(item), nullptr);
}

// A zero length gives no item. A negative length passes on to SetDimension and makes an open
// array.
KoVarItem* KoSymTable::NewString(int32_t length) {
    if (length == 0) return nullptr;
    const std::string name = "@s" + std::to_string(stringCounter++);
    auto item = std::make_unique<KoVarItem>(compiler, name, kTypeArray | kTypeChar | kTypeSigned, kAreaLocal,
                                            kStoreStatic | kStoreConst, false);
    item->SetDimension(length);
    return AddLocal(std::move(item), nullptr);
}

KoVarItem* KoSymTable::FindLocal(std::string_view name) const {
    const KoBlockItem* block = currentBlock ? currentBlock : rootBlock.get();
    return block ? block->FindVariable(name) : nullptr;
}

KoVarItem* KoSymTable::FindGlobal(std::string_view name) const {
    return globals.Find(name);
}

// A typedef in the local scope shadows a global typedef of the same name.
KoVarItem* KoSymTable::FindTypedef(std::string_view name) const {
    const KoBlockItem* block = currentBlock ? currentBlock : rootBlock.get();
    if (block) {
        if (KoVarItem* item = block->FindTypedef(name)) return item;
    }
    return globalTypedefs.Find(name);
}

KoFuncItem* KoSymTable::FindFunction(std::string_view name) const {
    return functions.Find(name);
}

// With neither a node nor a compiler, the message is dropped.
void KoSymTable::ReportAt(const KoYYSTYPE* node, const std::string& name, uint16_t number, bool warning) {
    if (node) {
        if (warning) {
            node->WarningText(name.c_str(), number);
        } else {
            node->ErrorText(name.c_str(), number);
        }
    } else if (compiler) {
        if (warning) {
            compiler->WarningText(name.c_str(), number);
        } else {
            compiler->ErrorText(name.c_str(), number);
        }
    }
}

// The label built from the node serves only to learn the name. If that name is already entered,
// the label is discarded and the jump is recorded on the held one. The name is copied before
// Insert because `made` is moved in the same call, and argument evaluation order is unspecified.
KoLabItem* KoSymTable::ReferenceLabel(KoYYSTYPE* node) {
    auto made = std::make_unique<KoLabItem>(node);
    if (KoLabItem* held = labels_->Find(made->name)) {
        held->AddJump(node);
        return held;
    }
    const std::string name = made->name;
    KoLabItem* entered = labels_->Insert(name, std::move(made)).first;
    entered->AddJump(node);
    return entered;
}

// The tree's label of that name wins; if none is entered, the caller's own label gets the jump.
KoLabItem* KoSymTable::ReferenceGeneratedLabel(KoLabItem* label, KoYYSTYPE* node) {
    if (!label) return nullptr;
    KoLabItem* held = labels_->Find(label->name);
    if (!held) held = label;  // a label its caller keeps
    held->AddJump(node);
    return held;
}

// A label that was referenced before (a forward jump) only gains kDefined. A second definition of
// a user label reports kMsgLabelDefined at the node. A duplicate generated label silently yields
// null.
KoLabItem* KoSymTable::DefineLabel(KoYYSTYPE* node) {
    auto made = std::make_unique<KoLabItem>(node);
    if (KoLabItem* held = labels_->Find(made->name)) {
        if (held->IsDefined()) {
            if (!held->IsGenerated() && node) node->ErrorName(kMsgLabelDefined);
            return nullptr;
        }
        held->flags |= KoLabItem::kDefined;
        return held;
    }
    made->flags |= KoLabItem::kDefined;
    const std::string name = made->name;
    return labels_->Insert(name, std::move(made)).first;
}

// This mirrors DefineLabel for a label object the caller already has, reporting without a
// position.
KoLabItem* KoSymTable::DefineGeneratedLabel(KoLabItem* label) {
    if (!label) return nullptr;
    KoLabItem* held = labels_->Find(label->name);
    if (!held) {
        label->flags |= KoLabItem::kDefined;  // a label its caller keeps
        return label;
    }
    if (held->IsDefined()) {
        if (!held->IsGenerated()) ReportAt(nullptr, label->name, kMsgLabelDefined, false);
        return nullptr;
    }
    held->flags |= KoLabItem::kDefined;
    return held;
}

// If the name is taken, the label is reported and parked in orphans_, so the returned pointer
// stays valid until EndFunction.
KoLabItem* KoSymTable::AddLabel(std::unique_ptr<KoLabItem> label) {
    if (!label) return nullptr;
    KoLabItem* added = label.get();
    if (labels_->Find(label->name)) {
        ReportAt(nullptr, label->name, kMsgLabelDefined, false);
        orphans_.push_back(std::move(label));  // still referenced by the caller
        return added;
    }
    const std::string name = label->name;
    labels_->Insert(name, std::move(label));
    return added;
}

KoLabItem* KoSymTable::NewLabel() {
    return AddLabel(KoLabItem::NewGenerated(compiler));
}

// A label that is defined but never jumped to warns, unless it is generated or inline-asm. A label
// that is jumped to but never defined is an error. A label that is neither produces nothing.
void KoSymTable::CheckLabels(const KoYYSTYPE* node) {
    labels_->ForEach([&](KoLabItem& label) {
        const bool jumped = label.HasJumps();
        if (label.IsDefined() && !jumped) {
            if (!(label.flags & (KoLabItem::kGenerated | KoLabItem::kInlineAsm))) {
                ReportAt(node, label.name, kMsgLabelUnused, true);
            }
        } else if (jumped && !label.IsDefined()) {
            ReportAt(node, label.name, kMsgLabelUndefined, false);
        }
    });
}

// Example: with the counter at 7, returning 6 sets it to 6; returning 5 is ignored.
void KoSymTable::ReturnLabelNumber(int32_t number) {
    // Only the newest number comes back, so that no two labels share one.
    if (number >= 0 && number == labelCounter_ - 1) --labelCounter_;
}

// Every label slot of the new jump gets a fresh generated label that is entered in labels_ (or
// orphans_). The labels therefore outlive the jump. The returned slot 3 is the one ContinueLabel
// hands out.
KoLabItem* KoSymTable::PushJmp(int32_t kind) {
    try {
        jumps_.push_back(std::make_unique<KoJump>(compiler, kind));
        KoJump* jump = jumps_.back().get();
        for (KoLabItem*& slot : jump->labels)
            slot = NewLabel();
        return jump->labels[3];
    } catch (const std::bad_alloc&) {
        ReportAt(nullptr, "PushJmp", kMsgNoMemory, false);
        return nullptr;
    }
}

// The jump is popped even when its kind does not match; the mismatch is only reported. An empty
// stack is ignored.
void KoSymTable::PopJmp(int32_t kind) {
    if (jumps_.empty()) return;
    std::unique_ptr<KoJump> jump = std::move(jumps_.back());
    jumps_.pop_back();
    if (jump->kind != kind) ReportAt(nullptr, "PopJmp", kMsgLabelStack, false);
}

// n is 1-based: 1..4 select slots 0..3 of the innermost jump.
KoLabItem* KoSymTable::GetJumpLabel(int32_t n) const {
    if (jumps_.empty() || n < 1 || n > 4) return nullptr;
    return jumps_.back()->labels[n - 1];
}

// Searches outward from the innermost jump, skipping kinds outside the range, so a break inside
// any other nested construct reaches the enclosing loop or switch.
KoLabItem* KoSymTable::BreakLabel() const {
    for (auto it = jumps_.rbegin(); it != jumps_.rend(); ++it) {
        if ((*it)->kind >= kKindSwitchStatement && (*it)->kind <= kKindForStatement) return (*it)->labels[2];
    }
    return nullptr;
}

KoLabItem* KoSymTable::ContinueLabel() const {
    for (auto it = jumps_.rbegin(); it != jumps_.rend(); ++it) {
        if ((*it)->kind >= kKindWhileStatement && (*it)->kind <= kKindForStatement) return (*it)->labels[3];
    }
    return nullptr;
}

// Only extern items are queued. A second insert under the same name, whether the same item or
// another, is reported as an internal error.
void KoSymTable::QueueVariable(KoVarItem* item) {
    if (!item || !(item->storageWord & kStoreExtern)) return;
    if (!pendingVariables_.Insert(item->name, item).second && compiler) compiler->Error(kMsgInternal);
}

void KoSymTable::QueueFunction(KoFuncItem* item) {
    if (!item || !(item->storageWord & kStoreExtern)) return;
    if (!pendingFunctions_.Insert(item->name, item).second && compiler) compiler->Error(kMsgInternal);
}

void KoSymTable::Unqueue(const KoVarItem* item) {
    KoQueueDrop(pendingVariables_, item);
}

// Variables are written before functions. Both queues are emptied even when there is no code
// generator.
void KoSymTable::WritePending() {
    KoCodeGen* emitter = compiler ? compiler->CodeGen() : nullptr;
    pendingVariables_.ForEach([&](KoVarItem& item) {
        if (emitter) emitter->OutExternVariable(&item);
    });
    pendingVariables_.Clear();
    pendingFunctions_.ForEach([&](KoFuncItem& item) {
        if (emitter) emitter->OutFunctionDeclaration(&item);
    });
    pendingFunctions_.Clear();
}

// Only static items are checked; an unused one gives a warning.
void KoSymTable::CheckUnused() {
    globals.ForEach([&](KoVarItem& item) {
        if ((item.storageWord & kStoreStatic) && !item.IsUsed()) {
            ReportAt(nullptr, item.name, kMsgVariableUnused, true);
        }
    });
    functions.ForEach([&](KoFuncItem& item) {
        if ((item.storageWord & kStoreStatic) && !item.IsUsed()) {
            ReportAt(nullptr, item.name, kMsgFunctionUnused, true);
        }
    });
}
