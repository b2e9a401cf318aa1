/*
 * Builds the Screens tree from the definition file's [UsePalette] lists. Each listed section is
 * matched to a palette of the project's table, and screens and their palettes are ordered by a
 * case-folding label order. BuildCrossReference keeps the definition file's date in the project,
 * so repeated calls rebuild only when that date changes or the file is missing.
 */
#include "editors/palette/model/kopalettescreens.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "components/kofilefuncs.h"
#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/koinifile.h"
#include "support/filenames.h"
#include "support/inilexer.h"
#include "support/textfile.h"

namespace KoPalEdt {

namespace {

constexpr const char* kUsePalette = "UsePalette";

using Kovra::IsRegularFile;

// Only ASCII capitals are lowered; every other byte stays as it is.
unsigned char Fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Labels in the tree's order: letter case aside first, then by their bytes.
bool LabelLess(const std::string& a, const std::string& b) {
    // Folded bytes decide first, then the shorter label comes first; only labels of equal length
    // that fold alike fall back to their raw bytes, so "Main" sorts before "main".
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

struct ScreenEntry {
    std::string name;
    std::vector<KoPaletteData*> palettes;
};

}  // namespace

// Appends without clearing the list; a trailing comma adds nothing more, so "a," gives only a.
void SplitUsePalette(const std::string& value, Kovra::KoStringList* list) {
    std::string_view rest(value);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            list->Add(std::string(KoIniTrim(rest)));
            break;
        }
        list->Add(std::string(KoIniTrim(rest.substr(0, comma))));
        rest.remove_prefix(comma + 1);
    }
}

bool ReadUsePalette(const std::string& defFile, const std::string& screen, Kovra::KoStringList* list) {
    // The checks come before Clear, so a false answer leaves the list as it was; a screen with no
    // key in [UsePalette] leaves it empty.
    if (!list || screen.empty() || !IsRegularFile(defFile)) return false;
    const KoMemIniFile ini(defFile);
    list->Clear();
    SplitUsePalette(ini.ReadString(kUsePalette, screen, ""), list);
    return true;
}

bool BuildCrossReference(KoPaletteProject& project, KoPalTree& screens) {
    const std::string file = project.DefinitionPath();
    if (file.empty()) return false;
    const KoFileNameParts parts = KoFileNameParts::Split(file);
    Kovra::KoDateTime date;
    const bool exists = IsRegularFile(file);
    // Only an existing, readable file whose date equals a stored non-empty date skips the rebuild.
    if (exists && Kovra::ReadFileAge(file, date) && !project.DefinitionDate().Empty() &&
        date == project.DefinitionDate())
        return false;
    // A missing file stores an empty date, so every later call rebuilds until the file appears.
    project.SetDefinitionDate(exists ? date : Kovra::KoDateTime{});

    screens.Clear();
    KoPalNode* root = screens.Add(nullptr, parts.name + ".prj", kImageProject);
    root->SetExpanded(true);
    if (!exists) return true;

    // One read of the file for every screen.
    const KoMemIniFile ini(file);
    Kovra::KoStringList names;
    ini.ReadSection(FileKindSection(::kKindScreen), &names);
    std::vector<ScreenEntry> entries;
    entries.reserve(static_cast<size_t>(names.Count()));
    Kovra::KoStringList items;
    for (const Kovra::KoStringList::Item& name : names) {
        ScreenEntry entry{name.text, {}};
        items.Clear();
        SplitUsePalette(ini.ReadString(kUsePalette, name.text, ""), &items);
        for (const Kovra::KoStringList::Item& item : items) {
            // Items that name no section of the table are dropped.
            if (KoPaletteData* palette = project.Table().FindBySection(item.text))
                entry.palettes.push_back(palette);
        }
        // stable_sort keeps palettes with equal labels in the order the list named them.
        std::stable_sort(
            entry.palettes.begin(), entry.palettes.end(),
            [](const KoPaletteData* a, const KoPaletteData* b) { return LabelLess(a->Name(), b->Name()); });
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScreenEntry& a, const ScreenEntry& b) { return LabelLess(a.name, b.name); });
    for (const ScreenEntry& entry : entries) {
        KoPalNode* screen = screens.Add(root, entry.name, kImageScreen);
        for (KoPaletteData* palette : entry.palettes)
            screens.Add(screen, palette->Name(), PaletteImage(palette), palette);
        screen->SetExpanded(true);
    }
    return true;
}

}  // namespace KoPalEdt
