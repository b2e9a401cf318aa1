// The project's cache of text lists. A list is read from the text-list file
// (.ktf, beside the variable file) the first time it is asked for, changed in
// memory and written back on save; the table also hands out new list ids
// from a cycle kept in the file's [Default] section:
//
//   [Default]
//   LastTxtLstId=12       the id handed out last
//   HighestTxtLstId=255   new ids run 1 .. 256, then from 2 again
//
// The file is parsed once and kept while it does not change on disk, so
// that asking for many lists does not read it again for each.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "components/kostringlist.h"
#include "editors/variables/model/kocachedinifile.h"
#include "editors/variables/model/kotextlist.h"
#include "editors/variables/model/kovarundo.h"

class KoMemIniFile;

namespace KoVarEdt {

class KoRefList;
class KoVarDocument;

class KoTextTable {
public:
    // The table of the document whose variable file names the text-list file.
    explicit KoTextTable(KoVarDocument* mainWindow);
    ~KoTextTable();
    KoTextTable(const KoTextTable&) = delete;
    KoTextTable& operator=(const KoTextTable&) = delete;

    // Destroys every cached list.
    void Clear();
    // The variable file's path with the extension ".ktf"; empty without one.
    std::string GetFileName() const;
    // The cached list of an id, or none.
    KoTextList* FindList(int listId) const;
    // The cached list, else the list read or created for the id (see CreateList).
    KoTextList* GetList(int listId);
    // The same, a created list getting the name.
    KoTextList* GetOrCreateList(int listId, const std::string& name);
    // Reads list `listId` from the text-list file, or, without a file or for
    // an id outside 0 to 65535, makes a new empty list with a fresh id. The
    // name "@AUTO" becomes "Auto_Textlist_<id>" and marks the list automatic;
    // any other name that is not empty is taken. The list is cached; none
    // when the id is cached already or no id is left.
    KoTextList* CreateList(int listId, const std::string& name);
    // A free list id: the requested one when neither cached nor stored, else
    // the next free one of the id cycle; -1 when none is left.
    int NewListId(int requested);
    // Destroys a cached list; false when it is not cached. Its section stays
    // in the file until the save's commit removes it.
    bool DeleteList(int listId);
    // Keeps a copy of the list in an undo item, read from the file first
    // when it is not cached; whether a copy was kept (false for no item or
    // a list that is neither cached nor stored).
    bool SaveListForUndo(int listId, KoVarUndoItem* item);
    // Takes back the list kept in the top item of the stack: it replaces
    // the cached list of its id or is cached anew. Its id; -1 when the top
    // item keeps no list or there is no stack.
    int RestoreListFromUndo(const KoVarUndoStack* stack);
    // Adds the names of the cached lists (with their ids), then those of the
    // lists named in the file's [Textlist] and not cached, in file order;
    // false without a list.
    bool GetListNames(Kovra::KoStringList* names);

    // Operations on the list of an id, read or created when not cached.
    int InsertText(int listId, int textId);
    std::string GetText(int listId, int textId);
    // Fills the lines (when given) with the texts of the list, made under the
    // name when there is none; the list's id, -1 when there is no list.
    int GetListLines(int listId, const std::string& name, const std::string& separator,
                     Kovra::KoStringList* lines);
    std::string GetFormat(int listId, int a, int b);
    std::string GetListName(int listId);

    // --- Clipboard (kovarclip.h) ---
    // Appends the block of a cached or stored list: "{{Textlist: name, id" in
    // the text format (0 or kCfTextList), "Textlist: name" in "CSV" and plain
    // text, then its lines. Nothing for a list that is neither cached nor
    // stored.
    void CopyListLines(Kovra::KoStringList* lines, int format, int listId);
    // Pastes into the list of the id: in the text format the block whose
    // header is at `index` (its name becomes the list's), else every line
    // from `index`; the lines read, 0 when there is no list or no header.
    int PasteListLines(const Kovra::KoStringList* lines, int index, int listId, int format);
    // Pastes the text-format block at `index` as a list of its own, under the
    // block's id when that is free, else under a fresh one; a list of a
    // matching name (equal up to the shorter, or up to a "_" in both) with
    // the same texts is taken instead. Records block id -> list id in `refs`
    // (its current item tells which happened). The lines read: 0 without a
    // header at `index`, 1 when no list could be made.
    int PasteBlocks(const Kovra::KoStringList* lines, int index, KoRefList* refs);

    // Reads the id cycle from [Default] where the table has none yet; false
    // without a file.
    bool ReadDefaults(const KoMemIniFile* ini);
    // Writes the id cycle and every cached list into `ini`, not yet into its
    // file; true when all was written.
    bool WriteLists(KoMemIniFile* ini) const;
    // WriteLists, then the file; true when all was written. The cache is
    // emptied then.
    bool WriteIni(KoMemIniFile* ini);

    int GetLastTxtLstId() const { return lastTxtLstId_; }
    void SetLastTxtLstId(int id) { lastTxtLstId_ = id; }
    int GetHighestTxtLstId() const { return highestTxtLstId_; }
    void SetHighestTxtLstId(int id) { highestTxtLstId_ = id; }
    const std::map<int, std::unique_ptr<KoTextList>>& Lists() const { return lists_; }

    // "Textlist" and the id.
    static std::string GetSectionName(int listId) { return TextListSectionName(listId); }

    // The text-list file as it is on disk, parsed; none when it does not
    // exist or cannot be read. Valid until the next call.
    const KoMemIniFile* TextFile();
    // Forgets the parsed file (after the file was written).
    void ForgetTextFile();

private:
    // The stored list of an id, read without caching it; none when the file
    // does not hold it.
    std::unique_ptr<KoTextList> ReadStoredList(int listId);
    // Whether a list of the id is cached or stored with at least one key.
    bool IdInUse(int listId, const KoMemIniFile* file) const;
    // The cached or stored list of an id; none (and nothing made) when the
    // project holds no list of that id.
    KoTextList* HeldList(int listId);

    KoVarDocument* mainWindow_;
    int lastTxtLstId_ = 0;
    int highestTxtLstId_ = 0;
    std::map<int, std::unique_ptr<KoTextList>> lists_;
    KoCachedIniFile file_;
};

}  // namespace KoVarEdt
