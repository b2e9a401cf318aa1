// The lines of a message log as the list view shows and edits them, and the
// source position a message line leads to. No window here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KoLogLines {
public:
    // The longest entry; a longer line of the text is split into entries of
    // this length, so nothing of it is lost.
    static constexpr size_t kMaxLine = 499;
    // The last entry of the list, standing for the end of the document; it
    // is never written back.
    static constexpr const char* kMarker = "-EOF-";

    // Replaces the lines with those of `text` (LF, CR LF or CR; a last line
    // without an end counts; a UTF-8 byte-order mark is skipped). Clean.
    void Load(std::string_view text);

    // The lines, without the marker.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Entries including the marker.
    size_t EntryCount() const { return lines_.size() + 1; }
    // An entry's text: a line, or the marker.
    const std::string& Entry(size_t index) const;
    // Whether `index` is a line (not the marker, not outside the list).
    bool IsLine(int index) const { return index >= 0 && static_cast<size_t>(index) < lines_.size(); }

    // The selected line for the clipboard; none for the marker or no selection.
    std::optional<std::string> Copy(int selected) const;
    // Inserts the lines of `text` before the selected entry (before the first
    // when none is selected); answers the entry to select, the one after them.
    int Paste(int selected, std::string_view text);
    // Removes the selected line; false for the marker or no selection.
    bool Delete(int selected);
    // Removes every line; false when there was none.
    bool ClearAll();
    // Inserts `text` at the selected entry (0 when none); answers the entry to
    // select, the one after it.
    int Insert(int selected, std::string_view text);

    // The document's text: every line followed by a line feed.
    std::string Text() const;

    // Changed by an edit since the last load or MarkClean.
    bool Dirty() const { return dirty_; }
    void MarkClean() { dirty_ = false; }

private:
    int InsertLines(size_t at, std::string_view text);

    std::vector<std::string> lines_;
    bool dirty_ = false;
};

// Where a message line leads: the source file, its line (from 1) and the
// column (characters after the line's start).
struct NarvJump {
    std::string path;
    int32_t line = 1;
    int32_t column = 0;
};

// The folders that a make file's source and header path variables name
// ("@path_src=", "@path_hdr=", the letter case ignored), in the order of the
// file, each once; a relative folder counts from the make file's folder.
std::vector<std::string> NarvMakeSourceFolders(const std::string& makePath, std::string_view text);
// The folders a build of the make file reads and writes: its own folder,
// then those of all its path variables, each once.
std::vector<std::string> NarvMakeProjectFolders(const std::string& makePath, std::string_view text);

// The source position of a message-log line read with KoMake::Log. Only the
// name of the file counts, without trailing blanks (the assembler writes a
// blank before "["), whatever directory the line names: it is looked
// for along the source and header folders of the make files beside the log
// (in name order), then in the log's folder; when it is nowhere, the target
// is the log's folder. None when the line names no file.
std::optional<NarvJump> NarvJumpTarget(const std::string& logPath, const std::string& entry);
