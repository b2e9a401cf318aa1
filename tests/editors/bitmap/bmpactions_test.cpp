// The enable rules of the bitmap editor's File and Edit menus.
#include <gtest/gtest.h>

#include "editors/bitmap/model/kobmpactions.h"

namespace {

using namespace KoBmpEdt;

// Checks how input flags map to menu states. Any field a case leaves out stays false through
// designated-initializer defaults, so each `want` lists every state expected on. An empty input
// must turn on only pasteFromFile.
TEST(BmpActionStatesTest, EachItemFollowsWhatItNeeds) {
    KoBmpActionStates none;
    none.pasteFromFile = true;  // always on
    // The whole states struct is compared at once, so a mismatch in any one field fails the case.
    EXPECT_EQ(BmpActionStates({}), none);

    // Each case sets one or two inputs. A bitmap alone enables the file items and both buttons.
    // Print needs both a bitmap and a printer, while print setup needs only a printer.
    const struct {
        const char* name;
        KoBmpActionInput input;
        KoBmpActionStates want;
    } cases[] = {
        {"a picture on the clipboard",
         {.clipboardHasPicture = true},
         {.newFromClipboard = true, .paste = true, .pasteFromFile = true}},
        {"a printer", {.printers = true}, {.printSetup = true, .pasteFromFile = true}},
        {"a bitmap without printer",
         {.paintWindowActive = true},
         {.save = true,
          .saveAs = true,
          .close = true,
          .closeAll = true,
          .pasteFromFile = true,
          .copyButton = true,
          .pasteButton = true}},
        {"a bitmap and a printer",
         {.printers = true, .paintWindowActive = true},
         {.save = true,
          .saveAs = true,
          .close = true,
          .closeAll = true,
          .print = true,
          .printSetup = true,
          .pasteFromFile = true,
          .copyButton = true,
          .pasteButton = true}},
        {"undo and a region",
         {.paintWindowActive = true, .canUndo = true, .canCopy = true},
         {.save = true,
          .saveAs = true,
          .close = true,
          .closeAll = true,
          .undo = true,
          .copy = true,
          .pasteFromFile = true,
          .copyButton = true,
          .pasteButton = true}},
    };
    // The case name is streamed into the failure message, so a mismatch says which input
    // combination broke.
    for (const auto& c : cases)
        EXPECT_EQ(BmpActionStates(c.input), c.want) << c.name;
}

}  // namespace
