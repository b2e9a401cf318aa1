// The file dialogs the source editor's main window opens, each one function,
// so that tests put their answers in their place. The defaults are Qt's file
// dialogs over the sources' filter; file names are the bytes of the file
// system.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace KoSrcEdt {

struct KoSrcDialogs {
    // The open dialog for sources (.kcs, .kch, .kas; default .kcs), starting
    // in `folder`; none for Cancel.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& folder)> chooseOpenName;
    // The save dialog for sources with the overwrite prompt, starting at
    // `current` (a file or a folder); none for Cancel.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& current)> chooseSaveName;
};

// Qt's dialogs.
KoSrcDialogs DefaultSrcDialogs();

}  // namespace KoSrcEdt
