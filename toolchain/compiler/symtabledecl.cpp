// Declaration checks and the entering of locals, globals and functions.
#include <bit>
#include <string>

#include "toolchain/compiler/koblockitem.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// The only type a resource identifier may have.
constexpr uint32_t kUnsignedInt = kTypeInt | kType16 | kTypeUnsigned;

bool HasName(const KoYYSTYPE* node) {
    // Only an identifier that owns a non-empty name counts as named.
    return node->kind == kTokIdentifier && node->OwnsName() && !node->Name().empty();
}

}  // namespace

void KoSymTable::DestroyVariable(std::unique_ptr<KoVarItem> item) {
    // The item leaves the queue before the unique_ptr frees it on return, so the queue keeps no
    // pointer to freed memory.
    Unqueue(item.get());
}

void KoSymTable::CheckDeclaration(KoVarItem* item, const KoYYSTYPE* node) {
    if (!item) return;
    // Errors go to the declaration's node when there is one, and otherwise to the compiler.
    auto report = [&](uint16_t number) {
        if (node) {
            node->Error(number);
        } else if (compiler) {
            compiler->Error(number);
        }
    };
    uint32_t& storage = item->storageWord;
    uint32_t& area = item->areaWord;
    if ((storage & kStoreInline) && !(storage & kStoreInlineResult)) report(kMsgInlineNotAllowed);
    if ((area & (kAreaLocal | kAreaGlobal)) == (kAreaLocal | kAreaGlobal)) report(kMsgLocalOrGlobal);
    if ((storage & (kStoreExtern | kStoreStatic)) == (kStoreExtern | kStoreStatic)) report(kMsgExternStatic);
    if (storage & kStoreNoinit) {
        if (storage & kStoreInit) report(kMsgInitNoinit);
        // No-init is allowed only on globals: any other area bit, local included, is reported.
        if (area & ~kAreaGlobal) report(kMsgNoinitGlobal);
    }
    const uint32_t scope = area & (kAreaLocal | kAreaGlobal);
    // The scope bits are taken out while the data-group bits are checked. They are put back at the
    // end for all but resources.
    area &= ~(kAreaLocal | kAreaGlobal);
    if (area & kAreaResources) {
        // A resource must be both extern and const. Otherwise it is made const and unsigned int,
        // with one message if it was already const and another if it was not.
        if ((storage & (kStoreExtern | kStoreConst)) != (kStoreExtern | kStoreConst)) {
            const bool hadConst = (storage & kStoreConst) != 0;
            storage |= kStoreConst;
            item->typeWord = kUnsignedInt;
            report(hadConst ? kMsgImportOnly : kMsgImportConst);
        }
        if (item->typeWord & ~kUnsignedInt) {
            item->typeWord = kUnsignedInt;
            report(kMsgUnsignedInt);
        }
        return;  // a resource identifier keeps neither local nor global
    }
    // At most one data-group bit may be set; for example, kAreaParam together with kAreaArgument
    // gives a count of 2 and is reported.
    if (std::popcount(area & (kAreaStatus | kAreaDblock | kAreaParam | kAreaArgument)) > 1)
        report(kMsgDataGroup);
    area |= scope;
}

bool KoSymTable::DeclareLocals(KoYYSTYPE* declarators) {
    bool any = false;
    int32_t unnamed = 0;
    for (KoYYSTYPE* node = declarators; node; node = node->next.get()) {
        if (!(node->classWord & kClassVariable)) continue;
        if (!HasName(node) && node->kind != kKindVarRef && (node->areaWord & kAreaParam)) {
            // Unnamed parameters are numbered in order within this call: a parameter list of
            // "(int, int)" gives @p1 and @p2.
            node->SetName("@p" + std::to_string(++unnamed));
        }
        // Every local gets automatic storage, whatever its specifiers say.
        node->storageWord |= kStoreAuto;
        node->CheckTypeWord();
        auto item = std::make_unique<KoVarItem>(compiler, node);
        // A right node on a declarator is its initializer.
        if (node->right) item->SetInitialized();
        if (KoVarItem* entered = AddLocal(std::move(item), node)) {
            node->SetVariable(entered);
            any = true;
        }
    }
    return any;
}

KoVarItem* KoSymTable::AddLocal(std::unique_ptr<KoVarItem> owned, const KoYYSTYPE* node) {
    if (!owned) return nullptr;
    KoVarItem* item = owned.get();
    CheckDeclaration(item, node);
    if (!currentBlock) {
        // The root block is made on first use, so locals declared outside any open block still
        // have a home.
        if (!rootBlock) rootBlock = std::make_unique<KoBlockItem>(nullptr, blockCounter, nestingLevel);
        currentBlock = rootBlock.get();
    }
    // The name is copied now because the item may be gone after the block takes ownership.
    const std::string name = item->name;
    // An item that its constructor queued leaves the queue if it is destroyed.
    const bool wasPending = IsPending(item);
    // Unqueuing before ownership moves ensures that a rejected item the block destroys leaves no
    // entry behind. Only the entered item itself is queued again.
    Unqueue(item);
    KoVarItem* entered = (item->storageWord & kStoreTypedef) ? currentBlock->AddTypedef(std::move(owned))
                                                             : currentBlock->AddVariable(std::move(owned));
    if (entered == item && wasPending) QueueVariable(item);
    if (!entered) {
        if (node) {
            node->ErrorName(kMsgVariableDefined);
        } else if (compiler) {
            compiler->ErrorText(name.c_str(), kMsgVariableDefined);
        }
    }
    return entered;
}

bool KoSymTable::AddInlineBlocks(KoBlockItem* blocks) {
    // The inline block container is made on first use; adding always succeeds.
    if (!inlineBlocks) inlineBlocks = std::make_unique<KoBlockItem>();
    inlineBlocks->AddChild(blocks);
    return true;
}

bool KoSymTable::DeclareGlobals(KoYYSTYPE* declarators) {
    bool any = false;
    int32_t unnamed = 0;
    for (KoYYSTYPE* node = declarators; node; node = node->next.get()) {
        if (!(node->classWord & kClassVariable)) continue;
        if (!HasName(node) && node->kind != kKindVarRef && (node->areaWord & kAreaParam)) {
            node->SetName("@p" + std::to_string(++unnamed));
        }
        // Auto and register are reported outside functions, but the global is still entered.
        if (node->storageWord & kStoreAuto) node->ErrorName(kMsgAutoOutside);
        if (node->storageWord & kStoreRegister) node->ErrorName(kMsgRegisterOutside);
        node->CheckTypeWord();
        if (KoVarItem* entered = AddGlobal(std::make_unique<KoVarItem>(compiler, node), node)) {
            node->SetVariable(entered);
            any = true;
        }
    }
    return any;
}

KoVarItem* KoSymTable::AddGlobal(std::unique_ptr<KoVarItem> owned, const KoYYSTYPE* node) {
    if (!owned) return nullptr;
    KoVarItem* item = owned.get();
    CheckDeclaration(item, node);
    const std::string name = item->name;
    // A rejected item is reported by name and then destroyed, and null is returned.
    auto reject = [&](uint16_t number) -> KoVarItem* {
        if (node) {
            node->ErrorName(number);
        } else if (compiler) {
            compiler->ErrorText(name.c_str(), number);
        }
        DestroyVariable(std::move(owned));
        return nullptr;
    };
    if (FindFunction(name)) return reject(kMsgFunctionDefined);
    if (KoVarItem* earlier = globals.Find(name)) {
        // A repeat is allowed only if it matches and one side is extern. For example, "extern int
        // x;" followed by "int x;" keeps the first item and drops its extern; "int x; int x;" is
        // rejected.
        if (item->IsSameDeclaration(earlier) && ((item->storageWord | earlier->storageWord) & kStoreExtern)) {
            if (!(item->storageWord & kStoreExtern) && (earlier->storageWord & kStoreExtern)) {
                // The definition completes the import: no EXTERN line for it any more.
                earlier->storageWord &= ~kStoreExtern;
                Unqueue(earlier);
            }
            DestroyVariable(std::move(owned));
            return earlier;
        }
        return reject(kMsgVariableDefined);
    }
    if (KoVarItem* earlier = globalTypedefs.Find(name)) {
        if (item->storageWord & kStoreTypedef) {
            // Typedefs carry no scope bits, so that a repeated typedef compares equal to the
            // first.
            item->areaWord &= ~(kAreaLocal | kAreaGlobal);
            // Repeating the same typedef reuses the earlier item; a variable with a typedef's
            // name, or a different typedef, is rejected.
            if (item->IsSame(earlier)) {
                DestroyVariable(std::move(owned));
                return earlier;
            }
        }
        return reject(kMsgVariableDefined);
    }
    if (item->storageWord & kStoreTypedef) {
        item->areaWord &= ~(kAreaLocal | kAreaGlobal);
        globalTypedefs.Insert(name, std::move(owned));
    } else {
        globals.Insert(name, std::move(owned));
    }
    return item;
}

bool KoSymTable::DeclareFunctions(KoYYSTYPE* declarators) {
    bool any = false;
    for (KoYYSTYPE* node = declarators; node; node = node->next.get()) {
        if (!HasName(node) || !(node->classWord & kClassFunction)) continue;
        if (const KoYYSTYPE* type = node->right.get()) {
            // A task may not also be a proc, static or inline, and must be void with no parameter
            // list.
            if (type->opFlags & kRoutineTask) {
                if (type->opFlags & kRoutineProc) node->Error(kMsgOneModifier);
                if (type->storageWord & kStoreStatic) node->Error(kMsgStaticNotAllowed);
                if (type->storageWord & kStoreInline) node->Error(kMsgInlineNotAllowed);
                if (!(type->typeWord & kTypeVoid) || node->left) node->Error(kMsgTaskSignature);
            } else if ((type->storageWord & (kStoreStatic | kStoreInline)) == (kStoreStatic | kStoreInline)) {
                node->Error(kMsgStaticNotAllowed);
            }
        }
        node->CheckTypeWord();
        auto made = std::make_unique<KoFuncItem>(compiler, node);
        // A matching redeclaration, where at least one side is extern, links the node to the
        // existing function; a definition drops its extern. The new item is then freed with its
        // loop step.
        if (KoFuncItem* existing = functions.Find(made->name)) {
            if (made->IsSameDeclaration(existing) &&
                ((made->storageWord | existing->storageWord) & kStoreExtern)) {
                if (!(made->storageWord & kStoreExtern)) existing->storageWord &= ~kStoreExtern;
                node->SetFunction(existing);
                any = true;
            } else {
                node->ErrorName(kMsgFunctionDefined);
            }
        } else if (globals.Find(made->name)) {
            node->ErrorName(kMsgVariableDefined);
        } else {
            // The name is copied before the item is moved into the table.
            const std::string name = made->name;
            KoFuncItem* entered = functions.Insert(name, std::move(made)).first;
            node->SetFunction(entered);
            currentFunction = entered;
            // Numbers follow the order in which functions are entered, starting at 1: the third
            // function entered gets 3.
            entered->number = static_cast<int32_t>(functions.Size());
            any = true;
        }
    }
    return any;
}
