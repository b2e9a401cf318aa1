// The stored body of an inline function and the copies that its calls expand.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolchain/compiler/kosymtree.h"

class KoBlockItem;
class KoFuncItem;
class KoLabItem;
class KoVarItem;
class KoYYSTYPE;

class KoInlineBody {
public:
    static constexpr uint32_t kCopyOwned = 0x01;
    static constexpr uint32_t kBlocksRegistered = 0x02;
    static constexpr uint32_t kCopyHandedOut = 0x04;

    explicit KoInlineBody(KoFuncItem* function) : function(function) {}
    KoInlineBody(const KoInlineBody&) = delete;
    KoInlineBody& operator=(const KoInlineBody&) = delete;
    ~KoInlineBody();

    // Keeps the statements behind the function node (taken from it).
    void SetBody(KoYYSTYPE* functionNode);
    // Keeps the block tree and prefixes its names with the function number.
    void SetBlocks(KoBlockItem* blocks);
    // Keeps the label tree and renames its labels.
    void SetLabels(KoSymTree<KoLabItem>* labels);
    // Gives every label the suffix of the next expansion.
    void RenameLabels();
    // Substitutes the argument's variable for the parameter in the copy.
    bool ReplaceArguments(const KoVarItem* param, const KoYYSTYPE* argument);
    // Hands out the prepared copy of the body.
    KoYYSTYPE* TakeExpansion();
    // A new empty node that will receive the result.
    KoYYSTYPE* NewResultNode();
    // Binds the result of the expansion to the variable of `variable`.
    bool BindResult(KoYYSTYPE* call, const KoYYSTYPE* variable);
    KoLabItem* FindLabel(std::string_view name) const;
    // Prepares the labels and blocks for the next expansion.
    void NextExpansion();

    KoFuncItem* function = nullptr;
    KoYYSTYPE* body = nullptr;               // owned
    KoYYSTYPE* copy = nullptr;               // owned while kCopyOwned
    KoBlockItem* blocks = nullptr;           // owned
    KoSymTree<KoLabItem>* labels = nullptr;  // owned with its labels
    KoLabItem* endLabel = nullptr;           // not owned
    KoYYSTYPE* resultNode = nullptr;         // not owned
    int32_t expansions = 0;
    uint32_t flags = 0;

private:
    void PrepareCopy();
};
