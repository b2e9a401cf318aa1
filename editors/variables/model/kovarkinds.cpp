#include "editors/variables/model/kovarkinds.h"

#include "editors/variables/model/kokindparams.h"
#include "editors/variables/model/koparam.h"

namespace Kovra {

namespace {

constexpr int64_t kU32Max = 4294967295LL;
constexpr int64_t kS32Min = -2147483648LL;
constexpr int64_t kS32Max = 2147483647LL;

// An integer parameter: name and description ids, default, limits.
constexpr KoParamDef Int(int nameId, int descriptionId, int64_t value, int64_t minimum, int64_t maximum) {
    return KoParamDef{.nameId = nameId,
                      .descriptionId = descriptionId,
                      .valueType = kParamInteger,
                      .value = value,
                      .minimum = minimum,
                      .maximum = maximum};
}

// BCD with four digits: digits, input limits.
constexpr KoParamDef kBcd4Params[] = {
    Int(900, 1100, 4, 1, 4),
    Int(901, 1101, 0, 0, 9999),
    Int(902, 1102, 9999, 0, 9999),
};
// BCD with eight digits.
constexpr KoParamDef kBcd8Params[] = {
    Int(900, 1100, 8, 1, 8),
    Int(901, 1101, 0, 0, 99999999),
    Int(902, 1102, 99999999, 0, 99999999),
};
// Scalable binary, unsigned: places, displayed range, data-block range.
constexpr KoParamDef kBinAParams[] = {
    Int(903, 1103, 5, 1, 10),          Int(904, 1104, 0, 0, 10),    Int(905, 1105, 0, 0, kU32Max),
    Int(906, 1106, 65535, 0, kU32Max), Int(907, 1107, 0, 0, 65535), Int(908, 1108, 65535, 0, 65535),
};
// Scalable binary, signed.
constexpr KoParamDef kVBinAParams[] = {
    Int(903, 1103, 5, 1, 10),
    Int(904, 1104, 0, 0, 10),
    Int(905, 1105, -32768, kS32Min, kS32Max),
    Int(906, 1106, 32767, kS32Min, kS32Max),
    Int(907, 1107, -32768, -32768, 32767),
    Int(908, 1108, 32767, -32768, 32767),
};
// Unscaled binary, unsigned: places, displayed range.
constexpr KoParamDef kBinBParams[] = {
    Int(903, 1103, 10, 1, 10),
    Int(904, 1104, 0, 0, 10),
    Int(901, 1105, 0, 0, kU32Max),
    Int(902, 1106, kU32Max, 0, kU32Max),
};
// Unscaled binary, signed.
constexpr KoParamDef kVBinBParams[] = {
    Int(903, 1103, 10, 1, 10),
    Int(904, 1104, 0, 0, 10),
    Int(901, 1105, kS32Min, kS32Min, kS32Max),
    Int(902, 1106, kS32Max, kS32Min, kS32Max),
};

// A kind offered to both classes and built from its row alone.
constexpr KoKindDef Numeric(KOVARTYPE code, const char* name, int descriptionId, int words,
                            std::span<const KoParamDef> params) {
    return KoKindDef{.code = code,
                     .name = name,
                     .offered8 = true,
                     .offered16 = true,
                     .descriptionId = descriptionId,
                     .words = words,
                     .params = params,
                     .create = CreateKindParams};
}

// A BCD kind: highest value and the fill character of unused digits.
constexpr KoKindDef Bcd(KOVARTYPE code, const char* name, int descriptionId, int words, double maxValue,
                        char fill, std::span<const KoParamDef> params) {
    KoKindDef kind = Numeric(code, name, descriptionId, words, params);
    kind.maxValue = maxValue;
    kind.picture = KoPictureRule::Repeat;
    kind.pictureChar = fill;
    return kind;
}

// A binary fixed-point kind, unsigned or signed; its values change colours.
constexpr KoKindDef Bin(KOVARTYPE code, const char* name, int descriptionId, int words, bool isSigned,
                        std::span<const KoParamDef> params) {
    KoKindDef kind = Numeric(code, name, descriptionId, words, params);
    kind.minValue = isSigned ? static_cast<double>(kS32Min) : 0.0;
    kind.maxValue = isSigned ? static_cast<double>(kS32Max) : static_cast<double>(kU32Max);
    kind.coloring = true;
    kind.picture = isSigned ? KoPictureRule::SignedFixedPoint : KoPictureRule::FixedPoint;
    return kind;
}

// A kind whose parameter set is not built here yet: only its name and the
// classes it is offered to.
constexpr KoKindDef Named(KOVARTYPE code, const char* name, bool offered8, bool offered16) {
    return KoKindDef{.code = code, .name = name, .offered8 = offered8, .offered16 = offered16};
}

// In the order the variable page offers the types.
constexpr KoKindDef kKinds[] = {
    Bcd(0x0, "BCD1", 800, 1, 9999, '9', kBcd4Params),
    Bcd(0x2, "BCD01", 802, 1, 9999, '0', kBcd4Params),
    Bcd(0x1, "BCD2", 801, 2, 99999999, '9', kBcd8Params),
    Bcd(0x3, "BCD02", 803, 2, 99999999, '0', kBcd8Params),
    Bin(0x4, "BINA", 804, 1, false, kBinAParams),
    Bin(0x6, "VBINA", 806, 1, true, kVBinAParams),
    Bin(0x5, "BINB", 805, 2, false, kBinBParams),
    Bin(0x7, "VBINB", 807, 2, true, kVBinBParams),
    Named(0xA, "ASCII", true, true),
    Named(0x8, "TEXT", true, true),
    Named(0x9, "TEXT16", true, true),
    Named(0x10008, "BITMAP", false, true),
    Named(0x10009, "BITMAP16", false, true),
    Named(0xB, "S5FLOAT", true, true),
    Named(0xC, "S7FLOAT", true, true),
    Named(0x101F, "NWEIGHT", true, false),
    Named(0x201F, "SCAN", true, false),
    Named(0x211F, "SCAN2", true, false),
    Named(0x221F, "SCANADR", true, false),
    Named(0x231F, "SCANADR2", true, false),
    Named(0x401F, "DATE", true, true),
    Named(0x411F, "TIME", true, true),
    Named(0x801F, "MSGFILTER", true, true),
    Named(0x811F, "MSGLIST", false, true),
    Named(0x901F, "PLUGID", true, false),
    Named(0x1901F, "PPARAMS", false, true),
    Named(0xFF1F, "SETUP", false, true),
};

}  // namespace

std::span<const KoKindDef> KindTable() {
    return kKinds;
}

const KoKindDef* FindKind(KOVARTYPE code) {
    for (const KoKindDef& kind : kKinds) {
        if (kind.code == code) return &kind;
    }
    return nullptr;
}

}  // namespace Kovra
