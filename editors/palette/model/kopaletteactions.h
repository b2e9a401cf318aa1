// Which commands of the palette editor are available: the enable and
// visibility rules of its action table, as one function of what the main
// window shows. The window gathers the input after every command and sets
// its actions from the answer.
#pragma once

#include <cstdint>

namespace KoPalEdt {

// What the rules look at.
struct KoPalActionInput {
    bool groupsShown = false;        // the Groups page is the one shown
    int selectedKind = -1;           // kind of the shown tree's selected node (KoNodeKind); -1: none
    bool selectedProtected = false;  // the selected node is a palette with flag bit 0 or 1
    bool printerExists = false;
    bool canUndo = false;  // the undo stack holds items (the project is modified)
    bool fileCurrent = false;
    bool editorActive = false;         // a palette window is the active tab
    int32_t editorFlags = 0;           // the flags of the active palette window's palette
    bool clipboardHasPalette = false;  // the private format or the palette bytes are on the clipboard
    bool environment = false;          // started by the integrated environment (-kovra)
};

// The answer: enabled states, and visible states where a rule hides.
struct KoPalActionStates {
    bool fileNew = false;        // File New (action and menu item)
    bool fileNewVisible = true;  // File New's menu item and the separator after it
    bool open = true;
    bool reopenVisible = true;
    bool save = false;
    bool saveAs = false;
    bool saveAsVisible = true;  // the Save As menu item
    bool close = false;         // Close and Close All
    bool print = false;
    bool printSetup = false;
    bool exit = true;
    bool about = true;
    bool editMenuVisible = false;
    bool extraMenuVisible = false;
    bool undo = false;
    bool editNew = false;  // New Item
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool remove = false;  // Delete
    bool rename = false;
    bool system = false;   // Rebuild Palette, System
    bool optimal = false;  // and Equable, From Bitmap, Optimize, Resize
    bool equable = false;
    bool fromBitmap = false;
    bool optimize = false;
    bool resize = false;
};

KoPalActionStates PaletteActionStates(const KoPalActionInput& in);

}  // namespace KoPalEdt
