// The creation assistant: a page-by-page dialog that makes an empty bitmap,
// takes one from the clipboard or imports a file, and fits it to the
// terminal's size and colours. Its pages stand on a QStackedWidget in a fixed
// order; Next runs the completion check of the page (which also decides the
// pages that follow), then the page's leaving action on a fresh copy of the
// bitmap for the next page; Back returns to the bitmap the earlier page had.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "editors/bitmap/model/kobmpcreate.h"
#include "editors/bitmap/qt/kobmpcreatedialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace KoBmpEdt {

class TExpertCreate : public QDialog {
public:
    explicit TExpertCreate(const KoBmpCreateDialogs& dialogs, QWidget* parent = nullptr);
    ~TExpertCreate() override;

    // Mode, limits and working values (set the mode and the limits before
    // SetWizardBitmap and showing).
    KoAssistModel& Model() { return model_; }
    const KoAssistModel& Model() const { return model_; }

    // The bitmap to start from (a copy; none: the limits are the working
    // values).
    void SetWizardBitmap(const KoImage* image);
    // The result: the current page's bitmap; null without one.
    const KoImage* GetWizardBitmap() const;
    // Moves the page bitmaps to page `index`: forward with fresh copies of
    // the current bitmap, back to the bitmap that page had.
    void SelectPageBitmap(int index);

    int CurrentPage() const;
    // The buttons: Next reads "&Finish" on the last included page.
    void NextClick();
    void BackClick();
    // Fills the pages from the mode and working values (done when the dialog
    // shows).
    void FormShow();

    QPushButton* NextButton() const { return next_; }
    QPushButton* BackButton() const { return back_; }
    QPushButton* CancelButton() const { return cancel_; }
    QStackedWidget* Pages() const { return pages_; }

    // Start, create and edit pages.
    QRadioButton *PSCreateBitmap, *PSEditBitmap;
    QRadioButton *PCNewBmp, *PCFromClipboard, *PCFromFile;
    QRadioButton *PEChangeSize, *PEChangeFormat, *PEChangePalette;
    // New-bitmap page.
    QComboBox* EditColorMode;
    KoBgndColorBox* EditBgndColor;
    QLineEdit *EditWidth1, *EditHeight1;
    QComboBox* EditUnit;
    QLabel *StaticMaxWidth1, *StaticMaxHeight1;
    // File page.
    QLineEdit* SourceFile;
    QPushButton* SelectFile;
    QLabel *InfoWidth, *InfoHeight, *InfoBits;
    // Size page.
    QRadioButton *SEResample, *SESize, *SECutPaste;
    QLineEdit *EditWidth2, *EditHeight2;
    QLabel *StaticMaxWidth2, *StaticMaxHeight2;
    QCheckBox* AspectRatio;
    // Format page.
    QRadioButton *DFMono, *DFColor;
    QRadioButton *DFDitherDiffusion, *DFDitherOrdered, *DFDitherNone;
    // Palette page (its choices change nothing) and the finish page's preview.
    QRadioButton *RadioButton6, *RadioButton7, *RadioButton8;
    QLabel* Preview;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildPages();
    void ShowPage(int page);
    // The completion check of the current page: true allows Next.
    bool CheckPage(int page);
    void VerifyNext();
    void LeavePage(int page);
    void EditColorModeChange();
    void EditWidth2Change();
    void EditHeight2Change();
    void SelectFileClick();
    std::optional<KoImage> Clipboard() const;

    KoBmpCreateDialogs dialogs_;
    KoAssistModel model_;
    KoWizardBitmaps bitmaps_;
    bool shown_ = false;
    QStackedWidget* pages_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* cancel_;
};

}  // namespace KoBmpEdt
