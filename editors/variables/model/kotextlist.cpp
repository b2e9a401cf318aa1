/*
 * Implements numbered texts and the lists that hold them. A list keeps its texts in a std::map
 * keyed by text id, so every walk over them runs in ascending id order. Each KoTextItem also
 * stores its own id, so any re-keying has to update the item as well. Edits that can change the
 * longest text set widest_ to 0, and GetFormat then measures all texts again. ReadIni fills the
 * list from its "Textlist<id>" section, and WriteIni erases that section and writes it again from
 * the map.
 */
#include "editors/variables/model/kotextlist.h"

#include <algorithm>

#include "components/koformat.h"
#include "editors/common/koinifile.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

const char* const kTextlistSection = "Textlist";
const char* const kAutoKey = "Auto";

// Accepts ids from 0 to kMaxTextId inclusive; both text ids and list ids are checked against it.
bool ValidId(int id) {
    return id >= 0 && id <= kMaxTextId;
}

}  // namespace

// For example, id 3 gives "Textlist3", which is both the list's section and its key in [Textlist].
std::string TextListSectionName(int id) {
    return kTextlistSection + KoIntText(id);
}

std::string KoTextItem::GetLine(const std::string& separator) const {
    return KoIntText(id_) + separator + text_;
}

bool KoTextItem::PrintLine(Kovra::KoStringList* lines) const {
    if (!lines) return false;
    // If KoFormat yields no value, an empty line is appended and the call still returns true.
    const std::string line = Kovra::KoFormat("     %-5.5d: %-40.40s", {id_, text_}).value_or(std::string());
    lines->Add(line);
    return true;
}

void KoTextList::Assign(const KoTextList& source, KoTextTable* owner) {
    // The self-copy guard skips only the data; the owner is set in every case.
    if (&source != this) {
        id_ = source.id_;
        name_ = source.name_;
        auto_ = source.auto_;
        widest_ = source.widest_;
        texts_ = source.texts_;
    }
    // The owner is set on every call, including a self-copy.
    owner_ = owner;
}

int KoTextList::AddText() {
    // The new id is one past the highest key. With ids {0, 1, 5}, for example, it is 6. The empty
    // text cannot widen the list, so widest_ stays valid.
    int candidate = texts_.empty() ? 0 : texts_.rbegin()->first + 1;
    if (candidate > kMaxTextId) {
        // The lowest id not in use.
        candidate = 0;
        // Relies on ascending keys: with ids {0, 1, 3}, the walk stops at 3 and gives 2, the first
        // gap.
        for (const auto& [id, item] : texts_) {
            if (id != candidate) break;
            ++candidate;
        }
        // Reached only when every id from 0 to kMaxTextId is taken.
        if (candidate > kMaxTextId) return -1;
    }
    texts_.emplace(candidate, KoTextItem(candidate, std::string()));
    return candidate;
}

int KoTextList::InsertText(int id) {
    if (!texts_.count(id)) return -1;
    // The texts from `id` up to the first free id move up by one.
    int end = id;
    // Finds the first free id above `id`. With ids {2, 3, 4, 7}, InsertText(3) stops at end = 5.
    while (end <= kMaxTextId && texts_.count(end))
        ++end;
    // The move has not started yet, so a failure here leaves the list unchanged.
    if (end > kMaxTextId) return -1;
    // Moves from the top down, so each target key is free: 4 goes to 5, then 3 goes to 4. Moving
    // upward would collide.
    for (int k = end - 1; k >= id; --k) {
        // The node handle re-keys the entry in place, and Assign keeps the item's own id equal to
        // its new key.
        auto node = texts_.extract(k);
        node.key() = k + 1;
        node.mapped().Assign(k + 1, node.mapped().GetText());
        texts_.insert(std::move(node));
    }
    texts_.emplace(id, KoTextItem(id, std::string()));
    widest_ = 0;
    return id;
}

bool KoTextList::DeleteText(int id) {
    if (!texts_.erase(id)) return false;
    widest_ = 0;
    return true;
}

bool KoTextList::ChangeTextId(int oldId, int newId) {
    // All three checks come before the extract, so a refused change leaves the map untouched.
    if (!texts_.count(oldId) || !ValidId(newId) || texts_.count(newId)) return false;
    auto node = texts_.extract(oldId);
    node.key() = newId;
    node.mapped().Assign(newId, node.mapped().GetText());
    texts_.insert(std::move(node));
    widest_ = 0;
    return true;
}

bool KoTextList::SetText(int id, const std::string& text) {
    if (!ValidId(id)) return false;
    // insert_or_assign replaces an existing text, or adds the id when it is missing.
    texts_.insert_or_assign(id, KoTextItem(id, KoOneLine(text)));
    widest_ = 0;
    return true;
}

std::string KoTextList::GetText(int id) const {
    const auto it = texts_.find(id);
    return it == texts_.end() ? std::string() : it->second.GetText();
}

bool KoTextList::GetLines(Kovra::KoStringList* lines, const std::string& separator) const {
    if (!lines) return false;
    // The lines are cleared first, so the output holds only this list. Each line carries its text
    // id as its number.
    lines->Clear();
    for (const auto& [id, item] : texts_)
        lines->Add(item.GetLine(separator), id);
    return true;
}

std::string KoTextList::GetFormat(int a, int b) {
    if (a == -1 && b == -1) {
        // A cached width of 0 means unknown. A list whose texts are all empty therefore measures
        // them again on every call. For example, "Red" and "Green" give "XXXXX".
        if (widest_ == 0) {
            for (const auto& [id, item] : texts_)
                widest_ = std::max(widest_, item.GetText().size());
        }
        return std::string(widest_, 'X');
    }
    // The pair case neither reads nor updates the cached width.
    return std::string(std::max(GetText(a).size(), GetText(b).size()), 'X');
}

bool KoTextList::PrintLines(Kovra::KoStringList* lines, int a, int b) const {
    if (!lines) return false;
    if (a == -1 && b == -1) {
        for (const auto& [id, item] : texts_)
            item.PrintLine(lines);
        return true;
    }
    const auto first = texts_.find(a);
    const auto second = texts_.find(b);
    // Both ids are looked up before anything is appended, so a missing one leaves the lines
    // unchanged.
    if (first == texts_.end() || second == texts_.end()) return false;
    first->second.PrintLine(lines);
    second->second.PrintLine(lines);
    return true;
}

std::string KoTextList::GetSectionName() const {
    return TextListSectionName(id_);
}

bool KoTextList::ReadIni(const KoMemIniFile* ini, int id) {
    if (!ValidId(id)) return false;
    // id_ and the default name are set before the null check, so a call without a file still
    // changes them and then returns false.
    id_ = id;
    const std::string section = GetSectionName();
    name_ = section;
    if (!ini) return false;
    name_ = ini->ReadName(kTextlistSection, section);
    // Earlier texts are dropped; the section replaces the list's contents.
    texts_.clear();
    widest_ = 0;
    Kovra::KoStringList keys;
    ini->ReadSection(section, &keys);
    // When the Auto key is present, an unparsable or zero value means false. When it is absent, a
    // name containing "Auto_" marks the list automatic, as CreateList's "Auto_Textlist_<id>" names
    // do.
    if (ini->ValueExists(section, kAutoKey)) {
        int64_t flag = 0;
        auto_ = KoParseInt64(ini->ReadString(section, kAutoKey, ""), flag) && flag != 0;
    } else {
        auto_ = name_.find("Auto_") != std::string::npos;
    }
    for (const Kovra::KoStringList::Item& entry : keys) {
        const std::string& key = entry.text;
        int textId = 0;
        // Keys that are not text ids, such as "Auto" or "Group", are skipped.
        if (!KoParseTextId(key, textId)) continue;
        const std::string text = ini->ReadString(section, key, "");
        texts_.insert_or_assign(textId, KoTextItem(textId, text));
        // widest_ is built while reading, so GetFormat needs no extra pass after a read.
        widest_ = std::max(widest_, text.size());
    }
    return true;
}

bool KoTextList::WriteIni(KoMemIniFile* ini) const {
    // An id of -1 means the list has never been given one.
    if (!ini || id_ == -1) return false;
    const std::string section = GetSectionName();
    // The old key and section are removed first, so deleted texts do not linger. An empty list
    // leaves neither behind and drops out of the file.
    ini->DeleteKey(kTextlistSection, section);
    ini->EraseSection(section);
    if (texts_.empty()) return true;
    // Without a name, the section name is written as the list's name.
    ini->WriteString(kTextlistSection, section, KoIniValue(name_.empty() ? section : name_));
    ini->WriteString(section, kAutoKey, auto_ ? "1" : "0");
    for (const auto& [id, item] : texts_)
        ini->WriteString(section, KoIntText(id), KoIniValue(item.GetText()));
    return true;
}

}  // namespace KoVarEdt
