// The stored body of an inline function and the copies that its calls expand.
#pragma once

#include <cstdint>
#include <memory>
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

    explicit KoInlineBody(KoFuncItem* function);
    KoInlineBody(const KoInlineBody&) = delete;
    KoInlineBody& operator=(const KoInlineBody&) = delete;
    ~KoInlineBody();

    // Keeps the statements behind the function node (taken from it).
    void SetBody(KoYYSTYPE* functionNode);
    // Keeps the block tree and prefixes its names with the function number.
    void SetBlocks(std::unique_ptr<KoBlockItem> blocks);
    // Keeps the label tree and renames its labels.
    void SetLabels(std::unique_ptr<KoSymTree<KoLabItem>> labels);
    // Gives every label the suffix of the next expansion.
    void RenameLabels();
    // Substitutes the argument's variable for the parameter in the copy.
    bool ReplaceArguments(const KoVarItem* param, const KoYYSTYPE* argument);
    // Hands out the prepared copy of the body.
    std::unique_ptr<KoYYSTYPE> TakeExpansion();
    // A new empty node that will receive the result (the call keeps it).
    std::unique_ptr<KoYYSTYPE> NewResultNode();
    // Binds the result of the expansion to the variable of `variable`: the
    // call's result node and the "@ret" names of its expansion.
    bool BindResult(KoYYSTYPE* call, const KoYYSTYPE* variable);
    KoLabItem* FindLabel(std::string_view name) const;
    // Prepares the labels and blocks for the next expansion.
    void NextExpansion();

    KoFuncItem* function = nullptr;
    std::unique_ptr<KoYYSTYPE> body;
    std::unique_ptr<KoYYSTYPE> copy;  // until handed out (kCopyOwned)
    std::unique_ptr<KoBlockItem> blocks;
    std::unique_ptr<KoSymTree<KoLabItem>> labels;  // with its labels
    KoLabItem* endLabel = nullptr;                 // not owned
    KoYYSTYPE* resultNode = nullptr;               // the newest result node, held by its call
    int32_t expansions = 0;
    uint32_t flags = 0;

private:
    void PrepareCopy();
};
