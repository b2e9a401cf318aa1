/*
 * Builds the 69-character dump lines for at most the first 1600 bytes of a file, and keeps byte
 * edits to them as one Change record per 16-byte line, newest first. Load reads the lines. Start
 * opens a line edit, either from the line's record or from the file's bytes; Digit, Left, Right
 * and SetColumn move through it, and End or Undo close it. Each change to a record's edited bytes
 * is redrawn into lines_ through Show. Commit writes every changed record into the file in place;
 * when a write fails, it puts back the bytes already written and the file's dates.
 */
#include "shell/narvhexdump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "support/textfile.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Reads up to `size` bytes at `offset`; the count read, or -1 on an error.
ssize_t ReadAt(int fd, uint8_t* out, size_t size, off_t offset) {
    size_t done = 0;
    // pread may return fewer bytes than asked, so this loops; an interrupted call is retried and
    // end of file stops early. Asking 16 bytes at offset 32 of a 40-byte file gives 8.
    while (done < size) {
        const ssize_t n = pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteAt(int fd, const uint8_t* data, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // A zero count is a failure too, so a write that makes no progress cannot loop forever.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

int OpenFile(const std::string& path, int flags) {
    // Every file opened here passes through KoResolvePath first, and O_CLOEXEC keeps the
    // descriptor out of child processes.
    return open(KoResolvePath(path).c_str(), flags | O_CLOEXEC);
}

}  // namespace

std::string NarvDumpLine(uint32_t offset, const uint8_t* bytes, size_t count) {
    // Columns: 0 to 3 hold the offset digits and 4 the colon; byte i fills 5 + 3i and 6 + 3i, with
    // a blank or separator at 7 + 3i; its character sits at 53 + i, so byte 15 ends the text at
    // column 68.
    std::string line(69, ' ');
    const uint32_t low = offset & 0xFFFF;
    for (int i = 0; i < 4; ++i)
        line[static_cast<size_t>(i)] = kHexDigits[(low >> (12 - 4 * i)) & 0xF];
    line[4] = ':';
    for (size_t i = 0; i < kDumpLineBytes; ++i) {
        const size_t at = 5 + 3 * i;
        // The dash goes at column 28 before the count test, so even a short line keeps its middle
        // mark.
        if (i == 7) line[at + 2] = '-';
        if (i >= count) continue;
        line[at] = kHexDigits[bytes[i] >> 4];
        line[at + 1] = kHexDigits[bytes[i] & 0xF];
        line[53 + i] = bytes[i] >= 32 && bytes[i] <= 126 ? static_cast<char>(bytes[i]) : '.';
    }
    return line;
}

// Subtracting half a character and dividing by a whole one gives the character column under x; the
// offset and colon columns are then removed, and three columns make a byte. With charWidth 8 and x
// 92, (184 - 8) / 16 = 11 and (11 - 4) / 3 = 2, the high digit of byte 2.
int NarvDumpByteAt(int x, int charWidth) {
    if (charWidth <= 0) return -1;
    // Integer division drops the fraction towards zero, as the column rule asks.
    return ((2 * x - charWidth) / (2 * charWidth) - 4) / 3;
}

bool KoDumpEdit::Load(const std::string& path) {
    // Clear runs first, so a failed open leaves no lines and no records. Lines are read at offsets
    // 0, 16, 32 and so on: a 40-byte file gives three lines, the last holding 8 bytes.
    Clear();
    const int fd = OpenFile(path, O_RDONLY);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t n = 0; n < kDumpMaxLines; ++n) {
        uint8_t bytes[kDumpLineBytes];
        const ssize_t got = ReadAt(fd, bytes, kDumpLineBytes, static_cast<off_t>(n * kDumpLineBytes));
        if (got < 0) ok = false;
        if (got <= 0) break;
        lines_.push_back(
            NarvDumpLine(static_cast<uint32_t>(n * kDumpLineBytes), bytes, static_cast<size_t>(got)));
        // A short line is the file's last, so no further read is tried.
        if (static_cast<size_t>(got) < kDumpLineBytes) break;
    }
    close(fd);
    return ok;
}

void KoDumpEdit::Clear() {
    lines_.clear();
    changes_.clear();
    state_ = kIdle;
    column_ = 0;
    line_ = 0;
}

// At most one record matches, since Start reuses a line's record instead of adding another.
KoDumpEdit::Change* KoDumpEdit::Find(uint32_t offset) {
    for (Change& c : changes_)
        if (c.offset == offset) return &c;
    return nullptr;
}

void KoDumpEdit::Show(const Change& change) {
    // A record for a line that lines_ does not hold is not drawn.
    const size_t index = change.offset / kDumpLineBytes;
    if (index < lines_.size())
        lines_[index] = NarvDumpLine(change.offset, change.edited.data(), change.count);
}

bool KoDumpEdit::Start(const std::string& path, int line, int column) {
    if (line < 0 || Editing()) return false;
    // This also bounds the offset: at most 99 * 16 = 1584.
    if (static_cast<size_t>(line) >= kDumpMaxLines) return false;
    const uint32_t offset = static_cast<uint32_t>(line) * kDumpLineBytes;
    Change* change = Find(offset);
    if (change) {
        // The line keeps its one record, moved to the front.
        Change keep = *change;
        // before takes the bytes as they stand now, marking where this edit begins for Undo.
        keep.before = keep.edited;
        // Erasing and reinserting keeps the record under edit at the front, which Digit, Right,
        // SetColumn, End and Undo rely on.
        changes_.erase(changes_.begin() + (change - changes_.data()));
        changes_.insert(changes_.begin(), keep);
    } else {
        Change fresh;
        fresh.offset = offset;
        // A line at or past the file's end reads 0 bytes, so nothing starts and no record is
        // added.
        const int fd = OpenFile(path, O_RDONLY);
        if (fd < 0) return false;
        const ssize_t got = ReadAt(fd, fresh.read.data(), kDumpLineBytes, static_cast<off_t>(offset));
        close(fd);
        if (got <= 0) return false;
        fresh.count = static_cast<size_t>(got);
        fresh.edited = fresh.read;
        fresh.before = fresh.read;
        changes_.insert(changes_.begin(), fresh);
    }
    state_ = kHigh;
    line_ = line;
    // count is at least 1 here, so last is 0 or more; with 5 bytes, a column of 9 becomes 4.
    const int last = static_cast<int>(changes_.front().count) - 1;
    column_ = std::clamp(column, 0, last);
    return true;
}

bool KoDumpEdit::Digit(int value) {
    // In kPastEnd further digits are refused until Left, Right or SetColumn reopens a byte.
    if ((state_ != kHigh && state_ != kLow) || changes_.empty() || value < 0 || value > 15) return false;
    Change& c = changes_.front();
    uint8_t& byte = c.edited[static_cast<size_t>(column_)];
    // Example: byte 0x3A, typing 7 gives 0x7A and waits for the low digit; typing 5 then gives
    // 0x75 and moves on to the next byte.
    if (state_ == kHigh) {
        byte = static_cast<uint8_t>((value << 4) | (byte & 0x0F));
        state_ = kLow;
    } else {
        byte = static_cast<uint8_t>((byte & 0xF0) | value);
        if (column_ + 1 < static_cast<int>(c.count)) {
            ++column_;
            state_ = kHigh;
        } else {
            state_ = kPastEnd;
        }
    }
    Show(c);
    return true;
}

void KoDumpEdit::Left() {
    if (!Editing()) return;
    if (column_ > 0) --column_;
    // A half-typed byte goes back to waiting for its high digit; the high digit already typed
    // stays in it.
    state_ = kHigh;
}

void KoDumpEdit::Right() {
    if (!Editing() || changes_.empty()) return;
    if (column_ + 1 < static_cast<int>(changes_.front().count)) ++column_;
    state_ = kHigh;
}

bool KoDumpEdit::SetColumn(int column) {
    if (!Editing() || changes_.empty() || column < 0 || column >= static_cast<int>(changes_.front().count))
        return false;
    column_ = column;
    state_ = kHigh;
    return true;
}

void KoDumpEdit::End() {
    if (Editing() && !changes_.empty()) {
        const Change& c = changes_.front();
        // An edit that changed nothing, or was typed back to the file's bytes, loses its record,
        // so Commit has nothing to write for it.
        if (c.edited == c.read) changes_.erase(changes_.begin());
    }
    state_ = kIdle;
}

int KoDumpEdit::Undo() {
    const bool editing = Editing();
    state_ = kIdle;
    if (changes_.empty()) return -1;
    Change& c = changes_.front();
    // The running edit, or the last one when it still shows; else the rest.
    c.edited = editing || c.edited != c.before ? c.before : c.read;
    c.before = c.read;
    Show(c);
    // The line is taken before the erase below, since c refers into changes_.
    const int line = static_cast<int>(c.offset / kDumpLineBytes);
    if (c.edited == c.read) changes_.erase(changes_.begin());
    return line;
}

bool KoDumpEdit::Dirty() const {
    for (const Change& c : changes_)
        if (c.edited != c.read) return true;
    return false;
}

bool KoDumpEdit::Commit(const std::string& path) {
    // End first, so an edit that changed nothing is not written and the edit states are left.
    End();
    if (changes_.empty()) return true;
    const int fd = OpenFile(path, O_RDWR);
    if (fd < 0) return false;
    struct stat before {};
    // The dates are taken before any write so that a failed save can restore them; without them,
    // only the bytes go back.
    const bool dated = fstat(fd, &before) == 0;
    bool ok = true;
    std::vector<const Change*> written;
    // Oldest first, so that nothing depends on the order: each line has one record.
    for (auto it = changes_.rbegin(); it != changes_.rend() && ok; ++it) {
        if (it->edited == it->read) continue;
        // Recorded before the write, so a line written only in part is rolled back as well.
        written.push_back(&*it);
        ok = WriteAt(fd, it->edited.data(), it->count, static_cast<off_t>(it->offset));
    }
    if (!ok) {
        // A failed save changes nothing: the lines written, the last one
        // perhaps in part, get the bytes they had, and the file its dates.
        for (auto it = written.rbegin(); it != written.rend(); ++it)
            WriteAt(fd, (*it)->read.data(), (*it)->count, static_cast<off_t>((*it)->offset));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        if (dated) futimens(fd, times);
    }
    // A failing close also makes the save fail, without the rollback, and the records are kept.
    if (close(fd) != 0) ok = false;
    if (!ok) return false;
    // The records go only on success; kCommitted lies below kHigh, so Editing reports no edit.
    changes_.clear();
    state_ = kCommitted;
    return true;
}
