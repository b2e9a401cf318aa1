// The table of the 27 variable kinds: for each type code its name, the
// terminal classes it is offered to and, once the kind is built, what its
// parameter set knows: description, data words, directions, value range,
// colour change, the rule of its format picture and its parameters.
//
// A kind whose behaviour the table describes fully is a KoKindParams
// (kokindparams.h); a kind that behaves apart has a class derived from it
// and names its factory in `create`. Adding a kind: fill its row's
// constants and parameter definitions, and set `create`.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "editors/variables/model/kovartypes.h"

namespace KoVarEdt {

class KoParams;
class KoParamsOwner;

// How a kind counts its data words.
enum class KoWordRule : uint8_t {
    Fixed,       // `words`
    HalfLength,  // parameter 0 is a length in characters: two a word, plus `words`
};

// How a kind's allowed directions follow the project.
enum class KoDirectionRule : uint8_t {
    Fixed,        // `directions`
    ActOnClass8,  // ACT only on terminal class 8, else `directions`
};

// How a kind builds its format picture.
enum class KoPictureRule : uint8_t {
    Custom,            // the kind's class builds it
    Repeat,            // `pictureChar` repeated parameter 0 times
    FixedPoint,        // "9" x parameter 0, then "." and "9" x parameter 1
    SignedFixedPoint,  // as FixedPoint, with "S" taking one integer place
    Text,              // `pictureText` whatever the parameters
    Float,             // zero as the terminal writes it: width, decimals, exponent
    Date,              // day, month and year by the order, separator and flags
    Time,              // hours, minutes and seconds by the flags and separator
    Filter,            // "XXXXX" for plain text, else "9"
    Plotter,           // width and decimals, "XXXXXX" for the controller
};

// One fixed entry of a choice parameter: a literal text or a string id.
struct KoChoiceDef {
    const char* text = nullptr;
    int textId = 0;
    int32_t object = 0;
};

// One parameter of a kind with its default.
struct KoParamDef {
    int nameId = 0;         // string id of the name
    int descriptionId = 0;  // string id of the description
    uint8_t valueType = 0;  // kParamInteger ... kParamObject
    int64_t value = 0;      // integer default; 1 or 0 for yes/no
    int64_t minimum = 0;
    int64_t maximum = 0;
    const char* text = "";  // default text of the other value types
    std::span<const KoChoiceDef> choices = {};
    bool editable = true;
};

struct KoKindDef;
using KoParamsFactory = std::unique_ptr<KoParams> (*)(KoParamsOwner* variable, const KoKindDef& kind);

struct KoKindDef {
    KOVARTYPE code = -1;
    const char* name = "???";
    bool offered8 = false;
    bool offered16 = false;
    // Known once the kind is built (`create` set).
    int descriptionId = 0;
    KoWordRule wordRule = KoWordRule::Fixed;
    int words = 0;
    uint8_t directions = kDirAll;
    KoDirectionRule directionRule = KoDirectionRule::Fixed;
    double minValue = 0;
    double maxValue = 0;
    bool coloring = false;
    KoPictureRule picture = KoPictureRule::Custom;
    char pictureChar = '9';
    const char* pictureText = "";
    std::span<const KoParamDef> params = {};
    KoParamsFactory create = nullptr;
};

// Every kind, in the order the variable page offers them.
std::span<const KoKindDef> KindTable();
// The kind of a type code; none for a code that names no type.
const KoKindDef* FindKind(KOVARTYPE code);

}  // namespace KoVarEdt
