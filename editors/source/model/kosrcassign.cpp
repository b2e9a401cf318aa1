/*
 * Keeps the screen/task assignments read from a definition file, together with the state of the
 * dialog's two check lists. Load fills the sorted lists and the pair table, and keeps a copy of
 * the table as the loaded state. Ticks then go through Tick, TickChanged, TickAll and Preselect;
 * on the assigning side they write pairs through SetPair, which marks the model modified. Save
 * compares the table with the loaded copy and hands only the differing pairs to ChangeScreenTasks.
 */
#include "editors/source/model/kosrcassign.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "components/kostringlist.h"
#include "editors/common/koinifile.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrcstrings.h"

namespace KoSrcEdt {

namespace {

constexpr const char* kScreen = "Screen";
constexpr const char* kUseTask = "UseTask";
constexpr const char* kTask = "Task";

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only spaces and tabs are trimmed; an all-blank text gives an empty string.
std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The key names of a section, in the order ReadSection lists them.
std::vector<std::string> Keys(const KoMemIniFile& ini, const char* section) {
    Kovra::KoStringList list;
    ini.ReadSection(section, &list);
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list[i]);
    return keys;
}

}  // namespace

std::string FitTextToWidth(std::string text, int limit, const KoTextWidth& width) {
    // Example: a text that must be cut from 'abcdefgh' to 'abcde' before it fits becomes 'ab...'.
    // The width is measured before the dots go on, and a text still too wide at 3 characters
    // becomes '...'.
    if (width(text) <= limit) return text;
    while (text.size() > 3 && width(text) > limit)
        text.pop_back();
    if (text.size() > 2) {
        text.resize(text.size() - 3);
        text += "...";
    }
    return text;
}

bool KoAssignments::Assigned(const std::string& screen, const std::string& task) {
    return table_[screen][task];
}

void KoAssignments::Set(const std::string& screen, const std::string& task, bool assigned) {
    table_[screen][task] = assigned;
}

void SortNames(std::vector<std::string>& names) {
    // Stable, so names that differ only in case keep their file order. Letters compare as lower
    // case, so '_' sorts before them: 'beta', 'Alpha', '_x' give '_x', 'Alpha', 'beta'.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
        });
    });
}

void KoAssignTaskModel::Load(const std::string& defFile) {
    *this = KoAssignTaskModel();
    if (defFile.empty()) return;
    std::unique_ptr<KoMemIniFile> def;
    try {
        def = std::make_unique<KoMemIniFile>(defFile);
    } catch (const KoIniReadError&) {
        return;
    }
    for (const std::string& key : Keys(*def, kTask))
        tasks_.items.push_back(key.empty() ? key : key.substr(1));
    screens_.items = Keys(*def, kScreen);
    SortNames(tasks_.items);
    SortNames(screens_.items);
    tasks_.ticked.assign(tasks_.items.size(), false);
    screens_.ticked.assign(screens_.items.size(), false);
    for (const std::string& screen : screens_.items) {
        // [UseTask] holds a comma-separated list for each screen. Each entry is trimmed, loses its
        // first character like the [Task] keys, and is recorded as assigned; empty entries are
        // skipped.
        const std::string list = def->ReadString(kUseTask, screen, "");
        size_t start = 0;
        while (!list.empty()) {
            const size_t comma = list.find(',', start);
            const std::string item = TrimBlanks(
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (!item.empty()) table_.Set(screen, item.substr(1), true);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // The table as it was read, the baseline that Save compares against.
    loaded_ = table_;
}

void KoAssignTaskModel::SetMode(int mode) {
    // Any mode other than 1 is taken as 0.
    mode_ = mode == 1 ? 1 : 0;
    std::fill(screens_.ticked.begin(), screens_.ticked.end(), false);
    std::fill(tasks_.ticked.begin(), tasks_.ticked.end(), false);
}

bool KoAssignTaskModel::PairAssigned(const std::string& selecting, const std::string& other) {
    // The table is always keyed screen first, so in mode 1 the arguments are swapped.
    return mode_ == 0 ? table_.Assigned(selecting, other) : table_.Assigned(other, selecting);
}

void KoAssignTaskModel::SetPair(const std::string& selecting, const std::string& other, bool assigned) {
    if (mode_ == 0) {
        table_.Set(selecting, other, assigned);
    } else {
        table_.Set(other, selecting, assigned);
    }
    // Set for every pair written, even one set to the value it already had.
    modified_ = true;
}

void KoAssignTaskModel::Tick(KoAssignList& list, int index, bool ticked) {
    // An index outside the list is ignored, leaving the selection and ticks unchanged.
    if (index < 0 || index >= static_cast<int>(list.items.size())) return;
    list.selected = index;
    list.ticked[static_cast<size_t>(index)] = ticked;
    TickChanged(list);
}

void KoAssignTaskModel::TickChanged(KoAssignList& list) {
    KoAssignList& selecting = Selecting();
    KoAssignList& other = Assigning();
    // Selecting side: the assigning list ticks only the items assigned to every ticked selecting
    // item, and scrolls to the first item assigned to the first ticked one. Example: screens A
    // (tasks x, y) and B (tasks y, z) both ticked leave only y ticked. With nothing ticked,
    // everything is unticked.
    if (&list == &selecting) {
        std::fill(other.ticked.begin(), other.ticked.end(), false);
        bool first = true;
        for (size_t s = 0; s < selecting.items.size(); ++s) {
            if (!selecting.ticked[s]) continue;
            bool topSet = false;
            for (size_t o = 0; o < other.items.size(); ++o) {
                const bool assigned = PairAssigned(selecting.items[s], other.items[o]);
                if (first) {
                    other.ticked[o] = assigned;
                    if (assigned && !topSet) {
                        other.top = static_cast<int>(o);
                        topSet = true;
                    }
                } else if (!assigned) {
                    other.ticked[o] = false;
                }
            }
            first = false;
        }
        return;
    }
    // Assigning side: the clicked item's new tick is written as a pair with every ticked selecting
    // item.
    if (list.selected < 0 || list.selected >= static_cast<int>(list.items.size())) return;
    const std::string& clicked = list.items[static_cast<size_t>(list.selected)];
    const bool tick = list.ticked[static_cast<size_t>(list.selected)];
    for (size_t s = 0; s < selecting.items.size(); ++s) {
        if (selecting.ticked[s]) SetPair(selecting.items[s], clicked, tick);
    }
}

void KoAssignTaskModel::TickAll(KoAssignList& list, bool ticked) {
    const int selected = list.selected;
    // Each Tick runs the tick rule, so on the assigning side every item is assigned to, or taken
    // from, each ticked selecting item.
    for (size_t i = 0; i < list.items.size(); ++i)
        Tick(list, static_cast<int>(i), ticked);
    list.selected = selected;
}

bool KoAssignTaskModel::Preselect(KoAssignList& list, const std::string& name) {
    const auto found = std::find(list.items.begin(), list.items.end(), name);
    if (found == list.items.end()) return false;
    const int index = static_cast<int>(found - list.items.begin());
    // The list scrolls to the name before it is ticked.
    list.top = index;
    Tick(list, index, true);
    return true;
}

std::string KoAssignTaskModel::Header(const KoAssignList& list, int width, const KoTextWidth& textWidth) {
    const bool screens = &list == &screens_;
    const std::string plain = SourceText(screens ? kStrScreens : kStrTasks);
    // The selecting side always shows its plain header.
    if (IsSelecting(list)) return plain;
    std::string names;
    const KoAssignList& selecting = Selecting();
    for (size_t s = 0; s < selecting.items.size(); ++s) {
        if (!selecting.ticked[s]) continue;
        if (!names.empty()) names += ", ";
        names += selecting.items[s];
    }
    if (names.empty()) return plain;
    // The closing bracket goes on after fitting, so it remains even when the names are cut short.
    return FitTextToWidth(plain + " (" + names, width - 10, textWidth) + ")";
}

bool KoAssignTaskModel::Save(const std::string& defFile) {
    // An empty file name saves nothing and leaves the modified flag as it is.
    if (defFile.empty()) return true;
    std::error_code error;
    // A path that does not exist, or whose existence cannot be checked, clears the modified flag
    // and writes nothing.
    if (!std::filesystem::exists(defFile, error)) {
        modified_ = false;
        return true;
    }
    // Only the pairs the user changed: entries the lists do not show (a task
    // [Task] lacks, a screen [Screen] lacks) and the order stay as they are.
    std::vector<KoScreenTaskChange> changes;
    for (const std::string& screen : screens_.items) {
        for (const std::string& task : tasks_.items) {
            const bool assigned = table_.Assigned(screen, task);
            if (assigned != loaded_.Assigned(screen, task)) changes.push_back({screen, task, assigned});
        }
    }
    // On failure loaded_ and the modified flag stay, so a later Save sends the same changes again.
    if (!ChangeScreenTasks(defFile, changes)) return false;
    loaded_ = table_;
    modified_ = false;
    return true;
}

}  // namespace KoSrcEdt
