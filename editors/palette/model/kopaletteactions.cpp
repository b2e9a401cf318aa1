/*
 * Derives every action's state in one pass from what the window reports. Fields not set here keep
 * their defaults, so open, exit and about are always enabled.
 */
#include "editors/palette/model/kopaletteactions.h"

#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/model/kopalettetree.h"

namespace KoPalEdt {

KoPalActionStates PaletteActionStates(const KoPalActionInput& in) {
    KoPalActionStates s;
    const bool selected = in.selectedKind != kKindNone;
    const bool onGroups = in.groupsShown && selected;
    // A free window's palette carries neither the system nor the Auto flag. Only such palettes
    // enable the colour commands, while a system palette still enables System.
    const bool windowFree = in.editorActive && (in.editorFlags & (kPalFlagSystem | kPalFlagAuto)) == 0;
    const bool windowSystem = in.editorActive && (in.editorFlags & kPalFlagSystem) != 0;

    // Under the integrated environment, File New and its menu items are disabled and hidden.
    s.fileNew = !in.environment;
    s.fileNewVisible = !in.environment;
    s.reopenVisible = !in.environment;
    s.saveAsVisible = !in.environment;
    s.save = s.saveAs = in.fileCurrent;
    s.close = in.editorActive;
    s.print = in.fileCurrent && in.printerExists;
    s.printSetup = in.printerExists;
    s.editMenuVisible = s.extraMenuVisible = in.fileCurrent;
    s.undo = in.canUndo;
    s.editNew = s.copy = onGroups;
    s.cut = onGroups && !in.selectedProtected;
    s.paste = onGroups && in.clipboardHasPalette;
    // A project node cannot be deleted or renamed, and a protected node cannot be cut, deleted or
    // renamed.
    s.remove = s.rename = onGroups && in.selectedKind != kKindProject && !in.selectedProtected;
    s.system = windowFree || windowSystem;
    s.optimal = s.equable = s.fromBitmap = s.optimize = s.resize = windowFree;
    return s;
}

}  // namespace KoPalEdt
