// The editor options of a language: its code templates (name, description,
// text with "|" for the caret) and its auto-replace list. Created for one
// use: filled with the lists, shown modally, read after it closed.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/source/model/kosrcdefaults.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace KoSrcEdt {

class KoSrcOptionsDialog : public QDialog {
public:
    KoSrcOptionsDialog(QWidget* parent, std::vector<KoCodeTemplate> templates,
                       const std::vector<KoAutoReplace>& words);

    // The lists as edited; templates without a name and words without a
    // word are left out.
    std::vector<KoCodeTemplate> Templates();
    std::vector<KoAutoReplace> AutoReplace() const;

    // The widgets, for the tests.
    QListWidget* TemplateList() const { return list_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* DescriptionEdit() const { return description_; }
    QPlainTextEdit* TextEdit() const { return text_; }
    QTableWidget* WordTable() const { return words_; }
    void AddTemplate();
    void DeleteTemplate();
    void AddWord();
    void DeleteWord();

private:
    void Show(int row);
    void Keep();

    std::vector<KoCodeTemplate> templates_;
    int shown_ = -1;
    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QTableWidget* words_ = nullptr;
};

}  // namespace KoSrcEdt
