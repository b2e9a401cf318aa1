// A scope block of a function: its variables and type names, its child blocks,
// and the writers of its data lines and entry code.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "toolchain/compiler/kosymtree.h"
#include "toolchain/compiler/kovaritem.h"

class KoCodeGen;
class KoYYSTYPE;

class KoBlockItem {
public:
    KoBlockItem() = default;
    KoBlockItem(KoBlockItem* parent, int32_t number, int32_t level);
    KoBlockItem(const KoBlockItem&) = delete;
    KoBlockItem& operator=(const KoBlockItem&) = delete;
    ~KoBlockItem();

    // Puts `block` first among the children and keeps it.
    void AddChild(std::unique_ptr<KoBlockItem> block);
    // Puts a block that another owner keeps first among the children (the
    // holder of the inline blocks).
    void AddChild(KoBlockItem* block);
    // Enters a variable; a name already held here destroys the item (none).
    KoVarItem* AddVariable(std::unique_ptr<KoVarItem> item);
    // Enters a type name; see the symbol table for the rules on repeats.
    KoVarItem* AddTypedef(std::unique_ptr<KoVarItem> item);
    KoVarItem* FindVariable(std::string_view name) const;
    KoVarItem* FindTypedef(std::string_view name) const;
    // Writes the data lines of the block and its children; true when any.
    bool WriteData(KoCodeGen* emitter, const KoYYSTYPE* node);
    // Writes the entry code of the used pointer parameters.
    void WriteEntryCode(KoCodeGen* emitter, const KoYYSTYPE* node);
    // Appends "@" + level + number to the suffixes of this block's variables.
    void MakeNamesUnique();
    // Puts "@" + text before the suffixes of all variables of the tree.
    void PrefixNames(std::string_view text);

    KoBlockItem* parent = nullptr;
    std::vector<KoBlockItem*> children;  // newest last; visited newest first
    int32_t number = 0;
    int32_t level = 0;
    KoSymTree<KoVarItem> vars;
    KoSymTree<KoVarItem> typedefs;

private:
    std::vector<std::unique_ptr<KoBlockItem>> owned_;  // the children it keeps
};
