// The kit's one clock and its date format.
#pragma once

#include <ctime>
#include <string>

#include "support/koexport.h"

// The current time, or SOURCE_DATE_EPOCH when that is set, so that reports
// and images are reproducible.
KO_EXPORT std::time_t KoNow();
// True when SOURCE_DATE_EPOCH pins the clock; times are then shown in UTC.
KO_EXPORT bool KoClockPinned();
// Broken-down time: local time, or UTC while the clock is pinned.
KO_EXPORT std::tm KoLocalTime(std::time_t t);
// "DD/MM/YYYY HH:MM:SS".
KO_EXPORT std::string KoFormatDateTime(std::time_t t);
// "DD/MM/YYYY".
KO_EXPORT std::string KoFormatDate(std::time_t t);
// "HH:MM:SS".
KO_EXPORT std::string KoFormatTime(std::time_t t);
