// The bitmap editor's main window offscreen: the menu table and the texts,
// the document and no-document states, the command interface, Open, Save,
// Save As, Close and Close All, recent files and printing.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <set>

#include "components/qt/komrulist.h"
#include "components/qt/kopalette.h"
#include "components/qt/koqtstring.h"
#include "tests/editors/bitmap/qt/bmpedtest.h"

namespace bmpedtest {

bool WindowTest::PreparePrinter(QPrinter& printer) {
    if (pdf.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
}

std::vector<std::string> WindowTest::VisibleMenus() const {
    std::vector<std::string> shown;
    for (const KoBmpEdt::KoBmpMenuRow& row : KoBmpEdt::MainMenuTable())
        if (!row.parent && window->Item(row.name)->isVisible()) shown.push_back(row.name);
    return shown;
}

}  // namespace bmpedtest

namespace {

using namespace KoBmpEdt;
using bmpedtest::BoxCapture;
using bmpedtest::WindowTest;

const std::vector<std::string> kFileAndHelp{"MainMenuFile", "MainMenuHelp"};

int CountPdfPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    int pages = 0;
    for (size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
        if (text.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

TEST_F(WindowTest, EveryItemOfTheTableWithItsText) {
    std::set<std::string> names;
    for (const KoBmpMenuRow& row : MainMenuTable()) {
        if (!row.name) continue;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        QAction* item = window->Item(row.name);
        ASSERT_NE(item, nullptr) << row.name;
        const std::string expected = row.text ? BitmapText(row.text) : row.design;
        EXPECT_EQ(item->text().toStdString(), KoToQString(expected).toStdString()) << row.name;
    }
    EXPECT_EQ(window->Item("ToolRegion")->text(), QStringLiteral("&Options"));
    EXPECT_EQ(window->Item("MainMenuRegionTyp")->text(), QStringLiteral("&Region"));
    EXPECT_EQ(window->Label(2)->text(), QStringLiteral("Pattern: "));
    EXPECT_EQ(window->ComboBoxFillStyle()->count(), 8);
    EXPECT_EQ(window->Button("ToolButtonNew")->text(), QStringLiteral("New..."));
    EXPECT_EQ(window->Button("ToolButtonRegion")->toolTip(), QStringLiteral("Select Region"));
    // The starting state: pencil, line width 1, no pattern, rectangle region, zoom 1:1.
    for (const char* name :
         {"ToolPencil", "PenWidth1", "FillStyleClear", "RegionRectangle", "MainMenuZoomNormal"})
        EXPECT_TRUE(window->Item(name)->isChecked()) << name;
    EXPECT_TRUE(window->Item("MainMenuEditAssist")->isVisible());
    EXPECT_FALSE(window->Item("MainMenuEditAssist")->isEnabled());
    EXPECT_FALSE(window->Item("ToolRubber")->isVisible());
}

TEST_F(WindowTest, DocumentAndNoDocumentStates) {
    EXPECT_EQ(VisibleMenus(), kFileAndHelp);
    for (const char* b : {"ToolButtonSave", "ToolButtonPrint", "ToolButtonCopy", "ToolButtonPaste"})
        EXPECT_FALSE(window->Button(b)->isEnabled()) << b;
    EXPECT_TRUE(window->Button("ToolButtonOpen")->isEnabled());
    EXPECT_FALSE(window->ToolBar()->isVisible());
    EXPECT_FALSE(window->SelectToolBar()->isVisible());
    TPaintWindow* w = NewBitmap(1);
    EXPECT_EQ(VisibleMenus().size(), 8u);
    for (const char* b : {"ToolButtonSave", "ToolButtonPrint", "ToolButtonCopy", "ToolButtonPaste"})
        EXPECT_TRUE(window->Button(b)->isEnabled()) << b;
    EXPECT_TRUE(window->ToolBar()->isVisible());
    EXPECT_TRUE(window->SelectToolBar()->isVisible());
    // A 1-bit bitmap: black and white in the palette bar.
    EXPECT_EQ(window->Palette()->GetNumPaletteEntries(), 2);
    NewBitmap(8);
    EXPECT_EQ(window->Palette()->GetNumPaletteEntries(), 32);
    window->MainTabControl()->setCurrentWidget(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Palette()->GetNumPaletteEntries(), 2);
    window->MainMenuFileCloseAllClick(0);
    EXPECT_EQ(window->PaintWindowCount(), 0);
    EXPECT_EQ(VisibleMenus(), kFileAndHelp);
    EXPECT_FALSE(window->ToolBar()->isVisible());
}

}  // namespace
