// Reads a case folder's control files.
#include "tests/fixturerun/casefolder.h"

#include <cstdlib>
#include <sstream>

#include "support/textfile.h"

namespace {

// Reads word and number pairs in any order; a repeated word keeps the last value. An unknown word
// or a missing or non-numeric value fails, and empty text leaves the limits at zero.
bool ReadLimits(const std::string& text, KoCaseLimits& limits, std::string& error) {
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        bool read = false;
        if (word == "seconds")
            read = static_cast<bool>(in >> limits.seconds);
        else if (word == "megabytes")
            read = static_cast<bool>(in >> limits.megabytes);
        else if (word == "disk")
            read = static_cast<bool>(in >> limits.disk);
        if (!read) {
            error = "case.limits: cannot read \"" + word + "\"";
            return false;
        }
    }
    return true;
}

// Reads one directive a line, with blank lines skipped and words after the second ignored. For
// "copy", NAME may be absent and is then stored empty.
bool ReadSetup(const std::string& text, KoCaseSetup& setup, std::string& error) {
    for (const std::string& line : KoSplitLines(text)) {
        std::istringstream in(line);
        std::string word, first, second;
        if (!(in >> word)) continue;
        in >> first >> second;
        bool ok = true;
        if (word == "copy" && !first.empty()) {
            setup.copies.emplace_back(first, second);
        } else if (word == "folder" && !first.empty()) {
            setup.folders.push_back(first);
        } else if (word == "fifo" && !first.empty()) {
            setup.fifos.push_back(first);
        } else if (word == "mode" && !second.empty()) {
            char* end = nullptr;
            // Base 8 with the whole word used: "mode 644 f" gives 0644. "mode 9 f" stops at '9'
            // and fails, as does anything above 07777.
            const unsigned long mode = std::strtoul(first.c_str(), &end, 8);
            ok = *end == '\0' && mode <= 07777;
            setup.modes.emplace_back(static_cast<mode_t>(mode), second);
        } else if (word == "start-in" && !first.empty()) {
            setup.startIn = first;
        } else if (word == "ordinary-user") {
            setup.ordinaryUser = true;
        } else if (word == "endless-input") {
            setup.endlessInput = true;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "case.setup: cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

bool KoReadFixtureCase(const KoFixture& fixture, KoFixtureCase& out, std::string& error) {
    // Exactly one of a make file and args must be present. Limits and setup are read for both
    // kinds, but only command cases become strict and use backups.
    out.make = fixture.Has("case.mak") || fixture.Has("case.mak.hex") || fixture.Has("case.mak.repeat");
    const bool command = fixture.Has("args");
    if (out.make == command) {
        error = "a case needs case.mak or args (one of them)";
        return false;
    }
    if (!ReadLimits(fixture.Read("case.limits"), out.limits, error) ||
        !ReadSetup(fixture.Read("case.setup"), out.setup, error))
        return false;
    if (out.make) {
        // A make case's expected status comes only from MustFail: 1 when the case must fail, else
        // 0.
        out.status = fixture.MustFail() ? 1 : 0;
        return true;
    }
    // One argument a line, the line end "\n" only, as a shell reads them.
    std::string args;
    KoReadWholeFile(fixture.Path("args"), args);
    // "a\n\nb\n" gives "a", "", "b": an empty line is an empty argument, and the last newline adds
    // nothing because the loop ends at the text's end. A "\r" stays part of its argument.
    for (size_t start = 0; start < args.size();) {
        size_t end = args.find('\n', start);
        if (end == std::string::npos) end = args.size();
        out.args.push_back(args.substr(start, end - start));
        start = end + 1;
    }
    // Without a status file the expected exit code stays 0.
    if (fixture.Has("status")) {
        std::istringstream in(fixture.Read("status"));
        if (!(in >> out.status)) {
            error = "status: no number";
            return false;
        }
    }
    if (fixture.Has("stdin")) out.stdinPath = fixture.Path("stdin");
    out.strict = true;
    out.backups = !fixture.Has("no-backup");
    return true;
}

// The extension's first character is replaced: "dir/doc.txt" gives "dir/doc.~xt". A dot before the
// last slash does not count as an extension, and then the name's first character is replaced
// instead: "dir/README" gives "dir/README.~EADME".
std::string KoBackupName(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start) return path + ".~" + path.substr(start + 1);
    return path.substr(0, dot) + ".~" + path.substr(dot + 2);
}
