#include "editors/variables/model/kovarpaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include "editors/variables/model/kovartext.h"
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

std::string WithExtension(const std::string& path, const char* ext) {
    return path.empty() ? std::string() : SetExt(path.c_str(), ext);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(KoResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CopyWholeFile(const std::string& from, const std::string& to) {
    std::string content;
    return KoReadWholeFile(KoResolvePath(from), content) && KoWriteFileAtomic(to, content);
}

bool RemoveRegularFile(const std::string& path) {
    if (!IsRegularFile(path)) return true;
    return unlink(KoResolvePath(path).c_str()) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && KoSameText(text.substr(0, word.size()), word);
}

}  // namespace Kovra
