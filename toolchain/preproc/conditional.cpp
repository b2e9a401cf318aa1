// Conditional compilation: the block state machine and the values of names.
#include <cctype>

#include "support/messages.h"
#include "toolchain/preproc/kopreprocessor.h"
#include "toolchain/preproc/prclexer.h"

void KoPreprocessor::BeginCondition(CMD cmd) {
    switch (cmd) {
        case cIf:
        case cIfdef:
        case cIfndef:
            // A conditional directive met inside text that is not written has its condition
            // evaluated quietly.
            conditionQuiet = !write;
            break;
        case cElif:
            // Only an "#elif" of a block still waiting for its branch can change the output.
            conditionQuiet = conditional.empty() || conditional.back().write != sFalse;
            break;
        default:
            break;
    }
    // "#else", "#elif" or "#endif" without an open block: the state machine's
    // own error, besides the grammar's syntax error. The directive's end of
    // line is not read yet, so its line is the scanner's line.
    if ((cmd == cElse || cmd == cElif || cmd == cEndif) && conditional.empty())
        ErrorOut(kMsgPrcInternal, GetLine() + 1, "CheckConst");
}

// An unexpected end, whether there is no lexer, the lexer is not at its end, or no block is open,
// gives a single message at the current line.
void KoPreprocessor::EndifExpected() {
    if (!lexer || !lexer->AtEnd() || conditional.empty()) {
        ErrorOut(kMsgPrcEndifExpected, GetLine(), nullptr);
        return;
    }
    // At the end of the input every block still open is named by the line
    // of its own directive, innermost first.
    const std::string current = nameSrc;
    while (!conditional.empty()) {
        const KoConditional open = conditional.back();
        conditional.pop_back();
        nameSrc = open.file;
        ErrorOut(kMsgPrcEndifExpected, open.line, nullptr);
    }
    nameSrc = current;
    // Writing is switched back on, since the blocks that suppressed it are gone.
    write = true;
}

// v is the state a true condition pushes, and w is its inverse for #ifndef. A block opened inside
// one that is not sTrue is pushed as sIgnore, so none of its branches are written until its
// #endif.
void KoPreprocessor::Check(CMD cmd, int32_t value) {
    const STATE v = value != 0 ? sTrue : sFalse;
    const STATE w = value != 0 ? sFalse : sTrue;
    if (conditional.empty()) {
        switch (cmd) {
            case cIf:
            case cIfdef:
                Push(cmd, v);
                break;
            case cIfndef:
                Push(cmd, w);
                break;
            case cElse:
            case cElif:
            case cEndif:
                ErrorOut(kMsgPrcInternal, GetLine(), "CheckConst");
                break;
            default:
                break;
        }
        return;
    }
    const STATE top = conditional.back().write;
    if (top == sNone) return;
    switch (cmd) {
        case cIf:
        case cIfdef:
            Push(cmd, top == sTrue ? v : sIgnore);
            break;
        case cIfndef:
            Push(cmd, top == sTrue ? w : sIgnore);
            break;
        case cElse:
            // An #else in an sIgnore block leaves it off. Otherwise Toggle flips sFalse to sTrue
            // and sTrue to sFalse.
            if (top != sIgnore) Toggle(sNone);
            break;
        // Trace "#if 0 / #elif 1 / #elif 1 / #else": sFalse becomes sTrue, then sIgnore, and the
        // #else leaves sIgnore alone, so only the first #elif is written.
        case cElif:
            if (top == sFalse)
                Toggle(v);
            else if (top == sTrue)
                Toggle(sIgnore);
            break;
        case cEndif:
            Pop();
            break;
        default:
            ErrorOut(kMsgPrcInternal, GetLine(), "CheckConst");
            break;
    }
}

void KoPreprocessor::Check(CMD cmd, std::unique_ptr<std::string> name) {
    switch (cmd) {
        case cIf:
        case cElif:
            // #if and #elif use the name's numeric value. #ifdef and #ifndef use whether the name
            // is defined. A null name counts as 0 or not defined.
            Check(cmd, name ? IdToConst(*name) : 0);
            break;
        case cIfdef:
        case cIfndef:
            Check(cmd, static_cast<int32_t>(name && IsDefined(*name, nullptr) == dDefined));
            break;
        case cElse:
        case cEndif:
            break;
        default:
            ErrorOut(kMsgPrcInternal, GetLine(), "CheckString");
            break;
    }
}

void KoPreprocessor::Push(CMD cmd, STATE state) {
    // Only states from sFalse to sIgnore, in enum order, can be pushed.
    if (state < sFalse || state > sIgnore) {
        ErrorOut(kMsgPrcInternal, GetLine(), "Push");
        return;
    }
    // The file and line are kept so that EndifExpected can name this directive.
    conditional.push_back(KoConditional{cmd, state, nameSrc, GetLine()});
    write = state == sTrue;
}

void KoPreprocessor::Pop() {
    if (conditional.empty()) return;
    conditional.pop_back();
    // addLine is set each time the output turns back on.
    if (conditional.empty()) {
        write = true;
        addLine = true;
        return;
    }
    switch (conditional.back().write) {
        case sTrue:
            write = true;
            addLine = true;
            break;
        case sFalse:
        case sIgnore:
            write = false;
            break;
        default:
            ErrorOut(kMsgPrcInternal, GetLine(), "Pop");
            break;
    }
}

// sNone stands for #else: it flips the innermost block between sFalse and sTrue and leaves sIgnore
// off.
void KoPreprocessor::Toggle(STATE state) {
    if (conditional.empty()) return;
    STATE& top = conditional.back().write;
    switch (state) {
        case sNone:
            if (top == sFalse) {
                top = sTrue;
                write = true;
                addLine = true;
            } else if (top == sTrue) {
                top = sFalse;
                write = false;
            } else if (top == sIgnore) {
                write = false;
            } else {
                ErrorOut(kMsgPrcInternal, GetLine(), "Toggle");
            }
            break;
        case sTrue:
            top = sTrue;
            write = true;
            addLine = true;
            break;
        case sFalse:
        case sIgnore:
            top = state;
            write = false;
            break;
        default:
            ErrorOut(kMsgPrcInternal, GetLine(), "Toggle");
            break;
    }
}

// A name defined with non-empty text is parsed by StrToInt, so the text "0x10" gives 16. An
// unknown name, empty text, or text that is not a number gives 0 and a ConditionError.
int32_t KoPreprocessor::IdToConst(const std::string& name) {
    std::string text;
    if (IsDefined(name, &text) == dDefined && !text.empty()) {
        uint32_t value = 0;
        if (StrToInt(text, value)) return static_cast<int32_t>(value);
        ConditionError(kMsgPrcInvalidNumber, GetLine(), text.c_str());
        return 0;
    }
    ConditionError(kMsgPrcUndefined, GetLine(), name.c_str());
    return 0;
}

std::string KoPreprocessor::IdToString(const std::string& name) {
    std::string text;
    if (IsDefined(name, &text) != dDefined || text.empty()) {
        ErrorOut(kMsgPrcUndefined, GetLine(), name.c_str());
        return std::string();
    }
    return text;
}

// Reads, in order, optional white space, a sign, a base prefix, digits of that base, and then only
// L or U suffix letters. Any other trailing byte makes the result false with value 0.
bool KoPreprocessor::StrToInt(const std::string& text, uint32_t& value) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    // The i + 2 < n test keeps text[i + 2] in range. "0x" alone is read as octal 0 followed by
    // 'x', which then fails the suffix check.
    if (i + 2 < n + 0 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        base = 16;
        i += 2;
    } else if (i < n && text[i] == '0') {
        base = 8;
    }
    const size_t digitsStart = i;
    int64_t v = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // A digit too big for the base ends the digits. "08" stops at '8', which then fails the
        // suffix check.
        if (d >= base) break;
        v = v * base + d;
        // The magnitude is capped at 2^31, so the int64 arithmetic cannot overflow and INT32_MIN
        // can still be reached.
        if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;
    }
    bool ok = i > digitsStart;
    for (; ok && i < n; ++i) {
        const char c = text[i];
        if (c != 'L' && c != 'l' && c != 'U' && c != 'u') ok = false;
    }
    if (!ok) {
        value = 0;
        return false;
    }
    // "-2147483648" gives INT32_MIN. "4294967295" is capped at 2^31 and then clamped to INT32_MAX.
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    value = static_cast<uint32_t>(static_cast<int32_t>(v));
    return true;
}
