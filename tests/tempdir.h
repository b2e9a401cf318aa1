// A fresh temporary folder per test, removed with everything in it afterwards,
// so that tests running side by side never share files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class KoTempDir {
public:
    KoTempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kotestXXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~KoTempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    KoTempDir(const KoTempDir&) = delete;
    KoTempDir& operator=(const KoTempDir&) = delete;

    const std::string& path() const { return path_; }
    // The full name of `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
