// What the capture dialog does with its tabs: the capture kinds each tab
// offers, the kind taken when no item is chosen, which tabs show the key
// message and may hide the application, and the texts of its messages.
// Plain data, so that the dialog and its tests read one table.
#pragma once

#include <string>
#include <vector>

#include "components/koresource.h"

namespace KoBmpEdt {

#define KO_CAPSTR(name, id, text) constexpr int name = id;
#include "editors/bitmap/model/kobmpcapstrings.inc"
#undef KO_CAPSTR

// The capture texts as a table of their own.
const std::vector<Kovra::KoResString>& CaptureStringTable();
// Text `id` of the installed table, or of the capture table when the
// installed one lacks it.
std::string CaptureText(int id);

// The dialog's tabs in their order.
enum class CaptureTab { Area = 0, Screen, Object, Resource, Options };
constexpr int kCaptureTabCount = 5;

enum class CaptureKind {
    None,  // the tab captures nothing
    Area,
    WallPaper,
    FullScreen,
    ActiveClient,
    ActiveWindow,
    MouseCursor,
    SelectedObject,
    MenuUnderCursor,
    WindowUnderCursor,
    Resource,
};

// The shapes of an area capture, numbered as the area options name them.
constexpr int kAreaTriangle = 1;
constexpr int kAreaRectangle = 2;
constexpr int kAreaRoundRect = 3;
constexpr int kAreaEllipse = 4;
constexpr int kAreaPolygon = 5;
constexpr int kAreaFreehand = 6;

// One item of a tab's radio group.
struct CaptureItem {
    int textId;
    CaptureKind kind;
    int areaKind;  // the shape of an Area item; 0 otherwise
};

// One tab: its caption, its radio group's caption and items, the item
// taken when none is chosen (-1: none), and whether a capture there first
// names the keys and may hide the application.
struct CaptureTabInfo {
    CaptureTab tab;
    int captionId;
    int groupId;
    std::vector<CaptureItem> items;
    int defaultItem;
    bool namesKeys;
    bool mayHide;
};

// The five tabs in their order.
const std::vector<CaptureTabInfo>& CaptureTabs();
const CaptureTabInfo& CaptureTabOf(CaptureTab tab);

// What a capture on `tab` with radio item `item` (-1: none chosen) does.
struct CaptureChoice {
    CaptureKind kind = CaptureKind::None;
    int areaKind = 0;
    bool namesKeys = false;
    // The application is minimised during the capture.
    bool hides = false;
};
CaptureChoice ChooseCapture(CaptureTab tab, int item, bool hideApplication);

// The Boundary item of an area shape; -1 for a shape it does not know.
int BoundaryItemOfAreaKind(int areaKind);

// A key's name as the key message shows it: "???" for none.
std::string ShownKeyName(const std::string& name);
// Message 164 with the two key names.
std::string CaptureKeysMessage(const std::string& hotKey, const std::string& cancelKey);
// Message 163 with a reason ("???" for none), 160 likewise.
std::string CaptureErrorMessage(const std::string& reason);
std::string ScannerErrorMessage(const std::string& reason);

// The reasons of kMsgCaptureError on this platform.
inline constexpr const char* kReasonNotOnDisplay = "not available on this display";
inline constexpr const char* kReasonNoResources = "resources of program files are not supported";
inline constexpr const char* kReasonNoWindow = "no window at this place";
inline constexpr const char* kReasonNoMenu = "no menu at this place";

}  // namespace KoBmpEdt
