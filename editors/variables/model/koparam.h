// One parameter of a variable's parameter set: a name, a description, a
// value kept as text, a value type that decides how the value is checked,
// shown and stored, and for choices the list of entries offered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "components/kostringlist.h"

namespace KoVarEdt {

// Value types of a parameter.
constexpr uint8_t kParamInteger = 1;   // integer within its limits
constexpr uint8_t kParamText = 2;      // free text
constexpr uint8_t kParamYesNo = 3;     // "1" or "0"
constexpr uint8_t kParamChoice = 4;    // an entry, stored by its text
constexpr uint8_t kParamPosition = 5;  // an entry, stored by its position
constexpr uint8_t kParamObject = 6;    // an entry, stored by its id

class KoParam {
public:
    // The four forms. Each composes its description after the limits are
    // set, so that an integer's description ends with its range.
    static KoParam Integer(std::string name, uint8_t valueType, const std::string& description, int64_t value,
                           int64_t minimum, int64_t maximum);
    static KoParam YesNo(std::string name, uint8_t valueType, const std::string& description, bool flag);
    static KoParam Text(std::string name, uint8_t valueType, const std::string& description,
                        std::string value);
    // The parameter takes the choice list over (none: no choices).
    static KoParam Choice(std::string name, uint8_t valueType, const std::string& description,
                          std::string value, std::unique_ptr<Kovra::KoStringList> choices);

    // A copy takes everything but the error text, with its own choice list.
    KoParam(const KoParam& other);
    KoParam& operator=(const KoParam& other);
    KoParam(KoParam&&) noexcept = default;
    KoParam& operator=(KoParam&&) noexcept = default;
    ~KoParam() = default;
    void Assign(const KoParam& other) { *this = other; }

    // Checks the user's text and takes it with the chosen entry's id (-1 when
    // typed). A refused text leaves the value and sets the error text
    // (messages 49 to 51).
    bool SetValue(const std::string& text, int32_t object);
    // Checks the current value; a failure sets the error text (52 to 54).
    bool Validate();
    // The value as shown: "Yes" or "No" for yes/no, else the value text.
    std::string GetDisplayValue() const;
    // The text of the entry at a position; empty outside the choices.
    std::string ChoiceText(int position) const;
    // The text of the first entry with that id; empty when none has it.
    std::string ChoiceOfObject(int32_t object) const;
    // Gives the entry with that text the id, or puts a new entry first;
    // nothing without choices.
    void AddChoice(const std::string& text, int32_t object);
    // The position of the entry with that text; -1 when none has it.
    int ChoicePosition(const std::string& text) const;
    // "(min...max)" for integers, "(Yes/No)" for yes/no, else empty.
    std::string GetRangeText() const;
    // The description, with the range text appended.
    void SetDescription(const std::string& text);

    const std::string& GetErrorText() const { return errorText_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetDescription() const { return description_; }
    const std::string& GetValue() const { return value_; }
    int32_t GetObject() const { return object_; }
    void SetObject(int32_t object) { object_ = object; }
    bool IsEditable() const { return editable_; }
    void SetEditable(bool editable) { editable_ = editable; }
    uint8_t GetValueType() const { return valueType_; }
    int64_t GetMinimum() const { return minimum_; }
    int64_t GetMaximum() const { return maximum_; }
    // The entries, or none.
    const Kovra::KoStringList* GetChoices() const { return choices_.get(); }
    Kovra::KoStringList* GetChoices() { return choices_.get(); }
    // Replaces the entries by a copy of `list`; nothing without choices.
    void SetChoices(const Kovra::KoStringList& list);

private:
    KoParam() = default;
    // The name for a message: "???" when empty.
    std::string MessageName() const;
    // Reads the value as an integer; false when it is none.
    bool IntegerValue(const std::string& text, int64_t& value) const;
    bool InChoices(const std::string& text) const;

    std::string errorText_;
    std::string name_;
    std::string description_;
    std::string value_;
    int32_t object_ = -1;
    bool editable_ = true;
    uint8_t valueType_ = 0;
    int64_t minimum_ = -1;
    int64_t maximum_ = -1;
    std::unique_ptr<Kovra::KoStringList> choices_;
};

}  // namespace KoVarEdt
