// File > Print on a printer that writes PDF files and names none: the
// printout goes beside the project, the Messages pane names it, and a file
// there that the editor did not write is replaced only when the user agrees.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPrinter>
#include <filesystem>
#include <string>

#include "components/koresource.h"
#include "editors/variables/model/kovarprint.h"
#include "editors/variables/model/kovarprintfile.h"
#include "support/textfile.h"
#include "tests/editors/variables/qt/varedtest.h"

namespace {

using namespace KoVarEdt;
using varedtest::BoxCapture;
using varedtest::WindowTest;

// Each test opens the fixture project, answers the print options with the data block report alone,
// and leaves a PDF printer with an empty file name, so File > Print has to pick the file itself.
class PrintFileTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The assertion below checks that the document took the project's name before any print
        // runs, since the printout's place is derived from it.
        Process({project.Kvf()});
        ASSERT_EQ(window->Document().GetVarFileName(), project.Kvf());
        // Answering the options port directly keeps the options dialog from ever showing, whatever
        // parent it is given.
        window->Dialogs().printOptions = [](QWidget*) { return kReportDataBlock; };
        window->Printer()->setOutputFormat(QPrinter::PdfFormat);
        // An empty output file name is the case under test; the third test sets one to take the
        // other path.
        window->Printer()->setOutputFileName(QString());
    }
    std::string Pdf() const { return project.dir / "plant.pdf"; }
    std::string Read(const std::string& path) const {
        std::string bytes;
        // A file that cannot be read comes back as "<missing>", so a failed comparison shows a
        // readable value rather than an empty string.
        return KoReadWholeFile(path, bytes) ? bytes : std::string("<missing>");
    }
    std::string LastMessage() const {
        QListWidget* list = window->Messages();
        // Gives the newest line of the Messages pane, or an empty string when the pane holds none.
        return list->count() ? list->item(list->count() - 1)->text().toStdString() : std::string();
    }
    void Print() { window->Action(kActionFilePrint)->trigger(); }
};

TEST_F(PrintFileTest, BesideTheProjectNamedInTheMessages) {
    // Any question box is answered No and its text recorded, so an unexpected question would show
    // up in boxes.texts instead of blocking the test.
    BoxCapture boxes(Kovra::kIdNo);
    Print();
    EXPECT_TRUE(boxes.texts.empty());
    // On failure the first eight bytes of the file are printed to show what was written instead.
    EXPECT_TRUE(IsOwnPrintout(Read(Pdf()), "KOVRA Variable Editor")) << Read(Pdf()).substr(0, 8);
    EXPECT_EQ(LastMessage(), "The printout was written to '" + Pdf() + "'.");
    // The printer keeps no file name after the run, so the next print picks the file beside the
    // project again.
    EXPECT_TRUE(window->Printer()->outputFileName().isEmpty());
    // The editor's own printout is replaced without a question.
    std::filesystem::last_write_time(Pdf(), std::filesystem::file_time_type());
    // The time stamp was set back to the clock's epoch just above, so a changed time after this
    // run proves the file was written again.
    Print();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_NE(std::filesystem::last_write_time(Pdf()), std::filesystem::file_time_type());
    // One message for each of the two runs, and no question between them.
    EXPECT_EQ(window->Messages()->count(), 2);
}

TEST_F(PrintFileTest, AFileOfTheUsersIsReplacedOnlyWhenAllowed) {
    const std::string question = "The file '" + Pdf() +
                                 "' exists and was not written by this program.\n"
                                 "Do you want to replace it?";
    // A file that begins like a PDF but was not written by the editor counts as the user's, which
    // IsOwnPrintout tells apart.
    project.dir.Write("plant.pdf", "%PDF-1.4 the user's own");
    {
        // Answered No: the file keeps its bytes and the Messages pane stays empty.
        BoxCapture boxes(Kovra::kIdNo);
        Print();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{question});
        EXPECT_EQ(Read(Pdf()), "%PDF-1.4 the user's own");
        EXPECT_EQ(window->Messages()->count(), 0);
    }
    {
        // Answered Yes: the same question, then the editor's printout replaces the file and the
        // message names it.
        BoxCapture boxes(Kovra::kIdYes);
        Print();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{question});
        EXPECT_TRUE(IsOwnPrintout(Read(Pdf()), "KOVRA Variable Editor"));
        EXPECT_EQ(LastMessage(), "The printout was written to '" + Pdf() + "'.");
    }
}

// A printer that names its file prints there, as before, without a word.
TEST_F(PrintFileTest, APrinterWithAFilePrintsThere) {
    const std::string chosen = project.dir / "chosen.pdf";
    // With a file name set on the printer, no question is asked and nothing is written beside the
    // project.
    window->Printer()->setOutputFileName(QString::fromStdString(chosen));
    BoxCapture boxes(Kovra::kIdNo);
    Print();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

}  // namespace
