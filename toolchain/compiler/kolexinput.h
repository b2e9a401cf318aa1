// The lexer's input: a file or a text in memory, delivered in chunks with CR LF
// and lone CR turned into LF and a leading UTF-8 byte-order mark skipped.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class KoLexInput {
public:
    KoLexInput() {}
    KoLexInput(const KoLexInput&) = delete;
    KoLexInput& operator=(const KoLexInput&) = delete;
    ~KoLexInput() { Close(); }

    // Opens a file for reading; false when it cannot be opened.
    bool OpenFile(const char* name);
    // Reads from a copy of `text`.
    void OpenText(std::string_view text);
    // Closes the input; false when a read error occurred on the file.
    bool Close();
    bool IsOpen() const { return file_ != nullptr || textOpen_; }

    // Fills `buf` with up to `max` bytes; 0 at the end of the input.
    size_t Read(char* buf, size_t max);

private:
    int Raw();   // next byte of the source or EOF
    int Next();  // the same behind a skipped byte-order mark

    FILE* file_ = nullptr;
    bool textOpen_ = false;
    std::string text_;
    size_t pos_ = 0;
    bool started_ = false;
    bool afterCr_ = false;
    std::string held_;
    size_t heldPos_ = 0;
};
