/*
 * Holds named replacement texts and the table that looks them up. A plain entry keeps its text as
 * a token list until it is first asked for, then caches it joined. KoSysReplace computes its text
 * from the preprocessor on each request. KoMacro splits its body once into literal pieces and
 * parameter slots, which SetParams fills before GetReplace joins them. KoReplaceTable owns the
 * entries it inserts and lets the first one per name answer lookups.
 */
#include "toolchain/preproc/koreplace.h"

#include <cstdio>

#include "support/filestatus.h"
#include "support/hashvalue.h"
#include "support/koclock.h"
#include "toolchain/preproc/kopreprocessor.h"

KoReplace::KoReplace(std::string name, std::unique_ptr<string_list> list)
    : identifier(std::move(name)), tlPtr(std::move(list)) {
    hash = identifier.empty() ? 0 : hashValue(identifier);
}

KoReplace::~KoReplace() {}

std::string KoReplace::GetReplace() {
    // The first call joins the token list into tokenlist and frees the list; later calls return
    // the cached text.
    if (tokenlist) return *tokenlist;
    if (tlPtr) {
        tokenlist = tlPtr->GetData();
        tlPtr.reset();
        return *tokenlist;
    }
    return std::string();
}

std::string_view KoReplace::ReplaceView(std::string& /*scratch*/) {
    if (tlPtr) {
        tokenlist = tlPtr->GetData();
        tlPtr.reset();
    }
    // The view points into tokenlist, so it holds only while this entry lives and its text is not
    // replaced.
    return tokenlist ? std::string_view(*tokenlist) : std::string_view();
}

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// "MM/DD/YYYY" and "HH:MM:SS" of a broken-down time.
std::string DateText(const std::tm& tm) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buf;
}

std::string TimeText(const std::tm& tm) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace

KoSysReplace::KoSysReplace(std::string name, TYP t, KoPreprocessor* p)
    : KoReplace(std::move(name), nullptr), typ(t), prz(p) {}

std::string KoSysReplace::GetReplace() {
    switch (typ) {
        case tLine: {
            char buf[16];
            // Computed on every call from the scanner's position: a GetLine() of 9 gives "10".
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(prz->GetLine() + 1));
            return buf;
        }
        case tFile:
            return Quoted(prz->GetFile());
        case tDate:
            return Quoted(DateText(KoLocalTime(KoNow())));
        case tTime:
            return Quoted(TimeText(KoLocalTime(KoNow())));
        case tVersion:
            return Quoted("2.70");
        case tTimeStamp: {
            // The modification time of the file being read; an unreadable status gives an empty
            // text, not an error.
            const KoFileStatus st = KoFileStatus::Query(prz->nameSrc.c_str());
            if (!st.valid) return std::string();
            const std::tm tm = KoLocalTime(st.modifyTime);
            return Quoted(DateText(tm) + " " + TimeText(tm));
        }
        case tNone:
            break;
    }
    return KoReplace::GetReplace();
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Removes every "##" with the blanks around it, joining the texts beside it.
std::string RemovePaste(std::string text) {
    size_t pos;
    // Each removal restarts the search at the front: "a ## b ## c" becomes "abc" in two rounds.
    while ((pos = text.find("##")) != std::string::npos) {
        size_t left = pos;
        while (left > 0 && IsBlank(text[left - 1]))
            --left;
        size_t right = pos + 2;
        while (right < text.size() && IsBlank(text[right]))
            ++right;
        text = text.substr(0, left) + text.substr(right);
    }
    return text;
}

}  // namespace

KoMacro::KoMacro(std::string name, std::unique_ptr<string_list> params, std::unique_ptr<string_list> body)
    : KoReplace(std::move(name), nullptr), param(std::move(params)) {
    isMacro = true;
    if (!body) return;
    tokenlist = body->GetData();
    if (!param) {
        code.push_back(Piece{false, *tokenlist, 0});
        return;
    }
    std::string pending;
    for (const std::string& token : body->items) {
        const int index = param->Find(token);
        if (index < 0) {
            pending += token;
            continue;
        }
        if (!pending.empty()) {
            pending = RemovePaste(std::move(pending));
            // A '#' right before a parameter stringizes it: the body "#" "a" becomes a quote, slot
            // 0 and a closing quote.
            if (!pending.empty() && pending.back() == '#') {
                pending.back() = '"';
                code.push_back(Piece{false, pending, 0});
                pending = "\"";
            } else {
                code.push_back(Piece{false, pending, 0});
                pending.clear();
            }
        }
        code.push_back(Piece{true, std::string(), index});
    }
    if (!pending.empty()) code.push_back(Piece{false, pending, 0});
}

std::string KoMacro::GetReplace() {
    // Slots read param's current items: the call's arguments after SetParams, the parameter names
    // before it.
    std::string out;
    for (const Piece& p : code) {
        if (!p.isParam) {
            out += p.text;
        } else if (param && p.index < param->GetItemsInContainer()) {
            out += param->items[p.index];
        }
    }
    return out;
}

bool KoMacro::SetParams(std::unique_ptr<string_list> args) {
    // No arguments fit only a macro without a parameter list; two parameters with three arguments
    // give false.
    if (!args) return !param;
    if (!param || param->GetItemsInContainer() != args->GetItemsInContainer()) return false;
    param->items = std::move(args->items);
    return true;
}

bool KoMacro::Compare(const KoMacro& other) const {
    // Equal when parameter counts match and the joined bodies are identical; two macros without a
    // body are equal.
    if (GetNumParams() != other.GetNumParams()) return false;
    if (!tokenlist && !other.tokenlist) return true;
    return tokenlist && other.tokenlist && *tokenlist == *other.tokenlist;
}

KoMessage::KoMessage(std::string name, TYP t, std::string text)
    : KoReplace(std::move(name), std::make_unique<string_list>(std::move(text))), typ(t) {
    isMessage = true;
}

KoReplaceTable::KoReplaceTable() {}
KoReplaceTable::~KoReplaceTable() {}

KoReplace* KoReplaceTable::Find(std::string_view name) const {
    // A clear mark proves the name absent; a set mark may be shared, so the index still decides.
    if (name.empty() || !marks_.test(MarkOf(name))) return nullptr;
    auto it = first_.find(name);
    return it == first_.end() ? nullptr : it->second;
}

bool KoReplaceTable::Insert(std::unique_ptr<KoReplace> entry) {
    if (!entry || entry->identifier.empty()) return false;
    KoReplace* raw = entry.get();
    // entries_ owns every entry, duplicates included; first_ keys view the owned identifier and
    // last while the entry does.
    entries_.emplace(Key{raw->hash, raw->identifier}, std::move(entry));
    first_.emplace(std::string_view(raw->identifier), raw);  // keeps an earlier entry
    marks_.set(MarkOf(raw->identifier));
    return true;
}

bool KoReplaceTable::RemoveFirst(std::string_view name) {
    auto f = first_.find(name);
    if (f == first_.end()) return false;
    KoReplace* victim = f->second;
    // The index entry goes first, while the victim and the name its key views still live.
    first_.erase(f);
    const Key key{victim->hash, victim->identifier};
    auto range = entries_.equal_range(key);
    KoReplace* next = nullptr;
    for (auto it = range.first; it != range.second;) {
        if (it->second.get() == victim) {
            it = entries_.erase(it);
        } else {
            if (!next) next = it->second.get();
            ++it;
        }
    }
    // The next remaining entry of the same key becomes the visible one, so removing a name defined
    // twice reveals the other definition.
    if (next) first_.emplace(std::string_view(next->identifier), next);
    return true;
}
