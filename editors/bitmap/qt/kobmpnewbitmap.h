// The new-bitmap dialog: colour mode, background colour and size of a new
// bitmap within the limits it is given. Its fields hold the limits until OK
// and the chosen values afterwards.
#pragma once

#include <QDialog>
#include <cstdint>

#include "editors/bitmap/model/kobmpcreate.h"
#include "editors/bitmap/qt/kobmpcreatedialogs.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace KoBmpEdt {

class TDlgNewBitmap : public QDialog {
public:
    explicit TDlgNewBitmap(const KoBmpCreateDialogs& dialogs, QWidget* parent = nullptr);

    // In: launcher mode and the limits (a width or height of 0 or less is
    // unlimited); out after OK: the chosen values (bits 0 is the grey mode).
    bool Restricted = false;
    int32_t BitsPerPixel = 8;
    uint32_t BackgroundColor = kWhite;
    int32_t BitmapWidth = kProposedWidth;
    int32_t BitmapHeight = kProposedHeight;

    QComboBox* EditColorMode() const { return colorMode_; }
    KoBgndColorBox* EditBgndColor() const { return bgnd_; }
    QLineEdit* EditWidth() const { return width_; }
    QLineEdit* EditHeight() const { return height_; }
    QComboBox* EditUnit() const { return unit_; }
    QPushButton* Ok() const { return ok_; }

    // Fills the fields from the limits (done when the dialog shows).
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CheckInput();
    void OkClick();

    bool shown_ = false;
    QComboBox* colorMode_;
    KoBgndColorBox* bgnd_;
    QLineEdit* width_;
    QLineEdit* height_;
    QComboBox* unit_;
    QPushButton* ok_;
};

}  // namespace KoBmpEdt
