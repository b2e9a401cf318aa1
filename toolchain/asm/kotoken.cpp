#include "toolchain/asm/kotoken.h"

#include <array>
#include <new>
#include <sstream>

#include "support/koerror.h"
#include "support/messages.h"

namespace {

// Character classes.
enum : uint8_t {
    kOther,      // characters the language does not use
    kBlank,      // TAB and blank
    kAtScore,    // "@" and "_"
    kUpper,      // "A" to "Z"
    kLower,      // "a" to "z"
    kDigit,      // "0" to "9"
    kPeriod,     // "."
    kLineEnd,    // line feed and the end of input
    kOperator,   // * + , - / : [ ]
    kBackslash,  // "\"
    kSemicolon,  // ";"
    kHash,       // "#"
    kDollar,     // "$" and "%"
    kQuote,      // "'"
    kDquote,     // the double quote
    kClassCount
};

constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> table{};  // every byte kOther at first, 255 included
    table['\t'] = kBlank;
    table[' '] = kBlank;
    table['@'] = kAtScore;
    table['_'] = kAtScore;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = kUpper;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = kLower;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = kDigit;
    table['.'] = kPeriod;
    table['\n'] = kLineEnd;
    for (char c : {'*', '+', ',', '-', '/', ':', '[', ']'})
        table[static_cast<uint8_t>(c)] = kOperator;
    table['\\'] = kBackslash;
    table[';'] = kSemicolon;
    table['#'] = kHash;
    table['$'] = kDollar;
    table['%'] = kDollar;
    table['\''] = kQuote;
    table['"'] = kDquote;
    return table;
}

constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

// Transition cells: the next state, kStore when the character is kept in the
// token's text, kErr for an invalid character. States 5, 7, 20 and 22 deliver
// a token without taking the current character.
constexpr uint16_t kStore = 0x100;
constexpr uint16_t kErr = 0xFF;
constexpr uint16_t E = kErr;
constexpr uint16_t S(int state) {
    return static_cast<uint16_t>(state | kStore);
}

constexpr int kStateCount = 22;

// Rows: state; columns: character class (see the enum above).
constexpr uint16_t kTransitions[kStateCount][kClassCount] = {
    /* 0  start          */ {E, S(8), S(3), S(3), S(3), S(3), 21, S(6), S(10), 1, 2, 3, E, 14, 17},
    /* 1  \ at start     */ {E, 1, E, E, E, E, E, 0, E, E, E, E, E, E, E},
    /* 2  comment        */ {2, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 2, 2, 2, 2},
    /* 3  name, number   */ {E, 12, S(3), S(3), S(3), S(3), S(3), 5, 5, 4, 13, 5, S(3), 5, 5},
    /* 4  \ in a name    */ {E, 4, E, E, E, E, E, 3, E, E, E, E, E, E, E},
    /* 5  emits a word   */ {E, E, E, E, E, E, E, E, E, E, E, E, E, E, E},
    // After a line end every character ends the line, so that a bad first
    // character of the next line cannot take the line end with it.
    /* 6  line end       */ {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
    /* 7  emits a symbol */ {E, E, E, E, E, E, E, E, E, E, E, E, E, E, E},
    /* 8  blanks         */ {E, 8, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, E, 7, 7},
    /* 9  (unused)       */ {E, 9, E, E, E, E, E, 8, E, E, E, E, E, E, E},
    /* 10 operator       */ {E, 10, 7, 7, 7, 7, 7, 7, 7, 11, 7, 7, E, 7, 7},
    /* 11 \ after op     */ {E, 11, E, E, E, E, E, 10, E, E, E, E, E, E, E},
    /* 12 blanks after w */ {E, 12, 5, 5, 5, 5, 5, 5, 5, 5, 13, 5, E, 5, 5},
    /* 13 comment after w*/ {13, 13, 13, 13, 13, 13, 13, 5, 13, 13, 13, 13, 13, 13, 13},
    /* 14 after '        */
    {S(15), S(15), S(15), S(15), S(15), S(15), S(15), E, S(15), S(14), S(15), S(15), S(15), E, E},
    /* 15 char in '..'   */ {E, E, E, E, E, E, E, E, E, E, E, E, E, 16, E},
    /* 16 after '..'     */ {E, 16, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, E, E},
    /* 17 in a string    */
    {S(17), S(17), S(17), S(17), S(17), S(17), S(17), E, S(17), S(18), S(17), S(17), S(17), S(17), 19},
    /* 18 \ in a string  */
    {S(17), S(17), S(17), S(17), S(17), S(17), S(17), E, S(17), S(17), S(17), S(17), S(17), S(17), S(17)},
    /* 19 after string   */ {E, 19, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, E},
    /* 20 emits a string */ {E, E, E, E, E, E, E, E, E, E, E, E, E, E, E},
    /* 21 pragma name    */ {E, 22, E, S(21), S(21), S(21), E, E, 22, E, E, E, E, E, E},
};

uint8_t ClassOf(int c) {
    return c < 0 ? uint8_t{kLineEnd} : kClasses[static_cast<uint8_t>(c)];
}

}  // namespace

KoToken::KoToken() {}

KoToken::KoToken(std::istream* stream, bool own) {
    SetStream(stream, own);
}

KoToken::KoToken(const char* text) {
    SetStream(new std::istringstream(text ? text : ""), true);
}

KoToken::KoToken(const std::string& text) {
    SetStream(new std::istringstream(text), true);
}

KoToken::~KoToken() = default;

void KoToken::Reset() {
    line = 0;
    column = 0;
    atLineStart_ = true;
    crPending_ = false;
    commentTarget = nullptr;
    errorCode_ = kMsgLexInvalidChar;
    sign_ = 0;
}

void KoToken::DropStream() {
    owned_.reset();
    stream_ = nullptr;
    buffer_ = nullptr;
    atEnd_ = true;
}

bool KoToken::SetStream(std::istream* stream, bool own) {
    Reset();
    if (owned_.get() == stream) {
        // The same stream again: keep it alive while the ownership changes.
        if (!own) (void)owned_.release();
    } else {
        DropStream();
        if (own) owned_.reset(stream);
    }
    stream_ = stream;
    buffer_ = stream_ ? stream_->rdbuf() : nullptr;
    atEnd_ = !stream_ || !buffer_ || !stream_->good();
    return stream_ && stream_->good();
}

bool KoToken::SetText(const char* text) {
    const std::string value = text ? text : "";
    crPending_ = false;
    if (auto* own = dynamic_cast<std::istringstream*>(owned_.get())) {
        own->clear();
        own->str(value);
    } else {
        DropStream();
        try {
            owned_ = std::make_unique<std::istringstream>(value);
        } catch (const std::bad_alloc&) {
            Raise(kMsgLexNoMemory, std::string());
        }
        stream_ = owned_.get();
    }
    buffer_ = stream_->rdbuf();
    atEnd_ = !stream_->good();
    return stream_->good();
}

inline int KoToken::Fetch() {
    try {
        const int c = buffer_->sgetc();
        if (c != std::char_traits<char>::eof()) return c;
        // Once the end is seen the stream is not asked again.
        stream_->setstate(std::ios::eofbit);
    } catch (const std::exception&) {
        stream_->setstate(std::ios::badbit);
    }
    atEnd_ = true;
    return std::char_traits<char>::eof();
}

inline int KoToken::Peek() {
    if (crPending_) return '\n';
    if (atEnd_) return kEnd;
    const int c = Fetch();
    if (c == std::char_traits<char>::eof()) return kEnd;
    if (c != '\r') return static_cast<unsigned char>(c);
    // A CR before an LF is dropped; a lone CR ends a line as well.
    buffer_->sbumpc();
    if (Fetch() == '\n') return '\n';
    if (buffer_->sungetc() == std::char_traits<char>::eof()) {
        crPending_ = true;
    } else if (atEnd_) {
        // The CR is back in the buffer: the input goes on with it.
        atEnd_ = false;
        stream_->clear(stream_->rdstate() & ~std::ios::eofbit);
    }
    return '\n';
}

void KoToken::Take() {
    int c = '\n';
    if (crPending_) {
        crPending_ = false;
    } else {
        // Peek has put the character in the buffer.
        c = buffer_->sbumpc();
        if (c == '\r') {
            c = '\n';
            if (Fetch() == '\n') buffer_->sbumpc();
        }
    }
    if (c == '\n') {
        ++line;
        column = 0;
    } else {
        ++column;
    }
}

void KoToken::Raise(uint16_t code, const std::string& extra) {
    errorCode_ = code;
    const std::string message =
        XLog::BuildError(nullptr, -1, 0, code, extra.empty() ? nullptr : extra.c_str());
    sign_ = 0;
    throw KoError(message);
}

void KoToken::InvalidCharacter(int c) {
    // A line end or the end of input is named like its token and stays in the
    // input, so that it still ends the line and is counted once.
    std::string shown;
    if (c == kEnd) {
        shown = "eof";
        sign_ = static_cast<char>(0xFF);
    } else if (c == '\n') {
        shown = "eol";
        sign_ = '\n';
    } else {
        Take();
        sign_ = static_cast<char>(c);
        shown.assign(1, sign_);
    }
    Raise(kMsgLexInvalidChar, "Sign: " + shown);
}

KoToken::Typ KoToken::EmitWord(int first, std::string& buffer, std::string& text) {
    atLineStart_ = false;
    if (first == '#') {
        text = buffer;
        return Number;
    }
    if (first == '\'') {
        DecodeEscapes(buffer);
        const int value = buffer.empty() ? 0 : static_cast<signed char>(buffer[0]);
        text = std::to_string(value);
        return Number;
    }
    text = buffer;
    return Name;
}

KoToken::Typ KoToken::Next(std::string& text) {
    if (!stream_ || !buffer_) Raise(kMsgLexNoStream, std::string());
    int c = Peek();
    if (c == kEnd) {
        text = "eof";
        return Eof;
    }
    int first = c;
    int state = 0;
    bool joined = false;  // a backslash joined this line: its leading blanks are dropped
    std::string buffer;
    for (;;) {
        c = Peek();
        const uint16_t cell = kTransitions[state][ClassOf(c)];
        if (cell == kErr) InvalidCharacter(c);
        const int next = cell & 0xFF;
        switch (next) {
            case 5:
                return EmitWord(first, buffer, text);
            case 7:
                if (first == ' ' || first == '\t') {
                    if (atLineStart_ || joined) {
                        // Blanks at the start of a line give no token.
                        first = c;
                        buffer.clear();
                        state = 0;
                        continue;
                    }
                    text = " ";
                    return Symbol;
                }
                if (first == '\n') {
                    text = "eol";
                    atLineStart_ = true;
                    return Symbol;
                }
                text.assign(1, static_cast<char>(first));
                atLineStart_ = false;
                return Symbol;
            case 20:
                atLineStart_ = false;
                DecodeEscapes(buffer);
                text = buffer;
                return String;
            case 22:
                atLineStart_ = false;
                text = buffer;
                return Pragma;
            default:
                break;
        }
        if (c == kEnd) {
            // The end of input inside a name or after an operator still ends it.
            if (state == 4 || state == 11) {
                state = next;
                continue;
            }
            text = "eof";
            return Eof;
        }
        if (next == 0) {
            // The line end after a comment or a joining backslash.
            if (state == 2 && !atLineStart_) {
                // A comment after a string, pragma or operator: the line still ends here.
                Take();
                text = "eol";
                atLineStart_ = true;
                return Symbol;
            }
            if (commentTarget) commentTarget->clear();
            Take();
            buffer.clear();
            if (state == 1) {
                joined = true;
                first = Peek();
            } else {
                first = c;
            }
            state = 0;
            continue;
        }
        if (next == 2 || next == 13) {
            // A comment runs to the line end, which is looked at next.
            std::string comment;
            while (c != '\n' && c != kEnd) {
                comment += static_cast<char>(c);
                Take();
                c = Peek();
            }
            // A comment inside a line (after a name, number, string, character
            // constant or operator) is the line's comment for the listing.
            if (commentTarget && (next == 13 || !atLineStart_)) *commentTarget = comment;
            state = next;
            continue;
        }
        if (cell & kStore) buffer += c == '\t' ? ' ' : static_cast<char>(c);
        Take();
        state = next;
    }
}

void KoToken::DecodeEscapes(char* text) {
    if (!text) return;
    std::string value(text);
    DecodeEscapes(value);
    std::copy(value.begin(), value.end(), text);
    text[value.size()] = '\0';
}

void KoToken::DecodeEscapes(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char n = text[++i];
        switch (n) {
            case '"':
            case '\'':
            case '?':
            case '\\':
                out += n;
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            default:
                // An unknown escape keeps both characters (a path like bmp\logo.bmp).
                out += c;
                out += n;
                break;
        }
    }
    text = std::move(out);
}
