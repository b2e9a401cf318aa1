// The enable rules of the bitmap editor's File and Edit menus and of the
// main bar's buttons: what the window knows goes in, which items are on
// comes out.
#pragma once

namespace KoBmpEdt {

struct KoBmpActionInput {
    bool clipboardHasPicture = false;  // the clipboard holds a picture
    bool printers = false;             // a printer is there
    bool paintWindowActive = false;    // a bitmap's tab is active
    bool canUndo = false;              // it has an undo snapshot
    bool canCopy = false;              // it has a bitmap and a region
};

struct KoBmpActionStates {
    // File
    bool newFromClipboard = false;
    bool save = false;
    bool saveAs = false;
    bool close = false;
    bool closeAll = false;
    bool print = false;
    bool printSetup = false;
    // Edit
    bool undo = false;
    bool copy = false;
    bool paste = false;
    bool pasteFromFile = false;
    // The main bar's Copy and Paste: on with any bitmap's tab, whatever the
    // region and the clipboard (their menu items go by those).
    bool copyButton = false;
    bool pasteButton = false;
    bool operator==(const KoBmpActionStates&) const = default;
};

KoBmpActionStates BmpActionStates(const KoBmpActionInput& input);

}  // namespace KoBmpEdt
