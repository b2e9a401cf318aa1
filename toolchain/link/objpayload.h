// Building and taking apart frame payloads: little-endian numbers and counted
// strings (16-bit length, then the characters, no terminator).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Appends payload fields to a byte string.
class KoPayloadWriter {
public:
    KoPayloadWriter& U16(uint32_t v) {
        bytes_ += static_cast<char>(v & 0xFF);
        bytes_ += static_cast<char>((v >> 8) & 0xFF);
        return *this;
    }
    KoPayloadWriter& U32(uint32_t v) {
        U16(v & 0xFFFF);
        return U16(v >> 16);
    }
    // The length is the character count modulo 65536, and as many characters follow.
    KoPayloadWriter& Str(std::string_view s) {
        const size_t n = s.size() & 0xFFFF;
        U16(static_cast<uint32_t>(n));
        bytes_.append(s.data(), n);
        return *this;
    }
    KoPayloadWriter& Bytes(const unsigned char* p, size_t n) {
        if (p && n) bytes_.append(reinterpret_cast<const char*>(p), n);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads payload fields in order. A field that runs past the end of the
// payload reads as far as bytes remain (missing bytes as 0) and clears ok().
class KoPayloadReader {
public:
    KoPayloadReader(const unsigned char* p, size_t n) : p_(p), n_(p ? n : 0) {}

    uint16_t U16() {
        const uint32_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    uint8_t U8() { return static_cast<uint8_t>(Byte()); }
    std::string Str() { return Chars(U16()); }
    // Up to `n` characters, fewer when the payload ends first.
    std::string Chars(size_t n) {
        if (n > n_ - pos_) {
            n = n_ - pos_;
            ok_ = false;
        }
        if (n == 0) return {};
        std::string s(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += n;
        return s;
    }
    size_t remaining() const { return n_ - pos_; }
    bool ok() const { return ok_; }

private:
    uint32_t Byte() {
        if (pos_ >= n_) {
            ok_ = false;
            return 0;
        }
        return p_[pos_++];
    }

    const unsigned char* p_;
    size_t n_;
    size_t pos_ = 0;
    bool ok_ = true;
};
