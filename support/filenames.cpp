/*
 * Splits paths into drive, directory, name and extension and joins them again; the extension and
 * directory helpers go through that split, and the backup helpers through the last dot of the
 * final component. A backup name replaces the first extension letter with "~", and MoveFileSic
 * renames a file onto that name.
 */
#include "support/filenames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Position of the extension's dot in `name`, or npos.
size_t ExtensionDot(const std::string& name) {
    // The last dot counts only when no separator follows it: in "a.b/c" it belongs to a directory
    // and there is no extension.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return dot;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (IsSep(name[i])) return std::string::npos;
    return dot;
}

}  // namespace

KoFileNameParts KoFileNameParts::Split(const std::string& path) {
    KoFileNameParts p;
    size_t pos = 0;
    // Only a letter and a colon at the very start form a drive, so "C:x.c" gives drive "C:", name
    // "x" and ext ".c".
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
        p.drive = path.substr(0, 2);
        pos = 2;
    }
    size_t lastSep = std::string::npos;
    for (size_t i = pos; i < path.size(); ++i)
        if (IsSep(path[i])) lastSep = i;
    if (lastSep != std::string::npos) {
        p.dir = path.substr(pos, lastSep + 1 - pos);
        pos = lastSep + 1;
    }
    const std::string rest = path.substr(pos);
    // The extension starts at the last dot of the final component: "lib.tar.gz" gives name
    // "lib.tar" and ext ".gz", and ".profile" gives an empty name.
    const size_t dot = rest.rfind('.');
    if (dot == std::string::npos) {
        p.name = rest;
    } else {
        p.name = rest.substr(0, dot);
        p.ext = rest.substr(dot);
    }
    return p;
}

std::string KoFileNameParts::Join() const {
    std::string out = drive + dir;
    // A directory from Split already ends in a separator; this covers parts set by hand.
    if (!dir.empty() && !IsSep(dir.back())) out += '/';
    out += name;
    if (!ext.empty() && ext[0] != '.') out += '.';
    out += ext;
    return out;
}

std::string SetExt(const char* name, const char* ext) {
    KoFileNameParts p = KoFileNameParts::Split(name ? name : "");
    if (!ext) {
        p.ext.clear();
    } else if (ext[0] == '.') {
        p.ext = ext;
    } else if (const char* dot = std::strchr(ext, '.')) {
        p.ext = dot;
    } else {
        p.ext.clear();
    }
    return p.Join();
}

std::string SetPath(const char* name, const char* path) {
    KoFileNameParts p = KoFileNameParts::Split(name ? name : "");
    const KoFileNameParts from = KoFileNameParts::Split(path ? path : "");
    // The name's own drive and directory win; SetPath("b.c", "/src/a.c") gives "/src/b.c".
    if (p.drive.empty()) p.drive = from.drive;
    if (p.dir.empty()) p.dir = from.dir;
    return p.Join();
}

void SetSicExt(char* name) {
    if (!name) return;
    const std::string s(name);
    const size_t dot = ExtensionDot(s);
    // Nothing changes without an extension or with a bare trailing dot; "prog.asm" becomes
    // "prog.~sm".
    if (dot == std::string::npos || dot + 1 >= s.size()) return;
    name[dot + 1] = '~';
}

std::string SicName(const std::string& name) {
    std::string out = name;
    SetSicExt(out.data());
    return out;
}

bool MoveFileSic(const char* name) {
    if (!name) return false;
    const std::string backup = SicName(name);
    // A name without an extension, or ending in a bare dot, is its own backup name, so it is not
    // moved.
    if (backup == name) return false;
    struct stat st {};
    if (stat(name, &st) != 0) return false;
    // An earlier backup is deleted first; it may well not exist, so the result is not checked.
    unlink(backup.c_str());
    return std::rename(name, backup.c_str()) == 0;
}

std::string Blank2Underscore(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == 0) break;
        if (IsLetter(c) || c == '@') {
            out += c;
        } else if (c >= '0' && c <= '9') {
            // Only a digit in the first position becomes "_", since afterwards the output is no
            // longer empty: "12ab" gives "_2ab".
            out += out.empty() ? '_' : c;
        } else {
            out += '_';
        }
    }
    return out;
}
