// The capture dialog TDlgCapture: five tabs (Area, Screen, Object,
// Resource, Options) whose radio items choose the capture, "Hide
// Application", and the option dialogs of the keys, the object and the area
// shape. Capture runs the capture and keeps its picture; the command
// RunCaptureCommand hands that picture on as a new image.
#pragma once

#include <QDialog>
#include <QKeySequence>
#include <functional>
#include <optional>

#include "editors/bitmap/model/kobmpcapture.h"
#include "editors/bitmap/model/koimage.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QKeySequenceEdit;

namespace KoBmpEdt {

class TDlgCapture : public QDialog {
public:
    explicit TDlgCapture(QWidget* parent = nullptr);

    // The capture's picture after OK; none when nothing was captured.
    const std::optional<KoImage>& Picture() const { return picture_; }

    QTabWidget* CapPageCtrl() const { return pages_; }
    // The radio group of a tab (none on Options).
    QButtonGroup* RadioGroup(CaptureTab tab) const { return groups_[static_cast<int>(tab)]; }
    QCheckBox* HideAppChkBox() const { return hideApp_; }
    QCheckBox* ResourceKindBox(int i) const { return kinds_[i]; }
    QPushButton* BtnCapture() const { return capture_; }
    QPushButton* BtnCancel() const { return cancel_; }
    QPushButton* OptionsButton(int i) const { return options_[i]; }

    const QKeySequence& HotKey() const { return hotKey_; }
    const QKeySequence& CancelKey() const { return cancelKey_; }
    void SetKeys(const QKeySequence& hotKey, const QKeySequence& cancelKey);

    // The dialog's handlers.
    void CapPageCtrlChange();
    void CaptureBtnClick();
    void CancelBtnClick();
    void BtnGeneralCaptureOptionsClick();
    void BtnCaptureObjectOptionsClick();
    void BtnCaptureAreaOptionsClick();

private:
    CaptureTab CurrentTab() const;

    QTabWidget* pages_;
    QButtonGroup* groups_[kCaptureTabCount] = {};
    QCheckBox* kinds_[3] = {};
    QPushButton* options_[3] = {};
    QCheckBox* hideApp_;
    QPushButton* capture_;
    QPushButton* cancel_;
    QKeySequence hotKey_{Qt::Key_F11};
    QKeySequence cancelKey_{Qt::Key_Escape};
    std::optional<KoImage> picture_;
};

// The option dialog of the hot and cancel keys.
class CaptureKeysDialog : public QDialog {
public:
    CaptureKeysDialog(QWidget* parent, const QKeySequence& hotKey, const QKeySequence& cancelKey);
    QKeySequenceEdit* HotKeyEdit() const { return hot_; }
    QKeySequenceEdit* CancelKeyEdit() const { return cancel_; }
    // The first key of each edit.
    QKeySequence HotKey() const;
    QKeySequence CancelKey() const;

private:
    QKeySequenceEdit* hot_;
    QKeySequenceEdit* cancel_;
};

// An option dialog with one choice of a list (the object kind, the area
// shape): the items given by their text ids.
class CaptureChoiceDialog : public QDialog {
public:
    CaptureChoiceDialog(QWidget* parent, int captionId, int groupId, const std::vector<int>& itemIds,
                        int current);
    QButtonGroup* Group() const { return group_; }
    // The item chosen; -1 for none.
    int Chosen() const;

private:
    QButtonGroup* group_;
};

// The Capture command: the dialog, modal; after OK with a picture, the
// picture goes to `onImage` under the busy cursor.
void RunCaptureCommand(QWidget* parent, const std::function<void(KoImage&&)>& onImage);

}  // namespace KoBmpEdt
