// The lines of a text file as the edit view shows them, with the bytes that
// ended each, and the match of edited lines against those read, so that a
// save writes every line the user did not change back byte for byte. No
// window here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct NarvTextLine {
    std::string text;  // the line's bytes without its end
    std::string end;   // "\r\n", "\n", "\r", or empty for a last line without an end
};

// Splits bytes at CR LF, LF or CR. A text that ends with a line end has no
// empty line after it; an empty text is one empty line without an end.
std::vector<NarvTextLine> NarvSplitTextLines(std::string_view bytes);

// For each of the `now` lines, the index of the `before` line it is the
// unchanged copy of, or -1 for a new or changed line. Matched lines keep
// their order (a longest common subsequence). Past `maxEdits` inserted and
// removed lines between the common start and end, the lines between them
// count as changed, so the work stays bounded.
std::vector<long> NarvMatchLines(size_t before, size_t now, const std::function<bool(size_t, size_t)>& same,
                                 size_t maxEdits = 1000);

// Joins lines for a save: a line matched to a read line is written with that
// line's bytes and end; another line is given by `encode` and ends with
// `lineEnd`. The last line ends only when `finalLineEnd`; a text that is one
// empty line is empty (or the end that line had when read).
std::string NarvJoinTextLines(const std::vector<NarvTextLine>& read, const std::vector<long>& match,
                              const std::function<std::string(size_t)>& encode, std::string_view lineEnd,
                              bool finalLineEnd, bool emptyText);
