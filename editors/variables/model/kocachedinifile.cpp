#include "editors/variables/model/kocachedinifile.h"

#include <sys/stat.h>

#include <exception>

#include "editors/common/koeditorguard.h"
#include "editors/common/koinifile.h"

namespace KoVarEdt {

// Which file is parsed, as the file system names it.
struct KoCachedIniFile::Stamp {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static bool Read(const std::string& path, Stamp& stamp) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        stamp.path = path;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.modified = st.st_mtim;
        return true;
    }
    bool operator==(const Stamp& o) const {
        return path == o.path && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

KoCachedIniFile::KoCachedIniFile() = default;

KoCachedIniFile::~KoCachedIniFile() = default;

const KoMemIniFile* KoCachedIniFile::Get(const std::string& path) {
    Stamp now;
    if (path.empty() || !Stamp::Read(path, now)) {
        Forget();
        return nullptr;
    }
    if (file_ && stamp_ && *stamp_ == now) return file_.get();
    Forget();
    try {
        file_ = std::make_unique<KoMemIniFile>(path);
        stamp_ = std::make_unique<Stamp>(now);
    } catch (const std::exception&) {
        // An unreadable file reads as none.
        KoRethrowSevere();
        Forget();
    }
    return file_.get();
}

void KoCachedIniFile::Forget() {
    file_.reset();
    stamp_.reset();
}

}  // namespace KoVarEdt
