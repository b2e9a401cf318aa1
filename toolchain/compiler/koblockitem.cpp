// Scope blocks: entering names, look-ups along the parent chain and the data
// lines and names of a function's locals.
#include "toolchain/compiler/koblockitem.h"

#include <string>

#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

KoBlockItem::KoBlockItem(KoBlockItem* parent, int32_t number, int32_t level)
    : parent(parent), number(number), level(level) {}

// The non-owning pointers go first; destroying owned_ then destroys each kept child, which clears
// its own lists the same way. Blocks entered through the raw-pointer AddChild are never destroyed
// here.
KoBlockItem::~KoBlockItem() {
    children.clear();
    owned_.clear();
}

void KoBlockItem::AddChild(std::unique_ptr<KoBlockItem> block) {
    // The block goes to the end of children, and WriteData and WriteEntryCode walk children
    // backwards, so the newest block is visited first.
    if (!block) return;
    children.push_back(block.get());
    owned_.push_back(std::move(block));
}

void KoBlockItem::AddChild(KoBlockItem* block) {
    if (block) children.push_back(block);
}

KoVarItem* KoBlockItem::AddVariable(std::unique_ptr<KoVarItem> item) {
    if (!item) return nullptr;
    // Only this block is checked, so a variable may hide one of an enclosing block. A clash
    // returns none, and the item is destroyed on return.
    if (vars.Find(item->name) || typedefs.Find(item->name)) return nullptr;
    const std::string name = item->name;
    return vars.Insert(name, std::move(item)).first;
}

KoVarItem* KoBlockItem::AddTypedef(std::unique_ptr<KoVarItem> item) {
    if (!item) return nullptr;
    if (vars.Find(item->name)) return nullptr;
    // A repeated type name is marked typedef and stripped of its area, then compared. An equal one
    // returns the earlier item and is itself destroyed; a different one returns none.
    if (KoVarItem* earlier = typedefs.Find(item->name)) {
        item->storageWord |= kStoreTypedef;
        item->areaWord &= ~(kAreaLocal | kAreaGlobal);
        return item->IsSame(earlier) ? earlier : nullptr;
    }
    item->areaWord &= ~(kAreaLocal | kAreaGlobal);
    const std::string name = item->name;
    return typedefs.Insert(name, std::move(item)).first;
}

KoVarItem* KoBlockItem::FindVariable(std::string_view name) const {
    // The innermost block wins: a name held here and in a parent finds this block's item.
    for (const KoBlockItem* b = this; b; b = b->parent) {
        if (KoVarItem* item = b->vars.Find(name)) return item;
    }
    return nullptr;
}

KoVarItem* KoBlockItem::FindTypedef(std::string_view name) const {
    for (const KoBlockItem* b = this; b; b = b->parent) {
        if (KoVarItem* item = b->typedefs.Find(name)) return item;
    }
    return nullptr;
}

bool KoBlockItem::WriteData(KoCodeGen* emitter, const KoYYSTYPE* node) {
    bool wrote = false;
    vars.ForEach([&](KoVarItem& item) {
        if (!item.IsUsed() && !item.IsTemporary() && node)
            node->WarningText(item.name.c_str(), kMsgVariableUnused);
        if (item.storageWord & kStoreStatic) {
            // For example, a static with an empty suffix, in the function whose assembler name is
            // f, gets the suffix @f.
            item.suffix = "@" + (emitter ? emitter->GetFunctionName() : std::string()) + item.suffix;
        }
        // Parameters and arguments get no data line. Any other variable counts as written, even
        // without an emitter.
        if (!(item.areaWord & (kAreaParam | kAreaArgument))) {
            if (emitter) emitter->OutData(&item);
            wrote = true;
        }
    });
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->WriteData(emitter, node)) wrote = true;
    }
    return wrote;
}

void KoBlockItem::WriteEntryCode(KoCodeGen* emitter, const KoYYSTYPE* node) {
    vars.ForEach([&](KoVarItem& item) {
        if ((item.areaWord & kAreaParam) && (item.typeWord & kTypePointer) && item.IsUsed() && emitter) {
            // Each used pointer parameter gets one line adding 1 to its HIGH part (addAD #$1, HIGH
            // and its name).
            emitter->OutHighAdd(&item, 1);
        }
    });
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->WriteEntryCode(emitter, node);
}

void KoBlockItem::MakeNamesUnique() {
    // For example, level 2 and number 3 append @23. Child blocks are left alone.
    const std::string tag = "@" + std::to_string(level) + std::to_string(number);
    vars.ForEach([&](KoVarItem& item) { item.suffix += tag; });
}

void KoBlockItem::PrefixNames(std::string_view text) {
    const std::string prefix = "@" + std::string(text);
    // For example, text f and suffix @23 give @f@23.
    vars.ForEach([&](KoVarItem& item) { item.suffix = prefix + item.suffix; });
    for (KoBlockItem* child : children)
        child->PrefixNames(text);
}
