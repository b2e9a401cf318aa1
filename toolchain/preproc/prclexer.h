// The preprocessor's scanner: reads the input files and macro expansions
// through a stack of buffers, writes ordinary text and hands the directive
// parser the tokens of directives and macro calls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class KoPreprocessor;
class KoPrcParser;

// Scanner states; each has a line-start variant inside the scanner.
enum KoPrcState {
    kLineStart,
    kText,
    kKeyword,
    kOperands,
    kMacroParams,
    kCallArgs,
    kBodyCallArgs,
    kDefineName,
    kDefineGap,
    kMacroGap,
    kTokenList,
    kMacroBody,
    kAfterLineComment,
    kAfterInnerComment,
    kSkip,
    kSkipRest,
};

class KoPrcLexer {
public:
    KoPrcLexer();
    ~KoPrcLexer();
    KoPrcLexer(const KoPrcLexer&) = delete;
    KoPrcLexer& operator=(const KoPrcLexer&) = delete;

    // Connects the scanner; false when either is missing or it cannot start.
    bool create(KoPrcParser* parser, KoPreprocessor* prc);

    // Creates the output file; false when it cannot be created.
    bool OpenOutput(const std::string& name);
    // Closes the output; false when a write or the close failed.
    bool CloseOutput();
    bool HasOutput() const { return out_ != nullptr; }
    void Write(const char* text, size_t n);
    void Write(const std::string& text) { Write(text.data(), text.size()); }

    // Reads `content` next as a new file: line 1, state LineStart.
    void PushFile(const std::string& content);
    // Drops the current file and resumes the one below; false when none.
    bool PopFile();
    // Reads `text` next, before the rest of the current input and as one
    // input with it.
    void PushText(const std::string& text);
    // Files on the buffer stack.
    size_t FileDepth() const { return files; }

    int32_t LineNo() const;
    void SetLineNo(int32_t line);
    KoPrcState State() const;
    void SetState(KoPrcState state);

    // Writes a plain line marker or listing prefix when one is due.
    void Srcinfo();

    // The next token for the parser; 0 at the end of all input.
    int Lex(void* value);

    // Counts one expansion of `bytes` on the current line: 0 when it may be
    // read, 1 when the line reached the bound just now, 2 when it had before.
    int CountExpansion(size_t bytes);

    KoPrcParser* parser = nullptr;
    KoPreprocessor* prc = nullptr;
    void* scanner = nullptr;
    // Input files on the scanner's buffer stack.
    size_t files = 0;

    static constexpr size_t kMaxExpansionsPerLine = 1000;
    static constexpr size_t kMaxExpansionBytesPerLine = 1u << 20;

private:
    void Flush();

    std::FILE* out_ = nullptr;
    std::string outBuf_;
    bool outFailed_ = false;
    int32_t expandLine_ = -1;
    size_t expandDepth_ = 0;
    size_t expandCount_ = 0;
    size_t expandBytes_ = 0;
    bool expandRefused_ = false;
};
