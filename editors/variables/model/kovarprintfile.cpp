/*
 * Works out where a PDF printout goes and recognises a printout the editor wrote. IsOwnPrintout
 * searches the file's bytes for a creator entry encoded exactly as PdfTextString encodes it.
 */
#include "editors/variables/model/kovarprintfile.h"

namespace KoVarEdt {

std::string PrintoutFileName(const std::string& varFileName) {
    std::string name = varFileName.empty() ? std::string("untitled.kvf") : varFileName;
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // Only a dot after the last slash starts an extension, so "/p/vars.kvf" becomes "/p/vars.pdf"
    // and "/p.d/vars" becomes "/p.d/vars.pdf".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    return name + ".pdf";
}

std::string PdfTextString(std::string_view text) {
    std::string out = "(\xfe\xff";
    for (const char c : text) {
        // Latin-1 characters: the high byte is zero.
        const char unit[2] = {0, c};
        for (const char byte : unit) {
            if (byte == '(' || byte == ')' || byte == '\\') out += '\\';
            out += byte;
        }
    }
    out += ')';
    return out;
}

bool IsOwnPrintout(std::string_view bytes, std::string_view creator) {
    // An empty creator answers false before any search.
    if (creator.empty() || bytes.substr(0, 5) != "%PDF-") return false;
    return bytes.find("/Creator " + PdfTextString(creator)) != std::string_view::npos;
}

}  // namespace KoVarEdt
