// Parsed assembler lines: one parameter with its offset terms, absolute
// address and INIT values, and the line that holds the parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One parameter of a parsed line; also the line's own fields.
class KoCmdParam {
public:
    // One term of a bracket expression written after a name.
    struct Offset {
        Offset() {}
        Offset(uint32_t oper, uint32_t kind, std::string value)
            : op(oper), text(std::move(value)), id(kind) {}
        bool operator==(const Offset&) const = default;

        uint32_t op = 0;   // parser ID 48 Plus, 49 Minus, 50 Mul or 51 Div ("[" counts as Plus)
        std::string text;  // the name or number as written
        uint32_t id = 0;   // parser ID 42 Label or 43 Value
    };

    // The absolute address written after AT.
    struct AtValue {
        AtValue() {}
        AtValue(std::string value, uint32_t kind) : text(std::move(value)), id(kind) {}
        bool operator==(const AtValue&) const = default;

        std::string text;
        uint32_t id = 0;  // 42 Label or 43 Value; 0 while only AT was read
    };

    // Type, id and area 0, empty text, column -1, nothing attached.
    KoCmdParam() {}
    KoCmdParam(uint32_t paramType, uint32_t kind, std::string value, int32_t col)
        : type(paramType), id(kind), text(std::move(value)), column(col) {}
    // Copies are deep: terms, at-value and sub-parameters are copied too.
    KoCmdParam(const KoCmdParam&) = default;
    KoCmdParam& operator=(const KoCmdParam&) = default;
    KoCmdParam(KoCmdParam&&) = default;
    KoCmdParam& operator=(KoCmdParam&&) = default;
    virtual ~KoCmdParam() = default;

    uint32_t type = 0;    // line type of a line; 1, 3, 4, 6, 8 or 10 for a parameter
    uint32_t id = 0;      // parser ID: keyword of a line, token kind or type of a parameter
    uint32_t area = 0;    // parser ID of a modifier or memory area; 0 when none
    std::string text;     // the name or value as written
    int32_t column = -1;  // column at which the token before it ended; -1 when none
    std::vector<Offset> terms;
    std::optional<AtValue> atValue;
    std::vector<KoCmdParam> subParams;  // INIT values of a declaration
};

// One parsed source line: the line's own fields and its parameters in order.
class KoParserCmd : public KoCmdParam {
public:
    KoParserCmd() {}
    // A line with the fields of `param` and no parameters.
    explicit KoParserCmd(const KoCmdParam& param) : KoCmdParam(param) {}
    KoParserCmd(const KoParserCmd&) = default;
    KoParserCmd& operator=(const KoParserCmd&) = default;
    KoParserCmd(KoParserCmd&&) = default;
    KoParserCmd& operator=(KoParserCmd&&) = default;

    // Empties the line: no text, terms, sub-parameters, parameters or
    // at-value; type, id and area 0, column -1.
    void Clear();

    std::vector<KoCmdParam> params;
};
