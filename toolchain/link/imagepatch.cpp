// Patching one tagged value in the head of a block of a written 16-bit image.
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "toolchain/link/imageblocks.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kocode.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/link/linkrun.h"

namespace {

// Finds the tagged value `id` in the head of a block body. The head length
// and every value's length are checked against the bytes that remain, so a
// damaged head gives false instead of a walk past its end.
bool FindTaggedValue(const uint8_t* body, uint32_t size, uint8_t id, uint32_t& offset, uint32_t& length) {
    if (size < 2) return false;
    uint32_t left = (static_cast<uint32_t>(body[0]) << 8) | body[1];
    if (left > size - 2) return false;
    uint32_t pos = 2;
    while (left > 0) {
        if (left < kTagSize) return false;
        const uint32_t valueLength = (static_cast<uint32_t>(body[pos + 1]) << 8) | body[pos + 2];
        if (valueLength > left - kTagSize) return false;
        if (body[pos] == id) {
            offset = pos;
            length = kTagSize + valueLength;
            return true;
        }
        pos += kTagSize + valueLength;
        left -= kTagSize + valueLength;
    }
    return false;
}

// Replaces tagged value `id` in the head of the 16-bit block body `data` by
// parameter `n` of `section` encoded with `value`, and returns the body's new
// sum in `check`. False when the head has no such value or the new value
// would not take exactly its place.
bool PatchValue(KoCode& encoder, KoBuffer& data, char id, const char* section, uint16_t n, uint32_t value,
                uint16_t& check) {
    uint32_t offset = 0;
    uint32_t tagged = 0;
    if (!FindTaggedValue(data.storage, data.Used(), static_cast<uint8_t>(id), offset, tagged)) return false;
    try {
        const uint32_t values[1] = {value};
        encoder.Reset();
        encoder.EncodeLongs(section, static_cast<short>(-static_cast<int>(n)), 1, values, -1);
    } catch (const std::exception&) {
        return false;
    }
    const std::string_view encoded = encoder.Bytes();
    if (encoded.size() != tagged || static_cast<uint8_t>(encoded[0]) != static_cast<uint8_t>(id))
        return false;
    std::memcpy(data.storage + offset, encoded.data(), encoded.size());
    check = KoSum16(data.storage, data.Used());
    return true;
}

// The block whose value is patched: where it begins, as read.
struct FoundBlock {
    KoLinker::BlockTyp16 type = 0;
    std::streamoff start = 0;
    KoBuffer header;
    uint32_t length = 0;
    KoBuffer data;
    uint16_t check = 0;
};

// Reads blocks from the start of `in` until one of `type` with a length;
// false when there is none or the image cannot be read.
bool FindBlock(std::istream& in, KoLinker::BlockTyp16 type, FoundBlock& block) {
    try {
        for (;;) {
            if (in.peek() == std::char_traits<char>::eof()) return false;
            block.start = in.tellg();
            KoLinker::ReadBlock16(in, block.type, block.header, block.length, block.data, block.check);
            if (block.type == type && block.length != 0) return true;
        }
    } catch (const std::exception&) {
        return false;
    }
}

// Patches value `id` of the block and writes the block, whole, to `out`.
bool PatchAndPut(FoundBlock& block, KoCode& encoder, char id, const char* section, uint16_t n, uint32_t value,
                 std::ostream& out) {
    if (!PatchValue(encoder, block.data, id, section, n, value, block.check)) return false;
    try {
        block.header.readCursor = block.header.storage;
        block.data.readCursor = block.data.storage;
        KoLinker::WriteBlock16(out, block.type, block.header, block.length, block.data, block.check);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Builds the run's block encoder from its linker list when it has none yet;
// false when it cannot be had.
bool HaveBlockEncoder(KoLinkRun& run) {
    try {
        if (!run.blockEncoder) run.BuildCmdFiles();
        if (!run.blockEncoder) run.BuildEncoders();
    } catch (const std::exception&) {
        return false;
    }
    return run.blockEncoder != nullptr;
}

}  // namespace

bool KoLinker::PatchBlock(const char* file, BlockTyp16 type, char id, const char* section, uint16_t n,
                          uint32_t value) {
    if (!file || !section || n == 0) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    if (!HaveBlockEncoder(*run_)) return false;
    FoundBlock block;
    if (!FindBlock(in, type, block)) return false;
    in.close();

    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!out) return false;
    out.seekp(block.start);
    if (!PatchAndPut(block, *run_->blockEncoder, id, section, n, value, out)) return false;
    out.flush();
    return static_cast<bool>(out);
}

bool KoLinker::PatchImage(std::string& image, BlockTyp16 type, char id, const char* section, uint16_t n,
                          uint32_t value) {
    return HaveBlockEncoder(*run_) && KoPatchImage(image, *run_->blockEncoder, type, id, section, n, value);
}

bool KoPatchImage(std::string& image, KoCode& encoder, char type, char id, const char* section, uint16_t n,
                  uint32_t value) {
    if (!section || n == 0) return false;
    std::istringstream in(image, std::ios::binary);
    FoundBlock found;
    if (!FindBlock(in, type, found)) return false;
    std::ostringstream block(std::ios::binary);
    if (!PatchAndPut(found, encoder, id, section, n, value, block)) return false;
    const std::string bytes = block.str();
    if (found.start < 0 || static_cast<size_t>(found.start) + bytes.size() > image.size()) return false;
    image.replace(static_cast<size_t>(found.start), bytes.size(), bytes);
    return true;
}
