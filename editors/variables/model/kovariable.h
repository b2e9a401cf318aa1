// One terminal variable: a named, numbered field of the controller's data
// block (its data word), with a data direction, the plotter and colour flags
// and a type. The type is carried by the parameter set (one of the kinds
// behind KoParams), which also holds the type's parameters; the binary kinds
// also own a colour change table.
//
// A variable normally belongs to the project's variable table, its owner;
// copies kept by the undo stack and variables being pasted have none.
// Everything that needs the project (files, terminal class, text lists, tree
// nodes) is asked of the owner; without one the answers are empty or 0.
//
// In the variable file a variable is the section "Variable<id>":
//
//   [Variable]
//   Variable12=Speed      the name, keyed by the section
//   [Variable12]
//   Dataword=100          only for types with data words
//   IO=32                 direction: 32 ACT, 64 SET, 128 NARV
//   Record=0
//   Coloring=0
//   Type=4                the type code
//   Range1=..., TxtColor0=..., ...   colour change (binary types)
//   Format=99999          written while the parameters are loaded
//   Param0=5 ...
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "components/kostringlist.h"
#include "editors/variables/model/koparams.h"
#include "editors/variables/model/kovartypes.h"

class KoMemIniFile;

namespace KoVarEdt {

class KoColorTable;
class KoVariableTable;

// The type code of the setup variables, which need no direction.
constexpr KOVARTYPE kTypeSetup = 0xFF1F;

class KoVariable : public KoParamsOwner {
public:
    KoVariable();
    ~KoVariable() override;
    KoVariable(const KoVariable&) = delete;
    KoVariable& operator=(const KoVariable&) = delete;

    // --- Owner and flags ---
    // The table the variable belongs to; set by KoVariableTable::AddVariable.
    KoVariableTable* GetOwner() const { return owner_; }
    void SetOwner(KoVariableTable* owner) { owner_ = owner; }
    // Known in the variable file: set by ReadIni and the first WriteIni.
    bool IsStored() const { return stored_; }
    void SetStored(bool stored) { stored_ = stored; }
    // Changed by the user since the last save; the pages set it when they
    // record a change, WriteIni clears it.
    bool IsChanged() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }

    // --- Identity ---
    const std::string& GetName() const { return name_; }
    // Sets the name; with an owner the variable's tree nodes follow.
    void SetName(const std::string& name);
    int32_t GetId() const { return id_; }
    // With an owner the id given is the table's answer for the request (the
    // request when free, else the next free id); without, the request.
    void SetId(int32_t id);
    // "Variable" and the id in decimal.
    std::string GetSectionName() const override;
    // The project's variable file, definition file and terminal class
    // through the owner; empty and 0 without one.
    std::string GetVarFileName() const override;
    std::string GetDefFileName() const override;
    int GetTerminalClass() const override;
    // The project's text lists through the owner.
    int GetTextListNames(Kovra::KoStringList* names) override;
    std::string GetTextListFormat(int listId, int a, int b) override;
    int GetTextListLines(int listId, const std::string& name, const std::string& separator,
                         Kovra::KoStringList* lines) override;
    void CopyTextListLines(Kovra::KoStringList* lines, int listId, int format) override;
    const KoMemIniFile* GetVarFile() override;
    // Copies id, name, data word, direction, type, both flags, the colours
    // and the parameters of `other`; the stored and changed flags stay.
    void Assign(const KoVariable* other);

    // --- Place in the data block ---
    // The first data word; -1: to be placed automatically.
    int32_t GetDataWord() const { return dataWord_; }
    // With `reindex` and an owner the table moves the variable's entry and
    // sets the data word (nothing changes when the table does not hold the
    // variable); otherwise the field is set (and a table holding the
    // variable files it under the new word).
    void SetDataWord(int32_t dataWord, bool reindex);
    // Whether the word lies within the variable's data words.
    bool UsesDataWord(int32_t word);

    // --- Direction and flags ---
    uint8_t GetDirection() const { return direction_; }
    void SetDirection(uint8_t direction) { direction_ = direction; }
    bool GetRecord() const { return record_; }
    void SetRecord(bool record) { record_ = record; }
    bool GetColoring() const { return coloring_; }
    void SetColoring(bool coloring) { coloring_ = coloring; }
    std::string GetDirectionName() const;
    // "Yes" or "No".
    std::string GetRecordText() const;
    std::string GetColoringText() const;

    // --- Type ---
    // Replaces the parameter set (unloaded) and the colour table, masks the
    // direction with the new type's, and on a real change of type makes a
    // data word of 0 automatic and drops flags the type does not support.
    void SetType(KOVARTYPE code);
    // The parameter set's type code; -1 without one.
    KOVARTYPE GetType() const;
    // The type's name; "???" without a parameter set.
    std::string GetTypeName() const;
    KoParams* GetParams() const { return params_.get(); }
    KoColorTable* GetColorTable() const { return colorTable_.get(); }

    // Forwarders to the parameter set, with the answer of a variable without one.
    bool IsSpecial() const;
    bool SupportsColoring() const;
    std::string GetDescription() const;
    std::string GetFormat();
    int GetDataWordCount();
    int GetBitNumber();
    uint8_t GetDirections() const;
    bool GetTextRefs(Kovra::KoStringList* list);
    bool SupportsRecord() const;
    double GetMinValue() const;
    double GetMaxValue() const;
    // Font-editor commands beside the variable file `varFileName`; false
    // when the command file could not be written.
    bool QueueAddCommand(const std::string& varFileName);
    bool QueueSizeCommand(const std::string& varFileName);
    bool QueueDeleteCommand(const std::string& varFileName);

    // --- Files ---
    // Reads the parameter values from the variable's section when the set
    // is not loaded yet (defaults when the section holds another type);
    // whether the set is loaded now. A variable without owner or without
    // variable file stays unloaded.
    bool LoadParams() override;
    // Reads the variable from its section; false without a file or for a
    // section that is no variable's. A name that is no identifier is made one.
    bool ReadIni(const KoMemIniFile* ini, const std::string& section);
    // Writes the variable into its section (never erasing the section: keys
    // not written stay); whether all was written. Then, unless `deferred`,
    // FinishWrite with the file's name (false when it failed); a save that
    // may still fail defers it until the whole save succeeded.
    bool WriteIni(KoMemIniFile* ini, bool deferred = false);
    // After the variable was written into `varFileName`: a variable new to
    // the file queues the font editor's add command and becomes stored; a
    // changed one queues the size command and is no longer changed. False
    // when a command could not be queued.
    bool FinishWrite(const std::string& varFileName);

    // --- Clipboard ---
    // Appends the variable in a format: the "{{Variable:" block for the
    // variable format (0 or kCfVariable), one comma-text line for "CSV" (name,
    // data word, type, direction, picture), the same with tabs for plain
    // text; nothing for another format. The parameters are loaded first.
    void CopyLines(Kovra::KoStringList* lines, int format);
    // Reads a "{{Variable:" block at `index` (variable format only); the lines
    // used, 0 when there is no readable block there. Its text-list references
    // are renumbered through `table` for lists pasted from another project.
    int PasteLines(const Kovra::KoStringList* lines, int index, KoVariableTable* table, int format);
    // Appends the "{{Reference:" block of the referenced text lists; false
    // when there is none.
    bool GetReferenceLines(Kovra::KoStringList* lines);

    // --- Checks and reports ---
    // Appends the variable's errors (place, type, direction, parameters);
    // whether the list holds any line afterwards. False without a list.
    bool Check(Kovra::KoStringList* list);
    // Appends the two lines of the report "Variables with description".
    bool GetPrintLines(Kovra::KoStringList* list);
    // Appends the line of the report "Assignment: Variables use data word".
    bool GetDataWordPrintLine(Kovra::KoStringList* list);

private:
    KoVariableTable* owner_ = nullptr;
    bool stored_ = false;
    bool changed_ = false;
    std::string name_;
    int32_t id_ = -1;
    int32_t dataWord_ = -1;
    uint8_t direction_ = kDirAct;
    bool record_ = false;
    bool coloring_ = false;
    std::unique_ptr<KoParams> params_;
    std::unique_ptr<KoColorTable> colorTable_;
};

// The id of a variable section name: "Variable" (any case) and the leading
// decimal digits after it (0 when none); false for another name or an id
// beyond 32 bits.
bool VariableSectionId(const std::string& section, int32_t& id);

}  // namespace KoVarEdt
