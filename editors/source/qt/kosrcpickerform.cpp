/*
 * Builds a fixed-size grey dialog from PickerLayout(family), placing each face element as a child
 * widget at its own position. Keys and LEDs become buttons that carry the element's tag and kind
 * as dynamic properties. A click hands the tag to the KoPicker, which holds the key and LED names,
 * and the dialog accepts when the picker answers true. Element finds buttons by those properties,
 * and PickKeyName and PickLedName show a form modally and read the name afterwards.
 */
#include "editors/source/qt/kosrcpickerform.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace KoSrcEdt {

namespace {

// These names are set on each button in the constructor and matched in Element, so both places
// must use the same pair.
constexpr const char* kTagProperty = "koTag";
constexpr const char* kKindProperty = "koKind";

// The pictures of the keys that show one.
QString KeyCaption(const std::string& caption) {
    static const std::pair<const char*, const char*> kPictures[] = {
        {"Enter", "\u21B5"}, {"Up", "\u25B2"},  {"Down", "\u25BC"}, {"Left", "\u25C0"},
        {"Right", "\u25B6"}, {"Top", "\u21E4"}, {"Bot", "\u21E5"},  {"Info", "i"},
    };
    for (const auto& [name, picture] : kPictures) {
        if (caption == name) return QString::fromUtf8(picture);
    }
    return QString::fromStdString(caption);
}

}  // namespace

TPickerForm::TPickerForm(KoFamily family, std::string key, std::string led, QWidget* parent)
    : QDialog(parent), picker_(family, std::move(key), std::move(led)) {
    const KoFaceLayout face = PickerLayout(family);
    // The object name takes the caption text after its first space; a caption "A B" gives
    // "TFormLayoutB". Without a space, find answers npos, npos + 1 wraps to 0, and the whole
    // caption is used.
    setObjectName(QString::fromStdString("TFormLayout" + face.caption.substr(face.caption.find(' ') + 1)));
    setWindowTitle(QString::fromStdString(face.caption));
    if (face.toolWindow) setWindowFlag(Qt::Tool);
    setFixedSize(face.width, face.height);
    // The form shows a forbidden cursor and only the buttons show a pointing hand, so only keys
    // and LEDs look clickable.
    setCursor(Qt::ForbiddenCursor);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    for (const KoFaceElement& e : face.elements) {
        QWidget* widget = nullptr;
        switch (e.kind) {
            case KoFaceKind::Frame: {
                auto* frame = new QFrame(this);
                frame->setStyleSheet("background: #D8D8D8; border: 2px outset #F0F0F0;");
                widget = frame;
                break;
            }
            case KoFaceKind::Display: {
                auto* display = new QFrame(this);
                display->setStyleSheet("background: #008080; border: 1px inset #404040;");
                widget = display;
                break;
            }
            case KoFaceKind::Key:
            case KoFaceKind::GreenLed:
            case KoFaceKind::RedLed: {
                auto* button = new QPushButton(this);
                if (e.kind == KoFaceKind::Key) {
                    button->setText(KeyCaption(e.caption));
                    button->setStyleSheet(
                        "QPushButton { background: #D4D4D4; border: 2px outset #F4F4F4; border-radius: 3px; }"
                        "QPushButton:pressed { border-style: inset; }");
                } else {
                    // The radius is half the smaller side, which makes a square LED round; a 10 by
                    // 10 LED gets a 5px radius.
                    const char* colour = e.kind == KoFaceKind::GreenLed ? "#00C000" : "#E00000";
                    button->setStyleSheet(QString("QPushButton { background: %1; border: 1px solid #303030; "
                                                  "border-radius: %2px; }")
                                              .arg(colour)
                                              .arg(std::min(e.width, e.height) / 2));
                }
                button->setFocusPolicy(Qt::NoFocus);
                button->setCursor(Qt::PointingHandCursor);
                button->setProperty(kTagProperty, e.tag);
                button->setProperty(kKindProperty, static_cast<int>(e.kind));
                const int tag = e.tag;
                // The tag is captured by value, so each button reports its own element's tag.
                connect(button, &QPushButton::clicked, this, [this, tag] { KeyClick(tag); });
                widget = button;
                break;
            }
            case KoFaceKind::Legend: {
                auto* label = new QLabel(QString::fromStdString(e.caption), this);
                label->setAlignment(Qt::AlignCenter);
                label->setStyleSheet("color: #E0C000; font-size: 9px;");
                widget = label;
                break;
            }
            case KoFaceKind::Logo:
            case KoFaceKind::Label: {
                auto* label = new QLabel(QString::fromStdString(e.caption), this);
                label->setStyleSheet(e.kind == KoFaceKind::Logo ? "color: #000060; font-weight: bold;"
                                                                : "color: #202020;");
                widget = label;
                break;
            }
        }
        // Positions and sizes come straight from the face layout; no layout manager moves them.
        widget->setGeometry(e.x, e.y, e.width, e.height);
    }
    // Centred on the primary screen's available area; with no primary screen, the default
    // placement stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// A button must match both the tag and the kind. The stable sort by x makes nth count from the
// left, and buttons at equal x keep the findChildren order. An nth out of range answers null.
QAbstractButton* TPickerForm::Element(KoFaceKind kind, int tag, int nth) const {
    std::vector<QAbstractButton*> found;
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->property(kTagProperty).toInt() == tag &&
            button->property(kKindProperty).toInt() == static_cast<int>(kind))
            found.push_back(button);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const QAbstractButton* a, const QAbstractButton* b) { return a->x() < b->x(); });
    return nth >= 0 && nth < static_cast<int>(found.size()) ? found[static_cast<size_t>(nth)] : nullptr;
}

void TPickerForm::KeyClick(int tag) {
    // On false the form stays open for another click.
    if (picker_.Click(tag)) accept();
}

std::string PickKeyName(KoFamily family, const std::string& preset, QWidget* parent) {
    // With KoFamily::None nothing is shown and the preset comes back unchanged.
    if (family == KoFamily::None) return preset;
    TPickerForm form(family, preset, "", parent);
    // The result of exec is ignored. The name is read whether the form was accepted or closed, so
    // a close without a pick gives back the preset.
    form.exec();
    return form.KeyName();
}

std::string PickLedName(KoFamily family, const std::string& preset, QWidget* parent) {
    if (family == KoFamily::None) return preset;
    TPickerForm form(family, "", preset, parent);
    form.exec();
    return form.LedName();
}

}  // namespace KoSrcEdt
