// On a real X server: the rotate and colour-resolution dialogs over a test
// picture, their screenshots kept as artefacts (kobmpedt-rotate.png,
// kobmpedt-colors.png).
#include <gtest/gtest.h>

#include <QDir>
#include <QScreen>
#include <QTest>
#include <chrono>

#include "editors/bitmap/model/koimagecommands.h"
#include "editors/bitmap/qt/kobmpimagedialogs.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/bitmap/qt/dialogstrings.h"
#include "tests/editors/common/qt/screenshots.h"

namespace {

using namespace KoBmpEdt;
using namespace std::chrono_literals;

std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

// A 240 x 126 card with x in the low byte, y * 2 in the middle and (x + y) % 256 in the high byte,
// so all three channels vary across the picture.
KoImage TestCard() {
    std::vector<uint32_t> colors;
    for (int y = 0; y < 126; ++y)
        for (int x = 0; x < 240; ++x)
            colors.push_back(static_cast<uint32_t>(x) | static_cast<uint32_t>(y * 2) << 8 |
                             static_cast<uint32_t>((x + y) % 256) << 16);
    KoImage image;
    image.AssignDirect(240, 126, 24, colors);
    return image;
}

// Shows the dialog and keeps its screenshot once the preview is on screen.
void Shoot(KoImageOpDialog& dialog, const std::string& name) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QImage shot;
    // Grabs every 50 ms for up to 20 s until a non-null shot at least as wide as the dialog
    // arrives. After the deadline, the last grab is asserted and saved as it is.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
        QTest::qWait(50);
        shot = dialog.screen()->grabWindow(dialog.winId()).toImage();
        if (!shot.isNull() && shot.width() >= dialog.width()) break;
    }
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact(name))));
    dialog.close();
}

TEST(ImageDialogsXvfbTest, RotateAndColorResolution) {
    kotest::QtAppOn("xcb");
    bmpdlgtest::InstallStrings();
    const KoImage card = TestCard();
    KoOpValues values = FirstValues(*FindImageCommand("ImageRotateAnyAngle"));
    // 3000 is 30 degrees on the hundredths scale the angle field reads back, the scale on which
    // 12.34 gives 1234 in the offscreen test.
    values.angle = 3000;
    KoAngleDialog rotate(*FindImageCommand("ImageRotateAnyAngle"), card, values, nullptr);
    rotate.SetFill(0x0000FF);
    Shoot(rotate, "kobmpedt-rotate.png");

    values = FirstValues(*FindImageCommand("ImageColorRes"));
    // At 4 bits dithering is available, so dither method 2 takes effect in the preview.
    values.bits = 4;
    values.dither = 2;
    KoColorResDialog colors(*FindImageCommand("ImageColorRes"), card, values, nullptr);
    Shoot(colors, "kobmpedt-colors.png");
}

}  // namespace
