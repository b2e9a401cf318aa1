/*
 * Manages KoBuffer storage through Alloc, where all growth happens: it reallocates to the bytes in
 * use plus the request rounded up to the growth step, keeping the write end and read cursor at
 * their offsets. Read appends stream bytes behind the write end and grows at most 1 MiB ahead of
 * what has arrived. Write drains the bytes from the read cursor to the write end.
 */
#include "toolchain/link/kobuffer.h"

#include <cstring>
#include <new>

#include "support/koerror.h"
#include "support/messages.h"
#include "support/xlog.h"

namespace {

// Reads of more than this many bytes grow the storage as the bytes arrive, so
// that a damaged length field cannot make the buffer allocate gigabytes.
constexpr uint32_t kReadChunk = 1u << 20;

}  // namespace

// Alloc runs while growthStep is still 0, so the first block is exactly `size` bytes; with `size`
// 0 nothing is allocated.
KoBuffer::KoBuffer(uint32_t size, uint32_t delta) {
    Alloc(size);
    growthStep = delta;
}

KoBuffer::KoBuffer(const KoBuffer& other) {
    *this = other;
}

KoBuffer::~KoBuffer() {
    delete[] storage;
}

void KoBuffer::Release() {
    delete[] storage;
    storage = writeEnd = readCursor = nullptr;
    capacity = 0;
}

KoBuffer& KoBuffer::operator=(const KoBuffer& other) {
    if (&other == this) return *this;
    // Alloc(0) empties the buffer but keeps its storage, and with growthStep 0 any new block is
    // exactly `n` bytes.
    Alloc(0);
    growthStep = 0;
    const uint32_t n = other.Used();
    if (n > 0) {
        Alloc(n);
        std::memcpy(writeEnd, other.storage, n);
        writeEnd += n;
    }
    readCursor = storage;
    growthStep = other.growthStep;
    return *this;
}

void KoBuffer::Alloc(uint32_t n) {
    if (n == 0) {
        writeEnd = readCursor = storage;
        return;
    }
    const uint32_t used = Used();
    if (static_cast<uint64_t>(used) + n <= capacity) return;
    uint64_t request = n;
    // With step 4096, 100 bytes used and n 10, the request rounds up to 4096 and the new size is
    // 4196.
    if (growthStep != 0) request = (request + growthStep - 1) / growthStep * growthStep;
    const uint64_t newSize = used + request;
    // A size beyond 32 bits is handled like a failed allocation, since capacity and offsets are
    // 32-bit.
    uint8_t* fresh = newSize <= UINT32_MAX ? new (std::nothrow) uint8_t[newSize] : nullptr;
    if (!fresh) {
        Release();
        throw KoError(XLog::GetString(kMsgBufferNoMemory));
    }
    // The cursor's offset is taken before the old storage is freed.
    const uint32_t cursor = static_cast<uint32_t>(readCursor - storage);
    if (used > 0) std::memcpy(fresh, storage, used);
    delete[] storage;
    storage = fresh;
    writeEnd = storage + used;
    readCursor = storage + cursor;
    capacity = static_cast<uint32_t>(newSize);
}

bool KoBuffer::Read(std::istream& in, int32_t n) {
    if (n < 0) return false;
    const uint32_t start = Used();
    uint32_t left = static_cast<uint32_t>(n);
    // A read of up to 1 MiB reserves all its room at once; a larger one grows chunk by chunk
    // inside the loop.
    if (left > 0 && left <= kReadChunk) Alloc(left);
    uint32_t done = 0;
    while (left > 0) {
        const uint32_t chunk = left < kReadChunk ? left : kReadChunk;
        Alloc(done + chunk);
        in.read(reinterpret_cast<char*>(storage + start + done), chunk);
        if (!in) return false;
        done += chunk;
        left -= chunk;
    }
    // A stream at its end or in error counts as failed, even for 0 bytes.
    if (!in.good()) return false;
    // The write end moves only on full success, so the bytes of a failed read lie beyond it and
    // the next append overwrites them.
    if (done > 0) writeEnd = storage + start + done;
    return true;
}

bool KoBuffer::Write(std::ostream& out) {
    const uint32_t n = Unread();
    if (n > 0) out.write(reinterpret_cast<const char*>(readCursor), n);
    if (!out) return false;
    readCursor = writeEnd;
    return true;
}
