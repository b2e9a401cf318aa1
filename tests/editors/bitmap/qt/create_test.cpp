// The new-bitmap dialog, the creation assistant and the project pane,
// offscreen: the clipboard in-process, the colour and file dialogs answered
// through the dialogs' functions.
#include <gtest/gtest.h>
#include <utime.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "components/qt/kocolorcombobox.h"
#include "editors/bitmap/model/kobmpcreate.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/qt/kobmpcreatecommands.h"
#include "editors/bitmap/qt/kobmpcreatedialogs.h"
#include "editors/bitmap/qt/kobmpexpert.h"
#include "editors/bitmap/qt/kobmpnewbitmap.h"
#include "editors/bitmap/qt/kobmpprojectpane.h"
#include "tests/components/qt/qtapp.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoBmpEdt;

// Test mode keeps QStandardPaths away from the user's own folders for settings and files.
void Prepare() {
    kotest::QtApp();
    QStandardPaths::setTestModeEnabled(true);
}

// Replaces the interactive pickers: the colour chooser always answers 0x123456 and the image-file
// chooser always cancels, so no real dialog blocks a test.
KoBmpCreateDialogs Dialogs() {
    KoBmpCreateDialogs d = DefaultCreateDialogs();
    d.chooseColor = [](QWidget*, uint32_t) -> std::optional<uint32_t> { return 0x123456; };
    d.chooseImageFile = [](QWidget*) -> std::optional<std::string> { return std::nullopt; };
    return d;
}

// Item texts in order, for comparing a combo box's whole list.
std::vector<std::string> Items(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(box->itemText(i).toStdString());
    return items;
}

// ---- The new-bitmap dialog ----

struct DialogCase {
    // Restricted: the limits below apply. Otherwise kUnlimited and all modes are offered.
    bool restricted;
    int32_t width, height, bits;
    // Expected mode list and preselection, shown sizes and OK state right after show.
    std::vector<std::string> modes;
    std::string preselected;  // empty: none
    std::string shownWidth, shownHeight;
    bool okAtStart;
};

// By bit depth: a limit of 1 bit offers only monochrome, and 8 bits offers monochrome and 256
// colours. With 4 bits only monochrome is listed and nothing is preselected, so OK waits for a
// choice. With 0 bits there are no modes, and OK stays off even with a valid width. Unrestricted
// offers all seven modes with 32-bit preselected and shows 640 x 480 rather than the unlimited
// values.
TEST(NewBitmapDialogWindow, ModesProposalsAndOk) {
    Prepare();
    const std::vector<std::string> all = {"Monochrome Bitmap",         "Grayscale Bitmap",
                                          "16-Color Bitmap",           "256-Color Bitmap",
                                          "16-bit Bitmap (HighColor)", "24-bit Bitmap (TrueColor)",
                                          "32-bit Bitmap (TrueColor)"};
    const DialogCase cases[] = {
        {true, 240, 126, 1, {"Monochrome Bitmap"}, "Monochrome Bitmap", "240", "126", true},
        {true,
         640,
         480,
         8,
         {"Monochrome Bitmap", "256-Color Bitmap"},
         "256-Color Bitmap",
         "640",
         "480",
         true},
        {true, 640, 480, 4, {"Monochrome Bitmap"}, "", "640", "480", false},
        {true, 640, 480, 0, {}, "", "640", "480", false},
        {false, kUnlimited, kUnlimited, 32, all, "32-bit Bitmap (TrueColor)", "640", "480", true},
    };
    for (const DialogCase& c : cases) {
        // Each case has its own bit depth, so it names the failing case.
        SCOPED_TRACE(c.bits);
        TDlgNewBitmap dialog(Dialogs());
        dialog.Restricted = c.restricted;
        dialog.BitmapWidth = c.width;
        dialog.BitmapHeight = c.height;
        dialog.BitsPerPixel = c.bits;
        dialog.show();
        EXPECT_EQ(Items(dialog.EditColorMode()), c.modes);
        EXPECT_EQ(dialog.EditColorMode()->currentText().toStdString(), c.preselected);
        EXPECT_EQ(dialog.EditWidth()->text().toStdString(), c.shownWidth);
        EXPECT_EQ(dialog.EditHeight()->text().toStdString(), c.shownHeight);
        EXPECT_EQ(dialog.Ok()->isEnabled(), c.okAtStart);
        // The unit is fixed to Pixel in every case.
        EXPECT_FALSE(dialog.EditUnit()->isEnabled());
        EXPECT_EQ(dialog.EditUnit()->currentText().toStdString(), "Pixel");
        if (c.bits == 4) {
            dialog.EditColorMode()->setCurrentIndex(0);
            EXPECT_TRUE(dialog.Ok()->isEnabled());
        }
        if (c.bits == 0) {
            dialog.EditWidth()->setText("1");
            EXPECT_FALSE(dialog.Ok()->isEnabled());
        }
        dialog.close();
    }
}

// Checked both for the short restricted list and for the full one.
TEST(NewBitmapDialogWindow, TheModeBoxIsWideEnoughForEveryMode) {
    Prepare();
    for (const bool restricted : {true, false}) {
        TDlgNewBitmap dialog(Dialogs());
        dialog.Restricted = restricted;
        dialog.BitmapWidth = restricted ? 640 : kUnlimited;
        dialog.BitmapHeight = restricted ? 480 : kUnlimited;
        dialog.BitsPerPixel = restricted ? 8 : 32;
        dialog.show();
        // Lets the box lay itself out after show before its width is read.
        QCoreApplication::processEvents();
        QComboBox* box = dialog.EditColorMode();
        ASSERT_GT(box->count(), 0);
        const QFontMetrics metrics(box->font());
        for (int i = 0; i < box->count(); ++i)
            EXPECT_GE(box->width(), metrics.horizontalAdvance(box->itemText(i)))
                << box->itemText(i).toStdString();
        // The box's own measure of its contents fits as well.
        EXPECT_GE(box->width(), box->sizeHint().width());
        dialog.close();
    }
}

// At the limit of 240 x 126, 241 disables OK, 240 enables it and a height of 127 disables it
// again. Unrestricted, an empty width keeps OK enabled and falls back to 640. The grey mode (index
// 1) yields 0 bits per pixel, and the background comes from the stubbed colour chooser.
TEST(NewBitmapDialogWindow, TerminalLimitAndEmptyWidth) {
    Prepare();
    {
        TDlgNewBitmap dialog(Dialogs());
        dialog.Restricted = true;
        dialog.BitmapWidth = 240;
        dialog.BitmapHeight = 126;
        dialog.BitsPerPixel = 1;
        dialog.FormShow();
        dialog.EditWidth()->setText("241");
        EXPECT_FALSE(dialog.Ok()->isEnabled());
        dialog.EditWidth()->setText("240");
        EXPECT_TRUE(dialog.Ok()->isEnabled());
        dialog.EditHeight()->setText("127");
        EXPECT_FALSE(dialog.Ok()->isEnabled());
    }
    TDlgNewBitmap dialog(Dialogs());
    dialog.Restricted = false;
    dialog.BitmapWidth = kUnlimited;
    dialog.BitmapHeight = kUnlimited;
    dialog.BitsPerPixel = 32;
    dialog.FormShow();
    dialog.EditWidth()->clear();
    EXPECT_TRUE(dialog.Ok()->isEnabled());
    dialog.EditColorMode()->setCurrentIndex(1);  // the grey mode
    dialog.EditBgndColor()->AnyButton()->click();
    dialog.Ok()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.BitmapWidth, 640);
    EXPECT_EQ(dialog.BitmapHeight, 480);
    EXPECT_EQ(dialog.BitsPerPixel, 0);
    EXPECT_EQ(dialog.BackgroundColor, 0x123456u);
}

// ---- The assistant ----

// A 24-bit picture: columns left of `split` red, the rest blue.
QImage Picture(int width, int height, int split) {
    // Rows are identical, so any row shows where the colour changes.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, x < split ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return picture;
}

class AssistantTest : public ::testing::Test {
protected:
    void SetUp() override { Prepare(); }

    // The assistant as the main window opens it, within the limits.
    std::unique_ptr<TExpertCreate> Open(KoCreateLimits limits) {
        // The limits go into the model before the template is made and set, so the pages can show
        // and check them. The create mode is chosen before show, and the assistant starts on the
        // intro page.
        auto assistant = std::make_unique<TExpertCreate>(dialogs_);
        assistant->Model().maxWidth = limits.width;
        assistant->Model().maxHeight = limits.height;
        assistant->Model().maxBits = limits.bits;
        KoImage templ;
        EXPECT_TRUE(MakeAssistTemplate(limits, templ));
        assistant->Model().mode = kAssistCreate;
        assistant->SetWizardBitmap(&templ);
        assistant->show();
        EXPECT_EQ(assistant->CurrentPage(), kPageIntro);
        return assistant;
    }
    void Next(TExpertCreate& a, int expected) {
        // Asserting the button is enabled first makes a blocked page fail with its number, instead
        // of a click that silently does nothing.
        ASSERT_TRUE(a.NextButton()->isEnabled()) << "page " << a.CurrentPage();
        a.NextButton()->click();
        ASSERT_EQ(a.CurrentPage(), expected);
    }
    void Back(TExpertCreate& a, int expected) {
        a.BackButton()->click();
        ASSERT_EQ(a.CurrentPage(), expected);
    }
    // Through the clipboard choice to the size page.
    void ToSizePage(TExpertCreate& a) {
        Next(a, kPageCreate);
        ASSERT_TRUE(a.PCFromClipboard->isEnabled());
        a.PCFromClipboard->setChecked(true);
        Next(a, kPageSize);
    }

    // Each Open copies this into the new assistant, so a test that changes it must do so before
    // Open.
    KoBmpCreateDialogs dialogs_ = Dialogs();
};

// The 1000 x 500 clipboard picture exceeds the 640 limit, so the size page shows its own size and
// Next stays off. With the aspect ratio kept, width 600 gives height 600 * 500 / 1000 = 300. The
// colour format reduces it to 8 bits with at most kAssistColors palette entries.
TEST_F(AssistantTest, ClipboardPictureFittedToTheTerminal) {
    QApplication::clipboard()->setImage(Picture(1000, 500, 300));
    auto a = Open({true, 640, 480, 8});
    ToSizePage(*a);
    EXPECT_EQ(a->EditWidth2->text(), "1000");
    EXPECT_EQ(a->EditHeight2->text(), "500");
    EXPECT_EQ(a->StaticMaxWidth2->text(), "1...640");
    EXPECT_FALSE(a->NextButton()->isEnabled());
    EXPECT_TRUE(a->AspectRatio->isChecked());
    a->EditWidth2->setText("600");
    EXPECT_EQ(a->EditHeight2->text(), "300");
    EXPECT_TRUE(a->AspectRatio->isChecked());
    Next(*a, kPageFormat);
    EXPECT_TRUE(a->DFColor->isChecked());
    Next(*a, kPageFinish);
    EXPECT_EQ(a->NextButton()->text(), "&Finish");
    // Copied before Finish, to compare against the second run.
    const KoImage direct = *a->GetWizardBitmap();
    a->NextButton()->click();
    EXPECT_EQ(a->result(), QDialog::Accepted);
    EXPECT_EQ(direct.Width(), 600);
    EXPECT_EQ(direct.Height(), 300);
    EXPECT_EQ(direct.Bits(), 8);
    EXPECT_LE(direct.Palette().Count(), kAssistColors);

    // Monochrome, Next, Back, Color, Next, Finish: the same colour result.
    auto b = Open({true, 640, 480, 8});
    ToSizePage(*b);
    b->EditWidth2->setText("600");
    Next(*b, kPageFormat);
    b->DFMono->setChecked(true);
    Next(*b, kPageFinish);
    EXPECT_EQ(b->GetWizardBitmap()->Bits(), 1);
    Back(*b, kPageFormat);
    b->DFColor->setChecked(true);
    Next(*b, kPageFinish);
    b->NextButton()->click();
    EXPECT_EQ(b->result(), QDialog::Accepted);
    EXPECT_TRUE(b->GetWizardBitmap()->SamePicture(direct));
}

// With the aspect ratio off and cut/paste chosen, the 1000 x 100 picture is placed at the top left
// of 640 x 300. Columns 0..499 stay red, 500..639 keep the first blue columns and the rest is cut,
// and rows 100..299 are filled with white background. Red reads as 0x0000FF in KoImage's byte
// order.
TEST_F(AssistantTest, TrimAddKeepsTheFirstColumnsAndAddsBackground) {
    QApplication::clipboard()->setImage(Picture(1000, 100, 500));
    auto a = Open({true, 640, 480, 8});
    ToSizePage(*a);
    a->AspectRatio->setChecked(false);
    a->SECutPaste->setChecked(true);
    a->EditWidth2->setText("640");
    a->EditHeight2->setText("300");
    Next(*a, kPageFormat);
    Next(*a, kPageFinish);
    a->NextButton()->click();
    const KoImage& result = *a->GetWizardBitmap();
    ASSERT_EQ(result.Width(), 640);
    ASSERT_EQ(result.Height(), 300);
    EXPECT_EQ(result.Pixel(0, 0), 0x0000FFu);  // red
    EXPECT_EQ(result.Pixel(499, 99), 0x0000FFu);
    EXPECT_EQ(result.Pixel(500, 0), 0xFF0000u);  // blue
    EXPECT_EQ(result.Pixel(639, 99), 0xFF0000u);
    EXPECT_EQ(result.Pixel(0, 100), kWhite);
    EXPECT_EQ(result.Pixel(639, 299), kWhite);
}

// Without a clipboard picture, that choice is disabled and a new bitmap is preselected. The width
// is prefilled from the 640 limit. Monochrome forces a white background and disables its picker,
// while colour enables it again. 641 is over the limit and blocks Next.
TEST_F(AssistantTest, NewBitmapPage) {
    QApplication::clipboard()->clear();
    auto a = Open({true, 640, 480, 8});
    Next(*a, kPageCreate);
    EXPECT_FALSE(a->PCFromClipboard->isEnabled());
    EXPECT_TRUE(a->PCNewBmp->isChecked());
    Next(*a, kPageNewBitmap);
    EXPECT_EQ(Items(a->EditColorMode), (std::vector<std::string>{"Monochrome Bitmap", "Color Bitmap"}));
    EXPECT_EQ(a->EditColorMode->currentIndex(), 1);
    EXPECT_EQ(a->EditWidth1->text(), "640");
    EXPECT_EQ(a->StaticMaxHeight1->text(), "1...480");
    a->EditBgndColor->AnyButton()->click();
    EXPECT_EQ(a->EditBgndColor->Color(), 0x123456u);
    a->EditColorMode->setCurrentIndex(0);
    EXPECT_EQ(a->EditBgndColor->Color(), kWhite);
    EXPECT_FALSE(a->EditBgndColor->isEnabled());
    a->EditColorMode->setCurrentIndex(1);
    EXPECT_TRUE(a->EditBgndColor->isEnabled());
    a->EditWidth1->setText("641");
    EXPECT_FALSE(a->NextButton()->isEnabled());
    a->EditWidth1->setText("20");
    a->EditHeight1->setText("10");
    Next(*a, kPageFinish);
    EXPECT_EQ(a->GetWizardBitmap()->Width(), 20);
    EXPECT_EQ(a->GetWizardBitmap()->Bits(), 8);
    // Back to the new-bitmap page and Next makes the bitmap from the fields.
    Back(*a, kPageNewBitmap);
    a->EditWidth1->setText("30");
    a->EditColorMode->setCurrentIndex(0);
    Next(*a, kPageFinish);
    a->NextButton()->click();
    EXPECT_EQ(a->result(), QDialog::Accepted);
    EXPECT_EQ(a->GetWizardBitmap()->Width(), 30);
    EXPECT_EQ(a->GetWizardBitmap()->Height(), 10);
    EXPECT_EQ(a->GetWizardBitmap()->Bits(), 1);
}

// A valid 50 x 40 24-bit file and a file that is no bitmap. Next on the bad file stays on the file
// page with "---" info. Select File takes the stubbed chooser's answer and fills in the real size
// and depth.
TEST_F(AssistantTest, ImportedFile) {
    KoTempDir dir;
    KoImage picture;
    ASSERT_TRUE(picture.Create(50, 40, 24, 0x00FF00));
    ASSERT_TRUE(SaveBitmapImage(dir / "pic.bmp", picture));
    dir.Write("bad.bmp", "no bitmap");
    const std::string chosen = dir / "pic.bmp";
    dialogs_.chooseImageFile = [&](QWidget*) -> std::optional<std::string> { return chosen; };
    auto a = Open({true, 640, 480, 8});
    Next(*a, kPageCreate);
    a->PCFromFile->setChecked(true);
    Next(*a, kPageFile);
    EXPECT_FALSE(a->NextButton()->isEnabled());
    EXPECT_EQ(a->InfoWidth->text(), "---");
    a->SourceFile->setText(QString::fromStdString(dir / "bad.bmp"));
    a->NextButton()->click();
    EXPECT_EQ(a->CurrentPage(), kPageFile);
    EXPECT_EQ(a->InfoBits->text(), "---");
    a->SelectFile->click();
    EXPECT_EQ(a->InfoWidth->text(), "50");
    EXPECT_EQ(a->InfoBits->text(), "24");
    // 24 bits over the limit of 8: the format page follows.
    Next(*a, kPageFormat);
    Next(*a, kPageFinish);
    a->NextButton()->click();
    EXPECT_EQ(a->GetWizardBitmap()->Width(), 50);
    EXPECT_EQ(a->GetWizardBitmap()->Bits(), 8);
}

// Empty limits, then Cancel on the create page: no bitmap is accepted.
TEST_F(AssistantTest, CancelGivesNoResult) {
    auto a = Open({});
    Next(*a, kPageCreate);
    a->CancelButton()->click();
    EXPECT_EQ(a->result(), QDialog::Rejected);
}

// Without a mode set, the assistant offers editing first. With a format change, colour is
// preselected, and the result has 8 bits and is 640 wide.
TEST_F(AssistantTest, FullModeStartAndEditPages) {
    auto a = std::make_unique<TExpertCreate>(dialogs_);
    KoImage templ;
    ASSERT_TRUE(MakeAssistTemplate({}, templ));
    a->SetWizardBitmap(&templ);
    a->show();
    EXPECT_TRUE(a->PSEditBitmap->isChecked());
    Next(*a, kPageStart);
    Next(*a, kPageEdit);
    a->PEChangeFormat->setChecked(true);
    Next(*a, kPageFormat);
    EXPECT_TRUE(a->DFColor->isChecked());
    Next(*a, kPageFinish);
    a->NextButton()->click();
    EXPECT_EQ(a->GetWizardBitmap()->Bits(), 8);
    EXPECT_EQ(a->GetWizardBitmap()->Width(), 640);
}

// ---- The main window's commands ----

TEST(CreateCommands, DialogAssistantAndClipboardThroughThePort) {
    Prepare();
    KoBmpCreateDialogs dialogs = Dialogs();
    // Stands in for the modal run: only a TDlgNewBitmap is answered, and anything else is
    // rejected. FormShow fills the fields before they are changed. Width 200 and monochrome give
    // 200 x 126 (the limit's height) at 1 bit with a white background.
    dialogs.runModal = [](QDialog* dialog) {
        auto* d = dynamic_cast<TDlgNewBitmap*>(dialog);
        if (d == nullptr) return static_cast<int>(QDialog::Rejected);
        d->FormShow();
        d->EditWidth()->setText("200");
        d->EditColorMode()->setCurrentIndex(0);
        d->Ok()->click();
        return d->result();
    };
    const std::optional<KoNewBitmapChoice> choice = RunNewBitmapDialog(nullptr, dialogs, {true, 240, 126, 1});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->width, 200);
    EXPECT_EQ(choice->height, 126);
    EXPECT_EQ(choice->bits, 1);
    EXPECT_EQ(choice->background, kWhite);
    // The assistant is no new-bitmap dialog: answered with Cancel.
    EXPECT_FALSE(RunAssistant(nullptr, dialogs, {}));

    // Drives the assistant in create mode from intro to finish, entering 100 x 50. Under the 1-bit
    // limit the result has 1 bit.
    dialogs.runModal = [](QDialog* dialog) {
        auto* a = dynamic_cast<TExpertCreate*>(dialog);
        if (a == nullptr) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(a->Model().mode, kAssistCreate);
        a->FormShow();
        a->NextButton()->click();  // the create page
        a->NextButton()->click();  // the new-bitmap page
        a->EditWidth1->setText("100");
        a->EditHeight1->setText("50");
        a->NextButton()->click();  // the finish page
        a->NextButton()->click();
        return a->result();
    };
    const std::optional<KoImage> made = RunAssistant(nullptr, dialogs, {true, 240, 126, 1});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Width(), 100);
    EXPECT_EQ(made->Height(), 50);
    EXPECT_EQ(made->Bits(), 1);

    // An empty clipboard gives nothing. A 30 x 20 picture comes back as 24 bits, with red stored
    // as 0x0000FF.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(ClipboardBitmap(dialogs));
    QApplication::clipboard()->setImage(Picture(30, 20, 10));
    const std::optional<KoImage> pasted = ClipboardBitmap(dialogs);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->Width(), 30);
    EXPECT_EQ(pasted->Bits(), 24);
    EXPECT_EQ(pasted->Pixel(0, 0), 0x0000FFu);
}

// ---- The project pane ----

class ProjectPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare();
        // The definition lists bitmap ids, the bitmaps each screen includes and the screen
        // numbers. It includes a non-bitmap name and an empty entry.
        dir_.Write("proj.def",
                   "[Bitmap]\nLogo=1\nLogo_Auto=2\nzed=3\nOrphan=4\n\n"
                   "[IncludeBitmap]\nMain=a.bmp, b.txt, , c.bmp\nHelp=sub/d.bmp\n\n[Screen]\nMain=5\n");
        // Maps files to bitmap names: logo.kob to Logo and c.kob to zed.
        dir_.Write("proj.kft", "[Files]\nlogo.kob=Logo\nc.kob=zed\n");
        std::filesystem::create_directory(dir_ / "sub");
        // Every bitmap the definition names gets a file, so each thumbnail can be read.
        for (const char* name : {"a.bmp", "logo.bmp", "c.bmp", "sub/d.bmp"}) {
            KoImage image;
            ASSERT_TRUE(image.Create(30, 20, 8, 0x808080));
            ASSERT_TRUE(SaveBitmapImage(dir_ / name, image));
        }
        // Gives the definition a known time that the rebuild test then moves forward.
        SetTime(1700000000);
        pane_ = std::make_unique<KoBmpProjectPane>();
        // Records every open as "file|shown name" to check order and text.
        pane_->onOpen = [this](const std::string& file, const std::string& shown) {
            opened_.push_back(file + "|" + shown);
        };
    }
    void SetTime(time_t t) {
        // Sets both the access and the modification time.
        utimbuf times{t, t};
        ASSERT_EQ(utime((dir_ / "proj.def").c_str(), &times), 0);
    }
    std::vector<std::string> Thumbs() const {
        std::vector<std::string> texts;
        for (int i = 0; i < pane_->ProjectImageList()->count(); ++i)
            texts.push_back(pane_->ProjectImageList()->item(i)->text().toStdString());
        return texts;
    }
    KoTempDir dir_;
    // Made once the application is there.
    std::unique_ptr<KoBmpProjectPane> pane_;
    std::vector<std::string> opened_;
};

// Thumbnails show the bitmap name where the .kft maps one, otherwise the relative path. Screens
// appear under the project root as three-digit numbers: Help has no [Screen] entry and shows as
// -001, Main shows as 005. Of the three calls on the screens tree, only the two on bitmap rows
// open something, while the thumbnail selection accounts for the third recorded open.
TEST_F(ProjectPaneTest, ThumbnailsTreeAndOpening) {
    ASSERT_EQ(pane_->LoadProjectView(true, dir_ / "proj.def"), KoBmpProjectPane::Load::kShown);
    EXPECT_EQ(Thumbs(), (std::vector<std::string>{"a.bmp", "Logo", "sub/d.bmp", "zed"}));
    EXPECT_EQ(pane_->ProjectImageList()->iconSize(), QSize(100, 100));
    EXPECT_EQ(pane_->ProjectImageList()->selectionMode(), QAbstractItemView::SingleSelection);
    const QAbstractItemModel* tree = pane_->Screens()->model();
    const QModelIndex root = tree->index(0, 0);
    ASSERT_TRUE(root.isValid());
    EXPECT_EQ(root.data().toString(), "proj.prj");
    ASSERT_EQ(tree->rowCount(root), 2);
    EXPECT_EQ(tree->index(0, 0, root).data().toString(), "-001: Help");
    EXPECT_EQ(tree->index(1, 0, root).data().toString(), "005: Main");
    ASSERT_EQ(tree->rowCount(tree->index(1, 0, root)), 2);
    EXPECT_EQ(tree->index(1, 0, tree->index(1, 0, root)).data().toString(), "zed");
    // The project and its screens are shown unfolded.
    EXPECT_TRUE(pane_->Screens()->isExpanded(root));
    EXPECT_TRUE(pane_->Screens()->isExpanded(tree->index(0, 0, root)));
    EXPECT_TRUE(pane_->Screens()->isExpanded(tree->index(1, 0, root)));

    pane_->ProjectImageList()->setCurrentRow(3);
    pane_->ScreensDblClick(tree->index(1, 0, tree->index(1, 0, root)));
    pane_->ScreensDblClick(tree->index(0, 0, tree->index(0, 0, root)));
    pane_->ScreensDblClick(tree->index(0, 0, root));  // a screen opens nothing
    EXPECT_EQ(opened_, (std::vector<std::string>{(dir_ / "c.bmp") + "|" + (dir_ / "c.bmp"),
                                                 (dir_ / "c.bmp") + "|zed(" + (dir_ / "c.bmp") + ")",
                                                 (dir_ / "sub/d.bmp") + "|" + (dir_ / "sub/d.bmp")}));
}

// Each node kind's icon in the tree equals ProjectNodeIcon for that kind. The three differ from
// one another, and kind 3 has no icon.
TEST_F(ProjectPaneTest, TheScreensTreeShowsEachNodeKindsPicture) {
    ASSERT_EQ(pane_->LoadProjectView(true, dir_ / "proj.def"), KoBmpProjectPane::Load::kShown);
    const QAbstractItemModel* tree = pane_->Screens()->model();
    const QModelIndex root = tree->index(0, 0);
    ASSERT_TRUE(root.isValid());
    const QModelIndex screen = tree->index(1, 0, root);
    const QModelIndex bitmap = tree->index(0, 0, screen);
    const struct {
        QModelIndex item;
        int kind;
    } nodes[] = {{root, kProjectNodeRoot}, {screen, kProjectNodeScreen}, {bitmap, kProjectNodeBitmap}};
    for (const auto& n : nodes) {
        const QIcon icon = n.item.data(Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icon.isNull()) << n.kind;
        EXPECT_EQ(icon.pixmap(16, 16).toImage(), ProjectNodeIcon(n.kind).pixmap(16, 16).toImage()) << n.kind;
    }
    // Three pictures of their own.
    const QImage a = ProjectNodeIcon(kProjectNodeRoot).pixmap(16, 16).toImage();
    const QImage b = ProjectNodeIcon(kProjectNodeScreen).pixmap(16, 16).toImage();
    const QImage c = ProjectNodeIcon(kProjectNodeBitmap).pixmap(16, 16).toImage();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    EXPECT_TRUE(ProjectNodeIcon(3).isNull());
}

// A second load with the same modification time reports no change and builds nothing. Moving the
// time 2 s forward rebuilds. A hidden load builds nothing.
TEST_F(ProjectPaneTest, RebuildsOnlyAfterTheDefinitionFileChanged) {
    const std::string def = dir_ / "proj.def";
    EXPECT_EQ(pane_->LoadProjectView(true, def), KoBmpProjectPane::Load::kShown);
    EXPECT_EQ(pane_->LoadProjectView(true, def), KoBmpProjectPane::Load::kUnchanged);
    EXPECT_EQ(pane_->BuildCount(), 1);
    SetTime(1700000002);
    EXPECT_EQ(pane_->LoadProjectView(true, def), KoBmpProjectPane::Load::kShown);
    EXPECT_EQ(pane_->BuildCount(), 2);
    EXPECT_EQ(pane_->LoadProjectView(false, def), KoBmpProjectPane::Load::kHidden);
    EXPECT_EQ(pane_->BuildCount(), 2);
}

// A missing c.bmp still gets its thumbnail, as a placeholder. After saving, refreshing by name
// rereads it, selects row 3 and opens nothing. The name is matched case-sensitively, so "Zed" is
// refused.
TEST_F(ProjectPaneTest, PlaceholdersAndRefresh) {
    std::filesystem::remove(dir_ / "c.bmp");
    ASSERT_EQ(pane_->LoadProjectView(true, dir_ / "proj.def"), KoBmpProjectPane::Load::kShown);
    EXPECT_EQ(Thumbs(), (std::vector<std::string>{"a.bmp", "Logo", "sub/d.bmp", "zed"}));
    EXPECT_TRUE(pane_->View().Thumbnails()[3].placeholder);
    // The bitmap is saved: its thumbnail is read again and selected, without
    // opening it once more.
    KoImage image;
    ASSERT_TRUE(image.Create(30, 20, 24, 0x0000FF));
    ASSERT_TRUE(SaveBitmapImage(dir_ / "c.bmp", image));
    EXPECT_TRUE(pane_->RefreshProjectImage("zed"));
    EXPECT_FALSE(pane_->View().Thumbnails()[3].placeholder);
    EXPECT_EQ(pane_->ProjectImageList()->currentRow(), 3);
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(pane_->RefreshProjectImage("Zed"));
}

// A definition without bitmaps hides the pane, and an empty path leaves it unchanged.
TEST_F(ProjectPaneTest, NoThumbnailsHideThePane) {
    dir_.Write("empty.def", "[Screen]\nMain=1\n");
    EXPECT_EQ(pane_->LoadProjectView(true, dir_ / "empty.def"), KoBmpProjectPane::Load::kHidden);
    EXPECT_EQ(pane_->LoadProjectView(true, ""), KoBmpProjectPane::Load::kUnchanged);
}

}  // namespace
