// Small records of the assembler's tables: instructions and keywords, macros,
// macro parameter bindings, the texts of a text-list block and the patch list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolchain/asm/kocmdparam.h"

// The name in lower case (ASCII letters only, as names are matched).
std::string KoAsmLower(std::string_view text);

// One entry of the instruction table or the variable-type table.
class KoCmdItem {
public:
    KoCmdItem() {}
    // An entry for `name`, lower-cased and hashed.
    KoCmdItem(std::string_view name, uint16_t count, std::string types, uint32_t id);
    virtual ~KoCmdItem() = default;

    std::string name;    // lower-cased
    uint32_t hash = 0;   // hashValue of the lower-cased name
    uint16_t count = 0;  // number of parameters; 255 means any number up to 255
    std::string types;   // one letter per parameter
    uint32_t id = 0;     // parser ID of a keyword; 0 for an instruction or a variable type
};

// A macro: its formal parameters and the lines of its body.
class KoMacroItem : public KoCmdItem {
public:
    KoMacroItem() {}
    // A macro of `name`, lower-cased and hashed.
    explicit KoMacroItem(std::string_view name);

    // Adds a formal parameter: its name, one "?" in the types, one more in the count.
    void AddParam(const std::string& paramName);

    std::vector<std::string> paramNames;  // formal names as written, in order
    std::vector<KoParserCmd> lines;       // the recorded body lines, deep copies, in order
};

// A macro parameter bound to the operand of a call.
class KoReplaceItem {
public:
    KoReplaceItem() {}
    // Binds `paramName` (kept as written) to `replacement`, taking it over.
    KoReplaceItem(std::string paramName, std::unique_ptr<KoCmdParam> replacement);

    std::string name;
    uint32_t hash = 0;  // hashValue of the name as written
    std::unique_ptr<KoCmdParam> replacement;
};

// One text of a text-list block.
class KoTextItem {
public:
    KoTextItem() {}
    explicit KoTextItem(uint16_t textId) : id(textId) {}
    KoTextItem(uint32_t refNumber, uint16_t textId, std::string textName, std::string value)
        : refNo(refNumber), id(textId), name(std::move(textName)), text(std::move(value)) {}

    uint32_t refNo = 0;
    uint16_t id = 0;
    std::string name;
    std::string text;
};

// The texts of the current text-list block, one per id, ordered by id.
class KoTextTable {
public:
    // Adds a text; false, and nothing added, when the id is already taken.
    bool Insert(uint32_t refNo, uint16_t id, const std::string& name, const std::string& text);

    // Writes every text as a TEXT frame in ascending order of id through
    // `objFile.WriteTxtData(refNo, id, name, text)`, then empties the table.
    template <class ObjFile>
    void Output(ObjFile& objFile) {
        for (const auto& [id, item] : texts_) {
            objFile.WriteTxtData(item.refNo, item.id, item.name.c_str(), item.text.c_str());
        }
        texts_.clear();
    }

    size_t Size() const { return texts_.size(); }
    void Clear() { texts_.clear(); }

private:
    std::map<uint16_t, KoTextItem> texts_;
};

// One line of a block's listing: the code from `offset` up to the next
// line's offset, the source text and the comment.
struct KoLstItem {
    KoLstItem() {}
    KoLstItem(uint32_t codeOffset, std::string sourceText, std::string commentText)
        : offset(codeOffset), source(std::move(sourceText)), comment(std::move(commentText)) {}

    uint32_t offset = 0;
    std::string source;
    std::string comment;
};

// An instruction to encode again at the end of its block.
class KoPatchItem {
public:
    // Takes over `parsedLine`, the line as it was after macro substitution.
    KoPatchItem(uint32_t codeOffset, std::unique_ptr<KoParserCmd> parsedLine)
        : offset(codeOffset), line(std::move(parsedLine)) {}

    uint32_t offset = 0;  // code offset at which the instruction ends
    uint32_t length = 0;  // bytes of its first encoding
    std::unique_ptr<KoParserCmd> line;
};
