#include "support/inidocument.h"

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const char* LineEndText(KoLineEnd e) {
    switch (e) {
        case KoLineEnd::CRLF:
            return "\r\n";
        case KoLineEnd::CR:
            return "\r";
        case KoLineEnd::LF:
            break;
    }
    return "\n";
}

}  // namespace

void KoIniDocument::Parse(std::string_view text) {
    text_ = KoLexIni(text);
    indexed_ = false;
}

std::string KoIniDocument::Text() const {
    std::string out;
    if (text_.bom) out += "\xEF\xBB\xBF";
    const char* eol = LineEndText(text_.lineEnd);
    // Lines read keep their own line end; new lines take the file's style.
    for (size_t i = 0; i < text_.lines.size(); ++i) {
        const KoIniLine& line = text_.lines[i];
        out += line.raw;
        if (!line.eol.empty())
            out += line.eol;
        else if (i + 1 < text_.lines.size() || text_.finalLineEnd)
            out += eol;
    }
    return out;
}

void KoIniDocument::Reindex() const {
    sections_.clear();
    keys_.clear();
    for (size_t i = 0; i < text_.lines.size(); ++i) {
        const KoIniLine& l = text_.lines[i];
        if (l.kind == KoIniLine::Section) sections_.emplace(Lower(l.name), static_cast<long>(i));
    }
    indexed_ = true;
}

long KoIniDocument::FindSection(std::string_view section) const {
    if (!indexed_) Reindex();
    auto it = sections_.find(Lower(section));
    return it == sections_.end() ? -1 : it->second;
}

size_t KoIniDocument::SectionEnd(long header) const {
    size_t i = static_cast<size_t>(header) + 1;
    while (i < text_.lines.size() && text_.lines[i].kind != KoIniLine::Section)
        ++i;
    return i;
}

long KoIniDocument::FindKey(long header, std::string_view key, bool profileRules) const {
    if (header < 0) return -1;
    if (!indexed_) Reindex();
    auto [index, made] = keys_.try_emplace(header);
    if (made) {
        const size_t end = SectionEnd(header);
        for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
            const KoIniLine& l = text_.lines[i];
            if (l.kind != KoIniLine::Key) continue;
            KeyLines& lines = index->second[Lower(l.name)];
            if (lines.any < 0) lines.any = static_cast<long>(i);
            if (lines.withEquals < 0 && l.hasEquals) lines.withEquals = static_cast<long>(i);
        }
    }
    const auto it = index->second.find(Lower(key));
    if (it == index->second.end()) return -1;
    return profileRules ? it->second.withEquals : it->second.any;
}

std::optional<std::string> KoIniDocument::Get(std::string_view section, std::string_view key,
                                              bool profileRules) const {
    const long k = FindKey(FindSection(section), key, profileRules);
    if (k < 0) return std::nullopt;
    return text_.lines[static_cast<size_t>(k)].value;
}

std::vector<std::string> KoIniDocument::Keys(std::string_view section, bool profileRules) const {
    std::vector<std::string> keys;
    const long header = FindSection(section);
    if (header < 0) return keys;
    const size_t end = SectionEnd(header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
        if (text_.lines[i].kind == KoIniLine::Key && (text_.lines[i].hasEquals || !profileRules))
            keys.push_back(text_.lines[i].name);
    return keys;
}

std::vector<std::string> KoIniDocument::Sections() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < text_.lines.size(); ++i) {
        const KoIniLine& l = text_.lines[i];
        if (l.kind == KoIniLine::Section && FindSection(l.name) == static_cast<long>(i))
            names.push_back(l.name);
    }
    return names;
}

bool KoIniDocument::HasSection(std::string_view section) const {
    return FindSection(section) >= 0;
}

void KoIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string raw;
    const long header = FindSection(section);
    const long k = FindKey(header, key);
    if (k >= 0) {
        KoIniLine& line = text_.lines[static_cast<size_t>(k)];
        raw = line.name + "=" + std::string(value);
        std::string eol = std::move(line.eol);
        line = KoLexIniLine(raw);
        line.eol = std::move(eol);
        // A line that had no "=" has one now.
        KeyLines& lines = keys_[header][Lower(key)];
        if (line.hasEquals && (lines.withEquals < 0 || lines.withEquals > k)) lines.withEquals = k;
        return;
    }
    raw = std::string(key) + "=" + std::string(value);
    if (header < 0) {
        if (!text_.lines.empty() && text_.lines.back().kind != KoIniLine::Blank)
            text_.lines.push_back(KoLexIniLine(""));
        text_.lines.push_back(KoLexIniLine("[" + std::string(section) + "]"));
        text_.lines.push_back(KoLexIniLine(raw));
        text_.finalLineEnd = true;
        indexed_ = false;
        return;
    }
    // Behind the section's last key, so that comments and blanks after it stay below.
    const size_t end = SectionEnd(header);
    size_t at = static_cast<size_t>(header) + 1;
    for (size_t i = at; i < end; ++i)
        if (text_.lines[i].kind == KoIniLine::Key || text_.lines[i].kind == KoIniLine::Other) at = i + 1;
    text_.lines.insert(text_.lines.begin() + static_cast<long>(at), KoLexIniLine(raw));
    if (at == text_.lines.size() - 1) text_.finalLineEnd = true;
    indexed_ = false;
}

bool KoIniDocument::DeleteKey(std::string_view section, std::string_view key) {
    const long k = FindKey(FindSection(section), key);
    if (k < 0) return false;
    text_.lines.erase(text_.lines.begin() + k);
    indexed_ = false;
    return true;
}

bool KoIniDocument::DeleteSection(std::string_view section) {
    const long header = FindSection(section);
    if (header < 0) return false;
    const size_t end = SectionEnd(header);
    text_.lines.erase(text_.lines.begin() + header, text_.lines.begin() + static_cast<long>(end));
    indexed_ = false;
    return true;
}
