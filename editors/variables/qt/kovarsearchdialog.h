// The Find dialog of the variable editor: what to search for (identifier,
// data word or data type), the case option and the text. It works on a copy
// of the settings the window keeps and is made for one search.
#pragma once

#include <QDialog>
#include <bitset>
#include <cstdint>
#include <string>

#include "editors/variables/model/kovarsearch.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace KoVarEdt {

class TDlgSearchVariable : public QDialog {
public:
    explicit TDlgSearchVariable(QWidget* parent = nullptr);

    // The settings shown when the dialog opens and, after OK, those chosen.
    uint8_t SearchKind = kSearchIdentifier;
    std::bitset<256> SearchOptions;
    std::string SearchText;

    QComboBox* SearchType() const { return searchType_; }
    QLineEdit* EditSearchText() const { return editSearchText_; }
    QGroupBox* Options() const { return options_; }
    QCheckBox* CaseSensitive() const { return caseSensitive_; }
    QLabel* Label1() const { return label1_; }
    QPushButton* BtnOk() const { return btnOk_; }
    QPushButton* BtnCancel() const { return btnCancel_; }

    // Fills the kinds, the option and the text from the settings.
    void FormShow();
    // OK is enabled exactly while the text is not empty.
    void EditSearchTextChange();
    // Takes the kind, the option and the text, and closes with OK.
    void BtnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* label1_;
    QComboBox* searchType_;
    QLineEdit* editSearchText_;
    QGroupBox* options_;
    QCheckBox* caseSensitive_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

// Shows the dialog over `parent` with the settings; on OK they hold what
// was chosen. Whether it ended with OK.
bool ExecSearchDialog(QWidget* parent, KoSearchSettings& settings);
// The dialog as FindCommand asks for it: FindCommand(doc, kept, SearchDialogOn(window)).
KoSearchDialog SearchDialogOn(QWidget* parent);

}  // namespace KoVarEdt
