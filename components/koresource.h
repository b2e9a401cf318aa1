// Numbered texts of the program's string table, formatted with arguments and
// shown in message boxes. A program installs its table once at start; an
// editor installs its own message box (captioned with its main window's
// title) as the message handler. None of these functions throws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "components/koformat.h"
#include "support/koexport.h"

namespace Kovra {

// Message-box flags: one button set, one icon, one default button.
constexpr unsigned kMbOk = 0x0;
constexpr unsigned kMbOkCancel = 0x1;
constexpr unsigned kMbAbortRetryIgnore = 0x2;
constexpr unsigned kMbYesNoCancel = 0x3;
constexpr unsigned kMbYesNo = 0x4;
constexpr unsigned kMbRetryCancel = 0x5;
constexpr unsigned kMbIconError = 0x10;
constexpr unsigned kMbIconQuestion = 0x20;
constexpr unsigned kMbIconWarning = 0x30;
constexpr unsigned kMbIconInformation = 0x40;
constexpr unsigned kMbDefButton2 = 0x100;
constexpr unsigned kMbDefButton3 = 0x200;
constexpr unsigned kMbButtonMask = 0xF;
constexpr unsigned kMbIconMask = 0xF0;
constexpr unsigned kMbDefaultMask = 0xF00;

// The buttons a box answers with.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// One entry of a string table (text in Windows-1252).
struct KoResString {
    int id;
    const char* text;
};

// Replaces the program's string table by a copy of `table`.
KO_EXPORT void ResSetStringTable(const std::vector<KoResString>& table);

// The text of entry `id`; empty when there is none.
KO_EXPORT std::string ResLoadStr(int id);
// Copies the text of entry `id` into `buffer`, cut to `size` - 1 characters
// and always ended by a zero; answers the buffer, or null (the buffer then
// empty) when the size is 0, there is no buffer, no table or no such entry.
KO_EXPORT char* ResLoadStr(int id, char* buffer, int size);
// The text of entry `id` formatted with `args` (koformat.h); empty when the
// entry is missing or does not fit its arguments (which is shown as an error).
KO_EXPORT std::string ResFmtLoadStr(int id, const KoFmtArgs& args);

// Shows a text with message-box flags and answers the button pressed.
using KoMessageHandler = std::function<int(const std::string& text, unsigned flags)>;

// Installs the handler through which every box is shown (an empty one goes
// back to the application's box) and answers the one installed before.
KO_EXPORT KoMessageHandler ResSetMessageHandler(KoMessageHandler handler);

// Shows `text` through the installed handler, or the application's box, and
// answers the button; 2 (Cancel) when showing it raised an exception, which
// is then shown as an error.
KO_EXPORT int ResMessageBox(const std::string& text, unsigned flags);
// Loads entry `id` and shows it; an empty text shows nothing and answers 2.
KO_EXPORT int ResMessageBox(int id, unsigned flags);
// Loads entry `id`, formats it with `args` and shows it; an empty text shows
// nothing and answers 2.
KO_EXPORT int ResMessageBox(int id, const KoFmtArgs& args, unsigned flags);

// What the package needs of a program's windows. A program without windows
// has none: its boxes and errors go to standard error and answer 2.
class KO_EXPORT KoAppUi {
public:
    virtual ~KoAppUi() = default;
    // Shows the application's box, captioned with the application's title.
    virtual int MessageBox(const std::string& text, unsigned flags) = 0;
    // Shows the text of an error that stopped an operation.
    virtual void ShowError(const std::string& text) = 0;
};

// Installs the program's windows (null: none) and answers those installed before.
KO_EXPORT KoAppUi* KoSetAppUi(KoAppUi* ui);
// Shows an error through the program's windows, or on standard error.
KO_EXPORT void KoShowError(const std::string& text);

}  // namespace Kovra
