// The main window's rules without widgets: which menus and buttons are
// shown and enabled, the code width of a terminal model, the command words
// of the environment, and the definition file found beside a project file.
#pragma once

#include <cstdint>
#include <string>

namespace KoSrcEdt {

// What the enable rules look at.
struct KoMainActionInput {
    bool editorOpen = false;  // a source window is open
    bool defFile = false;     // a definition file is set
    bool printer = false;     // the system knows a printer
};

// The states the rules give; every other item is always shown and enabled.
struct KoMainActionStates {
    bool fileItemsVisible = false;  // Save, Save As, Close File, Close All, their separators
    bool printEnabled = false;      // Print and its button
    bool setupPrinterEnabled = false;
    bool editMenuVisible = false;  // Edit and Search
    bool compilerMenuVisible = false;
    bool optionsEnabled = false;  // Options > Editor Options
    bool editButtons = false;     // Save, Cut, Copy, Paste and Assist buttons
    bool compileButton = false;
    bool operator==(const KoMainActionStates&) const = default;
};

KoMainActionStates MainActionStates(const KoMainActionInput& input);

// 8 for the 8-bit terminal models, 16 for every other value (-1 included).
int CodeWidthOfTerminal(int32_t terminal);

// The environment's command words: 1 ASSIST, 2 ASSIGN, 3 KEY, 0 any other.
constexpr int kCommandAssist = 1;
constexpr int kCommandAssign = 2;
constexpr int kCommandKey = 3;
int CommandOfWord(const std::string& word);

// The definition file of a project folder (ending in "/") found through its
// project file: the first "*.kop" in sorted order and the ".def" of the same
// name beside it; empty when either is missing.
std::string FindDefinitionByProjectFile(const std::string& folder);

}  // namespace KoSrcEdt
