// The user's code templates and auto-replace list of a language, kept in
// the per-user configuration folder as INI files: kosrcedt.kt<d> (templates)
// and kosrcedt.ka<d> (auto-replace), <d> the language's number.
//
//   kosrcedt.kt1                      kosrcedt.ka1
//     [Settings]                        [Settings]
//     Format=1                          Format=1
//     [Templates]                       [AutoReplace]
//     case="case - statement"           _task="__task"
//     [Template case]                   ...
//     Lines=2
//     Line1="case |:"
//     Line2="   break;"
//
// A file that cannot be read or is not in this format stays on disk and
// the defaults apply; files are written whole through a temporary file.
#pragma once

#include <string>
#include <vector>

#include "editors/source/model/kosrcdefaults.h"

namespace KoSrcEdt {

// The settings file of a language: kind 'a' (auto-replace) or 't' (templates).
std::string SettingsFileName(const std::string& configDir, char kind, KoSrcLanguage language);

// The templates of the file, or the defaults when it is missing, unreadable or not ours.
std::vector<KoCodeTemplate> LoadTemplates(const std::string& fileName, KoSrcLanguage language);
std::vector<KoAutoReplace> LoadAutoReplace(const std::string& fileName, KoSrcLanguage language);
// True when the file now holds the list; a failure leaves the old file.
bool SaveTemplates(const std::string& fileName, const std::vector<KoCodeTemplate>& templates);
bool SaveAutoReplace(const std::string& fileName, const std::vector<KoAutoReplace>& list);

}  // namespace KoSrcEdt
