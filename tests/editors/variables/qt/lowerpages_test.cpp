// The variable page's lower pages offscreen: the text-list page (as a tab
// of the main window and embedded under a fake variable page), the bitmap
// page and the colour page, over the fixture project.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "components/qt/kocolorcombobox.h"
#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpagerules.h"
#include "editors/variables/qt/kobmpedt.h"
#include "editors/variables/qt/kocoloredt.h"
#include "editors/variables/qt/kotxtedt.h"
#include "editors/variables/qt/kovarlowerpage.h"
#include "tests/editors/variables/qt/varedtest.h"

namespace {

using namespace KoVarEdt;
using varedtest::BoxCapture;

// Type codes for the variables the tests add. The tests show that kBitmap16 gives three bitmap
// entries, while kBitmap gives two with its list disabled.
constexpr KOVARTYPE kBina = 0x4;
constexpr KOVARTYPE kText16 = 0x9;
constexpr KOVARTYPE kBitmap = 0x10008;
constexpr KOVARTYPE kBitmap16 = 0x10009;
// The message shown when an edited text id is already used in the list; the tests type 3 where 3
// exists.
const std::string kIdTaken3 = "The text with the ID 3 already exists.\nPlease enter another ID!";

// The variable page as its lower pages see it: a variable and a count of
// the reloads asked for.
class FakeHost : public KoVarPageHost {
public:
    // Lower pages read the variable through HostVariable and ask the page above to reload through
    // PostReloadRows. The counter lets tests see how many times a page wrote back to the variable.
    KoVariable* HostVariable() const override { return variable; }
    void PostReloadRows() override { ++reloads; }
    KoVariable* variable = nullptr;
    int reloads = 0;
};

class LowerPages : public varedtest::WindowTest {
protected:
    // The default locale is fixed before the window is built, so the texts the pages format come
    // out as the English goldens expect.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WindowTest::SetUp();
        // Opens the fixture project's variable file in the window. Every test then works on that
        // document.
        Process({project.Kvf()});
    }
    KoVarDocument& Doc() { return window->Document(); }
    int UndoCount() { return Doc().GetUndoStack().Count(); }
    // A new list with the texts, and its node in the Texts tree.
    int MakeList(const std::string& name, const std::vector<std::pair<int, std::string>>& texts) {
        // Id -1 lets the table choose the id, which is read back through GetId. AddTextListNode
        // gives the list a node in the Texts tree, and OpenTab and ListNode look it up there.
        KoTextList* list = Doc().GetTextTable().CreateList(-1, name);
        EXPECT_NE(list, nullptr);
        for (const auto& [id, text] : texts)
            list->SetText(id, text);
        Doc().AddTextListNode(list->GetId());
        return list->GetId();
    }
    // Returns the first text-list node with this id, or null if none has it.
    KoVarNode* ListNode(int id) {
        return Doc().Texts().FindFirst(
            [id](const KoVarNode* n) { return n->Kind() == kNodeTextList && n->ListId() == id; });
    }
    // The list's tab page, opened as the main window opens it for its node.
    TFormTxtEdt* OpenTab(int id) {
        // Opens the tab the same way the main window does for a node, then casts the active
        // editor. If the cast fails the EXPECT fails and null is returned, so callers ASSERT on
        // it.
        EXPECT_TRUE(window->OpenEditor(Doc().GetTextListName(id), ListNode(id)));
        auto* tab = dynamic_cast<TTextListEditor*>(window->ActiveEditor());
        EXPECT_NE(tab, nullptr);
        return tab ? tab->Page() : nullptr;
    }
    // The variable table takes ownership of the moved unique_ptr and returns its own pointer.
    // LoadParams runs before any page sees the variable. host.variable is set here, so pages made
    // afterwards treat this variable as the host's.
    KoVariable* AddVariable(KOVARTYPE type, const std::string& name) {
        auto variable = std::make_unique<KoVariable>();
        variable->SetType(type);
        variable->SetName(name);
        KoVariable* added = Doc().GetVariableTable().AddVariable(std::move(variable));
        added->LoadParams();
        host.variable = added;
        return added;
    }
    // Reads the ids in display order, so the result also shows sorting and where rows were
    // inserted.
    static std::vector<int> Ids(const TFormTxtEdt* page) {
        std::vector<int> ids;
        for (int r = 0; r < page->RowCount(); ++r)
            ids.push_back(page->RowId(r));
        return ids;
    }
    static std::vector<int> Ids(const TFormBmpEdt* page) {
        std::vector<int> ids;
        for (int r = 0; r < page->RowCount(); ++r)
            ids.push_back(page->RowId(r));
        return ids;
    }
    static std::vector<std::string> Labels(const TFormBmpEdt* page) {
        std::vector<std::string> labels;
        for (int r = 0; r < page->RowCount(); ++r)
            labels.push_back(page->RowLabel(r));
        return labels;
    }
    // Reads the texts from the document, not from the page, so they show what was actually stored.
    std::vector<std::string> Texts(int listId, const std::vector<int>& ids) {
        std::vector<std::string> texts;
        for (const int id : ids)
            texts.push_back(Doc().GetTextListText(listId, id));
        return texts;
    }
    // Overwrites the file in the project folder. Tests call it before adding a variable or
    // building a page, so the new content is what gets read.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(project.dir / name) << text;
    }
    // Types into the open in-place edit and applies it.
    static void Type(QLineEdit* edit, const QString& text) { edit->setText(text); }

    // One host per test, and its reload count starts at zero. setText in Type only fills the edit;
    // the tests apply it with ApplyEdit, Enter, scrolling or CommitEdit.
    FakeHost host;
    using Ints = std::vector<int>;
    using Strings = std::vector<std::string>;
};

// --- the text-list page

TEST_F(LowerPages, TextListNodeOpensTheTextListTab) {
    // Ids 1 and 2 in that order; the tab shows them as rows 0 and 1.
    const int id = MakeList("Colours", {{1, "red"}, {2, "green"}});
    TFormTxtEdt* page = OpenTab(id);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "FormTxtEdt");
    EXPECT_EQ(dynamic_cast<TEditorForm*>(window->ActiveEditor())->EditorKind(), 3);
    EXPECT_EQ(Ids(page), (Ints{1, 2}));
    EXPECT_EQ(page->RowText(1), "green");
    EXPECT_TRUE(page->BtnDelText()->isEnabled());
    EXPECT_EQ(page->ListBoxText()->headerItem()->text(0), "Value in DB");
}

// BoxCapture answers the information box with OK and records its text. The box appears once, when
// insert mode is switched on.
TEST_F(LowerPages, InsertModeAddsAtTheSelectedIdAndMovesTheRest) {
    const int id = MakeList("Colours", {{1, "a"}, {2, "b"}, {3, "c"}, {5, "e"}});
    TFormTxtEdt* page = OpenTab(id);
    ASSERT_NE(page, nullptr);
    {
        BoxCapture boxes(Kovra::kIdOk);
        page->InsertText()->click();
        ASSERT_EQ(boxes.texts.size(), 1u);  // message 55
        EXPECT_EQ(boxes.texts[0].rfind("New texts are inserted at the selected position.", 0), 0u);
    }
    // With id 2 selected, Add puts an empty text at id 2 and moves "b" and "c" up to 3 and 4. "e"
    // stays at 5 because the gap at 4 takes the shift: a,b,c,_,e becomes a,"",b,c,e.
    page->SelectRow(1);  // id 2
    page->BtnAddText()->click();
    EXPECT_EQ(Ids(page), (Ints{1, 2, 3, 4, 5}));
    EXPECT_EQ(Texts(id, {1, 2, 3, 4, 5}), (Strings{"a", "", "b", "c", "e"}));
    EXPECT_EQ(page->SelectedRow(), 1);
    // The insert, with all its moves, is one undo item, and undoing it empties id 4 again.
    EXPECT_EQ(UndoCount(), 1);
    // Undo brings the list back as it was.
    window->Action(kActionEditUndo)->trigger();
    EXPECT_EQ(Texts(id, {1, 2, 3, 5}), (Strings{"a", "b", "c", "e"}));
    EXPECT_EQ(Doc().GetTextListText(id, 4), "");
}

// An empty list starts with the delete button disabled. The first Add gives id 0. The second Add,
// outside insert mode, uses the highest id plus one. Delete removes the selected row, id 1.
TEST_F(LowerPages, AddingToAnEmptyListGivesIdZeroAtTheEnd) {
    const int id = MakeList("Empty", {});
    TFormTxtEdt* page = OpenTab(id);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->BtnDelText()->isEnabled());
    page->BtnAddTextClick();
    EXPECT_EQ(Ids(page), (Ints{0}));
    EXPECT_EQ(page->SelectedRow(), 0);
    EXPECT_TRUE(page->BtnDelText()->isEnabled());
    page->BtnAddTextClick();  // not in insert mode: after the highest
    EXPECT_EQ(Ids(page), (Ints{0, 1}));
    EXPECT_EQ(page->SelectedRow(), 1);
    page->BtnDelTextClick();
    EXPECT_EQ(Ids(page), (Ints{0}));
    // One undo item each for the two adds and the delete.
    EXPECT_EQ(UndoCount(), 3);
}

// Column 0 of a row is its id. Typing id 3, which is taken, shows the message and leaves the text
// at id 1.
TEST_F(LowerPages, AnIdTakenOrNoIdKeepsTheOldOne) {
    const int id = MakeList("Colours", {{1, "one"}, {3, "three"}});
    TFormTxtEdt* page = OpenTab(id);
    ASSERT_NE(page, nullptr);
    BoxCapture boxes(Kovra::kIdOk);
    page->OpenEdit(0, 0);
    ASSERT_TRUE(page->TextEdit()->isVisible());
    EXPECT_EQ(page->TextEdit()->text(), "1");
    Type(page->TextEdit(), "3");
    page->ApplyEdit();
    EXPECT_EQ(boxes.texts, (Strings{kIdTaken3}));
    EXPECT_EQ(Ids(page), (Ints{1, 3}));
    EXPECT_EQ(Doc().GetTextListText(id, 1), "one");
    // No number of 0 to 65535: refused without a message.
    for (const char* typed : {"x", "70000", "-1", ""}) {
        page->OpenEdit(0, 0);
        Type(page->TextEdit(), typed);
        page->ApplyEdit();
        EXPECT_EQ(page->ListBoxText()->topLevelItem(0)->text(0), "1") << typed;
    }
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(UndoCount(), 0);
    // A free id moves the text.
    page->OpenEdit(0, 0);
    Type(page->TextEdit(), "7");
    page->ApplyEdit();
    EXPECT_EQ(Ids(page), (Ints{7, 3}));
    EXPECT_EQ(Doc().GetTextListText(id, 7), "one");
    EXPECT_EQ(UndoCount(), 1);
}

// EditTag holds the column in the high 16 bits and the row in the low bits: column 1, row 0 gives
// 65536. It is -1 while no edit is open.
TEST_F(LowerPages, EnterAppliesATextAfterTheEvent) {
    const int id = MakeList("Colours", {{1, "one"}});
    TFormTxtEdt* page = OpenTab(id);
    ASSERT_NE(page, nullptr);
    page->OpenEdit(0, 1);
    EXPECT_EQ(page->EditTag(), 1 << 16 | 0);
    Type(page->TextEdit(), "uno");
    // Enter applies through a posted event, so the test waits until the edit has closed.
    QTest::keyClick(page->TextEdit(), Qt::Key_Return);
    ASSERT_TRUE(varedtest::WaitFor([page] { return page->EditTag() == -1; }));
    EXPECT_EQ(Doc().GetTextListText(id, 1), "uno");
    EXPECT_EQ(page->RowText(0), "uno");
    EXPECT_EQ(UndoCount(), 1);
    // The same text again records nothing.
    page->OpenEdit(0, 1);
    page->ApplyEdit();
    EXPECT_EQ(UndoCount(), 1);
}

// PostApplyEdit queues the apply for row 0, and the edit opens on row 1 before the queue runs.
// Processing events then stores "first" but must leave the edit on row 1 open.
TEST_F(LowerPages, AnApplyPostedForOneEditLeavesTheNextOpenAndScrollingApplies) {
    std::vector<std::pair<int, std::string>> texts;
    for (int i = 0; i < 60; ++i)
        texts.emplace_back(i, "t" + std::to_string(i));
    const int id = MakeList("Long", texts);
    TFormTxtEdt* page = OpenTab(id);
    ASSERT_NE(page, nullptr);
    page->OpenEdit(0, 1);
    Type(page->TextEdit(), "first");
    page->PostApplyEdit();  // as the edit losing the focus to a click does
    page->OpenEdit(1, 1);   // the click on another row
    QCoreApplication::processEvents();
    EXPECT_EQ(page->EditTag(), 1 << 16 | 1);
    EXPECT_EQ(Doc().GetTextListText(id, 0), "first");
    Type(page->TextEdit(), "second");
    // Scrolling the list applies the open edit and closes it, so "second" is stored. That makes
    // two undo items, one for each row.
    page->ListBoxText()->verticalScrollBar()->setValue(10);
    ASSERT_TRUE(varedtest::WaitFor([page] { return page->EditTag() == -1; }));
    EXPECT_EQ(Doc().GetTextListText(id, 1), "second");
    EXPECT_EQ(UndoCount(), 2);
}

// Ids sort as numbers: 2,10,100, where string order would give 10,100,2. A second click on the
// same column reverses the order.
TEST_F(LowerPages, SortingTheIdsIsNumericAndASecondClickReverses) {
    const int id = MakeList("Numbers", {{100, "b"}, {2, "C"}, {10, "a"}});
    TFormTxtEdt* page = OpenTab(id);
    ASSERT_NE(page, nullptr);
    page->ListBoxText()->header()->sectionClicked(0);
    EXPECT_EQ(Ids(page), (Ints{2, 10, 100}));
    page->ListBoxText()->header()->sectionClicked(0);
    EXPECT_EQ(Ids(page), (Ints{100, 10, 2}));
    EXPECT_TRUE(page->Descending());
    // Sorting by text keeps the descending direction and ignores case. C,b,a gives ids 2,100,10;
    // byte order would give 100,10,2.
    page->ListBoxText()->header()->sectionClicked(1);  // the texts, still descending
    EXPECT_EQ(Ids(page), (Ints{2, 100, 10}));
    // Add first returns the rows to ascending id order, then appends 101 after the highest id,
    // 100.
    page->BtnAddTextClick();  // back to id order
    EXPECT_EQ(Ids(page), (Ints{2, 10, 100, 101}));
}

// A list named "@AUTO" reports IsAuto. Its page shows the rows but disables every control, and
// OpenEdit opens nothing, so EditTag stays -1.
TEST_F(LowerPages, AnAutomaticListIsReadOnly) {
    KoTextList* list = Doc().GetTextTable().CreateList(-1, "@AUTO");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsAuto());
    list->SetText(0, "x");
    Doc().AddTextListNode(list->GetId());
    TFormTxtEdt* page = OpenTab(list->GetId());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->RowCount(), 1);
    EXPECT_FALSE(page->BtnAddText()->isEnabled());
    EXPECT_FALSE(page->BtnDelText()->isEnabled());
    EXPECT_FALSE(page->InsertText()->isEnabled());
    EXPECT_FALSE(page->ListBoxText()->isEnabled());
    page->OpenEdit(0, 1);
    EXPECT_EQ(page->EditTag(), -1);
}

// The clipboard is cleared first so that Paste and Import start disabled. With no row selected,
// only Add is enabled.
TEST_F(LowerPages, ThePopupFollowsTheSelectionAndTheClipboard) {
    const int id = MakeList("Colours", {{1, "one"}});
    TFormTxtEdt* page = OpenTab(id);
    ASSERT_NE(page, nullptr);
    QGuiApplication::clipboard()->clear();
    page->PopupMenuTextListPopup();
    EXPECT_TRUE(page->PopupAddItem()->isEnabled());
    EXPECT_FALSE(page->PopupDeleteItem()->isEnabled());
    EXPECT_FALSE(page->PopupCopy()->isEnabled());
    EXPECT_FALSE(page->PopupPaste()->isEnabled());
    EXPECT_FALSE(page->PopupImport()->isEnabled());
    page->SelectRow(0);
    // Copying one selected row puts its text on the clipboard. That text is what enables Paste and
    // Import in the next popup.
    page->PopupCopyClick();  // the row's text
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one");
    page->PopupMenuTextListPopup();
    EXPECT_TRUE(page->PopupDeleteItem()->isEnabled());
    EXPECT_TRUE(page->PopupCopy()->isEnabled());
    EXPECT_TRUE(page->PopupPaste()->isEnabled());
    EXPECT_TRUE(page->PopupImport()->isEnabled());
    // Import: plain text lines become texts after the highest id.
    QGuiApplication::clipboard()->setText("alpha\nbeta");
    page->PopupImportClick();
    EXPECT_GE(page->RowCount(), 3);
    EXPECT_EQ(UndoCount(), 1);
}

// --- embedded

TEST_F(LowerPages, EmbeddedUnderATextVariableWithoutListMakesOne) {
    // A text variable with no list yet: the page built with id -1 creates a list named "Alarms",
    // writes the new id and name into parameter 0, and asks the host to reload once.
    KoVariable* variable = AddVariable(kText16, "Message");
    const int listsBefore = Doc().GetTextListNames(nullptr);
    (void)listsBefore;
    // The caller owns the page through the unique_ptr.
    std::unique_ptr<TVarLowerPage> made(MakeTextLowerPage(window.get(), &host, "Alarms", -1, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), "FormTxtEdt");
    auto* page = dynamic_cast<TFormTxtEdt*>(made.get());
    ASSERT_NE(page, nullptr);
    const int id = page->ListId();
    ASSERT_GE(id, 0);
    EXPECT_EQ(Doc().GetTextListName(id), "Alarms");
    EXPECT_EQ(variable->GetParams()->Param(0).GetObject(), id);
    EXPECT_EQ(variable->GetParams()->Param(0).GetDisplayValue(), "Alarms");
    EXPECT_EQ(host.reloads, 1);
    EXPECT_NE(ListNode(id), nullptr);
    // The host commits: the open edit is applied, the host reloads.
    page->BtnAddTextClick();
    EXPECT_EQ(host.reloads, 2);
    EXPECT_TRUE(variable->IsChanged());
    page->OpenEdit(0, 1);
    Type(page->TextEdit(), "Overheat");
    page->CommitEdit();
    EXPECT_EQ(Doc().GetTextListText(id, 0), "Overheat");
    EXPECT_EQ(host.reloads, 3);
    // Shown again for the list it has now: nothing written back.
    std::unique_ptr<TVarLowerPage> again(MakeTextLowerPage(window.get(), &host, "Alarms", id, nullptr));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(host.reloads, 3);
    EXPECT_EQ(MakeTextLowerPage(window.get(), &host, "", -1, nullptr), nullptr);
}

// --- the bitmap page

TEST_F(LowerPages, ANewBitmap16VariableGetsThreeEntriesThatFollowTheirOrder) {
    // GetTextRefs gives the variable's references; items 1 and 3 go to the page. With both ids -1,
    // the page creates a list of three entries, ids 0 to 2, with texts ".", "/" and "0".
    KoVariable* variable = AddVariable(kBitmap16, "Lamp");
    Kovra::KoStringList refs;
    ASSERT_TRUE(variable->GetTextRefs(&refs));
    std::unique_ptr<TVarLowerPage> made(
        MakeBitmapLowerPage(window.get(), &host, refs[1], -1, -1, refs[3], nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), "FormBmpEdt");
    auto* page = dynamic_cast<TFormBmpEdt*>(made.get());
    const int id = page->ListId();
    EXPECT_EQ(Ids(page), (Ints{0, 1, 2}));
    EXPECT_EQ(Texts(id, {0, 1, 2}), (Strings{".", "/", "0"}));
    EXPECT_EQ(Labels(page), (Strings{"Bitmap_1", "Bitmap_2", "Bitmap_3"}));
    // Parameter 1 names the symbol list after the window's last symbol number. Creating these
    // entries adds no undo item.
    EXPECT_EQ(variable->GetParams()->Param(0).GetObject(), id);
    EXPECT_EQ(variable->GetParams()->Param(1).GetDisplayValue(),
              "Symbolliste_" + std::to_string(window->GetLastSymbolNumber()));
    EXPECT_TRUE(page->BtnAddBitmap()->isEnabled());
    EXPECT_TRUE(page->ListBoxBitmap()->isEnabled());
    EXPECT_EQ(UndoCount(), 0);

    // Giving the first entry id 5 re-sorts the ids to 1,2,5, while texts and labels keep their row
    // order, so id 1 now holds ".". The selection follows the edited entry to row 2, and this is
    // one undo item.
    page->ListBoxBitmapClick(0);
    Type(page->BitmapId(), "5");
    page->ApplyEdit();
    EXPECT_EQ(Ids(page), (Ints{1, 2, 5}));
    EXPECT_EQ(Texts(id, {1, 2, 5}), (Strings{".", "/", "0"}));
    EXPECT_EQ(Labels(page), (Strings{"Bitmap_1", "Bitmap_2", "Bitmap_3"}));
    EXPECT_EQ(page->SelectedRow(), 2);
    EXPECT_EQ(UndoCount(), 1);

    {
        // A taken id shows the message; a non-number is dropped without one. Either way the ids
        // stay as they were.
        BoxCapture boxes(Kovra::kIdOk);
        page->ListBoxBitmapClick(1);  // id 2
        Type(page->BitmapId(), "1");
        page->ApplyEdit();
        EXPECT_EQ(boxes.texts,
                  (Strings{"The bitmap with the ID 1 already exists.\nPlease enter another ID!"}));
        page->ListBoxBitmapClick(1);
        Type(page->BitmapId(), "x");
        page->ApplyEdit();
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    EXPECT_EQ(Ids(page), (Ints{1, 2, 5}));

    // Deleting id 2 keeps the other labels as they were, Bitmap_1 and Bitmap_3, without
    // renumbering them.
    page->ListBoxBitmap()->setCurrentItem(page->ListBoxBitmap()->topLevelItem(1));
    page->BtnDeleteBitmapClick();
    EXPECT_EQ(Ids(page), (Ints{1, 5}));
    EXPECT_EQ(Labels(page), (Strings{"Bitmap_1", "Bitmap_3"}));
    EXPECT_EQ(UndoCount(), 2);
    // A change of the entries is a change of the document: closing asks.
    BoxCapture boxes(Kovra::kIdCancel);
    EXPECT_FALSE(Doc().AskSaveChanges());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("was modified"), std::string::npos);
}

// Adds beyond kMaxBitmapEntries are ignored. The last entry's text is the single byte 255.
TEST_F(LowerPages, TheBitmapListStopsAt210Entries) {
    AddVariable(kBitmap16, "Lamp");
    std::unique_ptr<TVarLowerPage> made(
        MakeBitmapLowerPage(window.get(), &host, "@AUTO", -1, -1, "@AUTO", nullptr));
    auto* page = dynamic_cast<TFormBmpEdt*>(made.get());
    ASSERT_NE(page, nullptr);
    for (int i = page->RowCount(); i < kMaxBitmapEntries + 2; ++i)
        page->BtnAddBitmapClick();
    EXPECT_EQ(page->RowCount(), kMaxBitmapEntries);
    const int last = page->RowId(kMaxBitmapEntries - 1);
    EXPECT_EQ(Doc().GetTextListText(page->ListId(), last), std::string(1, static_cast<char>(255)));
}

// The definition file is written before the variable is added. A new kBitmap variable references
// "@AUTO" for both lists, and its page creates two entries.
TEST_F(LowerPages, ANewBitmapVariableGetsTheNextFreeSymbolList) {
    Write("plant.def", "[Define]\n__TERMINAL__=310\n[Font]\nSmall=2\nLarge=3\n");
    KoVariable* variable = AddVariable(kBitmap, "Valve");
    Kovra::KoStringList refs;
    ASSERT_TRUE(variable->GetTextRefs(&refs));
    EXPECT_EQ(refs[1], "@AUTO");
    EXPECT_EQ(refs[3], "@AUTO");
    std::unique_ptr<TVarLowerPage> made(
        MakeBitmapLowerPage(window.get(), &host, refs[1], -1, -1, refs[3], nullptr));
    auto* page = dynamic_cast<TFormBmpEdt*>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->RowCount(), 2);
    // Parameter 1 takes the new list's id, and parameters 2 and 3 its two entry texts. Parameter 4
    // gets symbol list 4, which also becomes the window's last symbol number.
    KoParams* params = variable->GetParams();
    EXPECT_EQ(params->Param(1).GetObject(), page->ListId());
    EXPECT_EQ(params->Param(2).GetDisplayValue(), ".");
    EXPECT_EQ(params->Param(3).GetDisplayValue(), "/");
    EXPECT_EQ(params->Param(4).GetDisplayValue(), "Symbolliste_4");
    EXPECT_EQ(params->Param(4).GetObject(), 4);
    EXPECT_EQ(window->GetLastSymbolNumber(), 4);
    // Two reloads follow the write-back. This type's entry list, its buttons and its picture stay
    // disabled or empty.
    EXPECT_EQ(host.reloads, 2);
    EXPECT_FALSE(page->ListBoxBitmap()->isEnabled());
    EXPECT_FALSE(page->BtnAddBitmap()->isEnabled());
    EXPECT_FALSE(page->BtnDeleteBitmap()->isEnabled());
    EXPECT_TRUE(page->Image()->Picture().isNull());
}

// The definition and font-table files are written before the pages are built. The first page is
// made while no picture file exists, so its picture is null.
TEST_F(LowerPages, TheSymbolListsPictureLiesBesideTheDefinitionFile) {
    Write("plant.def", "[Define]\n__TERMINAL__=310\n[Font]\nSmall=2\n");
    Write("plant.kft", "[Files]\nsmall.kff=Small\n");
    AddVariable(kBitmap16, "Lamp");
    const int list = MakeList("Lamps", {{0, "."}});
    std::unique_ptr<TVarLowerPage> none(
        MakeBitmapLowerPage(window.get(), &host, "Lamps", list, 2, "Small", nullptr));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(dynamic_cast<TFormBmpEdt*>(none.get())->Image()->Picture().isNull());
    // After an 8x4 BMP is saved as small.bmp in the project folder, a page built for the same list
    // shows a picture of that size. An existing list is only shown, so no reload is asked for.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(project.dir / "small.bmp"), "BMP"));
    std::unique_ptr<TVarLowerPage> made(
        MakeBitmapLowerPage(window.get(), &host, "Lamps", list, 2, "Small", nullptr));
    auto* page = dynamic_cast<TFormBmpEdt*>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Image()->Picture().size(), QSize(8, 4));
    EXPECT_EQ(Labels(page), (Strings{"Bitmap_1"}));
    EXPECT_EQ(host.reloads, 0);  // nothing written back
}

// Both pages read and write the same settings key. In "x, 5000" one field cannot be read, and both
// columns keep their designed widths of 80 and 200.
TEST_F(LowerPages, TheTextAndBitmapPagesShareTheirColumnWidthsInTheSettings) {
    const auto widths = [](const QTreeWidget* list) {
        return Ints{list->columnWidth(0), list->columnWidth(1)};
    };
    // What cannot be read keeps the designed width.
    varedtest::Settings()->setValue("Common/ListBoxHeader/TextListBox", "x, 5000");
    const int id = MakeList("Colours", {{1, "red"}});
    TFormTxtEdt* text = OpenTab(id);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(widths(text->ListBoxText()), (Ints{80, 200}));
    // A column resized on the text page is kept, and the bitmap page takes it.
    text->ListBoxText()->setColumnWidth(0, 95);
    EXPECT_EQ(varedtest::Settings()->value("Common/ListBoxHeader/TextListBox").toString().toStdString(),
              "95, 200");
    AddVariable(kBitmap16, "Lamp");
    const int list = MakeList("Lamps", {{0, "."}});
    std::unique_ptr<TVarLowerPage> made(
        MakeBitmapLowerPage(window.get(), &host, "Lamps", list, 2, "Small", nullptr));
    auto* bitmap = dynamic_cast<TFormBmpEdt*>(made.get());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(widths(bitmap->ListBoxBitmap()), (Ints{95, 200}));
}

// --- the colour page

TEST_F(LowerPages, TheColourPageEnablesWhatTheValidLimitsAllow) {
    // The palette file has four entries, so each colour box lists four colours. With no limits
    // set, only limit 1 can be edited, and every row's line shows red.
    Write("plant.kpf", "[Palette1]\nSize=4\nEntry0=0\nEntry1=255\nEntry2=65280\nEntry3=16711680\n");
    KoVariable* variable = AddVariable(kBina, "Pump");
    variable->SetColoring(true);
    std::unique_ptr<TVarLowerPage> made(MakeColorLowerPage(window.get(), &host, variable, nullptr));
    auto* page = dynamic_cast<TFormColorEdt*>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(made->objectName(), "FormColorEdt");
    const QColor lime(0, 255, 0);
    const QColor red(255, 0, 0);
    EXPECT_FALSE(page->Range(0)->isEnabled());
    EXPECT_TRUE(page->Range(1)->isEnabled());
    for (int i = 2; i <= 4; ++i)
        EXPECT_FALSE(page->Range(i)->isEnabled()) << i;
    EXPECT_FALSE(page->Range(5)->isEnabled());
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(page->TxtColor(i)->isEnabled()) << i;
        EXPECT_FALSE(page->BkgndColor(i)->isEnabled()) << i;
        EXPECT_EQ(page->Line(i)->Color(), red) << i;
    }
    EXPECT_EQ(page->TxtColor(0)->count(), 4);
    EXPECT_EQ(page->TxtColor(0)->currentIndex(), 0);
    EXPECT_EQ(page->BkgndColor(0)->currentIndex(), 1);

    // RangeAfterExit stores limit 1 as 10, which is one undo item and marks the variable changed.
    // The colour boxes of rows 0 and 1 and the edit of limit 2 become enabled, and their lines
    // show lime.
    page->Range(1)->setText("10");
    page->RangeAfterExit(page->Range(1));
    EXPECT_EQ(variable->GetColorTable()->GetRange(1), 10);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(variable->IsChanged());
    for (QWidget* on : std::initializer_list<QWidget*>{
             page->TxtColor(0), page->BkgndColor(0), page->TxtColor(1), page->BkgndColor(1), page->Range(2)})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_EQ(page->Line(0)->Color(), lime);
    EXPECT_EQ(page->Line(1)->Color(), lime);
    EXPECT_EQ(page->Line(2)->Color(), red);
    EXPECT_FALSE(page->TxtColor(2)->isEnabled());
    EXPECT_FALSE(page->Range(3)->isEnabled());

    // Not above limit 1: refused, nothing recorded.
    page->Range(2)->setText("5");
    page->RangeAfterExit(page->Range(2));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(page->Line(2)->Color(), red);
    EXPECT_EQ(page->Range(2)->text(), "5");  // the edit keeps what was typed
    // The same value again records nothing either.
    page->RangeAfterExit(page->Range(1));
    EXPECT_EQ(UndoCount(), 1);

    // The same colour again records nothing; another one is one item.
    page->VarColorSelect(page->TxtColor(1));
    EXPECT_EQ(UndoCount(), 1);
    page->TxtColor(1)->setCurrentIndex(3);
    EXPECT_EQ(variable->GetColorTable()->GetTxtColor(1), 3);
    EXPECT_EQ(UndoCount(), 2);
    page->BkgndColor(1)->setCurrentIndex(2);
    EXPECT_EQ(variable->GetColorTable()->GetBkgndColor(1), 2);
    EXPECT_EQ(UndoCount(), 3);
    // Undo takes the variable back as it was before the colour.
    window->Action(kActionEditUndo)->trigger();
    EXPECT_EQ(variable->GetColorTable()->GetBkgndColor(1), 1);
}

// The page is shown so that the typed keys reach the edit. A minus sign is accepted only as the
// first character and digits anywhere, so "-1a2-" leaves "-12" and "7.5" leaves "75".
TEST_F(LowerPages, LimitEditsTakeOnlySignsFirstAndMoveOnWithEnter) {
    KoVariable* variable = AddVariable(kBina, "Pump");
    std::unique_ptr<TVarLowerPage> made(MakeColorLowerPage(window.get(), &host, variable, nullptr));
    auto* page = dynamic_cast<TFormColorEdt*>(made.get());
    ASSERT_NE(page, nullptr);
    made->show();
    QLineEdit* edit = page->Range(1);
    edit->clear();
    QTest::keyClicks(edit, "-1a2-");
    EXPECT_EQ(edit->text(), "-12");
    edit->clear();
    QTest::keyClicks(edit, "7.5");
    EXPECT_EQ(edit->text(), "75");
    // Without a palette file the boxes show no colours.
    EXPECT_EQ(page->TxtColor(0)->count(), 0);
    EXPECT_EQ(page->BkgndColor(4)->count(), 0);
    EXPECT_EQ(MakeColorLowerPage(window.get(), &host, nullptr, nullptr), nullptr);
}

}  // namespace
