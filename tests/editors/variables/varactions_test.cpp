// The variable editor's enable rules: one function of the window's
// conditions, checked for the cases the window meets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/variables/model/kovaractions.h"

namespace {

using namespace KoVarEdt;

// Sets each symbol, each of which must be accepted, then computes the enable states from that
// input alone.
KoVarActionStates StatesOf(const std::vector<std::string>& symbols) {
    KoVarActionInput in;
    for (const std::string& s : symbols)
        EXPECT_TRUE(SetVarActionSymbol(in, s)) << s;
    return VarActionStates(in);
}

TEST(VarActionStates, WithoutAFileSavePrintAndFindAreOffAndTheMenusHidden) {
    // Without "L", Save, Save As, Print, Find and Check Db are off and the Edit, Search and Extra
    // menus are hidden. Printer setup, New and Close stay on, and the file items stay shown.
    const KoVarActionStates s = StatesOf({"Pr", "C"});
    EXPECT_FALSE(s.enabled[kActionFileSave]);
    EXPECT_FALSE(s.enabled[kActionFileSaveAs]);
    EXPECT_FALSE(s.enabled[kActionFilePrint]);
    EXPECT_FALSE(s.enabled[kActionSearchFind]);
    EXPECT_FALSE(s.enabled[kActionExtraCheckDb]);
    EXPECT_TRUE(s.enabled[kActionFileSetupPrinter]);
    EXPECT_TRUE(s.enabled[kActionFileNew]);
    EXPECT_TRUE(s.enabled[kActionFileClose]);
    EXPECT_FALSE(s.menuEdit);
    EXPECT_FALSE(s.menuSearch);
    EXPECT_FALSE(s.menuExtra);
    EXPECT_TRUE(s.fileItems);

    // Adding "L" enables Save, Print and Find and shows all three menus.
    const KoVarActionStates loaded = StatesOf({"L", "Pr", "C"});
    EXPECT_TRUE(loaded.enabled[kActionFileSave]);
    EXPECT_TRUE(loaded.enabled[kActionFilePrint]);
    EXPECT_TRUE(loaded.enabled[kActionSearchFind]);
    EXPECT_TRUE(loaded.menuEdit && loaded.menuSearch && loaded.menuExtra);
}

TEST(VarActionStates, TheEnvironmentHidesTheFileItemsAndDisablesNewOpenClose) {
    // "Env" hides the file items and disables New, Open and Close, while Save and Exit stay on.
    const KoVarActionStates s = StatesOf({"L", "Env"});
    EXPECT_FALSE(s.fileItems);
    EXPECT_FALSE(s.enabled[kActionFileNew]);
    EXPECT_FALSE(s.enabled[kActionFileOpen]);
    EXPECT_FALSE(s.enabled[kActionFileClose]);
    EXPECT_TRUE(s.enabled[kActionFileSave]);
    EXPECT_TRUE(s.enabled[kActionFileExit]);
}

TEST(VarActionStates, TheEditActionsFollowTheTreeAndThePage) {
    struct Case {
        const char* what;
        std::vector<std::string> symbols;
        // New, Cut, Copy, Paste, Delete, Rename
        std::vector<bool> edit;
    };
    // Without "GT" or without "N", every edit action is off. "P" enables Paste for the project
    // node with a row, and with "A" only New and Copy stay on.
    const Case cases[] = {
        {"project node with a list row", {"L", "GT", "N", "E", "C", "R"}, {1, 1, 1, 0, 0, 0}},
        {"project node with a row and a variable block",
         {"L", "GT", "N", "E", "C", "R", "P"},
         {1, 1, 1, 1, 0, 0}},
        {"project node alone", {"L", "GT", "N", "R", "P"}, {1, 0, 0, 0, 0, 0}},
        {"group", {"L", "GT", "N", "C", "P"}, {1, 1, 1, 1, 1, 1}},
        {"automatic text list", {"L", "GT", "N", "C", "A"}, {1, 0, 1, 0, 0, 0}},
        {"Screens view", {"L", "N", "E", "C", "P"}, {0, 0, 0, 0, 0, 0}},
        {"nothing selected", {"L", "GT", "C", "P"}, {0, 0, 0, 0, 0, 0}},
    };
    // Listed in the same order as each case's edit flags.
    const KoVarAction edit[] = {kActionEditNew,   kActionEditCut,    kActionEditCopy,
                                kActionEditPaste, kActionEditDelete, kActionEditRename};
    for (const Case& c : cases) {
        const KoVarActionStates s = StatesOf(c.symbols);
        for (size_t i = 0; i < std::size(edit); ++i)
            EXPECT_EQ(s.enabled[edit[i]], c.edit[i]) << c.what << ": " << VarActionName(edit[i]);
    }
}

TEST(VarActionStates, UndoSearchMoveAndTheAlwaysEnabled) {
    const KoVarActionStates none = StatesOf({});
    EXPECT_FALSE(none.enabled[kActionEditUndo]);
    EXPECT_FALSE(none.enabled[kActionSearchAgain]);
    EXPECT_FALSE(none.enabled[kActionVarMoveUp]);
    // These six actions are on even with no symbol set.
    for (KoVarAction a : {kActionFileExit, kActionHelpAbout, kActionHelpManual, kActionCopyMessages,
                          kActionSaveMessages, kActionClearMessages})
        EXPECT_TRUE(none.enabled[a]) << VarActionName(a);
    const KoVarActionStates s = StatesOf({"U", "S", "C", "M", "E"});
    EXPECT_TRUE(s.enabled[kActionEditUndo]);
    EXPECT_TRUE(s.enabled[kActionSearchAgain]);
    EXPECT_TRUE(s.enabled[kActionVarMoveUp]);
    EXPECT_TRUE(s.enabled[kActionVarMoveDown]);
    // "M" alone leaves Move Down off, though together with U, S, C and E it is on.
    EXPECT_FALSE(StatesOf({"M"}).enabled[kActionVarMoveDown]);
}

TEST(VarActionStates, NamesAndSymbols) {
    EXPECT_EQ(VarActionName(kActionFileNew), "ActionFileNew");
    EXPECT_EQ(VarActionName(kActionClearMessages), "ActionClearMessages");
    EXPECT_EQ(VarActionName(kActionCount), "");
    for (int a = 0; a < kActionCount; ++a)
        EXPECT_EQ(VarActionOf(VarActionName(a)), a);
    // The lookup is case-sensitive and gives -1 for an unknown name or an empty one.
    EXPECT_EQ(VarActionOf("actionfilenew"), -1);
    EXPECT_EQ(VarActionOf(""), -1);
    KoVarActionInput in;
    // Symbols are case-sensitive too, so "l" is rejected, and unknown symbols such as "X" are
    // rejected as well.
    EXPECT_FALSE(SetVarActionSymbol(in, "l"));
    EXPECT_FALSE(SetVarActionSymbol(in, "X"));
}

}  // namespace
