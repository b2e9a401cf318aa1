// The Find dialog, the print dialogs, the text printer and the print
// command, offscreen: the dialogs' settings, the progress dialog's
// modality and Cancel, the re-entry guard, and the fixture project printed
// to PDF (rendered to PNG when pdftoppm is there).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/qt/kovarprintcommand.h"
#include "editors/variables/qt/kovarprintdialogs.h"
#include "editors/variables/qt/kovarsearchdialog.h"
#include "editors/variables/qt/kovartextprinter.h"
#include "tests/components/qt/qtapp.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoVarEdt;

// Installs the model's strings before any dialog or report reads its texts, so the labels compared
// below are the ones the tests expect.
class SearchPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        KoInstallVarModelStrings();
    }
};

// Runs `action` once the event loop turns next (inside a modal dialog or
// between the steps of a report).
void Soon(std::function<void()> action) {
    // The call is queued, so it runs inside the event loop of a modal dialog's exec or of a
    // running report; this is how the tests click buttons on dialogs that block the calling code.
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
}

TEST_F(SearchPrintTest, SearchDialogShowsAndTakesTheSettings) {
    TDlgSearchVariable dialog;
    // The settings are set before show, and showing loads them into the controls: kSearchDataType
    // comes up as the third entry, and the empty text leaves OK disabled.
    dialog.SearchKind = kSearchDataType;
    dialog.SearchOptions.set(kSearchCaseSensitive);
    dialog.SearchText = "";
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Find");
    EXPECT_EQ(dialog.Label1()->text().toStdString(), "Find Next:");
    EXPECT_EQ(dialog.Options()->title().toStdString(), "Options:");
    ASSERT_EQ(dialog.SearchType()->count(), 3);
    EXPECT_EQ(dialog.SearchType()->itemText(1).toStdString(), "Data Word");
    EXPECT_EQ(dialog.SearchType()->currentIndex(), 2);
    EXPECT_EQ(dialog.CaseSensitive()->text().toStdString(), "Case sensitive");
    EXPECT_TRUE(dialog.CaseSensitive()->isChecked());
    // OK stays off while the text is empty.
    EXPECT_FALSE(dialog.BtnOk()->isEnabled());
    QTest::keyClicks(dialog.EditSearchText(), "spe");
    EXPECT_TRUE(dialog.BtnOk()->isEnabled());
    dialog.EditSearchText()->clear();
    EXPECT_FALSE(dialog.BtnOk()->isEnabled());
    // Calling the OK handler with an empty text leaves the dialog open instead of accepting it.
    dialog.BtnOkClick();
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClicks(dialog.EditSearchText(), "101");
    dialog.SearchType()->setCurrentIndex(1);
    dialog.CaseSensitive()->setChecked(false);
    // OK writes the controls back into the public fields: entry 1 becomes kSearchDataWord and the
    // unticked box clears the case-sensitive option.
    dialog.BtnOk()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SearchKind, kSearchDataWord);
    EXPECT_FALSE(dialog.SearchOptions.test(kSearchCaseSensitive));
    EXPECT_EQ(dialog.SearchText, "101");
}

TEST_F(SearchPrintTest, SearchDialogPortKeepsTheSettingsOnCancel) {
    KoSearchSettings settings;
    settings.text = "spe";
    // The port returns false on Cancel and leaves the settings untouched even after the text was
    // edited; on OK it copies the text and options back.
    const KoSearchDialog dialog = SearchDialogOn(nullptr);
    Soon([] {
        auto* shown = dynamic_cast<TDlgSearchVariable*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->EditSearchText()->text().toStdString(), "spe");
        shown->EditSearchText()->setText("Speed");
        shown->BtnCancel()->click();
    });
    EXPECT_FALSE(dialog(settings));
    EXPECT_EQ(settings.text, "spe");
    Soon([] {
        auto* shown = dynamic_cast<TDlgSearchVariable*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        shown->EditSearchText()->setText("Speed");
        shown->CaseSensitive()->setChecked(true);
        shown->BtnOk()->click();
    });
    EXPECT_TRUE(dialog(settings));
    EXPECT_EQ(settings.text, "Speed");
    EXPECT_TRUE(settings.CaseSensitive());
}

TEST_F(SearchPrintTest, PrintOptionsMask) {
    TDlgPrintOptions dialog;
    // The 99 set before show does not survive: showing resets the mask to 0 with every box
    // unticked.
    dialog.Mask = 99;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Print options");
    EXPECT_EQ(dialog.SelectWhatToPrint()->title().toStdString(), "Selection:");
    ASSERT_EQ(dialog.Items().size(), 3u);
    EXPECT_EQ(dialog.Items()[2]->text().toStdString(), "Assignment: Variables use data word");
    EXPECT_EQ(dialog.Mask, 0);
    for (QCheckBox* box : dialog.Items())
        EXPECT_FALSE(box->isChecked());
    dialog.Items()[0]->setChecked(true);
    dialog.Items()[2]->setChecked(true);
    dialog.BtnOk()->click();
    // The first and third boxes map to kReportVariables and kReportDataBlock; the second box, left
    // unticked, adds nothing.
    EXPECT_EQ(dialog.Mask, kReportVariables | kReportDataBlock);

    // Shown again: nothing ticked; OK with nothing ticked answers 0.
    Soon([] {
        auto* shown = dynamic_cast<TDlgPrintOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        shown->BtnOk()->click();
    });
    // The queued click runs inside ExecPrintOptions' modal loop; OK with nothing ticked answers 0,
    // which the print command treats as nothing to print.
    EXPECT_EQ(ExecPrintOptions(nullptr), 0);
}

TEST_F(SearchPrintTest, ProgressDialogIsModalAndCancelOnlySetsTheFlag) {
    TDlgShowProgress dialog;
    dialog.Start("Print...");
    EXPECT_TRUE(dialog.isVisible());
    // Application modal, on top and without a close button, so the report cannot be left or closed
    // while it runs.
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Print...");
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 100);
    dialog.SetLabel1("Action");
    dialog.SetValue1("Variables");
    dialog.SetLabel2("Variable");
    // Each label reads label, colon and value; a label given no value ends in ": ".
    EXPECT_EQ(dialog.Label1()->text().toStdString(), "Action: Variables");
    EXPECT_EQ(dialog.Label2()->text().toStdString(), "Variable: ");
    // After both calls the range is 0 to 40 and the value 7, as the checks below show.
    dialog.SetProgress(0, 0, 40);
    dialog.SetProgress(7);
    EXPECT_EQ(dialog.ProgressBar()->minimum(), 0);
    EXPECT_EQ(dialog.ProgressBar()->maximum(), 40);
    EXPECT_EQ(dialog.ProgressBar()->value(), 7);
    EXPECT_FALSE(dialog.Canceled());
    dialog.BtnCancel()->click();
    // Cancel only sets the flag and leaves the dialog up; the running report reads the flag and
    // ends by itself.
    EXPECT_TRUE(dialog.Canceled());
    EXPECT_TRUE(dialog.isVisible());
    // Escape cancels the same way and leaves the dialog up.
    dialog.Start("Print...");
    // Escape, which would close a plain QDialog, only cancels here and leaves the dialog visible.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Cancel());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SearchPrintTest, RowColoursAndPageStrings) {
    Kovra::KoStringList lines;
    lines.Add("1. Variables", kPrintTitle);
    lines.Add("Name", kPrintHeader);
    lines.Add("text");
    // Only the row at 2 comes out grey (192, 192, 192); the rows at 1, 3 and 4, one past the three
    // lines, are white.
    EXPECT_EQ(TextPrinter::RowColor(lines, 1), QColor(Qt::white));
    EXPECT_EQ(TextPrinter::RowColor(lines, 2), QColor(192, 192, 192));
    EXPECT_EQ(TextPrinter::RowColor(lines, 3), QColor(Qt::white));
    EXPECT_EQ(TextPrinter::RowColor(lines, 4), QColor(Qt::white));
    // The page number is framed as "- n -", the form the PDF tests search for in the extracted
    // text.
    EXPECT_EQ(TextPrinter::PageString(3), "- 3 -");
    const QFont font = TextPrinter::DefaultFont();
    EXPECT_TRUE(font.fixedPitch());
    // The font is there wherever the set-up script ran.
    if (QFontDatabase::families().contains("Liberation Mono")) {
        EXPECT_EQ(QFontInfo(font).family().toStdString(), "Liberation Mono");
    }
}

// The fixture project plant (terminal 310) in a fresh folder, opened, with
// a PDF printer there.
struct PlantPrint {
    PlantPrint() {
        // The fixture files are copied into a fresh temporary folder, so printing and opening
        // never write next to the fixtures.
        for (const char* name : {"plant.kvf", "plant.def", "plant.ktf"})
            std::filesystem::copy_file(std::string(KO_FIXTURES) + "/variables/project8/input/" + name,
                                       dir / name);
        EXPECT_TRUE(doc.OpenFile(dir / "plant.kvf", true));
        // Fixed page size, margins and resolution make the line count per page independent of any
        // default printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Pdf()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        printer.setResolution(300);
    }
    std::string Pdf() const { return dir / "plant.pdf"; }
    bool Printed() const { return std::filesystem::exists(Pdf()); }
    KoPrintPorts Ports(int mask) {
        // The options port counts each ask and, when whileAsked is set, queues it so it runs
        // inside the report that follows the answer.
        return {[this, mask](QWidget*) {
                    ++asked;
                    if (whileAsked) Soon(whileAsked);
                    return mask;
                },
                [this] { return &printer; }};
    }

    KoTempDir dir;
    KoVarDocument doc;
    QPrinter printer{QPrinter::HighResolution};
    int asked = 0;
    std::function<void()> whileAsked;
};

// Reads the command's whole standard output until end of file; when popen fails the result is an
// empty string.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

TEST_F(SearchPrintTest, PrintsThePlantProjectToPdf) {
    PlantPrint p;
    TPrintCommand command(p.Ports(kReportVariables | kReportScreens | kReportDataBlock));
    const int pages = command.Run(p.doc, p.doc.GetVarFileName());
    EXPECT_GE(pages, 1);
    ASSERT_TRUE(p.Printed());
    EXPECT_EQ(command.Title(), "Project: plant.prj - Variable");
    EXPECT_GT(command.Metrics().linesPerPage, 40);
    EXPECT_EQ(command.Lines()[0], "1. Variables");
    EXPECT_EQ(command.Progress(), nullptr);
    EXPECT_FALSE(command.Running());
    // One row a line: the pages hold the lines at the page figures.
    EXPECT_EQ(pages, (command.Lines().Count() + command.Metrics().linesPerPage - 1) /
                         command.Metrics().linesPerPage);

    // The text checks run only where pdftotext is installed; otherwise the test rests on the
    // counts above.
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string text = Capture("pdftotext -layout '" + p.Pdf() + "' -");
        for (const char* expected : {"Project: plant.prj - Variable", "1. Variables", "2. Screens",
                                     "3. Data Block", "- 1 -", "Drives", "Screen: Main", "Data Word: 100"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
        std::filesystem::create_directories(KO_ARTEFACTS);
        const std::string prefix = std::string(KO_ARTEFACTS) + "/kovaredt-print";
        // Renders page 1 alone at 80 dpi to a PNG whose name starts with the prefix, which the
        // loop below looks for.
        EXPECT_EQ(std::system(("pdftoppm -png -r 80 -f 1 -l 1 '" + p.Pdf() + "' '" + prefix + "'").c_str()),
                  0);
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(KO_ARTEFACTS))
            found = found || entry.path().filename().string().rfind("kovaredt-print", 0) == 0;
        EXPECT_TRUE(found);
    }
}

TEST_F(SearchPrintTest, SmallPagesBreakBetweenBlocks) {
    PlantPrint p;
    // A 120 by 80 mm page holds few lines, forcing breaks between the report blocks.
    p.printer.setPageSize(QPageSize(QSizeF(120, 80), QPageSize::Millimeter, "small"));
    TPrintCommand command(p.Ports(kReportVariables | kReportScreens | kReportDataBlock));
    const int pages = command.Run(p.doc, p.doc.GetVarFileName());
    const int perPage = command.Metrics().linesPerPage;
    ASSERT_GE(perPage, 4);
    EXPECT_GE(pages, 3);
    // Pages as the page-break pass counts them: line k (k >= 1) on page
    // ceil(k / lines a page), the first line above the first page's rows.
    EXPECT_EQ(pages, (command.Lines().Count() - 1 + perPage - 1) / perPage);
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
        const std::string text = Capture("pdftotext -layout '" + p.Pdf() + "' -");
        // The last page's number must appear framed, which proves the page count reached the PDF.
        EXPECT_NE(text.find("- " + std::to_string(pages) + " -"), std::string::npos);
    }
    if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
        std::filesystem::create_directories(KO_ARTEFACTS);
        const std::string prefix = std::string(KO_ARTEFACTS) + "/kovaredt-print-small";
        EXPECT_EQ(std::system(("pdftoppm -png -r 80 -f 1 -l 2 '" + p.Pdf() + "' '" + prefix + "'").c_str()),
                  0);
    }
}

// The window as the search commands reach it: the Groups tree shown, its
// selection, the boxes shown.
struct SearchView : KoVarView {
    // The node the search selected last, or null before any search.
    KoVarNode* selected = nullptr;
    std::vector<std::string> boxes;
    int CurrentView() const override { return static_cast<int>(KoTreeView::Groups); }
    KoVarNode* CurrentTreeNode() const override { return selected; }
    void SelectTreeNode(KoVarNode* node) override { selected = node; }
    // Records each message and answers OK, so the end of a search never blocks on a box.
    int ShowMessageBox(const std::string& text, unsigned /*flags*/) override {
        boxes.push_back(text);
        return Kovra::kIdOk;
    }
};

TEST_F(SearchPrintTest, FindThroughTheDialogThenFindNext) {
    PlantPrint p;
    SearchView view;
    p.doc.SetView(&view);
    KoSearchSettings kept;
    Soon([] {
        auto* shown = dynamic_cast<TDlgSearchVariable*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        QTest::keyClicks(shown->EditSearchText(), "e");
        shown->BtnOk()->click();
    });
    // The queued click types "e" and presses OK in the dialog; FindCommand keeps the settings in
    // kept and selects the first match.
    ASSERT_TRUE(FindCommand(p.doc, kept, SearchDialogOn(nullptr)));
    EXPECT_EQ(kept.text, "e");
    std::vector<std::string> found = {view.selected->Text()};
    // SearchNextCommand returns false once no match is left, after showing the "No more records
    // found!" box exactly once.
    while (SearchNextCommand(p.doc, kept))
        found.push_back(view.selected->Text());
    // The matches come in the order of the plant project's Groups tree.
    EXPECT_EQ(found, (std::vector<std::string>{"Torque", "Speed", "Spare", "Level"}));
    EXPECT_EQ(view.boxes, std::vector<std::string>{"No more records found!"});
    p.doc.SetView(nullptr);
}

TEST_F(SearchPrintTest, NothingChosenPrintsNothing) {
    PlantPrint p;
    TPrintCommand command(p.Ports(0));
    // A mask of 0 ends the run with no pages and no file written.
    EXPECT_EQ(command.Run(p.doc, p.doc.GetVarFileName()), 0);
    EXPECT_FALSE(p.Printed());
    // Without a printer nothing is printed either.
    TPrintCommand noPrinter({[](QWidget*) { return kReportDataBlock; }, [] { return nullptr; }});
    EXPECT_EQ(noPrinter.Run(p.doc, p.doc.GetVarFileName()), 0);
    EXPECT_FALSE(p.Printed());
}

TEST_F(SearchPrintTest, OnlyTheDataBlockReport) {
    PlantPrint p;
    TPrintCommand command(p.Ports(kReportDataBlock));
    EXPECT_GE(command.Run(p.doc, p.doc.GetVarFileName()), 1);
    EXPECT_EQ(command.Lines()[0], "1. Data Block");
    // The first chosen report is numbered 1 and its line carries kPrintTitle as its object tag.
    EXPECT_EQ(command.Lines().Object(0), kPrintTitle);
}

TEST_F(SearchPrintTest, PrintAgainWhileAReportRunsPrintsOnce) {
    PlantPrint p;
    TPrintCommand command(p.Ports(kReportVariables | kReportScreens | kReportDataBlock));
    int inner = -1;
    bool sawProgress = false;
    // Runs inside the first report: the progress dialog is shown, and the inner Run must return 0
    // at once without asking for options.
    p.whileAsked = [&] {
        sawProgress = command.Running() && command.Progress() && command.Progress()->isVisible();
        inner = command.Run(p.doc, p.doc.GetVarFileName());
    };
    const int pages = command.Run(p.doc, p.doc.GetVarFileName());
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(inner, 0);
    EXPECT_GE(pages, 1);
    // A count of one ask proves the inner Run never reached the options port.
    EXPECT_EQ(p.asked, 1);
    EXPECT_TRUE(p.Printed());
    // Free again afterwards.
    p.whileAsked = nullptr;
    // Once the first run has ended the guard is clear, so a new run asks and prints again.
    EXPECT_GE(command.Run(p.doc, p.doc.GetVarFileName()), 1);
    EXPECT_EQ(p.asked, 2);
}

TEST_F(SearchPrintTest, CancelInTheProgressDialogPrintsNothing) {
    PlantPrint p;
    TPrintCommand command(p.Ports(kReportVariables | kReportScreens | kReportDataBlock));
    p.whileAsked = [&] {
        ASSERT_NE(command.Progress(), nullptr);
        // Clicking Cancel while the report runs makes Run return 0; the progress dialog is then
        // gone and no PDF is left behind.
        command.Progress()->BtnCancel()->click();
    };
    EXPECT_EQ(command.Run(p.doc, p.doc.GetVarFileName()), 0);
    EXPECT_FALSE(p.Printed());
    EXPECT_EQ(command.Progress(), nullptr);
    EXPECT_FALSE(command.Running());
}

}  // namespace
