// The commands of the Picture and Filter menus and the palette commands as
// one table (menu item, caption, dialog kind and texts, operation), and the
// runner that carries one out on a copy of the active bitmap: it asks the
// dialogs port for values and answers the new bitmap, or nothing, or the
// message to show. The main window applies the answer; a test drives the
// runner with a fake port.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/model/koimagefilters.h"

namespace KoBmpEdt {

enum class KoDialogKind {
    kNone,           // the operation at once
    kValue,          // one value: change dialogs, tile sizes, levels
    kAngle,          // rotate (keep size) or shear (horizontal), fill colour
    kSize,           // width and height, keep aspect
    kColorRes,       // bits, dither, palette, colour order
    kGamma,          // a value in hundredths
    kRange,          // minimum and maximum
    kNoise,          // intensity and channel
    kEmboss,         // direction and depth
    kDirection,      // one of the filter's directions
    kTrim,           // TDlgTrim: Insert Dimensions
    kChangeSize,     // TDlgSize: Change Size
    kAutoTrim,       // the one-line query of the threshold
    kRegion,         // To Region: the floater's bitmap
    kTerminal,       // a terminal palette of the active bitmap
    kTerminalAll,    // one terminal palette for every tab
    kImageFile,      // the palette of an image file
    kPaletteSource,  // the palette of a palette source
    kUnavailable,    // a menu item that stays hidden or disabled
};

enum class KoCommandMenu { kPicture, kFilter, kPalette };

// How the main form shows an item.
enum class KoCommandState { kShown, kDisabled, kHidden };

struct KoImageCommand {
    const char* item;  // the menu item's name
    int captionId;     // its caption text
    KoCommandMenu menu;
    KoDialogKind dialog;
    KoImageOp op;
    int titleId;                   // the dialog's caption text (0: none)
    std::array<int, 4> labelIds;   // the dialog's further texts in order (0: none)
    std::array<int, 8> choiceIds;  // the texts of a list of choices (0 ends it)
    int minimum;                   // the range of the dialog's value
    int maximum;
    int initial;  // the value at first use
    KoCommandState state;
};

// All commands of the Picture and Filter menus and the palette submenu.
const std::vector<KoImageCommand>& ImageCommands();
const KoImageCommand* FindImageCommand(std::string_view item);

// What a dialog starts with for a command: the values last confirmed in it
// while the program runs, or the command's first-use values; a size dialog
// starts with the bitmap's size and the colour-resolution dialog with its
// depth whatever was confirmed before.
KoOpValues FirstValues(const KoImageCommand& command);

// What the commands ask of the user; the main window shows the dialogs, a
// test answers. Each answers false for Cancel.
class KoImageDialogs {
public:
    virtual ~KoImageDialogs() = default;
    // The dialog of the command's kind over `image` with a live preview,
    // opening with `values`, which it changes on OK.
    virtual bool AskValues(const KoImageCommand& command, const KoImage& image, KoOpValues& values) = 0;
    // TDlgTrim: left, top, width and height.
    virtual bool AskTrim(int32_t& left, int32_t& top, int32_t& width, int32_t& height) = 0;
    // TDlgSize: width and height.
    virtual bool AskSize(int32_t& width, int32_t& height) = 0;
    // The one-line input query with a caption, a prompt and a text.
    virtual bool AskText(int captionId, int promptId, std::string& text) = 0;
    // The file-open dialogs of From Image File and From KOVRA Palette.
    virtual bool AskImageFile(std::string& path) = 0;
    virtual bool AskPaletteSource(std::string& path) = 0;
};

// What the command found around the bitmap.
struct KoCommandContext {
    uint32_t background = 0xFFFFFF;    // the palette bar's background colour
    const KoImage* floater = nullptr;  // the region tool's floating selection
};

struct KoCommandOutcome {
    // kNothing: no change and no undo step; kUnchanged: no change but the
    // command took its undo step (a value dialog cancelled).
    enum class Kind { kNothing, kUnchanged, kChanged };
    Kind kind = Kind::kNothing;
    KoImage image;         // the new bitmap when changed
    int messageId = 0;     // a message to show with the error icon, 0 none
    std::string argument;  // its one argument
    // The region tool lets its floater go (To Region).
    bool dropFloater = false;
};

class KoImageCommandRunner {
public:
    // Runs `command` on a copy of `image`. Without a bitmap nothing
    // happens. A failure answers kMsgCannotExecuteTheCommand with its
    // reason and no new bitmap.
    KoCommandOutcome Run(const KoImage& image, const KoImageCommand& command, KoImageDialogs& dialogs,
                         const KoCommandContext& context = {});
    // The values the next dialog of `command` starts with (before the
    // bitmap's size or depth is put in).
    KoOpValues Remembered(const KoImageCommand& command) const;

private:
    std::map<KoImageOp, KoOpValues> confirmed_;
    uint32_t nextSeed_ = 1;
};

// What a command needs of the main window: the active bitmap, the guard
// around a change (SaveUndo of the paint window before, repaint and palette
// bar after), the message box and, for All Pictures, the tabs.
class KoImageCommandTarget {
public:
    virtual ~KoImageCommandTarget() = default;
    // The active paint window's bitmap; null without one.
    virtual const KoImage* ActiveImage() = 0;
    // The guard's entry: busy cursor and SaveUndo of the active paint window.
    virtual void BeginCommand() = 0;
    virtual void SetActiveImage(KoImage image) = 0;
    // The guard's exit: repaint, palette bar, normal cursor.
    virtual void EndCommand() = 0;
    // Message `id` with one argument, error icon.
    virtual void ShowMessage(int id, const std::string& argument) = 0;
    virtual uint32_t BackgroundColor() { return 0xFFFFFF; }
    // The region tool's floating selection, and letting it go
    // (SetRegionMarking 0, then ApplyRegionTool).
    virtual const KoImage* Floater() { return nullptr; }
    virtual void DropFloater() {}
    // All Pictures: the tabs in tab order; TabImage runs SaveUndo of that
    // tab's paint window and answers its bitmap, null when any of this
    // fails.
    virtual int TabCount() { return 0; }
    virtual const KoImage* TabImage(int) { return nullptr; }
    virtual bool SetTabImage(int, KoImage) { return false; }
};

// A menu command: `item` of the table run on the target's active bitmap;
// the guard is entered only when the command takes an undo step, and the
// bitmap is replaced only by a result that was made whole. Answers whether
// the item was one of the table's.
bool RunImageCommand(KoImageCommandTarget& target, KoImageCommandRunner& runner, KoImageDialogs& dialogs,
                     std::string_view item);

// "All Pictures": one optimised palette of 222 colours for the bitmaps of
// all tabs, 8 bits, Stucki. `tabs` holds each tab's bitmap in tab order, or
// null for a tab whose bitmap could not be taken; the answer holds, at the
// same positions, each tab's new bitmap or nothing for a skipped tab.
std::vector<std::optional<KoImage>> TerminalPaletteForAll(const std::vector<const KoImage*>& tabs);
// The command over the target's tabs: each new bitmap goes back to the tab
// it came from; a skipped tab keeps its own.
void RunAllPictures(KoImageCommandTarget& target);

// The threshold typed into the Auto Trim query: a whole decimal number;
// nothing for any other text.
std::optional<int> ParseThreshold(const std::string& text);

}  // namespace KoBmpEdt
