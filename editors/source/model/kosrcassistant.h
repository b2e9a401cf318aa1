// The code assistant without widgets: code-template files (.kct), the task
// blocks that their code lays out in a source and that are read back into a
// template record, the suggested task name and the block appended to a
// source.
//
// A template file is an INI head (read through KoMemIniFile) followed by its
// code between the lines "//{{CodeBegin}}" and "//{{CodeEnd}}":
//
//   [Language]   DEU=1 ENG=1 Default=ENG    the languages of its texts
//   [Template]   Group, Description.<L>, TaskName, Comment.<L>
//   [Param1]...  Type, Description.<L>      up to the first without a Type
//
// A task block in a source:
//
//   //{{TASK_BEGIN_<task>[<template file>](<value>,<value>...)
//   ... __task <task> ...
//   // Description: <comment>
//   //{{TASK_END_<task>}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/source/model/kosrctemplate.h"

namespace KoSrcEdt {

// A template file larger than this is not read (its name is given as one
// that cannot be opened).
constexpr size_t kMaxTemplateFileSize = 1 << 20;

struct KoTemplateParam {
    std::string type;  // Key, Led, Bool or a definition-file section
    std::string description;
};

// A template file as the assistant's dialog reads it.
struct KoTemplateFile {
    std::string suffix;  // "." and the language abbreviation; empty for none
    std::string group;   // group node; empty: under the root
    std::string description = "???";
    std::string taskName;  // pattern of the task name
    std::string comment;   // initial task comment
    std::vector<KoTemplateParam> params;
    std::string code;  // CR LF line ends
};

// The language abbreviation of a template's texts for a user language
// (three letters such as DEU, or two): the user's abbreviation when the head
// marks it in [Language], then its first two letters, then
// [Language]/Default (empty when none).
std::string TemplateLanguage(std::string_view head, const std::string& userLanguage);
// A template file's text read for a user language. A text without the two
// markers is all code.
KoTemplateFile ParseTemplateFile(std::string_view text, const std::string& userLanguage);
// The file read; none when it cannot be read or is larger than the limit.
std::optional<KoTemplateFile> ReadTemplateFile(const std::string& path, const std::string& userLanguage);
// The names (no folder) of the folder's "*.kct" files, sorted; none when the
// folder cannot be listed.
std::vector<std::string> ListTemplateFiles(const std::string& folder);

// A task block read from a source's lines.
struct KoTaskBlock {
    int beginLine = 0;  // 1-based line of the begin marker; 0 when none above
    int endLine = 0;    // 1-based line of the end marker; 0 when none below
    // Valid when both lines were found and name the same task: the task,
    // template file, values, the code turned back into a template and the
    // comment of its "// Description:" line.
    KoTemplate record;
};
// The block around `line` (1-based): the nearest begin line at or above it,
// the nearest end line at or below it.
KoTaskBlock ReadTaskBlock(const std::vector<std::string>& lines, int line);

// A block's lines turned back into a template: the begin and end lines are
// rebuilt from the record's task, template and values; in the other lines
// the template file name, the task and value 1, 2, ... become $TEMPLATE$,
// $TASK$ and $PARAM1$, $PARAM2$, ... where they stand whole (not next to a
// letter, digit or "_"), earlier ones first. Each line ends in CR LF.
std::string ReverseTemplate(const std::vector<std::string>& lines, const KoTemplate& record);

// A parameter row of the dialog for the task name.
struct KoNameRow {
    std::string type;
    std::string value;
};
// The suggestion for a task text `name`. An empty name switches automatic
// naming on; with it on and a non-empty pattern, the pattern with each
// "$PARAM<n>$" replaced by row n's value (Key values without "KEY_", Led
// values without "LED_", an empty value "???"), made new among `taskNames`
// (without regard to case) by the smallest number 1, 2, ... appended.
// Otherwise the name, or "???" when it is empty.
std::string SuggestTaskName(const std::string& name, bool* automatic, const std::string& pattern,
                            const std::vector<KoNameRow>& rows, const std::vector<std::string>& taskNames);

// Whether a task name may be inserted: not empty, no "?".
bool TaskNameIsSet(const std::string& task);
// Whether a key typed into the task name at `caret` passes (a letter or "_"
// at the start, a letter, digit or "_" elsewhere; backspace always).
bool TaskKeyAccepted(int key, size_t caret);

// A source with a task's code appended: a last line holding "EOF" is kept
// last (else "/* EOF */" ends the source), trailing empty lines go, and the
// code stands between two empty lines. Lines end in `lineEnd`, the last one
// too; the code's line ends become `lineEnd`.
std::string AppendTaskCode(std::string_view source, std::string_view code, std::string_view lineEnd);

}  // namespace KoSrcEdt
