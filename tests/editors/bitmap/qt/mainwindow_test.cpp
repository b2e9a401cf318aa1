// The bitmap editor's main window offscreen: the menu table and the texts,
// the document and no-document states, the command interface, Open, Save,
// Save As, Close and Close All, recent files and printing, and a save over
// a bitmap another program changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "components/qt/komrulist.h"
#include "components/qt/kopalette.h"
#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kopaintrules.h"
#include "editors/bitmap/qt/kobmpcursors.h"
#include "editors/bitmap/qt/kobmppng.h"
#include "editors/bitmap/qt/kobmpqimage.h"
#include "editors/bitmap/qt/kobmpsettings.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/kosettings.h"
#include "tests/editors/bitmap/qt/bmpedtest.h"

namespace bmpedtest {

// Sends the print job to the PDF file named by the fixture's pdf member. An empty name returns
// false, which the print test treats as a cancelled dialog, so nothing is printed.
bool WindowTest::PreparePrinter(QPrinter& printer) {
    if (pdf.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
}

// Collects the names of the visible top-level menus, in the table's order. Rows with a parent are
// submenu items and are skipped. The order matters because tests compare the result with
// kFileAndHelp as a whole vector.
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

// The menus left showing when no bitmap tab is open, in the order the main menu table lists them.
const std::vector<std::string> kFileAndHelp{"MainMenuFile", "MainMenuHelp"};

// Counts page objects by scanning the PDF's raw bytes for "/Type /Page" and skipping each hit that
// is really "/Type /Pages", the page tree node. A file holding one "/Type /Pages" and one "/Type
// /Page" gives 1. A file that cannot be read gives an empty text and 0.
int CountPdfPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    int pages = 0;
    // Searching again from at + 1 moves past the current hit so the loop always advances. The
    // 12-character compare tests whether an "s" follows the hit.
    for (size_t at = text.find("/Type /Page"); at != std::string::npos; at = text.find("/Type /Page", at + 1))
        if (text.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

// Each named row must have a unique name and an action whose text is the translated text id, or
// the row's literal label when it has no id. Rows without a name are skipped before both checks.
TEST_F(WindowTest, EveryItemOfTheTableWithItsText) {
    std::set<std::string> names;
    for (const KoBmpMenuRow& row : MainMenuTable()) {
        if (!row.name) continue;
        // insert(...).second is false for a name already seen, so a duplicate in the table fails
        // here.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        QAction* item = window->Item(row.name);
        ASSERT_NE(item, nullptr) << row.name;
        // Rows with a text id go through BitmapText; the others carry their literal label.
        const std::string expected = row.text ? BitmapText(row.text) : row.label;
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
    // With no tab open, the assist item shows but is disabled, while the rubber tool item is
    // hidden altogether.
    EXPECT_TRUE(window->Item("MainMenuEditAssist")->isVisible());
    EXPECT_FALSE(window->Item("MainMenuEditAssist")->isEnabled());
    EXPECT_FALSE(window->Item("ToolRubber")->isVisible());
}

// Without a tab, only File and Help show, and the document buttons and both toolbars are off. The
// first tab brings up eight top menus and both toolbars. Closing every tab returns the window to
// its starting state.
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
    // The palette bar follows the active tab. A second, 8-bit tab shows 32 entries, and bringing
    // the 1-bit tab back restores 2.
    NewBitmap(8);
    EXPECT_EQ(window->Palette()->GetNumPaletteEntries(), 32);
    window->MainTabControl()->setCurrentWidget(w);
    // Lets any queued handling of the tab change reach the palette bar before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Palette()->GetNumPaletteEntries(), 2);
    window->MainMenuFileCloseAllClick(0);
    EXPECT_EQ(window->PaintWindowCount(), 0);
    EXPECT_EQ(VisibleMenus(), kFileAndHelp);
    EXPECT_FALSE(window->ToolBar()->isVisible());
}

// Close All asks about each modified tab starting from the last one, whichever tab is current. Yes
// for the second tab runs Save As with the queued name. No for the first tab discards it unsaved.
// Only the saved file enters the recent list.
TEST_F(WindowTest, CloseAllAsksFromTheLastTabAndSavesTheOneNamed) {
    TPaintWindow* first = NewBitmap(8);
    TPaintWindow* second = NewBitmap(8);
    for (TPaintWindow* w : {first, second})
        w->SaveUndo();  // a stroke each
    // Making the first tab current shows that the order of the questions does not follow the
    // current tab.
    window->MainTabControl()->setCurrentWidget(first);
    // Each saveNames entry answers one Save As dialog and is used up by it. This one names the
    // file the second tab is saved to.
    saveNames = {{dir / "second.bmp", 6, 0}};
    {
        BoxCapture boxes({Kovra::kIdYes, Kovra::kIdNo});
        window->MainMenuFileCloseAllClick(0);
        ASSERT_EQ(boxes.texts.size(), 2u);
    }
    EXPECT_EQ(window->PaintWindowCount(), 0);
    EXPECT_TRUE(dir.Exists("second.bmp"));
    EXPECT_FALSE(dir.Exists("first.bmp"));
    EXPECT_EQ(VisibleMenus(), kFileAndHelp);
    EXPECT_EQ(window->MruList().Files(), std::vector<std::string>{dir / "second.bmp"});
}

// A Save As whose file cannot be written leaves the tab open, and so does a Save As that gets no
// name. Only answering No to the save question lets the tab and the window close.
TEST_F(WindowTest, AFailedOrCancelledSaveKeepsTheTab) {
    TPaintWindow* w = NewBitmap(8);
    w->SaveUndo();
    // A plain file called "file" makes "file/a.bmp" impossible to create, since a path component
    // is not a directory.
    dir.Write("file", "x");
    const std::string unwritable = dir / "file/a.bmp";
    saveNames = {{unwritable, 6, 0}};
    {
        // Yes answers the save question; OK dismisses the error box that follows the failed write.
        BoxCapture boxes({Kovra::kIdYes, Kovra::kIdOk});
        window->MainMenuFileCloseClick(0);
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[1], "Unable to save file '" + unwritable + "'!");
    }
    EXPECT_EQ(window->PaintWindowCount(), 1);
    const std::vector<std::string>& recent = window->MruList().Files();
    EXPECT_EQ(std::count(recent.begin(), recent.end(), unwritable), 0);  // a failed Save As adds nothing
    {
        // Save As cancelled: the tab stays too, and so does the window.
        BoxCapture boxes({Kovra::kIdYes});
        // The only queued name was used above, so this Save As gets none and close() refuses.
        EXPECT_FALSE(window->close());
        EXPECT_EQ(window->PaintWindowCount(), 1);
    }
    {
        // Cancel on the save question leaves the tab as it was.
        BoxCapture boxes({Kovra::kIdCancel});
        window->MainMenuFileCloseAllClick(0);
        EXPECT_EQ(window->PaintWindowCount(), 1);
    }
    // No discards the changes, so close() succeeds and the tab goes with the window.
    BoxCapture boxes({Kovra::kIdNo});
    EXPECT_TRUE(window->close());
    EXPECT_EQ(window->PaintWindowCount(), 0);
}

// In launcher mode the close timer runs from the start. After the user cancels a close, the timer
// must be running again, so the window goes on watching the environment.
TEST_F(WindowTest, ARefusedCloseInLauncherModeWatchesTheEnvironmentAgain) {
    Execute({"-kovra", "-editor=source"});
    EXPECT_TRUE(window->TimerClose()->IsActive());
    NewBitmap(8)->SaveUndo();
    BoxCapture boxes({Kovra::kIdCancel});
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->TimerClose()->IsActive());
}

// Save on an unnamed bitmap goes through Save As. That names the file, renames the tab and offers
// as many formats as SaveFormats(false, 32). A later Save after a change writes to the stored name
// without a dialog.
TEST_F(WindowTest, SaveOnANewBitmapRunsSaveAsAndSaveWritesItsFileAgain) {
    TPaintWindow* w = NewBitmap(8);
    saveNames = {{dir / "new.bmp", 73, 8}};
    window->MainMenuSaveClick(0);
    ASSERT_TRUE(dir.Exists("new.bmp"));
    EXPECT_EQ(w->FileName(), dir / "new.bmp");
    EXPECT_EQ(window->MainTabControl()->tabText(0), QStringLiteral("new.bmp"));
    EXPECT_EQ(offeredFormats.size(), SaveFormats(false, 32).size());
    w->SaveUndo();
    w->Image().SetPixel(0, 0, 0);
    window->MainMenuSaveClick(0);  // no dialog: its file
    // The first Save used the only queued name; the second Save opened no dialog to take another.
    EXPECT_TRUE(saveNames.empty());
    EXPECT_FALSE(w->Document().Modified());
    // Rewriting the existing file leaves new.~mp beside it. The sizes match because width, height
    // and depth did not change between the two saves.
    EXPECT_EQ(dir.Read("new.~mp").size(), dir.Read("new.bmp").size());
}

// A save over a file changed on disk asks before overwriting. No leaves the other program's bytes
// and writes no backup. Yes writes the editor's 8-pixel-wide bitmap and keeps the other program's
// version as logo.~mp.
TEST_F(WindowTest, ABitmapAnotherProgramChangedIsKeptUnlessTheUserSaysOtherwise) {
    KoImage picture;
    ASSERT_TRUE(picture.Create(8, 4, 8, 0xFFFFFF));
    const std::string file = dir / "logo.bmp";
    ASSERT_TRUE(SaveBitmapImage(file, picture));
    ASSERT_TRUE(window->OpenFile(file));
    TPaintWindow* w = window->ActivePaintWindow();
    ASSERT_NE(w, nullptr);
    // SaveUndo marks the document modified, so closing the tab asks whether to save.
    w->SaveUndo();
    // Another program saves a wider bitmap (the file system's clock is
    // coarse: the length differs).
    ASSERT_TRUE(picture.Create(12, 4, 8, 0x000000));
    ASSERT_TRUE(SaveBitmapImage(dir / "fix.bmp", picture));
    // Writing to another name and renaming replaces logo.bmp in one step, so the save never sees a
    // half-written file.
    std::filesystem::rename(dir / "fix.bmp", file);
    const std::string fix = dir.Read("logo.bmp");
    const std::string question = "Time/Date of the Source '" + file + "' has changed!\nOverwrite it?";
    {
        // Save and the save asked for at close, answered No: nothing
        // written, no error box, the tab stays modified.
        BoxCapture boxes({Kovra::kIdNo, Kovra::kIdYes, Kovra::kIdNo});
        // The three answers go, in order, to Save's overwrite question, to the save-changes
        // question at close, and to the overwrite question of the save that close started.
        window->MainMenuSaveClick(0);
        window->MainMenuFileCloseClick(0);
        ASSERT_EQ(boxes.texts.size(), 3u);
        EXPECT_EQ(boxes.texts[0], question);
        EXPECT_EQ(boxes.texts[2], question);
    }
    EXPECT_EQ(window->PaintWindowCount(), 1);
    EXPECT_TRUE(w->Document().Modified());
    EXPECT_EQ(dir.Read("logo.bmp"), fix);
    // No backup exists because nothing was written.
    EXPECT_FALSE(dir.Exists("logo.~mp"));
    // Yes writes the editor's bitmap.
    BoxCapture boxes({Kovra::kIdYes});
    window->MainMenuSaveClick(0);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{question});
    EXPECT_FALSE(w->Document().Modified());
    // The backup holds what the other program wrote, while the editor's bitmap keeps its own
    // width.
    EXPECT_EQ(dir.Read("logo.~mp"), fix);
    EXPECT_EQ(w->Image().Width(), 8);
}

// In launcher mode with a project definition, the create command makes a tab whose Save As offers
// only format code 71. The second call, with -bitspixel=8 and -editor=none, offers 73 and then 71.
TEST_F(WindowTest, SaveAsFormatsInLauncherModeAndTheProjectIdentifierAsCaption) {
    dir.Write("proj.def", "[Define]\n__TERMINAL__=300\n");
    dir.Write("proj.kft", "[Files]\nlogo.kob=@logo_kob\n");
    Execute({"-kovra", "-command=create", "-def=" + dir / "proj.def"});
    ASSERT_EQ(window->PaintWindowCount(), 1);
    saveNames = {{dir / "logo.bmp", 71, 1}};
    window->MainMenuSaveAsClick(0);
    ASSERT_EQ(offeredFormats.size(), 1u);
    EXPECT_EQ(offeredFormats[0].code, 71);
    // The tab shows the identifier @logo_kob from proj.kft's file list, while the document's
    // caption stays the file name.
    EXPECT_EQ(window->MainTabControl()->tabText(0), QStringLiteral("@logo_kob"));
    EXPECT_EQ(window->ActivePaintWindow()->Document().Caption(), "logo.bmp");
    Execute({"-kovra", "-bitspixel=8", "-def=" + dir / "proj.def", "-editor=none"});
    // With no name queued, the dialog ends without saving; only the offered formats are checked.
    saveNames = {};
    window->MainMenuSaveAsClick(0);
    ASSERT_EQ(offeredFormats.size(), 2u);
    EXPECT_EQ(offeredFormats[0].code, 73);
    EXPECT_EQ(offeredFormats[1].code, 71);
}

// A call without -kovra turns off launcher mode but keeps the project definition from the earlier
// call. The limits return to their widest: INT_MAX for width and height, and 32 bits a pixel.
TEST_F(WindowTest, ALaterCallWithoutKovraKeepsTheProjectAndLiftsTheLimits) {
    Execute({"-kovra", "-def=" + dir / "proj.def", "-editor=source"});
    Execute({});
    EXPECT_FALSE(window->Settings().LaunchedByEnvironment);
    EXPECT_EQ(window->Settings().def, dir / "proj.def");
    EXPECT_EQ(window->Settings().width, 2147483647);
    EXPECT_EQ(window->Settings().height, 2147483647);
    EXPECT_EQ(window->Settings().bitspixel, 32);
}

// A file named twice, once directly and once through a symbolic link, opens as one tab. A missing
// file gives one error box. Opening the already-open file from the menu adds no tab, and the
// recent list holds a.bmp once.
TEST_F(WindowTest, OpenShowsEachFileOnceAndReportsWhatCannotBeOpened) {
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 3, 2, 0xFFFFFF, 8));
    ASSERT_TRUE(SaveSheet(doc, dir / "a.bmp", kBitmapFormat, 8));
    std::filesystem::create_symlink(dir / "a.bmp", dir / "link.bmp");
    // Collects the texts of the boxes shown while it lives.
    BoxCapture boxes;
    Execute({dir / "a.bmp", dir / "link.bmp", dir / "gone.bmp"});
    EXPECT_EQ(window->PaintWindowCount(), 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to open file '" + dir / "gone.bmp" + "'!");
    openName = dir / "a.bmp";
    window->MainMenuOpenClick(0);
    EXPECT_EQ(window->PaintWindowCount(), 1);
    EXPECT_EQ(window->MruList().Files(), std::vector<std::string>{dir / "a.bmp"});
}

// Ends the test program with a failure when a step still runs after a
// minute: a FIFO opened on the window's thread would hold it for ever.
class HangWatch {
public:
    // Starts a watcher thread that waits up to 60 seconds for the destructor's signal. On timeout
    // it prints what was running and ends the whole process with status 1 through std::_Exit,
    // which runs no destructors or exit handlers, since the main thread may be stuck in a call
    // that never returns.
    explicit HangWatch(std::string what)
        : thread_([this, what = std::move(what)] {
              std::unique_lock lock(mutex_);
              // The predicate form returns true as soon as done_ is set, even if notify_all ran
              // before the wait began. It returns false only when the full minute passes with
              // done_ still false.
              if (!ended_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; })) {
                  std::fprintf(stderr, "%s: still running after a minute\n", what.c_str());
                  std::_Exit(1);
              }
          }) {}
    // Sets done_ under the lock, then wakes and joins the watcher, so a step that ends in time
    // never reaches the exit.
    ~HangWatch() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    // Declared last so the mutex, the condition variable and the flag are built before the thread
    // that uses them starts.
    std::thread thread_;
};

// A name that is no file (a FIFO, a link to the zero device) is refused
// before anything opens it, by Open and by Save As alike.
TEST_F(WindowTest, OpenAndSaveAsRefuseANameThatIsNoFile) {
    const std::string fifo = dir / "fifo.bmp";
    // Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends, so a
    // reader that opened either would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir / "zero.bmp";
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    // From here to the end of the test, a hang ends the process after a minute instead of stalling
    // the run.
    HangWatch watch("Open or Save As of a FIFO");
    for (const std::string& name : {fifo, zero}) {
        {
            BoxCapture boxes;
            Execute({name});
            EXPECT_EQ(window->PaintWindowCount(), 0) << name;
            ASSERT_EQ(boxes.texts.size(), 1u) << name;
            EXPECT_EQ(boxes.texts[0], "Unable to open file '" + name + "'!");
        }
        NewBitmap(8);
        saveNames = {{name, kBitmapFormat, 8}};
        {
            BoxCapture boxes;
            window->MainMenuSaveAsClick(0);
            ASSERT_EQ(boxes.texts.size(), 1u) << name;
            EXPECT_EQ(boxes.texts[0], "Unable to save file '" + name + "'!");
        }
        // The refused Save As leaves the tab without a file name.
        EXPECT_EQ(window->ActivePaintWindow()->FileName(), "") << name;
        // No discards the unsaved tab, so the next name starts with no tab open.
        BoxCapture boxes({Kovra::kIdNo});
        window->MainMenuFileCloseAllClick(0);
    }
    // lstat looks at the FIFO itself. It must still be a FIFO, so Save As did not replace it, and
    // no backup of it was made.
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(dir.Exists("fifo.~mp"));
}

// Clicking a recent file that no longer exists shows the open error and removes only that entry.
// The other entry stays and still opens.
TEST_F(WindowTest, ARecentFileThatIsGoneIsReportedAndDropped) {
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 3, 2, 0xFFFFFF, 8));
    ASSERT_TRUE(SaveSheet(doc, dir / "a.bmp", kBitmapFormat, 8));
    window->MruList().Add(dir / "gone.bmp");
    window->MruList().Add(dir / "a.bmp");
    BoxCapture boxes;
    window->MRUListClick(dir / "gone.bmp");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to open file '" + dir / "gone.bmp" + "'!");
    const std::vector<std::string>& recent = window->MruList().Files();
    EXPECT_EQ(std::count(recent.begin(), recent.end(), dir / "gone.bmp"), 0);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), dir / "a.bmp"), 1);
    EXPECT_EQ(window->PaintWindowCount(), 0);
    window->MRUListClick(dir / "a.bmp");
    EXPECT_EQ(window->PaintWindowCount(), 1);
}

// A new 1-bit bitmap and a BMP whose header gives no resolution each print to a one-page PDF. A
// cancelled print returns false and shows no box.
TEST_F(WindowTest, PrintsANewBitmapAndOneWithoutResolution) {
    NewBitmap(1, 240, 126);
    pdf = dir / "new.pdf";
    BoxCapture boxes;
    EXPECT_TRUE(window->PrintSheet(window->ActivePaintWindow(), ""));
    EXPECT_EQ(CountPdfPages(pdf), 1);
    // A BMP that gives 0 pixels a metre: 96 dots an inch.
    KoBmpDocument doc;
    ASSERT_TRUE(CreateSheet(doc, 4, 4, 0xFFFFFF, 8));
    ASSERT_TRUE(SaveSheet(doc, dir / "z.bmp", kBitmapFormat, 8));
    std::string bytes = dir.Read("z.bmp");
    // In a BMP with a 40-byte info header, bytes 38 to 45 are the horizontal and vertical
    // pixels-per-metre fields, four bytes each. Zeroing them removes the resolution.
    bytes.replace(38, 8, std::string(8, '\0'));
    dir.Write("z.bmp", bytes);
    Execute({dir / "z.bmp"});
    // The tab printed first is still open, so z.bmp makes the second.
    ASSERT_EQ(window->PaintWindowCount(), 2);
    pdf = dir / "z.pdf";
    window->MainMenuPrintClick(0);
    EXPECT_EQ(CountPdfPages(pdf), 1);
    pdf.clear();  // Cancel prints nothing
    EXPECT_FALSE(window->PrintSheet(window->ActivePaintWindow(), ""));
    EXPECT_TRUE(boxes.texts.empty());
}

// BmpActionStates maps the window's state to enabled flags. With every input false, no file
// command but Paste from File is on. With every input true, all seven checked flags are on. With
// only an active tab, Save is on but Print and Print Setup stay off.
TEST_F(WindowTest, FileAndEditMenuRules) {
    const KoBmpActionStates none = BmpActionStates({});
    EXPECT_FALSE(none.newFromClipboard || none.save || none.print || none.printSetup || none.closeAll);
    // All five positional inputs are true, so which field each one sets does not matter here.
    const KoBmpActionStates all = BmpActionStates({true, true, true, true, true});
    EXPECT_TRUE(all.newFromClipboard && all.save && all.saveAs && all.close && all.closeAll && all.print &&
                all.printSetup);
    KoBmpActionInput active;
    active.paintWindowActive = true;
    const KoBmpActionStates noPrinter = BmpActionStates(active);
    EXPECT_FALSE(noPrinter.print || noPrinter.printSetup);
    EXPECT_TRUE(noPrinter.save);
    EXPECT_FALSE(none.undo || none.copy || none.paste);
    EXPECT_TRUE(none.pasteFromFile);
    // Through the menus: without a printer, an empty clipboard and a region.
    printers = false;
    NewBitmap(8);
    // Popping the menu up and hiding it again runs the menu's show-time update of its items'
    // enabled states.
    window->Menu("MainMenuFile")->popup(QPoint(0, 0));
    window->Menu("MainMenuFile")->hide();
    EXPECT_FALSE(window->Item("MainMenuPrint")->isEnabled());
    EXPECT_FALSE(window->Item("MainMenuPrintSetup")->isEnabled());
    EXPECT_FALSE(window->Item("NewFromClipboard")->isEnabled());
    EXPECT_TRUE(window->Item("MainMenuSave")->isEnabled());
    window->Menu("MainMenuEdit")->popup(QPoint(0, 0));
    window->Menu("MainMenuEdit")->hide();
    EXPECT_FALSE(window->Item("MainMenuUndo")->isEnabled());
    EXPECT_FALSE(window->Item("MainMenuCopy")->isEnabled());
    EXPECT_FALSE(window->Item("MainMenuPaste")->isEnabled());
    // The Copy button stays enabled without a region, unlike Edit > Copy.
    EXPECT_TRUE(window->Button("ToolButtonCopy")->isEnabled());
    // One undo step makes Undo available the next time the menu opens.
    window->ActivePaintWindow()->SaveUndo();
    window->Menu("MainMenuEdit")->popup(QPoint(0, 0));
    window->Menu("MainMenuEdit")->hide();
    EXPECT_TRUE(window->Item("MainMenuUndo")->isEnabled());
}

// SelectTool sets the current tool and checks both its menu item and its button, unchecking the
// previous tool's button. Here 5 is the rectangle and 1 the region.
TEST_F(WindowTest, SelectToolKeepsMenuAndButtonsInStep) {
    window->SelectTool(5);
    EXPECT_EQ(window->CurrentTool(), 5);
    EXPECT_TRUE(window->Item("ToolRectangle")->isChecked());
    EXPECT_TRUE(window->Button("ToolButtonRectangle")->isChecked());
    window->SelectTool(1);
    EXPECT_TRUE(window->Item("ToolRegion")->isChecked());
    EXPECT_TRUE(window->Button("ToolButtonRegion")->isChecked());
    EXPECT_FALSE(window->Button("ToolButtonRectangle")->isChecked());
}

// The guard takes an undo copy when it is built, so a pixel changed inside its scope can be
// undone. After the scope one change is counted, and Undo brings back the white pixel and leaves
// nothing more to undo.
TEST_F(WindowTest, TheImageCommandBracketTakesTheUndoCopy) {
    TPaintWindow* w = NewBitmap(8);
    {
        ImageCommandGuard guard(window.get());
        w->Image().SetPixel(0, 0, 0);
    }
    EXPECT_TRUE(window->CanUndo());
    EXPECT_EQ(w->ChangeCount(), 1);
    window->MainMenuUndoClick(0);
    EXPECT_EQ(w->Image().Pixel(0, 0), 0xFFFFFFu);
    EXPECT_FALSE(window->CanUndo());
}

// Twelve files are added but the list keeps ten, newest first. A new main window reads the same
// ten back from the settings and lists them all in the Reopen menu.
TEST_F(WindowTest, RecentFilesAreKeptBetweenRuns) {
    for (int i = 0; i < 12; ++i)
        window->MruList().Add(dir / ("f" + std::to_string(i) + ".bmp"));
    EXPECT_EQ(window->MruList().Files().size(), 10u);
    // Destroying the first window before building the second means the new one starts only from
    // what was stored.
    window.reset();
    window = std::make_unique<TMainWindow>();
    ASSERT_EQ(window->MruList().Files().size(), 10u);
    EXPECT_EQ(window->MruList().Files().front(), dir / "f11.bmp");
    EXPECT_EQ(window->Menu("MainMenuReopen")->actions().size(), 10);
}

TEST_F(WindowTest, PicturesAtTheWidgetsAndOtherFormats) {
    // A 1-bit picture keeps its two colours; a colour picture becomes 24 bits.
    QImage mono(5, 3, QImage::Format_Mono);
    // Index 0 is black and index 1 white. fill(1) makes the picture white, and one pixel is then
    // set to black.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    mono.setPixel(2, 1, 0);
    KoImage image;
    ASSERT_TRUE(FromQImage(mono, image));
    // A 1-bit source stays 1 bit. Pixels come back as 0xBBGGRR with red in the low byte.
    EXPECT_EQ(image.Bits(), 1);
    EXPECT_EQ(image.Pixel(2, 1), 0u);
    EXPECT_EQ(image.Pixel(0, 0), 0xFFFFFFu);
    QImage colour(2, 1, QImage::Format_RGB32);
    colour.setPixel(0, 0, qRgb(10, 20, 30));
    colour.setPixel(1, 0, qRgb(200, 100, 50));
    ASSERT_TRUE(FromQImage(colour, image));
    EXPECT_EQ(image.Bits(), 24);
    // qRgb(200, 100, 50) reads back as 200 | 100 << 8 | 50 << 16: red low, blue high.
    EXPECT_EQ(image.Pixel(1, 0), 200u | (100u << 8) | (50u << 16));
    EXPECT_EQ(ToQImage(image).pixel(0, 0), qRgb(10, 20, 30));
    // A null QImage is refused.
    EXPECT_FALSE(FromQImage(QImage(), image));
    // PNG through Qt, BMP through the model; the open reads either.
    ASSERT_TRUE(SavePictureFile(dir / "c.png", image, 10, 0));
    KoImage back;
    KoImageFileInfo info;
    ASSERT_TRUE(LoadPictureFile(dir / "c.png", back, info));
    EXPECT_EQ(info.format, 10);
    EXPECT_EQ(back.Pixel(1, 0), image.Pixel(1, 0));
    // An unknown format code fails the save, and a file with a .png name but no picture inside
    // fails the load.
    EXPECT_FALSE(SavePictureFile(dir / "c.xyz", image, 999, 0));
    dir.Write("junk.png", "not a picture");
    EXPECT_FALSE(LoadPictureFile(dir / "junk.png", back, info));
    // Opening from the command line reads the picture into a tab that keeps format code 10.
    Execute({dir / "c.png"});
    ASSERT_EQ(window->PaintWindowCount(), 1);
    EXPECT_EQ(window->ActivePaintWindow()->Document().FileFormat(), 10);
}

}  // namespace

namespace {

// A palette picture of `bits` bits, 7 x 3, whose palette is not grey and not
// in any order a reader could make up, each pixel its own index mod `count`.
KoImage PalettePicture(int bits, int count) {
    // Entry i gets red 255 - 7i, green 3i and blue 100 + i mod 50. Conversion to uint8_t keeps
    // each value mod 256, so with 256 entries red and green wrap around.
    Kovra::KoLogPalette palette(count);
    for (int i = 0; i < count; ++i)
        palette.Set(i, Kovra::KoPaletteEntry{static_cast<uint8_t>(255 - i * 7), static_cast<uint8_t>(i * 3),
                                             static_cast<uint8_t>(100 + i % 50), 0});
    std::vector<uint8_t> indexes(21);
    for (size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<uint8_t>((i * 5 + 1) % static_cast<size_t>(count));
    KoImage image;
    EXPECT_TRUE(image.AssignIndexed(7, 3, bits, palette, indexes));
    // The reload must give back 72 and 150, each on its own axis.
    image.SetResolution(72, 150);
    return image;
}

}  // namespace

// Each case saves a palette picture as PNG, reads the bit depth from the header bytes and reloads
// the file; depth, palette, indexes and resolution must match. A 5-bit picture is written with 8
// bits, the next palette depth PNG allows. Five colours at 4 bits stay at 4, and two colours at 8
// bits stay at 8.
TEST_F(WindowTest, APalettePictureSavedAsPngKeepsItsDepthAndPalette) {
    const struct {
        int bits;
        int count;
        int headerBits;
    } cases[] = {{1, 2, 1}, {4, 16, 4}, {4, 5, 4}, {8, 256, 8}, {8, 2, 8}, {5, 32, 8}};
    for (const auto& c : cases) {
        const KoImage image = PalettePicture(c.bits, c.count);
        const std::string name =
            dir / ("p" + std::to_string(c.bits) + "_" + std::to_string(c.count) + ".png");
        ASSERT_TRUE(SavePictureFile(name, image, 10, 0)) << name;
        QFile file(QString::fromStdString(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The first 32 bytes hold the PNG signature and the IHDR chunk's fields, which include the
        // bit depth.
        EXPECT_EQ(PngPaletteBits(file.read(32)), c.headerBits) << name;
        KoImage back;
        KoImageFileInfo info;
        ASSERT_TRUE(LoadPictureFile(name, back, info)) << name;
        EXPECT_EQ(info.format, 10);
        EXPECT_EQ(back.Bits(), c.headerBits) << name;
        EXPECT_EQ(back.Palette(), image.Palette()) << name;
        EXPECT_EQ(back.Indexes(), image.Indexes()) << name;
        EXPECT_EQ(back.XDpi(), 72);
        EXPECT_EQ(back.YDpi(), 150);
    }
}

// A new 1-bit bitmap saved as PNG keeps 1 bit and a two-entry palette bar. Saving it again as BMP
// writes a header that says 1 bit a pixel.
TEST_F(WindowTest, AMonochromeBitmapSavedAsPngStaysMonochromeThroughTheReload) {
    TPaintWindow* w = NewBitmap(1);
    saveNames = {{dir / "mono.png", 10, 0}};
    window->MainMenuSaveAsClick(0);
    ASSERT_TRUE(dir.Exists("mono.png"));
    EXPECT_EQ(w->Image().Bits(), 1);
    EXPECT_EQ(window->Palette()->GetNumPaletteEntries(), 2);
    // A later Save to BMP writes one bit a pixel.
    saveNames = {{dir / "mono.bmp", kBitmapFormat, 0}};
    window->MainMenuSaveAsClick(0);
    KoBmpFile file;
    ASSERT_EQ(file.Read(dir / "mono.bmp"), KoBmpError::kNone);
    EXPECT_EQ(file.BitCount(), 1);
}

// A new 8-bit tab starts with a black foreground and a white background at different palette
// indexes. A 1-bit tab has two entries and also a white background.
TEST_F(WindowTest, ThePaletteBarStartsWithABlackForegroundOnAWhiteBackground) {
    NewBitmap(8);
    EXPECT_EQ(window->Palette()->GetForegroundColor(), 0x000000u);
    EXPECT_EQ(window->Palette()->GetBackgroundColor(), 0xFFFFFFu);
    EXPECT_NE(window->Palette()->ForegroundIndex(), window->Palette()->BackgroundIndex());
    NewBitmap(1);
    EXPECT_EQ(window->Palette()->GetNumPaletteEntries(), 2);
    EXPECT_EQ(window->Palette()->GetBackgroundColor(), 0xFFFFFFu);
}

// Each tool button's icon, drawn at 32 x 32, must have more than ten pixels that are not fully
// transparent. It must differ from the tool's cursor image and from every other button's icon.
TEST_F(WindowTest, ToolButtonsShowTheToolsPictureWithoutTheCrossHair) {
    const char* const buttons[] = {"ToolButtonRegion",    "ToolButtonZoom",    "ToolButtonPinpette",
                                   "ToolButtonPencil",    "ToolButtonBrush",   "ToolButtonLine",
                                   "ToolButtonRectangle", "ToolButtonEllipse", "ToolButtonFill"};
    std::set<QString> pictures;
    for (const char* name : buttons) {
        QToolButton* button = window->Button(name);
        ASSERT_NE(button, nullptr) << name;
        const QImage picture = button->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull()) << name;
        // The cursor's cross-hair runs through its top left quarter; the
        // button's picture is the tool alone, drawn in the middle.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 10) << name;
        const QImage cursor = CursorOfTool(button->property("tag").toInt(), kRegionRectangle, false)
                                  .pixmap()
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        EXPECT_NE(picture, cursor) << name;
        // The raw pixel bytes become a base64 string so the set can hold them. One key per button
        // proves no two icons are equal.
        QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        pictures.insert(QString::fromLatin1(bytes.toBase64()));
    }
    EXPECT_EQ(pictures.size(), std::size(buttons));
}

TEST_F(WindowTest, TheSettingsValuesKeepTheirKeysAndTypes) {
    // What users' settings files hold: the geometries as byte arrays, the
    // tabs' width beside the project pane as a number.
    const QByteArray geometry("main window");
    KoBmpWindowSettings{geometry, 250}.Write();
    KoBmpAssistSettings{QByteArray("assistant")}.Write();
    {
        // The raw store is released at the end of this scope, before the typed Read calls below.
        const std::unique_ptr<QSettings> raw = Kovra::KoOpenSettings(KoEditorKind::Bitmap);
        EXPECT_EQ(raw->value("Main/MainWindow").toByteArray(), geometry);
        EXPECT_EQ(raw->value("Main/SplitterPanel").toInt(), 250);
        EXPECT_EQ(raw->value("Assist/MainWindow").toByteArray(), QByteArray("assistant"));
    }
    // A width not known this run leaves the stored one.
    KoBmpWindowSettings{QByteArray("moved"), std::nullopt}.Write();
    const KoBmpWindowSettings read = KoBmpWindowSettings::Read();
    EXPECT_EQ(read.geometry, QByteArray("moved"));
    EXPECT_EQ(read.splitterLeft, std::optional<int>(250));
    EXPECT_EQ(KoBmpAssistSettings::Read().geometry, QByteArray("assistant"));

    // The window keeps its place when it closes and a new one takes it; the
    // pane's width is not written while the pane never showed.
    Kovra::KoOpenSettings(KoEditorKind::Bitmap)->clear();
    window->resize(520, 410);
    // Processing events lets the resize take effect before close records the geometry.
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->close());
    const KoBmpWindowSettings closed = KoBmpWindowSettings::Read();
    EXPECT_FALSE(closed.geometry.isEmpty());
    EXPECT_FALSE(closed.splitterLeft.has_value());
    // A new window reads the same store and takes the size the closed one wrote.
    TMainWindow next;
    EXPECT_EQ(next.size(), QSize(520, 410));
}
