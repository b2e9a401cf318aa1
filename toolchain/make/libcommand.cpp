// "$(LIB)": the librarian's build step.
#include <sys/stat.h>

#include <new>
#include <string>
#include <vector>

#include "support/koreporter.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/link/koobjdata.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

namespace {

// The module operations of a line, in the order they run, by the prefix of
// their words.
enum LibOperation { kAdd, kRemove, kExtract, kReplace, kExtractRemove, kOperationCount };

struct LibPrefix {
    const char* prefix;
    LibOperation operation;
};
// Longer prefixes first, so that "-+" is not taken for "-".
constexpr LibPrefix kPrefixes[] = {
    {"-*", kExtractRemove}, {"-+", kReplace}, {"+", kAdd}, {"-", kRemove}, {"*", kExtract},
};

// The operation of a word, with its module name; false for a word that
// belongs to none (the character behind the prefix is one of "*+-").
bool Classify(const std::string& word, LibOperation& operation, std::string& module) {
    for (const LibPrefix& p : kPrefixes) {
        const std::string prefix = p.prefix;
        if (word.compare(0, prefix.size(), prefix) != 0) continue;
        const char next = word.size() > prefix.size() ? word[prefix.size()] : 0;
        if (next == '*' || next == '+' || next == '-') continue;
        operation = p.operation;
        module = word.substr(prefix.size());
        return true;
    }
    return false;
}

// Whether the file `name` exists and is not an object file (its first frame
// does not read whole with a right sum): an extraction must not write over it.
bool ExistsAsOtherFile(const std::string& name) {
    const std::string path = KoResolvePath(name);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return true;
    KoObjData file(path.c_str());
    try {
        if (!file.OpenRead()) return true;
        return file.ReadFrame()->type == KoObjData::EndOfInput;
    } catch (...) {
        return true;
    }
}

}  // namespace

// The library name, then words "+name" (add), "-name" (remove), "*name"
// (extract), "-+name" (replace), "-*name" (extract, then remove). The
// operations run in that fixed order, each once with all its names in line
// order, whatever the order of the words. A failure records the library.
void KoMakeLibCommand(KoMake& make, const char* text) {
    std::string library;
    try {
        make.CmdStart(text);
        if (make.GetNextParam() != KoMake::kTokenWord) make.Error(kMsgMakeParamCount, nullptr);
        library = make.tokenStart;
        std::vector<std::string> names[kOperationCount];
        try {
            while (make.GetNextParam() == KoMake::kTokenWord) {
                LibOperation operation;
                std::string module;
                if (Classify(make.tokenStart, operation, module)) names[operation].push_back(module);
            }
        } catch (const std::bad_alloc&) {
            make.Error(kMsgMakeNoMemory, "Lib");
        }
        // The library takes the modules added; the modules extracted come from it.
        std::vector<std::string> read = names[kAdd];
        read.insert(read.end(), names[kReplace].begin(), names[kReplace].end());
        std::vector<std::string> extracted = names[kExtract];
        extracted.insert(extracted.end(), names[kExtractRemove].begin(), names[kExtractRemove].end());
        // The library is changed in place: a failed operation leaves it as it was.
        make.KeepOnFailure(library);
        make.CheckNotInput({library}, read);
        make.CheckNotInput(extracted, {library});
        // A module is extracted into the file of its name: only over an object file.
        for (const std::string& name : extracted)
            if (ExistsAsOtherFile(name)) make.Error(kMsgMakeParamCount, name.c_str());
        KoObjData lib(library.c_str());
        const auto run = [&](LibOperation operation, void (KoObjData::*call)(int, const char**)) {
            std::vector<const char*> list;
            for (const std::string& name : names[operation])
                list.push_back(name.c_str());
            if (!list.empty()) (lib.*call)(static_cast<int>(list.size()), list.data());
        };
        KoReporter reporter;
        const bool done = KoGuard(reporter, {kMsgObjNoMemory, 0}, [&] {
            run(kAdd, &KoObjData::AddObj);
            run(kRemove, &KoObjData::RemoveObj);
            run(kExtract, &KoObjData::ExtractObj);
            run(kReplace, &KoObjData::ReplaceObj);
            run(kExtractRemove, &KoObjData::ExtractObj);
            run(kExtractRemove, &KoObjData::RemoveObj);
        });
        if (!done) make.AddErrorDst(library.c_str());
        make.CmdEnd();
    } catch (...) {
        make.AddErrorDst(library.c_str());
        make.CmdEnd();
        throw;
    }
}
