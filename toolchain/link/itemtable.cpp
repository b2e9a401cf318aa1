/*
 * Collects a link's modules and items and resolves imports against exports by name. Modules are
 * kept by unique name, and items sit in a vector addressed by index. A name index records each
 * name's first item and the first item of that name that is imported or exported. Fixups map a
 * module and reference number to an item index, and ids and startup tasks are kept separately. Add
 * merges one name's imports and exports into a single slot, and it stops the link through
 * KoLinkFail on duplicate modules, exports or fixups, and on kind or size mismatches.
 */
#include "toolchain/link/itemtable.h"

#include "support/messages.h"
#include "toolchain/link/koparserid.h"
#include "toolchain/link/linkerror.h"

namespace {

constexpr char kStartupPrefix[] = "___startup_";
// sizeof counts the terminating NUL, so the prefix length is 11.
constexpr size_t kStartupPrefixLength = sizeof kStartupPrefix - 1;

bool Linked(const KoLinkItem& item) {
    return item.Has(KoLinkItem::kImported) || item.Has(KoLinkItem::kExported);
}

[[noreturn]] void FailTwice(const KoLinkItem& item, const KoLinkItem& namesake, const std::string& file) {
    KoLinkFail(kMsgLinkIdentifierTwice,
               "Label: " + item.name + " Modul: " + KoModuleNameOf(namesake.module) + " & " +
                   KoModuleNameOf(item.module),
               file);
}

}  // namespace

KoFileItem* KoItemTable::AddModule(std::unique_ptr<KoFileItem> module, const std::string& file) {
    const std::string name = module->name;
    // The name is copied out first, so the key does not refer into the module that is moved into
    // the table; a duplicate name fails with kMsgLinkModuleTwice.
    if (modules_.Find(name)) KoLinkFail(kMsgLinkModuleTwice, name, file);
    return modules_.Insert(name, std::move(module)).first;
}

KoIndexNameItem* KoItemTable::NameEntry(const std::string& name) const {
    return names_.Find(name);
}

KoLinkItem* KoItemTable::FindName(const std::string& name) const {
    const KoIndexNameItem* entry = NameEntry(name);
    if (!entry) return nullptr;
    // Prefers the slot of the first imported or exported item of that name over the first item,
    // which may be local.
    return At(static_cast<size_t>(entry->linkedIndex >= 0 ? entry->linkedIndex : entry->index));
}

bool KoItemTable::IsOpenImport(const std::string& name) const {
    const KoLinkItem* item = FindName(name);
    // An open import has been imported but not yet exported by any module.
    return item && item->Has(KoLinkItem::kImported) && !item->Has(KoLinkItem::kExported);
}

KoLinkItem* KoItemTable::FindFixup(const KoFileItem* module, uint32_t refNo) const {
    // An entry without a module equals none.
    if (!module) return nullptr;
    const auto it = fixups_.find(KoIndexFixupItem{module, refNo, 0});
    return it == fixups_.end() ? nullptr : At(static_cast<size_t>(it->index));
}

const KoIdItem* KoItemTable::FindId(uint32_t kind, uint16_t id) const {
    const auto it = ids_.find(KoIdItem{id, kind, 0});
    return it == ids_.end() ? nullptr : &*it;
}

void KoItemTable::Register(const KoLinkItem& item, int32_t index, const std::string& file) {
    // Items without a module get no fixup entry. A second item with the same module and reference
    // number fails with kMsgLinkRefNoTwice.
    if (!item.module) return;
    if (!fixups_.insert(KoIndexFixupItem{item.module, item.refNo, index}).second)
        KoLinkFail(kMsgLinkRefNoTwice, item.name, file);
}

void KoItemTable::CheckMerge(const KoLinkItem& import, const KoLinkItem& exported, const KoLinkItem& first,
                             const KoLinkItem& second, const std::string& file) {
    // The assembler imports a task named by EXTERN as a function (Proc); it is
    // the same function as the task that another module exports.
    const bool sameKind = import.kind == exported.kind ||
                          (import.kind == KoParserIds::Proc && exported.kind == KoParserIds::Task);
    if (!sameKind) KoLinkFail(kMsgLinkTypeMismatch, second.name, file);
    // Sizes must match exactly, and the message names the modules of both items.
    if (import.size != exported.size)
        KoLinkFail(kMsgLinkLengthMismatch,
                   "Data: " + second.name + " Modul: " + KoModuleNameOf(first.module) + " & " +
                       KoModuleNameOf(second.module),
                   file);
}

void KoItemTable::Add(std::unique_ptr<KoLinkItem> item, const std::string& file) {
    if (!item) return;
    // The namesake is the name's linked slot when there is one, otherwise its first item.
    KoLinkItem* namesake = FindName(item->name);

    if (item->Has(KoLinkItem::kExported)) {
        if (namesake && namesake->Has(KoLinkItem::kImported)) {
            // A name that a module exports already cannot be exported again,
            // whether or not another module imported it in between.
            if (namesake->Has(KoLinkItem::kExported)) FailTwice(*item, *namesake, file);
            CheckMerge(*namesake, *item, *namesake, *item, file);
            // The export takes the place of the import placeholder.
            const int32_t index = namesake->index;
            // The export is also marked imported, so the slot counts as both. A later export of
            // the name then fails, and IsOpenImport returns false.
            item->Set(KoLinkItem::kImported);
            item->index = index;
            const KoLinkItem& placed = *item;
            // The placeholder is replaced in its slot, and the reference taken before the move
            // still points to the same object. Register runs afterwards, so the export's own fixup
            // maps to the shared index.
            items_[static_cast<size_t>(index)] = std::move(item);
            Register(placed, index, file);
            return;
        }
    } else if (item->Has(KoLinkItem::kImported) && namesake) {
        if (namesake->Has(KoLinkItem::kExported)) {
            // An import that arrives after an export is not stored. The export is marked imported,
            // and only the import's fixup is kept, pointing at the export's slot.
            CheckMerge(*item, *namesake, *namesake, *item, file);
            namesake->Set(KoLinkItem::kImported);
            Register(*item, namesake->index, file);
            return;
        }
        if (namesake->Has(KoLinkItem::kImported)) {
            // All imports of a name share one placeholder until an export comes.
            Register(*item, namesake->index, file);
            return;
        }
    }

    // Everything else gets a new slot at the end: local items, a name's first import or export,
    // and items whose namesake is neither imported nor exported.
    const int32_t index = static_cast<int32_t>(items_.size());
    Register(*item, index, file);
    item->index = index;
    KoLinkItem& placed = *item;
    items_.push_back(std::move(item));
    // An export whose namesake is an export that was never imported reaches this point, since the
    // merge branch needs an import, and fails only after it has been stored.
    if (namesake && namesake->Has(KoLinkItem::kExported) && placed.Has(KoLinkItem::kExported))
        FailTwice(placed, *namesake, file);

    auto entry = std::make_unique<KoIndexNameItem>();
    entry->index = index;
    entry->linkedIndex = Linked(placed) ? index : -1;
    auto [held, added] = names_.Insert(placed.name, std::move(entry));
    // When the name already has an entry, that entry is kept and only gains a linked index from
    // the first linked item. For example, a local item at slot 3 followed by an export at slot 7
    // gives index 3 and linkedIndex 7.
    if (!added && held->linkedIndex < 0 && Linked(placed)) held->linkedIndex = index;

    // Startup tasks are kept ordered by name; the hint from lower_bound places each one in front
    // of the first entry whose name is not smaller.
    if (placed.kind == KoParserIds::Task &&
        placed.name.compare(0, kStartupPrefixLength, kStartupPrefix) == 0) {
        // In front of the first entry whose name is not smaller.
        startup_.emplace_hint(startup_.lower_bound(placed.name), placed.name, index);
    }
}
