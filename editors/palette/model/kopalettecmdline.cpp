/*
 * Reads the palette editor's command line. The editors' common switch reader supplies the
 * environment flag, the command word and the file arguments; the palette and bitmap values are
 * then read by name. The helper functions map the command word to its message parameter, and
 * resolve palette and bitmap arguments through the definition file's companion file when they hold
 * no dot.
 */
#include "editors/palette/model/kopalettecmdline.h"

#include "components/kocmdline.h"
#include "components/kofilefuncs.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koeditorstart.h"
#include "support/filenames.h"

namespace KoPalEdt {

KoPalCmdLine ParsePaletteCmdLine(const Kovra::KoStringList& lines) {
    const KoCommonSwitches common = KoReadCommonSwitches(lines);
    const Kovra::KoSwitchChars chars = Kovra::KoEditorSwitches();
    KoPalCmdLine cmd;
    cmd.environment = common.kovra;
    cmd.command = common.command;
    // Only the first file argument is kept; with none, the optional stays empty.
    if (!common.files.empty()) cmd.file = common.files.front();
    cmd.palette = Kovra::GetCmdLineValue(&lines, "palette", chars);
    cmd.bitmap = Kovra::GetCmdLineValue(&lines, "bitmap", chars);
    return cmd;
}

int CommandOfWord(const std::string& command) {
    if (command == "ADAPT") return kCommandAdapt;
    if (command == "CLOSE") return kCommandClose;
    return 0;
}

std::string CommandPaletteSection(const std::string& defFile, const std::string& palette) {
    // A dot marks a file name, which the companion file maps to its section identifier.
    if (palette.find('.') == std::string::npos) return palette;
    return LookupFileIdentifier(defFile, palette);
}

std::string CommandBitmapFile(const std::string& defFile, const std::string& projectDir,
                              const std::string& bitmap) {
    std::string file = bitmap.find('.') != std::string::npos ? bitmap : LookupCompanionFile(defFile, bitmap);
    if (file.empty()) return {};
    const KoFileNameParts parts = KoFileNameParts::Split(file);
    // Joined only when the name has neither drive nor folder. "pic.bmp" is appended to projectDir
    // as it stands, so projectDir must end with a separator.
    if (parts.drive.empty() && parts.dir.empty()) file = projectDir + file;
    return Kovra::ExtractLongFileName(file, false);
}

}  // namespace KoPalEdt
