// Test helpers for object files: hand-written hex fixtures, whole-file reads
// and writes, and frame lists.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/textfile.h"
#include "tests/kit/fixture.h"
#include "toolchain/link/koobjdata.h"

namespace kotest {

// The bytes of a hex text file: pairs of hex digits, blanks between them,
// "#" starts a comment to the end of the line.
inline std::string ReadHexFixture(const std::string& path) {
    std::string text;
    return KoReadWholeFile(path, text) ? KoDecodeHexText(text) : std::string();
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One frame as read: its type and payload.
struct FrameCopy {
    uint32_t type;
    std::string payload;
    bool operator==(const FrameCopy&) const = default;
};

// All frames of a file, read with KoObjData (throws on a bad frame).
inline std::vector<FrameCopy> ReadFrames(const std::string& path) {
    KoObjData obj(path.c_str());
    std::vector<FrameCopy> frames;
    if (!obj.OpenRead()) return frames;
    for (auto f = obj.ReadFrame(); f->type != KoObjData::EndOfInput; f = obj.ReadFrame())
        frames.push_back(
            {f->type, f->payload ? std::string(reinterpret_cast<const char*>(f->payload.get()), f->length)
                                 : std::string()});
    return frames;
}

}  // namespace kotest
