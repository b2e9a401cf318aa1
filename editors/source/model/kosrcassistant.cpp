/*
 * Handles code templates and the task blocks they place in source text. A template file holds an
 * INI head followed by code between //{{CodeBegin}} and //{{CodeEnd}}; ParseTemplateFile splits
 * the two and reads description, task name and parameters in the user's language. ReadTaskBlock
 * finds the task block around a source line, parses its header into a record and, through
 * ReverseTemplate, turns the block back into template code with placeholders. SuggestTaskName,
 * TaskNameIsSet and TaskKeyAccepted support naming a task, and AppendTaskCode puts new code before
 * the source's closing EOF line.
 */
#include "editors/source/model/kosrcassistant.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "editors/common/koinifile.h"
#include "editors/source/model/kosrcfailure.h"
#include "support/textfile.h"

namespace KoSrcEdt {

namespace {

constexpr std::string_view kCodeBegin = "//{{CodeBegin}}";
constexpr std::string_view kCodeEnd = "//{{CodeEnd}}";
constexpr std::string_view kTaskBegin = "//{{TASK_BEGIN_";
constexpr std::string_view kTaskEnd = "//{{TASK_END_";
constexpr std::string_view kDescription = "// Description:";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Trims every blank IsBlank knows, line ends included.
std::string Trim(std::string_view s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return std::string(s.substr(a, b - a));
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case is folded for ASCII letters only.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// CR LF and a lone LF become CR LF.
std::string CrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Example: 'a', LF, 'b', CR LF, 'c' becomes 'a', CR LF, 'b', CR LF, 'c'; a lone CR is left
        // as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// The lines of a text as a list of lines has them: a last line end makes no
// empty line after it.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines = KoSplitLines(text);
    // Only one trailing empty line is dropped, and only when the text ends in CR or LF.
    if (!lines.empty() && lines.back().empty() && !text.empty() &&
        (text.back() == '\n' || text.back() == '\r'))
        lines.pop_back();
    return lines;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again. An empty `from` is ignored, as it would match everywhere.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The head's INI, quietly empty when it cannot be parsed.
void ParseHead(KoMemIniFile& ini, std::string_view head) {
    try {
        ini.ParseIniText(head);
    } catch (const std::exception&) {
        // KoSrcRethrowSevere runs first in the handler; if it returns, the INI is cleared so every
        // read below gives its default.
        KoSrcRethrowSevere();
        ini.Clear();
    }
}

std::string LanguageOf(const KoMemIniFile& ini, const std::string& user) {
    // Tries the full user language, then its first two characters, each only if [Language] marks
    // it true, and finally [Language] Default. Example: user 'de_AT' with only de true gives 'de'.
    std::string language = user;
    if (!language.empty() && ini.ReadBool("Language", language, false)) return language;
    language = language.substr(0, std::min<size_t>(2, language.size()));
    if (!language.empty() && ini.ReadBool("Language", language, false)) return language;
    return ini.ReadString("Language", "Default", "");
}

}  // namespace

std::string TemplateLanguage(std::string_view head, const std::string& userLanguage) {
    KoMemIniFile ini("");
    ParseHead(ini, head);
    return LanguageOf(ini, userLanguage);
}

KoTemplateFile ParseTemplateFile(std::string_view text, const std::string& userLanguage) {
    KoTemplateFile file;
    // The end marker is searched for only after the begin marker, so a CodeEnd before it is
    // ignored.
    const size_t begin = text.find(kCodeBegin);
    const size_t end =
        begin == std::string_view::npos ? begin : text.find(kCodeEnd, begin + kCodeBegin.size());
    std::string_view head = text;
    // Without both markers, the whole text is the code and the whole text is also parsed as the
    // head.
    if (end == std::string_view::npos) {
        file.code = CrLf(text);
    } else {
        head = text.substr(0, begin);
        size_t start = begin + kCodeBegin.size();
        // One line break right after CodeBegin is dropped, so the code starts on the following
        // line.
        if (text.substr(start, 2) == "\r\n")
            start += 2;
        else if (text.substr(start, 1) == "\n")
            start += 1;
        file.code = CrLf(text.substr(start, std::max(start, end) - start));
    }
    KoMemIniFile ini("");
    ParseHead(ini, head);
    const std::string language = LanguageOf(ini, userLanguage);
    // The suffix picks the localised keys: with language 'de', Description.de and Comment.de are
    // read.
    file.suffix = language.empty() ? std::string() : "." + language;
    file.group = ini.ReadString("Template", "Group", "");
    file.description = ini.ReadString("Template", "Description" + file.suffix, "???");
    file.taskName = ini.ReadString("Template", "TaskName", "");
    file.comment = ini.ReadString("Template", "Comment" + file.suffix, "");
    // Parameters are read from Param1 upward and stop at the first section without a Type, so a
    // gap ends the list.
    for (size_t n = 1;; ++n) {
        const std::string section = "Param" + std::to_string(n);
        const std::string type = ini.ReadString(section, "Type", "");
        if (type.empty()) break;
        file.params.push_back({type, ini.ReadString(section, "Description" + file.suffix, "")});
    }
    return file;
}

std::optional<KoTemplateFile> ReadTemplateFile(const std::string& path, const std::string& userLanguage) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Files above kMaxTemplateFileSize are refused before reading. The text read is checked again,
    // as the file can change in between.
    if (error || size > kMaxTemplateFileSize) return std::nullopt;
    std::string text;
    if (!KoReadWholeFile(path, text) || text.size() > kMaxTemplateFileSize) return std::nullopt;
    return ParseTemplateFile(text, userLanguage);
}

std::vector<std::string> ListTemplateFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A directory error ends the listing quietly, keeping what was found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A name needs something before the extension ('.kct' alone does not count), the extension
        // matches in any case, and only regular files are listed.
        if (name.size() > 4 && SameText(std::string_view(name).substr(name.size() - 4), ".kct") &&
            KoIsRegularFile(it->path().string()))
            names.push_back(name);
    }
    // Sorted by bytes, so names starting in upper case come before lower case ones.
    std::sort(names.begin(), names.end());
    return names;
}

KoTaskBlock ReadTaskBlock(const std::vector<std::string>& lines, int line) {
    KoTaskBlock block;
    const int count = static_cast<int>(lines.size());
    // Line numbers start at 1; outside 1 to count the block stays empty and not valid.
    if (line < 1 || line > count) return block;
    // The begin marker is searched from the given line upward and the end marker from it downward,
    // with the given line included in both searches.
    for (int i = line; i >= 1 && !block.beginLine; --i)
        if (lines[i - 1].find(kTaskBegin) != std::string::npos) block.beginLine = i;
    for (int i = line; i <= count && !block.endLine; ++i)
        if (lines[i - 1].find(kTaskEnd) != std::string::npos) block.endLine = i;
    if (!block.beginLine || !block.endLine) return block;
    const std::string& beginText = lines[block.beginLine - 1];
    const std::string& endText = lines[block.endLine - 1];
    const std::string header = beginText.substr(beginText.find(kTaskBegin) + kTaskBegin.size());
    std::string endName = endText.substr(endText.find(kTaskEnd) + kTaskEnd.size());
    endName = Trim(endName.substr(0, endName.find('}')));
    // The header reads Name[Template](values). Example: 'Blink[led.kct](LED_1, 500)' with the end
    // 'Blink}}' gives task Blink, template led.kct and parameters LED_1 and 500. A header without
    // '[', or an end name that differs, leaves the block not valid.
    const size_t open = header.find('[');
    const std::string task = open == std::string::npos ? std::string() : Trim(header.substr(0, open));
    if (task.empty() || task != endName) return block;

    KoTemplate& record = block.record;
    record.task = task;
    const size_t close = header.find(']');
    if (close != std::string::npos && close > open)
        record.templateFile = header.substr(open + 1, close - open - 1);
    const size_t paren = header.find('(');
    const size_t parenEnd = header.find(')');
    if (paren != std::string::npos && parenEnd != std::string::npos && parenEnd > paren) {
        const std::string values = Trim(header.substr(paren + 1, parenEnd - paren - 1));
        // Values are split at commas and trimmed; empty parentheses give no parameters.
        for (size_t start = 0; !values.empty();) {
            const size_t comma = values.find(',', start);
            record.params.push_back(Trim(values.substr(start, comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // The record's code includes the begin and end lines as well.
    const std::vector<std::string> blockLines(lines.begin() + block.beginLine - 1,
                                              lines.begin() + block.endLine);
    record.code = ReverseTemplate(blockLines, record);
    const size_t described = record.code.find(kDescription);
    if (described != std::string::npos) {
        const size_t start = described + kDescription.size();
        // The comment is the rest of the first '// Description:' line; Trim also removes the CR
        // that ReverseTemplate put before the LF.
        record.comment = Trim(record.code.substr(start, record.code.find('\n', start) - start));
    }
    record.valid = true;
    return block;
}

std::string ReverseTemplate(const std::vector<std::string>& lines, const KoTemplate& record) {
    // What a whole occurrence becomes, earlier entries first; a text met
    // again keeps its first replacement. Each list holds the names that
    // start with one byte, so a line is not compared with every value.
    std::vector<std::vector<std::pair<std::string, std::string>>> names(256);
    std::unordered_set<std::string> seen;
    // Empty names are skipped, and a text already added keeps its first placeholder, so a task
    // named like its template file becomes $TEMPLATE$.
    const auto add = [&names, &seen](const std::string& from, std::string to) {
        if (from.empty() || !seen.insert(from).second) return;
        names[static_cast<unsigned char>(from[0])].emplace_back(from, std::move(to));
    };
    add(record.templateFile, "$TEMPLATE$");
    add(record.task, "$TASK$");
    for (size_t i = 0; i < record.params.size(); ++i)
        add(record.params[i], "$PARAM" + std::to_string(i + 1) + "$");

    std::string code;
    for (const std::string& line : lines) {
        const size_t begin = line.find(kTaskBegin);
        const size_t end = line.find(kTaskEnd);
        if (begin != std::string::npos) {
            // The begin line from the record; what follows the ")" stays.
            code += line.substr(0, begin);
            code += std::string(kTaskBegin) + "$TASK$[$TEMPLATE$](";
            for (size_t i = 0; i < record.params.size(); ++i)
                code += (i ? ",$PARAM" : "$PARAM") + std::to_string(i + 1) + "$";
            code += ")";
            const size_t close = line.find(')', begin);
            if (close != std::string::npos) code += line.substr(close + 1);
        } else if (end != std::string::npos) {
            code += line.substr(0, end);
            code += std::string(kTaskEnd) + "$TASK$}";
            // Text after the first '}' following the end marker is kept.
            const size_t close = line.find('}', end + kTaskEnd.size());
            if (close != std::string::npos) code += line.substr(close + 1);
        } else {
            for (size_t at = 0; at < line.size();) {
                bool replaced = false;
                // A name is replaced only as a whole word: neither the byte before nor the byte
                // after may be a letter, digit or '_'. With task Blink, 'Blink(1)' becomes
                // '$TASK$(1)', but 'Blink_on' stays.
                if (at == 0 || !IsNameChar(line[at - 1])) {
                    for (const auto& [from, to] : names[static_cast<unsigned char>(line[at])]) {
                        if (line.compare(at, from.size(), from) != 0) continue;
                        const size_t after = at + from.size();
                        if (after < line.size() && IsNameChar(line[after])) continue;
                        code += to;
                        at = after;
                        replaced = true;
                        break;
                    }
                }
                if (!replaced) code += line[at++];
            }
        }
        // Every line ends in CR LF, whatever the source used.
        code += "\r\n";
    }
    return code;
}

std::string SuggestTaskName(const std::string& name, bool* automatic, const std::string& pattern,
                            const std::vector<KoNameRow>& rows, const std::vector<std::string>& taskNames) {
    // Automatic naming is on when no flag is given or the name is empty; the decision is written
    // back through the flag.
    bool on = automatic ? *automatic : true;
    if (name.empty()) on = true;
    if (automatic) *automatic = on;
    if (!on || pattern.empty()) return name.empty() ? "???" : name;
    std::string result = pattern;
    for (size_t n = 0; n < rows.size(); ++n) {
        std::string value = rows[n].value;
        if (SameText(rows[n].type, "Key") && value.rfind("KEY_", 0) == 0) value.erase(0, 4);
        if (SameText(rows[n].type, "Led") && value.rfind("LED_", 0) == 0) value.erase(0, 4);
        if (value.empty()) value = "???";
        ReplaceAll(result, "$PARAM" + std::to_string(n + 1) + "$", value);
    }
    // Names clash regardless of ASCII case.
    const auto taken = [&taskNames](const std::string& candidate) {
        return std::any_of(taskNames.begin(), taskNames.end(),
                           [&candidate](const std::string& task) { return SameText(task, candidate); });
    };
    if (!taken(result)) return result;
    // Each name takes at most one number, so one past the count is new.
    for (size_t number = 1; number <= taskNames.size() + 1; ++number) {
        // The number is appended to the whole result: if 'blink3' exists, 'Blink3' becomes
        // 'Blink31'.
        const std::string candidate = result + std::to_string(number);
        if (!taken(candidate)) return candidate;
    }
    return result;
}

bool TaskNameIsSet(const std::string& task) {
    return !task.empty() && task.find('?') == std::string::npos;
}

bool TaskKeyAccepted(int key, size_t caret) {
    if (key == '\b') return true;
    if (IsLetter(key) || key == '_') return true;
    // Letters and '_' are accepted anywhere, digits only when the caret is past the first
    // position.
    return caret > 0 && key >= '0' && key <= '9';
}

std::string AppendTaskCode(std::string_view source, std::string_view code, std::string_view lineEnd) {
    std::vector<std::string> lines = Lines(source);
    std::string kept = "/* EOF */";
    if (!lines.empty() && lines.back().find("EOF") != std::string::npos) {
        kept = lines.back();
        lines.pop_back();
    }
    // Trailing blank lines are dropped; then one empty line separates the old text from the code,
    // and another separates the code from the EOF line.
    while (!lines.empty() && Trim(lines.back()).empty())
        lines.pop_back();
    lines.emplace_back();
    for (std::string& line : Lines(code))
        lines.push_back(std::move(line));
    lines.emplace_back();
    lines.push_back(kept);
    std::string out;
    for (const std::string& line : lines)
        out += line + std::string(lineEnd);
    return out;
}

}  // namespace KoSrcEdt
