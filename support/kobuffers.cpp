/*
 * Owned heap buffers whose reserve frees the old storage before allocating, so a failed or
 * negative request leaves data null and size 0. The destructor frees whatever storage remains.
 */
#include "support/kobuffers.h"

#include <cstddef>
#include <new>

KoCharBuffer::~KoCharBuffer() {
    delete[] data;
}

bool KoCharBuffer::reserve(int n) {
    delete[] data;
    data = nullptr;
    size = 0;
    // n below 0 fails; n of 0 succeeds with no storage.
    if (n <= 0) return n == 0;
    data = new (std::nothrow) char[static_cast<size_t>(n)];
    if (!data) return false;
    data[0] = 0;
    size = n;
    return true;
}

KoByteBuffer::~KoByteBuffer() {
    delete[] data;
}

bool KoByteBuffer::reserve(int n) {
    delete[] data;
    data = nullptr;
    size = 0;
    if (n <= 0) return n == 0;
    data = new (std::nothrow) uint8_t[static_cast<size_t>(n)];
    if (!data) return false;
    size = n;
    return true;
}
