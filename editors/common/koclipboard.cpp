/*
 * Implements the clipboard kept in memory, and the text read that every clipboard port shares on
 * top of GetBytes.
 */
#include "editors/common/koclipboard.h"

#include <algorithm>

namespace Kovra {

bool KoMemClipboard::SetTexts(const std::vector<KoClipText>& texts) {
    texts_.clear();
    // Each call counts, even one with an empty vector, which only clears the clipboard.
    ++sets_;
    for (const KoClipText& t : texts)
        texts_[t.format] = t.text;
    return true;
}

std::optional<std::string> KoClipboardPort::GetText(int format) const {
    std::optional<std::string> text = GetBytes(format);
    // Without a zero byte, find returns npos and min keeps the full size; "ab\0cd" becomes "ab".
    if (text) text->resize(std::min(text->size(), text->find('\0')));
    return text;
}

std::optional<std::string> KoMemClipboard::GetBytes(int format) const {
    const auto it = texts_.find(format);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

}  // namespace Kovra
