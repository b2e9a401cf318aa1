// A scratch directory for encoder tests, removed with its files at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class KoCodeTestDir {
public:
    KoCodeTestDir() {
        char pattern[] = "/tmp/kocode-test-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~KoCodeTestDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    KoCodeTestDir(const KoCodeTestDir&) = delete;
    KoCodeTestDir& operator=(const KoCodeTestDir&) = delete;

    // The path of `name` inside the directory.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes `content` to `name` and returns its path.
    std::string Write(const std::string& name, std::string_view content) const {
        const std::string p = File(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return p;
    }

private:
    std::string path_;
};

// The bytes of `s` as hexadecimal pairs separated by blanks.
inline std::string KoHexBytes(std::string_view s) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}
