// The scanner's fatal errors become an exception that fails the compilation
// instead of ending the process.
#pragma once

#include <stdexcept>
#include <string>

class KoLexerFatalError : public std::runtime_error {
public:
    explicit KoLexerFatalError(const std::string& text) : std::runtime_error(text) {}
};

[[noreturn]] void KoLexerFatal(const char* text);
