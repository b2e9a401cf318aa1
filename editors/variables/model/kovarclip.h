// The variable editor's clipboard: its formats, the port through which the
// model reaches the clipboard, and the text rules shared by every copy and
// paste. The four formats all hold text, each line ended by CR LF:
//
//   "KOVRA Variable Editor"  project, group and variable blocks (Groups tree)
//   "KOVRA Text Editor"      project, group and text-list blocks (Texts tree)
//   "CSV"                    one line per project, group, variable or text
//   plain text               the CSV lines with tabs for commas
//
// The window puts the texts on the system clipboard under the MIME types
// below (editors/variables/qt/kovarclipqt.h); tools and tests use the
// in-memory clipboard KoMemClipboard (editors/common/koclipboard.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/kostringlist.h"
#include "editors/common/koclipboard.h"

namespace KoVarEdt {

// Clipboard formats by number. Operations of the variables take 0 for the
// variable format (kOwnClipFormat), those of the text lists 0 for the text
// format.
constexpr int kOwnTextFormat = 0;
constexpr int kCfText = 1;           // the system's plain text
constexpr int kCfVariable = 0xC000;  // "KOVRA Variable Editor"
constexpr int kCfTextList = 0xC001;  // "KOVRA Text Editor"
constexpr int kCfCsv = 0xC002;       // "CSV"

constexpr const char* kClipNameVariable = "KOVRA Variable Editor";
constexpr const char* kClipNameTextList = "KOVRA Text Editor";
constexpr const char* kClipNameCsv = "CSV";

// The MIME types the formats travel under.
constexpr const char* kMimeVariable = "application/x-kovra-variable-editor";
constexpr const char* kMimeTextList = "application/x-kovra-text-editor";
constexpr const char* kMimeCsv = "text/csv";
constexpr const char* kMimeText = "text/plain";

// The MIME type of a format; empty for another number.
std::string_view KoClipMimeType(int format);

// The clipboard port and the in-memory clipboard are the editors' shared
// ones.
using Kovra::KoClipboardPort;
using Kovra::KoClipText;
using Kovra::KoMemClipboard;

// The lines joined, each followed by CR LF.
std::string KoJoinClipLines(const Kovra::KoStringList& lines);

// The items as one line of comma text: an item holding a blank, a control
// character, a comma or a double quote is enclosed in double quotes, its
// own double quotes doubled.
std::string KoCommaText(const std::vector<std::string>& items);

}  // namespace KoVarEdt
