// The keypad pickers' vocabulary: the terminal families, the table of each
// picker form (element tag -> key name and LED name), the names the code
// assistant offers for Key and Led parameters, and the layout of each
// picker form as data that a window draws.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace KoSrcEdt {

enum class KoFamily { None, F2xx, F3xx, F750 };

// The family of a terminal model (the definition file's __TERMINAL__):
// 200, 210 -> 2xx; 300, 310 -> 3xx; 750 -> 750; any other none.
KoFamily FamilyOfTerminal(int terminal);

struct KoPickerRow {
    int tag;
    std::string key;
    std::string led;
};

// The family's table; empty without a family.
const std::vector<KoPickerRow>& PickerTable(KoFamily family);
// The first row with the tag; none when the table lacks it.
std::optional<KoPickerRow> PickerLookup(KoFamily family, int tag);

// The names offered for Key and Led parameters, each once, sorted.
std::vector<std::string> KeyChoices(KoFamily family);
std::vector<std::string> LedChoices(KoFamily family);

// A picker as the code assistant uses it: the field it asks for is preset;
// a click on a known element sets both fields and closes it; closing
// without a click keeps the preset.
class KoPicker {
public:
    KoPicker(KoFamily family, std::string key, std::string led)
        : family_(family), key_(std::move(key)), led_(std::move(led)) {}
    // True when the tag picked something (the picker then closes).
    bool Click(int tag);
    const std::string& Key() const { return key_; }
    const std::string& Led() const { return led_; }

private:
    KoFamily family_;
    std::string key_;
    std::string led_;
};

// One element of a picker form's face.
enum class KoFaceKind { Frame, Display, Key, GreenLed, RedLed, Legend, Logo, Label };
struct KoFaceElement {
    KoFaceKind kind;
    int x, y, width, height;
    std::string caption;
    int tag = 0;  // keys and clickable LEDs
};
struct KoFaceLayout {
    std::string caption;  // "VELTRA 750"
    bool toolWindow = true;
    int width = 0, height = 0;
    std::vector<KoFaceElement> elements;
};
// The face of the family's picker form (no elements without a family).
KoFaceLayout PickerLayout(KoFamily family);

}  // namespace KoSrcEdt
