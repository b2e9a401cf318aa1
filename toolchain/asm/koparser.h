// The assembler's line parser: runs the parser IDs of one source line through
// a state table and fills a parsed line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "support/xlog.h"
#include "toolchain/asm/kocmdparam.h"
#include "toolchain/link/koparserid.h"

class KoParser : public XLog, public KoParserIds {
public:
    // Line and parameter types.
    enum LineType : uint32_t {
        TypKeyword = 1,
        TypCommand = 2,
        TypLabel = 3,
        TypParam = 4,
        TypImport = 5,
        TypExport = 6,
        TypDeclare = 7,
        TypData = 8,
        TypConst = 9,
        TypInclude = 10,
        TypProc = 11,
        TypEnd = 12,
        TypDefine = 13,
        TypPragma = 14,
    };

    // Results of Parse.
    static constexpr int kComplete = 65;  // 'A': the line is complete
    static constexpr int kMore = 66;      // 'B': more tokens are needed

    KoParser();
    ~KoParser();
    KoParser(const KoParser&) = delete;
    KoParser& operator=(const KoParser&) = delete;

    // Starts a new empty line in state 0.
    void Reset();

    // Runs one token through the table. `column` is where the previous token
    // of the line ended. Returns kComplete or kMore; throws KoError with the
    // state's message (2001-2024) and "Token: " and the text when the token
    // does not fit, after which the parser is back in state 0.
    int Parse(ID id, const std::string& text, int32_t column);

    // The line being filled; complete after Parse returned kComplete.
    KoParserCmd& Line() { return *line_; }

    // The current state (0 at the start of a line).
    int State() const { return state_; }

private:
    // The pending parser error.
    struct ErrorRecord : XLog {
        std::string token;
        uint16_t code = 0;
    };

    // Back to state 0; throws the error line of `code` with `extra`.
    [[noreturn]] void Fail(uint16_t code, const std::string& extra);

    std::unique_ptr<KoParserCmd> line_;
    ErrorRecord error_;
    int16_t state_ = 0;
    int16_t stateCode_ = -1;
    uint32_t prevId_ = 0;
};
