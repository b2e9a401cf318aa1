/*
 * Keeps one parsed ini file and parses it again only when the file's status differs from the stamp
 * taken at the last parse.
 */
#include "editors/variables/model/kocachedinifile.h"

#include <exception>

#include "editors/common/koeditorguard.h"
#include "editors/common/koinifile.h"

namespace KoVarEdt {

KoCachedIniFile::KoCachedIniFile() = default;

KoCachedIniFile::~KoCachedIniFile() = default;

const KoMemIniFile* KoCachedIniFile::Get(const std::string& path) {
    const KoFileStatus now = KoFileStatus::Query(path.c_str());
    // A missing or non-regular file also drops the cached copy, so a deleted file never answers
    // from memory.
    if (path.empty() || !now.valid || !now.regular) {
        Forget();
        return nullptr;
    }
    if (file_ && stamp_.SameVersion(now)) return file_.get();
    Forget();
    try {
        file_ = std::make_unique<KoMemIniFile>(path);
        stamp_ = now;
    } catch (const std::exception&) {
        // An unreadable file reads as none.
        KoRethrowSevere();
        Forget();
    }
    return file_.get();
}

void KoCachedIniFile::Forget() {
    file_.reset();
    stamp_ = KoFileStatus();
}

}  // namespace KoVarEdt
