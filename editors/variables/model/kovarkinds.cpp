#include "editors/variables/model/kovarkinds.h"

#include "editors/variables/model/kokindfactories.h"
#include "editors/variables/model/kokindparams.h"
#include "editors/variables/model/koparam.h"
#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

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

// A yes/no parameter with its default.
constexpr KoParamDef YesNo(int nameId, int descriptionId, bool flag) {
    return KoParamDef{
        .nameId = nameId, .descriptionId = descriptionId, .valueType = kParamYesNo, .value = flag ? 1 : 0};
}

// A choice parameter of a value type with its default text and fixed entries.
constexpr KoParamDef Choice(int nameId, int descriptionId, uint8_t valueType, const char* text,
                            std::span<const KoChoiceDef> choices = {}, bool editable = true) {
    return KoParamDef{.nameId = nameId,
                      .descriptionId = descriptionId,
                      .valueType = valueType,
                      .text = text,
                      .choices = choices,
                      .editable = editable};
}

// A free-text parameter, empty by default.
constexpr KoParamDef FreeText(int nameId, int descriptionId) {
    return KoParamDef{.nameId = nameId, .descriptionId = descriptionId, .valueType = kParamText};
}

// BCD with four digits: digits, input limits.
constexpr KoParamDef kBcd4Params[] = {
    Int(kStrParamDigits, kStrDescNumberDigitsOutput, 4, 1, 4),
    Int(kStrParamMin, kStrDescMinimumLimitInput, 0, 0, 9999),
    Int(kStrParamMax, kStrDescMaximumLimitInput, 9999, 0, 9999),
};
// BCD with eight digits.
constexpr KoParamDef kBcd8Params[] = {
    Int(kStrParamDigits, kStrDescNumberDigitsOutput, 8, 1, 8),
    Int(kStrParamMin, kStrDescMinimumLimitInput, 0, 0, 99999999),
    Int(kStrParamMax, kStrDescMaximumLimitInput, 99999999, 0, 99999999),
};
// Scalable binary, unsigned: places, displayed range, data-block range.
constexpr KoParamDef kBinAParams[] = {
    Int(kStrParamIntegerPlaces, kStrDescNumberIntegerPlaces, 5, 1, 10),
    Int(kStrParamDecimalPlaces, kStrDescNumberDecimalPlaces, 0, 0, 10),
    Int(kStrParamMinTerminal, kStrDescMinimumDisplayedValue, 0, 0, kU32Max),
    Int(kStrParamMaxTerminal, kStrDescMaximumDisplayedValue, 65535, 0, kU32Max),
    Int(kStrParamMinPlc, kStrDescMinimumValueDataBlock, 0, 0, 65535),
    Int(kStrParamMaxPlc, kStrDescMaximumValueDataBlock, 65535, 0, 65535),
};
// Scalable binary, signed.
constexpr KoParamDef kVBinAParams[] = {
    Int(kStrParamIntegerPlaces, kStrDescNumberIntegerPlaces, 5, 1, 10),
    Int(kStrParamDecimalPlaces, kStrDescNumberDecimalPlaces, 0, 0, 10),
    Int(kStrParamMinTerminal, kStrDescMinimumDisplayedValue, -32768, kS32Min, kS32Max),
    Int(kStrParamMaxTerminal, kStrDescMaximumDisplayedValue, 32767, kS32Min, kS32Max),
    Int(kStrParamMinPlc, kStrDescMinimumValueDataBlock, -32768, -32768, 32767),
    Int(kStrParamMaxPlc, kStrDescMaximumValueDataBlock, 32767, -32768, 32767),
};
// Unscaled binary, unsigned: places, displayed range.
constexpr KoParamDef kBinBParams[] = {
    Int(kStrParamIntegerPlaces, kStrDescNumberIntegerPlaces, 10, 1, 10),
    Int(kStrParamDecimalPlaces, kStrDescNumberDecimalPlaces, 0, 0, 10),
    Int(kStrParamMin, kStrDescMinimumDisplayedValue, 0, 0, kU32Max),
    Int(kStrParamMax, kStrDescMaximumDisplayedValue, kU32Max, 0, kU32Max),
};
// Unscaled binary, signed.
constexpr KoParamDef kVBinBParams[] = {
    Int(kStrParamIntegerPlaces, kStrDescNumberIntegerPlaces, 10, 1, 10),
    Int(kStrParamDecimalPlaces, kStrDescNumberDecimalPlaces, 0, 0, 10),
    Int(kStrParamMin, kStrDescMinimumDisplayedValue, kS32Min, kS32Min, kS32Max),
    Int(kStrParamMax, kStrDescMaximumDisplayedValue, kS32Max, kS32Min, kS32Max),
};

// Character strings: the length, and for the scanners whether an overlong
// barcode is hidden.
constexpr KoParamDef kAsciiParams[] = {
    Int(kStrParamDigits, kStrDescLengthCharacterStringCharacters, 4, 1, 255)};
constexpr KoParamDef kScanParams[] = {Int(kStrParamLength, kStrDescMaximumLengthBarcode, 10, 1, 40),
                                      YesNo(kStrParamHide, kStrDescHideBarcodeMaximumLength, false)};
constexpr KoParamDef kScanAdrParams[] = {
    Int(kStrParamLength, kStrDescLengthAddressInformationBarcode, 10, 1, 40)};

// Floating point: total length, decimal places, exponent.
constexpr KoParamDef kFloatParams[] = {
    Int(kStrParamTotalCharacterLength, kStrDescTotalLengthIncludingSign, 7, 1, 20),
    Int(kStrParamDecimalPlaces, kStrDescNumberDecimalPlaces, 2, 1, 15),
    YesNo(kStrParamExponent, kStrDescOutputExponent, false)};

// The separators of dates and times, kept by their position.
constexpr KoChoiceDef kSeparators[] = {{"."}, {":"}, {"/"}, {"-"}};
// Date: day before month, separator, day of week, month as text, century.
constexpr KoParamDef kDateParams[] = {
    YesNo(kStrParamDayBeforeMonth, kStrDescSelectsDayBeforeMonth, true),
    Choice(kStrParamSeparator, kStrDescSeparatorYearMonthDay, kParamPosition, ".", kSeparators),
    YesNo(kStrParamDayWeek, kStrDescOutputDayWeekBefore, false),
    YesNo(kStrParamMonthText, kStrDescOutputMonthTextNumber, true),
    YesNo(kStrParamCentury, kStrDescShowYearCentury, false),
};
// Time: 24 hours, separator, seconds.
constexpr KoParamDef kTimeParams[] = {
    YesNo(kStrParam24Hours, kStrDescShow24hFormat12h, true),
    Choice(kStrParamSeparator, kStrDescSeparatorHoursMinutesSeconds, kParamPosition, ":", kSeparators),
    YesNo(kStrParamSeconds, kStrDescDisplaySeconds, true)};

// Message filter: as text or as a number.
constexpr KoParamDef kMsgFilterParams[] = {YesNo(kStrParamPlainText, kStrDescOutputDisplayFilterShort, true)};
// Message list: the preset selector, filter, sort, line format, printing.
constexpr KoChoiceDef kMsgListPresets[] = {{"---"},
                                           {nullptr, kStrPresetActiveMessages},
                                           {nullptr, kStrPresetActiveMessagesInfo},
                                           {nullptr, kStrPresetActiveMessagesDetailed},
                                           {nullptr, kStrPresetMessageHistory},
                                           {nullptr, kStrPresetMessageHistoryDetailed},
                                           {nullptr, kStrPresetMessageHistoryDetailedText},
                                           {nullptr, kStrPresetAcknowledgments}};
constexpr KoParamDef kMsgListParams[] = {
    Choice(kStrParamDefault, kStrDescSelectsPredefinedSettings, kParamPosition, "---", kMsgListPresets),
    FreeText(kStrParamFilter, kStrDescFilterDeterminesEventsOutput),
    FreeText(kStrParamSort, kStrDescOrderMessagesListOutput),
    FreeText(kStrParamFormat, kStrDescDefinitionMessageLinePlaceholders),
    YesNo(kStrParamPrint, kStrDescSequentialOutputEventsPrinter, false),
};

// Setup: the setup of setup.ini shown (its choices come from the file).
constexpr KoParamDef kSetupParams[] = {
    Choice(kStrParamSettings, kStrDescThisSetupCanDisplayed, kParamChoice, "")};
// Plotter: plotter (choices from the definition file), parameter, width, decimals.
constexpr KoChoiceDef kPlotterValues[] = {{nullptr, kStrPlotterResolutionTime},
                                          {nullptr, kStrPlotterSourceTime},
                                          {nullptr, kStrPlotterMinValue},
                                          {nullptr, kStrPlotterMaxValue},
                                          {nullptr, kStrPlotterController}};
constexpr KoParamDef kPlotterParams[] = {
    Choice(kStrParamPlotter, kStrDescSelectsPlotterParameters, kParamObject, ""),
    Choice(kStrParamParameter, kStrDescSelectsParameterDisplay, kParamPosition, "Resolution time",
           kPlotterValues),
    Int(kStrParamNumberCharacters, kStrDescTotalWidthOutputFormat, 6, 1, 11),
    Int(kStrParamDecimalPlaces, kStrDescDecimalPlacesOutputFormat, 0, 0, 9),
};

// Text lists: bit number, list, the texts for bit 0 and 1 (choices from the
// project's text lists).
constexpr KoParamDef kTextParams[] = {
    Int(kStrParamBitNumber, kStrDescBitNumberDataWord, 0, 0, 15),
    Choice(kStrParamTextList, kStrDescTextListPredefinedTexts, kParamObject, ""),
    Choice(kStrParamTextBit0, kStrDescTextOutputBit0, kParamObject, ""),
    Choice(kStrParamTextBit1, kStrDescTextOutputBit1, kParamObject, ""),
};
constexpr KoParamDef kText16Params[] = {
    Choice(kStrParamTextList, kStrDescTextListPredefinedTexts, kParamObject, "")};

// Bitmaps: bit number, the automatic list and its two entries, the automatic
// symbol list; only the bit number is edited on the variable page.
constexpr KoParamDef kBitmapParams[] = {
    Int(kStrParamBitNumber, kStrDescBitNumberDataWord, 0, 0, 15),
    Choice(kStrParamTextList, kStrDescAutomaticTextList, kParamObject, "@AUTO", {}, false),
    Choice(kStrParamBitmapBit0, kStrDescBitmapOutputBit0, kParamObject, "", {}, false),
    Choice(kStrParamBitmapBit1, kStrDescBitmapOutputBit1, kParamObject, "", {}, false),
    Choice(kStrParamSymbolList, kStrDescAutomaticSymbolList, kParamObject, "@AUTO", {}, false),
};
constexpr KoParamDef kBitmap16Params[] = {
    Choice(kStrParamTextList, kStrDescAutomaticTextList, kParamObject, "@AUTO", {}, false),
    Choice(kStrParamSymbolList, kStrDescAutomaticSymbolList, kParamObject, "@AUTO", {}, false),
};

// A kind: its constants, with the classes offered to, the data words and
// directions; the rest is set on the result.
constexpr KoKindDef Kind(KOVARTYPE code, const char* name, bool offered8, bool offered16, int descriptionId,
                         int words, uint8_t directions, std::span<const KoParamDef> params,
                         KoParamsFactory create = CreateKindParams) {
    return KoKindDef{.code = code,
                     .name = name,
                     .offered8 = offered8,
                     .offered16 = offered16,
                     .descriptionId = descriptionId,
                     .words = words,
                     .directions = directions,
                     .params = params,
                     .create = create};
}

// A numeric kind: offered to both classes, every direction, built from its
// row alone.
constexpr KoKindDef Numeric(KOVARTYPE code, const char* name, int descriptionId, int words,
                            std::span<const KoParamDef> params) {
    return Kind(code, name, true, true, descriptionId, words, kDirAll, params);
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

// A character string: two characters a data word, plus `extra` words.
constexpr KoKindDef String(KOVARTYPE code, const char* name, bool offered16, int descriptionId, int extra,
                           std::span<const KoParamDef> params) {
    KoKindDef kind = Kind(code, name, true, offered16, descriptionId, extra, kDirAll, params);
    kind.wordRule = KoWordRule::HalfLength;
    kind.picture = KoPictureRule::Repeat;
    kind.pictureChar = 'X';
    return kind;
}

// A kind whose picture follows a rule of the table.
constexpr KoKindDef Pictured(KoKindDef kind, KoPictureRule picture, const char* text = "") {
    kind.picture = picture;
    kind.pictureText = text;
    return kind;
}

// A kind with a value range.
constexpr KoKindDef Ranged(KoKindDef kind, double minValue, double maxValue) {
    kind.minValue = minValue;
    kind.maxValue = maxValue;
    return kind;
}

// The date and time: ACT only on the 8-bit terminals.
constexpr KoKindDef Clock(KOVARTYPE code, const char* name, int descriptionId, int words,
                          std::span<const KoParamDef> params, KoPictureRule picture) {
    KoKindDef kind =
        Pictured(Kind(code, name, true, true, descriptionId, words, kDirAct | kDirSet, params), picture);
    kind.directionRule = KoDirectionRule::ActOnClass8;
    return kind;
}

// In the order the variable page offers the types.
constexpr KoKindDef kKinds[] = {
    Bcd(0x0, "BCD1", kStrAboutBcd1, 1, 9999, '9', kBcd4Params),
    Bcd(0x2, "BCD01", kStrAboutBcd01, 1, 9999, '0', kBcd4Params),
    Bcd(0x1, "BCD2", kStrAboutBcd2, 2, 99999999, '9', kBcd8Params),
    Bcd(0x3, "BCD02", kStrAboutBcd02, 2, 99999999, '0', kBcd8Params),
    Bin(0x4, "BINA", kStrAboutBina, 1, false, kBinAParams),
    Bin(0x6, "VBINA", kStrAboutVbina, 1, true, kVBinAParams),
    Bin(0x5, "BINB", kStrAboutBinb, 2, false, kBinBParams),
    Bin(0x7, "VBINB", kStrAboutVbinb, 2, true, kVBinBParams),
    String(0xA, "ASCII", true, kStrAboutAscii, 0, kAsciiParams),
    Ranged(Kind(0x8, "TEXT", true, true, kStrAboutText, 1, kDirAll, kTextParams, CreateTextParams), 0, 1),
    Ranged(Kind(0x9, "TEXT16", true, true, kStrAboutText16, 1, kDirAll, kText16Params, CreateText16Params), 0,
           65536),
    Ranged(Pictured(Kind(0x10008, "BITMAP", false, true, kStrAboutBitmap, 1, kDirAll, kBitmapParams,
                         CreateBitmapParams),
                    KoPictureRule::Text, "."),
           0, 1),
    Ranged(Pictured(Kind(0x10009, "BITMAP16", false, true, kStrAboutBitmap16, 1, kDirAll, kBitmap16Params,
                         CreateBitmap16Params),
                    KoPictureRule::Text, "."),
           0, 65536),
    Pictured(Kind(0xB, "S5FLOAT", true, true, kStrAboutS5float, 2, kDirAct | kDirSet, kFloatParams),
             KoPictureRule::Float),
    Pictured(Kind(0xC, "S7FLOAT", true, true, kStrAboutS7float, 2, kDirAct | kDirSet, kFloatParams),
             KoPictureRule::Float),
    Pictured(Kind(0x101F, "NWEIGHT", true, false, kStrAboutNweight, 7, kDirAct, {}), KoPictureRule::Text,
             "S9999.999 kg"),
    String(0x201F, "SCAN", false, kStrAboutScan, 1, kScanParams),
    String(0x211F, "SCAN2", false, kStrAboutScan2, 1, kScanParams),
    String(0x221F, "SCANADR", false, kStrAboutScanadr, 0, kScanAdrParams),
    String(0x231F, "SCANADR2", false, kStrAboutScanadr2, 0, kScanAdrParams),
    Clock(0x401F, "DATE", kStrAboutDate, 3, kDateParams, KoPictureRule::Date),
    Clock(0x411F, "TIME", kStrAboutTime, 2, kTimeParams, KoPictureRule::Time),
    Pictured(Kind(0x801F, "MSGFILTER", true, true, kStrAboutMsgfilter, 1, kDirAct, kMsgFilterParams),
             KoPictureRule::Filter),
    Kind(0x811F, "MSGLIST", false, true, kStrAboutMsglist, 0, kDirAct | kDirSet, kMsgListParams,
         CreateMsgListParams),
    Ranged(Pictured(Kind(0x901F, "PLUGID", true, false, kStrAboutPlugid, 1, kDirAct, {}), KoPictureRule::Text,
                    "999"),
           0, 255),
    Pictured(Kind(0x1901F, "PPARAMS", false, true, kStrAboutPparams, 0, kDirAct | kDirSet, kPlotterParams,
                  CreatePlotterParams),
             KoPictureRule::Plotter),
    Kind(0xFF1F, "SETUP", false, true, kStrAboutSetup, 0, 0, kSetupParams, CreateSetupParams),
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

}  // namespace KoVarEdt
