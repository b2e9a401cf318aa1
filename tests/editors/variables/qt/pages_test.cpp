// The variable editor's tree editing in the main window, its list page and
// the question dialog with an item list, offscreen.
#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovartreerules.h"
#include "editors/variables/qt/kodlgmsglist.h"
#include "editors/variables/qt/kolisteditor.h"
#include "editors/variables/qt/kovartreemodel.h"
#include "tests/editors/variables/qt/varedtest.h"

namespace {

using namespace KoVarEdt;
using varedtest::BoxCapture;

// The type given to each typed variable that Mix adds; d is left without one.
constexpr KOVARTYPE kBina = 0x4;

// The window over the fixture project, its Groups tree shown.
class Pages : public varedtest::WindowTest {
protected:
    void SetUp() override {
        // The default locale is set before the base set-up builds the window, so the texts
        // compared below do not depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WindowTest::SetUp();
        // Each test starts with the fixture project's document loaded.
        Process({project.Kvf()});
        // The Groups view is made current, so node selection and the drag calls below act on the
        // Groups tree.
        window->SetCurrentView(static_cast<int>(KoTreeView::Groups));
    }
    KoVarDocument& Doc() { return window->Document(); }
    KoVarNode* Root() { return Doc().Groups().Root(); }
    // Returns the first node with that text in the Groups tree's own walk, or null when none
    // matches. The tests use null to check that a node was deleted, and they look nodes up again
    // after an undo.
    KoVarNode* Find(const std::string& text) {
        return Doc().Groups().FindFirst([&](const KoVarNode* n) { return n->Text() == text; });
    }
    // Null when the active editor is not a list page, for example when a single variable is
    // selected and its own editor is shown.
    TListEditor* ListPage() { return dynamic_cast<TListEditor*>(window->ActiveEditor()); }
    // A group "Mix" first under the project with variables c (12), A (300),
    // b (7) and an untyped d (no data word), in that order.
    KoVarNode* Mix() {
        // Index 0 puts Mix first under the project, which the model index (0, 0) under the top row
        // relies on in the click test.
        KoVarNode* mix = Doc().Groups().Insert(Root(), 0, "Mix", kNodeGroup);
        const struct {
            const char* name;
            int word;
            bool typed;
        } vars[] = {{"c", 12, true}, {"A", 300, true}, {"b", 7, true}, {"d", 0, false}};
        for (const auto& v : vars) {
            auto variable = std::make_unique<KoVariable>();
            // d gets no type. Its list row then shows "---" for the data word, even though it is
            // given word 0 below.
            if (v.typed) variable->SetType(kBina);
            variable->SetName(v.name);
            variable->SetDataWord(v.word, false);
            // The table takes the variable, and the returned pointer is what links the new tree
            // node to it.
            KoVariable* added = Doc().GetVariableTable().AddVariable(std::move(variable));
            Doc().Groups().Add(mix, v.name, kNodeVariable)->SetVariable(added);
        }
        return mix;
    }
    // Row order as the page shows it, so it reflects the sort chosen by a header click.
    static std::vector<std::string> Names(const TListEditor* page) {
        std::vector<std::string> names;
        for (int i = 0; i < page->RowCount(); ++i)
            names.push_back(page->RowNode(i)->Text());
        return names;
    }
    using Names_ = std::vector<std::string>;
};

// --- tree editing

TEST_F(Pages, NewGroupsAndVariablesAreSelectedWithTheirPages) {
    window->SelectTreeNode(Root());
    ASSERT_NE(ListPage(), nullptr);  // the project's page
    // New on the project makes a group, and the new group becomes the current node. That is why
    // the project is selected again before the second New.
    window->Action(kActionEditNew)->trigger();
    window->SelectTreeNode(Root());
    window->Action(kActionEditNew)->trigger();
    // Each new group goes first under the project, so the later Group_2 comes before Group_1.
    EXPECT_EQ(Root()->FirstChild()->Text(), "Group_2");
    EXPECT_EQ(Root()->FirstChild()->NextSibling()->Text(), "Group_1");
    EXPECT_EQ(window->CurrentTreeNode(), Root()->FirstChild());
    ASSERT_NE(ListPage(), nullptr);
    EXPECT_EQ(ListPage()->GetEditorCaption(), "Group_2");

    // With a group current, New adds a variable inside it and selects that variable.
    window->ActionEditNewExecute();  // at the group: its first variable
    KoVarNode* made = Root()->FirstChild()->FirstChild();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Text(), "Variable_1");
    EXPECT_EQ(window->CurrentTreeNode(), made);
    // Each of the three News added one undo entry.
    EXPECT_EQ(Doc().GetUndoStack().Count(), 3);
}

TEST_F(Pages, NewFromThePagesListGoesAfterItsRow) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    page->SelectNode(Find("A"));
    window->activateWindow();
    // New inserts after the list's row only while the list has focus. Without a focusable display,
    // the test is skipped rather than run against the tree.
    page->ListBoxVariable()->setFocus();
    if (!varedtest::WaitFor([page] { return page->IsListFocused(); }, std::chrono::seconds(5)))
        GTEST_SKIP() << "no keyboard focus on this display";
    window->Action(kActionEditNew)->trigger();
    KoVarNode* made = Find("A")->NextSibling();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Text(), "Variable_1");
    // The new variable is selected in the page, while the tree stays on the group.
    EXPECT_EQ(window->CurrentTreeNode(), mix);  // the group's page again
    // The page is fetched again, since it may have been replaced after the edit.
    page = ListPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSelectedNode(), made);
}

TEST_F(Pages, DragAndDropMovesTheSelectionAndUndoPutsItBack) {
    KoVarNode* mix = Mix();
    KoVarNode* b = Find("b");
    window->SelectTreeNode(b);
    // A node cannot be dropped on itself, on nothing, or on a node of another tree. Another
    // variable of the same group is a valid target.
    EXPECT_FALSE(window->GroupsDragOver(b));
    EXPECT_FALSE(window->GroupsDragOver(nullptr));
    EXPECT_TRUE(window->GroupsDragOver(Find("c")));
    EXPECT_FALSE(window->GroupsDragOver(Doc().Screens().Root()));  // another tree
    // A variable dropped on the project goes first in the first group, which is Mix.
    window->GroupsDragDrop(Root());                                // first in the first group
    EXPECT_EQ(mix->FirstChild(), b);
    EXPECT_EQ(Doc().GetUndoStack().Count(), 1);
    // A drop on nothing changes nothing and adds no undo entry.
    window->GroupsDragDrop(nullptr);  // on nothing
    EXPECT_EQ(Doc().GetUndoStack().Count(), 1);
    window->Action(kActionEditUndo)->trigger();
    // The undo puts b back after A, its place from Mix.
    EXPECT_EQ(Find("b")->PrevSibling(), Find("A"));
}

TEST_F(Pages, AClickOnANodeOfATreeWithoutSelectionEnablesTheEditActions) {
    KoVarNode* mix = Mix();
    // With the selection cleared, every edit action listed below is disabled.
    window->SelectTreeNode(nullptr);
    QTreeView* view = window->TreeView(KoTreeView::Groups);
    ASSERT_FALSE(view->selectionModel()->hasSelection());
    const int actions[] = {kActionEditNew, kActionEditCut, kActionEditCopy, kActionEditDelete,
                           kActionEditRename};
    for (int action : actions)
        ASSERT_FALSE(window->Action(action)->isEnabled()) << action;
    // One press and release of the mouse on the group's row.
    const QModelIndex at = view->model()->index(0, 0, view->model()->index(0, 0));
    ASSERT_EQ(KoVarTreeModel::NodeOf(at), mix);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    ASSERT_EQ(window->CurrentTreeNode(), mix);
    for (int action : actions)
        EXPECT_TRUE(window->Action(action)->isEnabled()) << action;
    // Del deletes the group at once (after its question).
    BoxCapture boxes(Kovra::kIdYes);
    window->Action(kActionEditDelete)->trigger();
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(Find("Mix"), nullptr);
}

TEST_F(Pages, ADroppedNodeStaysSelectedWithItsPage) {
    KoVarNode* mix = Mix();
    KoVarNode* group = mix->NextSibling();
    ASSERT_NE(group, nullptr);
    KoVarNode* b = Find("b");
    window->SelectTreeNode(b);
    // The dropped variable stays current, and its own editor opens under its name.
    window->GroupsDragDrop(group);  // first in the next group
    ASSERT_EQ(group->FirstChild(), b);
    EXPECT_EQ(window->CurrentTreeNode(), b);
    ASSERT_NE(window->ActiveEditor(), nullptr);
    EXPECT_EQ(window->ActiveEditor()->GetEditorCaption(), "b");
    // A group dropped on a variable goes after that variable's group.
    window->SelectTreeNode(mix);
    // group's first child is now b, a variable. Dropping Mix on it places Mix after group, not
    // inside it.
    window->GroupsDragDrop(group->FirstChild());
    EXPECT_EQ(group->NextSibling(), mix);
    EXPECT_EQ(window->CurrentTreeNode(), mix);
}

TEST_F(Pages, RenameInPlaceAsksWithMessage21) {
    KoVarNode* speed = FindVariableNode(&Doc().Groups(), "Speed");
    window->SelectTreeNode(speed);
    // A variable's label can be edited in place, but the project's cannot.
    EXPECT_TRUE(window->LabelEditing(speed));
    EXPECT_FALSE(window->LabelEditing(Root()));
    window->ActionEditRenameExecute();
    QTreeView* view = window->TreeView(KoTreeView::Groups);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);  // editing started
    // The editor's keys pass the filter: "@" is swallowed, "x" reaches it.
    QTest::keyClick(editor, Qt::Key_End);
    // "@" is dropped by the key filter, so only "x" is appended after the End key.
    QTest::keyClicks(editor, "@x");
    EXPECT_EQ(editor->text().toStdString(), "Speedx");
    QTest::keyClick(editor, Qt::Key_Escape);
    BoxCapture boxes(Kovra::kIdYes);
    // Level_3 is already taken, so the name becomes Level_1. One question is asked, and Yes
    // accepts the new name for both the node and its variable.
    window->LabelEdited(speed, "Level_3");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(
        boxes.texts[0],
        "The identifier 'Level_3' already exists or\ncontains special characters and has been changed to "
        "'Level_1'!\n\nDo you want to accept the new identifier?");
    EXPECT_EQ(speed->Text(), "Level_1");
    EXPECT_EQ(speed->Variable()->GetName(), "Level_1");
    EXPECT_EQ(Doc().GetUndoStack().Count(), 1);
    // A group's page opens under its new name.
    KoVarNode* drives = Find("Drives");
    ASSERT_NE(drives, nullptr);
    window->SelectTreeNode(drives);
    // Renaming a group to a free name asks nothing: the box count stays at 1, and one more undo
    // entry is added.
    window->LabelEdited(drives, "Pumps");
    EXPECT_EQ(boxes.texts.size(), 1u);
    ASSERT_NE(ListPage(), nullptr);
    EXPECT_EQ(ListPage()->GetEditorCaption(), "Pumps");
    EXPECT_EQ(Doc().GetUndoStack().Count(), 2);
}

TEST_F(Pages, DeleteAGroupThenUndo) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    {
        BoxCapture boxes(Kovra::kIdYes);
        // Deleting the group asks once, and Yes removes it together with its variables.
        window->Action(kActionEditDelete)->trigger();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0],
                  "Are you sure you want to delete the group 'Mix' and all the records it contains?");
    }
    EXPECT_EQ(Find("Mix"), nullptr);
    EXPECT_EQ(Find("c"), nullptr);
    // The undo brings back the group and its children in their old order. Each child is linked
    // again to a variable of the same name that still holds its data word.
    window->Action(kActionEditUndo)->trigger();
    mix = Find("Mix");
    ASSERT_NE(mix, nullptr);
    std::vector<std::string> names;
    for (KoVarNode* n = mix->FirstChild(); n; n = n->NextSibling()) {
        names.push_back(n->Text());
        ASSERT_NE(n->Variable(), nullptr);
        EXPECT_EQ(n->Variable()->GetName(), n->Text());
    }
    EXPECT_EQ(names, (Names_{"c", "A", "b", "d"}));
    EXPECT_EQ(Find("A")->Variable()->GetDataWord(), 300);
}

TEST_F(Pages, AScreenUnderAVariableOpensTheScreensPage) {
    window->SetCurrentView(static_cast<int>(KoTreeView::Variables));
    // In the Variables view, a screen node can sit under a variable node. Selecting it opens the
    // page of that screen.
    KoVarNode* screen = Doc().Variables().FindFirst([](const KoVarNode* n) {
        return n->Kind() == kNodeScreen && n->Parent() && n->Parent()->Kind() == kNodeVariable;
    });
    ASSERT_NE(screen, nullptr);
    window->SelectTreeNode(screen);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetEditorCaption(), screen->Text());
    ASSERT_NE(screen->ScreenNode(), nullptr);
    int variables = 0;
    // The page has one row for each variable child of the screen's node in the Screens tree.
    for (KoVarNode* n = screen->ScreenNode()->FirstChild(); n; n = n->NextSibling())
        variables += n->Kind() == kNodeVariable;
    EXPECT_EQ(page->RowCount(), variables);
}

TEST_F(Pages, PrintSetupAboutAndExit) {
    int setups = 0;
    int abouts = 0;
    // The stub counts its calls and returns false, since ++setups is never below 0.
    window->Dialogs().setupPrinter = [&setups](QWidget*, QPrinter*) { return ++setups < 0; };
    window->Dialogs().about = [&abouts](QWidget*) { ++abouts; };
    window->Action(kActionFileSetupPrinter)->trigger();
    window->Action(kActionHelpAbout)->trigger();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(abouts, 1);
    // No changes were made, so Exit closes the window without asking to save.
    window->Action(kActionFileExit)->trigger();  // nothing to save: the window closes
    EXPECT_FALSE(window->isVisible());
}

// --- the list page

TEST_F(Pages, TheListPageSortsByAClickedColumn) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    QTreeWidget* list = page->ListBoxVariable();
    ASSERT_EQ(list->columnCount(), 4);
    const char* headers[] = {"Name", "Data Word", "Type", "Property"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list->headerItem()->text(i).toStdString(), headers[i]);
    // The first column starts at 150 wide, matching the stored default "150, 100, 100, 100"
    // checked below.
    EXPECT_EQ(list->columnWidth(0), 150);
    EXPECT_EQ(Names(page), (Names_{"c", "A", "b", "d"}));  // tree order until sorted
    EXPECT_EQ(list->topLevelItem(3)->text(1).toStdString(), "---");

    // Sorted by data word ascending: d, then b 7, c 12 and A 300.
    page->ListBoxVariableHeaderSectionClick(1);
    EXPECT_EQ(Names(page), (Names_{"d", "b", "c", "A"}));
    page->ListBoxVariableHeaderSectionClick(1);  // again: reversed
    EXPECT_EQ(Names(page), (Names_{"A", "c", "b", "d"}));
    EXPECT_TRUE(page->Descending());
    // A click on another column keeps the descending direction, so the rows run by name from d
    // down to A.
    page->ListBoxVariableHeaderSectionClick(0);  // another column keeps the direction
    EXPECT_EQ(Names(page), (Names_{"d", "c", "b", "A"}));
}

TEST_F(Pages, SortingAndTheRowComeBackAfterAnUndo) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    // The move option must be on for the move actions.
    window->SetMoveOption(true);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    page->ListBoxVariableHeaderSectionClick(1);
    page->ListBoxVariableHeaderSectionClick(1);
    // In descending word order (A, c, b, d), c is at row 1.
    ASSERT_TRUE(page->SelectNode(Find("c")));
    const int row = 1;
    ASSERT_EQ(page->GetSelectedNode(), page->RowNode(row));
    window->ActionVarMoveDownExecute();
    ASSERT_EQ(Doc().GetUndoStack().Count(), 1);
    // The undo rebuilds the page, yet its sort column, direction and selected row are kept.
    window->Action(kActionEditUndo)->trigger();
    page = ListPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->SortColumn(), 1);
    EXPECT_TRUE(page->Descending());
    EXPECT_EQ(Names(page), (Names_{"A", "c", "b", "d"}));
    EXPECT_EQ(page->GetSelectedNode(), page->RowNode(row));
}

TEST_F(Pages, MoveUpWithoutAHeaderClickListsByName) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    window->SetMoveOption(true);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    page->SelectNode(Find("A"));
    EXPECT_TRUE(window->Action(kActionVarMoveUp)->isEnabled());
    // Moving A up in the tree (c, A, b, d becomes A, c, b, d) leaves the page sorted by name: A,
    // b, c, d. The moved node stays selected, and one undo entry is added.
    window->Action(kActionVarMoveUp)->trigger();
    EXPECT_EQ(Names(page), (Names_{"A", "b", "c", "d"}));
    EXPECT_EQ(page->GetSelectedNode(), Find("A"));
    EXPECT_EQ(Doc().GetUndoStack().Count(), 1);
}

TEST_F(Pages, TheProjectPageListsEveryVariableInTreeOrder) {
    Mix();
    // Clearing the selection first makes the project page be built again, so it includes Mix.
    window->SelectTreeNode(nullptr);  // selected anew: the page shows the group added
    window->SelectTreeNode(Root());
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> expected;
    Doc().Groups().ForEach([&](KoVarNode* n) {
        if (n->Kind() == kNodeVariable) expected.push_back(n->Text());
    });
    EXPECT_EQ(Names(page), expected);
    // More than Mix's four variables, so the fixture's own variables are listed too.
    EXPECT_GT(expected.size(), 4u);
}

TEST_F(Pages, TheProjectPageKeepsTreeOrderWhenTheWindowIsActivated) {
    Mix();
    window->SelectTreeNode(nullptr);
    window->SelectTreeNode(Root());
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    const Names_ treeOrder = Names(page);
    // c comes first, which is tree order; by name, A would lead.
    ASSERT_EQ(treeOrder[0], "c");  // not by name
    // Activating the document keeps the same page and its tree order.
    Doc().Activate();
    ASSERT_EQ(ListPage(), page);
    EXPECT_EQ(Names(page), treeOrder);
    // After a header click, the order chosen.
    page->ListBoxVariableHeaderSectionClick(1);
    const Names_ byWord = Names(page);
    ASSERT_NE(byWord, treeOrder);
    // After a header click, activating keeps the chosen sort.
    Doc().Activate();
    EXPECT_EQ(Names(page), byWord);
}

TEST_F(Pages, TheMoveButtonsShowPicturesAndRunTheirActions) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    const struct {
        QToolButton* button;
        int action;
        const char* tip;
    } buttons[] = {{page->ButtonMoveUp(), kActionVarMoveUp, "Up"},
                   {page->ButtonMoveDown(), kActionVarMoveDown, "Down"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->size(), QSize(30, 30));
        EXPECT_FALSE(b.button->icon().isNull()) << b.tip;
        EXPECT_EQ(b.button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(b.button->toolTip().toStdString(), b.tip);
        // Both buttons stay disabled while the move option is off.
        EXPECT_FALSE(b.button->isEnabled()) << b.tip;  // the move option is off
    }
    window->SetMoveOption(true);
    page->SelectNode(Find("A"));
    // After the option and the selection change, the action states are refreshed. Each button then
    // matches its action's enabled state.
    window->UpdateActionStates();
    for (const auto& b : buttons)
        EXPECT_EQ(b.button->isEnabled(), window->Action(b.action)->isEnabled()) << b.tip;
    ASSERT_TRUE(page->ButtonMoveUp()->isEnabled());
    // A click on the up button runs the move and adds one undo entry.
    QTest::mouseClick(page->ButtonMoveUp(), Qt::LeftButton);
    EXPECT_EQ(Doc().GetUndoStack().Count(), 1);
}

TEST_F(Pages, DoubleClickPostsTheRowsNodeOnly) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    // With no row selected, a double click does nothing.
    page->ListBoxVariableDblClick();  // no row
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentTreeNode(), mix);
    page->SelectNode(Find("b"));
    // The selection is posted, so it takes effect only once events are processed.
    page->ListBoxVariableDblClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentTreeNode(), Find("b"));
}

TEST_F(Pages, TheMoveSwitchWarnsOnceAndComesBackChecked) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    BoxCapture boxes(Kovra::kIdOk);
    // Turning the option on shows the warning, and OK keeps it on. Turning it off asks nothing,
    // and each new turn-on warns again.
    page->EnableMoveVar()->click();
    EXPECT_TRUE(window->GetMoveOption());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              "When a variable is moved, the start addresses of the\nvariables preceding and following the "
              "variable to be moved are\nalso moved!");
    page->EnableMoveVar()->click();  // off: no message
    EXPECT_FALSE(window->GetMoveOption());
    page->EnableMoveVar()->click();
    EXPECT_EQ(boxes.texts.size(), 2u);
    // A page opened while the option is on shows it without a message.
    window->SelectTreeNode(Root());
    page = ListPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->EnableMoveVar()->isChecked());
    EXPECT_EQ(boxes.texts.size(), 2u);
}

TEST_F(Pages, ColumnWidthsLiveInTheSettings) {
    KoVarNode* mix = Mix();
    window->SelectTreeNode(mix);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    // The widths come as a comma-separated string, one value per column.
    EXPECT_EQ(page->ColumnWidths(), "150, 100, 100, 100");
    page->ListBoxVariable()->setColumnWidth(0, 180);
    // Leaving the page stores its widths in the settings key. The next page reads them back.
    window->SelectTreeNode(Root());  // the page closes and stores its widths
    EXPECT_EQ(varedtest::Settings()->value("Common/ListBoxHeader/LWidth").toString().toStdString(),
              "180, 100, 100, 100");
    ASSERT_NE(ListPage(), nullptr);
    EXPECT_EQ(ListPage()->ListBoxVariable()->columnWidth(0), 180);
}

TEST_F(Pages, TheContextMenuOnlyFromGroups) {
    window->SelectTreeNode(Root());
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    // The project page's menu has seven entries.
    EXPECT_EQ(page->PopupMenuList()->actions().size(), 7);  // five actions, two separators
    window->SetCurrentView(static_cast<int>(KoTreeView::Screens));
    window->SelectTreeNode(Doc().Screens().Root());
    page = ListPage();
    ASSERT_NE(page, nullptr);
    QTreeWidget* list = page->ListBoxVariable();
    // On the Screens page, the context menu request is ignored and the menu stays hidden.
    emit list->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(page->PopupMenuList()->isVisible());
}

TEST_F(Pages, AScreensPageFollowsTheScreensTreeBuiltAgain) {
    window->SetCurrentView(static_cast<int>(KoTreeView::Screens));
    KoVarNode* main = FindScreenNode(&Doc().Screens(), "Main");
    ASSERT_NE(main, nullptr);
    window->SelectTreeNode(main);
    TListEditor* page = ListPage();
    ASSERT_NE(page, nullptr);
    // Main starts with two variables, and row 1 is selected before the reload.
    ASSERT_EQ(page->RowCount(), 2);
    page->SelectNode(page->RowNode(1));
    // The definition file changes on disk: Main now uses one variable.
    const std::string def = project.dir / "plant.def";
    std::string text = project.dir.Read("plant.def");
    // 25 is the length of "Main=Variable1, Variable2", so exactly that entry is replaced.
    text.replace(text.find("Main=Variable1, Variable2"), 25, "Main=Variable1");
    project.dir.Write("plant.def", text);
    // A fixed modification time, unlike the file's own, is set for both the access and
    // modification stamps. This lets the next activation see that the file changed.
    const struct timespec times[2] = {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, def.c_str(), times, 0), 0);
    // Activating reloads the screens tree. The same page then has one row, and that row's node is
    // in the rebuilt tree under the new Main.
    Doc().Activate();
    ASSERT_EQ(ListPage(), page);
    ASSERT_EQ(page->RowCount(), 1);
    EXPECT_EQ(page->RowNode(0)->Tree(), &Doc().Screens());
    EXPECT_EQ(page->RowNode(0)->Parent(), FindScreenNode(&Doc().Screens(), "Main"));
}

// --- the question dialog

TEST(DlgMsgList, AnswersByKeyButtonAndClose) {
    kotest::QtApp();
    varedtest::PrepareApplication();
    Kovra::KoStringList items;
    items.Add("Speed");
    items.Add("Level");
    struct Case {
        const char* how;
        int answer;
    };
    // Return gives Yes, Escape gives No, the Auto button gives kIdAuto, and closing the window
    // gives Cancel.
    const Case cases[] = {
        {"enter", Kovra::kIdYes}, {"escape", Kovra::kIdNo}, {"auto", kIdAuto}, {"close", Kovra::kIdCancel}};
    for (const Case& c : cases) {
        TDlgMsgList dialog;
        const std::string how = c.how;
        // A zero-delay timer runs once Execute's modal loop is running, so the lambda answers the
        // dialog already shown.
        QTimer::singleShot(0, &dialog, [&dialog, how] {
            if (how == "enter") QTest::keyClick(&dialog, Qt::Key_Return);
            if (how == "escape") QTest::keyClick(&dialog, Qt::Key_Escape);
            if (how == "auto") dialog.BtnAuto()->click();
            if (how == "close") dialog.close();
        });
        // Each case checks that Execute filled the dialog from its arguments: the title, both
        // items and the lower text.
        EXPECT_EQ(dialog.Execute("Data word", "Used by:", 0, &items, "Keep it?"), c.answer) << how;
        EXPECT_EQ(dialog.ListBox()->count(), 2);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Data word");
        EXPECT_EQ(dialog.Label2()->text().toStdString(), "Keep it?");
    }
    TDlgMsgList dialog;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.BtnNo()->click(); });
    // With no item list, the list stays empty.
    EXPECT_EQ(dialog.Execute("c", "u", 0, nullptr, "l"), Kovra::kIdNo);
    EXPECT_EQ(dialog.ListBox()->count(), 0);
    EXPECT_EQ(dialog.BtnYes()->text().toStdString(), "&Yes");
    EXPECT_EQ(dialog.BtnAuto()->text().toStdString(), "Auto");
}

TEST(DlgMsgList, NoBorderIconsAndTheLowerTextFillsItsWidth) {
    kotest::QtApp();
    varedtest::PrepareApplication();
    TDlgMsgList dialog;
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Naming no button at all would give every button to the window manager.
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    // The lower label has a fixed size and wraps its words.
    EXPECT_EQ(dialog.Label2()->size(), QSize(261, 89));
    EXPECT_TRUE(dialog.Label2()->wordWrap());
    const struct {
        const char* lower;
        const char* shown;
    } cases[] = {
        {"Do you still want to use the data word?\n\nYou must enter -1 for the data word if you want "
         "to\nsearch "
         "for a free area in the data block automatically!",
         "Do you still want to use the data word?\n\nYou must enter -1 for the data word if you want to "
         "search "
         "for a free area in the data block automatically!"},
        {"one\r\ntwo\n", "one two\n"},
        {"\nlead", "\nlead"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        // A single line break inside the text becomes a space, and "\r\n" counts as one break. A
        // double break, a leading break and a trailing break are kept.
        dialog.Prepare("Data word", "Used by:", nullptr, c.lower);
        EXPECT_EQ(dialog.Label2()->text().toStdString(), c.shown) << c.lower;
    }
}

}  // namespace
