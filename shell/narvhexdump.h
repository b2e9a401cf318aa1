// The hexadecimal dump of a file's first bytes and its byte edits, as the
// dump view shows and makes them. No window here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bytes a dump line shows, and lines a dump holds at most.
constexpr size_t kDumpLineBytes = 16;
constexpr size_t kDumpMaxLines = 100;

// One dump line of 69 characters: the low 16 bits of `offset` as four
// upper-case hexadecimal digits and ":", the bytes as two digits each ("-"
// after the eighth, blanks elsewhere; blanks for missing bytes), and the
// bytes as characters ("." for those outside 32 to 126).
std::string NarvDumpLine(uint32_t offset, const uint8_t* bytes, size_t count);

// The byte a point of a dump line lies on: `x` from the line's text start,
// `charWidth` the width of one character; may be below 0 or above 15.
int NarvDumpByteAt(int x, int charWidth);

class KoDumpEdit {
public:
    // Edit states.
    static constexpr int kCommitted = -1;  // just committed
    static constexpr int kIdle = 0;        // no line edit
    static constexpr int kHigh = 1;        // waiting for the high digit
    static constexpr int kLow = 2;         // waiting for the low digit
    static constexpr int kPastEnd = 3;     // past the last byte of the line

    // The edits of one dump line: the bytes as read from the file, as
    // edited, and as they were when the line's last edit began. One record
    // per line: a line edited again keeps its record.
    struct Change {
        uint32_t offset = 0;
        std::array<uint8_t, kDumpLineBytes> read{};
        std::array<uint8_t, kDumpLineBytes> edited{};
        std::array<uint8_t, kDumpLineBytes> before{};
        size_t count = 0;
    };

    // Reads the first lines of `path`; false when it cannot be read (nothing
    // is shown then). Drops every edit.
    bool Load(const std::string& path);
    // Drops every edit and line.
    void Clear();

    const std::vector<std::string>& Lines() const { return lines_; }
    int State() const { return state_; }
    int Column() const { return column_; }
    int Line() const { return line_; }
    // Whether a line edit runs (states 1 to 3).
    bool Editing() const { return state_ >= kHigh; }
    // The records, the line edited last first.
    const std::vector<Change>& Changes() const { return changes_; }

    // Starts a line edit on `line` at byte `column` (lowered to the line's
    // last byte); the line's bytes come from its record, else from `path`.
    // False when nothing starts (a negative line, an edit running, nothing
    // to read there).
    bool Start(const std::string& path, int line, int column);
    // A hexadecimal digit 0 to 15 typed during a line edit: the high or the
    // low digit of the edited byte; after the low digit the edit moves on to
    // the next byte (or stays past the last one). False when ignored.
    bool Digit(int value);
    // One byte back or on within the line (waiting for the high digit).
    void Left();
    void Right();
    // Sets the edited byte (waiting for the high digit); false when outside.
    bool SetColumn(int column);
    // Ends the line edit; a record whose bytes are as read is dropped.
    void End();
    // Ends the line edit and takes back the last edit of the line edited
    // last: its bytes become what they were before that edit (earlier edits
    // of the line stay); with that edit taken back already, the line goes
    // back to its bytes as read. A record left as read is dropped. Answers
    // that line, or -1 without a record.
    int Undo();

    // Some record holds a byte that differs from the file's.
    bool Dirty() const;
    // Ends the line edit and writes every changed line into `path` in place
    // (nothing else of the file changes); the records are dropped then.
    // False, with the records kept, when the file cannot be opened or written.
    bool Commit(const std::string& path);

private:
    Change* Find(uint32_t offset);
    void Show(const Change& change);

    std::vector<std::string> lines_;
    std::vector<Change> changes_;
    int state_ = kIdle;
    int column_ = 0;
    int line_ = 0;
};
