/*
 * Answers the main window's questions that need no widgets: menu and button states from three
 * flags, the code width of a terminal model, the number of a command word, and a definition file
 * found through a folder's project file.
 */
#include "editors/source/model/kosrcmain.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"

namespace KoSrcEdt {

KoMainActionStates MainActionStates(const KoMainActionInput& in) {
    KoMainActionStates s;
    s.fileItemsVisible = in.editorOpen;
    // Print needs both an open editor and a printer, while printer setup needs only the printer.
    s.printEnabled = in.editorOpen && in.printer;
    s.setupPrinterEnabled = in.printer;
    s.editMenuVisible = in.editorOpen;
    s.compilerMenuVisible = in.defFile;
    s.optionsEnabled = in.editorOpen;
    s.editButtons = in.editorOpen;
    // The compile button needs both an open editor and a definition file.
    s.compileButton = in.editorOpen && in.defFile;
    return s;
}

int CodeWidthOfTerminal(int32_t terminal) {
    return IsEightBitTerminal(terminal) ? 8 : 16;
}

int CommandOfWord(const std::string& word) {
    if (word == "ASSIST") return kCommandAssist;
    if (word == "ASSIGN") return kCommandAssign;
    if (word == "KEY") return kCommandKey;
    return 0;
}

std::string FindDefinitionByProjectFile(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> projects;
    // An error opening or stepping through the folder ends the scan without raising. An empty
    // folder name scans the current folder.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length check excludes a file named just ".kop".
        if (name.size() > 4 && name.ends_with(".kop")) projects.push_back(name);
    }
    if (projects.empty()) return {};
    // The file that sorts first alphabetically is chosen, so the result does not depend on the
    // order the folder lists its entries.
    const std::string first = *std::min_element(projects.begin(), projects.end());
    // The folder is joined by plain concatenation, so it must end in "/". With an empty folder,
    // the path is relative, such as "prog.def".
    const std::string def = folder + first.substr(0, first.size() - 4) + ".def";
    return Kovra::IsRegularFile(def) ? def : std::string();
}

}  // namespace KoSrcEdt
