/*
 * Reads the palette editor's command line into a KoPalCmdLine, and turns its palette and bitmap
 * arguments into a section name and a full file name. ParsePaletteCmdLine looks switches up by
 * name. It takes the first argument that does not begin with a switch character as the file.
 * CommandOfWord maps the upper-cased command word to its message parameter. The two lookup
 * functions consult the definition file's companion file only when the argument holds no dot.
 */
#include "editors/palette/kopalettecmdline.h"

#include "components/kocmdline.h"
#include "components/kofilefuncs.h"
#include "editors/common/kodeffile.h"
#include "support/filenames.h"

namespace KoPalEdt {

namespace {

// Only ASCII letters change and other bytes pass through, so "adapt" becomes "ADAPT" for
// CommandOfWord.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

KoPalCmdLine ParsePaletteCmdLine(const Kovra::KoStringList& lines) {
    const Kovra::KoSwitchChars chars = Kovra::KoEditorSwitches();
    KoPalCmdLine cmd;
    cmd.environment = Kovra::FindCmdLineSwitch(&lines, "kovra", chars);
    cmd.palette = Kovra::GetCmdLineValue(&lines, "palette", chars);
    cmd.command = UpperCase(Kovra::GetCmdLineValue(&lines, "command", chars));
    cmd.bitmap = Kovra::GetCmdLineValue(&lines, "bitmap", chars);
    for (const Kovra::KoStringList::Item& line : lines) {
        // An empty argument counts as no switch, so it stops the search and becomes the file name.
        if (!line.text.empty() && chars.test(static_cast<unsigned char>(line.text.front()))) continue;
        cmd.file = line.text;
        break;
    }
    return cmd;
}

int CommandOfWord(const std::string& command) {
    if (command == "ADAPT") return kCommandAdapt;
    if (command == "CLOSE") return kCommandClose;
    return 0;
}

std::string CommandPaletteSection(const std::string& defFile, const std::string& palette) {
    // No dot: the argument is taken as the section name itself.
    if (palette.find('.') == std::string::npos) return palette;
    return LookupFileIdentifier(defFile, palette);
}

std::string CommandBitmapFile(const std::string& defFile, const std::string& projectDir,
                              const std::string& bitmap) {
    std::string file = bitmap.find('.') != std::string::npos ? bitmap : LookupCompanionFile(defFile, bitmap);
    if (file.empty()) return {};
    const KoFileNameParts parts = KoFileNameParts::Split(file);
    // Plain concatenation: with projectDir "/p/" and bitmap "logo.bmp" the result is
    // "/p/logo.bmp", so projectDir needs its trailing separator.
    if (parts.drive.empty() && parts.dir.empty()) file = projectDir + file;
    return Kovra::ExtractLongFileName(file, false);
}

}  // namespace KoPalEdt
