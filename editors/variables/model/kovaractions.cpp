/*
 * Maps action indices to their names and back, and works out which actions are enabled. A
 * KoVarActionInput holds boolean facts about the editor, such as whether a file is loaded or a
 * node is selected. SetVarActionSymbol sets these facts by short symbol, and VarActionStates turns
 * them into an enabled flag for each action, plus the menu and file-item switches.
 */
#include "editors/variables/model/kovaractions.h"

#include <cstddef>

namespace KoVarEdt {

namespace {

// Index i names action i, so the order has to follow the kAction constants that VarActionStates
// uses.
constexpr const char* kActionNames[kActionCount] = {
    "ActionFileNew",      "ActionFileOpen",     "ActionFileSave",         "ActionFileSaveAs",
    "ActionFileClose",    "ActionFilePrint",    "ActionFileSetupPrinter", "ActionFileExit",
    "ActionEditUndo",     "ActionEditNew",      "ActionEditCut",          "ActionEditCopy",
    "ActionEditPaste",    "ActionEditDelete",   "ActionEditRename",       "ActionSearchFind",
    "ActionSearchAgain",  "ActionHelpManual",   "ActionHelpAbout",        "ActionVarMoveUp",
    "ActionVarMoveDown",  "ActionExtraCheckDb", "ActionCopyMessages",     "ActionSaveMessages",
    "ActionClearMessages"};

}  // namespace

std::string VarActionName(int action) {
    // An out-of-range index gives an empty name instead of reading past the table.
    if (action < 0 || action >= kActionCount) return {};
    return kActionNames[action];
}

int VarActionOf(const std::string& name) {
    // A linear search with exact, case-sensitive matching; an unknown name gives -1.
    for (int action = 0; action < kActionCount; ++action)
        if (name == kActionNames[action]) return action;
    return -1;
}

bool SetVarActionSymbol(KoVarActionInput& in, const std::string& symbol, bool value) {
    struct Symbol {
        const char* name;
        // A pointer to member lets one table set any flag through `in.*field`.
        bool KoVarActionInput::*field;
    };
    static constexpr Symbol kSymbols[] = {
        {"L", &KoVarActionInput::loaded},       {"Pr", &KoVarActionInput::printer},
        {"U", &KoVarActionInput::undo},         {"GT", &KoVarActionInput::groupsOrTexts},
        {"N", &KoVarActionInput::nodeSelected}, {"E", &KoVarActionInput::editorNode},
        {"C", &KoVarActionInput::manyNodes},    {"R", &KoVarActionInput::projectNode},
        {"A", &KoVarActionInput::autoList},     {"P", &KoVarActionInput::pastable},
        {"S", &KoVarActionInput::searchText},   {"M", &KoVarActionInput::moveOption},
        {"Env", &KoVarActionInput::environment}};
    for (const Symbol& s : kSymbols) {
        // Whole-string comparison keeps "P" and "Pr" apart. An unknown symbol changes nothing and
        // returns false.
        if (symbol == s.name) {
            in.*s.field = value;
            return true;
        }
    }
    return false;
}

KoVarActionStates VarActionStates(const KoVarActionInput& in) {
    KoVarActionStates s;
    auto& on = s.enabled;
    // An action can target either a selected tree node or the node shown in the editor.
    const bool target = in.nodeSelected || in.editorNode;
    on[kActionFileNew] = !in.environment;
    on[kActionFileOpen] = !in.environment;
    on[kActionFileSave] = in.loaded;
    on[kActionFileSaveAs] = in.loaded;
    on[kActionFileClose] = !in.environment;
    on[kActionFilePrint] = in.loaded && in.printer;
    on[kActionFileSetupPrinter] = in.printer;
    on[kActionFileExit] = true;
    on[kActionEditUndo] = in.undo;
    on[kActionEditNew] = in.groupsOrTexts && target;
    // Cut also needs a list that is not automatic, which Copy does not.
    on[kActionEditCut] = in.groupsOrTexts && target && in.manyNodes && !in.autoList;
    on[kActionEditCopy] = in.groupsOrTexts && target && in.manyNodes;
    on[kActionEditPaste] =
        in.groupsOrTexts && in.pastable && ((in.nodeSelected && !in.projectNode) || in.editorNode);
    on[kActionEditDelete] = in.groupsOrTexts && !in.projectNode && target && !in.autoList;
    // Rename is enabled exactly when Delete is.
    on[kActionEditRename] = on[kActionEditDelete];
    on[kActionSearchFind] = in.loaded && in.manyNodes;
    on[kActionSearchAgain] = in.searchText && in.manyNodes;
    on[kActionHelpManual] = true;
    on[kActionHelpAbout] = true;
    on[kActionVarMoveUp] = in.moveOption && in.editorNode;
    on[kActionVarMoveDown] = on[kActionVarMoveUp];
    on[kActionExtraCheckDb] = in.loaded && in.manyNodes;
    on[kActionCopyMessages] = true;
    on[kActionSaveMessages] = true;
    on[kActionClearMessages] = true;
    // The Edit, Search and Extra menus follow only whether a file is loaded.
    s.menuEdit = s.menuSearch = s.menuExtra = in.loaded;
    s.fileItems = !in.environment;
    return s;
}

}  // namespace KoVarEdt
