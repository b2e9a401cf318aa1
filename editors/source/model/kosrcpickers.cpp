/*
 * Key and LED tables and drawn front faces for three terminal families, used by a picker that
 * turns a click on a face element into that element's key and LED names. FamilyOfTerminal maps a
 * model number to its family. PickerTable builds each family's rows once and keeps them for the
 * life of the program; PickerLookup and KoPicker::Click search them by tag. The face builders give
 * their keys and LEDs the same tags as the table rows, so a clicked element's tag finds its row.
 * KeyChoices and LedChoices build their sorted name lists from separate literal lists, not from
 * the tables.
 */
#include "editors/source/model/kosrcpickers.h"

#include <algorithm>
#include <set>

namespace KoSrcEdt {

namespace {

// These tags lie above every other tag the tables use (the highest is 205), so Shift, Alt and the
// alarm LED cannot collide with a table row.
constexpr int kTagShift = 32769;
constexpr int kTagAlt = 32770;
constexpr int kTagAlarm = 32771;

// For example, Numbered("KEY_F", 1) gives "KEY_F1".
std::string Numbered(const char* prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

// Rows for tags first..first+count-1 named prefix+(base..).
void AddRange(std::vector<KoPickerRow>& rows, int first, int count, const char* keyPrefix,
              const char* ledPrefix, int base) {
    // For example, AddRange(rows, 128, 5, "KEY_F", nullptr, 1) adds tags 128 to 132 named KEY_F1
    // to KEY_F5 with no LED; a non-null ledPrefix also names LED_F1 onwards.
    for (int i = 0; i < count; ++i) {
        rows.push_back(
            {first + i, Numbered(keyPrefix, base + i), ledPrefix ? Numbered(ledPrefix, base + i) : ""});
    }
}

std::vector<KoPickerRow> Table2xx() {
    // On 2xx, Shift is tag 133, right after F5 (132), not the shared kTagShift used by the other
    // families.
    std::vector<KoPickerRow> rows = {{10, "KEY_ENTER", ""}, {46, "KEY_DOT", ""}};
    AddRange(rows, 48, 10, "KEY_N", nullptr, 0);
    AddRange(rows, 128, 5, "KEY_F", nullptr, 1);
    rows.push_back({133, "KEY_SHIFT", ""});
    return rows;
}

std::vector<KoPickerRow> Table3xx() {
    std::vector<KoPickerRow> rows = {{kTagShift, "KEY_SHIFT", ""},
                                     {kTagAlt, "KEY_ALT", ""},
                                     {kTagAlarm, "", "LED_AL"},
                                     {10, "KEY_ENTER", ""},
                                     {46, "KEY_DOT", ""}};
    AddRange(rows, 48, 10, "KEY_N", nullptr, 0);
    // On 3xx, each function-key row names both the key and its LED, so clicking a key or its LED
    // selects both names.
    AddRange(rows, 128, 10, "KEY_F", "LED_F", 1);
    AddRange(rows, 196, 3, "KEY_SO", nullptr, 1);
    const std::vector<KoPickerRow> rest = {
        {8, "KEY_CLR", ""},   {194, "KEY_PLUS", ""}, {195, "KEY_MINUS", ""}, {199, "KEY_TOP", ""},
        {200, "KEY_BOT", ""}, {205, "KEY_INFO", ""}, {201, "KEY_CUP", ""},   {202, "KEY_CDN", ""},
        {203, "KEY_CLE", ""}, {204, "KEY_CRI", ""}};
    // Within each table the tags are distinct, so PickerLookup's first match is the only match.
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

std::vector<KoPickerRow> Table750() {
    // On 750, Shift and Alt have their own LEDs, so their rows name both a key and an LED.
    std::vector<KoPickerRow> rows = {{kTagShift, "KEY_SHIFT", "LED_SHIFT"},
                                     {kTagAlt, "KEY_ALT", "LED_ALT"},
                                     {kTagAlarm, "", "LED_AL"},
                                     {32772, "KEY_MBLEFT", ""},
                                     {32773, "KEY_MBRIGHT", ""},
                                     {32774, "", "LED_QST"},
                                     {32775, "", "LED_COM"},
                                     {32776, "", "LED_RUN"},
                                     {32777, "", "LED_MSG"},
                                     {10, "KEY_ENTER", ""},
                                     {46, "KEY_DOT", ""}};
    AddRange(rows, 48, 10, "KEY_N", nullptr, 0);
    AddRange(rows, 128, 16, "KEY_F", "LED_F", 1);
    AddRange(rows, 144, 10, "KEY_S", "LED_S", 1);
    const std::vector<KoPickerRow> rest = {
        {8, "KEY_CLR", ""},          {178, "KEY_PLUS", "LED_PLUS"}, {179, "KEY_MINUS", "LED_MINUS"},
        {183, "KEY_TOP", ""},        {184, "KEY_BOT", ""},          {199, "KEY_INFO", ""},
        {185, "KEY_CUP", "LED_CUP"}, {186, "KEY_CDN", "LED_CDN"},   {187, "KEY_CLE", "LED_CLE"},
        {188, "KEY_CRI", "LED_CRI"}};
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

std::vector<std::string> Names(std::initializer_list<const char*> fixed,
                               std::initializer_list<std::pair<const char*, int>> ranges,
                               std::initializer_list<const char*> tail) {
    std::vector<std::string> names(fixed.begin(), fixed.end());
    for (const auto& [prefix, count] : ranges) {
        // Only KEY_N counts from 0 (KEY_N0 to KEY_N9), as in the tables' AddRange calls; every
        // other prefix counts from 1.
        const int base = std::string(prefix) == "KEY_N" ? 0 : 1;
        for (int i = 0; i < count; ++i)
            names.push_back(Numbered(prefix, base + i));
    }
    names.insert(names.end(), tail.begin(), tail.end());
    // Sorting is by byte order, so "KEY_F10" comes before "KEY_F2". Sorting first lets unique drop
    // a name that was listed twice.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// --- faces

struct Face {
    KoFaceLayout layout;
    // Decorative elements keep tag 0, which no table row has, so a click on them finds no row.
    void Add(KoFaceKind kind, int x, int y, int w, int h, std::string caption = {}, int tag = 0) {
        layout.elements.push_back({kind, x, y, w, h, std::move(caption), tag});
    }
    void Key(int x, int y, std::string caption, int tag, int w = 40, int h = 28) {
        Add(KoFaceKind::Key, x, y, w, h, std::move(caption), tag);
    }
    // A green LED over the key at (x, y).
    void KeyLed(int x, int y, int tag, int w = 40) {
        // The 10x10 LED is centred over the key and sits 13 above its top. For example, a key at
        // (70, 270) with width 40 gives an LED at (85, 257).
        Add(KoFaceKind::GreenLed, x + w / 2 - 5, y - 13, 10, 10, {}, tag);
    }
    void Display(int x, int y, int w, int h) {
        // The frame is drawn first, with the display inset by 12 on each side. For example, a
        // 300x170 frame at (16, 40) holds a 276x146 display at (28, 52).
        Add(KoFaceKind::Frame, x, y, w, h);
        Add(KoFaceKind::Display, x + 12, y + 12, w - 24, h - 24);
    }
    // The keypad 7 8 9 / 4 5 6 / 1 2 3 / . 0 Enter with its legends.
    void Keypad(int x, int y) {
        static const char* const kDigits[4][3] = {
            {"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {".", "0", "Enter"}};
        static const char* const kLegends[4][3] = {
            {"ABC", "DEF", "GHI"}, {"JKL", "MNO", "PQR"}, {"STU", "VWX", "YZ_"}, {"", "+-/", ""}};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                const int kx = x + c * 48;
                const int ky = y + r * 48;
                const std::string digit = kDigits[r][c];
                // The tag comes from the caption: "." is 46, "Enter" is 10, and digit d is 48 + d
                // (so "7" is 55), matching the KEY_N rows from 48.
                const int tag = digit == "." ? 46 : digit == "Enter" ? 10 : 48 + (digit[0] - '0');
                // The legend sits in a 14-high strip above its key, which is moved down by 14;
                // empty legends are skipped. Keys are spaced 48 apart.
                if (*kLegends[r][c]) Add(KoFaceKind::Legend, kx, ky, 40, 14, kLegends[r][c]);
                Key(kx, ky + 14, digit, tag);
            }
        }
    }
    void Logos(int y, const char* family) {
        Add(KoFaceKind::Logo, 16, y, 90, 22, "KOVRA");
        // The right logo is placed from layout.width, so layout must be assigned before Logos is
        // called, as every face builder does.
        Add(KoFaceKind::Logo, layout.width - 106, y, 90, 22, family);
    }
};

KoFaceLayout Face2xx() {
    Face f;
    f.layout = {"VELTRA 2xx", true, 520, 330, {}};
    f.Display(16, 40, 300, 170);
    for (int i = 0; i < 5; ++i)
        f.Key(16 + i * 50, 226, Numbered("F", i + 1), 128 + i);
    f.Key(270, 226, "Shift", 133, 46);
    f.Keypad(344, 40);
    f.Logos(8, "2xx");
    f.Add(KoFaceKind::Label, 16, 290, 330, 18, "KO VRA Exi-Terminal EEx ib IIC T4");
    return f.layout;
}

KoFaceLayout Face3xx() {
    Face f;
    f.layout = {"VELTRA 3xx", true, 700, 420, {}};
    for (int i = 0; i < 6; ++i)
        f.Add(KoFaceKind::RedLed, 20, 60 + i * 24, 12, 12, {}, kTagAlarm);
    f.Display(50, 40, 360, 200);
    f.Key(16, 270, "Shift", kTagShift, 46);
    f.Key(16, 318, "Alt", kTagAlt, 46);
    for (int i = 0; i < 10; ++i) {
        const int x = 70 + (i % 5) * 52;
        // F1 to F5 form the row at y 270 and F6 to F10 the row at y 318, each at x 70 + (i % 5) *
        // 52.
        const int y = i < 5 ? 270 : 318;
        f.KeyLed(x, y, 128 + i);
        f.Key(x, y, Numbered("F", i + 1), 128 + i);
    }
    f.Key(340, 270, "+", 194);
    f.Key(340, 318, "-", 195);
    f.Keypad(440, 40);
    for (int i = 0; i < 3; ++i)
        f.Key(440 + i * 48, 250, Numbered("S", i + 1), 196 + i);
    f.Key(600, 40, "Top", 199);
    f.Key(600, 80, "Bot", 200);
    f.Key(600, 120, "Info", 205);
    f.Key(600, 160, "CLR", 8);
    f.Key(560, 300, "Up", 201);
    f.Key(560, 364, "Down", 202);
    f.Key(512, 332, "Left", 203);
    f.Key(608, 332, "Right", 204);
    f.Logos(8, "3xx");
    return f.layout;
}

KoFaceLayout Face750() {
    Face f;
    f.layout = {"VELTRA 750", false, 860, 470, {}};
    for (int i = 0; i < 4; ++i)
        f.Add(KoFaceKind::RedLed, 200 + i * 60, 20, 12, 12, {}, 32774 + i);
    for (int i = 0; i < 6; ++i)
        f.Add(KoFaceKind::RedLed, 16, 250 + i * 20, 12, 12, {}, kTagAlarm);
    f.Display(110, 40, 420, 220);
    for (int i = 0; i < 5; ++i) {
        // S1 to S5 sit left of the display with tags 144 to 148, and S6 to S10 sit right of it
        // with tags 149 to 153.
        f.Key(60, 50 + i * 42, Numbered("S", i + 1), 144 + i, 44);
        f.Key(540, 50 + i * 42, Numbered("S", i + 6), 149 + i, 44);
    }
    f.Key(40, 300, "Shift", kTagShift, 48);
    f.KeyLed(40, 300, kTagShift, 48);
    f.Key(40, 352, "Alt", kTagAlt, 48);
    f.KeyLed(40, 352, kTagAlt, 48);
    for (int i = 0; i < 16; ++i) {
        const int x = 100 + (i % 8) * 52;
        const int y = i < 8 ? 300 : 352;
        f.KeyLed(x, y, 128 + i);
        f.Key(x, y, Numbered("F", i + 1), 128 + i);
    }
    f.Key(522, 300, "+", 178);
    f.KeyLed(522, 300, 178);
    f.Key(522, 352, "-", 179);
    f.KeyLed(522, 352, 179);
    f.Keypad(610, 40);
    f.Key(780, 54, "Top", 183);
    f.Key(780, 94, "Bot", 184);
    f.Key(780, 134, "Info", 199);
    f.Key(780, 174, "CLR", 8);
    f.Key(690, 300, "Up", 185);
    f.KeyLed(690, 300, 185);
    f.Key(690, 412, "Down", 186);
    f.KeyLed(690, 412, 186);
    f.Key(636, 356, "Left", 187);
    f.KeyLed(636, 356, 187);
    f.Key(744, 356, "Right", 188);
    f.KeyLed(744, 356, 188);
    // The L and R keys carry tags 32772 and 32773, the KEY_MBLEFT and KEY_MBRIGHT rows.
    f.Key(110, 412, "L", 32772, 60);
    f.Key(180, 412, "R", 32773, 60);
    f.Logos(8, "750");
    return f.layout;
}

}  // namespace

KoFamily FamilyOfTerminal(int terminal) {
    // Any model number not listed, such as 220, maps to None, whose table, choices and layout are
    // all empty.
    switch (terminal) {
        case 200:
        case 210:
            return KoFamily::F2xx;
        case 300:
        case 310:
            return KoFamily::F3xx;
        case 750:
            return KoFamily::F750;
        default:
            return KoFamily::None;
    }
}

const std::vector<KoPickerRow>& PickerTable(KoFamily family) {
    // Function-local statics are built on the first call, so the returned references stay valid
    // for the life of the program.
    static const std::vector<KoPickerRow> none;
    static const std::vector<KoPickerRow> t2xx = Table2xx();
    static const std::vector<KoPickerRow> t3xx = Table3xx();
    static const std::vector<KoPickerRow> t750 = Table750();
    switch (family) {
        case KoFamily::F2xx:
            return t2xx;
        case KoFamily::F3xx:
            return t3xx;
        case KoFamily::F750:
            return t750;
        default:
            return none;
    }
}

std::optional<KoPickerRow> PickerLookup(KoFamily family, int tag) {
    for (const KoPickerRow& row : PickerTable(family)) {
        // A linear scan of the family's table; the matching row is returned by value.
        if (row.tag == tag) return row;
    }
    return std::nullopt;
}

std::vector<std::string> KeyChoices(KoFamily family) {
    switch (family) {
        case KoFamily::F2xx:
            // These names are written out here rather than read from PickerTable, so the two must
            // be kept in step by hand.
            return Names({"KEY_SHIFT", "KEY_ENTER", "KEY_DOT"}, {{"KEY_N", 10}, {"KEY_F", 5}}, {});
        case KoFamily::F3xx:
            return Names({"KEY_SHIFT", "KEY_ALT", "KEY_ENTER", "KEY_DOT"},
                         {{"KEY_N", 10}, {"KEY_F", 10}, {"KEY_SO", 3}},
                         {"KEY_CLR", "KEY_PLUS", "KEY_MINUS", "KEY_TOP", "KEY_BOT", "KEY_INFO", "KEY_CUP",
                          "KEY_CDN", "KEY_CLE", "KEY_CRI"});
        case KoFamily::F750:
            return Names({"KEY_SHIFT", "KEY_ALT", "KEY_MBLEFT", "KEY_MBRIGHT", "KEY_ENTER", "KEY_DOT"},
                         {{"KEY_N", 10}, {"KEY_F", 16}, {"KEY_S", 10}},
                         {"KEY_CLR", "KEY_PLUS", "KEY_MINUS", "KEY_TOP", "KEY_BOT", "KEY_INFO", "KEY_CUP",
                          "KEY_CDN", "KEY_CLE", "KEY_CRI"});
        default:
            return {};
    }
}

std::vector<std::string> LedChoices(KoFamily family) {
    switch (family) {
        case KoFamily::F3xx:
            // 2xx has no LEDs and falls to the empty default.
            return Names({"LED_AL"}, {{"LED_F", 10}}, {});
        case KoFamily::F750:
            return Names({}, {{"LED_F", 16}, {"LED_S", 10}},
                         {"LED_AL", "LED_QST", "LED_COM", "LED_RUN", "LED_MSG", "LED_CUP", "LED_CDN",
                          "LED_CLE", "LED_CRI", "LED_SHIFT", "LED_ALT", "LED_MINUS", "LED_PLUS"});
        default:
            return {};
    }
}

bool KoPicker::Click(int tag) {
    const std::optional<KoPickerRow> row = PickerLookup(family_, tag);
    // An unknown tag, such as that of a frame, legend or logo, leaves key_ and led_ unchanged and
    // returns false.
    if (!row) return false;
    key_ = row->key;
    // For a key-only row, led_ becomes empty; for an LED-only row such as the alarm LED, key_
    // becomes empty.
    led_ = row->led;
    return true;
}

// Unlike the tables, a face layout is built afresh on every call.
KoFaceLayout PickerLayout(KoFamily family) {
    switch (family) {
        case KoFamily::F2xx:
            return Face2xx();
        case KoFamily::F3xx:
            return Face3xx();
        case KoFamily::F750:
            return Face750();
        default:
            return {};
    }
}

}  // namespace KoSrcEdt
