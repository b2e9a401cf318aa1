// The source editor's one-line input dialog (TInputQueryForm): a prompt, an
// edit, OK and Cancel; OK has the focus when it opens.
#pragma once

#include <string>

class QWidget;

namespace KoSrcEdt {

// The one-line input dialog: caption, prompt and the value to edit. The
// edited text comes back in `value` also when cancelled; true for OK.
bool QueryInput(const std::string& caption, const std::string& prompt, std::string& value,
                QWidget* parent = nullptr);

}  // namespace KoSrcEdt
