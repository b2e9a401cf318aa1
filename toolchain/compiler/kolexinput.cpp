// Chunked reading with line ends made uniform.
#include "toolchain/compiler/kolexinput.h"

bool KoLexInput::OpenFile(const char* name) {
    Close();
    if (!name || !*name) return false;
    file_ = std::fopen(name, "rb");
    return file_ != nullptr;
}

void KoLexInput::OpenText(std::string_view text) {
    Close();
    text_.assign(text.data(), text.size());
    pos_ = 0;
    textOpen_ = true;
}

bool KoLexInput::Close() {
    bool ok = true;
    if (file_) {
        ok = std::ferror(file_) == 0;
        std::fclose(file_);
        file_ = nullptr;
    }
    textOpen_ = false;
    text_.clear();
    pos_ = 0;
    started_ = false;
    afterCr_ = false;
    held_.clear();
    heldPos_ = 0;
    return ok;
}

int KoLexInput::Raw() {
    if (file_) return std::fgetc(file_);
    if (textOpen_ && pos_ < text_.size()) return static_cast<unsigned char>(text_[pos_++]);
    return EOF;
}

int KoLexInput::Next() {
    if (!started_) {
        started_ = true;
        // A UTF-8 byte-order mark at the very start is skipped.
        for (int i = 0; i < 3; ++i) {
            int c = Raw();
            if (c == EOF) break;
            held_ += static_cast<char>(c);
        }
        if (held_ == "\xEF\xBB\xBF") held_.clear();
    }
    if (heldPos_ < held_.size()) return static_cast<unsigned char>(held_[heldPos_++]);
    return Raw();
}

size_t KoLexInput::Read(char* buf, size_t max) {
    if (!IsOpen()) return 0;
    size_t n = 0;
    while (n < max) {
        int c = Next();
        if (c == EOF) break;
        if (c == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        buf[n++] = afterCr_ ? '\n' : static_cast<char>(c);
    }
    return n;
}
