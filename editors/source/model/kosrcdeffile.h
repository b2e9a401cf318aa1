// The task sections of the project definition file as the source editor
// keeps them: which module defines which task ([DefineTask]), which tasks a
// screen runs ([UseTask]), each task's number ([Task], "-1" until the linker
// numbers it) and comment ([TaskComment]). A task entry is "_" and the
// task's name; lists are comma lists of entries.
//
// Each function opens the file in its own KoMemIniFile that keeps the file's
// layout, so comments and lines no change touches stay as they were, and
// writes it back whole when it changed something; a writing function holds
// the file's lock (KoFileLock) from its read to its write. A file that cannot be
// read, a name or comment the file cannot hold (a line break) and a failed
// write answer false (FindTaskModule: empty; InsertTask: its result) and
// change nothing.
// Entries are compared with blanks and tabs removed, so " _a " holds task a.
#pragma once

#include <string>
#include <vector>

#include "components/kostringlist.h"

namespace KoSrcEdt {

// Adds the task to the module's list (the file is created when missing) and
// gives it the number "-1" when it has none. False for an empty argument.
bool AddTaskToModule(const std::string& defFile, const std::string& module, const std::string& task);
// Removes the task from the module's list (none for an empty module) and
// from every screen's list, and deletes its number and comment.
bool RemoveTask(const std::string& defFile, const std::string& module, const std::string& task);
// Renames the task in the module's list and every screen's list; the number
// goes back to "-1" under the new name and the comment moves along.
bool RenameTask(const std::string& defFile, const std::string& module, const std::string& oldTask,
                const std::string& newTask);
// Writes the task's comment, an empty one too (the file is created when missing).
bool WriteTaskComment(const std::string& defFile, const std::string& task, const std::string& comment);
// The names of [Task] in file order, without their "_".
bool ReadTaskNames(const std::string& defFile, Kovra::KoStringList* list);
// The names of [Screen] in file order.
bool ReadScreenNames(const std::string& defFile, Kovra::KoStringList* list);
// The task names of the screen's list, in list order.
bool ReadScreenTasks(const std::string& defFile, const std::string& screen, Kovra::KoStringList* list);
// Adds the task to the screen's list; true also when the list held it (the
// file is then not written).
bool AddTaskToScreen(const std::string& defFile, const std::string& screen, const std::string& task);
// Takes the task out of the screen's list, the other entries left whole
// (the key goes when the list comes out empty).
bool RemoveTaskFromScreen(const std::string& defFile, const std::string& screen, const std::string& task);
// A screen of the code assistant's list and its tick.
struct KoScreenTick {
    std::string screen;
    bool ticked = false;
};
// What one accepted insert of the code assistant changes.
struct KoTaskInsert {
    std::string task;
    std::string previousTask;  // the edited task's name before; empty for a new task
    std::vector<KoScreenTick> screens;
    std::string comment;
    std::string module;  // the source's module; empty: none
};
// What InsertTask made of an insert.
enum class KoInsertResult {
    Whole,       // the file holds the whole insert
    LeftOut,     // the file holds it but for a change whose name or comment it cannot hold
    NotWritten,  // no name, or the file could not be read, locked or written: nothing changed
};
// Makes the whole insert in one write, as RenameTask (previous task, in its
// first module), the screens' changes (the task put on each ticked screen
// that does not run it and its first entry taken off each unticked one that
// does, entries of other tasks left whole), WriteTaskComment and
// AddTaskToModule (a module given) one after the other would leave the file: a missing file is
// made with the comment and the module entry, and a change whose name or
// comment the file cannot hold is left out alone (LeftOut).
KoInsertResult InsertTask(const std::string& defFile, const KoTaskInsert& insert);
// One change of a screen's list: the task added to it or taken out of it.
struct KoScreenTaskChange {
    std::string screen;
    std::string task;
    bool assigned = false;
};
// Applies the changes in one write: an added task is appended unless the
// list holds it, a taken one leaves the list wholly; every other entry and
// every list no change names stay as they are, in their place. Nothing is
// written when nothing changed.
bool ChangeScreenTasks(const std::string& defFile, const std::vector<KoScreenTaskChange>& changes);
// Gives a task the file holds the number "-1" again.
bool ResetTaskNumber(const std::string& defFile, const std::string& task);
// Deletes the screen's list.
bool RemoveScreenTasks(const std::string& defFile, const std::string& screen);
// Whether the screen's list holds the task.
bool IsTaskOnScreen(const std::string& defFile, const std::string& screen, const std::string& task);
// The first module, in file order, whose list holds the task; empty when none.
std::string FindTaskModule(const std::string& defFile, const std::string& task);
// The identifier kind of a section name, case included: 1 Screen, 2 Variable,
// 3 Message, 4 Font, 5 Bitmap, 6 Palette; 0 for any other name.
int IdentifierKindNumber(const std::string& section);

}  // namespace KoSrcEdt
