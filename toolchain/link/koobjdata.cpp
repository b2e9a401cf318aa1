/*
 * Reads and writes object files as sequences of frames, each a little-endian 2-byte type and
 * 4-byte length, the payload, then a 16-bit byte sum. A KoObjData must be opened with OpenRead or
 * OpenWrite before frames are read or written, and Close ends either. Close also decides whether a
 * file written by name replaces its target. While reading, readPos_ and readEnd_ bound every
 * length by the bytes left in the file. Once writeFailed_ is set, later frames are dropped until
 * the next open. Every failure is thrown as a KoError built by Error.
 */
#include "toolchain/link/koobjdata.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "support/koerror.h"
#include "support/kooutputfile.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "support/xlog.h"

namespace {

// Buffer size of the char* ModulName, terminator included, so at most 259 name characters are
// copied.
constexpr size_t kModulNameSize = 260;

// Little-endian: the bytes 0x01 0x40 give 0x4001.
uint32_t Get16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

uint32_t Get32(const unsigned char* p) {
    return Get16(p) | (Get16(p + 2) << 16);
}

void Put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void Put32(unsigned char* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// Adds every byte and keeps the low 16 bits: the bytes 0xFF, 0xFF, 0x02 give 0x0200.
uint16_t SumOf(const unsigned char* p, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += p[i];
    return static_cast<uint16_t>(sum & 0xFFFF);
}

}  // namespace

// ---- KoFrame ----

KoObjData::KoFrame::KoFrame(uint32_t type_, uint32_t size) : type(type_) {
    if (size > 0) Allocate(size);
}

bool KoObjData::KoFrame::Allocate(uint32_t size) {
    // The old payload is freed first, so a failed allocation leaves no payload and length 0.
    payload.reset();
    length = 0;
    if (size == 0) return true;
    payload.reset(new (std::nothrow) unsigned char[size]);
    if (!payload) return false;
    length = size;
    return true;
}

bool KoObjData::KoFrame::ReadPayload(std::istream& in, uint32_t size) {
    if (!Allocate(size)) return false;
    // With nothing to read, the answer is only the state the stream was already in.
    if (size == 0) return in.good();
    in.read(reinterpret_cast<char*>(payload.get()), size);
    // The gcount check also catches a read cut short by the end of the file.
    return in.good() && static_cast<uint32_t>(in.gcount()) == size;
}

bool KoObjData::KoFrame::WritePayload(std::ostream& out) const {
    if (length == 0 || !payload) return out.good();
    out.write(reinterpret_cast<const char*>(payload.get()), length);
    return out.good();
}

uint16_t KoObjData::KoFrame::Sum() const {
    return payload ? SumOf(payload.get(), length) : 0;
}

// ---- files ----

KoObjData::KoObjData(const char* path) : path_(path ? path : "") {}

KoObjData::~KoObjData() {
    // A file written by name that was never closed is a failed one: what was
    // written goes to its backup name, and the old file stays as it was.
    // The librarian writes libraries in place this way, so the old file is
    // no stale output.
    if (output_) {
        // The sink and the output are dropped before Close runs, so Close cannot commit an
        // unfinished file over its target.
        sink_ = nullptr;
        if (output_->IsOpen()) output_->Fail(KoOutputFile::kKeepTarget);
        output_.reset();
    }
    Close();
}

bool KoObjData::Open(const char* path, Mode mode, const char* operation) {
    Close();
    writeFailed_ = false;
    if (!path) {
        if (path_.empty()) Error(kMsgObjNoFileName, operation);
        path = path_.c_str();
    }
    const std::string name = KoResolvePath(path);
    // The path as given, not resolved, so errors name the file the way the caller did.
    openName_ = path;
    file_.clear();
    // A folder opens for reading on this system but holds no frames.
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined is not taken as a folder.
    if (std::filesystem::is_directory(name, ec)) return false;
    if (mode == Mode::Write) {
        // Written beside the target, which it replaces only when closed whole.
        auto output = std::make_unique<KoOutputFile>();
        if (!output->Open(name)) return false;
        output_ = std::move(output);
        sink_ = &output_->Stream();
        mode_ = mode;
        // A file being written is never read, so both read positions stay zero.
        readPos_ = readEnd_ = 0;
        return true;
    }
    // Only a regular file is read: a pipe would keep the run waiting for a writer.
    if (!KoIsRegularFile(name)) return false;
    file_.open(name, std::ios::in | std::ios::binary);
    if (!file_.is_open() || file_.fail()) {
        file_.close();
        file_.clear();
        return false;
    }
    mode_ = mode;
    readPos_ = 0;
    // The file size is measured once here; ReadFrame and GetString clamp every length to it.
    file_.seekg(0, std::ios::end);
    const std::streamoff end = file_.tellg();
    file_.seekg(0, std::ios::beg);
    if (end < 0 || file_.fail()) {
        file_.close();
        file_.clear();
        mode_ = Mode::Closed;
        return false;
    }
    readEnd_ = static_cast<uint64_t>(end);
    return true;
}

bool KoObjData::OpenRead(const char* path) {
    return Open(path, Mode::Read, "OpenRead");
}

bool KoObjData::OpenWrite(const char* path) {
    return Open(path, Mode::Write, "OpenWrite");
}

bool KoObjData::OpenWrite(std::ostream& out) {
    // The caller owns this stream: there is no output_ to commit, so Close only flushes it and
    // checks its state.
    Close();
    writeFailed_ = false;
    openName_ = path_;
    sink_ = &out;
    mode_ = Mode::Write;
    return out.good();
}

bool KoObjData::Close() {
    // A write failure reported earlier makes Close answer false even when the final flush
    // succeeds.
    bool good = !writeFailed_;
    if (sink_) {
        sink_->flush();
        good = !sink_->fail();
        sink_ = nullptr;
    }
    if (output_) {
        // The target is replaced only when the flush, the output's own state and the commit all
        // succeed; otherwise the old target stays in place.
        if (!good || !output_->Good() || !output_->Commit()) {
            good = false;
            output_->Fail(KoOutputFile::kKeepTarget);
        }
        output_.reset();
    }
    if (file_.is_open()) {
        good = good && !file_.fail();
        // Buffered bytes that cannot be written surface only when closing.
        file_.close();
        if (file_.fail()) good = false;
    }
    file_.clear();
    mode_ = Mode::Closed;
    readPos_ = readEnd_ = 0;
    return good;
}

char* KoObjData::ModulName(char* buffer, const char* path) {
    const std::string name = ModulName(std::string(path ? path : ""));
    // A name of 300 characters keeps its first 259, followed by the terminating zero.
    const size_t n = name.size() < kModulNameSize - 1 ? name.size() : kModulNameSize - 1;
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return buffer;
}

std::string KoObjData::ModulName(const std::string& path) {
    size_t start = 0;
    // A leading drive letter is skipped, then anything up to the last slash or backslash, so
    // "C:\lib\Foo.OBJ" becomes "foo.obj".
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        start = 2;
    const size_t sep = path.find_last_of("\\/");
    if (sep != std::string::npos && sep + 1 > start) start = sep + 1;
    std::string name = path.substr(start);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string KoObjData::GetString() {
    unsigned char len[2];
    if (!file_.read(reinterpret_cast<char*>(len), 2)) return {};
    readPos_ += 2;
    uint32_t n = Get16(len);
    // The 2-byte length is clamped to the bytes left in the file, so a damaged count cannot cause
    // a huge allocation.
    if (n > readEnd_ - readPos_) n = static_cast<uint32_t>(readEnd_ - readPos_);
    std::string s(n, '\0');
    if (n) file_.read(s.data(), n);
    // The string keeps only the bytes actually read, and readPos_ advances by that count.
    s.resize(static_cast<size_t>(file_.gcount() > 0 ? file_.gcount() : 0));
    readPos_ += s.size();
    return s;
}

// ---- frames ----

void KoObjData::WriteFrame(FrameTyp type, const unsigned char* bytes, uint32_t count) {
    // A null payload is written as an empty frame.
    if (!bytes) count = 0;
    unsigned char head[6];
    Put16(head, type);
    Put32(head + 2, count);
    unsigned char tail[2];
    // A Code frame with 3 payload bytes gets the header 00 41 03 00 00 00 and, as its tail, the
    // sum of those 3 bytes.
    Put16(tail, SumOf(bytes, count));
    // After the first write error the output is lost: its frames are dropped
    // without a message each, and Close answers false.
    if (writeFailed_) return;
    std::ostream& out = sink_ ? *sink_ : static_cast<std::ostream&>(file_);
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    if (count) out.write(reinterpret_cast<const char*>(bytes), count);
    out.write(reinterpret_cast<const char*>(tail), sizeof tail);
    if (mode_ != Mode::Write) Error(kMsgObjFileAccess, "WriteFrame");
    // Any error bit marks the output as lost and throws once; later calls return at the
    // writeFailed_ check.
    if (out.rdstate() != std::ios::goodbit) {
        writeFailed_ = true;
        Error(kMsgObjFileAccess, "WriteFrame");
    }
}

void KoObjData::WriteFrame(const KoFrame* frame) {
    if (!frame) return;
    WriteFrame(static_cast<FrameTyp>(frame->type), frame->payload.get(), frame->payload ? frame->length : 0);
}

void KoObjData::Put(uint32_t type, const std::string& payload, const char* operation) {
    // A write error is thrown again with the writer's own operation name as its extra text.
    try {
        WriteFrame(static_cast<FrameTyp>(type), reinterpret_cast<const unsigned char*>(payload.data()),
                   static_cast<uint32_t>(payload.size()));
    } catch (const KoError&) {
        Error(kMsgObjFileAccess, operation);
    }
}

std::unique_ptr<KoObjData::KoFrame> KoObjData::ReadFrame() {
    // Outside read mode, or at the end of the file, a frame of type EndOfInput is returned instead
    // of throwing.
    if (mode_ != Mode::Read || file_.eof()) return std::make_unique<KoFrame>();
    if (!file_.good() || file_.peek() == std::char_traits<char>::eof()) return std::make_unique<KoFrame>();

    // The file size bounds every length, so a damaged length can never lead
    // to a huge allocation or a read past the end.
    const uint64_t remaining = readEnd_ > readPos_ ? readEnd_ - readPos_ : 0;
    unsigned char head[6];
    if (remaining < 8 || !file_.read(reinterpret_cast<char*>(head), sizeof head))
        Error(kMsgObjNoMemory, "ReadFrame");
    const uint32_t type = Get16(head);
    // The signed cast rejects lengths with the top bit set. With 20 bytes remaining, a length of
    // 12 fits (6 + 12 + 2) and a length of 13 throws.
    const int32_t length = static_cast<int32_t>(Get32(head + 2));
    if (length < 0 || static_cast<uint64_t>(length) > remaining - 8) Error(kMsgObjNoMemory, "ReadFrame");

    auto frame = std::make_unique<KoFrame>(type);
    if (length > 0 && !frame->ReadPayload(file_, static_cast<uint32_t>(length)))
        Error(kMsgObjNoMemory, "ReadFrame");
    unsigned char tail[2];
    if (!file_.read(reinterpret_cast<char*>(tail), sizeof tail)) Error(kMsgObjNoMemory, "ReadFrame");
    // readPos_ counts only whole frames; AddObj copies exactly that many bytes of the old library.
    readPos_ += 8 + static_cast<uint64_t>(length);
    if (Get16(tail) != frame->Sum()) Error(kMsgObjChecksum, "ReadFrame");
    return frame;
}

bool KoObjData::ValidFrameVersion(const FrameVersionInfo& version) {
    static const unsigned char kNewest[4] = {2, 7, 0, 0};
    for (int i = 0; i < 4; ++i) {
        if (version.num[i] < kNewest[i]) return true;
        if (version.num[i] > kNewest[i]) return false;
    }
    return true;
}

void KoObjData::Error(uint16_t code, const char* operation, const char* file) const {
    // Errors name the default path when one is set, otherwise the file last opened.
    if (!file) file = path_.empty() ? openName_.c_str() : path_.c_str();
    throw KoError(XLog::BuildError(file, -1, 0, code, operation));
}
