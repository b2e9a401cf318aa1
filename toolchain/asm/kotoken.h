// The assembler's lexer: cuts assembler text (and the values of an
// instruction list) into names, numbers, symbols, strings and pragmas.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "support/xlog.h"

class KoToken : public XLog {
public:
    // Token kinds.
    enum Typ : int { Eof = 0, Name = 1, Number = 2, Symbol = 3, String = 4, Pragma = 5 };

    // A lexer without a stream.
    KoToken();
    // Reads `stream`; with `own` the lexer destroys it.
    KoToken(std::istream* stream, bool own);
    // Reads `text` through a string stream of its own.
    explicit KoToken(const char* text);
    explicit KoToken(const std::string& text);
    ~KoToken();
    KoToken(const KoToken&) = delete;
    KoToken& operator=(const KoToken&) = delete;

    // Starts over on `stream` (line and column 0, at line start, no comment
    // target); destroys the previous stream when it was owned. True when a
    // stream was given and is in a good state.
    bool SetStream(std::istream* stream, bool own);

    // Reads `text` next; the unread rest of the current input is dropped.
    // Line, column and line-start state carry on. True when the input is good.
    bool SetText(const char* text);

    // Reads the next token into `text` and returns its kind. Throws KoError
    // with message 101 for an invalid character, 102 without a stream.
    Typ Next(std::string& text);

    // Decodes escape sequences in place; a null text is left alone.
    static void DecodeEscapes(char* text);
    static void DecodeEscapes(std::string& text);

    // True after set-up and after a line end token.
    bool AtLineStart() const { return atLineStart_; }

    int32_t line = 0;    // line ends read since set-up
    int32_t column = 0;  // characters read on the current line
    // Receives the text of a comment that follows a name, number, string or
    // character constant; none when null.
    std::string* commentTarget = nullptr;

private:
    static constexpr int kEnd = -1;  // the end of input as a character

    void Reset();
    void DropStream();
    // The next character without taking it; a CR before an LF is dropped and a
    // lone CR reads as an LF. kEnd at the end of input.
    int Peek();
    // Takes the character that Peek returned and counts it.
    void Take();
    // The stream's buffer's next character; a read error marks the stream bad
    // and reads as the end of input.
    int Fetch();
    [[noreturn]] void Raise(uint16_t code, const std::string& extra);
    [[noreturn]] void InvalidCharacter(int c);
    Typ EmitWord(int first, std::string& buffer, std::string& text);

    char sign_ = 0;  // the character of the last invalid-character error
    uint16_t errorCode_ = 101;
    std::istream* stream_ = nullptr;
    std::streambuf* buffer_ = nullptr;     // the stream's buffer, read directly
    std::unique_ptr<std::istream> owned_;  // set when the lexer owns `stream_`
    bool atEnd_ = true;                    // the end of input (or a read error) was met
    bool atLineStart_ = true;
    bool crPending_ = false;  // a lone CR was taken from the stream but not yet read
};
