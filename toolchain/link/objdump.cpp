// The object dump: lists every frame of an object file or library as text,
// indented by the nesting of begin and end frames.
#include <ostream>
#include <string>

#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/koerror.h"
#include "support/koformat.h"
#include "support/kooutputfile.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "support/xlog.h"
#include "toolchain/link/koobjdata.h"
#include "toolchain/link/objframefields.h"
#include "toolchain/link/parseridnames.h"
#include "toolchain/link/reportheader.h"

namespace {

constexpr size_t kBytesPerRow = 24;
constexpr unsigned char kEscape = 0x1B;

// Pads names to eight columns so the fields after them line up; longer names are kept whole.
std::string Pad8(std::string s) {
    if (s.size() < 8) s.resize(8, ' ');
    return s;
}

// Three spaces per level. A level below one, such as after more end frames than begin frames,
// gives no indent.
std::string Indent(int level) {
    return level > 0 ? std::string(static_cast<size_t>(level) * 3, ' ') : "";
}

const char* LocationName(uint32_t loc) {
    switch (loc) {
        case KoObjData::Const8:
            return "Const8";
        case KoObjData::Data8:
            return "Data8";
        case KoObjData::Const16:
            return "Const16";
        case KoObjData::Data16:
            return "Data16";
        case KoObjData::Offset16:
            return "Offset16";
        case KoObjData::Proc16:
            return "Proc16";
        case KoObjData::Const32:
            return "Const32";
        case KoObjData::Data32:
            return "Data32";
        case KoObjData::Dummy:
            return "Dummy";
        default:
            return "Unknown";
    }
}

const char* ReferenceName(uint32_t ref) {
    switch (ref) {
        case KoObjData::RefNone:
            return "None";
        case KoObjData::RefAdr:
            return "Adr";
        case KoObjData::RefId:
            return "ID";
        case KoObjData::RefValue:
            return "Value";
        default:
            return "Unknown";
    }
}

// Byte rows of CODE and DATA frames: at most 24 bytes a row, and a new row
// before each 0x1B unless it follows a 0x1B that began its row.
void WriteByteRows(std::ostream& out, const std::string& indent, const unsigned char* p, uint32_t n) {
    // Example: bytes 41 1B 1B 42 1B give the rows "0: 41", "1: 1B 1B 42" and "4: 1B". The first 1B
    // after 41 starts a row, the second follows a 1B that began its row, and the last follows 42.
    // Each row starts with the zero-padded offset of its first byte.
    size_t rowStart = 0;
    for (size_t i = 0; i < n; ++i) {
        bool newRow = i == 0 || i - rowStart >= kBytesPerRow;
        if (!newRow && p[i] == kEscape) newRow = !(p[i - 1] == kEscape && rowStart == i - 1);
        if (newRow) {
            if (i > 0) out << '\n';
            rowStart = i;
            out << indent << KoDec(static_cast<uint32_t>(i), 10, '0') << ':';
        }
        out << ' ' << KoHex(p[i], 2);
    }
    // The closing line break is written only when a row exists, so an empty frame adds no line.
    if (n > 0) out << '\n';
}

// Writes the entry of one frame and moves the nesting level.
void WriteEntry(std::ostream& out, const KoObjData::KoFrame& frame, int& level) {
    // Begin frames print at the current level and then raise it. End frames print at the inner
    // level and then lower it.
    const KoFrameFields f = KoDecodeFrame(frame);
    const std::string I = Indent(level);
    const std::string I1 = Indent(level + 1);
    const uint32_t type = frame.type;
    const std::string kind = KoFrameName(type);
    const auto* bytes = reinterpret_cast<const unsigned char*>(f.bytes.data());

    switch (type) {
        case KoObjData::VersionInfo: {
            const unsigned char* v = f.version.num;
            out << I << kind << " {" << KoDec(v[0]) << '.' << KoDec(v[1]) << '.' << KoDec(v[2]) << '.'
                << KoDec(v[3]) << '}';
            // A bad version keeps the line open: the empty line before the next
            // entry ends it.
            if (!KoObjData::ValidFrameVersion(f.version))
                out << ' ' << XLog::BuildError(nullptr, -1, 0, kMsgObjVersion, nullptr);
            else
                out << '\n';
            break;
        }
        // Comment and tool info entries are never indented.
        case KoObjData::Comment:
        case KoObjData::ToolInfo:
            out << kind << " {" << f.text << "}\n";
            break;
        case KoObjData::MemInfo:
            out << I << kind << " {"
                << " AllocP:" << KoDec(f.allocP, 10, '0') << " AllocL:" << KoDec(f.allocL, 10, '0') << "}\n";
            break;
        case KoObjData::ModBegin:
            out << kind << ' ' << f.name << " {\n\n";
            ++level;
            break;
        // The module end lowers the level here, because the frame table does not mark it as ending
        // a block.
        case KoObjData::ModEnd:
            out << "\n}" << ' ' << kind << "\n\n";
            --level;
            break;
        case KoObjData::ProcBegin:
        case KoObjData::TaskBegin:
            out << I << kind << " RefNo:" << KoDec(f.refNo, 10, '0') << " Name:" << f.name << "  {\n";
            ++level;
            break;
        case KoObjData::DataBegin:
            out << I << kind << " RefNo:" << KoDec(f.refNo, 10, '0') << " Typ:" << Pad8(ParserIdName(f.typ))
                << " Len:" << KoDec(f.len, 10, '0') << " Name:" << f.name << "  {\n";
            ++level;
            break;
        case KoObjData::MessageBegin:
            out << I << kind << " RefNo:" << KoDec(f.refNo, 10, '0') << " Id:" << KoDec(f.id, 5, '0')
                << " Pri:" << KoDec(f.pri, 5, '0') << " Name:" << f.name << "  {\n";
            ++level;
            break;
        case KoObjData::ScreenBegin:
        case KoObjData::TextBegin:
        case KoObjData::VariableBegin:
            out << I << kind << " RefNo:" << KoDec(f.refNo, 10, '0') << " Id:" << KoDec(f.id, 5, '0')
                << " Name:" << f.name << "  {\n";
            ++level;
            break;
        case KoObjData::CharsetBegin:
            out << I << kind << " RefNo:" << KoDec(f.refNo, 10, '0') << " Id:" << KoDec(f.id)
                << " Info:" << KoHex(f.info, 2) << 'h' << " BitsPixel:" << KoDec(f.bitsPixel)
                << " Cx:" << KoDec(f.cx) << " Cy:" << KoDec(f.cy) << " Name:" << f.name << "  {\n";
            ++level;
            break;
        case KoObjData::CharFrameBegin:
            out << I << kind << " Code:";
            // Printable ASCII codes are shown as the character and its hex value; any other code
            // is shown in hex only.
            if (f.code >= 32 && f.code <= 126)
                out << " '" << static_cast<char>(f.code) << "' (" << KoHex(f.code) << "h)";
            else
                out << KoHex(f.code) << 'h';
            out << " Num:" << KoDec(f.num) << " Name:" << f.name << "  {\n";
            ++level;
            break;
        case KoObjData::PaletteBegin:
            out << I << kind << " RefNo:" << KoDec(f.refNo, 10, '0') << " Id:" << KoDec(f.id, 5, '0')
                << " ItemSize:" << KoDec(f.itemSize, 5, '0') << " Name:" << f.name << "  {\n";
            ++level;
            break;
        case KoObjData::Code:
        case KoObjData::Data:
            // Len is the frame's raw length, and the rows show the decoded bytes, which take the
            // whole payload.
            out << I << kind << " Len:" << KoDec(frame.length, 10, '0') << " {\n";
            WriteByteRows(out, I1, bytes, static_cast<uint32_t>(f.bytes.size()));
            out << I1 << "}\n";
            break;
        case KoObjData::Fixup:
            out << I << kind << " {" << ' ' << KoDec(f.position, 10, '0') << ':'
                << " Loc:" << Pad8(LocationName(f.loc)) << " RefTyp:" << Pad8(ReferenceName(f.refTyp))
                << " Off:" << KoDec(f.off, 10, '0') << " RefNo:" << KoDec(f.refNo, 10, '0') << ' ' << "}\n";
            break;
        case KoObjData::Import:
            out << I << kind << " {"
                << " RefNo:" << KoDec(f.refNo, 10, '0') << " Typ:" << Pad8(ParserIdName(f.typ))
                << " Len:" << KoDec(f.len, 10, '0') << " Name:" << f.name << ' ' << "}\n";
            break;
        case KoObjData::Export:
            out << I << kind << '\n';
            break;
        case KoObjData::Text:
            out << I << kind << " RefNo:" << KoDec(f.refNo, 10, '0') << " Id:" << KoDec(f.id, 5, '0')
                << " Name:" << f.name << " {\n";
            out << I1 << f.text << '\n';
            out << I1 << "}\n";
            break;
        case KoObjData::Variable:
            out << I << kind << " RefNo:" << KoDec(f.refNo, 10, '0') << " Name:" << f.name << " {\n";
            // All of the variable's bytes go on one line, each followed by a space.
            out << I1;
            for (unsigned char c : f.bytes)
                out << KoHex(c, 2) << ' ';
            out << '\n' << I1 << "}\n";
            break;
        case KoObjData::ExtendedTyp:
            out << I << kind << " {" << KoDec(f.typ) << "}\n";
            break;
        default:
            // Unknown types, and types not in the frame table, write nothing and leave the level
            // unchanged.
            if (KoFrameEndsBlock(type)) {
                out << I << '}' << ' ' << kind << "\n\n";
                --level;
            }
            break;
    }
}

}  // namespace

// Without a path, the listing takes the object's name with its extension set to ".txt". The result
// is false on any read or write failure, but a listing that was written completely is kept even
// when the read failed.
bool KoObjData::Interpret(const char* textPath) {
    const std::string textName = textPath ? std::string(textPath) : SetExt(path_.c_str(), ".txt");
    // Every failure leaves its line in the message log.
    const auto logFailure = [](const std::string& file) {
        XLog().WriteMsg(XLog::BuildError(file.c_str(), -1, 0, kMsgObjFileAccess, "Interpret"));
    };
    // A listing written over the file it lists would destroy that file.
    if (KoSameFile(textName, path_)) {
        logFailure(textName);
        return false;
    }
    // Written beside its name, which it takes when the listing ends; a
    // listing whose writing fails goes to its backup name.
    KoOutputFile listing;
    if (!listing.Open(KoResolvePath(textName), KoDurability::kIntermediate)) {
        logFailure(textName);
        return false;
    }
    std::ostream& out = listing.Stream();

    WriteReportHeader(out, "NARV OBJ-Reader", path_.c_str());
    bool readOk = true;
    if (path_.empty() || !OpenRead()) {
        // The listing keeps what it holds, as a report of the failure.
        logFailure(path_);
        readOk = false;
    } else {
        // A blank line separates a run of frames with kInfoBit set from the next frame without it.
        uint32_t previous = EndOfInput;
        int level = 0;
        for (;;) {
            std::unique_ptr<KoFrame> frame;
            try {
                frame = ReadFrame();
            } catch (const KoError& e) {
                XLog().WriteMsg(e.what());
                readOk = false;
                frame = std::make_unique<KoFrame>();
            }
            if ((previous & kInfoBit) && !(frame->type & kInfoBit)) out << '\n';
            WriteEntry(out, *frame, level);
            previous = frame->type;
            // Stops at the end of input, or as soon as the stream leaves the good state.
            if (frame->type == EndOfInput || out.rdstate() != std::ios::goodbit) break;
        }
        WriteReportEnd(out);
    }
    // The flush comes before the checks, so write errors show up in the stream state. Commit runs
    // only when the stream and the listing are both good.
    out.flush();
    if (out.fail() || !listing.Good() || !listing.Commit()) {
        listing.Fail();
        logFailure(textName);
        return false;
    }
    // A listing cut short by a bad frame is still the report of that file.
    return readOk;
}
