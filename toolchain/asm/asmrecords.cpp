/*
 * Builds the records of the assembler's tables: names are lower-cased in ASCII and hashed once
 * when built, a macro grows its parameter names, types and count together, and a text table keeps
 * one text per id.
 */
#include "toolchain/asm/asmrecords.h"

#include "support/hashvalue.h"

std::string KoAsmLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only A to Z change; bytes outside ASCII, such as accented letters, are kept as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Members are set in declaration order, so name is lower-cased before hash reads it; if hash were
// declared ahead of name, it would hash the still-empty name.
KoCmdItem::KoCmdItem(std::string_view itemName, uint16_t paramCount, std::string paramTypes,
                     uint32_t keywordId)
    : name(KoAsmLower(itemName)),
      hash(hashValue(name)),
      count(paramCount),
      types(std::move(paramTypes)),
      id(keywordId) {}

KoMacroItem::KoMacroItem(std::string_view macroName) : KoCmdItem(macroName, 0, std::string(), 0) {}

void KoMacroItem::AddParam(const std::string& paramName) {
    paramNames.push_back(paramName);
    types += '?';
    ++count;
}

KoReplaceItem::KoReplaceItem(std::string paramName, std::unique_ptr<KoCmdParam> param)
    : name(std::move(paramName)), hash(hashValue(name)), replacement(std::move(param)) {}

// try_emplace builds the item only when the id is free, so a second text with id 5 keeps the first
// and returns false.
bool KoTextTable::Insert(uint32_t refNo, uint16_t id, const std::string& name, const std::string& text) {
    return texts_.try_emplace(id, refNo, id, name, text).second;
}
