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

    // Opens a regular file for reading; false when it cannot be opened, when
    // its name is beyond the path limit, or when it is a device, a pipe or a
    // folder (which could block or never end).
    bool OpenFile(const char* name);
    // Reads from a copy of `text`.
    void OpenText(std::string_view text);
    // Closes the input; false when a read error occurred on the file.
    bool Close();
    bool IsOpen() const { return file_ != nullptr || textOpen_; }

    // Fills `buf` with up to `max` bytes; 0 at the end of the input.
    size_t Read(char* buf, size_t max);

private:
    // Reads the next block of the file into the chunk; false at its end.
    bool Fill();

    static constexpr size_t kBlock = 65536;

    FILE* file_ = nullptr;
    bool textOpen_ = false;
    bool textGiven_ = false;  // the text was handed out as the one chunk
    std::string chunk_;       // the bytes read and not yet delivered
    size_t pos_ = 0;          // the next byte of the chunk
    bool started_ = false;
    bool afterCr_ = false;
};
