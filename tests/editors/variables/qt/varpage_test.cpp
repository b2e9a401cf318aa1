// The variable page in the main window, offscreen, over the fixture
// projects varpage16 (model 750) and varpage8 (model 310): its rows and
// header, the value box with its key filter, the data-word checks and the
// overlap question, the lower pane and the commit.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <climits>
#include <filesystem>

#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpagerows.h"
#include "editors/variables/qt/kodlgmsglist.h"
#include "editors/variables/qt/kovarvariableeditor.h"
#include "tests/editors/variables/qt/varedtest.h"

namespace {

using namespace KoVarEdt;
using varedtest::BoxCapture;

// Type codes that Pick looks up in the drop-down by item data. The tests pick them on row 4 of a
// varpage16 page, so Pick(page, 4, kText) selects the item whose data is 8.
constexpr KOVARTYPE kBcd1 = 0x0;
constexpr KOVARTYPE kBina = 0x4;
constexpr KOVARTYPE kText = 0x8;

// The second paragraph of every data-word refusal. The expected texts in
// DataWordsOutsideTheBlockAreRefused put it after a blank line.
const char* const kAutoHint =
    "You must enter -1 for the data word if you want to\nsearch for a free area in the data block "
    "automatically!";

// The main window over a copy of a fixture project, its Groups tree shown.
class VarPage : public ::testing::Test {
protected:
    // Runs in the same order as the main window test fixture. The Qt application comes first. Then
    // come the test-mode settings and the string table, before the window exists, so the window
    // starts from cleared private settings. No project is open yet; each test calls Load with its
    // own fixture folder.
    void SetUp() override {
        kotest::QtApp();
        varedtest::PrepareApplication();
        varedtest::Settings()->clear();
        window = std::make_unique<TMainForm>();
        window->resize(900, 700);
        window->show();
        QCoreApplication::processEvents();
    }
    // Drops any message handler a test left in place. Empties the undo stack so destroying the
    // window has no unsaved changes to ask about. Flushes deleteLater deletions so no widget of
    // this test outlives it.
    void TearDown() override {
        Kovra::ResSetMessageHandler(nullptr);
        window->Document().ClearUndo(false);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens the project of a fixture folder ("varpage16", "varpage8").
    void Load(const char* folder) {
        // Copies the three fixture files under fixed names into this test's folder, so edits never
        // touch the fixtures. copy_file throws when the target exists, so Load can run only once
        // per test.
        for (const char* name : {"page.kvf", "page.def", "page.ktf"})
            std::filesystem::copy_file(std::string(KO_FIXTURES) + "/variables/" + folder + "/input/" + name,
                                       dir / name);
        // Opens the copy through the command-line path with source 1, the way the program entry
        // passes its arguments. processEvents lets the tree fill before the view switch.
        const Kovra::KoStringList args = varedtest::Args({dir / "page.kvf"});
        window->ProcessCmdLine(1, &args);
        QCoreApplication::processEvents();
        // The Groups view is the tree whose nodes Find searches and SelectTreeNode selects.
        window->SetCurrentView(static_cast<int>(KoTreeView::Groups));
    }
    KoVarDocument& Doc() { return window->Document(); }
    // Returns the first node of the Groups tree whose text matches exactly, or null when none
    // does.
    KoVarNode* Find(const std::string& text) {
        return Doc().Groups().FindFirst([&](const KoVarNode* n) { return n->Text() == text; });
    }
    // The page of a variable, opened by selecting its node.
    TVariableEditor* Open(const std::string& name) {
        // Selecting the node makes the main window open its page. dynamic_cast gives null when the
        // active editor is not a variable page, which every test asserts against before use.
        window->SelectTreeNode(Find(name));
        QCoreApplication::processEvents();
        return dynamic_cast<TVariableEditor*>(window->ActiveEditor());
    }
    // Opens the value box on a row.
    static void Click(TVariableEditor* page, int row) {
        // The row must be selected first, because ListBoxVariableClick opens the box on the
        // selected row. ValueTag then holds that row, and it holds -1 while no box is open.
        page->SelectRow(row);
        page->ListBoxVariableClick();
    }
    // Types a value into the open box and applies it.
    static void Enter(TVariableEditor* page, int row, const std::string& text) {
        Click(page, row);
        // An ASSERT in a void helper returns only from the helper. The calling test goes on after
        // a failure here.
        ASSERT_EQ(page->ValueTag(), row);
        // setEditText sets the text without key events, so the key filter is bypassed. ApplyValue
        // then commits it, as Return does.
        page->Value()->setEditText(QString::fromStdString(text));
        page->ApplyValue();
    }
    // Picks the item of an object in the open drop-down box and applies it.
    static void Pick(TVariableEditor* page, int row, int64_t object) {
        Click(page, row);
        ASSERT_EQ(page->ValueTag(), row);
        // findData matches the qlonglong item data and returns -1 when no item carries the object,
        // which the assert then reports with the object.
        const int index = page->Value()->findData(QVariant::fromValue<qlonglong>(object));
        ASSERT_GE(index, 0) << object;
        page->Value()->setCurrentIndex(index);
        page->ApplyValue();
    }
    // Picks the text list of an id in the row "Text list" of a TEXT variable.
    static void ChooseList(TVariableEditor* page, int64_t listId) {
        // The "Text list" row moves with type and terminal class, so it is found by the label part
        // of each row. The assert stops the helper when no row has it.
        int row = 0;
        while (row < page->RowCount() && RowParts(page->RowText(row))[0] != "Text list")
            ++row;
        ASSERT_LT(row, page->RowCount());
        Pick(page, row, listId);
    }
    static std::string Kind(const TVariableEditor* page) {
        // Reports the lower page's object name, or "none" when there is no lower page, so
        // expectations compare plain strings such as "FormTxtEdt".
        return page->LowerPage() ? page->LowerPage()->objectName().toStdString() : std::string("none");
    }
    // Each applied change counts one item on the undo stack. Refused, unchanged or declined
    // entries add none.
    size_t Undos() { return Doc().GetUndoStack().Count(); }

    KoTempDir dir;
    std::unique_ptr<TMainForm> window;
};

// With cleared settings the three columns start at 100, 150 and 450. ClosingSavesTheColumnWidths
// shows a changed width written back.
TEST_F(VarPage, TheFactoryMakesTheVariablePage) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->EditorKind(), 1);
    EXPECT_EQ(page->Variable(), Find("Flow")->Variable());
    QHeaderView* header = page->ListBoxVariable()->header();
    const QTreeWidgetItem* labels = page->ListBoxVariable()->headerItem();
    EXPECT_EQ(labels->text(0).toStdString() + "|" + labels->text(1).toStdString() + "|" +
                  labels->text(2).toStdString(),
              "Record|Value|Description");
    EXPECT_EQ(header->sectionSize(0), 100);
    EXPECT_EQ(header->sectionSize(1), 150);
    EXPECT_EQ(header->sectionSize(2), 450);
    // The tab is the variable's.
    EXPECT_EQ(window->MainTabControl()->tabText(window->MainTabControl()->currentIndex()).toStdString(),
              "Flow");
}

// An untyped variable has only the Name and Type rows. It has no lower page, so the splitter pane
// stays hidden.
TEST_F(VarPage, AnUntypedVariableShowsNameAndType) {
    Load("varpage16");
    TVariableEditor* page = Open("Spare");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->RowCount(), 2);
    EXPECT_EQ(RowParts(page->RowText(0))[0], "Name");
    EXPECT_EQ(RowParts(page->RowText(1))[0], "Type");
    EXPECT_EQ(page->TypeDescription()->text().toStdString(), "Select a variable type for this variable!");
    EXPECT_TRUE(page->SplitterPaneEditor()->isHidden());
}

// RowText joins label, value and description with the \x1e separator. The tree's column 1 shows
// only the value part, "5" here. On class 16 the page has 12 rows.
TEST_F(VarPage, ABinaOnClass16) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->RowCount(), 12);
    EXPECT_EQ(page->RowLayout(), kLayoutClass16);
    EXPECT_EQ(page->RowText(6),
              "Integer places\x1e"
              "5\x1eNumber of integer places (1...10)");
    EXPECT_EQ(page->ListBoxVariable()->topLevelItem(6)->text(1).toStdString(), "5");
    EXPECT_EQ(page->VarType()->text().toStdString(), "BINA / 1 DW / 99999");
    EXPECT_TRUE(page->VarType()->font().bold());
    EXPECT_EQ(page->VarType()->font().pixelSize(), 19);
    EXPECT_EQ(page->VarType()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(page->TypeDescription()->wordWrap());
    EXPECT_FALSE(page->TypeDescription()->text().isEmpty());
}

// The same BINA variable on a class-8 project has 10 rows. Type moves up to row 3 and its
// parameters follow it.
TEST_F(VarPage, ABinaOnClass8) {
    Load("varpage8");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->RowCount(), 10);
    EXPECT_EQ(page->RowLayout(), kLayoutClass8);
    EXPECT_EQ(RowParts(page->RowText(3))[0], "Type");
    EXPECT_EQ(RowParts(page->RowText(4))[0], "Integer places");
}

// StyleOf(column, selected) is checked as a table. Column 0 is bold unless selected. Column 1 is
// blue unless selected, and bold when selected. Column 2 is plain.
TEST_F(VarPage, CellsAreDrawnBoldAndBlue) {
    using Style = KoVarRowDelegate::CellStyle;
    const auto same = [](Style a, Style b) { return a.bold == b.bold && a.blue == b.blue; };
    EXPECT_TRUE(same(KoVarRowDelegate::StyleOf(0, false), {true, false}));
    EXPECT_TRUE(same(KoVarRowDelegate::StyleOf(0, true), {false, false}));
    EXPECT_TRUE(same(KoVarRowDelegate::StyleOf(1, false), {false, true}));
    EXPECT_TRUE(same(KoVarRowDelegate::StyleOf(1, true), {true, false}));
    EXPECT_TRUE(same(KoVarRowDelegate::StyleOf(2, false), {false, false}));
}

// Switching from class 16 to class 8 drops two rows above the selected one (12 to 10 rows). So the
// parameter selected at row 7 is found again at row 5 by its text, and ReloadRows returns 1.
TEST_F(VarPage, AReloadKeepsTheSelectedParameter) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    page->SelectRow(7);
    const std::string parameter = page->RowText(7);
    // The terminal class changes: the plotter and colour rows go.
    Doc().SetTerminalClass(8);
    EXPECT_EQ(page->ReloadRows(), 1);
    EXPECT_EQ(page->RowCount(), 10);
    EXPECT_EQ(page->SelectedRow(), 5);
    EXPECT_EQ(page->RowText(5), parameter);

    // With nothing selected, a reload keeps the selection empty rather than picking a row.
    page->SelectRow(-1);
    Doc().SetTerminalClass(16);
    page->ReloadRows();
    EXPECT_EQ(page->SelectedRow(), -1);
}

// Checks the filter key by key. '-' is taken on an empty box. After "2", '-' and 'x' are dropped
// and the digits 5 and 0 are taken, giving "250".
TEST_F(VarPage, TheDataWordBoxFiltersKeysAndEnterApplies) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    Click(page, 1);
    QComboBox* box = page->Value();
    ASSERT_FALSE(box->isHidden());
    EXPECT_EQ(page->ValueKind(), kValueNumber);
    EXPECT_EQ(box->currentText().toStdString(), "200");
    box->setEditText("");
    QTest::keyClick(box, '-');
    EXPECT_EQ(box->currentText().toStdString(), "-");
    box->setEditText("2");
    QTest::keyClick(box, '-');
    QTest::keyClick(box, 'x');
    QTest::keyClicks(box, "50");
    EXPECT_EQ(box->currentText().toStdString(), "250");
    // Return applies asynchronously, so the test polls until the box closes. It then expects the
    // new word, one undo item and the row text updated.
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(varedtest::WaitFor([&] { return page->ValueTag() == -1; }));
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(Find("Flow")->Variable()->GetDataWord(), 250);
    EXPECT_EQ(Undos(), 1u);
    EXPECT_EQ(RowParts(page->RowText(1))[1], "250");
}

// Level starts at data word 100. Each entry is refused with exactly one box: 511 and INT_MAX get
// the "too high" text and 77 the "too low" text. The word stays 100 and nothing is pushed.
TEST_F(VarPage, DataWordsOutsideTheBlockAreRefused) {
    Load("varpage16");
    TVariableEditor* page = Open("Level");
    ASSERT_NE(page, nullptr);
    const std::string high =
        std::string("Value too high for data word!\nThis variable does not fit into the data block!\n\n") +
        kAutoHint;
    const struct {
        const char* text;
        std::string message;
    } cases[] = {{"511", high},
                 {"77", std::string("Value too low for data word!\n\n") + kAutoHint},
                 {"2147483647", high}};
    for (const auto& c : cases) {
        // A fresh capture per case restarts the recorded texts and answers the box with OK.
        BoxCapture boxes(Kovra::kIdOk);
        Enter(page, 1, c.text);
        ASSERT_EQ(boxes.texts.size(), 1u) << c.text;
        EXPECT_EQ(boxes.texts[0], c.message);
        EXPECT_EQ(Find("Level")->Variable()->GetDataWord(), 100);
        EXPECT_EQ(Undos(), 0u);
    }
}

// The zero-delay timer fires inside the modal dialog's own event loop, started by Enter. There it
// reads the dialog's texts and presses Auto. Any other modal dialog is rejected so the test cannot
// hang.
TEST_F(VarPage, TheOverlapDialogOffersAuto) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    std::string upper;
    std::vector<std::string> names;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dynamic_cast<TDlgMsgList*>(dialog) : nullptr;
        if (!list) {
            if (dialog) dialog->reject();
            return;
        }
        upper = list->Label1()->text().toStdString();
        for (int i = 0; i < list->ListBox()->count(); ++i)
            names.push_back(list->ListBox()->item(i)->text().toStdString());
        list->BtnAuto()->click();
    });
    // Entering 101 conflicts with Level. Auto then places Flow at 78 as one undo item, and undo
    // brings back 200.
    Enter(page, 1, "101");
    EXPECT_EQ(upper, "This data word is already used by the following variables:");
    EXPECT_EQ(names, std::vector<std::string>{"Level"});
    KoVariable* flow = Find("Flow")->Variable();
    EXPECT_EQ(flow->GetDataWord(), 78);
    EXPECT_EQ(Undos(), 1u);
    Doc().EditUndo();
    QCoreApplication::processEvents();
    EXPECT_EQ(Find("Flow")->Variable()->GetDataWord(), 200);
}

// SetOverlapQuestion swaps the dialog for a lambda answering No. The conflicting 101 is then
// dropped without an undo item. A following -1 still searches the block and lands on 78.
TEST_F(VarPage, OverlapNoAndMinusOne) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    int answer = Kovra::kIdNo;
    page->Edit().SetOverlapQuestion(
        [&](const std::string&, const Kovra::KoStringList&, const std::string&) { return answer; });
    KoVariable* flow = Find("Flow")->Variable();
    Enter(page, 1, "101");
    EXPECT_EQ(flow->GetDataWord(), 200);
    EXPECT_EQ(Undos(), 0u);
    Enter(page, 1, "-1");
    EXPECT_EQ(flow->GetDataWord(), 78);
    EXPECT_EQ(Undos(), 1u);
}

// Re-entering the current word 200 counts as no change. Renaming Flow to the existing "Level"
// raises one box, checked by prefix with rfind at 0. Answering No keeps the old name and pushes
// nothing.
TEST_F(VarPage, TheCurrentWordAndAUsedName) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    Enter(page, 1, "200");
    EXPECT_EQ(Undos(), 0u);
    BoxCapture boxes(Kovra::kIdNo);
    Enter(page, 0, "Level");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("The identifier 'Level' already exists or", 0), 0u) << boxes.texts[0];
    EXPECT_EQ(Find("Flow")->Variable()->GetName(), "Flow");
    EXPECT_EQ(Undos(), 0u);
}

// Three undo items result: the TEXT pick, the list choice and the BCD1 pick. Only the list choice
// brings a lower page, and going back to BCD1 hides the pane again.
TEST_F(VarPage, TheLowerPaneFollowsTheType) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Kind(page), "none");
    // A new TEXT has no list yet; the list chosen in its row shows it.
    Pick(page, 4, kText);
    EXPECT_EQ(Kind(page), "none");
    ChooseList(page, 3);
    EXPECT_EQ(Kind(page), "FormTxtEdt");
    EXPECT_FALSE(page->SplitterPaneEditor()->isHidden());
    Pick(page, 4, kBcd1);
    EXPECT_EQ(Kind(page), "none");
    EXPECT_TRUE(page->SplitterPaneEditor()->isHidden());
    EXPECT_EQ(Undos(), 3u);
}

// Lamp opens with its colour page. The model is then changed directly, bypassing the page and the
// undo stack, and UpdateView must rebuild the lower page from the variable alone.
TEST_F(VarPage, TheColourPageComesBackAfterATextPage) {
    Load("varpage16");
    TVariableEditor* page = Open("Lamp");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Kind(page), "FormColorEdt");
    Pick(page, 4, kText);
    EXPECT_EQ(Kind(page), "none");
    ChooseList(page, 3);
    EXPECT_EQ(Kind(page), "FormTxtEdt");
    // The variable is a BINA with colour change again (as Undo makes it
    // while the page stays): the colour page replaces the text page.
    KoVariable* lamp = page->Variable();
    lamp->SetType(kBina);
    lamp->SetColoring(true);
    page->UpdateView();
    EXPECT_EQ(Kind(page), "FormColorEdt");
    // Through the page the type change drops colour change, which TEXT
    // does not allow; switching it on again shows the colour page.
    Pick(page, 4, kText);
    Pick(page, 4, kBina);
    EXPECT_EQ(Kind(page), "none");
    Pick(page, 5, 1);
    EXPECT_EQ(Kind(page), "FormColorEdt");
}

// The "state" property marks this particular widget. After UpdateView, RefreshOnActivate and a
// flush of deferred deletions, the same object with the same mark must still be the lower page.
TEST_F(VarPage, UpdateViewKeepsTheEmbeddedPage) {
    Load("varpage16");
    TVariableEditor* page = Open("Label");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Kind(page), "FormTxtEdt");
    QPointer<TVarLowerPage> first = page->LowerPage();
    first->setProperty("state", 7);
    page->UpdateView();
    page->RefreshOnActivate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(page->LowerPage(), first.data());
    EXPECT_EQ(first->property("state").toInt(), 7);
}

// A fixed height of 90 makes the rows overflow, so the scroll bar has a range. Scrolling while the
// box holds "250" must apply that text and close the box.
TEST_F(VarPage, ScrollingAppliesAndHidesTheBox) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    page->ListBoxVariable()->setFixedHeight(90);
    QCoreApplication::processEvents();
    QScrollBar* bar = page->ListBoxVariable()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    Click(page, 1);
    page->Value()->setEditText("250");
    bar->setValue(bar->maximum());
    ASSERT_TRUE(varedtest::WaitFor([&] { return page->ValueTag() == -1; }));
    EXPECT_TRUE(page->Value()->isHidden());
    EXPECT_EQ(Find("Flow")->Variable()->GetDataWord(), 250);
}

// Last data word 79, with Level moved to 78, leaves no free place for Flow. -1 reports that in one
// box and Flow keeps 200. The test expects one undo item afterwards.
TEST_F(VarPage, AFullDataBlockKeepsTheWordAndRecords) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    KoVariableTable& table = Doc().GetVariableTable();
    table.SetLastDataWord(79);
    Find("Level")->Variable()->SetDataWord(78, true);
    BoxCapture boxes(Kovra::kIdOk);
    Enter(page, 1, "-1");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "There are no more free positions for this variable in the data block!");
    EXPECT_EQ(Find("Flow")->Variable()->GetDataWord(), 200);
    EXPECT_EQ(Undos(), 1u);
}

// The name typed into the open box is still pending when CommitEdit runs. Because Flow's word was
// set to -1 directly, the commit also places it, at 78. The test expects a single undo item and
// row 1 updated.
TEST_F(VarPage, TheCommitAppliesTheBoxAndPlacesTheVariable) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    KoVariable* flow = Find("Flow")->Variable();
    Click(page, 0);
    page->Value()->setEditText("Rate");
    flow->SetDataWord(-1, true);
    EXPECT_TRUE(page->CommitEdit());
    EXPECT_EQ(page->ValueTag(), -1);
    EXPECT_EQ(flow->GetName(), "Rate");
    EXPECT_EQ(flow->GetDataWord(), 78);
    EXPECT_EQ(Undos(), 1u);
    EXPECT_EQ(RowParts(page->RowText(1))[1], "78");
}

// Closing returns 1 and detaches the variable. It hides the lower pane and saves the three column
// widths joined by ", ", with column 2 now 300.
TEST_F(VarPage, ClosingSavesTheColumnWidths) {
    Load("varpage16");
    TVariableEditor* page = Open("Lamp");
    ASSERT_NE(page, nullptr);
    page->ListBoxVariable()->setColumnWidth(2, 300);
    EXPECT_EQ(page->CloseEditor(), 1);
    EXPECT_EQ(page->Variable(), nullptr);
    EXPECT_TRUE(page->SplitterPaneEditor()->isHidden());
    EXPECT_EQ(varedtest::Settings()->value("Common/ListBoxHeader/VWidth").toString().toStdString(),
              "100, 150, 300");
}

// The position is stored before Load so the page reads it when built. The check allows 4 pixels
// either way.
TEST_F(VarPage, TheLowerPaneKeepsItsSplitterPosition) {
    varedtest::Settings()->setValue("VarSplitPanel", 250);
    // Room for the colour page's own height below the position.
    window->resize(900, 1000);
    Load("varpage16");
    TVariableEditor* page = Open("Lamp");
    ASSERT_NE(page, nullptr);
    QCoreApplication::processEvents();
    ASSERT_FALSE(page->SplitterPaneEditor()->isHidden());
    EXPECT_NEAR(page->VariableSplitterPanel()->sizes().value(0), 250, 4);
}

// The window keeps the size the user chose while the selection moves
// between variables of every lower page: a page taller or wider than the
// pane scrolls in it instead of raising the window's minimum size.
TEST_F(VarPage, TheWindowKeepsItsSizeWhateverTheLowerPage) {
    // The lowerpane fixture has a variable for each lower page kind. The steps revisit kinds in
    // changing order. After each step the window must keep 701x446, and neither its minimum size
    // nor its size hint may exceed it.
    Load("lowerpane");
    window->resize(701, 446);
    QCoreApplication::processEvents();
    const QSize chosen = window->size();
    ASSERT_EQ(chosen, QSize(701, 446));
    const struct {
        const char* variable;
        const char* page;
    } steps[] = {{"Level", "none"},      {"Lamp", "FormColorEdt"}, {"Label", "FormTxtEdt"},
                 {"Logo", "FormBmpEdt"}, {"Lamp", "FormColorEdt"}, {"Flow", "none"},
                 {"Logo", "FormBmpEdt"}, {"Label", "FormTxtEdt"},  {"Lamp", "FormColorEdt"}};
    for (const auto& step : steps) {
        TVariableEditor* page = Open(step.variable);
        ASSERT_NE(page, nullptr) << step.variable;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();  // the layouts settle
        EXPECT_EQ(Kind(page), step.page) << step.variable;
        EXPECT_EQ(window->size(), chosen) << step.variable;
        // expandedTo takes the larger of the two in each dimension, so one check covers both
        // limits.
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        EXPECT_LE(least.width(), chosen.width()) << step.variable;
        EXPECT_LE(least.height(), chosen.height()) << step.variable;
        // The lower page is in the pane, with room to be seen.
        if (page->LowerPage()) {
            // A lower page that is shown must be visible within the page and have a pane at least
            // 40 pixels high.
            EXPECT_TRUE(page->LowerPage()->isVisibleTo(page)) << step.variable;
            EXPECT_GE(page->SplitterPaneEditor()->height(), 40) << step.variable;
        }
    }
}

// The value box through the mouse: a click on a row's value opens it, a
// click on its arrow opens its list.
class ValueBox : public VarPage {
protected:
    // The tall window keeps every row inside the viewport, since ClickValue clicks at the row's
    // on-screen rectangle.
    void SetUp() override {
        VarPage::SetUp();
        window->resize(900, 1400);  // every row in sight
    }
    // Returns -1 when no row has the label, which callers assert against.
    int RowOf(TVariableEditor* page, const std::string& label) {
        for (int row = 0; row < page->RowCount(); ++row)
            if (RowParts(page->RowText(row))[0] == label) return row;
        return -1;
    }
    // Clicks 10 pixels into the value column at the row's vertical centre, in viewport
    // coordinates.
    static void ClickValue(TVariableEditor* page, int row) {
        QTreeWidget* list = page->ListBoxVariable();
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->columnWidth(0) + 10, rect.center().y()));
    }
    // Several passes let the popup open or close and the focus change take effect.
    static void Settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

// For the Type and Property rows, a click near the box's right edge opens its list while the box
// stays open. Closing the list without a choice keeps the box. Moving focus to the tree applies
// it, and since nothing changed no undo item results.
TEST_F(ValueBox, TheArrowOpensTheListAndTheBoxStays) {
    Load("varpage16");
    for (const char* label : {"Type", "Property"}) {
        TVariableEditor* page = Open("Flow");
        ASSERT_NE(page, nullptr);
        const int row = RowOf(page, label);
        ASSERT_GE(row, 0) << label;
        ClickValue(page, row);
        ASSERT_EQ(page->ValueTag(), row) << label;
        QComboBox* box = page->Value();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
        Settle();
        EXPECT_EQ(page->ValueTag(), row) << label;
        EXPECT_TRUE(box->isVisible()) << label;
        EXPECT_TRUE(box->view()->isVisible()) << label;
        // Closed without a choice, the box stays open and applies nothing.
        box->hidePopup();
        Settle();
        EXPECT_EQ(page->ValueTag(), row) << label;
        // Leaving it for the tree applies it.
        window->TreeView(KoTreeView::Groups)->setFocus();
        ASSERT_TRUE(varedtest::WaitFor([&] { return page->ValueTag() == -1; })) << label;
    }
    EXPECT_EQ(Undos(), 0u);
}

// Only the .kvf and .def are copied, so Label's text list has no file. Each text row's box must
// list no empty item. "Text list" is visited twice, and afterwards the project must still have no
// text list names.
TEST_F(ValueBox, AListTheProjectLacksMakesNoEmptyChoices) {
    // The text variable Label refers to list 3 of a text-list file that is not there.
    for (const char* name : {"page.kvf", "page.def"})
        std::filesystem::copy_file(std::string(KO_FIXTURES) + "/variables/varpage16/input/" + name,
                                   dir / name);
    const Kovra::KoStringList args = varedtest::Args({dir / "page.kvf"});
    window->ProcessCmdLine(1, &args);
    QCoreApplication::processEvents();
    window->SetCurrentView(static_cast<int>(KoTreeView::Groups));
    TVariableEditor* page = Open("Label");
    ASSERT_NE(page, nullptr);
    for (const char* label : {"Text list", "Text bit=0", "Text bit=1", "Text list"}) {
        const int row = RowOf(page, label);
        ASSERT_GE(row, 0) << label;
        ClickValue(page, row);
        ASSERT_EQ(page->ValueTag(), row) << label;
        for (int i = 0; i < page->Value()->count(); ++i)
            EXPECT_FALSE(page->Value()->itemText(i).isEmpty()) << label << " item " << i;
        page->ApplyValue();
    }
    Kovra::KoStringList names;
    Doc().GetTextListNames(&names);
    EXPECT_EQ(names.Count(), 0);
}

// Opening selects the whole value, so typing replaces "200". Ctrl+A after a deselect selects "-1"
// again, so "103" replaces it. 'x' is dropped and Return applies 103.
TEST_F(ValueBox, TheTextIsSelectedAndCtrlASelectsIt) {
    Load("varpage16");
    TVariableEditor* page = Open("Flow");
    ASSERT_NE(page, nullptr);
    const int row = RowOf(page, "Data Word");
    ClickValue(page, row);
    ASSERT_EQ(page->ValueTag(), row);
    QComboBox* box = page->Value();
    ASSERT_NE(box->lineEdit(), nullptr);
    EXPECT_EQ(box->lineEdit()->selectedText().toStdString(), "200");
    QTest::keyClicks(box, "250");  // replaces the value shown
    EXPECT_EQ(box->currentText().toStdString(), "250");
    box->setEditText("-1");
    box->lineEdit()->deselect();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->lineEdit()->selectedText().toStdString(), "-1");
    QTest::keyClicks(box, "103");
    EXPECT_EQ(box->currentText().toStdString(), "103");
    // Control characters never become text; other keys still pass the filter.
    QTest::keyClick(box, 'x');
    EXPECT_EQ(box->currentText().toStdString(), "103");
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(varedtest::WaitFor([&] { return page->ValueTag() == -1; }));
    EXPECT_EQ(Find("Flow")->Variable()->GetDataWord(), 103);
}

}  // namespace
