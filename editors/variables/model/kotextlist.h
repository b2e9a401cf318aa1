// Numbered texts and the text lists that hold them. A text list has a list
// id, a name and texts numbered by text ids 0 to 65535; the parameter sets
// of text variables refer to a list by its id and show its texts by text id.
// The lists are kept in the project's text-list file (.ktf):
//
//   [Textlist]                 list id -> name
//   Textlist3=Colours
//   [Textlist3]                one list: its group, the Auto flag and texts
//   Group=Group0
//   Auto=0
//   0=Red
//   1=Green
#pragma once

#include <map>
#include <string>

#include "components/kostringlist.h"
#include "editors/common/koclipboard.h"

class KoMemIniFile;

namespace KoVarEdt {

using Kovra::KoClipboardPort;
class KoTextTable;

// One text: its id and its text.
class KoTextItem {
public:
    KoTextItem() = default;
    KoTextItem(int id, std::string text) : id_(id), text_(std::move(text)) {}

    void Assign(int id, const std::string& text) {
        id_ = id;
        text_ = text;
    }
    int GetId() const { return id_; }
    const std::string& GetText() const { return text_; }
    // The id in decimal, the separator and the text.
    std::string GetLine(const std::string& separator) const;
    // Appends the print line: five blanks, the id in five digits, ": " and the
    // text in 40 columns; false without a list.
    bool PrintLine(Kovra::KoStringList* lines) const;

private:
    int id_ = -1;
    std::string text_;
};

class KoTextList {
public:
    explicit KoTextList(KoTextTable* owner) : owner_(owner) {}

    // Copies id, name, auto flag and texts; the owner becomes `owner`.
    void Assign(const KoTextList& source, KoTextTable* owner);

    // Adds an empty text after the highest id (or at the lowest free id when
    // that is 65535); the new id, -1 when every id is in use.
    int AddText();
    // Inserts an empty text at an id in use, moving the texts from there up
    // by one until the first free id; the id, or -1 when no text has it or a
    // text would have to move beyond 65535 (nothing changes then).
    int InsertText(int id);
    // False when no text has the id.
    bool DeleteText(int id);
    // Moves a text to a free id from 0 to 65535; false when the old id is
    // missing or the new one is in use or out of range.
    bool ChangeTextId(int oldId, int newId);
    // Sets the text of an id, adding it when missing; a line break becomes a
    // blank. False for an id outside 0 to 65535.
    bool SetText(int id, const std::string& text);
    // The text of an id; empty when missing.
    std::string GetText(int id) const;
    // Clears the lines and adds "id<separator>text" per text in id order,
    // each with its text id as number; false without lines.
    bool GetLines(Kovra::KoStringList* lines, const std::string& separator) const;
    // "X" repeated to the length of the longest text (a = b = -1), or of the
    // longer of the texts a and b (a missing text counts as empty).
    std::string GetFormat(int a, int b);
    // Appends the print lines of every text (a = b = -1), or of texts a and b;
    // false without lines or when a or b is missing.
    bool PrintLines(Kovra::KoStringList* lines, int a, int b) const;
    // "Textlist" and the id.
    std::string GetSectionName() const;

    // Reads list `id` of the text-list file into this list: its name from
    // [Textlist], its Auto flag and every key that is a text id (other keys
    // are passed over). False for an id outside 0 to 65535 (the list stays
    // as it was) or without a file.
    bool ReadIni(const KoMemIniFile* ini, int id);
    // Writes the list: its [Textlist] key and its section, erased first and
    // written again only when the list holds texts. False without a file or
    // while the list has no id.
    bool WriteIni(KoMemIniFile* ini) const;

    // --- Clipboard (kovarclip.h) ---
    // Appends a line per text, "id,text", in id order: in the text format (0
    // or kCfTextList) ended by "Textlist}}", in "CSV" as they are, in plain
    // text with a tab for the comma; nothing for another format.
    void CopyLines(Kovra::KoStringList* lines, int format) const;
    // Pastes the lines from `start`: the text format's "id,text" lines up to
    // "Textlist}}", or every line of "CSV" or plain text, where a line
    // without a leading id gets a running number. A text whose id is taken
    // moves to a new id after the highest. The lines read (0 for another
    // format or a start outside the lines).
    int PasteLines(const Kovra::KoStringList* lines, int start, int format);
    // Pastes the clipboard's text format, else its "CSV", else its plain
    // text; 0 when it holds none of them, else 1.
    int PasteFromClipboard(const KoClipboardPort* clipboard);

    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    bool IsAuto() const { return auto_; }
    void SetAuto(bool automatic) { auto_ = automatic; }
    KoTextTable* GetOwner() const { return owner_; }
    int Count() const { return static_cast<int>(texts_.size()); }
    const std::map<int, KoTextItem>& Texts() const { return texts_; }

private:
    int id_ = -1;
    std::string name_;
    bool auto_ = false;
    KoTextTable* owner_;
    // Length of the longest text; 0: computed again when needed.
    size_t widest_ = 0;
    std::map<int, KoTextItem> texts_;
};

// "Textlist" and a list id: a list's section and its key in [Textlist].
std::string TextListSectionName(int id);

// Whether two lists hold the same texts under the same ids.
bool SameTexts(const KoTextList& a, const KoTextList& b);

}  // namespace KoVarEdt
