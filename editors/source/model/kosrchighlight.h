// The assembler's highlighting, line by line: comments after ";",
// directives after "#", strings, numbers, operators and the reserved words
// without regard to case. (NARV-C sources use the control's C lexer with the
// NARV-C word list.)
#pragma once

#include <string_view>
#include <vector>

namespace KoSrcEdt {

// The highlighting styles, numbered as the control's styles.
enum class KoSrcStyle { Default = 0, Comment, String, ReservedWord, Operator, Identifier, Directive, Number };
constexpr int kSrcStyleCount = 8;

struct KoStyleRun {
    size_t length;
    KoSrcStyle style;
    bool operator==(const KoStyleRun&) const = default;
};

// The runs of one assembler line, covering it whole; bytes from 0x80 on
// count as letters of names.
std::vector<KoStyleRun> AsmStyleRuns(std::string_view line);

// Whether a word is one of the assembler's reserved words, any case.
bool IsAsmReservedWord(std::string_view word);

}  // namespace KoSrcEdt
