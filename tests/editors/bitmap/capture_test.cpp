// The capture dialog's table: each tab's items and kinds, the defaults when
// no item is chosen, the hiding rule and the message texts.
#include <gtest/gtest.h>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpcapture.h"

namespace {

using namespace KoBmpEdt;

TEST(CaptureTable, TabsAndItemsInTheDialogsOrder) {
    // Each tab's enum value is its position; the Options tab has no group text (0) and no items.
    const std::vector<CaptureTabInfo>& tabs = CaptureTabs();
    ASSERT_EQ(tabs.size(), size_t{kCaptureTabCount});
    const int captions[] = {701, 709, 715, 721, 729};
    const int groups[] = {702, 710, 716, 722, 0};
    const std::vector<std::vector<int>> items = {
        {703, 704, 705, 706, 707, 708}, {711, 712, 713, 714}, {717, 718, 719, 720}, {723, 724}, {}};
    for (size_t t = 0; t < tabs.size(); ++t) {
        EXPECT_EQ(static_cast<size_t>(tabs[t].tab), t);
        EXPECT_EQ(tabs[t].captionId, captions[t]);
        EXPECT_EQ(tabs[t].groupId, groups[t]);
        std::vector<int> ids;
        for (const CaptureItem& item : tabs[t].items)
            ids.push_back(item.textId);
        EXPECT_EQ(ids, items[t]) << "tab " << t;
    }
}

struct ChoiceCase {
    CaptureTab tab;
    // areaKind is checked only for the Area tab; all others expect 0.
    int item;  // -1: none chosen
    CaptureKind kind;
    int areaKind;
};

TEST(CaptureTable, EveryItemAndTheDefaults) {
    // Choosing nothing falls back to one item: the Area tab to item 0 (kind 2), Screen to item 1,
    // Object to item 3; Resource gives Resource for any item and Options gives None.
    const ChoiceCase cases[] = {
        {CaptureTab::Area, -1, CaptureKind::Area, 2},
        {CaptureTab::Area, 0, CaptureKind::Area, 2},
        {CaptureTab::Area, 1, CaptureKind::Area, 3},
        {CaptureTab::Area, 2, CaptureKind::Area, 1},
        {CaptureTab::Area, 3, CaptureKind::Area, 5},
        {CaptureTab::Area, 4, CaptureKind::Area, 4},
        {CaptureTab::Area, 5, CaptureKind::Area, 6},
        {CaptureTab::Screen, -1, CaptureKind::FullScreen, 0},
        {CaptureTab::Screen, 0, CaptureKind::WallPaper, 0},
        {CaptureTab::Screen, 1, CaptureKind::FullScreen, 0},
        {CaptureTab::Screen, 2, CaptureKind::ActiveClient, 0},
        {CaptureTab::Screen, 3, CaptureKind::ActiveWindow, 0},
        {CaptureTab::Object, -1, CaptureKind::WindowUnderCursor, 0},
        {CaptureTab::Object, 0, CaptureKind::MouseCursor, 0},
        {CaptureTab::Object, 1, CaptureKind::SelectedObject, 0},
        {CaptureTab::Object, 2, CaptureKind::MenuUnderCursor, 0},
        {CaptureTab::Object, 3, CaptureKind::WindowUnderCursor, 0},
        {CaptureTab::Resource, -1, CaptureKind::Resource, 0},
        {CaptureTab::Resource, 1, CaptureKind::Resource, 0},
        {CaptureTab::Options, -1, CaptureKind::None, 0},
    };
    for (const ChoiceCase& c : cases) {
        // The last argument asks to hide the application, which matters only in the next test.
        const CaptureChoice choice = ChooseCapture(c.tab, c.item, true);
        EXPECT_EQ(choice.kind, c.kind) << static_cast<int>(c.tab) << "/" << c.item;
        EXPECT_EQ(choice.areaKind, c.areaKind) << static_cast<int>(c.tab) << "/" << c.item;
        const bool names =
            c.tab == CaptureTab::Area || c.tab == CaptureTab::Screen || c.tab == CaptureTab::Object;
        // Only the Area, Screen and Object tabs name the start and abort keys.
        EXPECT_EQ(choice.namesKeys, names) << static_cast<int>(c.tab) << "/" << c.item;
    }
}

TEST(CaptureTable, HideApplicationRule) {
    // Hiding follows the flag, except that Wall Paper and the Resource tab never hide even when it
    // is set.
    EXPECT_TRUE(ChooseCapture(CaptureTab::Area, -1, true).hides);
    EXPECT_FALSE(ChooseCapture(CaptureTab::Area, -1, false).hides);
    EXPECT_TRUE(ChooseCapture(CaptureTab::Screen, -1, true).hides);  // none chosen counts as not Wall Paper
    EXPECT_FALSE(ChooseCapture(CaptureTab::Screen, 0, true).hides);  // Wall Paper
    EXPECT_TRUE(ChooseCapture(CaptureTab::Screen, 3, true).hides);
    EXPECT_TRUE(ChooseCapture(CaptureTab::Object, 0, true).hides);
    EXPECT_FALSE(ChooseCapture(CaptureTab::Resource, 0, true).hides);
}

TEST(CaptureTable, BoundaryFollowsTheAreaKind) {
    // 1 Triangle, 2 Rectangle, 3 Rounded Rectangle, 4 Ellipse, 5 Polygon, 6 Freehand.
    const int items[] = {-1, 2, 0, 1, 4, 3, 5, -1};
    for (int kind = 0; kind <= 7; ++kind)
        EXPECT_EQ(BoundaryItemOfAreaKind(kind), items[kind]) << kind;
    // Each boundary item must give back the area kind it came from, so the two tables stay
    // inverse.
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_EQ(ChooseCapture(CaptureTab::Area, BoundaryItemOfAreaKind(kind), false).areaKind, kind);
}

TEST(CaptureTable, MessagesNameKeysAndReasons) {
    // An empty string table makes every text fall back to its built-in wording.
    Kovra::ResSetStringTable({});
    EXPECT_EQ(CaptureKeysMessage("F11", "Esc"),
              "Press 'F11' key to start the capture\nand 'Esc' key to abort the capture!");
    EXPECT_EQ(CaptureKeysMessage("", "Esc"),
              "Press '\?\?\?' key to start the capture\nand 'Esc' key to abort the capture!");
    EXPECT_EQ(CaptureErrorMessage(kReasonNotOnDisplay),
              "Screen Capturing Error:\nnot available on this display");
    EXPECT_EQ(CaptureErrorMessage(""), "Screen Capturing Error:\n???");
    // A reason holding "%" stays as it is.
    EXPECT_EQ(ScannerErrorMessage("50% %s done"), "Scanner Error:\n50% %s done");
    EXPECT_EQ(CaptureText(kStrScannerSelect), "Scanner S&elect...");
    EXPECT_EQ(CaptureText(kStrScannerAcquire), "Scanner Acq&uire...");
    EXPECT_EQ(CaptureText(kMsgNoScanner), "No access to the scanner!");
    // The installed table wins.
    Kovra::ResSetStringTable({{kMsgCaptureAborted, "Aborted"}});
    EXPECT_EQ(CaptureText(kMsgCaptureAborted), "Aborted");
    EXPECT_EQ(CaptureText(kStrCapHideApp), "Hide Application");
    Kovra::ResSetStringTable({});
}

}  // namespace
