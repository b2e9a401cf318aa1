// File names in their full form as stored on disk, and a file's last write
// time at the two-second steps of a DOS date and time.
#pragma once

#include <compare>
#include <string>

#include "support/koexport.h"

namespace Kovra {

// A local date and time; all zero stands for "no date".
struct KO_EXPORT KoDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    bool Empty() const { return year == 0; }
    auto operator<=>(const KoDateTime&) const = default;
};

// The full name of a file as it is stored on disk (each component in its
// stored spelling) when the file exists; otherwise the full name, or the
// empty text when `emptyWhenMissing` is set. Empty for an empty name. A
// directory is no file.
KO_EXPORT std::string ExtractLongFileName(const std::string& name, bool emptyWhenMissing);

// The last write time of a file as local time, cut to two seconds; false for
// an empty name, a missing file, a directory, or a time outside the DOS date
// range (1980 to 2107).
KO_EXPORT bool ReadFileAge(const std::string& name, KoDateTime& age);

}  // namespace Kovra
