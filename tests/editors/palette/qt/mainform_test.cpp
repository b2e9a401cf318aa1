// The palette editor's windows over the fixture project, on an offscreen
// display with private settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include "components/qt/kopalette.h"
#include "editors/common/qt/koeditormain.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/model/kopalettegen.h"
#include "editors/palette/qt/kopaleditorform.h"
#include "editors/palette/qt/kopalmainform.h"
#include "editors/palette/qt/kopalsizedialog.h"
#include "editors/palette/qt/kopaltreemodel.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/palette/qt/paledtest.h"

namespace {

using namespace KoPalEdt;
using paledtest::NodeOf;

using paledtest::Centre;
using paledtest::TreeText;
using paledtest::ViewText;
using MainFormTest = paledtest::WindowTest;

TEST_F(MainFormTest, OpensTheProjectTreeAndTheScreens) {
    OpenProject();
    // The Groups page's tree and its view both list the project, its two groups and their
    // palettes, two spaces deeper for each level.
    EXPECT_EQ(TreeText(window->Project().Groups()),
              "demo.prj\n  Default\n    System_Palette\n  Screens\n    Warm\n    Cool\n    Camera\n");
    EXPECT_EQ(ViewText(window->GroupsView()),
              "demo.prj\n  Default\n    System_Palette\n  Screens\n    Warm\n    Cool\n    Camera\n");
    // The screens of the definition file with the palettes of [UsePalette].
    window->ShowPage(kPageScreens);
    // Each screen of the definition file lists the palettes it uses, so a palette such as Cool
    // appears under more than one screen.
    EXPECT_EQ(ViewText(window->ScreensView()),
              "demo.prj\n  Alarms\n    Cool\n  Main\n    System_Palette\n    Warm\n  Setup\n    Cool\n"
              "    System_Palette\n    Warm\n");
    EXPECT_EQ(window->TreePages()->tabText(0).toStdString(), "Groups");
    EXPECT_EQ(window->TreePages()->tabText(1).toStdString(), "Screens");
    EXPECT_EQ(window->TreePages()->tabPosition(), QTabWidget::South);
    // The project node is selected and no palette window is open.
    window->ShowPage(kPageGroups);
    // After opening, the groups root is selected, and no palette window exists until Select is
    // called.
    EXPECT_EQ(window->SelectedNode(), window->Project().Groups().Root());
    EXPECT_EQ(window->EditorCount(), 0);
    // An offscreen display does not tell the lock keys: the panels show no state.
    EXPECT_EQ(window->InfoLabel(1)->text().toStdString(), "Num:");
    EXPECT_EQ(window->InfoLabel(3)->text().toStdString(), "Caps:");
}

TEST_F(MainFormTest, ProtectedSystemPalette) {
    OpenProject();
    const TMainForm::KoPalActions& a = window->Actions();
    // Select opens the palette's window and returns it. kPalFlagSystem turns off cut, delete,
    // rename and every generator but System, while copy and new stay on.
    TEditorForm* editor = Select("System_Palette");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Palette()->Flags(), kPalFlagSystem);
    EXPECT_FALSE(a.editCut->isEnabled());
    EXPECT_FALSE(a.editDelete->isEnabled());
    EXPECT_FALSE(a.editRename->isEnabled());
    EXPECT_TRUE(a.editCopy->isEnabled());
    EXPECT_TRUE(a.editNew->isEnabled());
    EXPECT_TRUE(a.paletteCreateSystem->isEnabled());
    for (QAction* action : {a.paletteCreateOptimal, a.paletteCreateEquable, a.paletteFromBitmap,
                            a.paletteOptimize, a.paletteResize})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(a.fileClose->isEnabled());
    // Opening and selecting record no undo item.
    EXPECT_FALSE(a.editUndo->isEnabled());
    EXPECT_TRUE(window->EditMenu()->menuAction()->isVisible());

    // A palette of the user's own: everything.
    Select("Warm");
    // Each Select of another palette opens one more window, here the second.
    EXPECT_EQ(window->EditorCount(), 2);
    for (QAction* action :
         {a.editCut, a.editDelete, a.editRename, a.paletteCreateSystem, a.paletteCreateOptimal,
          a.paletteCreateEquable, a.paletteFromBitmap, a.paletteOptimize, a.paletteResize})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();

    // An automatic palette: not even System.
    Select("Camera");
    // Camera is an automatic palette, so even the System generator and rename are off.
    EXPECT_FALSE(a.paletteCreateSystem->isEnabled());
    EXPECT_FALSE(a.editRename->isEnabled());

    // The Screens page edits nothing.
    window->ShowPage(kPageScreens);
    // A palette node on the Screens page disables every edit action but activates Warm's window,
    // which is already open, so the count stays at the three windows opened above.
    window->SelectNode(window->ScreensView(), NodeOf(window->Screens(), "Warm"));
    for (QAction* action : {a.editNew, a.editCut, a.editCopy, a.editPaste, a.editDelete, a.editRename})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // Its palette node brings the palette's window to the front.
    EXPECT_EQ(window->ActiveEditor()->Palette()->Name(), "Warm");
    EXPECT_EQ(window->EditorCount(), 3);
}

TEST_F(MainFormTest, StatusTextOfASelectedEntry) {
    OpenProject();
    TEditorForm* editor = Select("System_Palette");
    ASSERT_NE(editor, nullptr);
    // Centre(grid, 7) is the middle pixel of cell 7, so the click selects entry 7. Panel 0 shows
    // the flag name and panel 2 the index and colour as three-digit decimals.
    QTest::mouseClick(editor->ColorGrid(), Qt::LeftButton, Qt::NoModifier, Centre(editor->ColorGrid(), 7));
    EXPECT_EQ(editor->ColorGrid()->Selection(), 7);
    EXPECT_EQ(editor->StatusPanel(0)->text().toStdString(), "System");
    EXPECT_EQ(editor->StatusPanel(1)->text().toStdString(), "");
    EXPECT_EQ(editor->StatusPanel(2)->text().toStdString(), "Index: 007 - R:127 G:000 B:000 ");
    QTest::mouseClick(editor->ColorGrid(), Qt::LeftButton, Qt::NoModifier, Centre(editor->ColorGrid(), 29));
    EXPECT_EQ(editor->StatusPanel(2)->text().toStdString(), "Index: 029 - R:191 G:188 B:063 ");

    // Camera's window is the reverse of the system palette: nothing in panel 0 and Auto in panel
    // 1.
    TEditorForm* camera = Select("Camera");
    EXPECT_EQ(camera->StatusPanel(0)->text().toStdString(), "");
    EXPECT_EQ(camera->StatusPanel(1)->text().toStdString(), "Auto");
}

TEST_F(MainFormTest, PaletteWindowShowsEachColourAtItsCellCentre) {
    OpenProject();
    TEditorForm* editor = Select("Cool");
    ASSERT_NE(editor, nullptr);
    const KoPaletteData* palette = editor->Palette();
    ASSERT_EQ(palette->Count(), 12);
    Kovra::KoPalette* grid = editor->ColorGrid();
    // With the foreground/background text turned off, the grabbed pixel at each of the 12 cell
    // centres must equal that entry's colour.
    grid->EnableFgBgText(false);
    EXPECT_TRUE(grid->CellAutoSize());
    EXPECT_EQ(grid->BevelOuter(), Kovra::boFrame);
    EXPECT_FALSE(grid->BackgroundEnabled());
    const QImage image = grid->grab().toImage();
    for (int i = 0; i < palette->Count(); ++i) {
        const Kovra::KoPaletteEntry e = palette->Entry(i);
        EXPECT_EQ(image.pixel(Centre(grid, i)), qRgb(e.red, e.green, e.blue)) << i;
    }
    EXPECT_EQ(editor->windowTitle().toStdString(), "Cool");
    // The companion file names the palette Cool.
    EXPECT_EQ(window->MainTabControl()->tabText(window->MainTabControl()->indexOf(editor)).toStdString(),
              "PAL_COOL");
    TEditorForm* warm = Select("Warm");
    EXPECT_EQ(window->MainTabControl()->tabText(window->MainTabControl()->indexOf(warm)).toStdString(),
              "Warm");
}

TEST_F(MainFormTest, ColourEditThroughTheChooser) {
    OpenProject();
    int asked = 0;
    std::optional<uint32_t> answer = 0x102030u;
    // The chooser is replaced by a lambda that counts its calls and returns `answer`, with nullopt
    // standing for Cancel.
    window->Dialogs().chooseColor = [&](QWidget*, uint32_t) {
        ++asked;
        return answer;
    };
    // The system palette's colours may be changed.
    TEditorForm* editor = Select("System_Palette");
    Kovra::KoPalette* grid = editor->ColorGrid();
    // A double-click on cell 3 asks the chooser. 0x102030 becomes red 0x30, green 0x20 and blue
    // 0x10, which the status panel shows as R:048 G:032 B:016.
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, Centre(grid, 3));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor->Palette()->Entry(3), (Kovra::KoPaletteEntry{0x30, 0x20, 0x10, 0}));
    ASSERT_EQ(window->UndoItems().size(), 1u);
    // The undo item keeps the palette as it was before the change: entry 3 is still 127,127,127
    // and the system flag is kept.
    const KoUndoItem& item = *window->UndoItems()[0];
    EXPECT_EQ(item.kind, kUndoChange);
    EXPECT_EQ(item.text, "System_Palette");
    EXPECT_EQ(item.view, kPageGroups);
    ASSERT_NE(item.Palette(), nullptr);
    EXPECT_EQ(item.Palette()->Entry(3), (Kovra::KoPaletteEntry{127, 127, 127, 0}));
    EXPECT_EQ(item.Palette()->Flags(), kPalFlagSystem);
    EXPECT_TRUE(window->Actions().editUndo->isEnabled());
    EXPECT_EQ(editor->StatusPanel(2)->text().toStdString(), "Index: 003 - R:048 G:032 B:016 ");

    // The colour it already has, or Cancel, records nothing.
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, Centre(grid, 3));
    answer = std::nullopt;
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, Centre(grid, 4));
    // Both double-clicks asked the chooser (asked is now 3), but neither the unchanged colour nor
    // the Cancel added an undo item.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(window->UndoItems().size(), 1u);

    // An automatic palette is not edited.
    TEditorForm* camera = Select("Camera");
    // For an automatic palette the chooser is not even called.
    QTest::mouseDClick(camera->ColorGrid(), Qt::LeftButton, Qt::NoModifier, Centre(camera->ColorGrid(), 1));
    EXPECT_EQ(asked, 3);
}

// A menu's items, one line each: the text and the shortcut, "-" for a
// separator, a submenu's items indented under it.
std::string MenuText(const QMenu* menu, int depth = 0) {
    std::string out;
    // Each action is written after depth * 2 spaces, with its shortcut if it has one; a submenu is
    // written one level deeper under its item.
    for (const QAction* item : menu->actions()) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ');
        if (item->isSeparator()) {
            out += "-\n";
            continue;
        }
        out += item->text().toStdString();
        if (!item->shortcut().isEmpty()) out += " " + item->shortcut().toString().toStdString();
        out += "\n";
        if (item->menu()) out += MenuText(item->menu(), depth + 1);
    }
    return out;
}

TEST_F(MainFormTest, MenusPopUpAndToolBar) {
    std::string bar;
    // Menu titles are written flush left and their items at depth 1, so submenu items such as
    // System land at depth 2.
    for (const QAction* menu : window->menuBar()->actions())
        bar += menu->text().toStdString() + "\n" + MenuText(menu->menu(), 1);
    EXPECT_EQ(
        bar,
        "&File\n  &New Ctrl+N\n  -\n  &Open... Ctrl+O\n  &Reopen\n  -\n  &Save Ctrl+S\n  Save &As...\n  -\n"
        "  &Close\n  C&lose All\n  -\n  &Print Ctrl+P\n  Print &Setup...\n  -\n  &Exit\n"
        "&Edit\n  &Undo Ctrl+Z\n  -\n  &New Item...\n  -\n  Cu&t Ctrl+X\n  &Copy Ctrl+C\n  &Paste Ctrl+V\n  "
        "-\n"
        "  &Delete Del\n  &Rename\n"
        "E&xtra\n  &Rebuild Palette\n    &System\n    &Optimal\n    &Equable\n    -\n    From &Bitmap...\n"
        "  &Optimize Palette\n  Re&size...\n"
        "&Help\n  &About...\n");
    EXPECT_EQ(MenuText(window->TreePopupMenu()),
              "&New Item...\nCu&t Ctrl+X\n&Copy Ctrl+C\n&Paste Ctrl+V\n&Delete Del\n&Rename\n");
    // The tool bar is found by its object name, and its separators print as "| ".
    const auto* tools = window->findChild<QToolBar*>("MainToolBar");
    ASSERT_NE(tools, nullptr);
    std::string buttons;
    for (const QAction* item : tools->actions())
        buttons += item->isSeparator() ? std::string("| ") : item->text().toStdString() + " ";
    EXPECT_EQ(buttons, "&New &Open... &Save | &Print | Cu&t &Copy &Paste | &Undo ");
    // Each action is found by its name.
    EXPECT_EQ(window->findChild<QAction*>("ActionFileNew"), window->Actions().fileNew);
    EXPECT_EQ(window->findChild<QAction*>("ActionPaletteResize"), window->Actions().paletteResize);
}

TEST(PaletteMainWindow, ToolTipsFromATableThatHasThem) {
    // The application object must exist before any widget. The two hint strings added to the table
    // become the tooltips of their actions.
    kotest::QtApp();
    paledtest::PrepareApplication();
    std::vector<Kovra::KoResString> table = PaletteStringTable();
    table.push_back({kStrHintFileNew, "A new palette project"});
    table.push_back({kStrHintEditDelete, "Deletes the selected item"});
    Kovra::ResSetStringTable(table);
    TMainForm window;
    EXPECT_EQ(window.Actions().fileNew->toolTip().toStdString(), "A new palette project");
    EXPECT_EQ(window.Actions().editDelete->toolTip().toStdString(), "Deletes the selected item");
    // The string table is shared by the whole process, so the palette table is put back for later
    // tests.
    Kovra::ResSetStringTable(PaletteStringTable());
}

TEST_F(MainFormTest, StartedByTheEnvironment) {
    // "-kovra" starts environment mode: New and Save As are hidden, palette sizes are capped at
    // 222 instead of the 256 seen elsewhere, and Ctrl+N goes to New Item.
    OpenProject({"-kovra"});
    const TMainForm::KoPalActions& a = window->Actions();
    EXPECT_TRUE(window->Environment());
    EXPECT_FALSE(a.fileNew->isVisible());
    EXPECT_FALSE(a.fileNew->isEnabled());
    EXPECT_FALSE(a.fileSaveAs->isVisible());
    EXPECT_EQ(window->PaletteSizeLimit(), 222);
    bool reopenShown = false, fileNewShown = false;
    for (QAction* item : window->FileMenu()->actions()) {
        // Reopen is the File menu's only item with a submenu, so any visible submenu item means
        // Reopen is shown.
        if (item->menu() && item->isVisible()) reopenShown = true;
        if (item == a.fileNew && item->isVisible()) fileNewShown = true;
    }
    EXPECT_FALSE(reopenShown);
    EXPECT_FALSE(fileNewShown);
    // Ctrl+N is New Item's now.
    EXPECT_EQ(a.editNew->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));

    Kovra::KoStringList plain{project.Kpf()};
    // A command line without -kovra turns environment mode off again and takes Ctrl+N back from
    // New Item.
    window->ProcessCmdLine(0, &plain);
    EXPECT_FALSE(window->Environment());
    EXPECT_TRUE(a.fileNew->isVisible());
    EXPECT_TRUE(a.editNew->shortcut().isEmpty());
}

TEST_F(MainFormTest, CloseWithUnsavedChanges) {
    OpenProject();
    ChangeFirstColourOfWarm();
    ASSERT_TRUE(window->CanUndo());
    // CloseWatch is started so the test can see that a cancelled close stops it.
    window->CloseWatch()->Start();
    {
        paledtest::BoxCapture box(Kovra::kIdCancel);
        // Cancel to the save question keeps the window open and the project loaded.
        EXPECT_FALSE(window->close());
        ASSERT_EQ(box.texts.size(), 1u);
        EXPECT_EQ(box.texts[0],
                  "The file '" + project.Kpf() + "' was modified! Do you want to save the changes?");
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->CloseWatch()->IsActive());
    EXPECT_TRUE(window->Project().HasFile());

    // A Yes whose save fails keeps the window and the project.
    project.dir.Write("demo.~pf", "old");
    // A read-only demo.~pf makes the save fail, so after Yes an error box follows and close
    // returns false.
    ASSERT_EQ(chmod((project.dir / "demo.~pf").c_str(), 0444), 0);
    {
        paledtest::BoxCapture box(Kovra::kIdYes);
        EXPECT_FALSE(window->close());
        ASSERT_EQ(box.texts.size(), 2u);
        EXPECT_EQ(box.texts[1], "Unable to write the file '" + project.Kpf() + "'!");
    }
    EXPECT_TRUE(window->Project().HasFile());
    // The palette window stays open as well.
    EXPECT_EQ(window->EditorCount(), 1);

    // Yes with a working save: saved, closed, settings kept.
    ASSERT_EQ(chmod((project.dir / "demo.~pf").c_str(), 0644), 0);
    {
        paledtest::BoxCapture box(Kovra::kIdYes);
        // With the file writable again, Yes saves and close succeeds; the saved file holds Entry0
        // with the changed colour written in decimal.
        EXPECT_TRUE(window->close());
    }
    EXPECT_FALSE(window->Project().HasFile());
    EXPECT_NE(project.dir.Read("demo.kpf").find("Entry0=" + std::to_string(0xABCDEF)), std::string::npos);
    // Where users' settings files have them.
    QSettings settings("KOVRA Velmor GmbH", "KOVRA Palette Editor");
    EXPECT_TRUE(settings.contains("MainForm"));
    EXPECT_TRUE(settings.contains("MainSplitPanel"));
}

// The close's save meets a file another program wrote since it was opened:
// No to the question keeps that file and the window with its changes.
TEST_F(MainFormTest, CloseAsksBeforeWritingOverAnotherProgramsFile) {
    OpenProject();
    ChangeFirstColourOfWarm();
    ASSERT_TRUE(window->CanUndo());
    // Longer than the old text: the file system's clock is coarse.
    const std::string theirs = project.dir.Read("demo.kpf") + "[Theirs]\nKey=1\n";
    paltest::OtherProgramWrites(project.Kpf(), theirs);

    std::vector<std::string> texts;
    std::deque<int> answers = {Kovra::kIdYes, Kovra::kIdNo};
    // Answers are handed out in order; once the list runs out, every further box gets Cancel.
    Kovra::ResSetMessageHandler([&](const std::string& text, unsigned) {
        texts.push_back(text);
        const int answer = answers.empty() ? Kovra::kIdCancel : answers.front();
        if (!answers.empty()) answers.pop_front();
        return answer;
    });
    // Yes to saving, then No to overwriting: close fails, the other program's text stays, no
    // demo.~pf is left and the undo history remains.
    EXPECT_FALSE(window->close());
    const std::vector<std::string> asked = {
        "The file '" + project.Kpf() + "' was modified! Do you want to save the changes?",
        "Time/date of the source '" + project.Kpf() + "' has changed!\nOverwrite it?"};
    EXPECT_EQ(texts, asked);
    EXPECT_EQ(project.dir.Read("demo.kpf"), theirs);
    EXPECT_FALSE(project.dir.Exists("demo.~pf"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->CanUndo());

    // Yes to both: saved over it, closed.
    answers = {Kovra::kIdYes, Kovra::kIdYes};
    EXPECT_TRUE(window->close());
    // Two more questions were asked, four in all.
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_NE(project.dir.Read("demo.kpf").find("Entry0=" + std::to_string(0xABCDEF)), std::string::npos);
}

// The environment's CLOSE run without anyone watching meets a file changed
// since it was opened: it writes nothing, says so in one line on standard
// error and fails.
TEST_F(MainFormTest, AnUnattendedCloseLeavesAChangedFile) {
    // In unattended mode no box is shown and the question goes to standard error instead.
    window->SetUnattended(true);
    Kovra::KoStringList args{"-kovra", "-command=CLOSE", project.Kpf()};
    // CLOSE is only queued, so the file can be changed before it runs.
    window->ProcessCmdLine(1, &args);  // the command waits in the queue
    ASSERT_TRUE(window->Project().HasFile());
    const std::string theirs = project.dir.Read("demo.kpf") + "[Theirs]\nKey=1\n";
    paltest::OtherProgramWrites(project.Kpf(), theirs);
    testing::internal::CaptureStderr();
    // Two rounds of event processing let the queued command run to its end.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const std::string errors = testing::internal::GetCapturedStderr();
    KoSetEditorExitCode(0);
    const std::string own = QCoreApplication::applicationName().toStdString() + ": ";
    std::vector<std::string> lines;
    // Each line that starts with the application name and ": " is collected up to its newline, or
    // to the end of the output if it has none. Exactly one is expected, with the question folded
    // onto one line.
    for (size_t at = 0; (at = errors.find(own, at)) != std::string::npos; at += own.size())
        lines.push_back(errors.substr(at, errors.find('\n', at) - at));
    const std::vector<std::string> said = {own + "Time/date of the source '" + project.Kpf() +
                                           "' has changed! Overwrite it?"};
    EXPECT_EQ(lines, said) << errors;
    EXPECT_EQ(project.dir.Read("demo.kpf"), theirs);
    EXPECT_FALSE(project.dir.Exists("demo.~pf"));
    // The run hides the window and leaves the other program's file untouched.
    EXPECT_FALSE(window->isVisible());  // the run ended
}

TEST_F(MainFormTest, CloseAndCloseAll) {
    OpenProject();
    Select("Warm");
    Select("Cool");
    TEditorForm* camera = Select("Camera");
    ASSERT_EQ(window->EditorCount(), 3);
    // Close shuts the active window, Camera, the last one selected.
    window->Actions().fileClose->trigger();
    EXPECT_EQ(window->EditorCount(), 2);
    EXPECT_EQ(window->FindEditor(camera->Palette()), nullptr);
    // The node of the window now active is selected.
    EXPECT_EQ(window->SelectedNode(), window->FindEditorNode(window->ActiveEditor()));
    // Close All leaves no window, selects the root and disables Close.
    window->Actions().fileCloseAll->trigger();
    EXPECT_EQ(window->EditorCount(), 0);
    EXPECT_EQ(window->SelectedNode(), window->Project().Groups().Root());
    EXPECT_FALSE(window->Actions().fileClose->isEnabled());
}

TEST_F(MainFormTest, GeneratorsResizeAndBitmap) {
    OpenProject();
    TEditorForm* editor = Select("Warm");
    KoPaletteData* warm = editor->Palette();
    // Optimal turns Warm's 8 entries into 125, and the undo item keeps the 8-entry palette.
    window->Actions().paletteCreateOptimal->trigger();
    EXPECT_EQ(warm->Count(), 125);
    EXPECT_EQ(editor->ColorGrid()->GetNumPaletteEntries(), 125);
    ASSERT_EQ(window->UndoItems().size(), 1u);
    EXPECT_EQ(window->UndoItems()[0]->Palette()->Count(), 8);

    int proposed = 0, limit = 0;
    // The size chooser receives the current size, 2 as the minimum, 256 as the maximum and the
    // maximum as the default; it answers 40.
    window->Dialogs().chooseSize = [&](QWidget*, int size, int min, int max, int def) {
        proposed = size;
        limit = max;
        EXPECT_EQ(min, 2);
        EXPECT_EQ(def, max);
        return std::optional<int>(40);
    };
    window->Actions().paletteResize->trigger();
    EXPECT_EQ(proposed, 125);
    EXPECT_EQ(limit, 256);
    EXPECT_EQ(warm->Count(), 40);
    EXPECT_EQ(editor->ColorGrid()->GetNumPaletteEntries(), 40);
    EXPECT_EQ(window->UndoItems().size(), 2u);

    // A bitmap's colour table; a file without one gives message 10.
    const std::string bmp = project.dir.Write("logo.bmp", paltest::MakeBmp(8, paltest::Ramp(16), 16));
    std::string chosen = bmp;
    window->Dialogs().chooseBitmapName = [&](QWidget*) { return std::optional<std::string>(chosen); };
    window->Actions().paletteFromBitmap->trigger();
    EXPECT_EQ(warm->Count(), 16);
    EXPECT_EQ(warm->Entry(1), (Kovra::KoPaletteEntry{1, 254, 3, 0}));
    EXPECT_EQ(window->UndoItems().size(), 3u);
    chosen = project.dir / "missing.bmp";
    {
        paledtest::BoxCapture box(Kovra::kIdOk);
        // A missing file shows the bitmap message naming the file, and the undo count stays at 3.
        window->Actions().paletteFromBitmap->trigger();
        ASSERT_EQ(box.texts.size(), 1u);
        EXPECT_EQ(box.texts[0],
                  "Unable to open file '" + chosen + "' or the bitmap contain no color palette!");
    }
    EXPECT_EQ(window->UndoItems().size(), 3u);

    // System on the system palette.
    TEditorForm* system = Select("System_Palette");
    // The system palette is shrunk to 5 entries and the grid reloaded, to show that System
    // restores 32 entries and keeps the system flag.
    system->Palette()->Resize(5);
    system->ReloadPalette();
    window->Actions().paletteCreateSystem->trigger();
    EXPECT_EQ(system->Palette()->Count(), 32);
    EXPECT_EQ(system->Palette()->Flags(), kPalFlagSystem);
}

TEST_F(MainFormTest, SaveStoresTheGridAndEmptiesTheUndoStack) {
    OpenProject();
    // The chooser's 0x00FF00 is saved for entry 11 as decimal 65280.
    window->Dialogs().chooseColor = [](QWidget*, uint32_t) { return std::optional<uint32_t>(0x00FF00u); };
    TEditorForm* editor = Select("Cool");
    QTest::mouseDClick(editor->ColorGrid(), Qt::LeftButton, Qt::NoModifier, Centre(editor->ColorGrid(), 11));
    ASSERT_TRUE(window->CanUndo());
    // Saving empties the undo stack and disables Undo.
    window->Actions().fileSave->trigger();
    EXPECT_FALSE(window->CanUndo());
    EXPECT_FALSE(window->Actions().editUndo->isEnabled());
    EXPECT_NE(project.dir.Read("demo.kpf").find("Entry11=65280"), std::string::npos);
}

TEST_F(MainFormTest, OpenAddsToTheRecentFiles) {
    // The open chooser returns the project file, and opening stores it as recent-file entry File0.
    window->Dialogs().chooseOpenName = [this](QWidget*) { return std::optional<std::string>(project.Kpf()); };
    window->Actions().fileOpen->trigger();
    EXPECT_TRUE(window->Project().HasFile());
    QSettings settings("KOVRA Velmor GmbH", "KOVRA Palette Editor");
    EXPECT_EQ(settings.value("MainForm.MRUList/File0").toByteArray().toStdString(),
              window->Project().CurrentFile());
    // A new project through File New lies in the current directory.
    paledtest::BoxCapture box(Kovra::kIdNo);
    window->Actions().fileNew->trigger();
    EXPECT_EQ(window->Project().CurrentFile().substr(window->Project().CurrentFile().rfind('/') + 1),
              "untitled.kpf");
    EXPECT_TRUE(box.texts.empty());  // nothing was changed
}

TEST_F(MainFormTest, AFileThatCannotBeOpened) {
    paledtest::BoxCapture box(Kovra::kIdOk);
    Kovra::KoStringList args{project.dir / "none.kpf"};
    // For a missing file, ProcessCmdLine returns false and shows one message; no project is loaded
    // and the Edit menu stays hidden.
    EXPECT_FALSE(window->ProcessCmdLine(1, &args));
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.texts[0], "Unable to open file '" + project.dir / "none.kpf" + "'!");
    EXPECT_FALSE(window->Project().HasFile());
    EXPECT_FALSE(window->EditMenu()->menuAction()->isVisible());
}

TEST(SizeDialog, OkOnlyWithinTheLimits) {
    kotest::QtApp();
    paledtest::PrepareApplication();
    TDlgSize dialog;
    dialog.Size = 256;
    dialog.Min = 2;
    dialog.Max = 222;
    dialog.Default = 222;
    // Showing the dialog brings Size 256 down to Max 222, both in the edit and in Size.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Resize");
    EXPECT_EQ(dialog.EditSize()->text().toStdString(), "222");
    EXPECT_EQ(dialog.Size, 222);
    struct Case {
        const char* text;
        bool ok;
    };
    // OK is enabled only for numbers within Min..Max, and empty text counts as invalid.
    for (const Case& c :
         {Case{"1", false}, Case{"223", false}, Case{"2", true}, Case{"222", true}, Case{"", false}}) {
        dialog.EditSize()->setText(c.text);
        EXPECT_EQ(dialog.BtnOk()->isEnabled(), c.ok) << c.text;
    }
    dialog.EditSize()->setText("99");
    // Clicking OK takes the edit's value into Size and accepts the dialog.
    dialog.BtnOk()->click();
    EXPECT_EQ(dialog.Size, 99);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(PaletteWindow, OnItsOwn) {
    kotest::QtApp();
    paledtest::PrepareApplication();
    TEditorForm editor;
    // Without a palette, SetPalette and StorePalette fail and the status panel stays empty.
    EXPECT_FALSE(editor.SetPalette("x", nullptr));
    EXPECT_FALSE(editor.StorePalette());
    EXPECT_EQ(editor.StatusPanel(2)->text().toStdString(), "");
    KoPaletteData palette;
    ASSERT_TRUE(palette.Generate(kModeSystem));
    EXPECT_TRUE(editor.SetPalette("", &palette));
    EXPECT_EQ(editor.Caption(), "???");
    EXPECT_EQ(palette.Name(), "???");
    EXPECT_EQ(editor.ColorGrid()->GetNumPaletteEntries(), 32);
    // The grid colour 0x0000FF is stored back as red 255, green 0, blue 0.
    editor.ColorGrid()->SetPaletteEntry(0, 0x0000FFu);
    EXPECT_TRUE(editor.StorePalette());
    EXPECT_EQ(palette.Entry(0), (Kovra::KoPaletteEntry{255, 0, 0, 0}));
    // A palette window on its own has no popup menu.
    EXPECT_EQ(editor.PopupMenu(), nullptr);
}

}  // namespace
