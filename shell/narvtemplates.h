// The shell's document templates (which document and view open a file), the
// build commands' enable rules and the make lines they run. No window here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What kind of document a template makes.
enum class NarvDocKind {
    kFile,    // a plain file document
    kObject,  // ObjDoc: the listing of an object file or library
    kImage,   // BinDoc: the listing of a download image
};

// What kind of view shows it.
enum class NarvViewKind {
    kEdit,  // EditView: the text
    kList,  // KoListView: a message log, one entry a line
    kDump,  // DumpView: the first bytes as a hexadecimal dump
};

struct NarvTemplate {
    const char* description;  // "C", "MAK-Datei", ...
    const char* filter;       // "*.KCS", ... "*.*"
    const char* ext;          // default extension, upper case; empty for none
    NarvDocKind doc;
    NarvViewKind view;
};

// The templates in the order that decides between several matches.
constexpr size_t kNarvTemplateCount = 19;
const NarvTemplate& NarvTemplateAt(size_t index);

// Whether a file name matches a filter of the form "*.EXT" or "*.*"; the
// letter case is ignored, and "*.*" takes every name.
bool NarvFilterMatches(std::string_view filter, std::string_view path);

// The index of the first template whose filter takes the file name of
// `path`; every name has one (the last template takes all).
size_t NarvMatchTemplate(std::string_view path);

// Command ids of the shell's build commands.
enum NarvCommandId {
    kNarvCmFamily8 = 8,
    kNarvCmFamily16 = 16,
    kNarvCmMake = 103,
    kNarvCmPreprocessor = 104,
    kNarvCmAssembler = 105,
    kNarvCmCompiler = 106,
};

// Whether a build command is enabled for a current document whose template
// has the default extension `ext` (null or empty: no current document, or a
// template without one). The compare is exact and case-sensitive.
bool NarvCommandEnabled(int command, const char* ext);

// A file name as one word of a make line: quoted when it holds a blank or
// an "=", or would read as a switch (a "/" with no further "/").
std::string NarvMakeWord(const std::string& name);

// The make line of a one-line build command on the source `path`: "$(PRC)",
// "$(CMP)", or "$(ASM)" with "/x" for the 16-bit and "/e" for the 8-bit
// target family. Empty for any other command.
std::string NarvCommandLine(int command, int family, const std::string& path);

// The file `name` in the directory of `path`.
std::string NarvBesidePath(const std::string& path, const std::string& name);

// The message log of a build of `path`: "message.log" in its directory.
std::string NarvLogPath(const std::string& path);

// Whether two names are equal, the letter case of A to Z ignored.
bool NarvSameIgnoringCase(std::string_view a, std::string_view b);
