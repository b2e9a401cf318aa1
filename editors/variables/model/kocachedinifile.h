// A file of the project parsed once and kept while the file on disk stays
// the same (device, inode, size and modification time in nanoseconds), so
// that reading many items from it parses it once. A save writes the file
// through a temporary file and a rename, which changes its identity, and the
// next read parses it again.
#pragma once

#include <memory>
#include <string>

#include "support/filestatus.h"

class KoMemIniFile;

namespace KoVarEdt {

class KoCachedIniFile {
public:
    KoCachedIniFile();
    ~KoCachedIniFile();
    KoCachedIniFile(const KoCachedIniFile&) = delete;
    KoCachedIniFile& operator=(const KoCachedIniFile&) = delete;

    // The file at `path` as it is on disk, parsed; none for an empty path or
    // a file that does not exist or cannot be read. Valid until the next call
    // or Forget.
    const KoMemIniFile* Get(const std::string& path);
    // Drops the parsed file.
    void Forget();

private:
    std::unique_ptr<KoMemIniFile> file_;
    KoFileStatus stamp_;  // of the parsed file; not valid when none is
};

}  // namespace KoVarEdt
