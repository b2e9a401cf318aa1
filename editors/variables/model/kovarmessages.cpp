/*
 * Assembles the message pane's lines and joins them into one text for saving or copying.
 */
#include "editors/variables/model/kovarmessages.h"

#include "components/koresource.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

std::string BuildMessageLine(int severity, const KoVariable* variable, const std::string& text,
                             const std::string& extra) {
    std::string line;
    // The prefix string id is kStrHint offset by the severity, so the hint, warning and error ids
    // must stay consecutive. Other severities get no prefix.
    if (severity >= kSeverityHint && severity <= kSeverityError)
        line = Kovra::ResLoadStr(kStrHint + severity);
    if (variable) line += "<" + variable->GetName() + "> ";
    line += text;
    if (!extra.empty()) line += " (" + extra + ")";
    return line;
}

std::string MessagesText(const std::vector<KoMsgLine>& lines) {
    std::string text;
    for (const KoMsgLine& line : lines)
        text += line.text + "\r\n";
    return text;
}

std::string SelectedMessagesText(const std::vector<KoMsgLine>& lines, const std::vector<int>& selected) {
    std::string text;
    // Lines come out in the order of `selected`, so a repeated index repeats its line.
    for (int i : selected) {
        if (i >= 0 && static_cast<size_t>(i) < lines.size())
            text += lines[static_cast<size_t>(i)].text + "\n";
    }
    return text;
}

}  // namespace KoVarEdt
