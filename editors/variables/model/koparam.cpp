/*
 * Builds and edits one parameter whose value is held as text. The factories fill the fields and
 * then compose the description, because the range text depends on the type and limits. SetValue
 * checks user input by value type and stores it with an entry id. Validate rechecks the value
 * already held. Both leave a formatted message in the error text when they refuse. The optional
 * choice list is owned by the parameter, deep-copied on copy, and looked up by text or by id.
 */
#include "editors/variables/model/koparam.h"

#include "components/koresource.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

// A number for a message: "???" in place of an empty one.
std::string OrUnknown(std::string text) {
    return text.empty() ? std::string("???") : text;
}

}  // namespace

KoParam KoParam::Integer(std::string name, uint8_t valueType, const std::string& description, int64_t value,
                         int64_t minimum, int64_t maximum) {
    KoParam p;
    p.name_ = std::move(name);
    p.valueType_ = valueType;
    // The value is stored as decimal text and is not checked against the limits here; Validate
    // reports it later if it lies outside them.
    p.value_ = KoIntText(value);
    p.minimum_ = minimum;
    p.maximum_ = maximum;
    p.SetDescription(description);
    return p;
}

KoParam KoParam::YesNo(std::string name, uint8_t valueType, const std::string& description, bool flag) {
    KoParam p;
    p.name_ = std::move(name);
    p.valueType_ = valueType;
    // The stored form is "1" or "0" whatever the Yes and No strings are; SetValue and
    // GetDisplayValue translate between the two.
    p.value_ = flag ? "1" : "0";
    p.minimum_ = 0;
    p.maximum_ = 1;
    p.SetDescription(description);
    return p;
}

KoParam KoParam::Text(std::string name, uint8_t valueType, const std::string& description,
                      std::string value) {
    KoParam p;
    p.name_ = std::move(name);
    p.valueType_ = valueType;
    p.value_ = KoOneLine(value);
    p.SetDescription(description);
    return p;
}

KoParam KoParam::Choice(std::string name, uint8_t valueType, const std::string& description,
                        std::string value, std::unique_ptr<Kovra::KoStringList> choices) {
    KoParam p;
    p.name_ = std::move(name);
    p.valueType_ = valueType;
    // The value is taken without a choice check; Validate reports it if it matches no entry.
    p.value_ = std::move(value);
    // A null list leaves the parameter without choices, so InChoices refuses every text and
    // AddChoice and SetChoices do nothing.
    p.choices_ = std::move(choices);
    p.SetDescription(description);
    return p;
}

// Members start from their defaults and are then overwritten by operator=, so copying and
// assigning share one path.
KoParam::KoParam(const KoParam& other) {
    *this = other;
}

KoParam& KoParam::operator=(const KoParam& other) {
    if (this == &other) return *this;
    // The error text belongs to the last check made on this object, so it is cleared rather than
    // copied.
    errorText_.clear();
    name_ = other.name_;
    description_ = other.description_;
    value_ = other.value_;
    object_ = other.object_;
    editable_ = other.editable_;
    valueType_ = other.valueType_;
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    // A fresh list is made so the two parameters never share entries; a null list stays null.
    choices_ = other.choices_ ? std::make_unique<Kovra::KoStringList>(*other.choices_) : nullptr;
    return *this;
}

std::string KoParam::MessageName() const {
    return OrUnknown(name_);
}

bool KoParam::IntegerValue(const std::string& text, int64_t& value) const {
    return KoParseInt64(text, value);
}

bool KoParam::InChoices(const std::string& text) const {
    return ChoicePosition(text) >= 0;
}

int KoParam::ChoicePosition(const std::string& text) const {
    if (!choices_) return -1;
    for (int i = 0; i < choices_->Count(); ++i) {
        // The first matching entry wins, so when two entries have the same text the later one is
        // never found by text.
        if (KoSameText((*choices_)[i], text)) return i;
    }
    return -1;
}

bool KoParam::SetValue(const std::string& text, int32_t object) {
    // Cleared first so that a successful call leaves no stale message; the default case returns
    // false with it empty.
    errorText_.clear();
    switch (valueType_) {
        case kParamInteger: {
            int64_t v = 0;
            // A text that is no integer counts as lying above the limits.
            if (!IntegerValue(text, v) || v < minimum_ || v > maximum_) {
                errorText_ = Kovra::ResFmtLoadStr(
                    kMsgOutsideLimits,
                    {MessageName(), OrUnknown(KoIntText(minimum_)), OrUnknown(KoIntText(maximum_))});
                return false;
            }
            // The text is stored as typed, not rewritten from the parsed number. With limits 0 and
            // 10, "12" and "abc" are both refused and the old value stays, while "7" is taken.
            value_ = text;
            object_ = object;
            return true;
        }
        case kParamText:
            // A line break would split the line of the file that holds the value.
            value_ = KoOneLine(text);
            object_ = object;
            return true;
        case kParamYesNo:
            // The text is compared with the loaded Yes and No strings, while the stored form stays
            // "1" or "0".
            if (KoSameText(text, Kovra::ResLoadStr(kStrYes))) {
                value_ = "1";
            } else if (KoSameText(text, Kovra::ResLoadStr(kStrNo))) {
                value_ = "0";
            } else {
                errorText_ = Kovra::ResFmtLoadStr(kMsgNotYesNo, {MessageName()});
                return false;
            }
            object_ = object;
            return true;
        case kParamChoice:
        case kParamPosition:
        case kParamObject:
            // All three choice types check the entry text here; they differ only in how KoParams
            // stores them.
            if (!InChoices(text)) {
                errorText_ = Kovra::ResFmtLoadStr(kMsgNotAChoice, {MessageName()});
                return false;
            }
            value_ = text;
            object_ = object;
            return true;
        default:
            return false;
    }
}

bool KoParam::Validate() {
    // Unlike SetValue, this checks the value already held, such as one set by a factory or read
    // back from storage. Its messages do not include the limits.
    errorText_.clear();
    switch (valueType_) {
        case kParamInteger: {
            int64_t v = 0;
            if (IntegerValue(value_, v) && v >= minimum_ && v <= maximum_) return true;
            errorText_ = Kovra::ResFmtLoadStr(kMsgInvalidRange, {MessageName()});
            return false;
        }
        case kParamText:
            return true;
        case kParamYesNo:
            // Any other text, such as "yes" or "true", fails here.
            if (value_ == "1" || value_ == "0") return true;
            errorText_ = Kovra::ResFmtLoadStr(kMsgInvalidYesNo, {MessageName()});
            return false;
        case kParamChoice:
        case kParamPosition:
        case kParamObject:
            if (InChoices(value_)) return true;
            errorText_ = Kovra::ResFmtLoadStr(kMsgInvalidChoice, {MessageName()});
            return false;
        default:
            return false;
    }
}

std::string KoParam::GetDisplayValue() const {
    // Any value other than "1" is shown as No.
    if (valueType_ == kParamYesNo) return Kovra::ResLoadStr(value_ == "1" ? kStrYes : kStrNo);
    return value_;
}

std::string KoParam::ChoiceText(int position) const {
    // Negative positions and positions at or past the count give empty text rather than an
    // out-of-range access.
    if (!choices_ || position < 0 || position >= choices_->Count()) return {};
    return (*choices_)[position];
}

std::string KoParam::ChoiceOfObject(int32_t object) const {
    if (!choices_) return {};
    for (int i = 0; i < choices_->Count(); ++i) {
        if (choices_->Object(i) == object) return (*choices_)[i];
    }
    return {};
}

void KoParam::AddChoice(const std::string& text, int32_t object) {
    if (!choices_) return;
    const int pos = ChoicePosition(text);
    if (pos >= 0) {
        // An existing entry keeps its place and only its id changes.
        choices_->Items()[static_cast<size_t>(pos)].object = object;
    } else {
        auto& items = choices_->Items();
        // New entries go first, which shifts every later position by one; a kParamPosition value
        // stored earlier as a position would then name another entry.
        items.insert(items.begin(), Kovra::KoStringList::Item{text, object});
    }
}

void KoParam::SetChoices(const Kovra::KoStringList& list) {
    if (!choices_) return;
    // Only the items are replaced; the current value is not rechecked, so Validate may refuse it
    // later.
    choices_->Items() = list.Items();
}

std::string KoParam::GetRangeText() const {
    // Limits 1 and 5 give "(1...5)".
    if (valueType_ == kParamInteger) return "(" + KoIntText(minimum_) + "..." + KoIntText(maximum_) + ")";
    if (valueType_ == kParamYesNo)
        return "(" + Kovra::ResLoadStr(kStrYes) + "/" + Kovra::ResLoadStr(kStrNo) + ")";
    return {};
}

void KoParam::SetDescription(const std::string& text) {
    // This reads the value type and limits, so it must run after they are set. For "Count" with
    // limits 1 and 5 the result is "Count (1...5)", and an empty description gives "(1...5)"
    // alone.
    const std::string range = GetRangeText();
    if (range.empty())
        description_ = text;
    else if (!text.empty())
        description_ = text + " " + range;
    else
        description_ = range;
}

}  // namespace KoVarEdt
