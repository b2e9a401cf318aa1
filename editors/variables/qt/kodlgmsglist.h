// The question dialog with an item list: a question above a list of items
// and a second text below it, answered Yes (6, the default button), No (7,
// also Escape) or Auto (1000); closing it any other way answers 2.
#pragma once

#include <QDialog>
#include <string>

#include "components/kostringlist.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace KoVarEdt {

// The answer of the Auto button.
constexpr int kIdAuto = 1000;

class TDlgMsgList : public QDialog {
public:
    explicit TDlgMsgList(QWidget* parent = nullptr);

    // Sets the caption, the upper and lower texts and the items (none: an
    // empty list), shows the dialog modally and answers its result. The
    // box flags are the caller's and not used.
    int Execute(const std::string& caption, const std::string& upper, unsigned flags,
                const Kovra::KoStringList* items, const std::string& lower);
    // The texts and items of Execute, without showing the dialog.
    void Prepare(const std::string& caption, const std::string& upper, const Kovra::KoStringList* items,
                 const std::string& lower);
    // Closes the dialog answering Auto.
    void BtnAutoClick();

    QLabel* Label1() const { return label1_; }
    QListWidget* ListBox() const { return listBox_; }
    QLabel* Label2() const { return label2_; }
    QPushButton* BtnYes() const { return btnYes_; }
    QPushButton* BtnNo() const { return btnNo_; }
    QPushButton* BtnAuto() const { return btnAuto_; }

    // Any close but a button's answers 2.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label1_;
    QListWidget* listBox_;
    QLabel* label2_;
    QPushButton* btnYes_;
    QPushButton* btnNo_;
    QPushButton* btnAuto_;
};

}  // namespace KoVarEdt
