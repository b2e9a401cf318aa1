/*
 * Runs make files and single make lines. A line reader splits the stream into lines, and each line
 * goes through Make(line), which copies it with CmdStart and tokenizes it with GetNextParam. The
 * first token decides whether the line sets a path constant, is a rule that sets runFlag, or is a
 * command that runs a table step. Failed steps record their targets by name, by full path and by
 * file identity, and move a failed output aside when they can. Later rules and CheckNotInput then
 * refuse those files as inputs. The extension table maps each known extension to one path
 * variable, which AddPathToExt uses.
 */
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/hashvalue.h"
#include "support/koerror.h"
#include "support/koformat.h"
#include "support/kooutputfile.h"
#include "support/messages.h"
#include "support/modulepath.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

namespace {

constexpr KoToolMessages kMakeMessages{kMsgMakeNoMemory, 0};

// Each byte goes through unsigned char first, so bytes above 127 never reach tolower as negative
// values.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The key under which a target is recorded: lower case, "/" separators.
std::string TargetKey(const char* name) {
    return Lower(KoSlashes(name));
}

// Status of the file a name means (case-insensitive fallback); false when missing.
bool StatName(const std::string& name, struct stat& st) {
    // An empty name counts as missing without calling stat.
    return !name.empty() && stat(KoResolvePath(name).c_str(), &st) == 0;
}

// The key of a recorded file: its full name, normalised, in lower case.
std::string FullKey(const std::string& name) {
    // An empty name, or one absolute() cannot complete, gives an empty key; AddErrorDst never
    // stores empty keys, so such a file is not recorded by path.
    if (name.empty()) return std::string();
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(KoSlashes(name), ec);
    if (ec) return std::string();
    // lexically_normal makes "a/./b" and "a/x/../b" give the same key.
    return Lower(full.lexically_normal().string());
}

// Compares seconds first, then nanoseconds; equal times are not newer. Example: {5 s, 200 ns}
// against {5 s, 100 ns} is true, so a dependency only rebuilds when strictly later.
bool Newer(const struct stat& a, const struct stat& b) {
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Drive and directory of the full name of `name`, ending in "/".
std::string FullDirectory(const char* name) {
    // On error the result is empty, so SetAllPaths then clears every path variable.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(KoSlashes(name), ec);
    if (ec) return std::string();
    const KoFileNameParts parts = KoFileNameParts::Split(full.lexically_normal().string());
    std::string dir = parts.drive + parts.dir;
    // The trailing "/" lets callers append a file name directly.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Reads a make file line by line: LF, CR LF and CR end a line, a last line
// without an end counts, a UTF-8 byte-order mark at the start is skipped. A
// line keeps at most `limit` + 1 characters, enough to know it is too long;
// the rest of a longer line is read past without being kept.
class KoMakeLineReader {
public:
    KoMakeLineReader(std::istream& in, size_t limit) : in_(in), limit_(limit), buffer_(1 << 16) {}

    // Returns false only when the input is exhausted before any character of a new line was seen.
    // A lone CR ending a read sets skipLf_, so a CR LF split across two buffers still ends just
    // one line.
    bool Next(std::string& line) {
        line.clear();
        bool started = false;
        for (;;) {
            // At end of input, a partial last line still returns true; an empty remainder returns
            // false.
            if (pos_ == end_ && !Fill()) return started;
            // The previous line ended in CR; an LF right after it belongs to that line end, not to
            // a new empty line.
            if (skipLf_) {
                skipLf_ = false;
                if (buffer_[pos_] == '\n') {
                    ++pos_;
                    continue;
                }
            }
            started = true;
            const char* begin = buffer_.data() + pos_;
            const char* stop = buffer_.data() + end_;
            const char* e = begin;
            while (e < stop && *e != '\n' && *e != '\r')
                ++e;
            // room is how many more characters may be kept. Example: limit 4, 3 kept, 10 in the
            // segment: room is 2, the line holds 5, and CmdStart's length check rejects it.
            const size_t room = limit_ + 1 - std::min(line.size(), limit_ + 1);
            line.append(begin, std::min(static_cast<size_t>(e - begin), room));
            // The whole segment is consumed even when only part of it was kept.
            pos_ += static_cast<size_t>(e - begin);
            // The terminator is consumed; if it was CR, a following LF is skipped on the next
            // pass.
            if (e < stop) {
                ++pos_;
                skipLf_ = *e == '\r';
                return true;
            }
        }
    }

private:
    // Only the first fill looks for the byte-order mark. A first read that holds nothing but the
    // mark returns false, like an empty file.
    bool Fill() {
        in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        pos_ = 0;
        end_ = static_cast<size_t>(in_.gcount());
        if (first_ && end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
        first_ = false;
        return pos_ < end_;
    }

    std::istream& in_;
    size_t limit_;
    std::vector<char> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    bool first_ = true;
    bool skipLf_ = false;
};

// Puts the working directory back when a make file has run.
class KoWorkingDirGuard {
public:
    // Holding the directory open lets fchdir return there even if its path changed; O_CLOEXEC
    // keeps the descriptor out of child processes. When open fails, ok() is false and Make refuses
    // to change directory.
    KoWorkingDirGuard() : fd_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~KoWorkingDirGuard() {
        if (fd_ < 0) return;
        if (fchdir(fd_) != 0) {
            // The old directory is gone; nothing sensible remains to do.
        }
        close(fd_);
    }
    KoWorkingDirGuard(const KoWorkingDirGuard&) = delete;
    KoWorkingDirGuard& operator=(const KoWorkingDirGuard&) = delete;
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace

// Scans from the end, so the last of competing switches wins. Example: switches "bo" with letters
// "bmo" gives 'o'. Gives 0 when none is present.
char KoMakeCommand::Last(const char* letters) const {
    for (auto it = switches.rbegin(); it != switches.rend(); ++it)
        if (std::strchr(letters, *it)) return *it;
    return 0;
}

// Each listed extension is stored lower-cased with its hash and a pointer to one path member. With
// a config name, missing drive, directory and name are taken from the file of the library holding
// KoMakeCommandIndex, and a missing extension becomes ".ini". A null config leaves configName
// untouched.
KoMake::KoMake(const char* config) {
    struct Entry {
        std::string* path;
        const char* exts[10];
    };
    const Entry entries[] = {
        {&pathSrc, {".KAS", ".KCS", ".KEY", ".KFI", ".KVF", ".KTF", ".KPF"}},
        {&pathHdr, {".KAH", ".KCH"}},
        {&pathLib, {".LIB"}},
        {&pathTmp, {".MAP", ".TST", ".LST", ".OBJ", ".CRF", ".TXT", ".BAK", ".PCT", ".TMP", ".CSM"}},
        {&pathDst, {".BIN", ".DEF", ".INI"}},
    };
    for (const Entry& e : entries)
        for (const char* ext : e.exts) {
            // Unused slots are null and end a list; a list with all ten slots filled ends with the
            // range.
            if (!ext) break;
            KoPathItem item;
            item.ext = Lower(ext);
            item.hash = hashValue(item.ext);
            item.path = e.path;
            extensionTable.insert(item);
        }
    if (config) {
        KoFileNameParts parts = KoFileNameParts::Split(KoSlashes(config));
        KoFileNameParts lib =
            KoFileNameParts::Split(KoModulePath(reinterpret_cast<const void*>(&KoMakeCommandIndex)));
        // The library's own name without the "lib" of its file name.
        if (lib.name.rfind("lib", 0) == 0) lib.name.erase(0, 3);
        if (parts.drive.empty()) parts.drive = lib.drive;
        if (parts.dir.empty()) parts.dir = lib.dir;
        if (parts.name.empty()) parts.name = lib.name;
        if (parts.ext.empty()) parts.ext = ".ini";
        configName = parts.Join();
    }
}

KoMake::~KoMake() {
    WriteEnd();
}

void KoMake::OpenStream(std::ostream* stream) {
    XLog::OpenStream(stream);
}

void KoMake::CloseStream() {
    XLog::CloseStream();
}

// The line is copied because GetNextParam writes NUL bytes into it. A null text counts as empty. A
// text longer than kMaxLineLength fails with the out-of-memory message, as does a failed
// allocation.
void KoMake::CmdStart(const char* text) {
    CmdEnd();
    if (!text) text = "";
    const size_t n = strnlen(text, kMaxLineLength + 1);
    if (n > kMaxLineLength) Error(kMsgMakeNoMemory, "CmdStart");
    char* buffer = new (std::nothrow) char[n + 1];
    if (!buffer) Error(kMsgMakeNoMemory, "CmdStart");
    // n + 1 bytes include the terminator, so the buffer ends with a NUL at lineEnd.
    std::memcpy(buffer, text, n + 1);
    lineBuffer.reset(buffer);
    lineEnd = buffer + n;
}

// A null tokenCursor makes the next GetNextParam start at the beginning of a new line.
void KoMake::CmdEnd() {
    lineBuffer.reset();
    tokenStart = nullptr;
    tokenCursor = nullptr;
    lineEnd = nullptr;
}

// tokenCursor marks where the previous token ended, where a NUL was written, and the scan resumes
// one past it. Example: "/c out.bin a=b" gives a switch "c", a word "out.bin", then an assignment
// "a".
int KoMake::GetNextParam() {
    if (!lineBuffer) {
        tokenStart = nullptr;
        return kTokenEnd;
    }
    char* p = lineBuffer.get();
    if (tokenCursor) {
        // Without this check, resuming at tokenCursor + 1 would read past the end of the line.
        if (tokenCursor >= lineEnd) {
            tokenStart = nullptr;
            return kTokenEnd;
        }
        p = tokenCursor + 1;
    }
    while (p < lineEnd && *p == ' ')
        ++p;
    // A comment takes the rest of the line, so the next call returns the end.
    if (p < lineEnd && *p == '#') {
        tokenStart = p;
        tokenCursor = lineEnd;
        return kTokenComment;
    }
    // An unclosed quote runs to lineEnd, where the NUL terminator is overwritten by another NUL. A
    // quoted token is always a word, even when it starts with "/" or ends in ":".
    if (p < lineEnd && *p == '"') {
        // A quoted token is a word up to the closing quote, blanks included.
        char* q = p + 1;
        while (q < lineEnd && *q != '"')
            ++q;
        *q = 0;
        tokenStart = p + 1;
        tokenCursor = q;
        return tokenKind = kTokenWord;
    }
    char* e = p;
    // For "a=b" the "=" is overwritten by the NUL and tokenCursor points at it. RunLine relies on
    // this to find the value after it.
    while (e < lineEnd && *e != ' ' && *e != '=')
        ++e;
    const bool assign = e < lineEnd && *e == '=';
    *e = 0;
    tokenCursor = e;
    // Only blanks remain, or the token starts with "=": the line ends here.
    if (e == p) {
        tokenStart = nullptr;
        return tokenKind = kTokenEnd;
    }
    tokenStart = p;
    if (*p == '/') {
        if (e - p == 1) {
            tokenStart = nullptr;
            return tokenKind = kTokenSlash;
        }
        // "/x" is a switch; a name with a further "/" is a path.
        if (!std::memchr(p + 1, '/', static_cast<size_t>(e - p - 1))) {
            tokenStart = p + 1;
            return tokenKind = kTokenSwitch;
        }
    }
    if (assign) return tokenKind = kTokenAssign;
    // Checked after the assignment test, so "x:=y" is an assignment.
    if (e[-1] == ':') return tokenKind = kTokenTarget;
    return tokenKind = kTokenWord;
}

// The first word of text, with slashes normalised and a "/" appended, goes to the path variable
// whose name matches case-insensitively. Unknown names, a null name or empty text change nothing.
void KoMake::SetConst(const char* name, const char* text) {
    CmdStart(text);
    if (name && GetNextParam() == kTokenWord) {
        std::string* const vars[] = {&pathSrc, &pathHdr, &pathLib, &pathTmp, &pathDst};
        const char* const names[] = {"@path_src", "@path_hdr", "@path_lib", "@path_tmp", "@path_dst"};
        for (int i = 0; i < 5; ++i) {
            if (strcasecmp(name, names[i]) != 0) continue;
            std::string value = KoSlashes(tokenStart);
            if (!value.empty() && value.back() != '/') value += '/';
            *vars[i] = value;
        }
    }
    CmdEnd();
}

// When ext is name itself, or another string equal to it, the name keeps its extension; a null ext
// strips it, a ".x" ext replaces it, and any other ext lends its own file extension. If that
// extension is in the table and its variable is set, a missing drive and directory come from it.
// Example: pathTmp "/b/tmp/", name "main", ext ".obj" gives "/b/tmp/main.obj".
const char* KoMake::AddPathToExt(std::string& out, const char* name, const char* ext) {
    if (!name) return nullptr;
    KoFileNameParts parts = KoFileNameParts::Split(name);
    if (ext == name || (ext && ext[0] != '.' && std::strcmp(ext, name) == 0)) {
        // The name keeps its own extension.
    } else if (!ext) {
        parts.ext.clear();
    } else if (ext[0] == '.') {
        parts.ext = ext;
    } else {
        // Another file name: its own extension, a dot in its directory not counting.
        parts.ext = KoFileNameParts::Split(ext).ext;
    }
    KoPathItem key;
    key.ext = Lower(parts.ext);
    key.hash = hashValue(key.ext);
    const auto it = extensionTable.find(key);
    if (it != extensionTable.end() && !it->path->empty()) {
        const KoFileNameParts var = KoFileNameParts::Split(*it->path);
        if (parts.drive.empty() && parts.dir.empty()) {
            parts.drive = var.drive;
            parts.dir = var.dir;
        } else if (parts.drive.empty()) {
            parts.drive = var.drive;
        } else if (parts.dir.empty()) {
            parts.dir = var.dir;
        }
    }
    out = KoSlashes(parts.Join());
    return out.c_str();
}

namespace {

// Device and inode identify a file whatever the spelling or link used to reach it; a missing or
// empty path gives false.
bool FileIdOf(const std::string& path, std::pair<uint64_t, uint64_t>& id) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return false;
    id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

// Whether the user may change the entry `path` (a plain file that is not
// write-protected, in a folder where names can change).
bool Replaceable(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails S_ISREG and is never replaced; 0222
    // tests all three write bits.
    if (lstat(path.c_str(), &st) != 0) return true;  // nothing there
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) return false;
    const size_t slash = path.rfind('/');
    // Example: "a/b" gives folder "a", "/x" gives "/" (the slash == 0 case), and "b" gives ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + (slash == 0));
    return access(folder.c_str(), W_OK) == 0;
}

}  // namespace

void KoMake::AddErrorDst(const char* name) {
    AddErrorDst(name, name);
}

// The target is recorded by its lower-case key. A non-empty file is also recorded by full path and
// then moved aside or remembered by identity.
void KoMake::AddErrorDst(const char* name, const char* file) {
    if (!name) return;
    KoInvalidFile item;
    item.name = TargetKey(name);
    item.hash = hashValue(item.name);
    failedTargets.insert(item);
    if (file && *file) {
        const std::string key = FullKey(file);
        if (!key.empty()) failedPaths_.insert(key);
        ClearFailedFile(KoResolvePath(KoSlashes(file)));
    }
}

// The empty test skips the filesystem call of FullKey in the common case.
bool KoMake::IsFailedName(const std::string& path) const {
    return !failedPaths_.empty() && failedPaths_.count(FullKey(path)) != 0;
}

// The failed output is renamed to SicName's name, replacing an older backup, so it cannot pass as
// current. It stays in place when the backup name equals the path, either entry cannot be
// replaced, or the step kept either file. Then, or when the rename fails, its identity is recorded
// instead.
void KoMake::ClearFailedFile(const std::string& named) {
    // A link leads to the file it names; that file is the output.
    const std::string path = KoOutputFile::FollowLinks(named);
    FileId id;
    if (!FileIdOf(path, id)) return;
    const std::string backup = SicName(path);
    bool movable = backup != path && Replaceable(path) && Replaceable(backup);
    FileId backupId;
    for (const FileId& kept : stepKept_)
        if (kept == id || (FileIdOf(backup, backupId) && kept == backupId)) movable = false;
    if (movable) {
        struct stat st {};
        if (lstat(backup.c_str(), &st) == 0) unlink(backup.c_str());
        if (std::rename(path.c_str(), backup.c_str()) == 0) return;
    }
    // Left in place: later rules and commands refuse it as failed.
    failedFiles_.insert(id);
}

bool KoMake::IsFailedFile(const std::string& path) const {
    FileId id;
    return !failedFiles_.empty() && FileIdOf(KoResolvePath(KoSlashes(path)), id) &&
           failedFiles_.count(id) != 0;
}

// A missing file adds nothing; kept files are not moved aside by ClearFailedFile.
void KoMake::KeepOnFailure(const std::string& path) {
    FileId id;
    if (FileIdOf(KoResolvePath(KoSlashes(path)), id)) stepKept_.push_back(id);
}

// A name is invalid if it failed as a target, as a full path, or as a file identity.
bool KoMake::IsInvalidDst(const char* name) const {
    if (!name) return false;
    KoInvalidFile item;
    item.name = TargetKey(name);
    item.hash = hashValue(item.name);
    return failedTargets.count(item) != 0 || IsFailedName(name) || IsFailedFile(name);
}

// Never returns; callers such as RunLine rely on that instead of break or return.
void KoMake::Error(uint16_t number, const char* extra) {
    throw KoError(XLog::BuildError(makeFileName.c_str(), -1, -1, number, extra));
}

// Switches must come first, then at most slotCount words. Only the first character after "/" is
// checked, lower-cased, so letters must be lower case. Scanning stops silently at any other token.
void KoMake::ReadCommand(const char* text, const char* letters, size_t slotCount, KoMakeCommand& cmd) {
    CmdStart(text);
    int kind = GetNextParam();
    while (kind == kTokenSwitch) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*tokenStart)));
        // Without c == 0, strchr would find the terminator and accept an empty switch.
        if (c == 0 || !std::strchr(letters, c)) Error(kMsgMakeInvalidParam, tokenStart);
        cmd.switches += c;
        kind = GetNextParam();
    }
    while (kind == kTokenWord) {
        if (cmd.args.size() >= slotCount) Error(kMsgMakeParamCount, tokenStart);
        cmd.args.emplace_back(tokenStart);
        kind = GetNextParam();
    }
}

// Inputs and the make file are kept on failure, so the step can never move them aside. Each output
// is then compared with the make file and every input, and any match is an error naming extra or
// the output.
void KoMake::CheckNotInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs,
                           const char* extra) {
    for (const std::string& input : inputs) {
        if (input.empty()) continue;
        KeepOnFailure(input);
        // A file a failed step left in place is no input for a good one.
        if (IsFailedFile(input)) Error(kMsgMakeSourceUnreadable, input.c_str());
        // The output of a failed step: that step has said why.
        if (IsFailedName(input)) throw KoMakeSkipped();
    }
    KeepOnFailure(makeFilePath_);
    for (const std::string& output : outputs) {
        if (output.empty()) continue;
        // Looked up once: an output not written yet would otherwise cost a
        // listing of its folder per input.
        const KoSameFileAs target(output);
        bool same = target.Matches(makeFilePath_);
        for (const std::string& input : inputs)
            same = same || target.Matches(input);
        if (same) Error(kMsgMakeParamCount, extra ? extra : output.c_str());
    }
}

// All five path variables start as the directory of fileName, or empty when it is null.
void KoMake::SetAllPaths(const char* fileName) {
    const std::string dir = fileName ? FullDirectory(fileName) : std::string();
    pathSrc = pathHdr = pathLib = pathTmp = pathDst = dir;
}

// KoGuard reports any error of the line; a KoMakeSkipped ends the line silently. The result comes
// from Result().
bool KoMake::Make(const char* line, const char* path, bool makeFile) {
    KoGuard(reporter_, kMakeMessages, [&] {
        if (path) SetAllPaths(path);
        try {
            RunLine(line, makeFile);
        } catch (const KoMakeSkipped&) {
            // The step recorded its outputs; the failed step gave the message.
        }
    });
    CmdEnd();
    return Result();
}

// A false runFlag, set by a rule, skips exactly one command line and then resets to true.
void KoMake::RunLine(const char* line, bool makeFile) {
    CmdStart(line);
    const int kind = GetNextParam();
    switch (kind) {
        case kTokenSwitch:
            // Error throws, so the cases do not fall through.
            Error(kMsgMakeUnreadable, tokenStart);
        case kTokenSlash:
            Error(kMsgMakeUnreadable, nullptr);
        case kTokenAssign: {
            const std::string name = tokenStart;
            // CmdStart copied the line byte for byte, so this offset in the buffer is also the
            // offset of "=" in line. It must be taken before CmdEnd frees the buffer. Example:
            // "X=abc" gives offset 1 and value "abc".
            const size_t offset = static_cast<size_t>(tokenCursor - lineBuffer.get());
            CmdEnd();
            const char* value = line + offset + 1;
            SetConst(name.c_str(), *value ? value : nullptr);
            return;
        }
        case kTokenWord: {
            if (!runFlag) {
                runFlag = true;
                return;
            }
            const std::string word = tokenStart;
            // When the command word ends the line, the step gets a null text.
            const bool ended = tokenCursor >= lineEnd;
            const size_t offset = static_cast<size_t>(tokenCursor - lineBuffer.get());
            const int index = KoMakeCommandIndex(word.c_str());
            if (index < 0) Error(kMsgMakeInvalidInstruction, word.c_str());
            CmdEnd();
            RunCommand(index, ended ? nullptr : line + offset + 1);
            return;
        }
        case kTokenTarget:
            // A target line only counts inside a make file.
            if (makeFile) RuleLine(makeFile);
            return;
        default:
            return;
    }
}

// A ':' rule runs when its target is missing or a dependency is newer, and a missing dependency is
// an error. A '!' rule runs on the same test, but a missing dependency just cancels it. A '?' rule
// runs unless a dependency is missing or failed.
void KoMake::RuleLine(bool) {
    BeginStep();
    const std::string token = tokenStart;
    std::string target = token.substr(0, token.size() - 1);
    char kind = ':';
    if (!target.empty() && (target.back() == '?' || target.back() == '!')) {
        kind = target.back();
        target.pop_back();
    }
    if (target.empty()) {
        // A rule without a target cannot decide anything: its command is skipped.
        runFlag = false;
        Error(kMsgMakeParamCount, token.c_str());
    }
    std::string targetFile;
    // ext equal to name keeps the target's own extension while adding its path variable.
    AddPathToExt(targetFile, target.c_str(), target.c_str());
    struct stat targetStat {};
    const bool targetExists = StatName(targetFile, targetStat);
    runFlag = !targetExists || kind == '?';
    try {
        for (int k = GetNextParam(); k == kTokenWord; k = GetNextParam()) {
            const char* dep = tokenStart;
            std::string depFile;
            AddPathToExt(depFile, dep, dep);
            // A failed dependency fails the target too, so failures pass down chains of rules
            // without running their commands.
            if (IsInvalidDst(dep) || IsFailedName(depFile) || IsFailedFile(depFile)) {
                AddErrorDst(target.c_str(), targetFile.c_str());
                runFlag = false;
                return;
            }
            struct stat depStat {};
            if (!StatName(depFile, depStat)) {
                if (kind != ':') {
                    runFlag = false;
                    return;
                }
                Error(kMsgMakeSourceUnreadable, dep);
            }
            if (kind == '?') continue;
            // Example: target time 100, dependency time 120: the command runs. A ':' rule stops at
            // the first newer dependency, while '!' keeps checking for missing ones.
            if (targetExists && Newer(depStat, targetStat)) {
                runFlag = true;
                if (kind == ':') break;
            }
        }
    } catch (...) {
        // Any error in the rule records its target as failed before passing on.
        AddErrorDst(target.c_str(), targetFile.c_str());
        throw;
    }
}

// A step missing from the table goes to KoMakeUnbuiltTool, which throws.
void KoMake::RunCommand(int index, const char* text) {
    BeginStep();
    if (KoMakeTool step = KoMakeStepAt(index)) {
        step(*this, text);
        CmdEnd();
        return;
    }
    KoMakeUnbuiltTool(*this, index, text);
}

// The make file's directory becomes the working directory while it runs, and the guard restores
// it. Each line runs through its own Make call, so one failing line does not stop the others.
bool KoMake::Make(std::istream& is, const char* name) {
    SetAllPaths(name);
    makeFileName = name ? name : "";
    makeFilePath_.clear();
    KoGuard(reporter_, kMakeMessages, [&] {
        if (!is.good()) Error(kMsgMakeUnreadable, makeFileName.c_str());
        runFlag = true;
        // Its full name, for the check that no step writes over it.
        std::error_code ec;
        if (!makeFileName.empty())
            makeFilePath_ = std::filesystem::absolute(KoResolvePath(makeFileName), ec).string();
        KoWorkingDirGuard saved;
        const KoFileNameParts parts = KoFileNameParts::Split(KoSlashes(makeFileName));
        if (!parts.dir.empty()) {
            const std::string dir = KoResolvePath(parts.dir);
            if (!saved.ok() || chdir(dir.c_str()) != 0) Error(kMsgMakeUnreadable, makeFileName.c_str());
        }
        KoMakeLineReader reader(is, kMaxLineLength);
        std::string line;
        // number counts from 1 and is only used in the NUL-byte message.
        for (uint32_t number = 1; reader.Next(line); ++number) {
            // A NUL byte would end the line early and hide the names behind it.
            if (line.find('\0') != std::string::npos) {
                // Reporting through KoGuard lets reading go on with the next line.
                KoGuard(reporter_, kMakeMessages,
                        [&] { Error(kMsgMakeUnreadable, ("NUL byte in line " + KoDec(number)).c_str()); });
                continue;
            }
            Make(line.c_str(), nullptr, true);
        }
        // bad() means a read error; plain end of file is not reported.
        if (is.bad()) Error(kMsgMakeUnreadable, makeFileName.c_str());
    });
    CmdEnd();
    // Reset so that a later single-line Make starts with commands enabled.
    runFlag = true;
    makeFilePath_.clear();
    return Result();
}

bool KoMake::Make() {
    std::ifstream file;
    KoMakeOpenRead("makefile.mak", file);
    return Make(file, "makefile.mak");
}

// Only a regular file is opened. Otherwise failbit is set, and Make reports the file as unreadable
// through is.good().
void KoMakeOpenRead(const char* name, std::ifstream& in) {
    const std::string path = KoResolvePath(name ? name : "");
    if (name && IsRegularFile(path))
        in.open(path, std::ios::in | std::ios::binary);
    else
        in.setstate(std::ios::failbit);
}
