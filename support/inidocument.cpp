/*
 * Holds an INI text as lexed lines grouped into blocks, block 0 for lines before the first header
 * and one block per header, with each lower-cased section name mapped to its blocks. Readers go
 * from Blocks to a per-block key index built on first use, then to FindKey or KeyLinesOf, and
 * Reading picks the line under profile or editor rules. Edits mark lines removed or insert behind
 * a block's last key, patching the index instead of rebuilding it; Text writes the live lines
 * back, and CompactWhenSparse re-reads that text once removed lines dominate.
 */
#include "support/inidocument.h"

#include <algorithm>

namespace {

// Only ASCII letters are folded, so section and key lookup ignores case for A to Z alone.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Line ends as a line keeps them: none given (the file's style), LF, CR LF, CR,
// and no end at all (a last line read without one).
constexpr uint8_t kEolStyle = 0, kEolLF = 1, kEolCRLF = 2, kEolCR = 3, kEolNone = 4;

// Style and none both give LF here; Text handles those two itself and asks this only for LF, CR LF
// and CR.
const char* EolText(uint8_t eol) {
    switch (eol) {
        case kEolCRLF:
            return "\r\n";
        case kEolCR:
            return "\r";
        default:
            return "\n";
    }
}

uint8_t EolOf(KoLineEnd e) {
    return e == KoLineEnd::CRLF ? kEolCRLF : e == KoLineEnd::CR ? kEolCR : kEolLF;
}

// A key line. A name that would begin like a comment or a section gets a
// blank before it, so that it stays a key when read again.
std::string KeyLineText(std::string_view name, std::string_view value) {
    std::string line;
    line.reserve(name.size() + value.size() + 2);
    // Name ";x" with value "1" gives " ;x=1".
    if (!name.empty() && (name.front() == ';' || name.front() == '[')) line += ' ';
    line += name;
    line += '=';
    line += value;
    return line;
}

// Removed lines are dropped once there are this many and they are most lines.
constexpr size_t kCompactAfter = 4096;

}  // namespace

KoIniDocument::Line KoIniDocument::MakeLine(std::string raw) const {
    Line line;
    line.raw = std::move(raw);
    const std::string_view text = line.raw;
    const KoIniLineView view = KoLexIniView(text, rules_);
    line.kind = view.kind;
    line.hasEquals = view.hasEquals;
    // Offsets are kept rather than views, because a Line is moved into vectors and a moved short
    // string can change where its bytes lie; without a name from the lexer both stay 0 and Name()
    // is empty.
    if (view.name.data()) {
        line.nameAt = static_cast<uint32_t>(view.name.data() - text.data());
        line.nameSize = static_cast<uint32_t>(view.name.size());
    }
    if (view.value.data()) {
        line.valueAt = static_cast<uint32_t>(view.value.data() - text.data());
        line.valueSize = static_cast<uint32_t>(view.value.size());
    }
    return line;
}

void KoIniDocument::Parse(std::string_view text) {
    // Everything is reset, so Parse also serves as a re-read; block 0 always exists to take the
    // lines before the first header.
    blocks_.clear();
    sections_.clear();
    blocks_.emplace_back();
    scanned_ = 0;
    lineEnd_ = KoLineEnd::LF;
    lineCount_ = 0;
    removed_ = 0;
    bool styleSeen = false;
    // The first line end read sets the document's style, LF when the text has none; the result
    // kept in bom_ is written back by Text.
    bom_ = KoForEachIniLine(text, [&](std::string_view raw, std::string_view eol) {
        Line line = MakeLine(std::string(raw));
        // Every line read gets an explicit end code; kEolStyle is left only on lines made by
        // edits.
        if (eol.empty()) {
            line.eol = kEolNone;
        } else {
            const KoLineEnd style = eol == "\n"   ? KoLineEnd::LF
                                    : eol == "\r" ? KoLineEnd::CR
                                                  : KoLineEnd::CRLF;
            line.eol = EolOf(style);
            if (!styleSeen) {
                lineEnd_ = style;
                styleSeen = true;
            }
        }
        // A header opens a new block as its lines[0]; a repeated section name adds another block
        // to the same entry, which the editor rules read as one section.
        if (line.kind == KoIniLine::Section) {
            blocks_.emplace_back();
            sections_[Lower(line.Name())].push_back(blocks_.size() - 1);
        }
        blocks_.back().lines.push_back(std::move(line));
        ++lineCount_;
    });
}

std::string KoIniDocument::Text() const {
    std::string out;
    size_t bytes = 0;
    // Only a reserve hint: two bytes per line for its end and three for a byte order mark.
    for (const Block& b : blocks_)
        for (const Line& l : b.lines)
            bytes += l.raw.size() + 2;
    out.reserve(bytes + 3);
    if (bom_) out += "\xEF\xBB\xBF";
    const char* style = EolText(EolOf(lineEnd_));
    for (size_t b = 0; b < blocks_.size(); ++b) {
        const std::vector<Line>& lines = blocks_[b].lines;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // A removed line is skipped with its end, so marking it is enough to drop it from the
            // text.
            if (line.removed) continue;
            out += line.raw;
            if (line.eol == kEolStyle) {
                out += style;
            } else if (line.eol != kEolNone) {
                out += EolText(line.eol);
            } else {
                // A line read without an end keeps none while it stays the last.
                bool later = false;
                // Any live line later in this block or a later block counts; a key added behind
                // such a line therefore gives it the style's end.
                for (size_t j = i + 1; j < lines.size() && !later; ++j)
                    later = !lines[j].removed;
                for (size_t c = b + 1; c < blocks_.size() && !later; ++c)
                    for (const Line& l : blocks_[c].lines)
                        if (!l.removed) {
                            later = true;
                            break;
                        }
                if (later) out += style;
            }
        }
    }
    return out;
}

const std::vector<size_t>* KoIniDocument::Blocks(std::string_view section) const {
    // A missing name and one whose block list emptied both give null, so callers test one pointer.
    const auto it = sections_.find(Lower(section));
    return it == sections_.end() || it->second.empty() ? nullptr : &it->second;
}

const std::unordered_map<std::string, KoIniDocument::KeyLines>& KoIniDocument::KeyIndex(size_t block) const {
    const Block& b = blocks_[block];
    // Built once per block on first search; this const method fills mutable members, and
    // RemoveKeyLine and InsertKey keep the index current afterwards.
    if (!b.indexed) {
        scanned_ += b.lines.size();
        b.keys.clear();
        for (size_t i = 0; i < b.lines.size(); ++i) {
            const Line& l = b.lines[i];
            if (l.removed || l.kind != KoIniLine::Key) continue;
            KeyLines& lines = b.keys[Lower(l.Name())];
            // any and withEquals hold the first such line in file order, which RemoveKeyLine
            // relies on when it searches forward for a successor.
            if (lines.any < 0) lines.any = static_cast<long>(i);
            if (lines.withEquals < 0 && l.hasEquals) lines.withEquals = static_cast<long>(i);
            ++lines.count;
        }
        b.indexed = true;
    }
    return b.keys;
}

long KoIniDocument::FindKey(size_t block, std::string_view key, bool profileRules) const {
    const auto& index = KeyIndex(block);
    const auto it = index.find(Lower(key));
    if (it == index.end()) return -1;
    // With profileRules a key whose lines all lack "=" is missing, since withEquals stays -1
    // though the name is indexed.
    return profileRules ? it->second.withEquals : it->second.any;
}

std::vector<size_t> KoIniDocument::KeyLinesOf(size_t block, std::string_view key) const {
    std::vector<size_t> found;
    const auto& index = KeyIndex(block);
    const auto it = index.find(Lower(key));
    if (it == index.end()) return found;
    // The index gives the first line; only a name occurring more than once makes the rest of the
    // block be scanned from there.
    found.push_back(static_cast<size_t>(it->second.any));
    if (it->second.count == 1) return found;
    const std::vector<Line>& lines = blocks_[block].lines;
    scanned_ += lines.size() - found.front();
    for (size_t i = found.front() + 1; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (!l.removed && l.kind == KoIniLine::Key && KoIniNameEqual(l.Name(), key)) found.push_back(i);
    }
    return found;
}

std::optional<KoIniDocument::At> KoIniDocument::Reading(std::string_view section, std::string_view key,
                                                        bool profileRules) const {
    const std::vector<size_t>* blocks = Blocks(section);
    if (!blocks) return std::nullopt;
    // profileRules matters only in this branch; the editor branch below takes key lines with or
    // without "=".
    if (rules_ == KoIniRules::Profile) {
        const long k = FindKey(blocks->front(), key, profileRules);
        if (k < 0) return std::nullopt;
        // Only the first block and the first line count, so a later repeat of the section or key
        // is not read.
        return At{blocks->front(), static_cast<size_t>(k)};
    }
    // The editors read every block of a section, a later line winning.
    for (auto b = blocks->rbegin(); b != blocks->rend(); ++b) {
        const std::vector<size_t> lines = KeyLinesOf(*b, key);
        // Within a block the last line wins, so "a=1" then "a=2" reads 2.
        if (!lines.empty()) return At{*b, lines.back()};
    }
    return std::nullopt;
}

std::optional<std::string> KoIniDocument::Get(std::string_view section, std::string_view key,
                                              bool profileRules) const {
    const std::optional<At> at = Reading(section, key, profileRules);
    if (!at) return std::nullopt;
    const Line& line = blocks_[at->block].lines[at->line];
    // Profile rules return the value span the lexer marked.
    if (rules_ == KoIniRules::Profile) return std::string(line.Value());
    // The editors' value: after "=", trailing blanks and control characters
    // and one pair of enclosing quotes removed.
    std::string_view v = line.hasEquals ? std::string_view(line.raw).substr(line.raw.find('=') + 1) : "";
    // Only the end is trimmed, of every byte up to the space, tabs and CR included; leading blanks
    // stay.
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ')
        v.remove_suffix(1);
    // Quotes come off only when both ends hold the same one: a quoted ab followed by blanks gives
    // ab, a lone quote gives an empty value, and mixed quotes stay.
    if (!v.empty() && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
        v = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string_view();
    return std::string(v);
}

std::vector<std::string> KoIniDocument::Keys(std::string_view section, bool profileRules) const {
    std::vector<std::string> keys;
    const std::vector<size_t>* blocks = Blocks(section);
    if (!blocks) return keys;
    // Only the first block is listed, under both rules, and a name repeated in it appears once per
    // line.
    for (const Line& l : blocks_[blocks->front()].lines)
        if (!l.removed && l.kind == KoIniLine::Key && (l.hasEquals || !profileRules))
            keys.emplace_back(l.Name());
    return keys;
}

std::vector<std::string> KoIniDocument::Sections() const {
    std::vector<std::string> names;
    // Block 0 has no header, so the scan starts at 1; a name is listed at the block that is first
    // in its list, giving file order, one entry per name and that header's spelling.
    for (size_t b = 1; b < blocks_.size(); ++b) {
        const Line& header = blocks_[b].lines.front();
        if (header.removed) continue;
        const std::vector<size_t>* blocks = Blocks(header.Name());
        if (blocks && blocks->front() == b) names.emplace_back(header.Name());
    }
    return names;
}

bool KoIniDocument::HasSection(std::string_view section) const {
    return Blocks(section) != nullptr;
}

void KoIniDocument::RemoveKeyLine(size_t block, size_t line) {
    Block& b = blocks_[block];
    Line& l = b.lines[line];
    l.removed = true;
    ++removed_;
    // Removing the last key line moves the place for new keys, so keyEnd is computed again on next
    // use.
    if (b.keyEnd == static_cast<long>(line) + 1) b.keyEnd = -1;
    // An index not built yet skips the line when it is built, so nothing more is needed.
    if (!b.indexed) return;
    const auto it = b.keys.find(Lower(l.Name()));
    if (it == b.keys.end()) return;
    KeyLines& lines = it->second;
    // The entry goes with its last line, so FindKey then reports the key missing.
    if (--lines.count <= 0) {
        b.keys.erase(it);
        return;
    }
    // Another line of the name follows: the first of the rest takes over.
    const auto next = [&](bool needEquals) {
        for (size_t i = line + 1; i < b.lines.size(); ++i) {
            ++scanned_;
            const Line& n = b.lines[i];
            if (!n.removed && n.kind == KoIniLine::Key && (n.hasEquals || !needEquals) &&
                KoIniNameEqual(n.Name(), l.Name()))
                return static_cast<long>(i);
        }
        return -1L;
    };
    if (lines.any == static_cast<long>(line)) lines.any = next(false);
    if (lines.withEquals == static_cast<long>(line)) lines.withEquals = next(true);
}

void KoIniDocument::RemoveBlock(size_t block) {
    Block& b = blocks_[block];
    for (Line& l : b.lines)
        if (!l.removed) {
            l.removed = true;
            ++removed_;
        }
    b.keys.clear();
    // No live key remains, so an empty index marked built spares a later scan.
    b.indexed = true;
    const auto it = sections_.find(Lower(b.lines.front().Name()));
    if (it == sections_.end()) return;
    std::vector<size_t>& blocks = it->second;
    // The section keeps its other blocks; when none is left its name goes and Blocks reports it
    // missing.
    blocks.erase(std::remove(blocks.begin(), blocks.end(), block), blocks.end());
    if (blocks.empty()) sections_.erase(it);
}

void KoIniDocument::InsertKey(size_t block, std::string_view key, std::string_view value) {
    Block& b = blocks_[block];
    KeyIndex(block);
    const size_t at = KeyEnd(block);
    // No indexed line lies behind that place, so the index stays valid.
    Line line = MakeLine(KeyLineText(key, value));
    if (line.kind == KoIniLine::Key) {
        KeyLines& lines = b.keys[Lower(line.Name())];
        lines.any = static_cast<long>(at);
        // The caller found no line of this name, so the new line is its only one and count starts
        // at 1.
        lines.withEquals = line.hasEquals ? static_cast<long>(at) : -1;
        lines.count = 1;
    }
    b.lines.insert(b.lines.begin() + static_cast<long>(at), std::move(line));
    // The next key of the block goes right behind this one, so repeated Set calls add keys in call
    // order.
    b.keyEnd = static_cast<long>(at) + 1;
    ++lineCount_;
}

size_t KoIniDocument::KeyEnd(size_t block) const {
    const Block& b = blocks_[block];
    if (b.keyEnd < 0) {
        // Behind the section's last key, so that comments and blanks after it stay below.
        size_t at = block == 0 ? 0 : 1;
        scanned_ += b.lines.size();
        for (size_t i = at; i < b.lines.size(); ++i) {
            const Line& l = b.lines[i];
            // Lines of kind Other move the place as keys do; every other kind behind the last of
            // them stays below: header, "a=1", blank gives place 2.
            if (!l.removed && (l.kind == KoIniLine::Key || l.kind == KoIniLine::Other)) at = i + 1;
        }
        b.keyEnd = static_cast<long>(at);
    }
    return static_cast<size_t>(b.keyEnd);
}

void KoIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::vector<size_t>* blocks = Blocks(section);
    if (!blocks) {
        // A new section at the end, after a blank line.
        Block* last = &blocks_.back();
        // The file's last live line decides: when it is not blank, a blank line is added to the
        // last block, even one holding only removed lines; a file with no live line gets none.
        for (size_t b = blocks_.size(); b-- > 0;) {
            const auto live = std::find_if(blocks_[b].lines.rbegin(), blocks_[b].lines.rend(),
                                           [](const Line& l) { return !l.removed; });
            if (live == blocks_[b].lines.rend()) continue;
            if (live->kind != KoIniLine::Blank) {
                last->lines.push_back(MakeLine(std::string()));
                ++lineCount_;
            }
            break;
        }
        Block fresh;
        fresh.lines.push_back(MakeLine("[" + std::string(section) + "]"));
        fresh.indexed = true;
        blocks_.push_back(std::move(fresh));
        const size_t b = blocks_.size() - 1;
        // The name comes from the header as lexed, matching what Parse would register when the
        // text is read again.
        sections_[Lower(blocks_[b].lines.front().Name())].push_back(b);
        ++lineCount_;
        InsertKey(b, key, value);
        return;
    }
    std::vector<At> lines;
    if (rules_ == KoIniRules::Profile) {
        // FindKey here ignores "=", so a bare key line is found and takes the value.
        const long k = FindKey(blocks->front(), key);
        if (k >= 0) lines.push_back(At{blocks->front(), static_cast<size_t>(k)});
    } else {
        for (size_t b : *blocks)
            for (size_t l : KeyLinesOf(b, key))
                lines.push_back(At{b, l});
    }
    if (lines.empty()) {
        InsertKey(blocks->front(), key, value);
        return;
    }
    // The first line takes the value; under the editors' rules the others go,
    // so that the key reads back as set.
    Block& b = blocks_[lines.front().block];
    const size_t k = lines.front().line;
    Line& line = b.lines[k];
    const uint8_t eol = line.eol;
    const bool hadEquals = line.hasEquals;
    // The line keeps its name's spelling and its own line end; only the value changes.
    line = MakeLine(KeyLineText(line.Name(), value));
    line.eol = eol;
    // A line that gains "=" may now be the key's first one with it; any needs no change since the
    // line was already indexed.
    if (!hadEquals && line.hasEquals) {
        KeyLines& entry = b.keys[Lower(line.Name())];
        if (entry.withEquals < 0 || entry.withEquals > static_cast<long>(k))
            entry.withEquals = static_cast<long>(k);
    }
    // Under editor rules the other lines go, so the key reads back as set; under profile rules the
    // list holds one line.
    for (size_t i = 1; i < lines.size(); ++i)
        RemoveKeyLine(lines[i].block, lines[i].line);
    CompactWhenSparse();
}

bool KoIniDocument::DeleteKey(std::string_view section, std::string_view key) {
    const std::vector<size_t>* blocks = Blocks(section);
    if (!blocks) return false;
    bool removed = false;
    if (rules_ == KoIniRules::Profile) {
        // Profile rules remove the first line only; a later line of the name then becomes the key.
        const long k = FindKey(blocks->front(), key);
        if (k < 0) return false;
        RemoveKeyLine(blocks->front(), static_cast<size_t>(k));
        removed = true;
    } else {
        for (size_t b : *blocks)
            for (size_t l : KeyLinesOf(b, key)) {
                RemoveKeyLine(b, l);
                removed = true;
            }
    }
    CompactWhenSparse();
    return removed;
}

bool KoIniDocument::DeleteSection(std::string_view section) {
    const std::vector<size_t>* blocks = Blocks(section);
    if (!blocks) return false;
    if (rules_ == KoIniRules::Profile) {
        // Only the first block goes; a later block of that name then becomes the section.
        RemoveBlock(blocks->front());
    } else {
        // A copy, because RemoveBlock erases from the very list being walked and may erase its map
        // entry.
        const std::vector<size_t> all = *blocks;
        for (size_t b : all)
            RemoveBlock(b);
    }
    CompactWhenSparse();
    return true;
}

void KoIniDocument::CompactWhenSparse() {
    // Both limits must hold: with 10000 lines, 4096 removed is under half and nothing happens,
    // while 5000 removed compacts.
    if (removed_ < kCompactAfter || removed_ * 2 < lineCount_) return;
    // The same text read again: the removed lines are gone, the rest stays.
    const KoLineEnd lineEnd = lineEnd_;
    const bool bom = bom_;
    const size_t scanned = scanned_ + lineCount_;
    Parse(Text());
    lineEnd_ = lineEnd;
    bom_ = bom;
    scanned_ = scanned;
}
