/*
 * KoEncodeFrame writes the length, code and data layout. KoFrameReader keeps received bytes in
 * buffer_, with pos_ at the start of the first unread frame, so Next can hand out several frames
 * from one Feed and keep a partial frame until more bytes arrive. A bad length or code clears the
 * buffer and sets bad_, after which Feed and Next do nothing. KoJoinArguments and KoSplitArguments
 * produce and read the data of kHandOverLines.
 */
#include "components/kohandover.h"

namespace Kovra {

namespace {

constexpr size_t kHeadSize = 4;

bool KnownCode(uint8_t code) {
    return code == kHandOverFront || code == kHandOverLines || code == kHandOverAnswer;
}

}  // namespace

std::string KoEncodeFrame(uint8_t code, std::string_view data) {
    if (data.size() > kHandOverMaxData) return {};
    // The length counts the code byte: 3 data bytes give 4, written as 04 00 00 00.
    const uint32_t length = static_cast<uint32_t>(data.size() + 1);
    std::string frame;
    frame.reserve(kHeadSize + length);
    for (int shift = 0; shift < 32; shift += 8)
        frame += static_cast<char>((length >> shift) & 0xFF);
    frame += static_cast<char>(code);
    frame += data;
    return frame;
}

void KoFrameReader::Feed(std::string_view bytes) {
    if (bad_) return;
    // Drop what earlier frames used before the buffer grows again.
    buffer_.erase(0, pos_);
    pos_ = 0;
    buffer_ += bytes;
}

std::optional<KoHandOverFrame> KoFrameReader::Next() {
    if (bad_ || buffer_.size() - pos_ < kHeadSize) return std::nullopt;
    uint32_t length = 0;
    for (size_t i = 0; i < kHeadSize; ++i)
        length |= static_cast<uint32_t>(static_cast<unsigned char>(buffer_[pos_ + i])) << (8 * i);
    // Checked before the body arrives, so a huge stated length fails at once instead of being
    // waited for.
    if (length == 0 || length > kHandOverMaxData + 1) {
        bad_ = true;
        buffer_.clear();
        pos_ = 0;
        return std::nullopt;
    }
    // pos_ stays put, so the same header is read again after the next Feed.
    if (buffer_.size() - pos_ - kHeadSize < length) return std::nullopt;
    KoHandOverFrame frame;
    frame.code = static_cast<uint8_t>(buffer_[pos_ + kHeadSize]);
    if (!KnownCode(frame.code)) {
        bad_ = true;
        buffer_.clear();
        pos_ = 0;
        return std::nullopt;
    }
    frame.data = buffer_.substr(pos_ + kHeadSize + 1, length - 1);
    pos_ += kHeadSize + length;
    // With everything used, the buffer restarts empty instead of waiting for Feed to erase it.
    if (pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    }
    return frame;
}

std::string KoJoinArguments(const KoStringList& args) {
    std::string data;
    for (const KoStringList::Item& item : args) {
        data += item.text;
        data += '\0';
    }
    return data;
}

KoStringList KoSplitArguments(std::string_view data) {
    KoStringList args;
    while (!data.empty()) {
        // "a\0\0b" gives "a", "" and "b"; "a\0" gives only "a".
        const size_t end = data.find('\0');
        args.Add(std::string(data.substr(0, end)));
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    }
    return args;
}

}  // namespace Kovra
