// The screen/task assignment dialog: two check lists side by side, the
// selecting side on the left. The rules live in the model's
// KoAssignTaskModel; the dialog shows its lists and passes the clicks on.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "editors/source/model/kosrcassign.h"
#include "editors/source/qt/kosrcmainport.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

namespace Kovra {
class KoLockKeyReader;
}

namespace KoSrcEdt {

class TAssignTaskDialog : public QDialog {
public:
    explicit TAssignTaskDialog(QWidget* parent = nullptr);
    ~TAssignTaskDialog() override;

    // Set before showing: the definition file (full path; empty: nothing is
    // shown or saved), and the screen or else the task to preselect.
    void SetDefinitionFile(std::string file) { definitionFile_ = std::move(file); }
    void SetInitialScreen(std::string screen) { initialScreen_ = std::move(screen); }
    void SetInitialTask(std::string task) { initialTask_ = std::move(task); }

    KoAssignTaskModel& Model() { return model_; }
    QListWidget* ScreenList() const { return screenList_; }
    QListWidget* TaskList() const { return taskList_; }
    QComboBox* Assign() const { return assign_; }
    QLabel* ScreenHeader() const { return screenHeader_; }
    QLabel* TaskHeader() const { return taskHeader_; }
    QSplitter* Splitter() const { return splitter_; }
    QToolButton* ButtonSave() const { return buttonSave_; }
    QToolButton* ButtonExit() const { return buttonExit_; }
    QStatusBar* StatusBar() const { return statusBar_; }

    // The mode box's change, as the user makes it.
    void AssignChange(int mode);
    // Saves; closes when written. A file that cannot be written shows
    // message 5 and keeps the dialog open with its changes.
    bool ButtonSaveClick();
    // Mark All / Unmark All on a list.
    void MarkAll(QListWidget* list, bool tick);
    // The status bar's date, time and lock keys.
    void UpdateStatus();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    void SetCaptions();
    void FormShow();
    // May the dialog close: asks question 16 when there are changes.
    bool CloseQuery();
    void ItemChanged(QListWidget* list, QListWidgetItem* item);
    KoAssignList& ListOf(QListWidget* list);
    // Shows the model's ticks, selection and top items, and the headers.
    void ShowModel();
    void UpdateHeaders();
    void PlacePanes();
    void ShowContextMenu(QListWidget* list, const QPoint& at);
    void RestoreSettings();
    void SaveSettings() const;

    KoAssignTaskModel model_;
    std::string definitionFile_;
    std::string initialScreen_;
    std::string initialTask_;
    bool shown_ = false;
    int shownTop_[2] = {-1, -1};  // the top items last scrolled to: screens, tasks
    bool showing_ = false;        // the widgets follow the model: no click handling

    QToolButton* buttonSave_ = nullptr;
    QToolButton* buttonExit_ = nullptr;
    QComboBox* assign_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* screenPane_ = nullptr;
    QWidget* taskPane_ = nullptr;
    QLabel* screenHeader_ = nullptr;
    QLabel* taskHeader_ = nullptr;
    QListWidget* screenList_ = nullptr;
    QListWidget* taskList_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusLabels_[4] = {};
    QTimer* statusTimer_ = nullptr;
    std::unique_ptr<Kovra::KoLockKeyReader> lockKeys_;
};

}  // namespace KoSrcEdt
