#include "editors/common/koclipboard.h"

namespace Kovra {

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

}  // namespace Kovra
