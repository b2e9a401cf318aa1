// The two dialogs of printing: the print options, which choose the reports,
// and the progress dialog that the reports and the page-break pass update
// and whose Cancel button stops them. The progress dialog is application-
// modal: while a printout is built nothing else of the program takes input.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "editors/variables/model/kovarprint.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace KoVarEdt {

class TDlgPrintOptions : public QDialog {
public:
    explicit TDlgPrintOptions(QWidget* parent = nullptr);

    // The reports chosen (kReport...); 0 until OK.
    int Mask = 0;

    QGroupBox* SelectWhatToPrint() const { return selectWhatToPrint_; }
    // The report items, with their report bits 1, 2 and 4.
    const std::vector<QCheckBox*>& Items() const { return items_; }
    QPushButton* BtnOk() const { return btnOk_; }
    QPushButton* BtnCancel() const { return btnCancel_; }

    // Mask 0, every item unticked.
    void FormShow();
    // The mask of the ticked items; closes with OK.
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* selectWhatToPrint_;
    std::vector<QCheckBox*> items_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

// Shows the options over `parent`; the mask chosen, 0 for Cancel.
int ExecPrintOptions(QWidget* parent);

class TDlgShowProgress : public QDialog, public KoPrintProgress {
public:
    explicit TDlgShowProgress(QWidget* parent = nullptr);

    // Caption, range 0..100 at 0, both lines empty, not cancelled; shown
    // without waiting, centred on the screen.
    void Start(const std::string& caption);
    // The position; the range's ends unless kKeepMinimum / kKeepMaximum.
    void SetProgress(int position, int minimum = kKeepMinimum, int maximum = kKeepMaximum) override;
    void SetLabel1(const std::string& title) override;
    void SetValue1(const std::string& value) override;
    void SetLabel2(const std::string& title) override;
    void SetValue2(const std::string& value) override;
    // Processes pending events (the dialog repaints, Cancel can be pressed);
    // whether Cancel was pressed.
    bool Canceled() override;
    // The cancel flag, read by the caller after each step.
    bool Cancel() const { return cancel_; }
    // Only sets the cancel flag: the dialog stays until its owner frees it.
    void BtnCancelClick();

    QLabel* Label1() const { return label1_; }
    QLabel* Label2() const { return label2_; }
    QProgressBar* ProgressBar() const { return progressBar_; }
    QPushButton* BtnCancel() const { return btnCancel_; }

protected:
    // Escape and the window's close button cancel as the button does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label1_;
    QLabel* label2_;
    QProgressBar* progressBar_;
    QPushButton* btnCancel_;
    std::string title1_;
    std::string value1_;
    std::string title2_;
    std::string value2_;
    bool cancel_ = false;
};

}  // namespace KoVarEdt
