#include "editors/source/model/kosrcdeffile.h"

#include <memory>
#include <vector>

#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/koinifile.h"
#include "editors/source/model/kosrcfailure.h"
#include "support/kofilelock.h"

namespace KoSrcEdt {

namespace {

using Kovra::KoStringList;

constexpr const char* kDefineTask = "DefineTask";
constexpr const char* kUseTask = "UseTask";
constexpr const char* kTask = "Task";
constexpr const char* kTaskComment = "TaskComment";
constexpr const char* kScreen = "Screen";

std::string Entry(const std::string& task) {
    return "_" + task;
}

// An entry as the lists are compared: blanks and tabs removed.
std::string Bare(std::string_view piece) {
    std::string out;
    for (char c : piece)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        pieces.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

std::string JoinList(const std::vector<std::string>& pieces) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i)
        out += (i ? "," : "") + pieces[i];
    return out;
}

bool Holds(const std::string& list, const std::string& entry) {
    for (const std::string& piece : SplitList(list))
        if (Bare(piece) == entry) return true;
    return false;
}

// Writes the normalised list, or deletes its key when it came out empty.
void StoreList(KoMemIniFile& ini, const char* section, const std::string& key, const std::string& list) {
    const std::string clean = CleanCommaList(list);
    if (clean.empty() || clean == ",")
        ini.DeleteKey(section, key);
    else
        ini.WriteString(section, key, clean);
}

// The list with the first entry equal to `entry` taken out.
std::string WithoutEntry(const std::string& list, const std::string& entry) {
    std::vector<std::string> pieces = SplitList(list);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (Bare(pieces[i]) == entry) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return JoinList(pieces);
}

// The list with every entry equal to `from` replaced by `to`.
std::string WithEntryRenamed(const std::string& list, const std::string& from, const std::string& to) {
    std::vector<std::string> pieces = SplitList(list);
    for (std::string& piece : pieces)
        if (Bare(piece) == from) piece = to;
    return JoinList(pieces);
}

// Appends the entry unless the list holds it; false when it was held.
bool AddToList(KoMemIniFile& ini, const char* section, const std::string& key, const std::string& entry) {
    const std::string list = ini.ReadString(section, key, "");
    if (Holds(list, entry)) return false;
    StoreList(ini, section, key, list.empty() ? entry : list + "," + entry);
    return true;
}

std::vector<std::string> Keys(const KoMemIniFile& ini, const char* section) {
    KoStringList keys;
    ini.ReadSection(section, &keys);
    std::vector<std::string> out;
    for (const KoStringList::Item& item : keys)
        out.push_back(item.text);
    return out;
}

// A definition file named without a folder lies in the current folder (a
// bare INI name would otherwise lie in the kit's configuration folder).
std::string ProjectPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    return "./" + name;
}

bool Exists(const std::string& defFile) {
    return Kovra::IsRegularFile(ProjectPath(defFile));
}

// The changes of the writing functions on a file read under its lock; the
// callers write it once.

void AddModuleEntry(KoMemIniFile& ini, const std::string& module, const std::string& task) {
    const std::string entry = Entry(task);
    AddToList(ini, kDefineTask, module, entry);
    if (ini.ReadString(kTask, entry, "").empty()) ini.WriteString(kTask, entry, "-1");
}

void RenameEntries(KoMemIniFile& ini, const std::string& module, const std::string& oldTask,
                   const std::string& newTask) {
    const std::string from = Entry(oldTask);
    const std::string to = Entry(newTask);
    if (ini.ValueExists(kDefineTask, module))
        StoreList(ini, kDefineTask, module,
                  WithEntryRenamed(ini.ReadString(kDefineTask, module, ""), from, to));
    for (const std::string& screen : Keys(ini, kUseTask))
        StoreList(ini, kUseTask, screen, WithEntryRenamed(ini.ReadString(kUseTask, screen, ""), from, to));
    ini.DeleteKey(kTask, from);
    ini.WriteString(kTask, to, "-1");
    const std::string comment = ini.ReadString(kTaskComment, from, "");
    ini.DeleteKey(kTaskComment, from);
    ini.WriteString(kTaskComment, to, comment);
}

// False when the list held the task already.
bool AddScreenEntry(KoMemIniFile& ini, const std::string& screen, const std::string& task) {
    return AddToList(ini, kUseTask, screen, Entry(task));
}

// Takes the task's first entry out of the screen's list; false when it held none.
bool RemoveScreenEntry(KoMemIniFile& ini, const std::string& screen, const std::string& task) {
    const std::string list = ini.ReadString(kUseTask, screen, "");
    if (!Holds(list, Entry(task))) return false;
    StoreList(ini, kUseTask, screen, WithoutEntry(list, Entry(task)));
    return true;
}

void AssignScreens(KoMemIniFile& ini, const std::string& task, const std::vector<KoScreenTick>& screens) {
    for (const KoScreenTick& tick : screens) {
        if (tick.screen.empty()) continue;
        const bool on = Holds(ini.ReadString(kUseTask, tick.screen, ""), Entry(task));
        if (tick.ticked && !on)
            AddScreenEntry(ini, tick.screen, task);
        else if (!tick.ticked && on)
            RemoveScreenEntry(ini, tick.screen, task);
    }
}

// The first module, in file order, whose list holds the task; empty when none.
std::string ModuleOf(const KoMemIniFile& ini, const std::string& task) {
    const std::string entry = Entry(task);
    for (const std::string& module : Keys(ini, kDefineTask))
        if (Holds(ini.ReadString(kDefineTask, module, ""), entry)) return module;
    return {};
}

// Makes one change of an insert on a copy and keeps it only when the file can
// hold all of it, so a name or comment it cannot hold leaves out that change
// alone. False when it was left out.
template <class Change>
bool KeepWhole(std::unique_ptr<KoMemIniFile>& ini, const Change& change) {
    std::unique_ptr<KoMemIniFile> changed = KoMemIniFile::CopyOf(*ini);
    try {
        change(*changed);
    } catch (const KoIniNameError&) {
        return false;
    }
    ini = std::move(changed);
    return true;
}

}  // namespace

bool AddTaskToModule(const std::string& defFile, const std::string& module, const std::string& task) try {
    if (defFile.empty() || module.empty() || task.empty()) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    AddModuleEntry(ini, module, task);
    // A task the module held with its number writes nothing.
    return !ini.Modified() || ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool RemoveTask(const std::string& defFile, const std::string& module, const std::string& task) try {
    if (!Exists(defFile) || task.empty()) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    const std::string entry = Entry(task);
    if (!module.empty() && ini.ValueExists(kDefineTask, module))
        StoreList(ini, kDefineTask, module, WithoutEntry(ini.ReadString(kDefineTask, module, ""), entry));
    for (const std::string& screen : Keys(ini, kUseTask))
        StoreList(ini, kUseTask, screen, WithoutEntry(ini.ReadString(kUseTask, screen, ""), entry));
    ini.DeleteKey(kTask, entry);
    ini.DeleteKey(kTaskComment, entry);
    return ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool RenameTask(const std::string& defFile, const std::string& module, const std::string& oldTask,
                const std::string& newTask) try {
    if (!Exists(defFile) || module.empty() || oldTask.empty() || newTask.empty()) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    RenameEntries(ini, module, oldTask, newTask);
    return ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool WriteTaskComment(const std::string& defFile, const std::string& task, const std::string& comment) try {
    if (defFile.empty() || task.empty()) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    ini.WriteString(kTaskComment, Entry(task), comment);
    return ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool ReadTaskNames(const std::string& defFile, KoStringList* list) try {
    if (!Exists(defFile) || !list) return false;
    const KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    list->Clear();
    for (const std::string& key : Keys(ini, kTask))
        list->Add(key.substr(1));
    return true;
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool ReadScreenNames(const std::string& defFile, KoStringList* list) try {
    if (!Exists(defFile) || !list) return false;
    const KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    list->Clear();
    for (const std::string& key : Keys(ini, kScreen))
        list->Add(key);
    return true;
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool ReadScreenTasks(const std::string& defFile, const std::string& screen, KoStringList* list) try {
    if (!Exists(defFile) || screen.empty() || !list) return false;
    const KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    list->Clear();
    const std::string tasks = ini.ReadString(kUseTask, screen, "");
    if (tasks.empty()) return true;
    for (const std::string& piece : SplitList(tasks)) {
        const std::string bare = Bare(piece);
        list->Add(bare.empty() ? bare : bare.substr(1));
    }
    return true;
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool AddTaskToScreen(const std::string& defFile, const std::string& screen, const std::string& task) try {
    if (!Exists(defFile) || screen.empty() || task.empty()) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    if (!AddScreenEntry(ini, screen, task)) return true;
    return ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool RemoveTaskFromScreen(const std::string& defFile, const std::string& screen,
                          const std::string& task) try {
    if (!Exists(defFile) || screen.empty() || task.empty()) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    if (!RemoveScreenEntry(ini, screen, task)) return true;
    return ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

KoInsertResult InsertTask(const std::string& defFile, const KoTaskInsert& insert) try {
    if (defFile.empty() || insert.task.empty()) return KoInsertResult::NotWritten;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return KoInsertResult::NotWritten;
    auto ini = std::make_unique<KoMemIniFile>(ProjectPath(defFile), KoIniLayout::Keep);
    const std::string& task = insert.task;
    bool whole = true;
    const auto make = [&ini, &whole](const auto& change) { whole = KeepWhole(ini, change) && whole; };
    // A missing file has no task to rename and no screen list yet; the
    // comment and the module entry make it.
    if (Exists(defFile)) {
        const std::string& previous = insert.previousTask;
        const std::string module = previous.empty() ? std::string() : ModuleOf(*ini, previous);
        if (!module.empty()) make([&](KoMemIniFile& file) { RenameEntries(file, module, previous, task); });
        make([&](KoMemIniFile& file) { AssignScreens(file, task, insert.screens); });
    }
    make([&](KoMemIniFile& file) { file.WriteString(kTaskComment, Entry(task), insert.comment); });
    if (!insert.module.empty()) make([&](KoMemIniFile& file) { AddModuleEntry(file, insert.module, task); });
    if (ini->Modified() && !ini->UpdateFile()) return KoInsertResult::NotWritten;
    return whole ? KoInsertResult::Whole : KoInsertResult::LeftOut;
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read.
    return KoInsertResult::NotWritten;
}

bool ChangeScreenTasks(const std::string& defFile, const std::vector<KoScreenTaskChange>& changes) try {
    if (!Exists(defFile)) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    for (const KoScreenTaskChange& change : changes) {
        if (change.screen.empty() || change.task.empty()) continue;
        const std::string entry = Entry(change.task);
        if (change.assigned) {
            AddToList(ini, kUseTask, change.screen, entry);
            continue;
        }
        std::string list = ini.ReadString(kUseTask, change.screen, "");
        if (!Holds(list, entry)) continue;
        while (Holds(list, entry))
            list = WithoutEntry(list, entry);
        StoreList(ini, kUseTask, change.screen, list);
    }
    return !ini.Modified() || ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool ResetTaskNumber(const std::string& defFile, const std::string& task) try {
    if (!Exists(defFile) || task.empty()) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    if (!ini.ValueExists(kTask, Entry(task)) || ini.ReadString(kTask, Entry(task), "") == "-1") return true;
    ini.WriteString(kTask, Entry(task), "-1");
    return ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool RemoveScreenTasks(const std::string& defFile, const std::string& screen) try {
    if (!Exists(defFile) || screen.empty()) return false;
    const KoFileLock lock(ProjectPath(defFile));
    if (!lock.Good()) return false;
    KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    ini.DeleteKey(kUseTask, screen);
    return ini.UpdateFile();
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

bool IsTaskOnScreen(const std::string& defFile, const std::string& screen, const std::string& task) try {
    if (!Exists(defFile) || screen.empty() || task.empty()) return false;
    const KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    return Holds(ini.ReadString(kUseTask, screen, ""), Entry(task));
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return false;
}

std::string FindTaskModule(const std::string& defFile, const std::string& task) try {
    if (!Exists(defFile) || task.empty()) return {};
    const KoMemIniFile ini(ProjectPath(defFile), KoIniLayout::Keep);
    return ModuleOf(ini, task);
} catch (const std::exception&) {
    KoSrcRethrowSevere();
    // A file that cannot be read, or a name or comment it cannot hold.
    return {};
}

int IdentifierKindNumber(const std::string& section) {
    for (int kind = kKindScreen; kind <= kKindPalette; ++kind)
        if (FileKindSection(kind) == section) return kind;
    return 0;
}

}  // namespace KoSrcEdt
