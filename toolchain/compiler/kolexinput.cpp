// Block-wise reading with line ends made uniform.
#include "toolchain/compiler/kolexinput.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "support/textfile.h"

// The file is checked as a regular file both by name and again through the opened handle, so a
// file replaced between the two checks is still rejected.
bool KoLexInput::OpenFile(const char* name) {
    Close();
    if (!name || !*name || !KoIsRegularFile(name)) return false;
    file_ = std::fopen(name, "rb");
    if (!file_) return false;
    struct stat st {};
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void KoLexInput::OpenText(std::string_view text) {
    Close();
    chunk_.assign(text.data(), text.size());
    textOpen_ = true;
}

// Returns false only when the stream reported an error. Every position and flag is reset, so the
// next input is checked for a byte-order mark again.
bool KoLexInput::Close() {
    bool ok = true;
    if (file_) {
        ok = std::ferror(file_) == 0;
        std::fclose(file_);
        file_ = nullptr;
    }
    textOpen_ = false;
    textGiven_ = false;
    chunk_.clear();
    pos_ = 0;
    started_ = false;
    afterCr_ = false;
    return ok;
}

// Consumed bytes are dropped and a block of up to kBlock bytes is appended. A text in memory is
// handed over only once. Returns whether unread bytes remain.
bool KoLexInput::Fill() {
    chunk_.erase(0, pos_);
    pos_ = 0;
    if (textOpen_) {
        // The whole text is the one chunk.
        if (textGiven_) return !chunk_.empty();
        textGiven_ = true;
    } else if (file_) {
        const size_t have = chunk_.size();
        chunk_.resize(have + kBlock);
        const size_t n = std::fread(chunk_.data() + have, 1, kBlock, file_);
        chunk_.resize(have + n);
    }
    if (!started_) {
        started_ = true;
        // A UTF-8 byte-order mark at the very start is skipped.
        if (chunk_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
    }
    return pos_ < chunk_.size();
}

// A CR LF and a lone CR both become one LF, so "a\r\nb" reads as "a\nb". afterCr_ lasts across
// calls and blocks, so a CR at the end of one block still merges with the LF at the start of the
// next.
size_t KoLexInput::Read(char* buf, size_t max) {
    if (!IsOpen() || (!started_ && !Fill())) return 0;
    size_t n = 0;
    while (n < max) {
        if (pos_ >= chunk_.size() && !Fill()) break;
        const char* p = chunk_.data() + pos_;
        if (afterCr_) {
            afterCr_ = false;
            if (*p == '\n') {  // the LF of a CR LF was delivered with the CR
                ++pos_;
                continue;
            }
        }
        // Copies the run up to the next CR in one step, limited by both the chunk and the space
        // left in buf.
        const size_t avail = std::min(chunk_.size() - pos_, max - n);
        const void* cr = std::memchr(p, '\r', avail);
        const size_t run = cr ? static_cast<size_t>(static_cast<const char*>(cr) - p) : avail;
        std::memcpy(buf + n, p, run);
        n += run;
        pos_ += run;
        if (cr) {
            buf[n++] = '\n';
            ++pos_;
            afterCr_ = true;
        }
    }
    return n;
}
