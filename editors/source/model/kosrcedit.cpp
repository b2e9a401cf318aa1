/*
 * Pure string functions behind the source window: status-bar states and texts, the search for a
 * task definition, the file named at the caret, template insertion, the word before the caret, and
 * auto-replace lookup. Each works only on the values the caller passes in and holds no widget
 * state. The one exception is NextUnnamedCaption, whose counter is shared by every call in the
 * program.
 */
#include "editors/source/model/kosrcedit.h"

#include <algorithm>
#include <cstdio>

#include "editors/source/model/kosrcstrings.h"

namespace KoSrcEdt {

namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

KoStatus StatusOf(const KoStatusInput& in) {
    KoStatus status;
    status.cut = in.selection && !in.readOnly;
    status.copy = in.selection;
    status.paste = in.clipboardText && !in.readOnly && in.focus;
    status.undo = in.canUndo;
    status.redo = in.canRedo;
    char position[32];
    std::snprintf(position, sizeof position, "%5.5d:%5.5d", in.line, in.column - 1);
    status.position = position;
    status.modified = in.modified ? SourceText(kMsgModified) : std::string();
    // Read-only takes precedence over the insert/overwrite mode.
    status.mode = SourceText(in.readOnly ? kMsgReadOnly : in.insertMode ? kMsgInsert : kMsgOverwrite);
    return status;
}

size_t FindTaskDefinition(std::string_view text, std::string_view task) {
    if (task.empty()) return std::string_view::npos;
    constexpr std::string_view kWord = "__task";
    size_t at = 0;
    while ((at = text.find(kWord, at)) != std::string_view::npos) {
        // The position moves past "__task" before the name is checked, so a failed match resumes
        // the search after this occurrence instead of finding it again.
        at += kWord.size();
        size_t name = at;
        while (name < text.size() && (text[name] == ' ' || text[name] == '\t'))
            ++name;
        // "__taskfoo", with no blank or tab after the word, is not a definition.
        if (name == at) continue;
        const size_t end = name + task.size();
        // The name must end the text or be followed by a non-name character, so the task "run"
        // does not match "__task runner".
        if (text.substr(name, task.size()) == task && (end == text.size() || !IsNameChar(text[end])))
            return name;
    }
    return std::string_view::npos;
}

KoFileAtCursor FileAtCursor(std::string_view line, size_t before) {
    before = std::min(before, line.size());
    const std::string_view head = line.substr(0, before);
    KoFileAtCursor result;
    // A '<' anywhere before the caret takes precedence over quotes, and the closing mark is
    // searched for from the caret on. With no closing mark, the name stays empty but library is
    // still true.
    if (const size_t open = head.find('<'); open != std::string_view::npos) {
        result.library = true;
        const size_t close = line.find('>', before);
        if (close != std::string_view::npos && close > open)
            result.name = line.substr(open + 1, close - open - 1);
        return result;
    }
    if (const size_t open = head.find('"'); open != std::string_view::npos) {
        const size_t close = line.find('"', before);
        if (close != std::string_view::npos && close > open)
            result.name = line.substr(open + 1, close - open - 1);
        return result;
    }
    // With neither mark before the caret, the whole line is the name.
    result.name = line;
    return result;
}

KoTemplateInsert TemplateInsertion(std::string_view templateText, std::string_view lineEnd) {
    KoTemplateInsert insert;
    bool caretSet = false;
    for (char c : templateText) {
        if (c == '\r') {
            insert.text += lineEnd;
        } else if (c == '|') {
            // Only the first '|' sets the caret, measured in output bytes, so an earlier "\r"
            // counts with the length of lineEnd. For example, "a\r|b" with "\r\n" gives text
            // "a\r\nb" and caret 3.
            if (!caretSet) insert.caret = insert.text.size();
            caretSet = true;
        } else {
            insert.text += c;
        }
    }
    if (!caretSet) insert.caret = insert.text.size();
    return insert;
}

std::string WordBeforeCaret(std::string_view line, size_t before) {
    before = std::min(before, line.size());
    size_t start = before;
    // Only ASCII letters, digits and '_' are taken, so a byte from 0x80 on ends the word.
    while (start > 0 && IsNameChar(line[start - 1]))
        --start;
    return std::string(line.substr(start, before - start));
}

std::string AutoReplacement(const std::vector<KoAutoReplace>& list, std::string_view word) {
    for (const KoAutoReplace& entry : list)
        if (entry.word == word) return entry.replacement;
    return {};
}

std::string NextUnnamedCaption() {
    // A function-local static starting at 1 that is never reset: the first call gives "source_1",
    // the next "source_2".
    static int counter = 1;
    return "source_" + std::to_string(counter++);
}

}  // namespace KoSrcEdt
