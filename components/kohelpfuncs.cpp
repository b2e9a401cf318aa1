/*
 * DisplayHelpFile reads "help.ini" in the program's directory, in the section named after the
 * program's file name, and tries the language key, then the key named by "default". Each try
 * shortens its key one character at a time, so "DEU" tries "DEU", "DE" and "D". Opening goes
 * through gOpener, set with KoSetDocumentOpener; when it fails, shorter keys are still tried.
 */
#include "components/kohelpfuncs.h"

#include <cstdlib>

#include "support/filenames.h"
#include "support/koprofile.h"
#include "support/messagecatalog.h"
#include "support/textfile.h"

namespace Kovra {

namespace {

KoDocumentOpener gOpener;

// One pass: the key, then the key shortened by one character at a time.
bool OpenForKey(const KoProfile& help, std::string key, const std::string& directory) {
    while (!key.empty()) {
        std::string document = help.GetString(key.c_str(), "");
        key.pop_back();
        if (document.empty()) continue;
        document = KoSlashes(document);
        // A relative document name is taken beside the program, or under "./" when the program
        // name has no directory.
        if (document[0] != '/') document = directory + document;
        // Without an opener every key is still read, but nothing opens.
        if (gOpener && gOpener(document, directory)) return true;
    }
    return false;
}

}  // namespace

KoDocumentOpener KoSetDocumentOpener(KoDocumentOpener opener) {
    KoDocumentOpener old = std::move(gOpener);
    gOpener = std::move(opener);
    return old;
}

std::string KoUserLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first set variable decides; when it yields no abbreviation the later variables are
        // not consulted.
        if (v && *v) {
            const std::vector<std::string> names = KoMessageCatalog::LanguageAbbreviations(v);
            return names.empty() ? std::string() : names.front();
        }
    }
    return {};
}

bool DisplayHelpFile(const std::string& programFile) {
    return DisplayHelpFile(programFile, KoUserLanguage());
}

bool DisplayHelpFile(const std::string& programFile, const std::string& language) {
    if (programFile.empty()) return false;
    const KoFileNameParts parts = KoFileNameParts::Split(KoSlashes(programFile));
    const std::string directory = parts.drive + parts.dir;
    const std::string section = parts.name + parts.ext;
    const std::string iniPath = (directory.empty() ? std::string("./") : directory) + "help.ini";
    KoProfile help(section.c_str(), iniPath.c_str());
    if (!help.Good()) return false;
    const std::string dir = directory.empty() ? std::string("./") : directory;
    if (OpenForKey(help, language, dir)) return true;
    // The default entry is itself a key, shortened in the same way.
    return OpenForKey(help, help.GetString("default", ""), dir);
}

}  // namespace Kovra
