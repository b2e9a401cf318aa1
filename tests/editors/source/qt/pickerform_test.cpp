// The keypad picker forms offscreen: clicks on their keys and LEDs, and a
// form closed without a click.
#include "editors/source/qt/kosrcpickerform.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/components/qt/qtapp.h"
#include "tests/editors/source/qt/srcqttest.h"

namespace {

using namespace KoSrcEdt;

// Fixture for the picker form tests; it keeps no state, and each test builds its own forms.
class PickerFormTest : public ::testing::Test {
protected:
    // Runs before every test, so every form below is built after both application helpers have
    // run.
    void SetUp() override {
        kotest::QtApp();
        srcqttest::PrepareApplication();
    }
};

// The form's buttons of one kind, from left to right (then top to bottom).
std::vector<QAbstractButton*> Buttons(const TPickerForm& form, KoFaceKind kind, int tag) {
    std::vector<QAbstractButton*> found;
    // Element returns null once nth passes the last matching button, which ends the loop; six
    // buttons tagged 32771 give nth 0 to 5 and stop at 6.
    for (int nth = 0; QAbstractButton* b = form.Element(kind, tag, nth); ++nth)
        found.push_back(b);
    return found;
}

TEST_F(PickerFormTest, ThreeXxAlarmLedsAndTheLedOnF3) {
    {
        TPickerForm form(KoFamily::F3xx, "KEY_F1", "");
        EXPECT_EQ(Buttons(form, KoFaceKind::RedLed, 32771).size(), 6u);
    }
    for (int i = 0; i < 6; ++i) {
        TPickerForm form(KoFamily::F3xx, "KEY_F1", "");
        form.show();
        QAbstractButton* led = form.Element(KoFaceKind::RedLed, 32771, i);
        ASSERT_NE(led, nullptr);
        EXPECT_EQ(led->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(led, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.KeyName(), "");
        EXPECT_EQ(form.LedName(), "LED_AL");
    }
    // With empty presets, clicking the green LED tagged 130 sets both a key name and an LED name.
    TPickerForm form(KoFamily::F3xx, "", "");
    form.show();
    QTest::mouseClick(form.Element(KoFaceKind::GreenLed, 130), Qt::LeftButton);
    EXPECT_EQ(form.KeyName(), "KEY_F3");
    EXPECT_EQ(form.LedName(), "LED_F3");
}

TEST_F(PickerFormTest, SevenFiftyStatusLedsFromLeftToRight) {
    std::vector<std::string> names;
    // Each pass clicks the i-th status LED from the left on a new form, so i = 0 should give
    // LED_QST.
    for (int i = 0; i < 4; ++i) {
        TPickerForm form(KoFamily::F750, "", "LED_F1");
        form.show();
        EXPECT_EQ(form.windowTitle(), "VELTRA 750");
        std::vector<QAbstractButton*> status;
        // Status LEDs are found by their koTag property, 32774 to 32777, rather than through
        // Element.
        for (QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
            const int tag = b->property("koTag").toInt();
            if (tag >= 32774 && tag <= 32777) status.push_back(b);
        }
        ASSERT_EQ(status.size(), 4u);
        // findChildren gives no screen order, so sorting by x puts index 0 at the leftmost LED.
        std::sort(status.begin(), status.end(),
                  [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
        QTest::mouseClick(status[static_cast<size_t>(i)], Qt::LeftButton);
        names.push_back(form.LedName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LED_QST", "LED_COM", "LED_RUN", "LED_MSG"}));
}

TEST_F(PickerFormTest, KeysCarryTheirTags) {
    TPickerForm form(KoFamily::F750, "KEY_F1", "");
    form.show();
    EXPECT_EQ(form.cursor().shape(), Qt::ForbiddenCursor);
    QAbstractButton* s10 = form.Element(KoFaceKind::Key, 153);
    ASSERT_NE(s10, nullptr);
    EXPECT_EQ(s10->text(), "S10");
    QTest::mouseClick(s10, Qt::LeftButton);
    EXPECT_EQ(form.KeyName(), "KEY_S10");
    EXPECT_EQ(form.LedName(), "LED_S10");
    // The 2xx form has no LED to click, and its keys name no LED.
    TPickerForm small(KoFamily::F2xx, "", "LED_F1");
    EXPECT_TRUE(Buttons(small, KoFaceKind::GreenLed, 128).empty());
    small.show();
    QTest::mouseClick(small.Element(KoFaceKind::Key, 133), Qt::LeftButton);
    EXPECT_EQ(small.LedName(), "");
    EXPECT_EQ(small.KeyName(), "KEY_SHIFT");
}

TEST_F(PickerFormTest, ClosingWithoutAClickKeepsThePreset) {
    // AnswerNextDialog acts on the next dialog shown; rejecting it makes PickKeyName return its
    // preset unchanged.
    srcqttest::AnswerNextDialog([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(PickKeyName(KoFamily::F3xx, "KEY_F7"), "KEY_F7");
    srcqttest::AnswerNextDialog([](QDialog* dialog) {
        auto* form = static_cast<TPickerForm*>(dialog);
        QTest::mouseClick(form->Element(KoFaceKind::RedLed, 32771), Qt::LeftButton);
    });
    // A red LED clicked while picking a key gives an empty key name rather than the preset.
    EXPECT_EQ(PickKeyName(KoFamily::F750, "KEY_F7"), "");  // an alarm LED for a key
    srcqttest::AnswerNextDialog([](QDialog* dialog) {
        auto* form = static_cast<TPickerForm*>(dialog);
        QTest::mouseClick(form->Element(KoFaceKind::GreenLed, 185), Qt::LeftButton);
    });
    EXPECT_EQ(PickLedName(KoFamily::F750, "LED_F1"), "LED_CUP");
    // With KoFamily::None and no answer queued, the preset LED_F1 comes back as it is.
    EXPECT_EQ(PickLedName(KoFamily::None, "LED_F1"), "LED_F1");
}

}  // namespace
