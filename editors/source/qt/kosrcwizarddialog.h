// The identifier wizard: a small window that stays on top of the editor,
// lists the project's identifiers of one type and pastes the chosen one
// into the active editor through the insert port. At most one is open; it
// frees itself when closed.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

class QComboBox;
class QPushButton;

namespace KoSrcEdt {

class KoSrcInsertPort;

class TIdentifierWizardDialog : public QDialog {
public:
    // `definitionFile` answers the main window's definition file when asked;
    // `port` (not owned) must outlive the window.
    TIdentifierWizardDialog(std::function<std::string()> definitionFile, KoSrcInsertPort* port,
                            QWidget* parent = nullptr);

    QComboBox* Type() const { return type_; }
    QComboBox* Identifier() const { return identifier_; }
    QPushButton* BtnPaste() const { return paste_; }

    // The identifiers of the chosen type replace the list; a definition file
    // that does not exist leaves it as it was.
    void TypeChange();
    // Pastes the chosen identifier; an empty one does nothing.
    void BtnPasteClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SaveSettings() const;

    std::function<std::string()> definitionFile_;
    KoSrcInsertPort* port_;
    QComboBox* type_ = nullptr;
    QComboBox* identifier_ = nullptr;
    QPushButton* paste_ = nullptr;
    bool shown_ = false;
};

// Opens a wizard into `slot` (the main window's reference, cleared when the
// window goes) and shows it without waiting; nothing when one is open.
// True when a new one was opened.
bool ShowIdentifierWizard(QPointer<TIdentifierWizardDialog>& slot,
                          std::function<std::string()> definitionFile, KoSrcInsertPort* port,
                          QWidget* parent = nullptr);

}  // namespace KoSrcEdt
