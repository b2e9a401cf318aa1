// The lexer's set-up and the actions of its rules.
#include "toolchain/compiler/kolexer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "narvcgrammar.h"
#include "support/escapes.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kolexerfatal.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

// The generated scanner's entry points.
int narvclex_init_extra(KoCLexer* extra, void** scanner);
int narvclex_destroy(void* scanner);
int narvclex(void* scanner);

// A null text becomes an empty message. The throw is caught in Lex.
void KoLexerFatal(const char* text) {
    throw KoLexerFatalError(text ? text : "");
}

namespace {

// Counts stop at the largest value instead of overflowing.
int32_t AdvanceColumn(int32_t column, char c) {
    // Columns saturate at INT32_MAX - 8, so a tab step can never overflow.
    if (column >= INT32_MAX - 8) return INT32_MAX - 8;
    // A tab moves to the next multiple of 8: column 5 becomes 8, and column 8 becomes 16.
    if (c == '\t') return (column / 8 + 1) * 8;
    return column + 1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSuffixLetter(char c) {
    return c == 'L' || c == 'l' || c == 'U' || c == 'u';
}

// Converts digits of `base` from `text`, saturating at 4294967295.
uint32_t ConvertDigits(std::string_view text, unsigned base) {
    uint64_t value = 0;
    for (char c : text) {
        int d = HexDigit(c);
        if (d < 0 || unsigned(d) >= base) break;
        value = value * base + unsigned(d);
        if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

// 40000 is 16-bit unsigned, 70000 is 32-bit signed, and 0x80000000 or more is 32-bit unsigned.
uint32_t KoTypeOfValue(uint32_t value) {
    if (value <= 0x7FFF) return kTypeInt | kType16 | kTypeSigned;
    if (value <= 0xFFFF) return kTypeInt | kType16 | kTypeUnsigned;
    if (value <= 0x7FFFFFFF) return kTypeInt | kType32 | kTypeSigned;
    return kTypeInt | kType32 | kTypeUnsigned;
}

// The suffix letters are stripped first, the base is chosen from the prefix, and then each suffix
// can only widen or unsign the type. For example, "123UL" has the value 123 and starts as 16-bit
// signed; then L makes it 32-bit and U makes it unsigned.
void KoNumberValue(std::string_view text, uint32_t& value, uint32_t& typeWord) {
    size_t end = text.size();
    while (end > 0 && IsSuffixLetter(text[end - 1]))
        --end;
    std::string_view digits = text.substr(0, end);
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = ConvertDigits(digits.substr(2), 16);
    } else if (digits.size() > 1 && digits[0] == '0') {
        value = ConvertDigits(digits.substr(1), 8);
    } else {
        value = ConvertDigits(digits, 10);
    }
    typeWord = KoTypeOfValue(value);
    for (size_t i = text.size(); i > end; --i) {
        char c = text[i - 1];
        if (c == 'L' || c == 'l') typeWord = (typeWord & ~kType16) | kType32;
        if (c == 'U' || c == 'u') typeWord = (typeWord & ~kTypeSigned) | kTypeUnsigned;
    }
}

KoCLexer::KoCLexer() {
    // A failed set-up leaves scanner_ null, which makes create fail and Lex return 0.
    if (narvclex_init_extra(this, &scanner_) != 0) scanner_ = nullptr;
}

KoCLexer::~KoCLexer() {
    value_.reset();
    if (scanner_) narvclex_destroy(scanner_);
}

bool KoCLexer::create(KoCompiler* compiler) {
    if (!compiler || !compiler->SymTable() || !scanner_) return false;
    compiler_ = compiler;
    symTable_ = compiler->SymTable();
    return true;
}

bool KoCLexer::OpenFile(const char* name) {
    if (input_.OpenFile(name)) return true;
    if (compiler_) compiler_->ErrorText(name, kMsgUnreadable);
    return false;
}

void KoCLexer::OpenText(std::string_view text) {
    input_.OpenText(text);
}

bool KoCLexer::CloseInput() {
    if (!input_.IsOpen()) return true;
    if (input_.Close()) return true;
    if (compiler_) compiler_->Error(kMsgUnreadable);
    return false;
}

// The rule actions store the token's node in value_ through SetValue, and Lex moves it to the
// caller. The end of input (token 0) drops any leftover node.
int KoCLexer::Lex(std::unique_ptr<KoYYSTYPE>& value) {
    value.reset();
    if (failed_ || !scanner_) return 0;
    // After too many errors the rest of the input is not read.
    if (compiler_ && compiler_->Stopped()) {
        endOfInput_ = true;
        return 0;
    }
    int token = 0;
    try {
        token = narvclex(scanner_);
    } catch (const KoLexerFatalError& e) {
        // failed_ makes every later call return 0 without touching the scanner again.
        failed_ = true;
        endOfInput_ = true;
        value_.reset();
        if (compiler_) compiler_->ErrorAt(line_, column_, e.what(), kMsgNoMemory);
        return 0;
    }
    value = std::move(value_);
    if (token == 0) value.reset();
    // Code on a line that no line marker of the assembler text can name:
    // said once, at that line.
    if (token != 0 && line_ > KoCodeGen::kMaxMarkedLine && !pastMarkedLines_ && compiler_ &&
        compiler_->CodeGen() && compiler_->CodeGen()->IsOpen()) {
        pastMarkedLines_ = true;
        compiler_->WarningAt(line_, 0, nullptr, kMsgLineNotMarked);
    }
    return token;
}

void KoCLexer::Bound(size_t len) {
    if (len > kTokenLimit) throw KoLexerFatalError("Token too long");
}

void KoCLexer::SetValue(std::unique_ptr<KoYYSTYPE> node) {
    value_ = std::move(node);
}

void KoCLexer::Count(const char* text, size_t len) {
    for (size_t i = 0; i < len; ++i) {
        if (text[i] == '\n') {
            // The line count stops at INT32_MAX, and a line feed puts the column back to 0.
            if (line_ < INT32_MAX) ++line_;
            column_ = 0;
        } else {
            column_ = AdvanceColumn(column_, text[i]);
        }
    }
}

int KoCLexer::Token(const char* text, size_t len, int code) {
    return TokenKind(text, len, code, code);
}

// The node is created after Count, so its position is where the token ends rather than where it
// starts.
int KoCLexer::TokenKind(const char* text, size_t len, int code, int kind) {
    Count(text, len);
    SetValue(std::make_unique<KoYYSTYPE>(compiler_, line_, column_, kind));
    return code;
}

int KoCLexer::OpenBrace(const char* text, size_t len) {
    // The scope opens as soon as the brace is read, before the parser sees it, so later
    // identifiers are looked up in the new block.
    if (symTable_) symTable_->OpenBlock();
    return Token(text, len, '{');
}

int KoCLexer::CloseBrace(const char* text, size_t len) {
    if (symTable_) symTable_->CloseBlock();
    return Token(text, len, '}');
}

int KoCLexer::Identifier(const char* text, size_t len) {
    Bound(len);
    Count(text, len);
    const std::string_view name(text, len);
    // A name known as a typedef in the current scope becomes a type-name token carrying the type;
    // any other name becomes an identifier token.
    KoVarItem* type = symTable_ ? symTable_->FindTypedef(name) : nullptr;
    if (type) {
        SetValue(std::make_unique<KoYYSTYPE>(compiler_, line_, column_, type, false));
        return KC_TYPE_NAME;
    }
    SetValue(std::make_unique<KoYYSTYPE>(compiler_, line_, column_, name, kTokIdentifier));
    return KC_IDENTIFIER;
}

int KoCLexer::Number(const char* text, size_t len) {
    Bound(len);
    Count(text, len);
    uint32_t value = 0;
    uint32_t typeWord = 0;
    KoNumberValue(std::string_view(text, len), value, typeWord);
    SetValue(std::make_unique<KoYYSTYPE>(compiler_, line_, column_, value, typeWord));
    return KC_CONSTANT;
}

// The error is reported, and the value is still read from the digits after the leading 0 up to the
// first 8 or 9. For example, "0128" reads "12" in octal, giving 10.
int KoCLexer::BadOctal(const char* text, size_t len) {
    Bound(len);
    Count(text, len);
    const std::string token(text, len);
    KoYYSTYPE at(compiler_, line_, column_, kKindEmpty);
    at.ErrorText(token.c_str(), kMsgBadOctal);
    const uint32_t value = ConvertDigits(std::string_view(text, len).substr(1), 8);
    SetValue(std::make_unique<KoYYSTYPE>(compiler_, line_, column_, value, KoTypeOfValue(value)));
    return KC_CONSTANT;
}

int KoCLexer::CharConstant(const char* text, size_t len) {
    Bound(len);
    const int32_t startColumn = column_;
    const int32_t startLine = line_;
    Count(text, len);
    const std::string token(text, len);
    // Columns of each character of the constant, counted from its start.
    auto columnOf = [&](size_t index) {
        int32_t col = startColumn;
        for (size_t i = 0; i <= index && i < len; ++i)
            col = AdvanceColumn(col, text[i]);
        return col;
    };
    auto badEscape = [&](size_t index) {
        KoYYSTYPE at(compiler_, startLine, columnOf(index), kKindEmpty);
        at.ErrorText(token.c_str(), kMsgBadEscape);
    };

    uint32_t packed = 0;
    int elements = 0;
    uint32_t single = 0;  // the value of a constant of one element
    bool tooLong = false;
    // Each element shifts the packed value left by 8 bits, so 'ab' packs to 0x6162. The fifth
    // element reports the error and stops the loop, but it is still shifted in, which pushes the
    // first byte out of the 32 bits.
    auto add = [&](uint32_t byteValue, bool plain) {
        ++elements;
        if (elements == 5) {
            tooLong = true;
            KoYYSTYPE at(compiler_, line_, column_, kKindEmpty);
            at.ErrorText(token.c_str(), kMsgCharTooLong);
        }
        packed = (packed << 8) | (byteValue & 0xFF);
        if (elements == 1) {
            // A lone plain character keeps its sign; a lone escape its value.
            single = plain ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byteValue)))
                           : byteValue;
        }
    };

    const size_t end = len - 1;  // index of the closing quote
    size_t i = 1;
    while (i < end && !tooLong) {
        char c = text[i];
        if (c != '\\') {
            add(static_cast<unsigned char>(c), true);
            ++i;
            continue;
        }
        const size_t behind = i + 1;  // the character behind the backslash
        char e = text[behind];
        int simple = KoSimpleEscape(e);
        if (simple >= 0) {
            add(uint32_t(simple), false);
            i = behind + 1;
        } else if (e == 'x' || e == 'X') {
            size_t j = behind + 1;
            uint32_t v = 0;
            int digits = 0;
            while (j < end && digits < 2 && HexDigit(text[j]) >= 0) {
                v = v * 16 + uint32_t(HexDigit(text[j]));
                ++j;
                ++digits;
            }
            // A \x with no hexadecimal digit is reported at the character after the x and counts
            // as 0.
            if (digits == 0) badEscape(behind + 1);
            add(v, false);
            i = j;
        } else if (e >= '0' && e <= '7') {
            size_t j = behind;
            uint32_t v = 0;
            int digits = 0;
            // Reads at most three octal digits, so \101 is 65 and a following digit starts a new
            // element.
            while (j < end && digits < 3 && text[j] >= '0' && text[j] <= '7') {
                v = v * 8 + uint32_t(text[j] - '0');
                ++j;
                ++digits;
            }
            add(v, false);
            i = j;
        } else {
            // The escape counts 0; the character is then read as a plain one.
            badEscape(behind);
            add(0, false);
            // The character after the backslash is read again as a plain element. For example,
            // '\q' becomes 0 then 'q', which packs to 0x71.
            i = behind;
        }
    }
    // An empty constant has no elements, so it takes the packed value 0.
    const uint32_t value = elements == 1 ? single : packed;
    SetValue(std::make_unique<KoYYSTYPE>(compiler_, line_, column_, value, kTypeInt));
    return KC_CONSTANT;
}

int KoCLexer::AsmString(const char* text, size_t len) {
    Bound(len);
    Count(text, len);
    SetValue(std::make_unique<KoYYSTYPE>(compiler_, line_, column_, std::string_view(text, len), kTokString));
    return KC_STRING_LITERAL;
}

// The result keeps both quotes and holds the escapes resolved to raw bytes.
int KoCLexer::StringConstant(const char* text, size_t len) {
    Bound(len);
    Count(text, len);
    std::string out;
    out.reserve(len);
    out += '"';
    const size_t end = len - 1;
    size_t i = 1;
    while (i < end) {
        if (text[i] != '\\') {
            out += text[i++];
            continue;
        }
        const char e = text[i + 1];
        const int simple = KoSimpleEscape(e);
        if (simple >= 0) {
            out += static_cast<char>(simple);
            i += 2;
        } else if ((e == 'x' || e == 'X') && i + 2 < end && HexDigit(text[i + 2]) >= 0) {
            // One or two hexadecimal digits, as in a character constant.
            unsigned v = 0;
            size_t j = i + 2;
            // At most two digits are read, so "\x414" gives 'A' followed by '4'.
            for (int digits = 0; j < end && digits < 2 && HexDigit(text[j]) >= 0; ++j, ++digits)
                v = v * 16 + unsigned(HexDigit(text[j]));
            out += static_cast<char>(v);
            i = j;
        } else if (e >= '0' && e <= '7') {
            // One to three octal digits.
            unsigned v = 0;
            size_t j = i + 1;
            for (int digits = 0; j < end && digits < 3 && text[j] >= '0' && text[j] <= '7'; ++j, ++digits)
                v = v * 8 + unsigned(text[j] - '0');
            // Only the low byte is kept, so \777 (511) becomes 0xFF.
            out += static_cast<char>(v & 0xFF);
            i = j;
        } else {
            out += '\\';  // any other escape keeps the backslash and drops the character
            i += 2;
        }
    }
    out += '"';
    SetValue(std::make_unique<KoYYSTYPE>(compiler_, line_, column_, std::string_view(out), kTokString));
    return KC_STRING_LITERAL;
}

void KoCLexer::LineDirective(const char* text, size_t len) {
    Bound(len);
    // "#line", one separator, the number, and optionally a blank and the name.
    const std::string_view rest = std::string_view(text, len).substr(6);
    size_t i = 0;
    int64_t number = 0;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
        number = number * 10 + (rest[i] - '0');
        if (number > 0x7FFFFFFF) number = 0x7FFFFFFF;
        ++i;
    }
    std::string name;
    bool haveName = false;
    if (i < rest.size() && rest[i] == ' ') {
        std::string_view piece = rest.substr(i + 1);
        if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') {
            // A quoted name is taken whole, its escapes resolved.
            for (size_t k = 1; k + 1 < piece.size(); ++k) {
                // A backslash is dropped and the character after it is kept, so \" becomes ".
                if (piece[k] == '\\' && k + 2 < piece.size()) ++k;
                name += piece[k];
            }
        } else {
            // An unquoted name is taken exactly as written, up to the end of the directive.
            name.assign(piece.data(), piece.size());
        }
        haveName = true;
    }
    // The lexer's own line_ is not changed here; only the compiler is told the new line and file.
    if (compiler_) {
        compiler_->Line(static_cast<int>(number));
        if (haveName) compiler_->File(name.c_str());
    }
}

void KoCLexer::Invalid(const char* text, size_t len) {
    std::string character(text, len);
    // The error is placed before the character, and Count then moves past it.
    KoYYSTYPE at(compiler_, line_, column_, kKindEmpty);
    at.ErrorText(character.c_str(), kMsgInvalidChar);
    // The dropped character still takes its place on the line.
    Count(text, len);
}
