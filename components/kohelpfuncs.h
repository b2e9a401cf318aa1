// Opening a program's help document in the user's language, as "help.ini"
// beside the program names it.
#pragma once

#include <functional>
#include <string>

#include "support/koexport.h"

namespace Kovra {

// Opens a document with the desktop's viewer for its type, `directory` being
// the working directory; false when it could not be opened.
using KoDocumentOpener = std::function<bool(const std::string& document, const std::string& directory)>;

// Installs the opener (a Qt program installs the desktop's) and answers the
// one installed before. Without one nothing opens.
KO_EXPORT KoDocumentOpener KoSetDocumentOpener(KoDocumentOpener opener);

// The user's abbreviated language name from the locale (LC_ALL, LC_MESSAGES,
// LANG), such as "DEU"; empty when unknown.
KO_EXPORT std::string KoUserLanguage();

// Opens the help document of the program `programFile` in the user's
// language; false for an empty name or when no document opened.
KO_EXPORT bool DisplayHelpFile(const std::string& programFile);
// The same for the language abbreviation `language`.
KO_EXPORT bool DisplayHelpFile(const std::string& programFile, const std::string& language);

}  // namespace Kovra
