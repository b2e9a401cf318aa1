/*
 * Keeps one Entry per path in a process-wide map, holding the parsed document, the file's stat at
 * the last read and the edits made since the last flush. Load and Apply first call Refresh.
 * Refresh rereads the file when its inode, device, size or modification time changed, then replays
 * the pending edits on the new text. Flush takes the file's lock, refreshes once more, writes the
 * document atomically and then drops the edits. The cache's destructor flushes whatever is still
 * dirty when the process ends.
 */
#include "support/profilecache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>

#include "support/kofilelock.h"
#include "support/textfile.h"

namespace koprofile {
namespace {

struct Entry {
    KoIniDocument doc;
    bool exists = false;
    bool dirty = false;
    struct stat st {};
    std::vector<Edit> edits;  // pending since the last flush
};

struct Cache {
    std::unordered_map<std::string, Entry> entries;
    ~Cache() { FlushAll(); }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool ApplyTo(KoIniDocument& doc, const Edit& edit) {
    switch (edit.kind) {
        case Edit::SetKey: {
            const auto old = doc.Get(edit.section, edit.key);
            // Setting a key to the value it already has counts as no change, so Apply neither
            // records it nor marks the file dirty.
            if (old && *old == edit.value) return false;
            doc.Set(edit.section, edit.key, edit.value);
            return true;
        }
        case Edit::RemoveKey:
            return doc.DeleteKey(edit.section, edit.key);
        case Edit::RemoveSection:
            return doc.DeleteSection(edit.section);
    }
    return false;
}

// Reads the file again when it changed on disk, and makes the pending edits on it.
void Refresh(const std::string& path, Entry& e) {
    struct stat st {};
    const bool present = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!present) {
        // A file that was missing and still is keeps its document, which already holds the edits
        // made on it.
        if (!e.exists) return;
        // A file that vanished starts again from an empty document, and the pending edits are
        // replayed onto it.
        e.doc = KoIniDocument();
        e.exists = false;
    } else if (!e.exists || !SameFile(st, e.st)) {
        std::string content;
        // A failed read leaves exists false and parses empty text.
        e.exists = KoReadWholeFile(path, content);
        e.doc.Parse(content);
        e.st = st;
    } else {
        return;
    }
    // Replaying on the reread text puts this process's unflushed writes on top of changes made by
    // others.
    for (const Edit& edit : e.edits)
        ApplyTo(e.doc, edit);
}

}  // namespace

KoIniDocument& Load(const std::string& path, bool* exists) {
    Entry& e = TheCache().entries[path];
    Refresh(path, e);
    if (exists) *exists = e.exists;
    return e.doc;
}

bool Apply(const std::string& path, const Edit& edit) {
    Entry& e = TheCache().entries[path];
    Refresh(path, e);
    if (!ApplyTo(e.doc, edit)) return false;
    // Only edits that changed the document are kept for replay.
    e.edits.push_back(edit);
    e.dirty = true;
    return true;
}

bool Flush(const std::string& path) {
    auto& entries = TheCache().entries;
    auto it = entries.find(path);
    if (it == entries.end() || !it->second.dirty) return true;
    Entry& e = it->second;
    // Read again, edit and rename under the file's lock, so that no other
    // writer's change made in between is lost.
    const KoFileLock lock(path);
    if (!lock.Good()) return false;
    Refresh(path, e);
    if (!KoWriteFileAtomic(path, e.doc.Text())) return false;
    e.dirty = false;
    e.edits.clear();
    // Taking the new stat keeps the next Load from rereading the file just written.
    e.exists = stat(path.c_str(), &e.st) == 0;
    return true;
}

bool FlushAll() {
    bool ok = true;
    for (auto& [path, entry] : TheCache().entries)
        if (entry.dirty && !Flush(path)) ok = false;
    return ok;
}

bool Writable(const std::string& path) {
    if (access(path.c_str(), F_OK) == 0) return access(path.c_str(), W_OK) == 0;
    const size_t slash = path.rfind('/');
    // The directory is the part before the last slash: /etc/x.ini checks /etc, /x.ini checks /,
    // and a bare name checks the current directory.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    return access(dir.c_str(), W_OK) == 0;
}

}  // namespace koprofile
