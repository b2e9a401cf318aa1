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
        // Bit counts without a colour count.
        {"SixteenBits", bytes(KoBmpFormPicture(16)), E::kColors, kMsgAsmBitmapColors, E::kColors},
        {"ThirtyTwoBits", bytes(KoBmpFormPicture(32)), E::kColors, kMsgAsmBitmapColors, E::kColors},
        {"TwoBits", bytes(KoBmpFormPicture(2)), E::kColors, kMsgAsmBitmapColors, E::kColors},
        // Refused forms.
        {"Rle8", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.compression = 1; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"Rle4", with(KoBmpFormPicture(4), [](KoBmpSpec& s) { s.compression = 2; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"TopDown", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.topDown = true; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"TwoPlanes", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.planes = 2; }), E::kFormat,
         kMsgAsmBitmapFormat, E::kFormat},
        {"Header64", with(KoBmpFormPicture(8), [](KoBmpSpec& s) { s.headerSize = 64; }), E::kFormat,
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
