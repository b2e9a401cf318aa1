/*
 * Saves an edited text without disturbing the lines the user left alone. NarvSplitTextLines
 * records each read line's text and its end. NarvMatchLines aligns the current lines with the read
 * ones through a caller-given equality test. NarvJoinTextLines then takes that match vector,
 * indexed by current line, and writes matched lines with their read bytes and changed lines with a
 * borrowed or default end.
 */
#include "shell/narvtextlines.h"

#include <algorithm>

std::vector<NarvTextLine> NarvSplitTextLines(std::string_view bytes) {
    std::vector<NarvTextLine> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t stop = bytes.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines.push_back({std::string(bytes.substr(start)), std::string()});
            return lines;
        }
        // A CR directly followed by LF is one end, so "a\r\rb" gives "a" with "\r", then an empty
        // line with "\r", then "b".
        const size_t endSize = bytes.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back(
            {std::string(bytes.substr(start, stop - start)), std::string(bytes.substr(stop, endSize))});
        start = stop + endSize;
    }
    // Only empty input gets here with no lines; "x\n" leaves just "x", with no empty line after
    // it.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

std::vector<long> NarvMatchLines(size_t before, size_t now, const std::function<bool(size_t, size_t)>& same,
                                 size_t maxEdits) {
    std::vector<long> match(now, -1);
    // The common start and end need no search.
    size_t head = 0;
    while (head < before && head < now && same(head, head)) {
        match[head] = static_cast<long>(head);
        ++head;
    }
    size_t tail = 0;
    while (tail < before - head && tail < now - head && same(before - 1 - tail, now - 1 - tail)) {
        match[now - 1 - tail] = static_cast<long>(before - 1 - tail);
        ++tail;
    }
    const long n = static_cast<long>(before - head - tail);
    const long m = static_cast<long>(now - head - tail);
    if (n == 0 || m == 0) return match;
    const auto eq = [&](long x, long y) {
        return same(head + static_cast<size_t>(x), head + static_cast<size_t>(y));
    };

    // The shortest edit script between the middles (Myers): for each number
    // of edits d, the furthest x reached on each diagonal k = x - y.
    const long limit = std::min<long>(n + m, static_cast<long>(maxEdits));
    const long offset = limit + 1;
    // With offset = limit + 1, diagonals -limit-1 to limit+1 map to indexes 0 to 2*limit+2, so k-1
    // and k+1 can be read even at the outermost k.
    std::vector<long> v(static_cast<size_t>(2 * limit + 3), 0);
    std::vector<std::vector<long>> trace;
    long found = -1;
    for (long d = 0; d <= limit && found < 0; ++d) {
        // A copy of v before each round lets the backtrack tell which diagonal each step came
        // from.
        trace.push_back(v);
        for (long k = -d; k <= d; k += 2) {
            // Moves down (a line inserted in now) from diagonal k+1 when that reaches further,
            // otherwise right (a line removed from before) from k-1, then follows equal lines
            // along the diagonal.
            long x = (k == -d || (k != d && v[k - 1 + offset] < v[k + 1 + offset])) ? v[k + 1 + offset]
                                                                                    : v[k - 1 + offset] + 1;
            long y = x - k;
            while (x < n && y < m && eq(x, y)) {
                ++x;
                ++y;
            }
            v[k + offset] = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) return match;  // too many edits: the middle counts as changed
    long x = n;
    long y = m;
    for (long d = found; d >= 0; --d) {
        const std::vector<long>& w = trace[static_cast<size_t>(d)];
        const long k = x - y;
        // Repeats the forward choice on the saved row, so the backtrack retraces the path the
        // search took.
        const long prevK = (k == -d || (k != d && w[k - 1 + offset] < w[k + 1 + offset])) ? k + 1 : k - 1;
        const long prevX = w[prevK + offset];
        const long prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            --x;
            --y;
            // Only the diagonal moves are recorded as matches; the single insert or delete of each
            // step is not.
            match[head + static_cast<size_t>(y)] = static_cast<long>(head) + x;
        }
        x = prevX;
        y = prevY;
    }
    return match;
}

std::string NarvJoinTextLines(const std::vector<NarvTextLine>& read, const std::vector<long>& match,
                              const std::function<std::string(size_t)>& encode, std::string_view lineEnd,
                              bool finalLineEnd, bool emptyText) {
    const auto readLine = [&](size_t j) -> const NarvTextLine* {
        if (j >= match.size() || match[j] < 0 || static_cast<size_t>(match[j]) >= read.size()) return nullptr;
        return &read[static_cast<size_t>(match[j])];
    };
    if (emptyText) {
        const NarvTextLine* line = readLine(0);
        return line ? line->end : std::string();
    }
    // A run of changed lines that takes the place of as many read lines is
    // those lines edited: each keeps the end of the line it replaces.
    std::vector<const NarvTextLine*> endOf(match.size(), nullptr);
    size_t j = 0;
    while (j < match.size()) {
        if (readLine(j)) {
            ++j;
            continue;
        }
        const size_t runStart = j;
        while (j < match.size() && !readLine(j))
            ++j;
        const size_t readStart = runStart == 0 ? 0 : static_cast<size_t>(match[runStart - 1]) + 1;
        const size_t readStop = j == match.size() ? read.size() : static_cast<size_t>(match[j]);
        // When the counts differ, for example two lines replacing one, the changed lines end with
        // lineEnd.
        if (readStop >= readStart && readStop - readStart == j - runStart)
            for (size_t r = runStart; r < j; ++r)
                endOf[r] = &read[readStart + (r - runStart)];
    }
    std::string out;
    for (j = 0; j < match.size(); ++j) {
        const NarvTextLine* line = readLine(j);
        out += line ? line->text : encode(j);
        if (j + 1 == match.size() && !finalLineEnd) break;
        if (!line) line = endOf[j];
        // A borrowed read line with an empty end (one that was last when read) falls back to
        // lineEnd.
        out += line && !line->end.empty() ? std::string_view(line->end) : lineEnd;
    }
    return out;
}
