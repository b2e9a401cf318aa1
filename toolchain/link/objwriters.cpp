// The typed frame writers of KoObjData: one frame each, payload fields in the
// order of the frame table.
#include <string>

#include "support/koerror.h"
#include "support/messages.h"
#include "toolchain/link/koobjdata.h"
#include "toolchain/link/objpayload.h"

namespace {

// Maps a null C string to an empty one, so Str writes a zero length and no characters instead of
// reading through null.
std::string OrEmpty(const char* s) {
    return s ? s : "";
}

// "/n" becomes a line feed; everything else is copied as it is.
std::string ConvertLineFeeds(const char* text) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '/' && p[1] == 'n') {
            out += '\n';
            // Steps past the 'n' too, so the loop's increment moves beyond both characters; e.g.
            // "a/nb" becomes "a", line feed, "b".
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

// The payload is one counted string; a null text writes length 0 and nothing more.
void KoObjData::WriteComment(const char* text) {
    Put(Comment, KoPayloadWriter().Str(OrEmpty(text)).bytes(), "WriteComment");
}

void KoObjData::WriteToolInfo(const char* text) {
    Put(ToolInfo, KoPayloadWriter().Str(OrEmpty(text)).bytes(), "WriteToolInfo");
}

// Payload is 8 bytes: two little-endian 32-bit numbers, allocL first.
void KoObjData::WriteMemInfo(uint32_t allocL, uint32_t allocP) {
    Put(MemInfo, KoPayloadWriter().U32(allocL).U32(allocP).bytes(), "WriteMemInfo");
}

// Four raw bytes, v1 first, with no length field before them.
void KoObjData::WriteVersionInfo(unsigned char v1, unsigned char v2, unsigned char v3, unsigned char v4) {
    const unsigned char v[4] = {v1, v2, v3, v4};
    Put(VersionInfo, KoPayloadWriter().Bytes(v, 4).bytes(), "WriteVersionInfo");
}

// The stored name is what ModulName derives from the path, not the path as given.
void KoObjData::WriteModBegin(const char* path) {
    Put(ModBegin, KoPayloadWriter().Str(ModulName(OrEmpty(path))).bytes(), "WriteModBegin");
}

// End frames carry an empty payload; only their type is written.
void KoObjData::WriteModEnd() {
    Put(ModEnd, {}, "WriteModEnd");
}

// A 32-bit refNo, then the counted name; WriteTaskBegin uses the same layout.
void KoObjData::WriteProcBegin(uint32_t refNo, const char* name) {
    Put(ProcBegin, KoPayloadWriter().U32(refNo).Str(OrEmpty(name)).bytes(), "WriteProcBegin");
}

void KoObjData::WriteProcEnd() {
    Put(ProcEnd, {}, "WriteProcEnd");
}

void KoObjData::WriteTaskBegin(uint32_t refNo, const char* name) {
    Put(TaskBegin, KoPayloadWriter().U32(refNo).Str(OrEmpty(name)).bytes(), "WriteTaskBegin");
}

void KoObjData::WriteTaskEnd() {
    Put(TaskEnd, {}, "WriteTaskEnd");
}

// The code bytes go out unwrapped through WriteFrame; a KoError it throws is turned into an
// object-file access error naming WriteCode.
void KoObjData::WriteCode(const unsigned char* bytes, uint32_t count) {
    try {
        WriteFrame(Code, bytes, count);
    } catch (const KoError&) {
        Error(kMsgObjFileAccess, "WriteCode");
    }
}

void KoObjData::WriteFixup(uint32_t position, Location loc, Reference refTyp, uint32_t off, uint32_t refNo) {
    // 16 bytes: position 4, loc 2, refTyp 2, off 4, refNo 4; loc and refTyp keep only their low 16
    // bits.
    Put(Fixup, KoPayloadWriter().U32(position).U16(loc).U16(refTyp).U32(off).U32(refNo).bytes(),
        "WriteFixup");
}

void KoObjData::WriteDataBegin(uint32_t refNo, const char* name, KoParserIds::ID typ, uint32_t len) {
    // The name comes last here, after 10 bytes of numbers (refNo 4, typ 2, len 4); an import frame
    // has the same layout.
    Put(DataBegin, KoPayloadWriter().U32(refNo).U16(typ).U32(len).Str(OrEmpty(name)).bytes(),
        "WriteDataBegin");
}

void KoObjData::WriteExtTyp(KoParserIds::ID typ, uint32_t value) {
    // 6 bytes: the ID in 16 bits, then the 32-bit value.
    Put(ExtendedTyp, KoPayloadWriter().U16(typ).U32(value).bytes(), "WriteTyp");
}

void KoObjData::WriteData(const unsigned char* bytes, uint32_t count) {
    try {
        WriteFrame(Data, bytes, count);
    } catch (const KoError&) {
        Error(kMsgObjFileAccess, "WriteData");
    }
}

void KoObjData::WriteDataEnd() {
    Put(DataEnd, {}, "WriteDataEnd");
}

void KoObjData::WriteImport(uint32_t refNo, KoParserIds::ID typ, uint32_t len, const char* name) {
    Put(Import, KoPayloadWriter().U32(refNo).U16(typ).U32(len).Str(OrEmpty(name)).bytes(), "WriteImport");
}

void KoObjData::WriteExport() {
    Put(Export, {}, "WriteExport");
}

void KoObjData::WriteScrBegin(uint32_t refNo, uint16_t id, const char* name) {
    // refNo, the 16-bit id, then the name; the text and variable begin frames share this layout.
    Put(ScreenBegin, KoPayloadWriter().U32(refNo).U16(id).Str(OrEmpty(name)).bytes(), "WriteScrBegin");
}

void KoObjData::WriteScrEnd() {
    Put(ScreenEnd, {}, "WriteScrEnd");
}

void KoObjData::WriteMsgBegin(uint32_t refNo, uint16_t id, uint16_t pri, const char* name) {
    // Like a screen begin with the 16-bit pri between id and name.
    Put(MessageBegin, KoPayloadWriter().U32(refNo).U16(id).U16(pri).Str(OrEmpty(name)).bytes(),
        "WriteMsgBegin");
}

void KoObjData::WriteMsgEnd() {
    Put(MessageEnd, {}, "WriteMsgEnd");
}

void KoObjData::WriteTxtBegin(uint32_t refNo, uint16_t id, const char* name) {
    Put(TextBegin, KoPayloadWriter().U32(refNo).U16(id).Str(OrEmpty(name)).bytes(), "WriteTxtBegin");
}

void KoObjData::WriteTxtData(uint32_t refNo, uint16_t id, const char* name, const char* text) {
    // Two counted strings follow the numbers; the text's "/n" pairs are converted before it is
    // counted, so "a/nb" stores length 3.
    Put(Text, KoPayloadWriter().U32(refNo).U16(id).Str(OrEmpty(name)).Str(ConvertLineFeeds(text)).bytes(),
        "WriteTxtData");
}

void KoObjData::WriteTxtEnd() {
    Put(TextEnd, {}, "WriteTextEnd");
}

void KoObjData::WriteVarBegin(uint32_t refNo, uint16_t id, const char* name) {
    Put(VariableBegin, KoPayloadWriter().U32(refNo).U16(id).Str(OrEmpty(name)).bytes(), "WriteVarBegin");
}

void KoObjData::WriteVarData(uint32_t refNo, const char* name, const unsigned char* data, uint16_t count) {
    // A null data pointer forces the count to 0, so the count field matches the zero bytes that
    // Bytes then appends.
    if (!data) count = 0;
    // Unlike the begin frames, the name comes before a 16-bit byte count and the raw data.
    Put(Variable, KoPayloadWriter().U32(refNo).Str(OrEmpty(name)).U16(count).Bytes(data, count).bytes(),
        "WriteVarData");
}

void KoObjData::WriteVarEnd() {
    Put(VariableEnd, {}, "WriteVarEnd");
}

void KoObjData::WriteCharsetBegin(uint32_t refNo, uint16_t id, uint16_t info, uint16_t bitsPixel, uint16_t cx,
                                  uint16_t cy, const char* name) {
    // refNo, then five 16-bit fields (id, info, bitsPixel, cx, cy), 14 bytes before the name.
    Put(CharsetBegin,
        KoPayloadWriter()
            .U32(refNo)
            .U16(id)
            .U16(info)
            .U16(bitsPixel)
            .U16(cx)
            .U16(cy)
            .Str(OrEmpty(name))
            .bytes(),
        "WriteCharsetBegin");
}

void KoObjData::WriteCharsetEnd() {
    Put(CharsetEnd, {}, "WriteCharsetEnd");
}

void KoObjData::WriteCharFrameBegin(uint16_t code, uint16_t num, const char* name) {
    // No refNo: the frame starts with the 16-bit code and num.
    Put(CharFrameBegin, KoPayloadWriter().U16(code).U16(num).Str(OrEmpty(name)).bytes(),
        "WriteCharFrameBegin");
}

void KoObjData::WriteCharFrameEnd() {
    Put(CharFrameEnd, {}, "WriteCharFrameEnd");
}

void KoObjData::WritePaletteBegin(uint32_t refNo, uint16_t id, uint16_t itemSize, const char* name) {
    // refNo, id and itemSize (8 bytes), then the name.
    Put(PaletteBegin, KoPayloadWriter().U32(refNo).U16(id).U16(itemSize).Str(OrEmpty(name)).bytes(),
        "WritePaletteBegin");
}

void KoObjData::WritePaletteEnd() {
    Put(PaletteEnd, {}, "WritePaletteEnd");
}
