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

bool KoMemClipboard::SetTexts(const std::vector<KoClipText>& texts) {
    texts_.clear();
    ++sets_;
    for (const KoClipText& t : texts)
        texts_[t.format] = t.text;
    return true;
}

std::optional<std::string> KoMemClipboard::GetText(int format) const {
    const auto it = texts_.find(format);
    if (it == texts_.end()) return std::nullopt;
    return it->second.substr(0, it->second.find('\0'));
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
            if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') quote = true;
        }
        if (!quote) {
            line += item;
            continue;
        }
        line += '"';
        for (const char c : item) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

}  // namespace KoVarEdt
