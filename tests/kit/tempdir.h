// A fresh temporary folder per test, removed with everything in it afterwards,
// so that tests running side by side never share files.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/textfile.h"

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
    std::string File(const std::string& name) const { return *this / name; }

    // Writes `content` as the file `name` and returns its full name.
    std::string Write(const std::string& name, std::string_view content) const {
        const std::string p = File(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return p;
    }
    // The bytes of the file `name`; empty when it cannot be read.
    std::string Read(const std::string& name) const {
        std::string content;
        if (!KoReadWholeFile(File(name), content)) content.clear();
        return content;
    }
    bool Exists(const std::string& name) const {
        struct stat st {};
        return stat(File(name).c_str(), &st) == 0;
    }

private:
    std::string path_;
};
