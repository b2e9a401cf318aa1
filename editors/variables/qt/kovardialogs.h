// The dialogs the variable editor's main window opens, each one function,
// so that tests put their answers in their place. The defaults are Qt's
// file dialogs, the printer set-up and the About box; file names are the
// bytes of the file system.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QPrinter;
class QWidget;

namespace KoVarEdt {

struct KoVarDialogs {
    // The open dialog with a filter ("text|patterns"): an existing file;
    // none for Cancel.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& filter)> chooseOpenName;
    // The save dialog with a default extension and a filter, starting at
    // `current`, asking before it overwrites a file; none for Cancel.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& defaultExt,
                                             const std::string& filter, const std::string& current)>
        chooseSaveName;
    // The set-up of the window's printer; whether it was confirmed.
    std::function<bool(QWidget* parent, QPrinter* printer)> setupPrinter;
    // The print options: the reports chosen as a mask, 0 for Cancel.
    std::function<int(QWidget* parent)> printOptions;
    // The About box with the program's version.
    std::function<void(QWidget* parent)> about;
};

// Qt's dialogs.
KoVarDialogs DefaultVarDialogs();

}  // namespace KoVarEdt
