// The lines of the messages pane: what the data-block test found, each line
// tied to the tree node it concerns, so that a double-click leads there.
// A line reads
//
//   *ERROR  : <Speed> Invalid parameter (Digits ...)
//   prefix    variable  text              (extra)
//
// with the prefix by severity: "*HINT   : ", "*WARNING: ", "*ERROR  : ".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KoVarEdt {

class KoVariable;

// Severities of a message line.
constexpr int kSeverityHint = 0;
constexpr int kSeverityWarning = 1;
constexpr int kSeverityError = 2;

// The kind of a line that concerns no node.
constexpr uint8_t kNoNodeKind = 255;

// Prefix by severity (none outside 0..2), then "<name> " of the variable
// when one is given, the text, and " (extra)" when the extra is not empty.
std::string BuildMessageLine(int severity, const KoVariable* variable, const std::string& text,
                             const std::string& extra);

// What a line of the pane is tied to: the tree that holds the node (a
// KoTreeView as int; -1 for a line without node), the node's kind
// (kNoNodeKind without node) and its name.
struct KoMsgListItem {
    int view = -1;
    uint8_t kind = kNoNodeKind;
    std::string name;
};

struct KoMsgLine {
    std::string text;
    KoMsgListItem item;
};

// The pane's lines as text, each followed by CR LF (the form of a saved
// file and of a copy of all lines).
std::string MessagesText(const std::vector<KoMsgLine>& lines);
// The selected lines (indexes into `lines`, others passed over), each
// followed by a single line feed.
std::string SelectedMessagesText(const std::vector<KoMsgLine>& lines, const std::vector<int>& selected);

}  // namespace KoVarEdt
