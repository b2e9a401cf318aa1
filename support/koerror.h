// The exception by which a tool abandons a statement or step: its text is the
// formatted message line, which the catching loop writes to the log.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "support/koexport.h"
#include "support/xlog.h"

class KO_EXPORT KoError : public std::runtime_error {
public:
    explicit KoError(const std::string& line) : std::runtime_error(line) {}

    // An error line for a position, message number and extra text.
    static KoError Make(const char* file, int32_t line, int32_t column, uint16_t code,
                        const char* extra = nullptr) {
        return KoError(XLog::BuildError(file, line, column, code, extra));
    }
};
