// The image commands' dialogs over a small bitmap, offscreen: texts from the
// string table, the controls' first values, the live preview and the values
// read back; TDlgTrim and TDlgSize keep a field whose text is no number.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "components/qt/koabout.h"
#include "editors/bitmap/model/koimagecommands.h"
#include "editors/bitmap/qt/kobmpabout.h"
#include "editors/bitmap/qt/kobmpimagedialogs.h"
#include "editors/bitmap/qt/kobmptrimsize.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/bitmap/qt/dialogstrings.h"

namespace {

using namespace KoBmpEdt;

class ImageDialogsTest : public ::testing::Test {
protected:
    // The strings are installed again for each test because the About test replaces the whole
    // table with three entries.
    void SetUp() override {
        kotest::QtApp();
        bmpdlgtest::InstallStrings();
        std::vector<uint32_t> colors;
        // Each pixel holds x in the low byte, y * 2 in the middle byte and 0x40 in the high byte.
        // For example, (3, 10) gives 0x401403; the brightness test reads the low byte as red.
        for (int y = 0; y < 126; ++y)
            for (int x = 0; x < 240; ++x)
                colors.push_back(static_cast<uint32_t>(x) | static_cast<uint32_t>(y * 2) << 8 | 0x400000);
        bitmap.AssignDirect(240, 126, 24, colors);
    }
    // The command is dereferenced without a check, so every item name passed here must exist.
    const KoImageCommand& Command(const char* item) { return *FindImageCommand(item); }
    KoImage bitmap;
};

TEST_F(ImageDialogsTest, EveryFamilyOpensWithItsTitleAndAPreview) {
    KoImageCommandRunner runner;
    for (const KoImageCommand& c : ImageCommands()) {
        // Starts from the runner's remembered values, with size and depth forced to match the
        // bitmap's.
        KoOpValues values = runner.Remembered(c);
        values.width = 240;
        values.height = 126;
        values.bits = 24;
        const std::unique_ptr<KoImageOpDialog> dialog = KoImageOpDialog::Create(c, bitmap, values);
        // A command whose titleId is 0 has no dialog, and Create gives nullptr for it.
        if (c.titleId == 0) {
            EXPECT_EQ(dialog, nullptr) << c.item;
            continue;
        }
        ASSERT_NE(dialog, nullptr) << c.item;
        // Opening renders exactly one preview.
        EXPECT_EQ(dialog->PreviewCount(), 1) << c.item;
        EXPECT_FALSE(dialog->Preview().isNull()) << c.item;
        // The preview fits its box.
        EXPECT_LE(dialog->Preview().width(), 400) << c.item;
        // Opening and confirming unchanged gives back the values it opened with.
        EXPECT_EQ(dialog->Values(), values) << c.item;
    }
}

TEST_F(ImageDialogsTest, BrightnessShowsItsTextsAndPreviewsEachValue) {
    KoOpValues values = FirstValues(Command("ImageBrightness"));
    KoValueDialog dialog(Command("ImageBrightness"), bitmap, values, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Change Brightness");
    EXPECT_EQ(dialog.ButtonOk()->text().toStdString(), "OK");
    EXPECT_EQ(dialog.Value()->minimum(), -100);
    EXPECT_EQ(dialog.Value()->maximum(), 100);
    const QImage before = dialog.Preview();
    // Each value change renders the preview again, so the count goes from 1 to 2.
    dialog.Value()->setValue(50);
    EXPECT_EQ(dialog.PreviewCount(), 2);
    EXPECT_NE(dialog.Preview(), before);
    // Preview pixel (0, 0): red 0 + 128.
    EXPECT_EQ(qRed(dialog.Preview().pixel(0, 0)), 128);
    EXPECT_EQ(dialog.Values().value, 50);
}

TEST_F(ImageDialogsTest, AngleSizeAndColorResolution) {
    KoOpValues values = FirstValues(Command("ImageRotateAnyAngle"));
    KoAngleDialog rotate(Command("ImageRotateAnyAngle"), bitmap, values, nullptr);
    EXPECT_EQ(rotate.windowTitle().toStdString(), "Rotate");
    EXPECT_EQ(rotate.Option()->text().toStdString(), "&Keep Original Size");
    // The angle is read back in hundredths of a degree: 12.34 becomes 1234.
    rotate.Angle()->setValue(12.34);
    rotate.Option()->setChecked(true);
    rotate.SetFill(0x00FF00);
    KoOpValues read = rotate.Values();
    EXPECT_EQ(read.angle, 1234);
    EXPECT_TRUE(read.keepSize);
    EXPECT_EQ(read.fill, 0x00FF00u);
    // The corners of the turned preview take the fill colour.
    EXPECT_EQ(rotate.Preview().pixel(0, 0) & 0xFFFFFF, 0x00FF00u);

    KoAngleDialog shear(Command("ImageShear"), bitmap, FirstValues(Command("ImageShear")), nullptr);
    EXPECT_EQ(shear.Option()->text().toStdString(), "&Horizontal");
    // The shear angle field stops at 45 degrees.
    EXPECT_EQ(shear.Angle()->maximum(), 45.0);
    shear.Option()->setChecked(false);
    EXPECT_FALSE(shear.Values().horizontal);

    values = KoOpValues();
    values.width = 240;
    values.height = 126;
    KoSizeDialog size(Command("ImageResize"), bitmap, values, nullptr);
    EXPECT_EQ(size.windowTitle().toStdString(), "Change Resolution (Stretch/Shorten)");
    size.KeepAspect()->setChecked(true);
    // With the aspect kept, the height follows the width: 126 * 120 / 240 = 63.
    size.Width()->setValue(120);
    EXPECT_EQ(size.Height()->value(), 63);
    size.KeepAspect()->setChecked(false);
    // Without the aspect, a height change leaves the width at 120.
    size.Height()->setValue(10);
    EXPECT_EQ(size.Width()->value(), 120);
    EXPECT_EQ(size.Values().height, 10);

    values = FirstValues(Command("ImageColorRes"));
    values.bits = 24;
    KoColorResDialog colors(Command("ImageColorRes"), bitmap, values, nullptr);
    EXPECT_EQ(colors.Bits()->currentText().toStdString(), "24-bit");
    // Dithering is disabled at 24 bits and becomes available once a lower depth is chosen.
    EXPECT_FALSE(colors.Dither()->isEnabled());
    EXPECT_EQ(colors.Dither()->count(), kDitherListSize);
    EXPECT_EQ(colors.Palette()->itemText(2).toStdString(), "System Palette");
    EXPECT_EQ(colors.Palette()->itemText(3).toStdString(), "Web Palette");
    colors.Bits()->setCurrentIndex(0);  // 1 bit
    EXPECT_TRUE(colors.Dither()->isEnabled());
    colors.Dither()->setCurrentIndex(2);
    colors.Palette()->setCurrentIndex(0);
    read = colors.Values();
    EXPECT_EQ(read.bits, 1);
    EXPECT_EQ(read.dither, 2);
    // The preview holds black and white only.
    const QImage preview = colors.Preview();
    // Every seventh pixel in each direction is checked.
    for (int y = 0; y < preview.height(); y += 7)
        for (int x = 0; x < preview.width(); x += 7) {
            const QRgb p = preview.pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << x << "," << y;
        }

    KoDirectionDialog laplace(Command("ImageLaplace"), bitmap, KoOpValues(), nullptr);
    ASSERT_EQ(laplace.Direction()->count(), 8);
    EXPECT_EQ(laplace.Direction()->itemText(0).toStdString(), "Diagonal");
    EXPECT_EQ(laplace.Direction()->itemText(7).toStdString(), "Filter 3");
    laplace.Direction()->setCurrentIndex(6);
    EXPECT_EQ(laplace.Values().direction, 6);
}

TEST_F(ImageDialogsTest, TrimAndSizeKeepAFieldThatIsNoNumber) {
    TDlgTrim trim;
    EXPECT_EQ(trim.windowTitle().toStdString(), "Trim");
    trim.Width = 240;
    trim.Height = 126;
    trim.show();
    EXPECT_EQ(trim.EditLeft()->text().toStdString(), "0");
    EXPECT_EQ(trim.EditWidth()->text().toStdString(), "240");
    EXPECT_EQ(trim.EditHeight()->text().toStdString(), "126");
    trim.EditLeft()->setText("10");
    // " 5 " is read as 5, with the spaces ignored. "x" is no number, so Width keeps its 240.
    trim.EditTop()->setText(" 5 ");
    trim.EditWidth()->setText("x");
    trim.EditHeight()->setText("50");
    trim.ButtonOk()->click();
    EXPECT_EQ(trim.result(), QDialog::Accepted);
    EXPECT_EQ(trim.Left, 10);
    EXPECT_EQ(trim.Top, 5);
    EXPECT_EQ(trim.Width, 240);
    EXPECT_EQ(trim.Height, 50);

    TDlgSize size;
    EXPECT_EQ(size.windowTitle().toStdString(), "Change Size");
    size.Width = 240;
    size.Height = 126;
    size.show();
    size.EditWidth()->setText("300");
    size.EditHeight()->setText("1e3");
    // Cancel leaves Width at 240, and showing the dialog again fills the field from that value.
    size.ButtonCancel()->click();
    EXPECT_EQ(size.result(), QDialog::Rejected);
    EXPECT_EQ(size.Width, 240);
    size.show();
    EXPECT_EQ(size.EditWidth()->text().toStdString(), "240");
    size.EditWidth()->setText("300");
    size.EditHeight()->setText("1e3");
    // On OK, "1e3" is not taken as a number, so Height keeps 126 while Width takes 300.
    size.ButtonOk()->click();
    EXPECT_EQ(size.Width, 300);
    EXPECT_EQ(size.Height, 126);
}

TEST_F(ImageDialogsTest, AboutShowsTheDescriptionVersionAndAddresses) {
    Kovra::ResSetStringTable({{681, "KOVRA Bitmap Editor"}, {682, "support address"}, {683, "web address"}});
    // The kit's one version, whatever the application says of itself.
    QCoreApplication::setApplicationVersion("1.2.3");
    ASSERT_FALSE(Kovra::KoKitVersion().isEmpty());
    EXPECT_EQ(AboutText().toStdString(), "KOVRA Bitmap Editor\nVersion " +
                                             Kovra::KoKitVersion().toStdString() +
                                             "\nsupport address\nweb address");
    QCoreApplication::setApplicationVersion("");
}

}  // namespace
