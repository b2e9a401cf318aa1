// The files the linker writes (the download image, the cross reference) are
// opened here and nowhere else.
#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

class KoLinkOutput {
public:
    KoLinkOutput() = default;
    ~KoLinkOutput();
    KoLinkOutput(const KoLinkOutput&) = delete;
    KoLinkOutput& operator=(const KoLinkOutput&) = delete;

    // Opens `path` for binary output, emptying it; false when it cannot be opened.
    bool Open(const std::string& path);
    std::ostream& Stream() { return stream_; }
    const std::string& Path() const { return path_; }
    // Finishes the file; false when writing it failed.
    bool Close();
    // Closes the file and deletes it: a failed run leaves no output behind.
    void Discard();

private:
    std::string path_;
    std::ofstream stream_;
    bool open_ = false;
    bool created_ = false;  // this object made the file
};

// Opens an output of the linker; null when it cannot be opened.
std::unique_ptr<KoLinkOutput> KoOpenLinkOutput(const std::string& path);
