/*
 * Keeps a scratch file that is created without a folder entry in the temporary folder. Appends are
 * gathered in memory up to 64 KiB before they are written. A read first flushes what is pending
 * and then uses pread, so reads always see every appended byte. Any failure stays set in failed_
 * until Remove.
 */
#include "toolchain/link/linktempfile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "support/kooutputfile.h"

namespace {

// Appends are gathered to this size before they are written.
constexpr size_t kPendingLimit = 64 * 1024;

std::string TempFolder() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    // If the standard temporary folder cannot be found, "/tmp" is used.
    if (ec || dir.empty()) dir = "/tmp";
    return dir.string();
}

}  // namespace

KoLinkTempFile::~KoLinkTempFile() {
    Remove();
}

bool KoLinkTempFile::Create() {
    Remove();
    std::string name = TempFolder() + "/kolnkXXXXXX";
    name_ = name;
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    // The open descriptor keeps the file; the folder no longer lists it.
    unlink(name.c_str());
    fd_ = fd;
    name_ = name;
    return true;
}

void KoLinkTempFile::Remove() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    pending_.clear();
    end_ = 0;
    failed_ = false;
}

void KoLinkTempFile::Append(const void* bytes, size_t n) {
    if (n == 0) return;
    if (fd_ < 0) {
        // Appending with no open file sets the failure, which the next Flush or Read reports.
        failed_ = true;
        return;
    }
    pending_.append(static_cast<const char*>(bytes), n);
    // end_ also counts bytes that are still pending, and Read uses it as the end of the data.
    end_ += n;
    if (pending_.size() >= kPendingLimit) Flush();
}

bool KoLinkTempFile::Flush() {
    if (!pending_.empty()) {
        if (fd_ < 0 || !KoWriteAll(fd_, pending_.data(), pending_.size())) failed_ = true;
        pending_.clear();
    }
    return !failed_;
}

bool KoLinkTempFile::Read(uint64_t position, size_t n, unsigned char* out) {
    if (fd_ < 0 || !Flush()) return false;
    // The check is written to avoid overflow. For example, with end_ 100, position 90 and n 20, 20
    // > 10, so the read fails.
    if (position > end_ || n > end_ - position) return false;
    while (n > 0) {
        const ssize_t got = pread(fd_, out, n, static_cast<off_t>(position));
        // A read cut short by a signal is retried. A result of 0 means the end of the file, and
        // that is a failure.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        n -= static_cast<size_t>(got);
        position += static_cast<uint64_t>(got);
    }
    return true;
}
