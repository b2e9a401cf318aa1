// The screen/task assignment without widgets: which tasks run on which
// screen, the two check lists of the assignment dialog with their tick
// rules, the header texts and the save into the definition file.
//
// Mode 0 selects screens on the left and ticks the tasks assigned to them
// on the right; mode 1 selects tasks and ticks screens. A tick on the
// selecting side shows the items assigned to every ticked one; a tick on the
// assigning side changes the assignments of the ticked ones.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KoSrcEdt {

// The shortened text: unchanged when it fits `limit`; otherwise cut at the
// end until it fits (keeping at least 3 characters), then 3 more characters
// replaced by "...".
using KoTextWidth = std::function<int(const std::string&)>;
std::string FitTextToWidth(std::string text, int limit, const KoTextWidth& width);

// Screen name -> task name -> assigned. Looking up a missing pair adds it
// as not assigned.
class KoAssignments {
public:
    bool Assigned(const std::string& screen, const std::string& task);
    void Set(const std::string& screen, const std::string& task, bool assigned);

private:
    std::map<std::string, std::map<std::string, bool>> table_;
};

// One check list of the dialog.
struct KoAssignList {
    std::vector<std::string> items;  // sorted
    std::vector<bool> ticked;
    int selected = -1;
    int top = 0;
};

// The lists' order: bytes, with A to Z taken as a to z.
void SortNames(std::vector<std::string>& names);

class KoAssignTaskModel {
public:
    // Fills both lists and the assignments from the definition file; a
    // missing or unreadable file gives empty lists. Mode 0, nothing ticked.
    void Load(const std::string& defFile);

    int Mode() const { return mode_; }
    // Unticks both lists and swaps the sides; the assignments stay.
    void SetMode(int mode);

    KoAssignList& Screens() { return screens_; }
    KoAssignList& Tasks() { return tasks_; }
    // The side that selects (screens in mode 0) and the side that assigns.
    KoAssignList& Selecting() { return mode_ == 0 ? screens_ : tasks_; }
    KoAssignList& Assigning() { return mode_ == 0 ? tasks_ : screens_; }
    bool IsSelecting(const KoAssignList& list) const { return &list == (mode_ == 0 ? &screens_ : &tasks_); }

    // A click on item `index` of a list that sets its tick: the item becomes
    // the selected one and the list's tick rule runs.
    void Tick(KoAssignList& list, int index, bool ticked);
    // The list's tick rule for its current ticks and selection.
    void TickChanged(KoAssignList& list);
    // Mark All / Unmark All: each item in turn ticked as by a click; the
    // selected item comes back afterwards.
    void TickAll(KoAssignList& list, bool ticked);
    // Finds a name (exact) in a list, ticks, selects and scrolls to it and
    // runs the tick rule; false when the list lacks it.
    bool Preselect(KoAssignList& list, const std::string& name);

    // Whether screen `screen` runs task `task`.
    bool Assigned(const std::string& screen, const std::string& task) {
        return table_.Assigned(screen, task);
    }
    bool Modified() const { return modified_; }

    // The header of a side: its plain text, and on the assigning side with
    // the ticked selecting items in brackets, fitted to `width` - 10.
    std::string Header(const KoAssignList& list, int width, const KoTextWidth& textWidth);

    // Writes the pairs changed since the load into the [UseTask] lists: an
    // assigned task appended, an unassigned one taken out; the lists' other
    // entries, those of unlisted tasks among them, stay in their place. A
    // missing file is left alone. False (the changes kept) when the file
    // cannot be read or written.
    bool Save(const std::string& defFile);

private:
    bool PairAssigned(const std::string& selecting, const std::string& other);
    void SetPair(const std::string& selecting, const std::string& other, bool assigned);

    KoAssignList screens_;
    KoAssignList tasks_;
    KoAssignments table_;
    KoAssignments loaded_;  // the pairs as the file held them
    int mode_ = 0;
    bool modified_ = false;
};

}  // namespace KoSrcEdt
