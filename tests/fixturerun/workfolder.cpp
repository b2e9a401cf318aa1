// Writes and reads a case's work folder.
#include "tests/fixturerun/workfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/textfile.h"

namespace fs = std::filesystem;

namespace {

// The inputs' times: modified at 04/03/2021 05:06:07, accessed a second
// later, so that reports and checksum lists are the same on every machine.
constexpr time_t kInputModified = 1614834367;
constexpr time_t kInputAccessed = 1614834368;

bool EndsWith(const std::string& name, const std::string& tail) {
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The suffix is cut from `to` by length alone, so `to` must end in the same ".hex" or ".repeat" as
// `from`. For example, from "c/x.bin.hex" and to "w/x.bin.hex", the decoded bytes go to "w/x.bin".
// Other names are copied byte for byte.
bool KoWriteInputFile(const std::string& from, const std::string& to, std::string& error) {
    std::string bytes;
    if (!KoReadWholeFile(from, bytes)) {
        error = "cannot read " + from;
        return false;
    }
    std::string name = to;
    if (EndsWith(from, ".hex")) {
        if (!KoHexTextValid(bytes)) {
            error = from + " is not pairs of hex digits";
            return false;
        }
        bytes = KoDecodeHexText(bytes);
        name.resize(name.size() - 4);
    } else if (EndsWith(from, ".repeat")) {
        bytes = KoDecodeRepeatText(bytes);
        name.resize(name.size() - 7);
    }
    // Truncating means an existing file of that name, such as one written by an earlier copy, is
    // replaced whole.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) error = "cannot write " + name;
    return static_cast<bool>(out);
}

bool KoWriteTree(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    // One error code serves the iterator and each step inside the loop, so the first failure of
    // any kind ends the walk.
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(from).string();
        const std::string target = to + "/" + rel;
        // The status is taken without following links, so a link to a folder is recreated as a
        // link. The iterator does not descend through it.
        const fs::file_status status = it->symlink_status(ec);
        if (fs::is_symlink(status))
            fs::create_symlink(fs::read_symlink(it->path(), ec), target, ec);
        else if (fs::is_directory(status))
            fs::create_directories(target, ec);
        else if (!KoWriteInputFile(it->path().string(), target, error))
            return false;
        if (ec) break;
    }
    if (ec) error = "cannot copy " + from + " to " + to + ": " + ec.message();
    return !ec;
}

bool KoPrepareWork(const KoFixture& fixture, const KoFixtureCase& plan, const std::string& work,
                   std::string& error) {
    for (const auto& [copy, name] : plan.setup.copies) {
        const std::string from = fixture.Path(copy);
        // With no name given, the source keeps its own file name.
        const std::string to = work + "/" + (name.empty() ? fs::path(from).filename().string() : name);
        // A folder is poured into `work` itself, not into `to`, so its contents land at the top
        // and `name` goes unused.
        const bool ok =
            fs::is_directory(from) ? KoWriteTree(from, work, error) : KoWriteInputFile(from, to, error);
        if (!ok) return false;
    }
    // Make cases take only the case folder's top-level inputs. Other cases take the whole "input"
    // subtree, when there is one.
    if (plan.make) {
        for (const std::string& input : fixture.Inputs())
            if (!KoWriteInputFile(fixture.Path(input), work + "/" + input, error)) return false;
    } else if (fs::is_directory(fixture.Path("input")) && !KoWriteTree(fixture.Path("input"), work, error)) {
        return false;
    }
    std::error_code ec;
    for (const std::string& folder : plan.setup.folders)
        if (!fs::create_directories(work + "/" + folder, ec) || ec) {
            error = "cannot make the folder " + folder;
            return false;
        }
    for (const std::string& fifo : plan.setup.fifos)
        if (mkfifo((work + "/" + fifo).c_str(), 0644) != 0) {
            error = "cannot make the FIFO " + fifo;
            return false;
        }
    return true;
}

void KoPinTimes(const std::string& work) {
    // utimensat takes the access time first and the modification time second.
    const struct timespec times[2] = {{kInputAccessed, 0}, {kInputModified, 0}};
    std::error_code ec;
    // The iterator never visits `work` itself, so the folder keeps its own times. Links get their
    // own times, not their targets'.
    for (fs::recursive_directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec))
        utimensat(AT_FDCWD, it->path().c_str(), times, AT_SYMLINK_NOFOLLOW);
}

bool KoApplyModes(const KoFixtureCase& plan, const std::string& work, std::string& error) {
    if (plan.setup.ordinaryUser && geteuid() == 0) {
        // The superuser writes anywhere; an ordinary user meets the
        // write protection the case sets up.
        std::error_code ec;
        // The root is given away separately because the walk below skips it.
        lchown(work.c_str(), kOrdinaryUser, kOrdinaryUser);
        for (fs::recursive_directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec))
            if (lchown(it->path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) {
                error = "cannot give " + it->path().string() + " to an ordinary user";
                return false;
            }
    }
    // Modes come after the change of owner, so the ordinary user meets exactly these permissions.
    for (const auto& [mode, name] : plan.setup.modes)
        if (chmod((work + "/" + name).c_str(), mode) != 0) {
            error = "cannot set the mode of " + name;
            return false;
        }
    return true;
}

void KoRestoreModes(const std::string& work) {
    std::error_code ec;
    // Each folder gets its owner bits before increment() opens it. That lets the walk enter
    // folders the case made unreadable. Files keep their modes.
    for (fs::recursive_directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (lstat(it->path().c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            chmod(it->path().c_str(), st.st_mode | S_IRWXU);
    }
}

KoTree KoReadTree(const std::string& dir) {
    KoTree tree;
    std::error_code ec;
    // An error ends the walk early, and the tree holds what was read so far.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(dir).string();
        KoTreeEntry entry;
        const fs::file_status status = it->symlink_status(ec);
        if (fs::is_symlink(status)) {
            entry.kind = KoTreeEntry::kLink;
            entry.content = fs::read_symlink(it->path(), ec).string();
        } else if (fs::is_directory(status)) {
            entry.kind = KoTreeEntry::kFolder;
        } else {
            KoReadWholeFile(it->path().string(), entry.content);
        }
        // Keys are relative paths, so the map lists entries in name order whatever the walk's
        // order.
        tree[rel] = entry;
    }
    return tree;
}
