// TCodeTemplateDialog: the code assistant's dialog. The user picks a code
// template from the tree of the template folder's .kct files, gives the
// values of its parameters (with choices by type and the keypad pickers),
// names the task and ticks the screens it runs on; Insert fills the dialog's
// template record and the definition file's part of the insert (the rename
// of an edited task, the screens' ticks), which the caller writes.
//
// Settings: "CodeTemplateDialog" (position and size) and
// "CodeTemplateSplitPanel" (the splitter) of the source editor's settings.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "editors/source/model/kosrcassistant.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrcpickers.h"
#include "editors/source/model/kosrctemplate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Kovra {
class KoStringGrid;
}

namespace KoSrcEdt {

// A template file found in the template folder.
struct KoTemplateItem {
    std::string fileName;  // no folder
    std::string taskName;  // the file's TaskName
    std::string suffix;    // the language suffix of its texts
    KoTemplateFile file;   // what the file holds
};

class TCodeTemplateDialog : public QDialog {
    Q_OBJECT

public:
    // A keypad picker: family, preset, LED (else key) -> the name picked.
    using KoPickerQuery = std::function<std::string(KoFamily family, const std::string& preset, bool led)>;

    explicit TCodeTemplateDialog(QWidget* parent = nullptr);
    ~TCodeTemplateDialog() override;

    // What the caller sets before showing it.
    void SetDefinitionFile(const std::string& defFile) { defFile_ = defFile; }
    void SetTemplateDir(const std::string& dir);
    void SetScreen(const std::string& screen) { screen_ = screen; }
    void SetMode(const std::string& mode) { mode_ = mode; }
    // The user's language abbreviation (the system's unless set).
    void SetUserLanguage(const std::string& language) { userLanguage_ = language; }
    // The keypad pickers (the picker forms unless set).
    void SetPickerQuery(KoPickerQuery query) { picker_ = std::move(query); }
    KoTemplate& Template() { return record_; }
    // After Insert: the task, the edited task's name before (empty for a new
    // one) and the screens' ticks; no comment and no module.
    const KoTaskInsert& Insertion() const { return insertion_; }

    // What tests look at and drive.
    QTreeWidget* SelectTemplate() const { return tree_; }
    QListWidget* ScreenList() const { return screenList_; }
    Kovra::KoStringGrid* Parameters() const { return grid_; }
    QComboBox* Value() const { return value_; }
    QToolButton* ValueButton() const { return valueButton_; }
    QLineEdit* Task() const { return task_; }
    QToolButton* ButtonCreate() const { return buttonCreate_; }
    QToolButton* ButtonClose() const { return buttonClose_; }
    QSplitter* Splitter() const { return splitter_; }
    const std::vector<KoTemplateItem>& Items() const { return items_; }
    bool Automatic() const { return automatic_; }
    bool Modified() const { return modified_; }
    const std::string& PreviousTask() const { return previousTask_; }
    // The tree node of a template file (without regard to case); null when none.
    QTreeWidgetItem* TemplateNode(const std::string& fileName) const;

    // A click on the value cell of parameter row `row` (1-based).
    void ParametersClick(int row);
    // The editor's text typed or chosen.
    void ValueChange(const std::string& text);
    void ValueButtonClick();
    // Selects the value cell of a parameter row (1 to n) after the current
    // event, and with `picker` opens its picker too.
    void PostSelectRow(int row, bool picker);
    // Insert: true when the dialog closed with OK.
    bool ButtonCreateClick();
    // A key typed into the task name; false when it was dropped.
    bool TaskKeyPress(int key);
    // The suggestion for a task text.
    std::string SuggestTaskName(const std::string& name);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void SelectTemplateChange(QTreeWidgetItem* node);
    void CurrentNodeChanged(QTreeWidgetItem* node, QTreeWidgetItem* previous);
    int ItemIndex(const QTreeWidgetItem* node) const;
    std::string NodeFile(const QTreeWidgetItem* node) const;
    std::string RowType(int row) const;
    int ParamRows() const;
    void RefreshTaskName();
    void HideValueEditor();
    KoFamily Family() const;
    bool Insert();
    void RestoreSettings();
    void SaveSettings() const;

    std::vector<KoTemplateItem> items_;
    std::string templateDir_;
    bool automatic_ = true;
    std::string previousTask_;
    std::string userLanguage_;
    bool modified_ = false;
    std::string defFile_;
    KoTemplate record_;
    KoTaskInsert insertion_;
    std::string screen_;
    std::string mode_;

    KoPickerQuery picker_;
    bool shown_ = false;
    bool closing_ = false;
    bool reverting_ = false;
    int valueRow_ = -1;

    QToolButton* buttonCreate_ = nullptr;
    QToolButton* buttonClose_ = nullptr;
    QLabel* taskLabel_ = nullptr;
    QLineEdit* task_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QListWidget* screenList_ = nullptr;
    Kovra::KoStringGrid* grid_ = nullptr;
    QComboBox* value_ = nullptr;
    QToolButton* valueButton_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QSplitter* rightSplitter_ = nullptr;
};

}  // namespace KoSrcEdt
