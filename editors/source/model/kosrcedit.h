// The source window's rules that need no widget: the enable rules and
// status texts, the task search, the file named at the caret, code
// templates at the caret and auto-replace, and the file names of a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/source/model/kosrcdefaults.h"

namespace KoSrcEdt {

// What the status of a window depends on.
struct KoStatusInput {
    bool selection = false;  // the selection holds text
    bool readOnly = false;
    bool focus = false;          // the editor has the keyboard focus
    bool clipboardText = false;  // the clipboard holds text
    bool canUndo = false;
    bool canRedo = false;
    bool modified = false;
    bool insertMode = true;
    int line = 1;    // caret line, 1-based
    int column = 1;  // caret column, 1-based
};

// The main window's controls as the window's state sets them.
struct KoStatus {
    bool cut = false;  // Cut and Delete
    bool copy = false;
    bool paste = false;
    bool undo = false;
    bool redo = false;
    std::string position;  // "LLLLL:CCCCC", the column counted from 0
    std::string modified;  // "Modified" or empty
    std::string mode;      // "Read only", "Insert" or "Overwrite"
    bool operator==(const KoStatus&) const = default;
};

KoStatus StatusOf(const KoStatusInput& input);

// The offset of the task's name in the first `__task <name>` of the text
// (blanks or tabs between, a character that is no part of a name after);
// npos when there is none.
size_t FindTaskDefinition(std::string_view text, std::string_view task);

// The file named at the caret of a line: inside <...> a header of the
// program's library folder, inside "..." or on a line without either a file
// of the source's folder. `before` is the number of bytes before the caret.
struct KoFileAtCursor {
    std::string name;
    bool library = false;  // the name lies in the library folder
};
KoFileAtCursor FileAtCursor(std::string_view line, size_t before);

// A template's text as it goes into a source: "\r" becomes `lineEnd`, the
// first "|" is taken out and marks the caret (its byte offset in `text`;
// the end when there is none), further ones are taken out too.
struct KoTemplateInsert {
    std::string text;
    size_t caret = 0;
};
KoTemplateInsert TemplateInsertion(std::string_view templateText, std::string_view lineEnd);

// The word that ends at `before` bytes into the line (letters, digits, "_");
// empty when the caret follows no such character.
std::string WordBeforeCaret(std::string_view line, size_t before);

// The replacement of a word typed in full; empty when the list has none.
std::string AutoReplacement(const std::vector<KoAutoReplace>& list, std::string_view word);

// The caption of an unnamed window: "source_" and the counter's value; the
// counter of the program goes up by one.
std::string NextUnnamedCaption();

}  // namespace KoSrcEdt
