/*
 * The string and tab tables are function statics, built once on first use. CaptureText prefers the
 * installed resource string and falls back to the capture table built from kobmpcapstrings.inc.
 * ChooseCapture reads the tab table to turn a tab and a radio item into a capture kind. The
 * message builders fill those texts with key names or reasons.
 */
#include "editors/bitmap/model/kobmpcapture.h"

namespace KoBmpEdt {

const std::vector<Kovra::KoResString>& CaptureStringTable() {
    // This is built from the same include as the header's constants, so every id listed here also
    // has a named constant.
    static const std::vector<Kovra::KoResString> table = {
#define KO_CAPSTR(name, id, text) {id, text},
#include "editors/bitmap/model/kobmpcapstrings.inc"
#undef KO_CAPSTR
    };
    return table;
}

std::string CaptureText(int id) {
    std::string text = Kovra::ResLoadStr(id);
    // An empty installed string counts as missing. The capture table is then searched, and the
    // first entry with the id wins; an id in neither table gives an empty string.
    if (!text.empty()) return text;
    for (const Kovra::KoResString& entry : CaptureStringTable())
        if (entry.id == id) return entry.text;
    return {};
}

const std::vector<CaptureTabInfo>& CaptureTabs() {
    using K = CaptureKind;
    // The entries must follow the CaptureTab order, because CaptureTabOf indexes by the enum
    // value. Defaults: Area item 0 is the rectangle, Screen item 1 is full screen, Object item 3
    // is the window under the cursor. Options has no items and default -1, so it captures nothing.
    static const std::vector<CaptureTabInfo> tabs = {
        {CaptureTab::Area,
         kStrCapArea,
         kStrCapBoundary,
         {{kStrCapRectangle, K::Area, kAreaRectangle},
          {kStrCapRoundRect, K::Area, kAreaRoundRect},
          {kStrCapTriangle, K::Area, kAreaTriangle},
          {kStrCapPolygon, K::Area, kAreaPolygon},
          {kStrCapEllipse, K::Area, kAreaEllipse},
          {kStrCapFreehand, K::Area, kAreaFreehand}},
         0,
         true,
         true},
        {CaptureTab::Screen,
         kStrCapScreen,
         kStrCapScreenOptions,
         {{kStrCapWallPaper, K::WallPaper, 0},
          {kStrCapFullScreen, K::FullScreen, 0},
          {kStrCapActiveClient, K::ActiveClient, 0},
          {kStrCapActiveWindow, K::ActiveWindow, 0}},
         1,
         true,
         true},
        {CaptureTab::Object,
         kStrCapObject,
         kStrCapObjectType,
         {{kStrCapMouseCursor, K::MouseCursor, 0},
          {kStrCapSelectedObject, K::SelectedObject, 0},
          {kStrCapMenuUnderCursor, K::MenuUnderCursor, 0},
          {kStrCapWindowUnderCursor, K::WindowUnderCursor, 0}},
         3,
         true,
         true},
        {CaptureTab::Resource,
         kStrCapResource,
         kStrCapViewOptions,
         {{kStrCapTreeView, K::Resource, 0}, {kStrCapTabView, K::Resource, 0}},
         0,
         false,
         false},
        {CaptureTab::Options, kStrCapOptions, 0, {}, -1, false, true},
    };
    return tabs;
}

const CaptureTabInfo& CaptureTabOf(CaptureTab tab) {
    // There is no range check; the enum value is used directly as the index.
    return CaptureTabs()[static_cast<size_t>(tab)];
}

CaptureChoice ChooseCapture(CaptureTab tab, int item, bool hideApplication) {
    const CaptureTabInfo& info = CaptureTabOf(tab);
    // An item out of range takes the tab's default. For example, Screen with item 7 uses item 1
    // and captures the full screen.
    if (item < 0 || item >= static_cast<int>(info.items.size())) item = info.defaultItem;
    CaptureChoice choice;
    // A tab whose default is -1 (Options) returns kind None with every flag off.
    if (item < 0) return choice;
    const CaptureItem& chosen = info.items[static_cast<size_t>(item)];
    choice.kind = chosen.kind;
    choice.areaKind = chosen.areaKind;
    choice.namesKeys = info.namesKeys;
    // The wallpaper lies under every window: hiding them would change nothing.
    choice.hides = hideApplication && info.mayHide && chosen.kind != CaptureKind::WallPaper;
    return choice;
}

int BoundaryItemOfAreaKind(int areaKind) {
    const std::vector<CaptureItem>& items = CaptureTabOf(CaptureTab::Area).items;
    // The result is a position in the Area tab's list, not the shape number. kAreaTriangle (1) is
    // at index 2, and kAreaRectangle (2) is at index 0.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].areaKind == areaKind) return static_cast<int>(i);
    return -1;
}

std::string ShownKeyName(const std::string& name) {
    return name.empty() ? "???" : name;
}

namespace {

// A message text with one or two "%s" filled by plain replacement, so that
// a reason holding "%" stays as it is.
std::string Fill(std::string text, const std::vector<std::string>& args) {
    size_t from = 0;
    for (const std::string& arg : args) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, arg);
        // The search resumes after the inserted text, so a "%s" inside an argument is never filled
        // by the next argument.
        from = at + arg.size();
    }
    return text;
}

}  // namespace

std::string CaptureKeysMessage(const std::string& hotKey, const std::string& cancelKey) {
    return Fill(CaptureText(kMsgCaptureKeys), {ShownKeyName(hotKey), ShownKeyName(cancelKey)});
}

std::string CaptureErrorMessage(const std::string& reason) {
    return Fill(CaptureText(kMsgCaptureError), {ShownKeyName(reason)});
}

std::string ScannerErrorMessage(const std::string& reason) {
    return Fill(CaptureText(kMsgScannerError), {ShownKeyName(reason)});
}

}  // namespace KoBmpEdt
