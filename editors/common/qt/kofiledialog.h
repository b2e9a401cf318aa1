// The editors' file dialogs: Qt's dialog over the kit's filters
// ("text|patterns|text|patterns"), file names as the bytes of the file system.
#pragma once

#include <QFileDialog>
#include <optional>
#include <string>

#include "support/koexport.h"

namespace Kovra {

// A filter of the form "text|patterns|text|patterns" as a Qt name filter
// ("text (patterns);;..."); a text that names its patterns in parentheses
// stays as it is.
KO_EXPORT std::string KoQtNameFilter(const std::string& filter);

// Shows the open or save dialog with a default extension (none: "") and a
// filter, starting at `start` (none: ""); the file chosen, none for Cancel.
// The save dialog asks before it overwrites a file.
KO_EXPORT std::optional<std::string> KoRunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                                     const std::string& ext, const std::string& filter,
                                                     const std::string& start);

}  // namespace Kovra
