// The parameter set of a variable: the settings that only make sense for the
// variable's type (digits and limits of a BCD value, the text list of a text
// variable, ...). KoParams is the common interface of all kinds; the kinds
// themselves are rows of the kinds table (kovarkinds.h), built by
// CreateParams, with a class of their own only where they behave apart.
//
// Values are loaded lazily: a new set has no parameters and is not loaded;
// the parameters are built with their defaults when first needed, and the
// values come from the variable file, the clipboard or the user.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/kostringlist.h"
#include "editors/variables/model/koparam.h"
#include "editors/variables/model/kovartypes.h"

class KoMemIniFile;

namespace KoVarEdt {

class KoRefList;

// What a parameter set needs of its variable. The variable implements it;
// each answer here is the one of a set without variable.
class KoParamsOwner {
public:
    virtual ~KoParamsOwner() = default;
    // 8 or 16; 0 when the variable belongs to no project.
    virtual int GetTerminalClass() const { return 0; }
    // Reads the set's values from the variable file when not yet loaded;
    // whether the set is loaded now.
    virtual bool LoadParams() { return false; }
    // The paths of the variable file and the project definition file.
    virtual std::string GetVarFileName() const { return {}; }
    virtual std::string GetDefFileName() const { return {}; }
    // "Variable" and the variable's id.
    virtual std::string GetSectionName() const { return {}; }
    // The variable file as it is on disk, parsed; none without one.
    virtual const KoMemIniFile* GetVarFile() { return nullptr; }
    // The project's text lists (see KoTextTable).
    virtual int GetTextListNames(Kovra::KoStringList* /*names*/) { return 0; }
    virtual std::string GetTextListFormat(int /*listId*/, int /*a*/, int /*b*/) { return {}; }
    virtual int GetTextListLines(int /*listId*/, const std::string& /*name*/,
                                 const std::string& /*separator*/, Kovra::KoStringList* /*lines*/) {
        return -1;
    }
    virtual void CopyTextListLines(Kovra::KoStringList* /*lines*/, int /*listId*/, int /*format*/) {}
};

// The clipboard format 0 given to the copy and paste operations: the
// variable editor's own.
constexpr int kOwnClipFormat = 0;

// How the variable page edits a value.
constexpr int kEditListOrNew = 0;  // a list into which a new text may be typed
constexpr int kEditField = 1;      // a plain edit field
constexpr int kEditList = 2;       // a list to pick an entry from

class KoParams {
public:
    explicit KoParams(KoParamsOwner* variable) : variable_(variable) {}
    virtual ~KoParams() = default;
    KoParams(const KoParams&) = delete;
    KoParams& operator=(const KoParams&) = delete;

    // Whether the values are present (read, pasted or set).
    virtual bool IsLoaded() const { return loaded_; }
    // Takes copies of the other set's parameters and its loaded flag.
    virtual void Assign(const KoParams& other);
    // The kind's type code.
    virtual KOVARTYPE GetType() const = 0;
    // The directions the kind allows; ACT, SET and NARV.
    virtual uint8_t GetDirections() const { return kDirAll; }
    // The kind's description.
    virtual std::string GetDescription() const = 0;
    // The picture of the value as the terminal shows it; empty when the
    // parameters allow none.
    virtual std::string GetFormat() = 0;
    // The data words the variable occupies.
    virtual int GetDataWordCount() = 0;
    // The bit within the data word; -1 for whole words.
    virtual int GetBitNumber() { return -1; }
    // The terminal's internal variables: codes whose low five bits are set.
    virtual bool IsSpecial() const { return (GetType() & 0x1F) == 0x1F; }
    // Whether the variable may change its colours by value.
    virtual bool SupportsColoring() const { return false; }
    // The range of the data-block value.
    virtual double GetMinValue() const { return 0; }
    virtual double GetMaxValue() const { return 0; }
    // Name, display value and description of a parameter, joined by the
    // separator; empty for an index outside the parameters.
    virtual std::string GetParamLine(int index, const std::string& separator);
    // Fills the list with the parameter's choices and answers how the value
    // is edited (kEdit...).
    virtual int GetParamChoices(int index, Kovra::KoStringList* list);
    // Sets a parameter from the user's text and the picked entry's id (-1
    // when typed); a refused value keeps the error for GetLastError. The set
    // counts as loaded either way.
    virtual bool SetParam(int index, const std::string& text, int32_t object);
    // The set's text-list references; false (list untouched) for none.
    virtual bool GetTextRefs(Kovra::KoStringList* /*list*/) { return false; }
    // Appends the clipboard lines of the referenced text lists; false for none.
    virtual bool GetReferences(Kovra::KoStringList* /*lines*/) { return false; }
    // Follows pasted text lists to their new ids.
    virtual void RenumberReferences(const KoRefList* /*map*/) {}
    // Plotter logging is possible only on terminal class 16.
    virtual bool SupportsRecord() const;
    // The error of the parameter the last SetParam set.
    virtual std::string GetLastError() const { return lastError_; }
    // Appends the "{{Params:" block (own format only).
    virtual void CopyLines(Kovra::KoStringList* lines, int format);
    // Reads a "{{Params:" block at `index`; the lines used.
    virtual int PasteLines(const Kovra::KoStringList* lines, int index, int format);
    // Reads the values from keys Param0... of the section; with no file or
    // section the defaults stay. The set is loaded afterwards.
    virtual bool ReadIni(const KoMemIniFile* ini, const std::string& section);
    // Writes the values as keys Param0... of the section.
    virtual bool WriteIni(KoMemIniFile* ini, const std::string& section);
    // Appends the error of every invalid parameter; whether the list holds
    // any line afterwards.
    virtual bool Validate(Kovra::KoStringList* list);
    // Font-editor commands of the bitmap kinds; nothing for the others.
    // False when the command file could not be written.
    virtual bool QueueAddCommand(const std::string& /*varFileName*/) { return true; }
    virtual bool QueueSizeCommand(const std::string& /*varFileName*/) { return true; }
    virtual bool QueueDeleteCommand(const std::string& /*varFileName*/) { return true; }
    // Builds the parameters with their defaults; false when that failed.
    virtual bool CreateDefaults() = 0;
    // Refreshes choices that depend on other parameters or the project.
    virtual void UpdateChoices(int /*index*/) {}

    // Creates the empty parameter vector when there is none and makes room.
    void Reserve(int count);
    int GetParamType(int index) const;
    bool IsParamEditable(int index) const;
    // Answers the previous flag; false when there is no such parameter.
    bool SetParamEditable(int index, bool editable);
    // A value as the file and the clipboard store it.
    static std::string StoredValue(const KoParam& param);
    // Takes a stored value; a value that fails its check leaves the default.
    static void ApplyStoredValue(KoParam& param, const std::string& stored);

    // The number of parameters; 0 while there are none.
    int ParamCount() const { return params_ ? static_cast<int>(params_->size()) : 0; }
    bool HasParams() const { return params_.has_value(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < ParamCount(); }
    // The parameter at a valid index.
    const KoParam& Param(int index) const { return (*params_)[static_cast<size_t>(index)]; }
    KoParam& Param(int index) { return (*params_)[static_cast<size_t>(index)]; }
    // The parameter read as an integer; 0 when it is none (or missing).
    int64_t ParamInteger(int index) const;
    KoParamsOwner* GetVariable() const { return variable_; }

protected:
    // Appends a parameter to the vector (created when missing).
    void AddParam(KoParam param);
    // Makes the parameter vector empty (created when missing).
    void ClearParams() { params_.emplace(); }
    void SetLoaded() { loaded_ = true; }

private:
    KoParamsOwner* variable_;
    std::optional<std::vector<KoParam>> params_;
    bool loaded_ = false;
    std::string lastError_;
};

// A new, empty set of the kind of the type code, owned by the variable; none
// for a code whose kind is not known or whose construction failed.
std::unique_ptr<KoParams> CreateParams(KoParamsOwner* variable, KOVARTYPE code);

}  // namespace KoVarEdt
