// The fixture reader: one case folder tests/fixtures/<tool>/<case>/ with its
// input files, the outputs it expects (expected/) and the message log of a
// case that must fail (expected.log). tests/README.md gives the convention.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/textfile.h"

// The bytes of hex text: pairs of hex digits with blanks between them; "#"
// starts a comment to the end of the line. With `whole`, tells whether the
// text was whole pairs of hex digits and blanks only.
inline std::string KoDecodeHexText(std::string_view text, bool* whole = nullptr) {
    std::string out;
    int high = -1;
    bool comment = false;
    bool pairs = true;
    for (char c : text) {
        if (c == '\n' || c == '\r') comment = false;
        if (comment || c == '#') {
            comment = true;
            continue;
        }
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            pairs = pairs && high < 0 && std::isspace(static_cast<unsigned char>(c));
            high = -1;
            continue;
        }
        const int digit =
            std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (high < 0) {
            high = digit;
        } else {
            out += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    if (whole) *whole = pairs && high < 0;
    return out;
}

// Whether hex text is whole pairs of hex digits (blanks and comments aside).
inline bool KoHexTextValid(std::string_view text) {
    bool whole = false;
    KoDecodeHexText(text, &whole);
    return whole;
}

// The bytes of repeat text, for large inputs kept small in the case folder:
// each line "COUNT TEXT" gives TEXT COUNT times; "\n" in TEXT is a line end
// and "\\" a backslash.
inline std::string KoDecodeRepeatText(std::string_view text) {
    std::string out;
    for (const std::string& line : KoSplitLines(text)) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const unsigned long count = std::strtoul(line.substr(0, blank).c_str(), nullptr, 10);
        std::string piece;
        for (size_t i = blank + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
                piece += line[i] == 'n' ? '\n' : line[i];
            } else {
                piece += line[i];
            }
        }
        out.reserve(out.size() + piece.size() * count);
        for (unsigned long k = 0; k < count; ++k)
            out += piece;
    }
    return out;
}

// Whether a line matches a pattern line in which "@ANY@" stands for any
// characters.
inline bool KoLineMatch(std::string_view pattern, std::string_view line) {
    constexpr std::string_view kAny = "@ANY@";
    size_t star = pattern.find(kAny);
    if (star == std::string_view::npos) return pattern == line;
    if (line.substr(0, star) != pattern.substr(0, star)) return false;
    line.remove_prefix(star);
    pattern.remove_prefix(star + kAny.size());
    while ((star = pattern.find(kAny)) != std::string_view::npos) {
        const size_t at = line.find(pattern.substr(0, star));
        if (at == std::string_view::npos) return false;
        line.remove_prefix(at + star);
        pattern.remove_prefix(star + kAny.size());
    }
    return line.size() >= pattern.size() && line.substr(line.size() - pattern.size()) == pattern;
}

// Whether `got` is what `expected` says: "@DIR@" in the expected text stands
// for the folder `dir`, "@ANY@" for any characters within one line.
inline bool KoFixtureMatch(std::string expected, std::string_view got, const std::string& dir) {
    for (size_t pos; (pos = expected.find("@DIR@")) != std::string::npos;)
        expected.replace(pos, 5, dir);
    std::string_view want = expected;
    for (;;) {
        const size_t wantEnd = want.find('\n');
        const size_t gotEnd = got.find('\n');
        if ((wantEnd == std::string_view::npos) != (gotEnd == std::string_view::npos)) return false;
        if (!KoLineMatch(want.substr(0, wantEnd), got.substr(0, gotEnd))) return false;
        if (wantEnd == std::string_view::npos) return true;
        want.remove_prefix(wantEnd + 1);
        got.remove_prefix(gotEnd + 1);
    }
}

class KoFixture {
public:
    explicit KoFixture(std::string dir) : dir_(std::move(dir)) {}
#ifdef KO_FIXTURES
    // The case `name` of `tool` under tests/fixtures.
    static KoFixture Case(const std::string& tool, const std::string& name) {
        return KoFixture(std::string(KO_FIXTURES) + "/" + tool + "/" + name);
    }
#endif

    const std::string& Dir() const {
        return dir_;
    }
    std::string Path(const std::string& name) const {
        return dir_ + "/" + name;
    }
    bool Has(const std::string& name) const {
        struct stat st {};
        return stat(Path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    // The bytes of a file of the case; a name ending in ".hex" reads as hex
    // text, one ending in ".repeat" as repeated pieces (KoDecodeRepeatText).
    std::string Read(const std::string& name) const {
        std::string content;
        if (!KoReadWholeFile(Path(name), content)) return std::string();
        if (IsHex(name)) return KoDecodeHexText(content);
        if (IsRepeat(name)) return KoDecodeRepeatText(content);
        return content;
    }

    // The input files: every file of the folder but expected.log, case.limits,
    // case.gone, case.made, case.setup and hidden files, in name order (the make file
    // case.mak among them).
    std::vector<std::string> Inputs() const {
        std::vector<std::string> names = Files(dir_);
        for (const char* own : {"expected.log", "case.limits", "case.gone", "case.made", "case.setup"})
            names.erase(std::remove(names.begin(), names.end(), own), names.end());
        return names;
    }
    // The name an input has in the work folder (NAME for NAME.hex).
    static std::string InputName(const std::string& input) {
        return OutputName(input);
    }
    // Writes the inputs into the folder `dir`: a NAME.hex input as the bytes
    // of NAME. False when one cannot be written.
    bool WriteInputs(const std::string& dir) const {
        for (const std::string& name : Inputs()) {
            std::ofstream out(dir + "/" + OutputName(name), std::ios::binary | std::ios::trunc);
            const std::string bytes = Read(name);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) return false;
        }
        return true;
    }

    // The outputs the case expects, as the run names them (NAME for
    // expected/NAME.hex), in name order.
    std::vector<std::string> ExpectedOutputs() const {
        std::vector<std::string> names;
        for (const std::string& name : Files(dir_ + "/expected"))
            names.push_back(OutputName(name));
        return names;
    }
    // The expected content of output `name` (see KoFixtureMatch).
    std::string ExpectedOutput(const std::string& name) const {
        return Has("expected/" + name + ".hex") ? Read("expected/" + name + ".hex")
                                                : Read("expected/" + name);
    }

    // The files the run must leave absent (case.gone, one name a line): the
    // stale outputs a failed step moves away.
    std::vector<std::string> GoneNames() const {
        std::vector<std::string> names;
        std::istringstream in(Read("case.gone"));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) names.push_back(line);
        return names;
    }

    // A case that must fail has the message log it must write.
    bool MustFail() const {
        return Has("expected.log");
    }
    std::string ExpectedLog() const {
        return Read("expected.log");
    }

private:
    static bool IsHex(const std::string& name) {
        return name.size() > 4 && name.compare(name.size() - 4, 4, ".hex") == 0;
    }
    static bool IsRepeat(const std::string& name) {
        return name.size() > 7 && name.compare(name.size() - 7, 7, ".repeat") == 0;
    }
    static std::string OutputName(const std::string& name) {
        if (IsHex(name)) return name.substr(0, name.size() - 4);
        if (IsRepeat(name)) return name.substr(0, name.size() - 7);
        return name;
    }
    static std::vector<std::string> Files(const std::string& dir) {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                if (e->d_name[0] == '.') continue;
                struct stat st {};
                if (stat((dir + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    names.emplace_back(e->d_name);
            }
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};
