/*
 * Reads and writes the shell's desktop file: a header line, a "window" line with the main
 * geometry, any number of "child" lines, an "active" line and an "end" line. NarvWriteDesktop
 * emits that layout with one-based template numbers. NarvReadDesktop cuts the text into
 * newline-terminated lines and checks them in order, using LineReader for space-separated words
 * and the rest of a line. Every number is range-checked, and any mismatch returns no desktop and
 * puts a reason in *error when one is given.
 */
#include "shell/narvdesktop.h"

#include "shell/narvtemplates.h"
#include "support/numbertext.h"

namespace {

constexpr std::string_view kHeader = "NARV32 DESKTOP 1";
constexpr const char* kStates[] = {"normal", "minimized", "maximized"};

// Reads a line's words from left to right; the rest of the line on request.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // Returns the text up to the next space and steps past that space; at the line's end it
    // returns an empty word. Two spaces in a row also give an empty word, which fails every
    // keyword and number check. For "a b", it returns "a" (pos 2), then "b" (pos 3).
    std::string_view Word() {
        const size_t end = line_.find(' ', pos_);
        const std::string_view word = line_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
        pos_ = end == std::string_view::npos ? line_.size() : end + 1;
        return word;
    }
    bool Number(int32_t& value, int32_t low, int32_t high) {
        return KoWholeNumber(Word(), value) && value >= low && value <= high;
    }
    // Everything after the last word taken, spaces included, so a child path like "/x y" keeps its
    // space.
    std::string_view Rest() {
        const std::string_view rest = line_.substr(pos_);
        pos_ = line_.size();
        return rest;
    }
    bool AtEnd() const { return pos_ >= line_.size(); }

private:
    std::string_view line_;
    size_t pos_ = 0;
};

// Left and top may be negative within ±kDesktopMaxCoordinate, while width and height run from 0 to
// it; reading stops at the first number that fails.
bool ReadGeometry(LineReader& r, int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    const int32_t m = kDesktopMaxCoordinate;
    return r.Number(left, -m, m) && r.Number(top, -m, m) && r.Number(width, 0, m) && r.Number(height, 0, m);
}

bool ReadChild(LineReader& r, NarvDesktopChild& child) {
    int32_t place = 0;
    // The file numbers templates from 1 and the struct from 0; NarvWriteDesktop adds the 1 back.
    if (!r.Number(place, 1, static_cast<int32_t>(kNarvTemplateCount))) return false;
    child.templateIndex = place - 1;
    const std::string_view state = r.Word();
    bool known = false;
    // The state's index in kStates is its enum value, the same table the writer uses.
    for (int i = 0; i < 3; ++i)
        if (state == kStates[i]) {
            child.state = static_cast<NarvDesktopChild::State>(i);
            known = true;
        }
    if (!known || !ReadGeometry(r, child.left, child.top, child.width, child.height)) return false;
    // The path is the last field and takes the rest of the line, so it may hold spaces.
    const std::string_view path = r.Rest();
    if (!NarvDesktopPathOk(path)) return false;
    child.path = std::string(path);
    return true;
}

void Append(std::string& out, int32_t value) {
    out += ' ';
    out += std::to_string(value);
}

}  // namespace

// No desktop, and why.
static std::optional<NarvDesktop> Bad(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

// A path must be absolute, non-empty and within kDesktopMaxPath, with no byte below 32 and no 127;
// a newline inside it would split its child line on reading.
bool NarvDesktopPathOk(std::string_view path) {
    if (path.empty() || path.size() > kDesktopMaxPath || path[0] != '/') return false;
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

// For example, window 0 0 800 600 with no children and active -1 gives "NARV32 DESKTOP 1\nwindow 0
// 0 800 600\nactive -1\nend\n".
std::string NarvWriteDesktop(const NarvDesktop& desktop) {
    std::string out(kHeader);
    out += "\nwindow";
    for (int32_t v : {desktop.left, desktop.top, desktop.width, desktop.height})
        Append(out, v);
    out += '\n';
    for (const NarvDesktopChild& c : desktop.children) {
        out += "child";
        Append(out, c.templateIndex + 1);
        out += ' ';
        out += kStates[c.state];
        for (int32_t v : {c.left, c.top, c.width, c.height})
            Append(out, v);
        out += ' ';
        out += c.path;
        out += '\n';
    }
    out += "active";
    Append(out, desktop.active);
    out += "\nend\n";
    return out;
}

std::optional<NarvDesktop> NarvReadDesktop(std::string_view text, std::string* error) {
    if (text.size() > kDesktopMaxBytes) return Bad(error, "file too large");
    std::vector<std::string_view> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        // Every line, the last one included, must end in '\n'.
        if (end == std::string_view::npos) return Bad(error, "last line without its end");
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    // The fewest lines a file can have are header, window, active and end.
    if (lines.size() < 4 || lines[0] != kHeader) return Bad(error, "not a desktop file");
    NarvDesktop desktop;
    size_t n = 1;
    {
        LineReader r(lines[n++]);
        if (r.Word() != "window" ||
            !ReadGeometry(r, desktop.left, desktop.top, desktop.width, desktop.height) || !r.AtEnd())
            return Bad(error, "bad window line");
    }
    for (; n < lines.size(); ++n) {
        LineReader r(lines[n]);
        if (r.Word() != "child") break;
        // The limit is tested before reading, so exactly kDesktopMaxChildren children are still
        // accepted.
        if (desktop.children.size() >= kDesktopMaxChildren) return Bad(error, "too many windows");
        NarvDesktopChild child;
        if (!ReadChild(r, child)) return Bad(error, "bad child line " + std::to_string(n + 1));
        desktop.children.push_back(std::move(child));
    }
    // The first line that is not a child must be followed by exactly one more line: active, then
    // end.
    if (n + 2 != lines.size()) return Bad(error, "bad end of file");
    LineReader r(lines[n]);
    int32_t active = 0;
    // -1 means no active window; otherwise it is an index into children, so a file with no
    // children allows only -1.
    if (r.Word() != "active" || !r.Number(active, -1, static_cast<int32_t>(desktop.children.size()) - 1) ||
        !r.AtEnd())
        return Bad(error, "bad active line");
    desktop.active = active;
    if (lines[n + 1] != "end") return Bad(error, "no end line");
    return desktop;
}
