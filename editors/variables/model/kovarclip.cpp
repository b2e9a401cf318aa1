/*
 * Maps the clipboard format numbers to their MIME types and builds the clipboard's text: lines
 * joined with CR LF, and items joined into one comma line.
 */
#include "editors/variables/model/kovarclip.h"

namespace KoVarEdt {

std::string_view KoClipMimeType(int format) {
    switch (format) {
        case kCfVariable:
            return kMimeVariable;
        case kCfTextList:
            return kMimeTextList;
        case kCfCsv:
            return kMimeCsv;
        case kCfText:
            return kMimeText;
        default:
            return {};
    }
}

std::string KoJoinClipLines(const Kovra::KoStringList& lines) {
    return lines.Text("\r\n");
}

std::string KoCommaText(const std::vector<std::string>& items) {
    std::string line;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) line += ',';
        const std::string& item = items[i];
        bool quote = false;
        for (const char c : item) {
            // A byte up to the space (blank, tab, CR, LF), a comma or a double quote forces
            // quotes; the unsigned cast keeps bytes above 127 from doing so.
            if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') quote = true;
        }
        if (!quote) {
            line += item;
            continue;
        }
        line += '"';
        for (const char c : item) {
            // Items {a b, x"y, c} give "a b","x""y",c.
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

}  // namespace KoVarEdt
