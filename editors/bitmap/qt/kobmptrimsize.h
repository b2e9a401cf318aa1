// The two small dialogs of Trim and Change Size: TDlgTrim asks for the
// rectangle to keep, TDlgSize for a new width and height. The caller sets
// the fields, shows the dialog and reads them after OK; a text that is no
// integer leaves its field as it was.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace KoBmpEdt {

class TDlgTrim : public QDialog {
public:
    explicit TDlgTrim(QWidget* parent = nullptr);

    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    QLineEdit* EditLeft() const { return editLeft_; }
    QLineEdit* EditTop() const { return editTop_; }
    QLineEdit* EditWidth() const { return editWidth_; }
    QLineEdit* EditHeight() const { return editHeight_; }
    QPushButton* ButtonOk() const { return buttonOk_; }
    QPushButton* ButtonCancel() const { return buttonCancel_; }

    // Writes the fields into the edits.
    void FormShow();
    // Reads the edits back and closes with OK.
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* editLeft_;
    QLineEdit* editTop_;
    QLineEdit* editWidth_;
    QLineEdit* editHeight_;
    QPushButton* buttonOk_;
    QPushButton* buttonCancel_;
};

class TDlgSize : public QDialog {
public:
    explicit TDlgSize(QWidget* parent = nullptr);

    int32_t Width = 0;
    int32_t Height = 0;

    QLineEdit* EditWidth() const { return editWidth_; }
    QLineEdit* EditHeight() const { return editHeight_; }
    QPushButton* ButtonOk() const { return buttonOk_; }
    QPushButton* ButtonCancel() const { return buttonCancel_; }

    void FormShow();
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* editWidth_;
    QLineEdit* editHeight_;
    QPushButton* buttonOk_;
    QPushButton* buttonCancel_;
};

// The integer of an edit's text, or `old` when the text is none.
int32_t EditInteger(const QLineEdit* edit, int32_t old);

}  // namespace KoBmpEdt
