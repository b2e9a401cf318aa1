// Bitmap files of every header form the kit's bitmap reader meets, with what
// the reader, the assembler's picture import and the palette editor's "From
// Bitmap" answer for each. The reader's test, the importer's test and the
// test that both users agree run over this one table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/bmpfile.h"
#include "support/messages.h"
#include "tests/kit/bmpbuilder.h"

struct KoBmpForm {
    const char* name;
    std::string bytes;   // the whole file
    KoBmpError reader;   // what the reader answers
    uint16_t assembler;  // the importer's message number on a 16-bit terminal; 0 accepted
    KoBmpError palette;  // what "From Bitmap" answers (kColors: no colour table)
};

// An 8 x 2 picture of `bits` bits a pixel, each row's bytes distinct.
inline KoBmpSpec KoBmpFormPicture(uint16_t bits, uint32_t headerSize = 40) {
    KoBmpSpec spec;
    spec.width = 8;
    spec.height = 2;
    spec.bitCount = bits;
    spec.headerSize = headerSize;
    const size_t length = (8u * bits + 7) / 8;
    spec.rows = {std::string(length, '\x0f'), std::string(length, '\xf0')};
    return spec;
}

inline std::vector<KoBmpForm> KoBmpForms() {
    using E = KoBmpError;
    auto bytes = [](KoBmpSpec spec) { return KoMakeBmp(spec); };
    auto with = [](KoBmpSpec spec, auto change) {
        change(spec);
        return KoMakeBmp(spec);
    };
    const std::string oneBit = KoMakeBmp(KoBmpFormPicture(1));
    const std::string eightBits = KoMakeBmp(KoBmpFormPicture(8));
    std::string foreign = oneBit;
    foreign[0] = 'P';
    foreign[1] = 'K';
    std::string header52 = oneBit;  // a 40-byte header announced as 52
    header52[14] = 52;
    return {
        // Header forms and bit counts that are read.
        {"Header40OneBit", oneBit, E::kNone, 0, E::kNone},
        {"Header40EightBits", eightBits, E::kNone, 0, E::kNone},
        {"Header12", bytes(KoBmpFormPicture(1, 12)), E::kNone, 0, E::kNone},
        {"Header12EightBits", bytes(KoBmpFormPicture(8, 12)), E::kNone, 0, E::kNone},
        {"Header108", bytes(KoBmpFormPicture(8, 108)), E::kNone, 0, E::kNone},
        {"Header124", bytes(KoBmpFormPicture(1, 124)), E::kNone, 0, E::kNone},
        {"FewerColoursUsed", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.colorsUsed = 5; }), E::kNone, 0,
         E::kNone},
        {"RowsAfterAGap", with(KoBmpFormPicture(1), [](KoBmpSpec& s) { s.gap = 6; }), E::kNone, 0, E::kNone},
        // Read, but the terminal shows only 1 and 8 bits; 24 bits have no palette.
        {"FourBits", bytes(KoBmpFormPicture(4)), E::kNone, kMsgAsmBitmapColors, E::kNone},
        {"TwentyFourBits", bytes(KoBmpFormPicture(24)), E::kNone, kMsgAsmBitmapColors, E::kColors},
        {"TwentyFourBitsWithATable", with(KoBmpFormPicture(24), [](KoBmpSpec& s) { s.colorsUsed = 16; }),
         E::kNone, kMsgAsmBitmapColors, E::kColors},
        // 16 and 32 bits are read; the terminal and a palette have no use for them.
        {"SixteenBits", bytes(KoBmpFormPicture(16)), E::kNone, kMsgAsmBitmapColors, E::kColors},
        {"ThirtyTwoBits", bytes(KoBmpFormPicture(32)), E::kNone, kMsgAsmBitmapColors, E::kColors},
        {"SixteenBitFields565",
         with(KoBmpFormPicture(16),
              [](KoBmpSpec& s) {
                  s.compression = 3;
                  s.masks = {0xF800, 0x07E0, 0x001F};
              }),
         E::kNone, kMsgAsmBitmapColors, E::kColors},
        {"BitFieldsInAHeader108",
         with(KoBmpFormPicture(32, 108),
              [](KoBmpSpec& s) {
                  s.compression = 3;
                  s.extra = {0xFF, 0xFF00, 0xFF0000};
              }),
         E::kNone, kMsgAsmBitmapColors, E::kColors},
        // A bit count without a colour count.
        {"TwoBits", bytes(KoBmpFormPicture(2)), E::kColors, kMsgAsmBitmapColors, E::kColors},
        // Run-length codes (bottom line first: the 0xf0 row, end of line,
        // the 0x0f row, end of picture) and rows from the top down.
        {"Rle8",
         with(KoBmpFormPicture(8),
              [](KoBmpSpec& s) {
                  s.compression = 1;
                  s.codes = std::string("\x08\xf0\x00\x00\x08\x0f\x00\x01", 8);
              }),
         E::kNone, 0, E::kNone},
        {"Rle4",
         with(KoBmpFormPicture(4),
              [](KoBmpSpec& s) {
                  s.compression = 2;
                  s.codes = std::string("\x08\xf0\x00\x00\x08\x0f\x00\x01", 8);
              }),
         E::kNone, kMsgAsmBitmapColors, E::kNone},
        // Runs over a 6-pixel row's padding, as common tools write them.
        {"Rle8OverThePadding",
         with(KoBmpFormPicture(8),
              [](KoBmpSpec& s) {
                  s.width = 6;
                  s.compression = 1;
                  s.codes = std::string("\x08\xf0\x00\x00\x08\x0f\x00\x01", 8);
              }),
         E::kNone, 0, E::kNone},
        {"TopDown", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.topDown = true; }), E::kNone, 0, E::kNone},
        {"Header16", bytes(KoBmpFormPicture(1, 16)), E::kNone, 0, E::kNone},
        {"Header64", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.headerSize = 64; }), E::kNone, 0,
         E::kNone},
        // Refused forms.
        {"Rle8RunPastTheRow", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.compression = 1; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"Rle4RunPastTheRow", with(KoBmpFormPicture(4), [](KoBmpSpec& s) { s.compression = 2; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"RleWithoutEndCode",
         with(KoBmpFormPicture(8),
              [](KoBmpSpec& s) {
                  s.compression = 1;
                  s.codes = std::string("\x08\xf0\x00\x00\x08\x0f", 6);
              }),
         E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"RleDeltaOutside",
         with(KoBmpFormPicture(8),
              [](KoBmpSpec& s) {
                  s.compression = 1;
                  s.codes = std::string("\x00\x02\x01\x02\x00\x01", 6);
              }),
         E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"RleTopDown",
         with(KoBmpFormPicture(8),
              [](KoBmpSpec& s) {
                  s.compression = 1;
                  s.topDown = true;
                  s.codes = std::string("\x00\x01", 2);
              }),
         E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"BitFieldsThatOverlap",
         with(KoBmpFormPicture(16),
              [](KoBmpSpec& s) {
                  s.compression = 3;
                  s.masks = {0xF800, 0x0FE0, 0x001F};
              }),
         E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"BitFieldsOnEightBits", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.compression = 3; }),
         E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"ColourCount300", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.colorsUsed = 300; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"TwoPlanes", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.planes = 2; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"Header125", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.headerSize = 125; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"Header52", header52, E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"NoWidth", with(KoBmpFormPicture(1), [](KoBmpSpec& s) { s.width = 0; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"TooWide", with(KoBmpFormPicture(1), [](KoBmpSpec& s) { s.width = 65536; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"MoreColoursThanBits", with(KoBmpFormPicture(1), [](KoBmpSpec& s) { s.colorsUsed = 3; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"TwentyFourBitsWithAHugeTable", with(KoBmpFormPicture(24), [](KoBmpSpec& s) { s.colorsUsed = 257; }),
         E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"NotABitmap", foreign, E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"Empty", "", E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        // Truncated: in the header, in the colour table, in the pixel rows.
        {"TruncatedHeader", oneBit.substr(0, 30), E::kFormat, kMsgAsmBitmapFormat, E::kFormat},
        {"TruncatedTable", eightBits.substr(0, 14 + 40 + 255 * 4), E::kFormat, kMsgAsmBitmapFormat,
         E::kFormat},
        {"TruncatedRows", eightBits.substr(0, eightBits.size() - 1), E::kAccess, kMsgAsmFileAccess,
         E::kAccess},
    };
}
