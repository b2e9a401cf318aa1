#include "toolchain/link/linkoutput.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "support/textfile.h"

KoLinkOutput::~KoLinkOutput() {
    if (open_) Close();
}

bool KoLinkOutput::Open(const std::string& path) {
    path_ = KoResolvePath(path);
    std::error_code ec;
    if (path.empty() || std::filesystem::is_directory(path_, ec)) return false;
    stream_.open(path_, std::ios::out | std::ios::binary | std::ios::trunc);
    open_ = stream_.is_open() && stream_.good();
    created_ = open_;
    return open_;
}

bool KoLinkOutput::Close() {
    if (!open_) return false;
    open_ = false;
    stream_.flush();
    const bool good = stream_.good();
    stream_.close();
    return good && !stream_.fail();
}

void KoLinkOutput::Discard() {
    if (open_) {
        open_ = false;
        stream_.close();
    }
    if (created_) std::remove(path_.c_str());
    created_ = false;
}

std::unique_ptr<KoLinkOutput> KoOpenLinkOutput(const std::string& path) {
    auto output = std::make_unique<KoLinkOutput>();
    if (!output->Open(path)) return nullptr;
    return output;
}
