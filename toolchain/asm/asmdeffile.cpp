// The keys a run leaves in the project definition file and its companion:
// the module's identifier in [Files], its tasks in [DefineTask] and each task
// in [Task], where the linker numbers it, and the variables of its variable
// lists in [Variable].
#include <strings.h>

#include <string>
#include <vector>

#include "support/filenames.h"
#include "support/koprofile.h"
#include "support/messages.h"
#include "toolchain/asm/asmconvert.h"
#include "toolchain/asm/asmfilenames.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/link/koobjdata.h"

namespace {

// A whole value, however long.
std::string ReadValue(const KoProfile& profile, const char* key) {
    std::vector<char> buffer(16384);
    for (;;) {
        const unsigned int n =
            profile.GetString(key, buffer.data(), static_cast<unsigned int>(buffer.size()), "");
        if (n + 1 < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

// The parts of a comma-separated list, blanks at both ends removed, empty ones left out.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t first = part.find_first_not_of(" \t");
        const size_t last = part.find_last_not_of(" \t");
        if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

void KoAsm::ResetDefFile(const char* definitionFile) {
    defFile_ = definitionFile ? definitionFile : "";
    definedTasks_.clear();
}

void KoAsm::AddDefFile(const char* task) {
    if (defFile_.empty() || !task) return;
    if (!definedTasks_.empty()) definedTasks_ += ",";
    definedTasks_ += task;
}

void KoAsm::WriteDefFile(const char* source) {
    if (defFile_.empty()) return;
    const std::string definition = KoAsmWorkingFolderName(defFile_);
    const std::string companion = SetExt(definition.c_str(), ".kft");
    KoProfile defineTask("DefineTask", definition.c_str());
    KoProfile task("Task", definition.c_str());
    KoProfile files("Files", companion.c_str());

    // The module's identifier: the one stored for it, else "@" and the module
    // name in letters, digits and "_", made unique among the stored ones.
    const std::string module = KoObjData::ModulName(std::string(source ? source : ""));
    std::string id = ReadValue(files, module.c_str());
    if (id.empty()) {
        std::string base = "@";
        for (char c : module)
            base += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
        std::vector<std::string> taken;
        for (const std::string& key : files.KeyNames())
            if (strcasecmp(key.c_str(), module.c_str()) != 0) taken.push_back(ReadValue(files, key.c_str()));
        id = base;
        for (unsigned n = 2;; ++n) {
            bool used = false;
            for (const std::string& other : taken)
                if (strcasecmp(other.c_str(), id.c_str()) == 0) used = true;
            if (!used) break;
            id = base + "_" + std::to_string(n);
        }
        files.WriteString(module.c_str(), id.c_str());
    }

    // The tasks of an earlier run leave [Task]; this run's come in again.
    for (const std::string& old : SplitList(ReadValue(defineTask, id.c_str())))
        task.DeleteKey(old.c_str());
    const std::string defineText = "Modul: " + defFile_ + " [DefineTask]";
    if (!defineTask.WriteString(id.c_str(), definedTasks_.empty() ? nullptr : definedTasks_.c_str()))
        Error(kMsgAsmFileAccess, defineText.c_str(), -1, -1);
    for (const std::string& name : SplitList(definedTasks_))
        if (!task.WriteString(name.c_str(), "-1")) {
            const std::string text = "Modul: " + defFile_ + " Task: " + name;
            Error(kMsgAsmFileAccess, text.c_str(), -1, -1);
        }

    // The variables of the module's variable lists, for the linker to number.
    KoProfile variable("Variable", definition.c_str());
    for (const std::string& name : definedVariables_)
        if (!variable.WriteString(name.c_str(), "-1")) {
            const std::string text = "Modul: " + defFile_ + " Variable: " + name;
            Error(kMsgAsmFileAccess, text.c_str(), -1, -1);
        }

    // The profiles write their files now; a file that cannot be written fails the run.
    if (!defineTask.Flush() || !task.Flush() || !variable.Flush())
        Error(kMsgAsmFileAccess, defineText.c_str(), -1, -1);
    if (!files.Flush()) {
        const std::string text = "Modul: " + SetExt(defFile_.c_str(), ".kft") + " [Files]";
        Error(kMsgAsmFileAccess, text.c_str(), -1, -1);
    }
}
