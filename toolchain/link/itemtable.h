// The items of a link and the indexes through which the stages find them:
// the item array (every top-level item, in the order of Add), the module set,
// the fixup index ((module, RefNo) to item), the name index, the ID set, the
// start-up list and the global-data list. Add merges the imports and exports
// of one name into one item.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/symbolmap.h"
#include "toolchain/link/linkitems.h"

class KoItemTable {
public:
    KoItemTable() = default;
    KoItemTable(const KoItemTable&) = delete;
    KoItemTable& operator=(const KoItemTable&) = delete;

    // Enters a module (its name already lowered). 9004 with the module's name
    // when one of that name was entered before; `file` names the message.
    KoFileItem* AddModule(std::unique_ptr<KoFileItem> module, const std::string& file);
    // The module entry of a (lower-case) name; null when none.
    KoFileItem* FindModule(const std::string& name) const { return modules_.Find(name); }
    size_t ModuleCount() const { return modules_.Size(); }

    // Takes over `item`: appends it to the item array or merges it with the
    // item of the same name that another module imports or exports. Errors
    // (9008, 9009, 9010, 9013) name `file`.
    void Add(std::unique_ptr<KoLinkItem> item, const std::string& file);

    // The item that a fixup of `module` with `refNo` refers to; null when none.
    KoLinkItem* FindFixup(const KoFileItem* module, uint32_t refNo) const;
    // The item that stands for `name`: the one importing or exporting it when
    // there is one, else the first appended under it; null when none.
    KoLinkItem* FindName(const std::string& name) const;
    // Whether `name` is imported and no module exports it so far.
    bool IsOpenImport(const std::string& name) const;

    // The ID set: the entry of (kind, Id), or null; Insert enters one.
    const KoIdItem* FindId(uint32_t kind, uint16_t id) const;
    void InsertId(const KoIdItem& entry) { ids_.insert(entry); }
    const std::set<KoIdItem, KoIdItemLess>& Ids() const { return ids_; }

    // The item array.
    size_t Size() const { return items_.size(); }
    KoLinkItem* At(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

    // Tasks whose names begin with "___startup_", by name; a new entry goes in
    // front of entries of the same name.
    const std::multimap<std::string, int32_t>& StartupList() const { return startup_; }

    // Global data items with initial values (filled by the fixup stage; not owned).
    std::vector<KoLinkItem*>& GlobalData() { return globalData_; }

private:
    // Registers (module, RefNo) to `index`; 9009 when the module already has
    // an item with that RefNo.
    void Register(const KoLinkItem& item, int32_t index, const std::string& file);
    KoIndexNameItem* NameEntry(const std::string& name) const;
    // 9008 and 9013 for an import and an export of one name.
    static void CheckMerge(const KoLinkItem& import, const KoLinkItem& exported, const KoLinkItem& first,
                           const KoLinkItem& second, const std::string& file);

    std::vector<std::unique_ptr<KoLinkItem>> items_;
    KoSymbolMap<std::unique_ptr<KoFileItem>> modules_;
    std::set<KoIndexFixupItem, KoIndexFixupLess> fixups_;
    KoSymbolMap<std::unique_ptr<KoIndexNameItem>> names_;
    std::set<KoIdItem, KoIdItemLess> ids_;
    std::multimap<std::string, int32_t> startup_;
    std::vector<KoLinkItem*> globalData_;
};
