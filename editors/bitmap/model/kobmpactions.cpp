/*
 * Derives every enable state from the input in one pure call. Print needs both an active bitmap
 * tab and a printer, Print Setup needs only a printer, and Paste from File is always on.
 */
#include "editors/bitmap/model/kobmpactions.h"

namespace KoBmpEdt {

KoBmpActionStates BmpActionStates(const KoBmpActionInput& input) {
    KoBmpActionStates s;
    s.newFromClipboard = input.clipboardHasPicture;
    s.save = s.saveAs = s.close = s.closeAll = input.paintWindowActive;
    s.print = input.paintWindowActive && input.printers;
    s.printSetup = input.printers;
    s.undo = input.canUndo;
    s.copy = input.canCopy;
    s.paste = input.clipboardHasPicture;
    s.pasteFromFile = true;
    s.copyButton = s.pasteButton = input.paintWindowActive;
    return s;
}

}  // namespace KoBmpEdt
