// File-name helpers: extensions, directories, backup names and identifiers.
// Both "\" and "/" separate directories; a drive is a letter and ":".
#pragma once

#include <string>

#include "support/koexport.h"

// A file name split into drive, directory (with its last separator), name and
// extension (from the last "." of the last component, dot included).
struct KO_EXPORT KoFileNameParts {
    std::string drive, dir, name, ext;

    static KoFileNameParts Split(const std::string& path);
    // Joins the parts again; a separator follows a directory that lacks one and
    // a dot precedes an extension that lacks one.
    std::string Join() const;
};

// `name` with its extension replaced: by `ext` when it begins with ".", else by
// the part of `ext` from its first "."; removed when `ext` is null or has no ".".
KO_EXPORT std::string SetExt(const char* name, const char* ext);
// `name` with a missing drive or directory taken from the file name `path`.
KO_EXPORT std::string SetPath(const char* name, const char* path);
// Turns `name` in place into its backup name (first extension letter becomes "~").
KO_EXPORT void SetSicExt(char* name);
// The backup name of `name` as a new string; unchanged without an extension.
KO_EXPORT std::string SicName(const std::string& name);
// Moves the file to its backup name, replacing an older backup; false on any failure.
KO_EXPORT bool MoveFileSic(const char* name);
// An identifier made of `text`: letters and "@" kept, leading digits and every
// other character become "_".
KO_EXPORT std::string Blank2Underscore(const std::string& text);
