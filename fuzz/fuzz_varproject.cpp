// A variable editor project: the input, cut at its first two form feeds, is
// the variable file, the text-list file and the definition file. The
// document opens it, tests the data block and saves it; opened and saved
// again, it writes the same variable file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovarstrings.h"
#include "support/textfile.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// One folder for the whole run.
const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/fuzz_varprojectXXXXXX";
        const char* made = mkdtemp(name);
        return made ? std::string(made) + "/" : std::string();
    }();
    return folder;
}

// The next piece of the input up to a form feed.
std::string Piece(std::string& rest) {
    const size_t end = rest.find('\f');
    std::string piece = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    return piece;
}

std::string Saved(const std::string& varFile) {
    KoVarDocument doc;
    if (!doc.OpenFile(varFile, true) || !doc.SaveFile(varFile, true)) abort();
    std::string text;
    if (!KoReadWholeFile(varFile, text)) abort();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool strings = (KoInstallVarModelStrings(), true);
    (void)strings;
    if (Folder().empty()) return 0;
    std::string rest(reinterpret_cast<const char*>(data), size);
    const std::string varFile = Folder() + "p.kvf";
    for (const char* ext : {".kvf", ".ktf", ".def", ".~vf", ".~tf", ".~ef"})
        unlink((Folder() + "p" + ext).c_str());
    if (!KoWriteFileAtomic(varFile, Piece(rest)) || !KoWriteFileAtomic(Folder() + "p.ktf", Piece(rest)) ||
        !KoWriteFileAtomic(Folder() + "p.def", rest))
        return 0;

    {
        KoVarDocument doc;
        if (!doc.OpenFile(varFile, true)) abort();
        doc.CheckDataBlock();
        if (doc.Messages().empty()) abort();
        if (!doc.SaveFile(varFile, true)) abort();
    }
    // What a save wrote, a second open and save writes again.
    const std::string once = Saved(varFile);
    if (Saved(varFile) != once) abort();
    return 0;
}
