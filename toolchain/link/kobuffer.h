// The growing byte buffer of the download-image tools: bytes are appended at a
// write end, taken out by a read cursor, and the storage grows in steps.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

#include "support/koexport.h"

class KO_EXPORT KoBuffer {
public:
    // An empty buffer without storage and with growth step 0.
    KoBuffer() {}
    // Allocates exactly `size` bytes, then grows in steps of `delta`.
    KoBuffer(uint32_t size, uint32_t delta);
    // An empty buffer that then takes a copy of `other` (see operator=).
    KoBuffer(const KoBuffer& other);
    ~KoBuffer();

    // Copies all stored bytes of `other` (from its start, whatever its read
    // cursor) with the read cursor at the start, and takes its growth step.
    KoBuffer& operator=(const KoBuffer& other);

    // With 0, empties the buffer and keeps the storage; otherwise makes room for
    // `n` more bytes behind the write end. Throws KoError with message 501 when
    // no storage can be had; the buffer is then empty without storage.
    void Alloc(uint32_t n);
    // Appends `n` bytes read from `in`; false, with the write end unchanged,
    // when the stream is in an error or end state afterwards (or `n` is negative).
    bool Read(std::istream& in, int32_t n);
    // Writes the bytes from the read cursor to the write end; on success the
    // read cursor moves to the write end, otherwise the result is false.
    bool Write(std::ostream& out);

    // Stored bytes and bytes not yet taken out.
    uint32_t Used() const { return static_cast<uint32_t>(writeEnd - storage); }
    uint32_t Unread() const { return static_cast<uint32_t>(writeEnd - readCursor); }

    uint8_t* storage = nullptr;     // owned; null when nothing is allocated
    uint8_t* writeEnd = nullptr;    // one past the last stored byte
    uint8_t* readCursor = nullptr;  // next byte to be taken out
    uint32_t capacity = 0;          // bytes allocated
    uint32_t growthStep = 0;        // granularity of growth; 0 grows by what is asked

private:
    void Release();
};
