#include "editors/common/koidentifier.h"

namespace Kovra {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The name without a trailing "_" followed by digits (Speed_3 gives Speed,
// Speed3 stays); unchanged when nothing would be left. A "_" without digits
// after it goes only with `bare`.
std::string CutNumber(const std::string& name, bool bare) {
    size_t end = name.size();
    while (end > 0 && IsDigit(name[end - 1]))
        --end;
    if (end <= 1 || name[end - 1] != '_') return name;
    if (!bare && end == name.size()) return name;
    return name.substr(0, end - 1);
}

}  // namespace

std::string KoCleanIdentifier(const std::string& name) {
    std::string out = name;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const bool ok = i == 0 ? IsLetter(c) || c == '_' : IsLetter(c) || IsDigit(c) || c == '_' || c == '@';
        if (!ok) out[i] = '_';
    }
    return out;
}

std::string KoUniqueIdentifier(const std::string& name, const std::string& baseWord,
                               const std::unordered_set<std::string>& taken, bool cutBareUnderscore) {
    const std::string cleaned = KoCleanIdentifier(name);
    // The stem numbers are added to, and the form the name had.
    std::string stem;
    std::string proposed;
    std::string a;
    std::string b;
    if (cleaned.empty()) {
        stem = proposed = baseWord;
        a = b = baseWord + "_1";
    } else {
        stem = CutNumber(cleaned, cutBareUnderscore);
        proposed = cleaned;
        a = stem;
        b = cleaned;
    }
    for (long n = 1; taken.count(a) || taken.count(b); ++n) {
        a = stem + "_" + std::to_string(n);
        b = proposed + "_" + std::to_string(n);
    }
    return a == baseWord ? b : a;
}

}  // namespace Kovra
