// Text lists on the clipboard: the lines of one list in the text format,
// "CSV" and plain text, the "{{Textlist: " blocks that travel with copied
// variables, and pasting them with the old-to-new list ids.
//
//   {{Textlist: Colours, 3      the text format's block: name and list id
//   0,Red                       one line a text: id, ",", text
//   1,Green
//   Textlist}}
//
// Clipboard text is outside input: every id is checked before use.
#include <algorithm>
#include <memory>

#include "editors/common/kobackup.h"
#include "editors/common/koinifile.h"
#include "editors/variables/model/koreflist.h"
#include "editors/variables/model/kotextlist.h"
#include "editors/variables/model/kotexttable.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

const char* const kListEnd = "Textlist}}";
const char* const kBlockHead = "{{Textlist: ";
const char* const kPlainHead = "Textlist: ";
const char* const kTextlistSection = "Textlist";
constexpr size_t kBlockHeadLength = 12;  // "{{Textlist: "

enum class TextFormat { None, Own, Csv, Plain };

TextFormat FormatOf(int format) {
    switch (format) {
        case kOwnTextFormat:
        case kCfTextList:
            return TextFormat::Own;
        case kCfCsv:
            return TextFormat::Csv;
        case kCfText:
            return TextFormat::Plain;
        default:
            return TextFormat::None;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A letter of the terminal's character set (Windows-1252): a to z, A to Z
// and the accented letters, so that a text beginning with one keeps it.
bool IsLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) return true;
    switch (u) {
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return true;
        default:
            return u >= 0xC0 && u != 0xD7 && u != 0xF7;
    }
}

// A text id written as decimal digits only, within 0 to 65535.
bool ParseId(std::string_view text, int& id) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxTextId) return false;
    id = value;
    return true;
}

// A "CSV" line as "id,text": the id before the first "," (or, without one,
// the first ";"), else the next running number and the whole line.
std::string CsvLine(const std::string& line, int& running) {
    size_t separator = line.find(',');
    if (separator == std::string::npos) separator = line.find(';');
    int id = 0;
    if (separator != std::string::npos && ParseId(std::string_view(line).substr(0, separator), id))
        return KoIntText(id) + "," + line.substr(separator + 1);
    return KoIntText(running++) + "," + line;
}

// A plain-text line as "id,text": leading digits followed by a character
// that is neither digit nor letter (the last character never counts) are
// the id, the text follows that separator; else the next running number and
// the line, less a separator standing first.
std::string PlainLine(const std::string& line, int& running) {
    size_t separator = std::string::npos;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (IsDigit(line[i])) continue;
        if (!IsLetter(line[i])) separator = i;
        break;
    }
    int id = 0;
    if (separator != std::string::npos && separator > 0 &&
        ParseId(std::string_view(line).substr(0, separator), id))
        return KoIntText(id) + "," + line.substr(separator + 1);
    const std::string text = separator == 0 ? line.substr(1) : line;
    return KoIntText(running++) + "," + text;
}

// The name and list id of a block header; false for a line that is none.
bool ParseBlockHead(const std::string& line, std::string& name, int& listId) {
    if (line.rfind(kBlockHead, 0) != 0) return false;
    const std::string rest = line.substr(kBlockHeadLength);
    const size_t comma = rest.find(", ");
    name = rest.substr(0, comma);
    listId = -1;
    int id = -1;
    if (comma != std::string::npos && ParseId(std::string_view(rest).substr(comma + 2), id)) listId = id;
    return true;
}

// Two names match when they agree up to the end of the shorter one, or up to
// the first place where both hold "_" ("Colors_1" and "Colors_2").
bool NamesMatch(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == '_' && b[i] == '_') return true;
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

bool SameTexts(const KoTextList& a, const KoTextList& b) {
    if (a.Count() != b.Count()) return false;
    auto i = a.Texts().begin();
    for (const auto& [id, item] : b.Texts()) {
        if (i->first != id || i->second.GetText() != item.GetText()) return false;
        ++i;
    }
    return true;
}

// --- KoTextList ---

void KoTextList::CopyLines(Kovra::KoStringList* lines, int format) const {
    const TextFormat kind = FormatOf(format);
    if (!lines || kind == TextFormat::None) return;
    const std::string separator = kind == TextFormat::Plain ? "\t" : ",";
    for (const auto& [id, item] : texts_)
        lines->Add(item.GetLine(separator));
    if (kind == TextFormat::Own) lines->Add(kListEnd);
}

int KoTextList::PasteLines(const Kovra::KoStringList* lines, int start, int format) {
    const TextFormat kind = FormatOf(format);
    if (!lines || kind == TextFormat::None || start < 0 || start >= lines->Count()) return 0;
    std::vector<std::string> brought;
    int used = 0;
    int running = 0;
    for (int i = start; i < lines->Count(); ++i) {
        const std::string& line = (*lines)[i];
        ++used;
        if (kind == TextFormat::Own) {
            if (line == kListEnd) break;
            brought.push_back(line);
        } else if (!line.empty()) {
            brought.push_back(kind == TextFormat::Csv ? CsvLine(line, running) : PlainLine(line, running));
        }
    }
    for (std::string& line : brought) {
        for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', tab + 3))
            line.replace(tab, 1, "   ");
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        int id = 0;
        if (!ParseId(std::string_view(line).substr(0, comma), id)) id = 0;
        // A taken id moves to a new one instead of replacing a text.
        if (texts_.count(id)) id = AddText();
        if (id < 0) continue;
        SetText(id, line.substr(comma + 1));
    }
    return used;
}

int KoTextList::PasteFromClipboard(const KoClipboardPort* clipboard) {
    if (!clipboard) return 0;
    for (const int format : {kCfTextList, kCfCsv, kCfText}) {
        const std::optional<std::string> text = clipboard->GetText(format);
        if (!text) continue;
        const Kovra::KoStringList lines = GlobalToStringList(*text);
        PasteLines(&lines, 0, format);
        return 1;
    }
    return 0;
}

// --- KoTextTable ---

std::unique_ptr<KoTextList> KoTextTable::ReadStoredList(int listId) {
    const KoMemIniFile* file = TextFile();
    if (!file || listId < 0 || listId > kMaxTextId) return nullptr;
    const std::string section = GetSectionName(listId);
    if (!file->SectionExists(section) && !file->ValueExists(kTextlistSection, section)) return nullptr;
    auto list = std::make_unique<KoTextList>(this);
    if (!list->ReadIni(file, listId)) return nullptr;
    return list;
}

void KoTextTable::CopyListLines(Kovra::KoStringList* lines, int format, int listId) {
    const TextFormat kind = FormatOf(format);
    if (!lines || kind == TextFormat::None) return;
    // Copying never makes a list: only one cached or stored is copied.
    KoTextList* list = FindList(listId);
    if (!list && ReadStoredList(listId)) list = GetList(listId);
    if (!list) return;
    if (kind == TextFormat::Own)
        lines->Add(kBlockHead + KoOneLine(list->GetName()) + ", " + KoIntText(list->GetId()));
    else
        lines->Add(kPlainHead + KoOneLine(list->GetName()));
    list->CopyLines(lines, format);
}

int KoTextTable::PasteListLines(const Kovra::KoStringList* lines, int index, int listId, int format) {
    const TextFormat kind = FormatOf(format);
    if (!lines || kind == TextFormat::None || index < 0 || index >= lines->Count()) return 0;
    std::string name;
    int blockId = -1;
    if (kind == TextFormat::Own && !ParseBlockHead((*lines)[index], name, blockId)) return 0;
    KoTextList* list = GetList(listId);
    if (!list) return 0;
    if (kind != TextFormat::Own) return list->PasteLines(lines, index, format);
    list->SetName(name);
    return 1 + list->PasteLines(lines, index + 1, format);
}

int KoTextTable::PasteBlocks(const Kovra::KoStringList* lines, int index, KoRefList* refs) {
    if (!refs || !lines || index < 0 || index >= lines->Count()) return 0;
    refs->ResetCurrent();
    std::string name;
    int blockId = -1;
    if (!ParseBlockHead((*lines)[index], name, blockId)) return 0;

    Kovra::KoStringList names;
    GetListNames(&names);

    // The block's own list, never one of this project: under the block's id
    // when that is neither cached nor stored, else under a fresh one.
    const KoMemIniFile* file = TextFile();
    const bool idFree = file && blockId >= 0 && !IdInUse(blockId, file);
    const int id = NewListId(idFree ? blockId : -1);
    if (id < 0 || FindList(id)) return 1;
    auto fresh = std::make_unique<KoTextList>(this);
    KoTextList* pasted = fresh.get();
    pasted->SetId(id);
    pasted->SetName(name);
    lists_.emplace(id, std::move(fresh));
    const int used = pasted->PasteLines(lines, index + 1, kOwnTextFormat);

    // A list of a matching name with the same texts is taken instead.
    int newId = id;
    uint8_t flag = kRefNewList;
    for (const Kovra::KoStringList::Item& entry : names) {
        if (!NamesMatch(entry.text, name)) continue;
        const int otherId = static_cast<int>(entry.object);
        std::unique_ptr<KoTextList> stored;
        const KoTextList* other = FindList(otherId);
        if (!other) {
            stored = ReadStoredList(otherId);
            other = stored.get();
        }
        if (!other || other == pasted || !SameTexts(*other, *pasted)) continue;
        newId = otherId;
        flag = kRefEqualList;
        DeleteList(id);
        break;
    }
    const KoRefItem item{kRefTextList, blockId, flag};
    refs->SetCurrent(item, newId);
    refs->Add(item, newId);
    return 1 + used;
}

}  // namespace KoVarEdt
