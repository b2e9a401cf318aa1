// The variable page's lower pages on a real X server (a private Xvfb
// display, through scripts/with-xvfb): each page is shown as a window over
// the fixture project and a screenshot of it is kept in the build's
// artefacts folder.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <fstream>

#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/qt/kobmpedt.h"
#include "editors/variables/qt/kocoloredt.h"
#include "editors/variables/qt/kotxtedt.h"
#include "tests/editors/common/qt/screenshots.h"
#include "tests/editors/variables/qt/varedtest.h"

namespace {

using namespace KoVarEdt;

// Stands in for the page's host: it hands every page the variable last stored by AddVariable and
// ignores reload requests, so a lower page can be built and shown without the variable page around
// it.
class FakeHost : public KoVarPageHost {
public:
    KoVariable* HostVariable() const override { return variable; }
    void PostReloadRows() override {}
    KoVariable* variable = nullptr;
};

// Puts the file into the artefacts folder the build passes in as KO_ARTEFACTS, so a screenshot
// survives the test run.
std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

// Compares only the red, green and blue bytes, so a grabbed pixel matches whatever its alpha byte
// holds; for example 0xFF0000FF and 0x000000FF both reduce to 0x0000FF and count as blue.
int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

class LowerPagesOnX : public varedtest::WindowTest {
protected:
    // The Qt application has to run on the xcb platform before the base SetUp builds the window;
    // the fixture's kvf is then processed as a command line, so the document has tables to add to.
    void SetUp() override {
        kotest::QtAppOn("xcb");
        WindowTest::SetUp();
        Process({project.Kvf()});
    }
    KoVarDocument& Doc() { return window->Document(); }
    // The variable table takes ownership of the new variable, and its parameters are loaded on the
    // stored copy. The host is pointed at that copy, so a page has to be made after this call to
    // see it.
    KoVariable* AddVariable(KOVARTYPE type, const std::string& name) {
        auto variable = std::make_unique<KoVariable>();
        variable->SetType(type);
        variable->SetName(name);
        KoVariable* added = Doc().GetVariableTable().AddVariable(std::move(variable));
        added->LoadParams();
        host.variable = added;
        return added;
    }
    // Shows the page as a window and grabs it from the X server.
    QImage Shot(QWidget* page, const std::string& name) {
        // The page gets a fixed size before it is shown. The extra 200 ms after exposure lets
        // painting finish before the grab.
        page->resize(560, 320);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page));
        QTest::qWait(200);
        // Grabbing by window id reads back what the X server shows, not an offscreen render of the
        // widget.
        const QImage shot = page->screen()->grabWindow(page->winId()).toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(QString::fromStdString(Artefact(name))));
        return shot;
    }
    FakeHost host;
};

TEST_F(LowerPagesOnX, TextListPage) {
    KoTextList* list = Doc().GetTextTable().CreateList(-1, "Modes");
    ASSERT_NE(list, nullptr);
    for (const auto& [id, text] :
         {std::pair<int, const char*>{1, "Manual"}, {2, "Automatic"}, {10, "Service"}})
        list->SetText(id, text);
    AddVariable(0x9, "Mode");
    std::unique_ptr<TVarLowerPage> page(
        MakeTextLowerPage(window.get(), &host, "Modes", list->GetId(), nullptr));
    ASSERT_NE(page, nullptr);
    auto* text = static_cast<TFormTxtEdt*>(page.get());
    // A row is selected before the grab, so the picture shows a selection as well as the list.
    text->SelectRow(1);
    const QImage shot = Shot(page.get(), "lowerpage-text.png");
    EXPECT_GT(shot.width(), 100);
}

TEST_F(LowerPagesOnX, BitmapPage) {
    // The definition, font-list and bitmap files are written into the project folder before the
    // page is made.
    std::ofstream(project.dir / "plant.def") << "[Define]\n__TERMINAL__=310\n[Font]\nSmall=2\n";
    std::ofstream(project.dir / "plant.kft") << "[Files]\nsmall.kff=Small\n";
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(project.dir / "small.bmp"), "BMP"));
    AddVariable(0x10009, "Lamp");
    KoTextList* list = Doc().GetTextTable().CreateList(-1, "Lamps");
    ASSERT_NE(list, nullptr);
    list->SetText(0, ".");
    list->SetText(1, "/");
    std::unique_ptr<TVarLowerPage> page(
        MakeBitmapLowerPage(window.get(), &host, "Lamps", list->GetId(), 2, "Small", nullptr));
    ASSERT_NE(page, nullptr);
    const QImage shot = Shot(page.get(), "lowerpage-bitmap.png");
    // The source picture holds 64 × 32 = 2048 blue pixels, so even a reduced copy beside the list
    // passes the threshold of 100.
    EXPECT_GT(Count(shot, qRgb(0, 0, 255)), 100) << "no picture beside the list";
}

TEST_F(LowerPagesOnX, ColourPage) {
    // The palette file is in place before MakeColorLowerPage runs.
    std::ofstream(project.dir / "plant.kpf")
        << "[Palette1]\nSize=4\nEntry0=0\nEntry1=16777215\nEntry2=255\nEntry3=16776960\n";
    KoVariable* variable = AddVariable(0x4, "Pump");
    variable->SetColoring(true);
    variable->GetColorTable()->SetRange(1, 10);
    variable->GetColorTable()->SetTxtColor(1, 2);
    variable->GetColorTable()->SetBkgndColor(1, 3);
    std::unique_ptr<TVarLowerPage> page(MakeColorLowerPage(window.get(), &host, variable, nullptr));
    ASSERT_NE(page, nullptr);
    const QImage shot = Shot(page.get(), "lowerpage-color.png");
    // Each arrow colour needs more than 20 matching pixels, so a few stray pixels of that colour
    // would not count as an arrow.
    EXPECT_GT(Count(shot, qRgb(0, 255, 0)), 20) << "no lime arrow";
    EXPECT_GT(Count(shot, qRgb(255, 0, 0)), 20) << "no red arrow";
}

}  // namespace
