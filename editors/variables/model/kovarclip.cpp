#include "editors/variables/model/kovarclip.h"

namespace Kovra {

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

std::string KoJoinClipLines(const KoStringList& lines) {
    return lines.Text("\r\n");
}

KoStringList KoSplitClipText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    KoStringList lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.Add(std::string(text.substr(start)));
            break;
        }
        lines.Add(std::string(text.substr(start, end - start)));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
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

}  // namespace Kovra
