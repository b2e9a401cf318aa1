/*
 * Keeps one process-wide string table and two places a message can be shown: an installed handler
 * and the program's windows. Every load, format and box goes through them. Until ResSetStringTable
 * runs, every text counts as missing. Loading answers empty or null for a missing entry, and a bad
 * format is reported through KoShowError. The boxes turn empty texts and thrown exceptions into
 * Cancel, so callers only ever see a button number.
 */
#include "components/koresource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <unordered_map>

namespace Kovra {

namespace {

// Null until the first ResSetStringTable; from then on it points at that function's static map,
// which lives until the program ends.
std::unordered_map<int, std::string>* gTable = nullptr;
// Empty unless one is installed; an empty handler lets ShowOrRaise fall through to the
// application's box.
KoMessageHandler gHandler;
KoAppUi* gAppUi = nullptr;

// Answers null both when no table is installed and when the id is absent, so callers cannot tell
// those two cases apart.
const std::string* Entry(int id) {
    if (!gTable) return nullptr;
    auto it = gTable->find(id);
    return it == gTable->end() ? nullptr : &it->second;
}

// Tries the installed handler, then the application's box, and without either prints to standard
// error and answers Cancel. Exceptions thrown by the handler or the box pass up to ResMessageBox.
int ShowOrRaise(const std::string& text, unsigned flags) {
    if (gHandler) return gHandler(text, flags);
    if (gAppUi) return gAppUi->MessageBox(text, flags);
    std::fprintf(stderr, "%s\n", text.c_str());
    return kIdCancel;
}

}  // namespace

void ResSetStringTable(const std::vector<KoResString>& table) {
    static std::unordered_map<int, std::string> entries;
    // The same map is reused on every call, so ids that are absent from the new table are gone
    // too.
    entries.clear();
    for (const KoResString& e : table)
        entries[e.id] = e.text ? e.text : "";
    gTable = &entries;
}

std::string ResLoadStr(int id) {
    const std::string* text = Entry(id);
    return text ? *text : std::string();
}

char* ResLoadStr(int id, char* buffer, int size) {
    // Checked before any write, so a null buffer or a zero size is never touched.
    if (!buffer || size <= 0) return nullptr;
    // Cleared first, so the caller still holds an empty string when the entry is missing.
    buffer[0] = 0;
    const std::string* text = Entry(id);
    if (!text) return nullptr;
    // Leaves room for the terminator: "Hello" with size 4 copies 3 bytes and gives "Hel"; size 1
    // gives an empty string.
    const size_t n = std::min(text->size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text->data(), n);
    buffer[n] = 0;
    return buffer;
}

std::string ResFmtLoadStr(int id, const KoFmtArgs& args) {
    const std::string* text = Entry(id);
    if (!text) return {};
    // KoFormat answers nothing when the format and the args do not fit; a missing entry has
    // already returned above without any error shown.
    std::optional<std::string> formatted = KoFormat(*text, args);
    if (!formatted) {
        KoShowError("Format '" + *text + "' invalid or incompatible with argument");
        return {};
    }
    return *formatted;
}

KoMessageHandler ResSetMessageHandler(KoMessageHandler handler) {
    // The old handler is moved out first, so the caller gets it back and can reinstall it later.
    KoMessageHandler old = std::move(gHandler);
    gHandler = std::move(handler);
    return old;
}

int ResMessageBox(const std::string& text, unsigned flags) {
    // Catches everything, so no exception leaves a box; a throwing handler is reported through
    // KoShowError and the call answers Cancel.
    try {
        return ShowOrRaise(text, flags);
    } catch (const std::exception& e) {
        KoShowError(e.what());
    } catch (...) {
        KoShowError("Unknown error");
    }
    return kIdCancel;
}

int ResMessageBox(int id, unsigned flags) {
    const std::string text = ResLoadStr(id);
    return text.empty() ? kIdCancel : ResMessageBox(text, flags);
}

int ResMessageBox(int id, const KoFmtArgs& args, unsigned flags) {
    const std::string text = ResFmtLoadStr(id, args);
    // Empty covers a missing entry, a format failure that ResFmtLoadStr has already reported, and
    // a format that yields no text.
    return text.empty() ? kIdCancel : ResMessageBox(text, flags);
}

KoAppUi* KoSetAppUi(KoAppUi* ui) {
    // The pointer is not owned here, so the object must outlive its time as the installed UI.
    KoAppUi* old = gAppUi;
    gAppUi = ui;
    return old;
}

void KoShowError(const std::string& text) {
    // If ShowError itself throws, the exception is swallowed and the text still reaches standard
    // error.
    try {
        if (gAppUi) {
            gAppUi->ShowError(text);
            return;
        }
    } catch (...) {
        // Showing failed as well: fall back to standard error.
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace Kovra
