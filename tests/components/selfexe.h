// The program file of the running test, as /proc tells it.
#pragma once

#include <unistd.h>

#include <climits>
#include <string>

namespace kotest {

inline std::string SelfExe() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace kotest
