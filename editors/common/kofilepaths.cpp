/*
 * Path helpers for the editors: the folder or the name and extension of a path through
 * KoFileNameParts, a stat test for a regular file, and a copy that reads the source whole and
 * writes the target atomically.
 */
#include "editors/common/kofilepaths.h"

#include <sys/stat.h>

#include "support/filenames.h"
#include "support/textfile.h"

namespace Kovra {

std::string FolderOf(const std::string& path) {
    const KoFileNameParts parts = KoFileNameParts::Split(path);
    return parts.drive + parts.dir;
}

std::string NameOf(const std::string& path) {
    const KoFileNameParts parts = KoFileNameParts::Split(path);
    return parts.name + parts.ext;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // An empty path fails before stat is called; directories, devices and FIFOs give false.
    return !path.empty() && stat(KoResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CopyWholeFile(const std::string& from, const std::string& to) {
    std::string content;
    // Only the source is resolved here; the target goes to KoWriteFileAtomic as given.
    return KoReadWholeFile(KoResolvePath(from), content) && KoWriteFileAtomic(to, content);
}

}  // namespace Kovra
