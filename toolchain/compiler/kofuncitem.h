// The symbol item of a function: result, parameters in declaration order,
// storage and routine kind, and the texts of its declaration and header lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolchain/compiler/kosymtree.h"

class KoBlockItem;
class KoCompiler;
class KoInlineBody;
class KoLabItem;
class KoParamItem;
class KoYYSTYPE;

class KoFuncItem {
public:
    static constexpr uint32_t kUsed = 0x01;

    KoFuncItem();
    KoFuncItem(KoCompiler* compiler, std::string_view name);
    // From a function declarator: an identifier whose right operand holds the
    // return type and specifiers and whose left operand the parameters.
    KoFuncItem(KoCompiler* compiler, KoYYSTYPE* declarator);
    KoFuncItem(const KoFuncItem&) = delete;
    KoFuncItem& operator=(const KoFuncItem&) = delete;
    ~KoFuncItem();

    // Marks the function used (the first time, an imported one is queued).
    void SetUsed();
    std::string GetAsmName() const { return "_" + name; }
    std::string GetKindText() const;
    // " USES" and the entries of the result and the parameters, or empty.
    std::string GetUsesList() const;
    // Appends the EXTERN or DECLARE line text.
    void GetDeclaration(std::string& text) const;
    // Appends the header line (and the PUBLIC line behind a line feed).
    void GetDefinition(std::string& text) const;
    bool IsSameDeclaration(const KoFuncItem* other) const;
    // Adds a parameter behind the others.
    void AddParameter(std::unique_ptr<KoParamItem> param);

    // Hand parts of an inline function to its body, made on first use.
    void SetInlineBody(KoYYSTYPE* functionNode);
    void SetInlineBlocks(std::unique_ptr<KoBlockItem> blocks);
    void SetInlineLabels(std::unique_ptr<KoSymTree<KoLabItem>> labels);
    void SetInlineEndLabel(KoLabItem* label);
    KoInlineBody* InlineBody();

    bool IsUsed() const { return (flags & kUsed) != 0; }

    std::string name;
    std::unique_ptr<KoParamItem> result;
    std::vector<std::unique_ptr<KoParamItem>> parameters;  // in declaration order
    uint32_t storageWord = 0;
    uint32_t kindWord = 0;
    int32_t number = 0;
    uint32_t flags = 0;
    std::string file;
    int32_t line = 0;
    uint32_t hash = 0;
    KoCompiler* compiler = nullptr;
    std::unique_ptr<KoInlineBody> inlineBody;
};
