/*
 * Tests the source editor's key and LED pickers. FamilyOfTerminal maps a terminal number to a
 * family. PickerLayout gives that family's face of elements, and PickerTable and PickerLookup map
 * an element's tag to key and LED names. A KoPicker built with preset names takes a Click on a tag
 * and reports the Key and Led it then holds. The face is checked against the table in both
 * directions, and the sorted choice lists are checked against the names the table holds.
 */
#include "editors/source/model/kosrcpickers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace KoSrcEdt;

// The tags of the face's elements of a kind, left to right.
std::vector<int> TagsOf(const KoFaceLayout& face, KoFaceKind kind) {
    // Pointers into face.elements are collected, so the sort moves no elements; the pointers stay
    // valid because face outlives this call.
    std::vector<const KoFaceElement*> found;
    for (const KoFaceElement& e : face.elements) {
        if (e.kind == kind) found.push_back(&e);
    }
    // stable_sort keeps elements of equal x in their order in face.elements, so two elements
    // stacked in one column always give the same tag order.
    std::stable_sort(found.begin(), found.end(),
                     [](const KoFaceElement* a, const KoFaceElement* b) { return a->x < b->x; });
    std::vector<int> tags;
    for (const KoFaceElement* e : found)
        tags.push_back(e->tag);
    return tags;
}

// What a picker asked for a key (or an LED) gives after a click on `tag`.
std::string PickKey(KoFamily family, int tag, const std::string& preset = "KEY_F1") {
    // Only the key preset is filled. The result is whatever Key() holds after the click: a tag in
    // no row leaves the preset, and an LED tag clears it.
    KoPicker picker(family, preset, "");
    picker.Click(tag);
    return picker.Key();
}
// Mirror of PickKey with only the LED preset filled. A tag with no LED name, such as any tag on
// 2xx, reads back as an empty string.
std::string PickLed(KoFamily family, int tag, const std::string& preset = "LED_F1") {
    KoPicker picker(family, "", preset);
    picker.Click(tag);
    return picker.Led();
}

TEST(SourcePickers, Families) {
    // 200 and 210 both give F2xx, and 300 and 310 give F3xx; 220 and -1 give None. A None family
    // has an empty table and no key choices.
    EXPECT_EQ(FamilyOfTerminal(200), KoFamily::F2xx);
    EXPECT_EQ(FamilyOfTerminal(210), KoFamily::F2xx);
    EXPECT_EQ(FamilyOfTerminal(300), KoFamily::F3xx);
    EXPECT_EQ(FamilyOfTerminal(310), KoFamily::F3xx);
    EXPECT_EQ(FamilyOfTerminal(750), KoFamily::F750);
    EXPECT_EQ(FamilyOfTerminal(-1), KoFamily::None);
    EXPECT_EQ(FamilyOfTerminal(220), KoFamily::None);
    EXPECT_TRUE(PickerTable(KoFamily::None).empty());
    EXPECT_TRUE(KeyChoices(KoFamily::None).empty());
}

TEST(SourcePickers, ThreeXxAlarmLedsAndFunctionLeds) {
    const KoFaceLayout face = PickerLayout(KoFamily::F3xx);
    const std::vector<int> alarms = TagsOf(face, KoFaceKind::RedLed);
    // Six red elements on the F3xx face; a click on any of them names LED_AL and clears the KEY_F1
    // preset.
    ASSERT_EQ(alarms.size(), 6u);
    for (int tag : alarms) {
        KoPicker picker(KoFamily::F3xx, "KEY_F1", "");
        EXPECT_TRUE(picker.Click(tag));
        EXPECT_EQ(picker.Key(), "");
        EXPECT_EQ(picker.Led(), "LED_AL");
    }
    // The LED on F3 names the F3 key too.
    const KoFaceElement* f3Led = nullptr;
    for (const KoFaceElement& e : face.elements) {
        if (e.kind == KoFaceKind::GreenLed && e.tag == 130) f3Led = &e;
    }
    // The green LED tagged 130 must exist; asserting first keeps the dereference below from
    // running on null.
    ASSERT_NE(f3Led, nullptr);
    KoPicker picker(KoFamily::F3xx, "", "");
    EXPECT_TRUE(picker.Click(f3Led->tag));
    // One click fills both names, so this LED's row carries a key as well as an LED.
    EXPECT_EQ(picker.Key(), "KEY_F3");
    EXPECT_EQ(picker.Led(), "LED_F3");
    EXPECT_EQ(TagsOf(face, KoFaceKind::GreenLed).size(), 10u);
}

TEST(SourcePickers, SevenFiftyStatusLedsFromLeftToRight) {
    const KoFaceLayout face = PickerLayout(KoFamily::F750);
    EXPECT_EQ(face.caption, "VELTRA 750");
    EXPECT_FALSE(face.toolWindow);
    std::vector<std::string> status;
    for (int tag : TagsOf(face, KoFaceKind::RedLed)) {
        // The red elements total ten and four names remain once 32771 is dropped, so six red
        // elements share tag 32771; the remaining four, read left to right, give the status names.
        if (tag != 32771) status.push_back(PickLed(KoFamily::F750, tag));
    }
    EXPECT_EQ(status, (std::vector<std::string>{"LED_QST", "LED_COM", "LED_RUN", "LED_MSG"}));
    EXPECT_EQ(TagsOf(face, KoFaceKind::RedLed).size(), 10u);
}

TEST(SourcePickers, PickedNamesOfTheKindAsked) {
    EXPECT_EQ(PickKey(KoFamily::F3xx, 32771), "");  // an alarm LED for a key
    EXPECT_EQ(PickKey(KoFamily::F750, 32771), "");
    EXPECT_EQ(PickLed(KoFamily::F2xx, 128), "");  // no LEDs on 2xx
    // Tag 199 names KEY_TOP on F3xx but KEY_INFO on F750, so a tag is looked up per family.
    EXPECT_EQ(PickKey(KoFamily::F2xx, 57), "KEY_N9");
    EXPECT_EQ(PickKey(KoFamily::F3xx, 199), "KEY_TOP");
    EXPECT_EQ(PickKey(KoFamily::F750, 199), "KEY_INFO");
    EXPECT_EQ(PickKey(KoFamily::F750, 153), "KEY_S10");
    EXPECT_EQ(PickLed(KoFamily::F750, 143), "LED_F16");
    // A tag in no row picks nothing: the preset stays.
    KoPicker picker(KoFamily::F3xx, "KEY_F7", "LED_F7");
    // Click returns false for a tag in no row and changes neither name.
    EXPECT_FALSE(picker.Click(999));
    EXPECT_EQ(picker.Key(), "KEY_F7");
    EXPECT_EQ(picker.Led(), "LED_F7");
}

TEST(SourcePickers, ChoiceListsHoldEachNameOnceSorted) {
    struct Case {
        KoFamily family;
        size_t keys;
        size_t leds;
    };
    // Expected counts per family; F2xx offers no LEDs, matching the empty LED pick on that family.
    for (const Case& c :
         {Case{KoFamily::F2xx, 18, 0}, Case{KoFamily::F3xx, 37, 11}, Case{KoFamily::F750, 52, 39}}) {
        const std::vector<std::string> keys = KeyChoices(c.family);
        const std::vector<std::string> leds = LedChoices(c.family);
        EXPECT_EQ(keys.size(), c.keys);
        EXPECT_EQ(leds.size(), c.leds);
        // Both lists must come back sorted to be compared directly with the ordered std::set built
        // from the table.
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        EXPECT_TRUE(std::is_sorted(leds.begin(), leds.end()));
        // Every name a picker gives is offered, and the other way round.
        std::set<std::string> tableKeys, tableLeds;
        for (const KoPickerRow& row : PickerTable(c.family)) {
            // Empty names are skipped, so an LED-only row adds nothing to tableKeys, and the set
            // keeps one copy of a name shared by several rows.
            if (!row.key.empty()) tableKeys.insert(row.key);
            if (!row.led.empty()) tableLeds.insert(row.led);
        }
        EXPECT_EQ(std::vector<std::string>(tableKeys.begin(), tableKeys.end()), keys);
        EXPECT_EQ(std::vector<std::string>(tableLeds.begin(), tableLeds.end()), leds);
    }
}

TEST(SourcePickers, EveryClickableElementIsInItsTableAndEveryKeyHasAButton) {
    for (KoFamily family : {KoFamily::F2xx, KoFamily::F3xx, KoFamily::F750}) {
        const KoFaceLayout face = PickerLayout(family);
        std::set<int> keyTags;
        for (const KoFaceElement& e : face.elements) {
            // Only keys and green and red LEDs must resolve through PickerLookup; other element
            // kinds are skipped.
            const bool clickable =
                e.kind == KoFaceKind::Key || e.kind == KoFaceKind::GreenLed || e.kind == KoFaceKind::RedLed;
            if (!clickable) continue;
            EXPECT_TRUE(PickerLookup(family, e.tag).has_value()) << face.caption << " tag " << e.tag;
            if (e.kind == KoFaceKind::Key) keyTags.insert(e.tag);
        }
        for (const KoPickerRow& row : PickerTable(family)) {
            if (!row.key.empty()) {
                // Each row naming a key needs a Key element with its tag, so no key name is
                // offered without a button.
                EXPECT_TRUE(keyTags.count(row.tag)) << face.caption << " " << row.key;
            }
        }
        for (const KoFaceElement& e : face.elements) {
            // Every element, clickable or not, must lie inside the face's width and height.
            EXPECT_GE(e.x, 0);
            EXPECT_GE(e.y, 0);
            EXPECT_LE(e.x + e.width, face.width) << face.caption << " " << e.caption;
            EXPECT_LE(e.y + e.height, face.height) << face.caption << " " << e.caption;
        }
    }
}

}  // namespace
