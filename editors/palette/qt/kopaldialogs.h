// The dialogs the palette editor's windows open, each one function, so that
// tests put their answers in their place. The defaults are Qt's file and
// colour dialogs and the size dialog; file names are the bytes of the file
// system.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace KoPalEdt {

struct KoPalDialogs {
    // The open dialog for palette files (default extension text 170, filter
    // text 171); none for Cancel.
    std::function<std::optional<std::string>(QWidget* parent)> chooseOpenName;
    // The save dialog for palette files, with the overwrite prompt.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& currentFile)> chooseSaveName;
    // The open dialog for bitmaps (default extension text 174, filter text 175).
    std::function<std::optional<std::string>(QWidget* parent)> chooseBitmapName;
    // The colour dialog, fully open, any colour; colours are red +
    // green*256 + blue*65536. None for Cancel.
    std::function<std::optional<uint32_t>(QWidget* parent, uint32_t color)> chooseColor;
    // The size dialog: the proposed size within min .. max (default when
    // outside); none for Cancel.
    std::function<std::optional<int>(QWidget* parent, int size, int min, int max, int def)> chooseSize;
};

// Qt's dialogs and the size dialog.
KoPalDialogs DefaultPalDialogs();

}  // namespace KoPalEdt
