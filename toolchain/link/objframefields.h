// The payload fields of a frame, decoded by its kind, so that every reader
// (the dump, the linker) takes frames apart the one way the writers build them.
#pragma once

#include <cstdint>
#include <string>

#include "toolchain/link/koobjdata.h"

struct KoFrameFields {
    uint32_t refNo = 0;
    uint32_t typ = 0;  // KoParser::ID of DATABEGIN, IMPORT, EXTENDEDTYP
    uint32_t len = 0;  // DATABEGIN, IMPORT
    uint32_t id = 0;
    uint32_t pri = 0;
    uint32_t info = 0, bitsPixel = 0, cx = 0, cy = 0;     // CHARSETBEGIN
    uint32_t code = 0, num = 0;                           // CHARFRAMEBEGIN
    uint32_t itemSize = 0;                                // PALETTEBEGIN
    uint32_t position = 0, loc = 0, refTyp = 0, off = 0;  // FIXUP (with refNo)
    uint32_t allocL = 0, allocP = 0;                      // MEMINFO
    uint32_t value = 0;                                   // EXTENDEDTYP's second value
    KoObjData::FrameVersionInfo version;                  // VERSIONINFO
    std::string name;                                     // begin frames, IMPORT, TEXT, VARIABLE
    std::string text;                                     // COMMENT, TOOLINFO, TEXT
    std::string bytes;                                    // CODE and DATA payload, VARIABLE data
    // False when the payload ended before its fields did; the missing
    // numbers read as 0 and the strings as far as bytes remained.
    bool complete = true;
};

// The name of a frame kind as listings show it ("MODBEGIN"); empty for a
// kind the format does not have.
const char* KoFrameName(uint32_t type);

// Whether a frame kind ends a block that a begin frame opened (PROCEND,
// CHARFRAMEEND, ...); a module's end is no block's.
bool KoFrameEndsBlock(uint32_t type);

// Decodes `frame` by its type; kinds without fields leave everything empty.
KoFrameFields KoDecodeFrame(const KoObjData::KoFrame& frame);
