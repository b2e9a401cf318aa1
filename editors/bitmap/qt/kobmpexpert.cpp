/*
 * Runs the bitmap assistant as a wizard over a stack of pages. A model (model_) decides the
 * navigation and checks the input, and a bitmap list (bitmaps_) holds the picture the pages work
 * on. Each input change calls VerifyNext, which runs CheckPage on the current page to feed the
 * model and enable Next. Next checks again, moves the list to the target page, and lets LeavePage
 * apply the left page's change to that bitmap; it accepts when the model has no next page.
 * FormShow fills the controls on the first show, and the window geometry is restored on
 * construction and saved on close.
 */
#include "editors/bitmap/qt/kobmpexpert.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/model/koimageops.h"
#include "editors/bitmap/qt/kobmpcreatecommands.h"
#include "editors/bitmap/qt/kobmpqimage.h"
#include "editors/bitmap/qt/kobmpsettings.h"
#include "editors/common/kofilepaths.h"
#include "editors/common/komuldiv.h"
#include "editors/common/qt/kosettings.h"
#include "support/textfile.h"

namespace KoBmpEdt {

namespace {

QString Text(int id) {
    return KoToQString(BitmapText(id));
}

QLabel* Heading(int id, QWidget* parent) {
    auto* label = new QLabel(Text(id), parent);
    // The label word-wraps, so a long heading grows downward instead of widening the wizard.
    label->setWordWrap(true);
    return label;
}

// The busy cursor while a page works on the bitmap.
class BusyCursor {
public:
    // Qt stacks override cursors, so each instance pushes one wait cursor and its destructor pops
    // that one, also during stack unwinding.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

std::string FieldText(const QLineEdit* edit) {
    // Field text leaves as UTF-8 through toStdString, both for file names and for the number texts
    // the model parses.
    return edit->text().toStdString();
}

}  // namespace

TExpertCreate::TExpertCreate(const KoBmpCreateDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), pages_(new QStackedWidget(this)) {
    setWindowTitle(Text(kStrKOVRABitmapEditorAssistant));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    BuildPages();
    back_ = new QPushButton(Text(kStrBack), this);
    next_ = new QPushButton(Text(kStrNext), this);
    cancel_ = new QPushButton(Text(kStrAssistCancel), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    next_->setDefault(true);
    connect(back_, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(next_, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 400);
    // The 560 by 400 size is a default; KoPlaceWidget then places the dialog from the geometry
    // stored in the assistant settings.
    Kovra::KoPlaceWidget(this, KoBmpAssistSettings::Read().geometry);
}

TExpertCreate::~TExpertCreate() = default;

void TExpertCreate::done(int result) {
    // done runs for Finish, Cancel and Escape alike, so the geometry is saved on every way out.
    KoBmpAssistSettings{saveGeometry()}.Write();
    QDialog::done(result);
}

void TExpertCreate::BuildPages() {
    // Each page is appended to the stack, so its index is its place in the sequence below: intro,
    // start, create, edit, new bitmap, file, size, format, palette, finish.
    auto page = [this](int heading) {
        auto* widget = new QWidget(pages_);
        auto* layout = new QVBoxLayout(widget);
        layout->addWidget(Heading(heading, widget));
        pages_->addWidget(widget);
        return std::make_pair(widget, layout);
    };
    auto radio = [](int id, QWidget* parent, QVBoxLayout* layout) {
        auto* button = new QRadioButton(Text(id), parent);
        layout->addWidget(button);
        return button;
    };
    auto number = [](QWidget* parent) {
        auto* edit = new QLineEdit(parent);
        // Allows up to five digits, so a size field holds 0 to 99999 or is empty; the model
        // decides whether the value is in range.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), edit));
        return edit;
    };
    {  // intro
        auto [w, l] = page(kStrThisAssistantHelpsYouTo);
        l->addStretch(1);
    }
    {  // start
        auto [w, l] = page(kStrWhatDoYouWantToDo);
        PSCreateBitmap = radio(kStrCreateNewBitmap, w, l);
        PSEditBitmap = radio(kStrEditExistingBitmap, w, l);
        PSCreateBitmap->setChecked(true);
        l->addStretch(1);
    }
    {  // create
        auto [w, l] = page(kStrWhereDoesTheNewBitmap);
        PCNewBmp = radio(kStrCreateAnEmptyBitmap, w, l);
        PCFromClipboard = radio(kStrCopyBitmapFromClipboard, w, l);
        PCFromFile = radio(kStrLoadBitmapFromFile, w, l);
        PCNewBmp->setChecked(true);
        l->addStretch(1);
    }
    {  // edit
        auto [w, l] = page(kStrWhatDoYouWantToChange);
        PEChangeSize = radio(kStrChangeTheSize, w, l);
        PEChangeFormat = radio(kStrChangeTheColorFormat, w, l);
        PEChangePalette = radio(kStrChangeThePalette, w, l);
        PEChangeSize->setChecked(true);
        l->addStretch(1);
    }
    {  // new bitmap
        auto [w, l] = page(kStrAssistNewBitmap);
        auto* form = new QFormLayout;
        EditColorMode = new QComboBox(w);
        EditBgndColor = new KoBgndColorBox(dialogs_, w);
        EditWidth1 = number(w);
        EditHeight1 = number(w);
        EditUnit = new QComboBox(w);
        StaticMaxWidth1 = new QLabel(w);
        StaticMaxHeight1 = new QLabel(w);
        auto* widthRow = new QHBoxLayout;
        widthRow->addWidget(EditWidth1);
        widthRow->addWidget(StaticMaxWidth1);
        auto* heightRow = new QHBoxLayout;
        heightRow->addWidget(EditHeight1);
        heightRow->addWidget(StaticMaxHeight1);
        form->addRow(Text(kStrAssistColorMode), EditColorMode);
        form->addRow(Text(kStrAssistBackgroundColor), EditBgndColor);
        form->addRow(Text(kStrWidthLabel), widthRow);
        form->addRow(Text(kStrHeightLabel), heightRow);
        form->addRow(Text(kStrUnit), EditUnit);
        l->addLayout(form);
        l->addStretch(1);
        connect(EditColorMode, &QComboBox::currentIndexChanged, this, [this] { EditColorModeChange(); });
        EditBgndColor->onChange = [this] { VerifyNext(); };
        connect(EditWidth1, &QLineEdit::textChanged, this, [this] { VerifyNext(); });
        connect(EditHeight1, &QLineEdit::textChanged, this, [this] { VerifyNext(); });
    }
    {  // file
        auto [w, l] = page(kStrSourceFile);
        SourceFile = new QLineEdit(w);
        SelectFile = new QPushButton("...", w);
        auto* row = new QHBoxLayout;
        row->addWidget(SourceFile, 1);
        row->addWidget(SelectFile);
        l->addLayout(row);
        InfoWidth = new QLabel(w);
        InfoHeight = new QLabel(w);
        InfoBits = new QLabel(w);
        auto* form = new QFormLayout;
        form->addRow(Text(kStrWidthLabel), InfoWidth);
        form->addRow(Text(kStrHeightLabel), InfoHeight);
        form->addRow(Text(kStrBitsPerPixelLabel), InfoBits);
        l->addLayout(form);
        l->addStretch(1);
        connect(SelectFile, &QPushButton::clicked, this, [this] { SelectFileClick(); });
        connect(SourceFile, &QLineEdit::textChanged, this, [this] {
            // The file is checked, and so loaded, only once the text names an existing regular
            // file, so typing a path does not try to load each partial name.
            if (CurrentPage() == kPageFile && Kovra::IsRegularFile(FieldText(SourceFile))) VerifyNext();
        });
    }
    {  // size
        auto [w, l] = page(kStrSize);
        SEResample = radio(kStrAntiAliasChoice, w, l);
        SESize = radio(kStrStretchShortenChoice, w, l);
        SECutPaste = radio(kStrTrimAddChoice, w, l);
        EditWidth2 = number(w);
        EditHeight2 = number(w);
        StaticMaxWidth2 = new QLabel(w);
        StaticMaxHeight2 = new QLabel(w);
        auto* widthRow = new QHBoxLayout;
        widthRow->addWidget(EditWidth2);
        widthRow->addWidget(StaticMaxWidth2);
        auto* heightRow = new QHBoxLayout;
        heightRow->addWidget(EditHeight2);
        heightRow->addWidget(StaticMaxHeight2);
        auto* form = new QFormLayout;
        form->addRow(Text(kStrWidthLabel), widthRow);
        form->addRow(Text(kStrHeightLabel), heightRow);
        l->addLayout(form);
        AspectRatio = new QCheckBox(Text(kStrAssistKeepAspect), w);
        l->addWidget(AspectRatio);
        l->addStretch(1);
        connect(EditWidth2, &QLineEdit::textChanged, this, [this] { EditWidth2Change(); });
        connect(EditHeight2, &QLineEdit::textChanged, this, [this] { EditHeight2Change(); });
    }
    {  // format
        auto [w, l] = page(kStrColorFormat);
        DFMono = radio(kStrMonochrome, w, l);
        DFColor = radio(kStrColor, w, l);
        auto* group = new QGroupBox(Text(kStrAssistDitherMethod), w);
        auto* inner = new QVBoxLayout(group);
        DFDitherDiffusion = radio(kStrAssistDitherDiffusion, group, inner);
        DFDitherOrdered = radio(kStrAssistDitherOrdered, group, inner);
        DFDitherNone = radio(kStrAssistDitherNone, group, inner);
        l->addWidget(group);
        l->addStretch(1);
    }
    {  // palette
        auto [w, l] = page(kStrAssistPalette);
        RadioButton6 = radio(kStrTerminalPaletteVELTRA750, w, l);
        RadioButton7 = radio(kStrPaletteOfAnImageFile, w, l);
        RadioButton8 = radio(kStrKOVRAPalette, w, l);
        RadioButton6->setChecked(true);
        l->addStretch(1);
    }
    {  // finish
        auto [w, l] = page(kStrTheBitmapIsReadyPress);
        Preview = new QLabel(w);
        Preview->setAlignment(Qt::AlignCenter);
        Preview->setMinimumSize(160, 120);
        l->addWidget(Preview, 1);
    }
}

// A null image, or one without a bitmap, leaves the list as it is; the model then starts from the
// list's current bitmap, or from none when the list is empty.
void TExpertCreate::SetWizardBitmap(const KoImage* image) {
    if (image != nullptr && image->HasBitmap()) {
        BusyCursor busy;
        bitmaps_.Set(*image);
    }
    model_.SetStart(bitmaps_.Empty() ? nullptr : &bitmaps_.Current());
}

const KoImage* TExpertCreate::GetWizardBitmap() const {
    return bitmaps_.Empty() ? nullptr : &bitmaps_.Current();
}

void TExpertCreate::SelectPageBitmap(int index) {
    if (bitmaps_.Empty() || index < 0) return;
    BusyCursor busy;
    // The target page index is used as the position in the bitmap list: a higher one moves forward
    // to it, and any other moves back to it.
    if (static_cast<size_t>(index) > bitmaps_.CurrentIndex())
        bitmaps_.Forward(static_cast<size_t>(index));
    else
        bitmaps_.Back(static_cast<size_t>(index));
}

int TExpertCreate::CurrentPage() const {
    return pages_->currentIndex();
}

void TExpertCreate::showEvent(QShowEvent* event) {
    // FormShow runs only on the first show, so showing the dialog again keeps the user's input.
    if (!shown_) FormShow();
    QDialog::showEvent(event);
}

std::optional<KoImage> TExpertCreate::Clipboard() const {
    return ClipboardBitmap(dialogs_);
}

void TExpertCreate::FormShow() {
    shown_ = true;
    model_.Show();
    // Edit is offered only with a starting bitmap, and is then preselected over Create.
    PSEditBitmap->setEnabled(!bitmaps_.Empty());
    if (!bitmaps_.Empty()) PSEditBitmap->setChecked(true);
    // The clipboard choice needs a clipboard hook, and that hook must return a picture at the
    // moment of the first show.
    PCFromClipboard->setEnabled(dialogs_.clipboardImage && dialogs_.clipboardImage().has_value());

    // Signals are blocked while the modes are refilled so EditColorModeChange does not run for
    // each item; the last mode ends up selected.
    EditColorMode->blockSignals(true);
    EditColorMode->clear();
    for (int id : model_.Modes())
        EditColorMode->addItem(Text(id));
    EditColorMode->setCurrentIndex(EditColorMode->count() - 1);
    EditColorMode->blockSignals(false);
    EditBgndColor->SetColor(model_.background);
    EditUnit->clear();
    EditUnit->addItem(Text(kStrPixel));
    EditUnit->setCurrentIndex(0);
    EditUnit->setEnabled(false);

    const int32_t width = model_.width, height = model_.height;
    EditWidth1->setText(QString::number(width));
    EditWidth2->setText(QString::number(width));
    EditHeight1->setText(QString::number(height));
    EditHeight2->setText(QString::number(height));
    // Range hints read "1..." followed by the model's maximum; a maximum width of 4096 would show
    // 1...4096.
    const QString maxWidth = "1..." + QString::number(model_.maxWidth);
    const QString maxHeight = "1..." + QString::number(model_.maxHeight);
    StaticMaxWidth1->setText(maxWidth);
    StaticMaxWidth2->setText(maxWidth);
    StaticMaxHeight1->setText(maxHeight);
    StaticMaxHeight2->setText(maxHeight);

    SEResample->setChecked(true);
    AspectRatio->setChecked(true);
    DFDitherDiffusion->setChecked(true);
    DFMono->setEnabled(true);
    // A picture of more than 1 bit per pixel defaults to Color; at 1 bit only Monochrome can be
    // chosen.
    if (model_.bits > 1) {
        DFColor->setEnabled(true);
        DFColor->setChecked(true);
    } else {
        DFMono->setChecked(true);
        DFColor->setEnabled(false);
    }
    ShowPage(kPageIntro);
}

void TExpertCreate::ShowPage(int page) {
    pages_->setCurrentIndex(page);
    back_->setEnabled(model_.BackPage(page) >= 0);
    next_->setText(Text(model_.LastPage(page) ? kStrFinish : kStrNext));
    if (page == kPageFinish) {
        const KoImage* bitmap = GetWizardBitmap();
        // The finish preview scales the current bitmap into the label with its aspect kept; no
        // bitmap, or a failed conversion, clears it.
        const QImage picture = bitmap ? ToQImage(*bitmap) : QImage();
        Preview->setPixmap(picture.isNull()
                               ? QPixmap()
                               : QPixmap::fromImage(picture.scaled(Preview->size(), Qt::KeepAspectRatio,
                                                                   Qt::SmoothTransformation)));
    }
    VerifyNext();
}

void TExpertCreate::VerifyNext() {
    if (!shown_) return;
    // CheckPage has side effects: on the create page it reads the clipboard and on the file page
    // it loads the file, so each call here repeats that work.
    next_->setEnabled(CheckPage(CurrentPage()));
    next_->setText(Text(model_.LastPage(CurrentPage()) ? kStrFinish : kStrNext));
}

bool TExpertCreate::CheckPage(int page) {
    switch (page) {
        case kPageStart:
            // Always passes; the model only records which choice is checked.
            model_.StartCheck(PSCreateBitmap->isChecked() ? KoStartChoice::kCreate
                              : PSEditBitmap->isChecked() ? KoStartChoice::kEdit
                                                          : KoStartChoice::kNone);
            return true;
        case kPageCreate: {
            KoCreateChoice choice = KoCreateChoice::kNone;
            std::optional<KoImage> pasted;
            if (PCNewBmp->isChecked()) {
                choice = KoCreateChoice::kNew;
            } else if (PCFromClipboard->isChecked()) {
                choice = KoCreateChoice::kClipboard;
                BusyCursor busy;
                pasted = Clipboard();
            } else if (PCFromFile->isChecked()) {
                choice = KoCreateChoice::kFile;
            }
            model_.CreateCheck(choice, pasted ? &*pasted : nullptr);
            // When the pasted picture's size fails the model's range check, the size page's fields
            // take the model's width and height.
            if (pasted && !model_.RangeOk(model_.width, model_.height)) {
                EditWidth2->setText(QString::number(model_.width));
                EditHeight2->setText(QString::number(model_.height));
            }
            return true;
        }
        case kPageEdit:
            model_.EditCheck(PEChangeSize->isChecked()      ? KoEditChoice::kSize
                             : PEChangeFormat->isChecked()  ? KoEditChoice::kFormat
                             : PEChangePalette->isChecked() ? KoEditChoice::kPalette
                                                            : KoEditChoice::kNone);
            return true;
        case kPageNewBitmap:
            return model_.NewBitmapCheck(FieldText(EditWidth1), FieldText(EditHeight1),
                                         EditColorMode->currentIndex(), EditBgndColor->Color());
        case kPageFile: {
            KoImage loaded;
            const std::string file = FieldText(SourceFile);
            // An empty name or a file that fails to load blanks the information with dashes and
            // disables Next.
            if (file.empty() || !LoadBitmapImage(KoResolvePath(file), loaded)) {
                InfoWidth->setText("---");
                InfoHeight->setText("---");
                InfoBits->setText("---");
                return false;
            }
            model_.TakePicture(loaded);
            InfoWidth->setText(QString::number(model_.width));
            InfoHeight->setText(QString::number(model_.height));
            InfoBits->setText(QString::number(model_.bits));
            if (!model_.RangeOk(model_.width, model_.height)) {
                EditWidth2->setText(QString::number(model_.width));
                EditHeight2->setText(QString::number(model_.height));
            }
            // The loaded picture is the page's bitmap, which Next takes on.
            if (bitmaps_.Empty())
                bitmaps_.Set(loaded);
            else
                bitmaps_.Current() = std::move(loaded);
            return true;
        }
        case kPageSize:
            return model_.SizeCheck(FieldText(EditWidth2), FieldText(EditHeight2));
        default:
            return true;
    }
}

void TExpertCreate::NextClick() {
    const int page = CurrentPage();
    // The page is checked again in case its input changed since the last VerifyNext; a failing
    // page only disables Next.
    if (!CheckPage(page)) {
        next_->setEnabled(false);
        return;
    }
    const int target = model_.NextPage(page);
    // With no next page the wizard closes as accepted, and LeavePage is not run for the last page.
    if (target < 0) {
        accept();
        return;
    }
    // The list moves to the target page's entry first, so LeavePage applies the left page's change
    // to the entry the target shows; Back only moves the list.
    SelectPageBitmap(target);
    LeavePage(page);
    ShowPage(target);
}

void TExpertCreate::BackClick() {
    const int target = model_.BackPage(CurrentPage());
    // Back runs neither LeavePage nor CheckPage for the page it leaves; a negative target means
    // there is no earlier page.
    if (target < 0) return;
    SelectPageBitmap(target);
    ShowPage(target);
}

void TExpertCreate::LeavePage(int page) {
    // Without a bitmap to start from, the pages that make one start a list.
    if (bitmaps_.Empty()) bitmaps_.Set(KoImage());
    KoImage& bitmap = bitmaps_.Current();
    switch (page) {
        case kPageCreate:
            // The clipboard is read again instead of reusing CheckPage's picture, so its content
            // at the moment of Next is kept; an empty clipboard leaves the bitmap unchanged.
            if (PCFromClipboard->isChecked()) {
                BusyCursor busy;
                if (std::optional<KoImage> pasted = Clipboard()) bitmap = std::move(*pasted);
            }
            break;
        case kPageNewBitmap: {
            BusyCursor busy;
            model_.MakeNewBitmap(bitmap);
            break;
        }
        case kPageSize: {
            BusyCursor busy;
            // Anything other than Trim/Add or Stretch, even no radio checked, falls back to
            // anti-aliased resampling.
            const KoSizeMode mode = SECutPaste->isChecked() ? KoSizeMode::kTrimAdd
                                    : SESize->isChecked()   ? KoSizeMode::kStretch
                                                            : KoSizeMode::kAntiAlias;
            ApplySize(bitmap, mode, model_.width, model_.height, model_.background);
            break;
        }
        case kPageFormat: {
            BusyCursor busy;
            // Dithering defaults to Floyd-Steinberg unless None or Ordered is checked; with
            // neither Mono nor Color checked, the format is left alone.
            const int dither = DFDitherNone->isChecked()      ? kDitherNone
                               : DFDitherOrdered->isChecked() ? kDitherOrdered
                                                              : kDitherFloydSteinberg;
            if (DFMono->isChecked())
                ApplyFormat(bitmap, true, dither);
            else if (DFColor->isChecked())
                ApplyFormat(bitmap, false, dither);
            break;
        }
        default:
            break;
    }
}

void TExpertCreate::EditColorModeChange() {
    // Colour mode 0 forces a white background and locks the colour box; any other mode unlocks it.
    if (EditColorMode->currentIndex() == 0) {
        EditBgndColor->SetColor(kWhite);
        EditBgndColor->setEnabled(false);
    } else {
        EditBgndColor->setEnabled(true);
    }
    VerifyNext();
}

void TExpertCreate::EditWidth2Change() {
    if (CurrentPage() != kPageSize) return;
    VerifyNext();
    if (!AspectRatio->isChecked() || bitmaps_.Empty()) return;
    const KoImage& bitmap = bitmaps_.Current();
    // Clearing the box makes the other field's handler stop right after VerifyNext, so the two
    // handlers do not keep setting each other.
    AspectRatio->setChecked(false);
    // A 200 by 100 bitmap with a width of 50 gives a height of MulDiv(50, 100, 200) = 25.
    EditHeight2->setText(QString::number(MulDiv(model_.width, bitmap.Height(), bitmap.Width())));
    AspectRatio->setChecked(true);
}

void TExpertCreate::EditHeight2Change() {
    if (CurrentPage() != kPageSize) return;
    VerifyNext();
    if (!AspectRatio->isChecked() || bitmaps_.Empty()) return;
    const KoImage& bitmap = bitmaps_.Current();
    AspectRatio->setChecked(false);
    // A 200 by 100 bitmap with a height of 25 gives a width of MulDiv(25, 200, 100) = 50.
    EditWidth2->setText(QString::number(MulDiv(model_.height, bitmap.Width(), bitmap.Height())));
    AspectRatio->setChecked(true);
}

void TExpertCreate::SelectFileClick() {
    if (!dialogs_.chooseImageFile) return;
    // Cancel leaves the field unchanged; a chosen name goes through the same textChanged check as
    // typing.
    if (const std::optional<std::string> file = dialogs_.chooseImageFile(this))
        SourceFile->setText(QString::fromStdString(*file));
}

}  // namespace KoBmpEdt
