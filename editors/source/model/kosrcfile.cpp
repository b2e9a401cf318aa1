#include "editors/source/model/kosrcfile.h"

#include <sys/stat.h>

#include "editors/common/kobackup.h"
#include "support/textfile.h"

namespace KoSrcEdt {

bool ReadSourceFile(const std::string& path, std::string* bytes) {
    struct stat st {};
    if (!bytes || path.empty() || stat(path.c_str(), &st) != 0) return false;
    if (static_cast<unsigned long long>(st.st_size) > kMaxSourceBytes) return false;
    std::string content;
    if (!KoReadWholeFile(path, content) || content.size() > kMaxSourceBytes) return false;
    *bytes = std::move(content);
    return true;
}

bool NameIsTaken(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool WriteSourceFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    // Only a file is written: a FIFO would block the window in open(), and a
    // device would take the source.
    if (NameIsTaken(path) && !KoIsRegularFile(path)) return false;
    // No file is written over without its backup.
    if (KoIsRegularFile(path) && BackupFileName(path) != path && !CopyFileSic(path)) return false;
    return KoWriteFileAtomic(path, bytes);
}

}  // namespace KoSrcEdt
