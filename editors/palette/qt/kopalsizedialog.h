// The dialog that asks for a palette's new number of colours.
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace KoPalEdt {

class TDlgSize : public QDialog {
public:
    explicit TDlgSize(QWidget* parent = nullptr);

    int Size = 0;  // proposed, and after OK chosen
    int Min = 0;
    int Max = 0;
    int Default = 0;  // proposed when Size lies outside Min .. Max

    QLineEdit* EditSize() const { return editSize_; }
    QPushButton* BtnOk() const { return btnOk_; }
    QPushButton* BtnCancel() const { return btnCancel_; }

    // OK is enabled exactly while the edit holds a number within Min .. Max.
    void EditSizeChange();
    // Takes the edit's number as Size and closes with OK.
    void BtnOkClick();

protected:
    // Proposes Size (Default when it lies outside Min .. Max).
    void showEvent(QShowEvent* event) override;

private:
    // The edit's number; none when it holds none.
    std::optional<int> EditValue() const;

    QLabel* label_;
    QLineEdit* editSize_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

}  // namespace KoPalEdt
