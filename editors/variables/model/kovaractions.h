// Which commands of the variable editor are available: the enable and
// visibility rules of its action table, as one function of what the main
// window shows. The window gathers the input after every change that can
// affect the rules and sets its actions from the answer.
#pragma once

#include <array>
#include <string>

namespace KoVarEdt {

// The actions in the order of the action table.
enum KoVarAction {
    kActionFileNew,
    kActionFileOpen,
    kActionFileSave,
    kActionFileSaveAs,
    kActionFileClose,
    kActionFilePrint,
    kActionFileSetupPrinter,
    kActionFileExit,
    kActionEditUndo,
    kActionEditNew,
    kActionEditCut,
    kActionEditCopy,
    kActionEditPaste,
    kActionEditDelete,
    kActionEditRename,
    kActionSearchFind,
    kActionSearchAgain,
    kActionHelpManual,
    kActionHelpAbout,
    kActionVarMoveUp,
    kActionVarMoveDown,
    kActionExtraCheckDb,
    kActionCopyMessages,
    kActionSaveMessages,
    kActionClearMessages,
    kActionCount
};

// The action's name ("ActionFileNew" ...); empty outside the table.
std::string VarActionName(int action);
// The action of a name (names compare exactly); -1 for another name.
int VarActionOf(const std::string& name);

// What the rules look at, one field per condition.
struct KoVarActionInput {
    bool loaded = false;         // L: a file is loaded
    bool printer = false;        // Pr: there is a printer
    bool undo = false;           // U: the undo stack holds an item
    bool groupsOrTexts = false;  // GT: the Groups or the Texts tree is shown
    bool nodeSelected = false;   // N: the tree shown has a selected node
    bool editorNode = false;     // E: the active page has a selected row
    bool manyNodes = false;      // C: the tree shown holds more than one node
    bool projectNode = false;    // R: the selected node is the project node
    bool autoList = false;       // A: the selected node is an automatic text list
    bool pastable = false;       // P: the clipboard holds what the tree shown takes
    bool searchText = false;     // S: a search text is kept
    bool moveOption = false;     // M: the list page's move option is on
    bool environment = false;    // Env: started by the environment
};

// Sets the condition of a symbol ("L", "Pr", "U", "GT", "N", "E", "C", "R",
// "A", "P", "S", "M", "Env"); false for another text.
bool SetVarActionSymbol(KoVarActionInput& in, const std::string& symbol, bool value = true);

// The answer: each action's enabled state, and the visible states.
struct KoVarActionStates {
    std::array<bool, kActionCount> enabled{};
    bool menuEdit = false;  // the Edit, Search and Extra menus
    bool menuSearch = false;
    bool menuExtra = false;
    bool fileItems = true;  // New, Open, Reopen, Save As, Close and their separators
};

KoVarActionStates VarActionStates(const KoVarActionInput& in);

}  // namespace KoVarEdt
