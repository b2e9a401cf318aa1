// Fixed-size character and byte work areas of the tools.
#pragma once

#include <cstdint>

#include "support/koexport.h"

// A character buffer; with storage it starts as an empty string.
class KO_EXPORT KoCharBuffer {
public:
    KoCharBuffer() {}
    explicit KoCharBuffer(int n) { reserve(n); }
    ~KoCharBuffer();
    KoCharBuffer(const KoCharBuffer&) = delete;
    KoCharBuffer& operator=(const KoCharBuffer&) = delete;

    // Drops the old storage and allocates `n` characters (none for 0);
    // false, with no storage, when the allocation fails.
    bool reserve(int n);

    char* data = nullptr;  // owned; null exactly when size is 0
    int32_t size = 0;
};

// A byte buffer; its content is undefined after allocation.
class KO_EXPORT KoByteBuffer {
public:
    KoByteBuffer() {}
    explicit KoByteBuffer(int n) { reserve(n); }
    ~KoByteBuffer();
    KoByteBuffer(const KoByteBuffer&) = delete;
    KoByteBuffer& operator=(const KoByteBuffer&) = delete;

    // Drops the old storage and allocates `n` bytes (none for 0);
    // false, with no storage, when the allocation fails.
    bool reserve(int n);

    uint8_t* data = nullptr;  // owned; null exactly when size is 0
    int32_t size = 0;
};
