// A scratch directory for encoder tests (the kit's temporary folder) and
// byte strings shown as hexadecimal.
#pragma once

#include <string>
#include <string_view>

#include "tests/kit/tempdir.h"

using KoCodeTestDir = KoTempDir;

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
