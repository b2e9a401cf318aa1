#include "toolchain/link/parseridnames.h"

namespace {

const char* const kNames[] = {
    "",        "Local",   "Global", "DBlock",  "Status",   "At",      "Init",   "Extern", "Public", "Declare",
    "Include", "Equ",     "Proc",   "Macro",   "NoAllocP", "Uses",    "Param",  "EndD",   "End",    "Task",
    "Word",    "DWord",   "String", "PWord",   "PDWord",   "Low",     "High",   "Offset", "Ptr",    "Screen",
    "Message", "TxtLst",  "Text",   "VarLst",  "Variable", "Charset", "Define", "Mono",   "Multi",  "Font",
    "Bitmap",  "Command", "Label",  "Value",   "Begin",    "End",     "Colon",  "Comma",  "Plus",   "Minus",
    "Mul",     "Div",     "NoInit", "Palette", "Pragma",   "Blank",   "Colors",
};

}  // namespace

std::string ParserIdName(unsigned int id) {
    if (id == KoParserIds::Eol) return "Eol";
    if (id < sizeof kNames / sizeof kNames[0]) return kNames[id];
    return {};
}

std::ostream& PrintParserId(std::ostream& out, int id) {
    const std::streamsize width = out.width();
    out.width(8);
    out << ParserIdName(static_cast<unsigned int>(id));
    out.width(width);
    return out;
}
