/*
 * Supplies the kit's clock and its date and time text. Each call rereads SOURCE_DATE_EPOCH, and
 * while it holds a valid number, both the current time and the broken-down time follow it, the
 * latter in UTC.
 */
#include "support/koclock.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool PinnedEpoch(std::time_t& t) {
    const char* v = std::getenv("SOURCE_DATE_EPOCH");
    if (!v || !*v) return false;
    char* end = nullptr;
    const long long value = std::strtoll(v, &end, 10);
    // Trailing characters or a negative number, for example "12a" or "-5", leave the clock
    // unpinned.
    if (*end != 0 || value < 0) return false;
    t = static_cast<std::time_t>(value);
    return true;
}

}  // namespace

std::time_t KoNow() {
    std::time_t t;
    if (PinnedEpoch(t)) return t;
    return std::time(nullptr);
}

bool KoClockPinned() {
    std::time_t t;
    return PinnedEpoch(t);
}

std::tm KoLocalTime(std::time_t t) {
    std::tm tm{};
    if (KoClockPinned())
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    return tm;
}

std::string KoFormatDate(std::time_t t) {
    const std::tm tm = KoLocalTime(t);
    char buf[32];
    // tm_mon counts from 0 and tm_year from 1900, so time 0 with the clock pinned prints
    // 01/01/1970.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return buf;
}

std::string KoFormatTime(std::time_t t) {
    const std::tm tm = KoLocalTime(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string KoFormatDateTime(std::time_t t) {
    return KoFormatDate(t) + " " + KoFormatTime(t);
}
