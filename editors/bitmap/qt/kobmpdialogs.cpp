/*
 * Builds the open dialog with its picture preview and the Save As dialog on Qt's own QFileDialog,
 * labelled from the editor's string table. File names cross as std::string bytes in the file
 * system's local encoding. SaveFormats lists the bitmap depths followed by the other picture
 * formats, and DefaultBmpDialogs bundles both dialogs with print, page setup and the clipboard
 * check.
 */
#include "editors/bitmap/qt/kobmpdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpclipboard.h"
#include "editors/bitmap/qt/kobmpqimage.h"

namespace KoBmpEdt {

namespace {

QString Text(int id) {
    return KoToQString(BitmapText(id));
}

// A text where the widget shows "&" as it is: without its key mark.
QString Unmarked(int id) {
    // Every "&" is removed, not just one.
    QString text = Text(id);
    text.remove(QLatin1Char('&'));
    return text;
}

QString FileName(const std::string& name) {
    // Decodes the bytes from the local 8-bit file-name encoding; Bytes below encodes back the same
    // way.
    return QFile::decodeName(QByteArray::fromStdString(name));
}

std::string Bytes(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// The open dialog's preview and file information beside Qt's list.
class KoPicturePreview : public QWidget {
public:
    explicit KoPicturePreview(QWidget* parent) : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        auto* previewBox = new QGroupBox(Unmarked(kStrPreview), this);
        auto* previewLayout = new QVBoxLayout(previewBox);
        picture_ = new QLabel(previewBox);
        picture_->setFixedSize(160, 160);
        picture_->setAlignment(Qt::AlignCenter);
        previewLayout->addWidget(picture_);
        layout->addWidget(previewBox);
        auto* infoBox = new QGroupBox(Text(kStrFileInformation), this);
        auto* form = new QFormLayout(infoBox);
        // One value label per id, in this order; the values array in Show must keep the same
        // order.
        for (int id : {kStrFormat, kStrName, kStrWidth, kStrHeight, kStrBitsPerPixel, kStrSizeOnDisk,
                       kStrXResolutionDPI, kStrYResolutionDPI}) {
            auto* value = new QLabel(infoBox);
            values_.push_back(value);
            form->addRow(Text(id), value);
        }
        layout->addWidget(infoBox);
        layout->addStretch();
    }

    void Show(const QString& path) {
        // Cleared first, so a folder or an unreadable file leaves no values from the previous
        // selection.
        for (QLabel* value : values_)
            value->clear();
        picture_->clear();
        const QFileInfo file(path);
        if (!file.isFile()) return;
        KoImage image;
        KoImageFileInfo info;
        if (!LoadPictureFile(Bytes(path), image, info)) {
            picture_->setText(Text(kMsgUnableToReadFileInformation));
            return;
        }
        const QImage shown = ToQImage(image);
        picture_->setPixmap(QPixmap::fromImage(shown.scaled(picture_->size(), Qt::KeepAspectRatio)));
        // The format comes from Qt's reader and may be empty for a file that LoadPictureFile reads
        // but Qt does not.
        QImageReader reader(path);
        const QString values[] = {QString::fromLatin1(reader.format()).toUpper(),
                                  file.fileName(),
                                  QString::number(image.Width()),
                                  QString::number(image.Height()),
                                  QString::number(image.Bits()),
                                  QString::number(file.size()),
                                  QString::number(image.XDpi()),
                                  QString::number(image.YDpi())};
        for (size_t i = 0; i < values_.size(); ++i)
            values_[i]->setText(values[i]);
    }

private:
    QLabel* picture_;
    std::vector<QLabel*> values_;
};

std::optional<std::string> ChooseOpenName(QWidget* parent) {
    QFileDialog dialog(parent, Text(kStrOpenFile));
    // Qt's own dialog, so that the preview can stand beside its list.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, Unmarked(kStrLookIn));
    dialog.setLabelText(QFileDialog::Accept, Text(kStrOpen));
    dialog.setLabelText(QFileDialog::FileName, Text(kStrFilename));
    dialog.setLabelText(QFileDialog::FileType, Unmarked(kStrFilesOfType));
    QStringList filters{QStringLiteral("Bitmap (*.bmp)")};
    QString all = QStringLiteral("*.bmp");
    for (const KoPictureFormat& f : PictureFormats()) {
        filters << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(f.text), QString::fromLatin1(f.pattern));
        all += QStringLiteral(" ") + QString::fromLatin1(f.pattern);
    }
    // Prepended, so it is the first and default filter. With one extra format "*.png" it reads
    // "All pictures (*.bmp *.png)".
    filters.prepend(QStringLiteral("All pictures (%1)").arg(all));
    filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    // The preview is added only when the dialog's layout is a grid; it goes in a new column
    // spanning all rows.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        auto* preview = new KoPicturePreview(&dialog);
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
        QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                         [preview](const QString& path) { preview->Show(path); });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return Bytes(dialog.selectedFiles().front());
}

std::optional<KoSaveChoice> ChooseSaveName(QWidget* parent, const std::vector<KoSaveFormat>& formats,
                                           const std::string& start) {
    QFileDialog dialog(parent, Text(kStrSaveAs));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::LookIn, Unmarked(kStrSaveIn));
    dialog.setLabelText(QFileDialog::Accept, Text(kStrSave));
    dialog.setLabelText(QFileDialog::FileName, Text(kStrName));
    dialog.setLabelText(QFileDialog::FileType, Unmarked(kStrFilesOfType));
    QStringList filters;
    for (const KoSaveFormat& f : formats)
        filters << QStringLiteral("%1 (%2)").arg(KoToQString(f.text), KoToQString(f.pattern));
    dialog.setNameFilters(filters);
    if (!start.empty()) dialog.selectFile(FileName(start));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The chosen filter is found by its text in a list built from formats, so its index is the
    // format's index; if it is not found, the first format is used.
    const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    const KoSaveFormat& format = formats.at(chosen < 0 ? 0 : static_cast<size_t>(chosen));
    KoSaveChoice choice;
    choice.name = Bytes(dialog.selectedFiles().front());
    // A name without an extension gets the format's first one.
    if (QFileInfo(FileName(choice.name)).suffix().isEmpty()) {
        // The first pattern's extension, without the "*". For "*.bmp", find returns npos and the
        // substring runs to the end, giving ".bmp"; for "*.jpg *.jpeg" it gives ".jpg".
        const std::string ext = format.pattern.substr(1, format.pattern.find(' ') - 1);
        choice.name += ext;
    }
    choice.format = format.code;
    choice.bits = format.bits;
    return choice;
}

}  // namespace

std::vector<KoSaveFormat> SaveFormats(bool launcher, int bitsPerPixel) {
    const KoSaveFormat mono{71, 1, "Bitmap, 1 bit", "*.bmp"};
    const KoSaveFormat eight{73, 8, "Bitmap, 8 bits", "*.bmp"};
    // The launcher gets only the 1-bit and 8-bit bitmaps. A 1-bit image gets the 1-bit one alone;
    // any other depth gets 8 bits first.
    if (launcher) return bitsPerPixel == 1 ? std::vector<KoSaveFormat>{mono} : std::vector{eight, mono};
    std::vector<KoSaveFormat> formats{{6, 0, "Bitmap", "*.bmp"},
                                      mono,
                                      {6, 4, "Bitmap, 4 bits", "*.bmp"},
                                      eight,
                                      {6, 24, "Bitmap, 24 bits", "*.bmp"}};
    // The other picture formats follow the bitmaps, with bits 0.
    for (const KoPictureFormat& f : PictureFormats())
        formats.push_back({f.code, 0, f.text, f.pattern});
    return formats;
}

KoBmpDialogs DefaultBmpDialogs() {
    KoBmpDialogs d;
    d.chooseOpenName = ChooseOpenName;
    d.chooseSaveName = ChooseSaveName;
    d.runPrintDialog = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        // True only when the dialog is accepted.
        return dialog.exec() == QDialog::Accepted;
    };
    d.runPrinterSetup = [](QWidget* parent, QPrinter& printer) {
        QPageSetupDialog dialog(&printer, parent);
        // The page setup dialog's result is not used.
        dialog.exec();
    };
    // The print dialog always offers a PDF file.
    d.printersAvailable = [] { return true; };
    d.clipboardHasPicture = [] { return ClipboardHasPicture(); };
    return d;
}

}  // namespace KoBmpEdt
