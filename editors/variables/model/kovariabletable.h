// The variables of the open project: the table owns them, finds them by
// object, by id and by their place in the controller's data block, gives out
// ids, knows the data block's limits (words 78 to 255 on the 8-bit
// terminals, 78 to 511 on model 750), finds free places for variables that
// are placed automatically and moves a variable up or down in the data block
// together with its neighbours.
//
// The data-block index files each variable under its data word and id. A
// variable's length can change without the table knowing (its type or a
// length parameter changes), so range queries scan the entries from 127
// words before the range's start, enough for the longest variable, and test
// each variable's range as it is now.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "components/kostringlist.h"
#include "editors/variables/model/kocachedinifile.h"

class KoMemIniFile;

namespace KoVarEdt {

class KoRefList;
class KoVarDocument;
class KoVariable;
class KoVarUndoItem;

// The most data words one variable takes (255 characters, two a word).
constexpr int kMaxVariableWords = 128;
// The first data word of every terminal, the last of the two classes.
constexpr int32_t kFirstDataWord = 78;
constexpr int32_t kLastDataWord8 = 255;
constexpr int32_t kLastDataWord16 = 511;
// The most data words the variables of one screen may span on the 8-bit
// terminals' serial protocols.
constexpr int kMaxScreenSpan = 127;

// A range of data words, narrowed to one bit of one word when `bit` is not -1.
struct KoDbItem {
    int32_t start = 0;
    int32_t end = 0;  // never before start
    int32_t bit = -1;

    KoDbItem() = default;
    // The range of `count` words from `start` (one word for a count below 1).
    KoDbItem(int32_t startWord, int32_t count, int32_t bitNumber);
    // The variable's range as it is now.
    explicit KoDbItem(KoVariable& variable);

    // a < b when a ends before b starts (a starting elsewhere), or both name
    // bits of the same start word and a's bit is lower. Items that overlap
    // compare equal; this is no strict ordering once items overlap.
    bool operator<(const KoDbItem& b) const;
    // Whether the two items share a data word (bits of one word: the same bit).
    bool Overlaps(const KoDbItem& b) const { return !(*this < b) && !(b < *this); }
    int32_t Length() const { return end - start + 1; }
};

// The data words from the lowest start to the highest end among the
// variables that occupy data words; 0 when none does.
int ScreenSpan(const std::vector<KoVariable*>& variables);

class KoVariableTable {
public:
    // The table of a document, which answers for the project; none: a table
    // without project.
    explicit KoVariableTable(KoVarDocument* mainWindow = nullptr);
    ~KoVariableTable();
    KoVariableTable(const KoVariableTable&) = delete;
    KoVariableTable& operator=(const KoVariableTable&) = delete;

    // Destroys every variable; the last id and the limits stay.
    void Clear();
    // Takes the variable over: it becomes the owner and gives it its id
    // (a taken id is replaced by the next free one). The variable added, or
    // none (the variable destroyed) when no id is left.
    KoVariable* AddVariable(std::unique_ptr<KoVariable> variable);
    // Removes a variable of the table and destroys it; false for another.
    bool DeleteVariable(KoVariable* variable);
    // The requested id when it is 0 or more and free; else the next free id
    // after the last one given (0 to 65535, wrapping), which becomes the last
    // id; -1 when none is free.
    int32_t NewId(int32_t requested);
    // Gives a variable of the table another id (NewId of the request, the
    // request itself when it is the variable's id); the id it has afterwards.
    int32_t ChangeId(KoVariable* variable, int32_t requested);
    // Sets the data word of a variable of the table and files it under the
    // new word; false (nothing changed) for another variable.
    bool ChangeDataWord(KoVariable* variable, int32_t dataWord);
    // Files a variable of the table under its data word again (after its
    // field was set directly).
    void Refile(KoVariable* variable);

    // Whether the variable belongs to the table.
    bool Contains(const KoVariable* variable) const;
    KoVariable* FindById(int32_t id) const;
    // The variable of a section name "Variable<id>"; none for another name.
    KoVariable* FindBySection(std::string_view section) const;
    int Count() const { return static_cast<int>(ids_.size()); }
    // The variables by data word, then id.
    std::vector<KoVariable*> InDataBlockOrder() const;

    // The variables whose ranges overlap the item, by data word, then id.
    std::vector<KoVariable*> OverlappingVariables(const KoDbItem& item, const KoVariable* except = nullptr);
    // Counts the variables other than `except` that overlap the item; their
    // names go into the list (cleared first) when given.
    int GetOverlapping(const KoDbItem& item, Kovra::KoStringList* names, const KoVariable* except);
    // A free place of the item's length inside the data block for the
    // variable: the item unchanged when it lies inside and nothing overlaps
    // it, else the first free one of the places first data word + k *
    // length; false when there is none.
    bool FindFreeRange(KoDbItem& item, const KoVariable* variable);
    // Places a variable automatically (FindFreeRange for its range from -1)
    // and files it under its new word; false when there is no place.
    bool PlaceVariable(KoVariable* variable);
    // Moves the variable in front of the variables that occupy the word
    // before it; they move behind it. Each shifted variable is recorded in
    // the nested stack of `group` (when given) as it was. Always true.
    bool MoveUp(KoVariable* variable, KoVarUndoItem* group);
    // Moves the variable behind the variables that occupy the word after it,
    // which move in front of it; nothing when its end is at the last data
    // word. Always true.
    bool MoveDown(KoVariable* variable, KoVarUndoItem* group);

    // "VarLastId" of [Default] (-1 when missing) becomes the last id; false
    // without a file.
    bool ReadIni(const KoMemIniFile* ini);
    // Writes the last id as "VarLastId"; false without a file.
    bool WriteIni(KoMemIniFile* ini);
    // Clears the list and adds the data-word report line of every variable
    // overlapping the item; whether a line was added.
    bool GetDataWordPrintLines(const KoDbItem& item, Kovra::KoStringList* list);

    int32_t GetLastId() const { return lastId_; }
    void SetLastId(int32_t id) { lastId_ = id; }
    int32_t GetFirstDataWord() const { return firstDataWord_; }
    int32_t GetLastDataWord() const { return lastDataWord_; }
    // Sets the last data word by the terminal class (255 for 8, else 511).
    void SetTerminalClass(int terminalClass);
    void SetLastDataWord(int32_t word) { lastDataWord_ = word; }

    // --- The project, through the document ---
    std::string GetVarFileName() const;
    std::string GetDefFileName() const;
    int GetTerminalClass() const;
    int GetTextListNames(Kovra::KoStringList* names);
    std::string GetTextListFormat(int listId, int a, int b);
    int GetTextListLines(int listId, const std::string& name, const std::string& separator,
                         Kovra::KoStringList* lines);
    void CopyTextListLines(Kovra::KoStringList* lines, int listId, int format);
    // The map of the text lists that reference lines bring from another
    // project (see KoVarDocument::BuildReferenceMap); none without document.
    std::unique_ptr<KoRefList> BuildReferenceMap(const Kovra::KoStringList& lines);
    // Renames the variable's tree nodes; false without document.
    bool UpdateVariableNodes(KoVariable* variable);
    // The variable file as it is on disk, parsed once while it does not
    // change; none without one.
    const KoMemIniFile* VarFile();
    KoVarDocument* GetMainWindow() const { return mainWindow_; }

private:
    using DbKey = std::pair<int32_t, int32_t>;  // data word, id
    struct Entry {
        std::unique_ptr<KoVariable> variable;
        DbKey key;
    };
    // Calls `visit` for every variable overlapping the item, in index order.
    template <class Visit>
    void ScanOverlapping(const KoDbItem& item, Visit visit);
    // Moves the neighbours by `shift` words, recording each in `group`.
    void ShiftNeighbours(const std::vector<KoVariable*>& neighbours, int32_t shift, KoVarUndoItem* group);

    KoVarDocument* mainWindow_;
    int32_t lastId_ = -1;
    int32_t firstDataWord_ = kFirstDataWord;
    int32_t lastDataWord_ = kLastDataWord16;
    std::unordered_map<const KoVariable*, Entry> objects_;
    std::map<int32_t, KoVariable*> ids_;
    std::map<DbKey, KoVariable*> dataBlock_;
    KoCachedIniFile varFile_;
};

}  // namespace KoVarEdt
