#include "components/kobinfile.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "support/textfile.h"
#include "toolchain/link/imageblocks.h"

namespace Kovra {

namespace {

// Only the layout constants of imageblocks.h are used here: the component
// package reads images without the tool chain's libraries.
constexpr size_t kTypeBytes = 14;  // what BinGetFileType reads
constexpr size_t kKindOffset = 12;
constexpr uint64_t kBlockOverhead = kBlock16HeaderSize + kBlock16LengthSize + kBlockCheckSize;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Opens a regular file for reading and tells its length.
File Open(const std::string& name, int64_t& length) {
    const std::string path = KoResolvePath(name);
    File f(std::fopen(path.c_str(), "rb"));
    struct stat st {};
    if (!f || fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    length = st.st_size;
    return f;
}

bool ReadExact(FILE* f, uint8_t* bytes, size_t n) {
    return std::fread(bytes, 1, n, f) == n;
}

// Adds the next `n` bytes of the file to the 16-bit `sum`; false when they
// cannot be read.
bool SumBytes(FILE* f, uint64_t n, uint16_t& sum) {
    uint8_t buf[65536];
    while (n > 0) {
        const size_t chunk = n < sizeof buf ? static_cast<size_t>(n) : sizeof buf;
        if (!ReadExact(f, buf, chunk)) return false;
        for (size_t i = 0; i < chunk; ++i)
            sum = static_cast<uint16_t>(sum + buf[i]);
        n -= chunk;
    }
    return true;
}

uint16_t Big16(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] << 8 | b[1]);
}

uint32_t Big32(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
           static_cast<uint32_t>(b[2]) << 8 | b[3];
}

int TypeOf(FILE* f) {
    uint8_t head[kTypeBytes];
    if (!ReadExact(f, head, sizeof head)) return 0;
    if (head[0] == kImageEsc && head[1] == kImageEsc && head[2] == static_cast<uint8_t>(kBlock16Start)) {
        const uint16_t kind = Big16(head + kKindOffset);
        if (kind == kImageKindProject) return 16;
        if (kind == kImageKindFirmware) return -16;
        return 0;
    }
    if (head[0] == kImageEsc && head[1] == static_cast<uint8_t>(kBlock8Comment)) return 8;
    return 0;
}

// The sum five bytes before the end against the sum of all bytes before it.
bool Valid8(FILE* f, int64_t length) {
    const uint64_t summed = static_cast<uint64_t>(length) - kImage8SumTail;
    uint16_t sum = 0;
    uint8_t stored[2];
    return SumBytes(f, summed, sum) && ReadExact(f, stored, 2) && Big16(stored) == sum;
}

// Block after block to the very end; every length is checked against what
// remains before anything is read.
bool Valid16(FILE* f, int64_t length) {
    uint64_t remaining = static_cast<uint64_t>(length);
    while (remaining > 0) {
        if (remaining < kBlockOverhead) return false;
        uint8_t head[kBlock16HeaderSize + kBlock16LengthSize];
        if (!ReadExact(f, head, sizeof head) || head[0] != kImageEsc || head[1] != kImageEsc) return false;
        const uint64_t n = Big32(head + kBlock16HeaderSize);
        if (n + kBlockOverhead > remaining) return false;
        uint16_t sum = 0;
        uint8_t check[kBlockCheckSize];
        if (!SumBytes(f, n, sum) || !ReadExact(f, check, sizeof check) || Big16(check) != sum) return false;
        remaining -= n + kBlockOverhead;
    }
    return true;
}

}  // namespace

int BinGetFileType(const std::string& name) {
    int64_t length = 0;
    File f = Open(name, length);
    return f ? TypeOf(f.get()) : 0;
}

int64_t BinGetFileLen(const std::string& name) {
    int64_t length = 0;
    File f = Open(name, length);
    return f ? length : 0;
}

bool BinIsValidFile(const std::string& name) {
    int64_t length = 0;
    File f = Open(name, length);
    if (!f) return false;
    const int type = TypeOf(f.get());
    if (type == 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    return type == 8 ? Valid8(f.get(), length) : Valid16(f.get(), length);
}

}  // namespace Kovra
