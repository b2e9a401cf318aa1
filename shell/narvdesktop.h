// The desktop file: the main window's place, the open documents with their
// windows and the active one, in a small text format that is checked whole
// before anything of it is used. No window here.
//
//     NARV32 DESKTOP 1
//     window LEFT TOP WIDTH HEIGHT
//     child TEMPLATE STATE LEFT TOP WIDTH HEIGHT PATH      (one per window)
//     active INDEX                                         (-1: none)
//     end
//
// TEMPLATE is the template's place in the table (1 to 19), STATE "normal",
// "minimized" or "maximized", PATH the document's absolute file name (the
// rest of the line). Lines end in LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct NarvDesktopChild {
    enum State { kNormal, kMinimized, kMaximized };
    int templateIndex = 0;  // 0-based place in the template table
    State state = kNormal;
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::string path;
};

struct NarvDesktop {
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::vector<NarvDesktopChild> children;
    int active = -1;  // index into children, -1 for none
};

// Limits of a desktop file.
constexpr size_t kDesktopMaxBytes = 1 << 20;
constexpr size_t kDesktopMaxChildren = 256;
constexpr size_t kDesktopMaxPath = 4096;
constexpr int32_t kDesktopMaxCoordinate = 100000;

// Whether a document of this path can be kept in a desktop file (absolute,
// no control characters, not too long).
bool NarvDesktopPathOk(std::string_view path);

// The file's text. Children whose path cannot be kept must be left out by
// the caller (NarvDesktopPathOk).
std::string NarvWriteDesktop(const NarvDesktop& desktop);

// Reads a desktop file's text; none, with `error` saying why, when anything
// of it is not as NarvWriteDesktop writes it or breaks a limit.
std::optional<NarvDesktop> NarvReadDesktop(std::string_view text, std::string* error = nullptr);
