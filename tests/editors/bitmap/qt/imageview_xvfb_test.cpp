// The image view on a real X server (a private Xvfb display, through
// scripts/with-xvfb): a picture with figures, a region whose pixels were
// moved, the grid at 800% and the pan window. Screenshots of the view and
// the pan window are kept in the build's artefacts folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <string>

#include "editors/bitmap/qt/kobmpimageview.h"
#include "editors/bitmap/qt/kobmppanwindow.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/screenshots.h"

namespace {

using namespace KoBmpEdt;

std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

// Whether the image holds a pixel of exactly this colour.
bool Holds(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

class Host : public KoImageViewHost {
public:
    KoToolSettings Tools() const override { return tools; }
    uint32_t ForegroundColor() const override { return 0x0000FF; }
    uint32_t BackgroundColor() const override { return 0x00A000; }
    std::string Caption() const override { return "picture.bmp"; }
    KoToolSettings tools{kToolRectangle, 1, 2, 4};
};

void Drag(QWidget* target, QPoint from, QPoint to) {
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QTest::mouseMove(target, to);
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
}

TEST(ImageViewOnX, FiguresRegionGridAndPanWindow) {
    kotest::QtAppOn("xcb");
    Host host;
    KoImage image;
    ASSERT_TRUE(image.Create(240, 126, 24, 0xFFFFFF));
    KoImageView view(&host);
    view.resize(500, 400);
    view.setWindowTitle("Image view");
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.SetImage(&image);
    // A rectangle with a forward-diagonal hatch, an ellipse and a line at 200%.
    view.SetZoom(200);
    view.ScrollToPixel(0, 0);
    Drag(view.viewport(), QPoint(10, 10), QPoint(90, 70));
    host.tools.tool = kToolEllipse;
    host.tools.fillStyle = 0;
    Drag(view.viewport(), QPoint(100, 20), QPoint(180, 80));
    host.tools.tool = kToolLine;
    Drag(view.viewport(), QPoint(10, 100), QPoint(200, 140));
    // A region over part of the ellipse, moved to the right.
    host.tools.tool = kToolRegion;
    Drag(view.viewport(), QPoint(100, 20), QPoint(140, 60));
    Drag(view.viewport(), QPoint(120, 40), QPoint(260, 60));
    ASSERT_TRUE(view.RegionMoved());
    view.SetPanWindow(true);
    QTest::qWait(100);
    const QImage shown = view.grab().toImage();
    ASSERT_TRUE(shown.save(QString::fromStdString(Artefact("bitmap-view-200.png"))));
    EXPECT_TRUE(Holds(shown, QColor(255, 0, 0)));
    const QImage pan = view.PanWindow()->grab().toImage();
    ASSERT_TRUE(pan.save(QString::fromStdString(Artefact("bitmap-panwindow.png"))));
    EXPECT_EQ(pan.size(), QSize(150, 79));
    EXPECT_TRUE(Holds(pan, QColor(0, 0, 255)));
    // At 800% with the grid.
    view.SetZoom(800);
    view.ScrollToPixel(0, 0);
    QTest::qWait(50);
    const QImage zoomed = view.grab().toImage();
    ASSERT_TRUE(zoomed.save(QString::fromStdString(Artefact("bitmap-view-800.png"))));
    EXPECT_TRUE(Holds(zoomed, QColor(127, 127, 127)));
}

}  // namespace
