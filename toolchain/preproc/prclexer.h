// The preprocessor's scanner: reads the input files and macro expansions
// through a stack of buffers, writes ordinary text and hands the directive
// parser the tokens of directives and macro calls.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/kooutputfile.h"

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

    // The output file: written beside its target and committed by the
    // preprocessor at the end of the run.
    KoOutputFile& Output() {
        Flush();
        return out_;
    }
    // Text is collected here and handed to the file in large pieces.
    void Write(const char* text, size_t n) {
        if (n > kPendingSize - pendingUsed_) {
            Flush();
            if (n > kPendingSize) {
                Emit(text, n);
                return;
            }
        }
        if (n == 1) {
            pending_[pendingUsed_++] = *text;  // the most frequent case
            return;
        }
        if (n == 0) return;  // an empty text may come without a buffer
        std::memcpy(pending_ + pendingUsed_, text, n);
        pendingUsed_ += n;
    }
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

    // Counts one replacement of `bytes` for the physical source line it
    // comes from (text that an expansion put back into the input belongs to
    // the line of the call); a macro expansion counts against the line's
    // expansions too. 0 when it may be written, 1 when the line reached its
    // bound just now, 2 when it had before. Once one line of the run has
    // reached its bound the run has failed, and every later line gets the
    // small bound: an endless macro in a file that includes itself then
    // costs little more than its text at each level. `work` is what the
    // replacement costs beyond writing it: the text put back to be read
    // again, the arguments read for a macro call, the words of a token list.
    // The work of the whole run is bounded too, and after the first refusal
    // the rest of the run may spend no more than one line may: the call or
    // name that reaches that bound is refused like a line's, and the run
    // ends (RunSpent).
    int CountExpansion(size_t bytes, bool macroCall, size_t work);
    // Whether the run's expansions have reached their bound.
    bool RunSpent() const { return runSpent_; }
    // Whether the current line has reached its bound: its names are then
    // no longer looked up.
    bool ExpansionRefused();
    // The physical line that replacements count against.
    int32_t ExpansionLine() const;

    // A double quote in text that starts no string literal: two such quotes
    // pair up (a literal continued by a backslash and a newline); one left
    // at the end of the file is reported where it stands.
    void LoneQuote();
    // A comment "/*" without its end (the matched text runs to the end of
    // the file): reported at the line where it begins.
    void UnclosedComment(const char* text, size_t n);
    // At the end of each input file: reports a quote left open.
    void EndOfFile();
    // True once the end of all input was answered to the parser.
    bool AtEnd() const { return atEnd_; }

    KoPrcParser* parser = nullptr;
    KoPreprocessor* prc = nullptr;
    void* scanner = nullptr;
    // Input files on the scanner's buffer stack.
    size_t files = 0;

    static constexpr size_t kMaxExpansionsPerLine = 1000;
    static constexpr size_t kMaxExpansionBytesPerLine = 1u << 20;
    static constexpr size_t kMaxExpansionsAfterRefusal = 16;
    static constexpr size_t kMaxExpansionBytesAfterRefusal = 1u << 16;

    // What one run may write (the output) and spend on expansions (their
    // text and the arguments of macro calls): far more than any project's
    // source, little enough that a source that multiplies itself ends in
    // a moment.
    static constexpr uint64_t kMaxOutputBytes = uint64_t{64} << 20;
    static constexpr uint64_t kMaxRunExpansionWork = uint64_t{32} << 20;

    // Macro calls expanded in this run, for the bound's tests.
    size_t ExpansionCalls() const { return calls_; }
    // Bytes handed to the output, and the expansions' work, in this run.
    uint64_t OutputBytes() const { return written_; }
    uint64_t ExpansionWork() const { return spent_; }
    // True once the output reached its bound (reported, the run ended).
    bool OutputFull() const { return outputFull_; }

private:
    // What one input file's replacements have spent, and where the text put
    // back by expansions ends.
    struct FileState {
        // The unread text of the file behind all text put back, as a distance
        // from the end of the buffer; reading nearer the end is reading the
        // file itself. -1 (the largest value): nothing was put back.
        size_t fileTextFromEnd = static_cast<size_t>(-1);
        int32_t line = -1;  // the physical line being counted
        size_t count = 0;
        size_t bytes = 0;
        bool refused = false;
        int32_t quoteLine = -1;  // line of a lone double quote still open
    };
    // The distance of the reading position from the end of the buffer.
    size_t ReadDistanceFromEnd() const;
    // The current file's state, its counts moved to the physical line
    // being read when the file's own text is read.
    FileState& Current();

    void Flush() {
        if (pendingUsed_ == 0) return;
        Emit(pending_, pendingUsed_);
        pendingUsed_ = 0;
    }
    // Hands text to the file within the output's bound; the text that passes
    // it is dropped, reported once, and ends the run.
    void Emit(const char* text, size_t n);

    static constexpr size_t kPendingSize = 1u << 16;
    KoOutputFile out_;
    char pending_[kPendingSize];
    size_t pendingUsed_ = 0;
    std::vector<FileState> fileStates_;
    size_t calls_ = 0;
    uint64_t written_ = 0;
    uint64_t spent_ = 0;
    uint64_t spentAtRefusal_ = 0;  // the work spent when the first line was refused
    bool outputFull_ = false;
    bool runSpent_ = false;
    bool refusedOnce_ = false;
    bool atEnd_ = false;
};
