#include "editors/common/kobackup.h"

#include "support/filenames.h"
#include "support/textfile.h"

namespace {

// Copies the regular file `from` over `to` through a temporary file.
bool CopyWhole(const std::string& from, const std::string& to) {
    std::string content;
    return KoReadWholeFile(from, content) && KoWriteFileAtomic(to, content);
}

}  // namespace

std::string BackupFileName(const std::string& name) {
    const KoFileNameParts parts = KoFileNameParts::Split(name);
    if (parts.ext.size() < 3) return name;  // the dot and at least two characters
    return SicName(name);
}

bool CopyFileSic(const std::string& name) {
    if (name.empty()) return false;
    const std::string file = KoResolvePath(name);
    const std::string backup = BackupFileName(file);
    return backup != file && CopyWhole(file, backup);
}

bool RestoreFileSic(const std::string& name) {
    if (name.empty()) return false;
    const std::string file = KoResolvePath(name);
    const std::string backup = BackupFileName(file);
    return backup != file && CopyWhole(KoResolvePath(backup), file);
}

std::string StringListToGlobal(const Kovra::KoStringList* list) {
    if (!list || list->Empty()) return {};
    std::string block = list->Text("\r\n");
    block.append(2, '\0');
    return block;
}
