// A save cut off in the middle, as a kill or a power cut would cut it: the
// work runs in a child process whose renames go through the test program's
// own `rename` (renamecut.cpp, linked into the program), which kills the
// child with SIGKILL just before the rename asked for. The kit puts every
// file it saves in place by a rename, so a cut before each rename in turn,
// and one after the last, shows every state a cut save can leave on disk.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kotest {

struct KoCutRun {
    std::vector<std::string> renamed;  // the targets the child renamed onto, in order
    bool killed = false;               // cut off before a rename
    bool succeeded = false;            // ended on its own, its work answering true
};

// Runs `work` in a child process that is killed just before its rename
// number `cut` (0 for the first; -1 for none).
KoCutRun KoRunCut(long cut, const std::function<bool()>& work);

// While it lives, the first rename onto `target` in this process fails
// with EIO, as a rename the system refuses does; the others work.
class KoRenameRefusal {
public:
    explicit KoRenameRefusal(const std::string& target);
    ~KoRenameRefusal();
    KoRenameRefusal(const KoRenameRefusal&) = delete;
    KoRenameRefusal& operator=(const KoRenameRefusal&) = delete;
    // Whether the rename onto the target came and was refused.
    bool Refused() const;
};

}  // namespace kotest
