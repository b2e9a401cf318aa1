// Collects the message lines written while it lives, in place of the message
// log's stream.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/xlog.h"

class KoLogCapture {
public:
    KoLogCapture() : stream_(new std::ostringstream) { XLog::OpenStream(stream_); }
    ~KoLogCapture() { XLog::CloseStream(); }
    KoLogCapture(const KoLogCapture&) = delete;
    KoLogCapture& operator=(const KoLogCapture&) = delete;

    // Everything written, each line ended by "\n".
    std::string Text() const { return stream_->str(); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(stream_->str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    void Clear() { stream_->str(""); }

private:
    std::ostringstream* stream_;  // owned by the message log
};
