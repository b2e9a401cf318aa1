/*
 * Names each frame type of the object format, marks which types close a block, and decodes a
 * frame's payload into KoFrameFields. Decoding reads the fields in a fixed order per type through
 * a sequential KoPayloadReader. The reader's ok() state becomes the complete flag, which the
 * module reader checks before it uses any field and the object dump ignores. Types that carry no
 * fields, such as Export or the end frames, leave every field at its default.
 */
#include "toolchain/link/objframefields.h"

#include "toolchain/link/objpayload.h"

namespace {

struct KoFrameKindName {
    uint32_t type;
    const char* name;
    // ModEnd keeps the default; the module reader and the dump close modules through their own
    // cases.
    bool endsBlock = false;  // closes what a begin frame opened (a module's end does not)
};

// The frame kinds of the format, their names and whether they end a block.
constexpr KoFrameKindName kFrameNames[] = {
    {KoObjData::ModBegin, "MODBEGIN"},
    {KoObjData::ProcBegin, "PROCBEGIN"},
    {KoObjData::TaskBegin, "TASKBEGIN"},
    {KoObjData::DataBegin, "DATABEGIN"},
    {KoObjData::ScreenBegin, "SCREENBEGIN"},
    {KoObjData::MessageBegin, "MESSAGEBEGIN"},
    {KoObjData::TextBegin, "TEXTBEGIN"},
    {KoObjData::VariableBegin, "VARIABLEBEGIN"},
    {KoObjData::CharsetBegin, "CHARSETBEGIN"},
    {KoObjData::CharFrameBegin, "CHARFRAMEBEGIN"},
    {KoObjData::PaletteBegin, "PALETTEBEGIN"},
    {KoObjData::Code, "CODE"},
    {KoObjData::Fixup, "FIXUP"},
    {KoObjData::Data, "DATA"},
    {KoObjData::Import, "IMPORT"},
    {KoObjData::Export, "EXPORT"},
    {KoObjData::Text, "TEXT"},
    {KoObjData::Variable, "VARIABLE"},
    {KoObjData::ExtendedTyp, "EXTENDEDTYP"},
    {KoObjData::ModEnd, "MODEND"},
    {KoObjData::ProcEnd, "PROCEND", true},
    {KoObjData::TaskEnd, "TASKEND", true},
    {KoObjData::DataEnd, "DATAEND", true},
    {KoObjData::ScreenEnd, "SCREENEND", true},
    {KoObjData::MessageEnd, "MESSAGEEND", true},
    {KoObjData::TextEnd, "TEXTEND", true},
    {KoObjData::VariableEnd, "VARIABLEEND", true},
    {KoObjData::CharsetEnd, "CHARSETEND", true},
    {KoObjData::CharFrameEnd, "CHARFRAMEEND", true},
    {KoObjData::PaletteEnd, "PALETTEEND", true},
    {KoObjData::Comment, "COMMENT"},
    {KoObjData::ToolInfo, "TOOLINFO"},
    {KoObjData::MemInfo, "MEMINFO"},
    {KoObjData::VersionInfo, "VERSIONINFO"},
};

}  // namespace

// Returns an empty name for a type not in the table.
const char* KoFrameName(uint32_t type) {
    for (const KoFrameKindName& kind : kFrameNames)
        if (kind.type == type) return kind.name;
    return "";
}

// Linear lookup; a type not in the table does not end a block.
bool KoFrameEndsBlock(uint32_t type) {
    for (const KoFrameKindName& kind : kFrameNames)
        if (kind.type == type) return kind.endsBlock;
    return false;
}

KoFrameFields KoDecodeFrame(const KoObjData::KoFrame& frame) {
    KoFrameFields f;
    const unsigned char* p = frame.payload.get();
    // A frame without a payload is read as zero bytes, so any type that reads a field is then
    // incomplete.
    const uint32_t n = p ? frame.length : 0;
    KoPayloadReader in(p, n);
    switch (frame.type) {
        case KoObjData::VersionInfo:
            for (unsigned char& v : f.version.num)
                v = in.U8();
            break;
        case KoObjData::Comment:
        case KoObjData::ToolInfo:
            f.text = in.Str();
            break;
        case KoObjData::MemInfo:
            f.allocL = in.U32();
            f.allocP = in.U32();
            break;
        case KoObjData::ModBegin:
            f.name = in.Str();
            break;
        case KoObjData::ProcBegin:
        case KoObjData::TaskBegin:
            f.refNo = in.U32();
            f.name = in.Str();
            break;
        case KoObjData::DataBegin:
            f.refNo = in.U32();
            f.typ = in.U16();
            f.len = in.U32();
            f.name = in.Str();
            break;
        case KoObjData::ScreenBegin:
        case KoObjData::TextBegin:
        case KoObjData::VariableBegin:
            f.refNo = in.U32();
            f.id = in.U16();
            f.name = in.Str();
            break;
        case KoObjData::MessageBegin:
            f.refNo = in.U32();
            f.id = in.U16();
            f.pri = in.U16();
            f.name = in.Str();
            break;
        case KoObjData::CharsetBegin:
            f.refNo = in.U32();
            f.id = in.U16();
            f.info = in.U16();
            f.bitsPixel = in.U16();
            f.cx = in.U16();
            f.cy = in.U16();
            f.name = in.Str();
            break;
        case KoObjData::CharFrameBegin:
            f.code = in.U16();
            f.num = in.U16();
            f.name = in.Str();
            break;
        case KoObjData::PaletteBegin:
            f.refNo = in.U32();
            f.id = in.U16();
            f.itemSize = in.U16();
            f.name = in.Str();
            break;
        case KoObjData::Code:
        case KoObjData::Data:
            // Code and data take the whole payload as bytes, so for these types a payload can
            // never run short.
            f.bytes = in.Chars(n);
            break;
        case KoObjData::Fixup:
            f.position = in.U32();
            f.loc = in.U16();
            f.refTyp = in.U16();
            f.off = in.U32();
            f.refNo = in.U32();
            break;
        case KoObjData::Import:
            f.refNo = in.U32();
            f.typ = in.U16();
            f.len = in.U32();
            f.name = in.Str();
            break;
        case KoObjData::Text:
            f.refNo = in.U32();
            f.id = in.U16();
            f.name = in.Str();
            f.text = in.Str();
            break;
        case KoObjData::Variable:
            f.refNo = in.U32();
            f.name = in.Str();
            // A variable's data is counted by a 16-bit length that comes right after its name.
            f.bytes = in.Chars(in.U16());
            break;
        case KoObjData::ExtendedTyp:
            f.typ = in.U16();
            f.value = in.U32();
            break;
        default:
            break;
    }
    // False when any read above ran past the payload; the module reader rejects such a frame.
    f.complete = in.ok();
    return f;
}
