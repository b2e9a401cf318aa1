// The dialogs of the image commands, one family each (value, angle, size,
// colour resolution, gamma, range, noise, emboss, direction): the command's
// texts, its values, and a live preview of the operation on a small copy of
// the bitmap. Values() answers what the controls hold; the command applies
// them after OK. KoImageDialogsQt is the main window's dialogs port.
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "editors/bitmap/model/koimagecommands.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace KoBmpEdt {

// The picture as a QImage (32-bit RGB).
QImage ImageToQImage(const KoImage& image);

class KoImageOpDialog : public QDialog {
public:
    // The values the controls hold now.
    KoOpValues Values() const;
    const KoImageCommand& Command() const { return command_; }
    // The preview as shown last, and how often it was made.
    const QImage& Preview() const { return preview_; }
    int PreviewCount() const { return previewCount_; }
    QPushButton* ButtonOk() const { return ok_; }
    QPushButton* ButtonCancel() const { return cancel_; }

    // The dialog of a command's family over `image`, opening with `values`;
    // null for a command without one.
    static std::unique_ptr<KoImageOpDialog> Create(const KoImageCommand& command, const KoImage& image,
                                                   const KoOpValues& values, QWidget* parent = nullptr);

protected:
    KoImageOpDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                    QWidget* parent);
    // Lays out the family's controls (built by the subclass), the preview and
    // the buttons; call at the end of the subclass's constructor.
    void Finish(QLayout* controls);
    // Writes the controls into `values`.
    virtual void Read(KoOpValues& values) const = 0;
    // Makes the preview again; the controls call it when they change.
    void UpdatePreview();
    QString Text(int id) const;
    // A spin box or a list of the command's choices that refreshes the preview.
    QSpinBox* Spin(int minimum, int maximum, int value);
    QComboBox* Choices(const std::array<int, 8>& ids, int current);
    QComboBox* List(std::initializer_list<int> ids, int current);

    const KoImageCommand& command_;
    KoOpValues start_;

private:
    KoImage small_;  // the bitmap scaled to fit the preview
    double scale_ = 1.0;
    QLabel* previewLabel_ = nullptr;
    QImage preview_;
    int previewCount_ = 0;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// One value with a range: brightness, contrast, hue, saturation, histogram
// contrast, sharpen, soften, median, posterize, mosaic, oilify.
class KoValueDialog : public KoImageOpDialog {
public:
    KoValueDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                  QWidget* parent);
    QSpinBox* Value() const { return value_; }

protected:
    void Read(KoOpValues& values) const override;

private:
    QSpinBox* value_;
};

// Rotate any angle (keep size) and shear (horizontal), with a fill colour.
class KoAngleDialog : public KoImageOpDialog {
public:
    KoAngleDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                  QWidget* parent);
    QDoubleSpinBox* Angle() const { return angle_; }
    QCheckBox* Option() const { return option_; }
    QPushButton* Fill() const { return fillButton_; }
    void SetFill(uint32_t color);

protected:
    void Read(KoOpValues& values) const override;

private:
    QDoubleSpinBox* angle_;
    QCheckBox* option_;
    QPushButton* fillButton_;
    uint32_t fill_;
};

// Stretch/Shorten and Anti-Alias: width, height, keep aspect.
class KoSizeDialog : public KoImageOpDialog {
public:
    KoSizeDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                 QWidget* parent);
    QSpinBox* Width() const { return width_; }
    QSpinBox* Height() const { return height_; }
    QCheckBox* KeepAspect() const { return aspect_; }

protected:
    void Read(KoOpValues& values) const override;

private:
    QSpinBox* width_;
    QSpinBox* height_;
    QCheckBox* aspect_;
    int32_t pictureWidth_;
    int32_t pictureHeight_;
};

// Colors: bits per pixel, dither method, palette and colour order.
class KoColorResDialog : public KoImageOpDialog {
public:
    KoColorResDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                     QWidget* parent);
    QComboBox* Bits() const { return bits_; }
    QComboBox* Dither() const { return dither_; }
    QComboBox* Palette() const { return palette_; }
    QComboBox* Order() const { return order_; }

protected:
    void Read(KoOpValues& values) const override;

private:
    void Enable();
    QComboBox* bits_;
    QComboBox* dither_;
    QComboBox* palette_;
    QComboBox* order_;
};

// Gamma correction: a value with two decimals.
class KoGammaDialog : public KoImageOpDialog {
public:
    KoGammaDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                  QWidget* parent);
    QDoubleSpinBox* Gamma() const { return gamma_; }

protected:
    void Read(KoOpValues& values) const override;

private:
    QDoubleSpinBox* gamma_;
};

// Intensity view: minimum and maximum.
class KoRangeDialog : public KoImageOpDialog {
public:
    KoRangeDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                  QWidget* parent);
    QSpinBox* Low() const { return low_; }
    QSpinBox* High() const { return high_; }

protected:
    void Read(KoOpValues& values) const override;

private:
    QSpinBox* low_;
    QSpinBox* high_;
};

// Add noise: intensity and channel.
class KoNoiseDialog : public KoImageOpDialog {
public:
    KoNoiseDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                  QWidget* parent);
    QSpinBox* Intensity() const { return value_; }
    QComboBox* Channel() const { return channel_; }

protected:
    void Read(KoOpValues& values) const override;

private:
    QSpinBox* value_;
    QComboBox* channel_;
};

// Emboss: direction and depth.
class KoEmbossDialog : public KoImageOpDialog {
public:
    KoEmbossDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                   QWidget* parent);
    QComboBox* Direction() const { return direction_; }
    QSpinBox* Depth() const { return depth_; }

protected:
    void Read(KoOpValues& values) const override;

private:
    QComboBox* direction_;
    QSpinBox* depth_;
};

// The edge and line filters: one of the filter's directions.
class KoDirectionDialog : public KoImageOpDialog {
public:
    KoDirectionDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                      QWidget* parent);
    QComboBox* Direction() const { return direction_; }

protected:
    void Read(KoOpValues& values) const override;

private:
    QComboBox* direction_;
};

// The dialogs port of the main window: the dialogs above, TDlgTrim,
// TDlgSize, the input query and the file dialogs, modal over `parent`.
class KoImageDialogsQt : public KoImageDialogs {
public:
    explicit KoImageDialogsQt(QWidget* parent) : parent_(parent) {}
    bool AskValues(const KoImageCommand& command, const KoImage& image, KoOpValues& values) override;
    bool AskTrim(int32_t& left, int32_t& top, int32_t& width, int32_t& height) override;
    bool AskSize(int32_t& width, int32_t& height) override;
    bool AskText(int captionId, int promptId, std::string& text) override;
    bool AskImageFile(std::string& path) override;
    bool AskPaletteSource(std::string& path) override;

private:
    QWidget* parent_;
};

}  // namespace KoBmpEdt
