// The variable editor's main window offscreen: its layout and texts, the
// enable rules as the window applies them, the command line of the program
// and of later starts, the hosting of editor pages and the view pages.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <set>

#include "editors/common/kofilepaths.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovarprint.h"
#include "editors/variables/model/kovartreerules.h"
#include "editors/variables/qt/kovartreemodel.h"
#include "tests/editors/variables/qt/varedtest.h"

namespace {

using namespace KoVarEdt;
using varedtest::BoxCapture;
using varedtest::TestPage;
using varedtest::WindowTest;

// Turning Qt strings into std::string lets EXPECT_EQ compare them with literals and print them
// readably on failure.
std::string Str(const QString& text) {
    return text.toStdString();
}

// The fixture's window has no file loaded here.
TEST_F(WindowTest, LayoutAndTexts) {
    EXPECT_EQ(Str(window->windowTitle()), "KOVRA Variable Editor");
    QTabWidget* views = window->PageControlSelect();
    EXPECT_EQ(views->tabPosition(), QTabWidget::South);
    // This is an ASSERT so that the loop below never reads a tab index that is missing.
    ASSERT_EQ(views->count(), 4);
    const char* tabs[] = {"Group", "Screen", "Variable", "Text"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Str(views->tabText(i)), tabs[i]);
    EXPECT_EQ(Str(window->PageControlOutput()->tabText(0)), "Messages");
    EXPECT_EQ(window->Messages()->font().pixelSize(), 13);
    EXPECT_EQ(window->Messages()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The actions in table order with their captions, hints and shortcuts.
    EXPECT_EQ(Str(window->Action(kActionFileNew)->objectName()), "ActionFileNew");
    EXPECT_EQ(Str(window->Action(kActionFileNew)->text()), "&New");
    EXPECT_EQ(Str(window->Action(kActionFileClose)->toolTip()), "Close File");
    EXPECT_EQ(Str(window->Action(kActionEditNew)->text()), "&New Record...");
    EXPECT_EQ(Str(window->Action(kActionHelpManual)->text()), "User Manual");
    EXPECT_EQ(Str(window->Action(kActionClearMessages)->text()), "Delete Messages");
    EXPECT_EQ(window->Action(kActionSearchAgain)->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(window->Action(kActionEditDelete)->shortcut(), QKeySequence(Qt::Key_Delete));
    // Ctrl+N and Ctrl+C are no action's own: one shortcut each picks.
    EXPECT_TRUE(window->Action(kActionFileNew)->shortcut().isEmpty());
    EXPECT_TRUE(window->Action(kActionCopyMessages)->shortcut().isEmpty());
    EXPECT_EQ(Str(window->FileMenu()->title()), "&File");
    EXPECT_EQ(Str(window->SearchMenu()->title()), "&Find");
    EXPECT_EQ(Str(window->ExtraMenu()->title()), "&Options");
    EXPECT_EQ(window->TreePopupMenu()->actions().size(), 8);  // six actions, two separators
    // The clock in its format; the lock keys show no state off an X display.
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(window->InfoLabel(0)->text())
                    .hasMatch())
        << Str(window->InfoLabel(0)->text());
    EXPECT_EQ(Str(window->InfoLabel(1)->text()), "Num:");
    EXPECT_EQ(Str(window->InfoLabel(3)->text()), "Caps:");
}

// The items of a menu or bar in order: an action's object name, "-" for a
// separator, a submenu's title in brackets.
std::vector<std::string> Items(const QWidget* container) {
    std::vector<std::string> items;
    // The container's actions come back in insertion order, so the result follows the order of the
    // menu or bar as built.
    for (const QAction* item : container->actions()) {
        if (item->isSeparator())
            items.push_back("-");
        else if (item->menu())
            items.push_back("[" + Str(item->menu()->title()) + "]");
        else
            items.push_back(Str(item->objectName()));
    }
    return items;
}

TEST_F(WindowTest, MenusPopupsAndToolBarHoldTheirItemsInOrder) {
    using Names = std::vector<std::string>;
    // The menu bar holds only submenus, so each of its items comes out as a bracketed title.
    EXPECT_EQ(Items(window->menuBar()), (Names{"[&File]", "[&Edit]", "[&Find]", "[&Options]", "[&Help]"}));
    EXPECT_EQ(Items(window->FileMenu()),
              (Names{"ActionFileNew", "-", "ActionFileOpen", "[&Reopen]", "-", "ActionFileSave",
                     "ActionFileSaveAs", "-", "ActionFileClose", "-", "ActionFilePrint",
                     "ActionFileSetupPrinter", "-", "ActionFileExit"}));
    EXPECT_EQ(Items(window->EditMenu()),
              (Names{"ActionEditUndo", "-", "ActionEditNew", "-", "ActionEditCut", "ActionEditCopy",
                     "ActionEditPaste", "-", "ActionEditDelete", "ActionEditRename"}));
    EXPECT_EQ(Items(window->SearchMenu()), (Names{"ActionSearchFind", "ActionSearchAgain"}));
    EXPECT_EQ(Items(window->ExtraMenu()), (Names{"ActionExtraCheckDb"}));
    // The Help menu has no accessor of its own; it is taken as the fifth item of the menu bar.
    const QMenu* help = window->menuBar()->actions().value(4)->menu();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Items(help), (Names{"ActionHelpManual", "-", "ActionHelpAbout"}));
    EXPECT_EQ(Items(window->TreePopupMenu()),
              (Names{"ActionEditNew", "-", "ActionEditCut", "ActionEditCopy", "ActionEditPaste", "-",
                     "ActionEditDelete", "ActionEditRename"}));
    EXPECT_EQ(Items(window->MessagesPopupMenu()),
              (Names{"ActionCopyMessages", "ActionSaveMessages", "-", "ActionClearMessages"}));
    const auto* bar = window->findChild<QToolBar*>("MainToolBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isMovable());
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(Items(bar),
              (Names{"ActionFileNew", "ActionFileOpen", "ActionFileSave", "-", "ActionFilePrint", "-",
                     "ActionEditCut", "ActionEditCopy", "ActionEditPaste", "-", "ActionEditUndo"}));
    // What the environment hides: New, Open, Reopen, Save As, Close and the
    // separators after New, Reopen and Save As.
    const QList<QAction*> file = window->FileMenu()->actions();
    // These are indices into the File menu as listed above: 0 New, 1 separator, 2 Open, 3 Reopen,
    // 4 separator, 6 Save As, 7 separator, 8 Close. Index 5, Save, stays visible and is left out.
    const std::vector<QAction*> hidden = {file[0], file[1], file[2], file[3],
                                          file[4], file[6], file[7], file[8]};
    EXPECT_EQ(window->EnvironmentHiddenItems(), hidden);
}

TEST_F(WindowTest, EveryActionHasItsTextHintAndShortcut) {
    struct Case {
        int action;
        const char* text;
        const char* hint;  // empty: none of its own
        // An empty key sequence stands for no shortcut.
        QKeySequence key;
    };
    const Case cases[] = {
        {kActionFileNew, "&New", "New", {}},
        {kActionFileOpen, "&Open...", "Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {kActionFileSave, "&Save", "Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {kActionFileSaveAs, "Save &As...", "Save As", {}},
        {kActionFileClose, "&Close", "Close File", {}},
        {kActionFilePrint, "&Print", "Print File", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {kActionFileSetupPrinter, "Print &Setup...", "Print Setup", {}},
        {kActionFileExit, "&Exit", "Exit", {}},
        {kActionEditUndo, "&Undo", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {kActionEditNew, "&New Record...", "New", {}},
        {kActionEditCut, "Cu&t", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {kActionEditCopy, "&Copy", "Copy", {}},
        {kActionEditPaste, "&Paste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {kActionEditDelete, "&Delete", "Delete", QKeySequence(Qt::Key_Delete)},
        {kActionEditRename, "&Rename", "Rename", {}},
        {kActionSearchFind, "&Find...", "Find", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {kActionSearchAgain, "&Find Next", "Find Next", QKeySequence(Qt::Key_F3)},
        {kActionHelpManual, "User Manual", "", QKeySequence(Qt::Key_F1)},
        {kActionHelpAbout, "&About...", "About", {}},
        {kActionVarMoveUp, "&Up", "", {}},
        {kActionVarMoveDown, "&Down", "", {}},
        {kActionExtraCheckDb, "&Test Data Block", "", {}},
        {kActionCopyMessages, "&Copy Messages", "", {}},
        {kActionSaveMessages, "Save Messages &As...", "", {}},
        {kActionClearMessages, "Delete Messages", "", {}},
    };
    // The table must have one row per action, so an action added without a row here fails this
    // check.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kActionCount));
    for (const Case& c : cases) {
        const QAction* action = window->Action(c.action);
        ASSERT_NE(action, nullptr) << VarActionName(c.action);
        EXPECT_EQ(Str(action->objectName()), VarActionName(c.action));
        EXPECT_EQ(Str(action->text()), c.text) << VarActionName(c.action);
        // An action without a hint keeps the tooltip Qt gives it.
        if (*c.hint) {
            EXPECT_EQ(Str(action->toolTip()), c.hint) << VarActionName(c.action);
        }
        EXPECT_EQ(action->shortcut(), c.key) << VarActionName(c.action);
    }
}

// Rows with no name, or with a name that is not an action, are skipped. The set's insert reports
// true only the first time a name is seen. That first row must carry the handler; any later row
// for the same name has no handler and only places the action under a parent.
TEST(VariableEditorMenuTable, EveryActionIsMadeByItsFirstRowAndOnlyPlacedAgain) {
    std::set<std::string> made;
    for (const KoVarMenuRow& row : TMainForm::MenuTable()) {
        if (!row.name || VarActionOf(row.name) < 0) continue;
        const bool first = made.insert(row.name).second;
        // The first row holds the whole action, its command too.
        EXPECT_EQ(row.handler != nullptr, first) << row.name;
        if (!first) {
            EXPECT_TRUE(!row.text && !row.design && !row.hint && !row.key && !row.flags) << row.name;
            EXPECT_NE(row.parent, nullptr) << row.name;
        }
    }
    // Every action has to appear in the table at least once.
    EXPECT_EQ(made.size(), static_cast<size_t>(kActionCount));
}

TEST_F(WindowTest, TheMessagesAndFileActionsRunTheirCommandsAndTheStatesFollow) {
    Process({project.Kvf()});
    window->Document().AddMessage("first line", nullptr);
    QGuiApplication::clipboard()->clear();
    window->Action(kActionCopyMessages)->trigger();
    // Copying ends each message line with CR LF.
    EXPECT_EQ(Str(QGuiApplication::clipboard()->text()), "first line\r\n");
    // The check starts on an empty pane.
    window->Action(kActionExtraCheckDb)->trigger();
    EXPECT_TRUE(window->Messages()->findItems("first line", Qt::MatchExactly).isEmpty());
    window->Document().AddMessage("second line", nullptr);
    window->Action(kActionClearMessages)->trigger();
    EXPECT_EQ(window->Messages()->count(), 0);
    // Closing leaves no document, and Save goes off with it. New then makes untitled.kvf and turns
    // Save back on.
    window->Action(kActionFileClose)->trigger();
    EXPECT_FALSE(window->Document().HasDocument());
    EXPECT_FALSE(window->Action(kActionFileSave)->isEnabled());
    window->Action(kActionFileNew)->trigger();
    EXPECT_EQ(Kovra::NameOf(window->Document().GetVarFileName()), "untitled.kvf");
    EXPECT_TRUE(window->Action(kActionFileSave)->isEnabled());
}

// The fixture processes no command line here, so the window starts without a document.
TEST_F(WindowTest, WithoutAFileTheMenusAreHiddenAndSavePrintFindOff) {
    EXPECT_FALSE(window->EditMenu()->menuAction()->isVisible());
    EXPECT_FALSE(window->SearchMenu()->menuAction()->isVisible());
    EXPECT_FALSE(window->ExtraMenu()->menuAction()->isVisible());
    EXPECT_FALSE(window->Action(kActionFileSave)->isEnabled());
    EXPECT_FALSE(window->Action(kActionFilePrint)->isEnabled());
    EXPECT_FALSE(window->Action(kActionSearchFind)->isEnabled());
    EXPECT_TRUE(window->Action(kActionFileSetupPrinter)->isEnabled());  // printing into PDF files
    EXPECT_TRUE(window->Action(kActionFileClose)->isEnabled());
}

TEST_F(WindowTest, OpensTheFileOfTheCommandLineAndShowsItsTrees) {
    // A successful open returns false from Process.
    EXPECT_FALSE(Process({project.Kvf()}));
    EXPECT_EQ(window->Document().GetVarFileName(), project.Kvf());
    EXPECT_TRUE(window->EditMenu()->menuAction()->isVisible());
    EXPECT_TRUE(window->Action(kActionFilePrint)->isEnabled());
    EXPECT_TRUE(window->Action(kActionSearchFind)->isEnabled());
    // After a plain open, the items the environment would hide are visible.
    for (QAction* item : window->EnvironmentHiddenItems())
        EXPECT_TRUE(item->isVisible());
    // The trees show the document's nodes, their kinds in a role.
    QTreeView* groups = window->TreeView(KoTreeView::Groups);
    const QModelIndex root = groups->model()->index(0, 0);
    // kNodeKindRole carries a node's kind as an int. The root of the Groups tree is the project
    // node, and its first child is a group.
    EXPECT_EQ(root.data(kNodeKindRole).toInt(), kNodeProject);
    ASSERT_GT(groups->model()->rowCount(root), 0);
    EXPECT_EQ(groups->model()->index(0, 0, root).data(kNodeKindRole).toInt(), kNodeGroup);
    EXPECT_GT(window->TreeView(KoTreeView::Screens)->model()->rowCount(), 0);
    // The Screens view takes no edit action.
    window->SetCurrentView(static_cast<int>(KoTreeView::Screens));
    window->SelectTreeNode(window->Document().Screens().Root());
    for (int a : {kActionEditNew, kActionEditCut, kActionEditCopy, kActionEditPaste, kActionEditDelete,
                  kActionEditRename})
        EXPECT_FALSE(window->Action(a)->isEnabled()) << VarActionName(a);
    window->SetCurrentView(static_cast<int>(KoTreeView::Groups));
    // Back in Groups, selecting the Speed variable turns Copy and Delete on.
    window->SelectTreeNode(FindVariableNode(&window->Document().Groups(), "Speed"));
    EXPECT_TRUE(window->Action(kActionEditCopy)->isEnabled());
    EXPECT_TRUE(window->Action(kActionEditDelete)->isEnabled());
}

TEST_F(WindowTest, TheEnvironmentHidesTheFileItems) {
    // A leading "-kovra" turns on the environment mode and starts the close watch. The watch is
    // stopped at the end so it no longer runs when the window goes.
    Process({"-kovra", project.Kvf()});
    EXPECT_TRUE(window->Environment());
    EXPECT_TRUE(window->CloseWatch()->IsActive());
    for (QAction* item : window->EnvironmentHiddenItems())
        EXPECT_FALSE(item->isVisible());
    // New is hidden and disabled as well, while Save stays visible.
    EXPECT_FALSE(window->Action(kActionFileNew)->isEnabled());
    EXPECT_TRUE(window->Action(kActionFileSave)->isVisible());
    window->CloseWatch()->Stop();
}

TEST_F(WindowTest, AMissingFileOutsideProjectModeKeepsItsCase) {
    // The capture keeps the texts of the message boxes shown while it lives and answers each with
    // kIdOk.
    BoxCapture boxes(Kovra::kIdOk);
    // The relative path with its capitals is quoted in the message just as it was given.
    EXPECT_FALSE(Process({"New/X.kvf"}));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to open file 'New/X.kvf'!");
    EXPECT_FALSE(window->Document().HasDocument());
    EXPECT_FALSE(window->CloseWatch()->IsActive());
}

TEST_F(WindowTest, AProjectFileThatCannotBeOpenedIsLeftAlone) {
    KoTempDir& dir = project.dir;
    // A folder of the file's name, and (for other users than the superuser)
    // a file without read permission.
    std::vector<std::string> cases = {"folder"};
    // The superuser can read a file of mode 0, so the unreadable case runs only for other users.
    if (geteuid() != 0) cases.push_back("unreadable");
    for (const std::string& c : cases) {
        const std::string base = dir / c;
        const std::string kvf = base + ".kvf";
        if (c == "folder") {
            // Here a directory takes the kvf's name, so the name exists but cannot be opened as a
            // file.
            mkdir(kvf.c_str(), 0700);
        } else {
            dir.Write(c + ".kvf", "[Default]\nVersion=1.0\n");
            chmod(kvf.c_str(), 0);
        }
        // The ktf and def files beside it are written only to check that a failed open leaves them
        // untouched.
        const std::string ktf = dir.Write(c + ".ktf", "[Textlist]\nVersion=1.0\n");
        const std::string def = dir.Write(c + ".def", "[Screen]\nMain=1\n");
        BoxCapture boxes(Kovra::kIdOk);
        // The close watch that "-kovra" starts is stopped at once, so it does not act during the
        // checks.
        Process({"-kovra", kvf});
        window->CloseWatch()->Stop();
        ASSERT_EQ(boxes.texts.size(), 1u) << c;
        EXPECT_EQ(boxes.texts[0], "Unable to open file '" + kvf + "'!");
        EXPECT_FALSE(window->Document().HasDocument()) << c;
        EXPECT_EQ(dir.Read(c + ".ktf"), "[Textlist]\nVersion=1.0\n");
        EXPECT_EQ(dir.Read(c + ".def"), "[Screen]\nMain=1\n");
        if (c == "unreadable") {
            // Read permission is given back so that the content can be compared.
            chmod(kvf.c_str(), 0600);
            EXPECT_EQ(dir.Read(c + ".kvf"), "[Default]\nVersion=1.0\n");
        }
        // No backup or other file was made.
        EXPECT_FALSE(std::filesystem::exists(base + ".~vf")) << c;
        EXPECT_FALSE(std::filesystem::exists(base + ".~tf")) << c;
    }
}

TEST_F(WindowTest, OnlyTheFirstFileArgumentIsOpened) {
    const std::string other = project.dir / "other.kvf";
    std::filesystem::copy_file(project.Kvf(), other);
    // The second file argument is ignored.
    EXPECT_FALSE(Process({project.Kvf(), other}));
    EXPECT_EQ(window->Document().GetVarFileName(), project.Kvf());
}

TEST_F(WindowTest, AnotherFileWhileModifiedAsksFirstAndCancelKeepsTheProject) {
    const std::string other = project.dir / "other.kvf";
    std::filesystem::copy_file(project.Kvf(), other);
    Process({project.Kvf()});
    // Modify leaves the document changed, with a non-empty undo stack.
    Modify();
    {
        BoxCapture boxes(Kovra::kIdCancel);
        // Cancel on the save question makes Process return true, keeps the first file and keeps
        // its undo history. No, in the next block, opens the other file without saving.
        EXPECT_TRUE(Process({other}, 0));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0],
                  "The file '" + project.Kvf() + "' was modified!\nDo you want to save the changes?");
        EXPECT_EQ(window->Document().GetVarFileName(), project.Kvf());
        EXPECT_FALSE(window->Document().GetUndoStack().Empty());
    }
    {
        BoxCapture boxes(Kovra::kIdNo);
        EXPECT_FALSE(Process({other}, 0));
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(window->Document().GetVarFileName(), other);
    }
}

TEST_F(WindowTest, TheSameFileInProjectModeAnswersTrueAndOpensNothing) {
    Process({"-kovra", project.Kvf()});
    window->CloseWatch()->Stop();
    Modify();
    BoxCapture boxes(Kovra::kIdCancel);
    // The "/./" path names the same file. In project mode this asks nothing, returns true, does
    // not set closing after the command and reloads nothing.
    EXPECT_TRUE(Process({"-kovra", project.dir.path() + "/./plant.kvf"}, 0));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(window->CloseAfterCommand());
    EXPECT_FALSE(window->Document().GetUndoStack().Empty());  // nothing reloaded
    window->CloseWatch()->Stop();
}

TEST_F(WindowTest, ThePrintCommandRunsPrintWhenTheSetUpIsConfirmedThenCloses) {
    // The loop runs once with the printer set-up confirmed and once with it cancelled.
    for (const bool confirmed : {true, false}) {
        // Each round gets its own window, because the print command closes it.
        auto w = std::make_unique<TMainForm>();
        w->show();
        int setups = 0;
        // The printer set-up dialog is replaced by a counter that returns the round's answer. The
        // print hook is emptied, so a run only counts.
        w->Dialogs().setupPrinter = [&setups, confirmed](QWidget*, QPrinter*) {
            ++setups;
            return confirmed;
        };
        w->Hooks().print = [] {};
        // The command name is given in lower case and is kept as "PRINT".
        const Kovra::KoStringList args = varedtest::Args({"-kovra", project.Kvf(), "-command=print"});
        EXPECT_FALSE(w->ProcessCmdLine(1, &args));
        EXPECT_EQ(w->Command(), "PRINT");
        // Closing happens after ProcessCmdLine returns, so the test polls until the window is
        // hidden.
        EXPECT_TRUE(varedtest::WaitFor([&] { return !w->isVisible(); })) << confirmed;
        EXPECT_EQ(setups, 1);
        // A run is counted only when the set-up was confirmed, and the close watch is off
        // afterwards in both rounds.
        EXPECT_EQ(w->PrintRuns(), confirmed ? 1 : 0);
        EXPECT_FALSE(w->CloseWatch()->IsActive());
    }
}

TEST_F(WindowTest, ThePrintCommandOutsideProjectModeDoesNothing) {
    int setups = 0;
    window->Dialogs().setupPrinter = [&setups](QWidget*, QPrinter*) { return ++setups > 0; };
    // Without "-kovra" the print command is ignored: no set-up dialog is shown and the window
    // stays open.
    Process({project.Kvf(), "-command=PRINT"});
    QCoreApplication::processEvents();
    EXPECT_EQ(setups, 0);
    EXPECT_TRUE(window->isVisible());
}

// --- pages

TEST_F(WindowTest, ANodeOfKindFiveOpensNoPage) {
    Process({project.Kvf()});
    window->CloseAllEditors();  // the page of the node selected on loading
    // A node of kind 5 is added under the Groups root. Even with a factory that makes pages,
    // opening it fails.
    KoVarNode* odd = window->Document().Groups().Add(window->Document().Groups().Root(), "odd", 5);
    window->SetPageFactory([](int) { return new TestPage(); });
    EXPECT_FALSE(window->OpenEditor("odd", odd));
    // Delivering the pending deferred deletes removes any page that was made and dropped before
    // the count is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->EditorCount(), 0);
    // A bare page for a kind the factory serves does not load either.
    window->SetPageFactory(nullptr);
    EXPECT_FALSE(window->OpenEditor("Speed", FindVariableNode(&window->Document().Groups(), "Speed")));
    EXPECT_EQ(window->EditorCount(), 0);
}

TEST_F(WindowTest, AnEmptyCaptionShowsQuestionMarks) {
    Process({project.Kvf()});
    window->CloseAllEditors();  // the page of the node selected on loading
    window->SetPageFactory([](int) { return new TestPage(); });
    KoVarNode* speed = FindVariableNode(&window->Document().Groups(), "Speed");
    ASSERT_TRUE(window->OpenEditor("", speed));
    TEditorForm* page = window->ActiveEditor();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetEditorCaption(), "???");
    EXPECT_EQ(Str(page->windowTitle()), "???");
    EXPECT_EQ(Str(window->MainTabControl()->tabText(0)), "???");
    EXPECT_EQ(page->GetMainForm(), window.get());
    EXPECT_EQ(static_cast<TestPage*>(page)->shown, speed);
    EXPECT_TRUE(static_cast<TestPage*>(page)->editable);  // opened from Groups
    EXPECT_TRUE(page->SetEditorCaption("Speed"));
    EXPECT_EQ(Str(window->MainTabControl()->tabText(0)), "Speed");
    // A page that is not hosted names itself only.
    TestPage loose;
    loose.SetMainForm(window.get());
    EXPECT_FALSE(loose.SetEditorCaption("x"));
    EXPECT_EQ(loose.GetEditorCaption(), "x");
}

TEST_F(WindowTest, TheRootsOfScreensAndVariablesShowTheGroupsRoot) {
    Process({project.Kvf()});
    window->SetPageFactory([](int) { return new TestPage(); });
    window->SetCurrentView(static_cast<int>(KoTreeView::Variables));
    // The Variables root opens a page that shows the Groups root and is not editable.
    ASSERT_TRUE(window->OpenEditor("plant", window->Document().Variables().Root()));
    auto* page = static_cast<TestPage*>(window->ActiveEditor());
    EXPECT_EQ(page->shown, window->Document().Groups().Root());
    EXPECT_FALSE(page->editable);
}

TEST_F(WindowTest, CloseAllEnds) {
    Process({project.Kvf()});
    std::vector<TestPage*> pages;
    window->SetPageFactory([&pages](int) {
        pages.push_back(new TestPage());
        return pages.back();
    });
    // Three group pages are opened, so that closing all of them covers more than one tab.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(window->OpenEditorTab(kNodeGroup), nullptr);
    pages[1]->stays = true;  // a page that will not go is removed all the same
    window->CloseAllEditors();
    EXPECT_EQ(window->EditorCount(), 0);
    for (TestPage* p : pages)
        EXPECT_EQ(p->closes, 1);
    // The closed pages were deleted with deleteLater; delivering those events removes them before
    // the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTest, ThePostedNodeIsSelectedUnlessItIsGone) {
    Process({project.Kvf()});
    KoVarTree& groups = window->Document().Groups();
    KoVarNode* speed = FindVariableNode(&groups, "Speed");
    // The selection is posted and takes effect only once processEvents delivers it.
    window->PostSelectNode(speed);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentTreeNode(), speed);

    KoVarNode* odd = groups.Add(groups.Root(), "odd", kNodeGroup);
    window->PostSelectNode(odd);
    // The node is deleted before the posted event runs, so the selection stays on Speed.
    groups.Delete(odd);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentTreeNode(), speed);
}

// --- view pages

TEST_F(WindowTest, ChangingTheViewSelectsTheMatchingNode) {
    Process({project.Kvf()});
    KoVarDocument& doc = window->Document();
    KoVarNode* speed = FindVariableNode(&doc.Groups(), "Speed");
    // Switching the view to Variables selects the node of the same variable in that tree.
    window->SelectTreeNode(speed);
    window->SetCurrentView(static_cast<int>(KoTreeView::Variables));
    QCoreApplication::processEvents();
    KoVarNode* there = window->CurrentTreeNode();
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->Tree(), &doc.Variables());
    EXPECT_EQ(there->Variable(), speed->Variable());

    window->SetCurrentView(static_cast<int>(KoTreeView::Groups));
    // A group has no counterpart in Variables, so the switch selects that tree's root.
    window->SelectTreeNode(doc.Groups().Root()->FirstChild());  // a group
    window->SetCurrentView(static_cast<int>(KoTreeView::Variables));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentTreeNode(), doc.Variables().Root());
}

// --- shortcuts, settings, the manual

TEST_F(WindowTest, CtrlNRunsTheFirstEnabledNewAction) {
    // With no file loaded, the New action that runs is File New, which names the document
    // untitled.kvf.
    window->ShortcutNew();
    EXPECT_EQ(Kovra::NameOf(window->Document().GetVarFileName()), "untitled.kvf");
}

TEST_F(WindowTest, RecentFilesLiveInTheSettings) {
    KoQtVarSettings settings;
    // The key "Files\Recent" is stored under the group MainForm.MRUList with its backslash turned
    // into a slash, giving MainForm.MRUList/Files/Recent.
    settings.WriteList("Files\\Recent", {"/a/x.kvf", "/b/y.kvf"});
    EXPECT_EQ(varedtest::Settings()->value("MainForm.MRUList/Files/Recent").toStringList().size(), 2);
    EXPECT_EQ(settings.ReadList("Files\\Recent"), (std::vector<std::string>{"/a/x.kvf", "/b/y.kvf"}));
    Process({project.Kvf()});
    // Adding to the recent files writes straight through to the settings, with the newest file
    // first.
    window->Document().RecentFiles().Add(project.Kvf());
    EXPECT_EQ(KoQtVarSettings().ReadList(KoRecentFiles::kKey).front(), project.Kvf());
}

TEST_F(WindowTest, AMissingManualIsReported) {
    BoxCapture boxes(Kovra::kIdOk);
    // rfind with position 0 checks that the message starts with the prefix. The second check needs
    // the manual's path to end in pdf/kovaredt_gb.pdf.
    window->ActionHelpManualExecute();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("Unable to open file '", 0), 0u) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("/pdf/kovaredt_gb.pdf'!"), std::string::npos) << boxes.texts[0];
}

}  // namespace

namespace {

using namespace KoVarEdt;
using varedtest::WindowTest;

TEST_F(WindowTest, FindFindNextAndPrintRunTheirHooks) {
    int find = 0, next = 0, print = 0;
    // The hooks replace the bodies of Find, Find Next and Print. Find Next stays off until a
    // search text is set.
    window->Hooks().find = [&find] { ++find; };
    window->Hooks().findNext = [&next] { ++next; };
    window->Hooks().print = [&print] { ++print; };
    Process({project.Kvf()});
    window->Action(kActionSearchFind)->trigger();
    EXPECT_FALSE(window->Action(kActionSearchAgain)->isEnabled());
    window->SetSearchText("Speed");
    ASSERT_TRUE(window->Action(kActionSearchAgain)->isEnabled());
    window->Action(kActionSearchAgain)->trigger();
    window->Action(kActionFilePrint)->trigger();
    EXPECT_EQ(find, 1);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(print, 1);
    // PrintRuns counts the run even though the print hook did nothing.
    EXPECT_EQ(window->PrintRuns(), 1);
}

// Print through the print command: with a PDF printer and no file named,
// the printout lies beside the project; Find Next walks with the kept text.
TEST_F(WindowTest, PrintWritesThePdfBesideTheProjectAndFindNextUsesTheKeptText) {
    Process({project.Kvf()});
    int asked = 0;
    // The options dialog is stood in for and answers kReportDataBlock. With no file named, the PDF
    // is written next to the project as plant.pdf.
    window->Dialogs().printOptions = [&asked](QWidget*) {
        ++asked;
        return kReportDataBlock;
    };
    window->Action(kActionFilePrint)->trigger();
    EXPECT_EQ(asked, 1);
    const std::filesystem::path pdf = project.dir / "plant.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);

    // The Find hook sets the search text, which is what turns Find Next on.
    window->Hooks().find = [this] { window->SetSearchText("Speed"); };
    window->Action(kActionSearchFind)->trigger();
    ASSERT_TRUE(window->Action(kActionSearchAgain)->isEnabled());
}

TEST_F(WindowTest, CtrlCCopiesMessagesInTheMessagesPaneAndNodesElsewhere) {
    Process({project.Kvf()});
    window->Document().AddMessage("first line", nullptr);
    window->SelectTreeNode(FindVariableNode(&window->Document().Groups(), "Speed"));
    // ShortcutCopy picks its target by keyboard focus, so the test is skipped where the platform
    // gives none.
    QApplication::setActiveWindow(window.get());
    window->Messages()->setFocus();
    QCoreApplication::processEvents();
    if (!window->Messages()->hasFocus()) GTEST_SKIP() << "the platform gives no keyboard focus";
    QGuiApplication::clipboard()->clear();
    // With the Messages pane focused, Ctrl+C copies the message lines.
    window->ShortcutCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "first line\r\n");
    window->TreeView(KoTreeView::Groups)->setFocus();
    QCoreApplication::processEvents();
    window->ShortcutCopy();
    // With the tree focused, Ctrl+C puts the selected node on the editor's own clipboard in the
    // kCfVariable format.
    EXPECT_TRUE(window->Clipboard()->HasFormat(kCfVariable));
}

}  // namespace
