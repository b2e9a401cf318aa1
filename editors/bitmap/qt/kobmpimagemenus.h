// The Picture and Filter menus, the palette commands and About on the main
// window: each menu handler runs its row of the image commands' table
// (koimagecommands.h) on the active tab through KoImageCommandTarget.
#pragma once

#include <functional>
#include <string_view>

namespace KoBmpEdt {

class KoImageDialogs;
class TMainWindow;

// Runs the image command `item` on the window's active tab (All Pictures on
// every tab).
void RunImageMenuCommand(TMainWindow& window, std::string_view item);

// For tests: the dialogs the window's image commands ask (null: Qt's), and
// a hook that makes All Pictures fail to take a tab's bitmap.
void SetImageDialogs(TMainWindow& window, KoImageDialogs* dialogs);
void SetTabCopyHook(TMainWindow& window, std::function<bool(int tab)> copyFails);

}  // namespace KoBmpEdt
