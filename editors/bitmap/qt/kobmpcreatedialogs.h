// What the bitmap editor's creation windows ask of the world, each one
// function so that tests put their answers in their place (the colour and
// file dialogs, the clipboard's picture, the modal run of a dialog), and the
// background colour box: the stock colours and, through its button, any
// colour.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editors/bitmap/model/koimage.h"

class QComboBox;
class QDialog;
class QToolButton;

namespace Kovra {
class KoColorComboBox;
}

namespace KoBmpEdt {

struct KoBmpCreateDialogs {
    // The colour dialog, any colour (red + green*256 + blue*65536); none for
    // Cancel.
    std::function<std::optional<uint32_t>(QWidget* parent, uint32_t color)> chooseColor;
    // The open dialog for a bitmap file; none for Cancel.
    std::function<std::optional<std::string>(QWidget* parent)> chooseImageFile;
    // The picture the clipboard holds; none when there is nothing to paste.
    std::function<std::optional<QImage>()> clipboardImage;
    // Runs a dialog modally and answers its result (QDialog::exec).
    std::function<int(QDialog* dialog)> runModal;
};

// Qt's colour and file dialogs and the application's clipboard.
KoBmpCreateDialogs DefaultCreateDialogs();

// The background colour: a list of the stock colours and a button that
// opens the colour dialog for any other.
class KoBgndColorBox : public QWidget {
public:
    KoBgndColorBox(const KoBmpCreateDialogs& dialogs, QWidget* parent = nullptr);
    uint32_t Color() const;
    // Selects the colour, adding it to the list when the list lacks it.
    void SetColor(uint32_t color);
    // Opens the colour dialog (the button).
    void ChooseAnyColor();
    Kovra::KoColorComboBox* Box() const { return box_; }
    QToolButton* AnyButton() const { return any_; }
    // Called after every change of the colour.
    std::function<void()> onChange;

private:
    KoBmpCreateDialogs dialogs_;
    Kovra::KoColorComboBox* box_;
    QToolButton* any_;
};

}  // namespace KoBmpEdt
