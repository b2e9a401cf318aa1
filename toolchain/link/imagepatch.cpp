// Patching one tagged value in the head of a block of a written 16-bit image.
#include <cstring>
#include <exception>
#include <fstream>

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

}  // namespace

bool KoLinker::PatchBlock(const char* file, BlockTyp16 type, char id, const char* section, uint16_t n,
                          uint32_t value) {
    if (!file || !section || n == 0) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;

    KoBuffer header;
    KoBuffer data;
    BlockTyp16 found = 0;
    uint32_t length = 0;
    uint16_t check = 0;
    std::streamoff start = 0;
    try {
        if (!run_->blockEncoder) run_->BuildCmdFiles();
        if (!run_->blockEncoder) run_->BuildEncoders();
        for (;;) {
            if (in.peek() == std::char_traits<char>::eof()) return false;
            start = in.tellg();
            ReadBlock16(in, found, header, length, data, check);
            if (found == type && length != 0) break;
        }
    } catch (const std::exception&) {
        return false;
    }
    in.close();

    uint32_t offset = 0;
    uint32_t tagged = 0;
    if (!FindTaggedValue(data.storage, data.Used(), static_cast<uint8_t>(id), offset, tagged)) return false;
    try {
        const uint32_t values[1] = {value};
        run_->blockEncoder->Reset();
        run_->blockEncoder->EncodeLongs(section, static_cast<short>(-static_cast<int>(n)), 1, values, -1);
    } catch (const std::exception&) {
        return false;
    }
    // The new value must take exactly the place of the old one.
    const std::string_view encoded = run_->blockEncoder->Bytes();
    if (encoded.size() != tagged || static_cast<uint8_t>(encoded[0]) != static_cast<uint8_t>(id))
        return false;
    std::memcpy(data.storage + offset, encoded.data(), encoded.size());
    check = KoSum16(data.storage, data.Used());

    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!out) return false;
    out.seekp(start);
    try {
        header.readCursor = header.storage;
        data.readCursor = data.storage;
        WriteBlock16(out, found, header, length, data, check);
    } catch (const std::exception&) {
        return false;
    }
    out.flush();
    return static_cast<bool>(out);
}
