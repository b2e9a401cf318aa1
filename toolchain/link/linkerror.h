// How the linker's stages end an operation: an exception whose text is the
// formatted message line, without a position.
#pragma once

#include <cstdint>
#include <string>

#include "support/koerror.h"
#include "support/xlog.h"

// Throws the error line of message `code` for `file` with `extra` in
// parentheses; code 0 throws `extra` as a plain line after the file.
[[noreturn]] inline void KoLinkFail(uint16_t code, const std::string& extra, const std::string& file) {
    throw KoError(XLog::BuildError(file.empty() ? nullptr : file.c_str(), -1, -1, code,
                                   extra.empty() ? nullptr : extra.c_str()));
}
