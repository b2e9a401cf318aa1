// The linker's scratch file: the code and data of every item, appended while
// the modules are read and read back by the fixup stage. It is a unique file
// in the system's temporary folder, removed from the folder as soon as it is
// made, so that neither a second link at the same time nor a crash leaves or
// shares it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class KoLinkTempFile {
public:
    KoLinkTempFile() = default;
    ~KoLinkTempFile();
    KoLinkTempFile(const KoLinkTempFile&) = delete;
    KoLinkTempFile& operator=(const KoLinkTempFile&) = delete;

    // Makes a new empty file in place of the one before; false when none can
    // be made.
    bool Create();
    // Drops the file and everything in it.
    void Remove();
    bool IsOpen() const { return fd_ >= 0; }

    // The name the file was made under, for messages.
    const std::string& Name() const { return name_; }

    // Where the next byte appended goes: the size of the file.
    uint64_t Position() const { return end_; }
    // Appends bytes. A failure is remembered; see Good.
    void Append(const void* bytes, size_t n);
    // Writes what is pending; false when an append or this write failed.
    bool Flush();
    // Whether every append so far succeeded.
    bool Good() const { return !failed_; }

    // Reads `n` bytes from `position` into `out`; false when they are not all there.
    bool Read(uint64_t position, size_t n, unsigned char* out);

private:
    int fd_ = -1;
    std::string name_;
    std::string pending_;  // appended bytes not yet written
    uint64_t end_ = 0;
    bool failed_ = false;
};
