// The placeholders of sources, templates and make files: names between two
// "$" replaced by the template record's values, the date and time, the
// source's file names and folders and the program's data folder.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editors/source/model/kosrctemplate.h"

namespace KoSrcEdt {

// What an expansion depends on, all of it given by the caller.
struct KoExpandContext {
    const KoTemplate* record = nullptr;  // the window's template record; none: no record
    std::string sourcePath;              // full path of the source; empty: not saved yet
    std::optional<std::string> defFile;  // the definition file; none: no main window
    std::string programDir;              // folder of the program, ending in "/"; empty: unknown
    std::time_t now = 0;                 // the kit's clock
    std::function<bool(const std::string&)> fileExists;  // null: every file is missing
};

// The text with every placeholder that has a value replaced, case-sensitive,
// in this order: $COMMENT$ $TEMPLATE$ $TASK$ $PARAM1$... (valid record
// only), $DATE$ (DD/MM/YYYY) $TIME$ (HH:MM:SS), then for a source on disk
// $FILE$ $FILEKCS$ $FILETMP$ $FILEKAS$ $FILEOBJ$ $FILEDEF$ (with a main
// window) and $PATHSRC$ $PATHTMP$ $PATHDST$, and $PATHHDR$ $PATHLIB$ (the
// program's lib/ folder). A placeholder without a value stays as it is.
// $FILEDEF$ is the definition file's name when a file of that name lies in
// the source's folder, else the definition file's full path.
std::string ExpandPlaceholders(std::string_view text, const KoExpandContext& context);

// The line end a text uses: that of its first line end, LF when it has none.
std::string LineEndOf(std::string_view text);

// A source as it is saved: every line loses its trailing blanks and control
// characters and ends in `lineEnd` (the last one too), then the
// placeholders are expanded.
std::string SaveTransform(std::string_view text, std::string_view lineEnd, const KoExpandContext& context);

}  // namespace KoSrcEdt
