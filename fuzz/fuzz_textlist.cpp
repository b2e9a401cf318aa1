// Text lists of a text-list file: any file reads, each list named in it and
// each "Textlist<n>" section reads, and what a list writes reads back to the
// same name, flag and texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kotextlist.h"

namespace {

// The same list; a list without name is written under its section name.
bool Same(const KoVarEdt::KoTextList& a, const KoVarEdt::KoTextList& b) {
    const std::string name = a.GetName().empty() ? a.GetSectionName() : a.GetName();
    if (name != b.GetName() || a.IsAuto() != b.IsAuto() || a.Count() != b.Count()) return false;
    auto ib = b.Texts().begin();
    for (const auto& [id, item] : a.Texts()) {
        if (id != ib->first || item.GetText() != ib->second.GetText()) return false;
        ++ib;
    }
    return true;
}

void RoundTrip(const KoMemIniFile& ini, int id) {
    KoVarEdt::KoTextList list(nullptr);
    if (!list.ReadIni(&ini, id)) return;
    if (list.Count() == 0) return;  // an empty list is not written
    KoMemIniFile out("");
    if (!list.WriteIni(&out)) abort();
    KoMemIniFile again("");
    again.ParseIniText(out.FormatIniText());
    KoVarEdt::KoTextList read(nullptr);
    if (!read.ReadIni(&again, id) || !Same(list, read)) abort();
    // The picture and the lines of any list are made without fault.
    list.GetFormat(-1, -1);
    Kovra::KoStringList lines;
    list.GetLines(&lines, ",");
    list.PrintLines(&lines, -1, -1);
    list.InsertText(list.Texts().begin()->first);
    list.AddText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KoMemIniFile ini("");
    ini.ParseIniText(std::string(reinterpret_cast<const char*>(data), size));
    Kovra::KoStringList sections;
    ini.ReadSections(&sections);
    for (const Kovra::KoStringList::Item& s : sections) {
        if (s.text.size() > 8 &&
            (s.text.compare(0, 8, "Textlist") == 0 || s.text.compare(0, 8, "textlist") == 0)) {
            const int id = std::atoi(s.text.c_str() + 8);
            RoundTrip(ini, id);
        }
    }
    RoundTrip(ini, 0);
    return 0;
}
