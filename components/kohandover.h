// What two processes of one user say to each other over a local socket when
// a second start of a program hands its command line to the running one.
// Every message is one frame:
//
//   offset  size  field
//   0       4     length n of what follows (little-endian), 1 <= n <= 1 + kHandOverMaxData
//   4       1     code (kHandOver*)
//   5       n-1   data
//
// A frame whose length is 0 or above the cap, or whose code is unknown,
// ends the conversation: the reader reports it as bad and reads no further.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "components/kostringlist.h"
#include "support/koexport.h"

namespace Kovra {

// Bring the running instance to the front; no data.
constexpr uint8_t kHandOverFront = 1;
// A command line to run: each argument followed by a zero byte.
constexpr uint8_t kHandOverLines = 2;
// The running instance's answer to kHandOverLines: one byte, 1 taken over, 0 not.
constexpr uint8_t kHandOverAnswer = 3;

// The most data one frame carries; a longer command line is not handed over.
constexpr size_t kHandOverMaxData = 64 * 1024;

struct KoHandOverFrame {
    uint8_t code = 0;
    std::string data;
};

// The bytes of one frame; empty when the data is over the cap.
KO_EXPORT std::string KoEncodeFrame(uint8_t code, std::string_view data);

// Cuts frames out of the bytes as they arrive.
class KO_EXPORT KoFrameReader {
public:
    // Appends received bytes (ignored once the stream is bad).
    void Feed(std::string_view bytes);
    // The next whole frame; none while it is incomplete or once the stream is bad.
    std::optional<KoHandOverFrame> Next();
    // True once a frame had a bad length or an unknown code.
    bool Bad() const { return bad_; }

private:
    std::string buffer_;
    size_t pos_ = 0;
    bool bad_ = false;
};

// The arguments as the data of a kHandOverLines frame: each followed by a zero.
KO_EXPORT std::string KoJoinArguments(const KoStringList& args);
// The arguments of such data; a last piece without its zero counts as well.
KO_EXPORT KoStringList KoSplitArguments(std::string_view data);

}  // namespace Kovra
