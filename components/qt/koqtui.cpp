/*
 * Turns the message-box flags of koresource.h into a QMessageBox's buttons, icon and default
 * button, and turns the pressed button back into an answer id. QtAppUi sends the package's message
 * boxes and error display through these helpers, captioned with the application title.
 * QtScreenCursor shows the screen cursor as Qt's application override cursor and keeps at most one
 * override of its own on Qt's stack. KoQtInstall creates one cursor object and one UI object,
 * registers them and the document opener. KoQtUninstall resets the cursor and unregisters
 * everything before deleting those objects, so no registration is left pointing at a freed object.
 */
#include "components/qt/koqtui.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QUrl>
#include <optional>
#include <vector>

#include "components/kohelpfuncs.h"
#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/koqtstring.h"

namespace Kovra {

namespace {

// Only the bits under kMbButtonMask are compared; zero or an unknown value gives a lone Ok. The
// order of the list matters, because KoMakeMessageBox takes the default button as an index into
// it.
std::vector<QMessageBox::StandardButton> ButtonsOf(unsigned flags) {
    using B = QMessageBox::StandardButton;
    switch (flags & kMbButtonMask) {
        case kMbOkCancel:
            return {B::Ok, B::Cancel};
        case kMbAbortRetryIgnore:
            return {B::Abort, B::Retry, B::Ignore};
        case kMbYesNoCancel:
            return {B::Yes, B::No, B::Cancel};
        case kMbYesNo:
            return {B::Yes, B::No};
        case kMbRetryCancel:
            return {B::Retry, B::Cancel};
        default:
            return {B::Ok};
    }
}

// Only the bits under kMbIconMask count; zero or an unknown value gives no icon.
QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & kMbIconMask) {
        case kMbIconError:
            return QMessageBox::Critical;
        case kMbIconQuestion:
            return QMessageBox::Question;
        case kMbIconWarning:
            return QMessageBox::Warning;
        case kMbIconInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Cursor identifiers and their Qt shapes.
struct CursorShape {
    int id;
    Qt::CursorShape shape;
};
// SetCursor scans the whole table, so the last entry matching an id wins; an id that is not listed
// is shown as the arrow.
constexpr CursorShape kShapes[] = {
    {kCrArrow, Qt::ArrowCursor}, {-3, Qt::CrossCursor},         {-4, Qt::IBeamCursor},
    {-6, Qt::SizeBDiagCursor},   {-7, Qt::SizeVerCursor},       {-8, Qt::SizeFDiagCursor},
    {-9, Qt::SizeHorCursor},     {-10, Qt::UpArrowCursor},      {kCrHourGlass, Qt::WaitCursor},
    {-12, Qt::DragMoveCursor},   {-13, Qt::ForbiddenCursor},    {-14, Qt::SplitHCursor},
    {-15, Qt::SplitVCursor},     {-18, Qt::ForbiddenCursor},    {-19, Qt::BusyCursor},
    {-20, Qt::WhatsThisCursor},  {-21, Qt::PointingHandCursor}, {-22, Qt::SizeAllCursor},
};

// The screen cursor as Qt's application override cursor.
class QtScreenCursor : public KoScreenCursor {
public:
    int Cursor() const override { return current_; }
    // depth_ is only ever 0 or 1. The first non-default id pushes one override, and later ids
    // replace it in place. kCrDefault pops that override, which brings back whatever cursor was
    // there before it.
    void SetCursor(int id) override {
        if (id == kCrDefault) {
            for (; depth_ > 0; --depth_)
                QGuiApplication::restoreOverrideCursor();
        } else {
            Qt::CursorShape shape = Qt::ArrowCursor;
            for (const CursorShape& s : kShapes)
                if (s.id == id) shape = s.shape;
            if (depth_ == 0) {
                QGuiApplication::setOverrideCursor(QCursor(shape));
                depth_ = 1;
            } else {
                QGuiApplication::changeOverrideCursor(QCursor(shape));
            }
        }
        // The id is stored even when it is not in the table, so Cursor() returns the id that was
        // asked for, not the shape on screen.
        current_ = id;
    }

private:
    int current_ = kCrDefault;
    int depth_ = 0;
};

class QtAppUi : public KoAppUi {
public:
    int MessageBox(const std::string& text, unsigned flags) override {
        // The active window may be null, in which case the box has no parent.
        return KoShowMessageBox(QApplication::activeWindow(), KoApplicationTitle(), text, flags);
    }
    void ShowError(const std::string& text) override {
        KoShowMessageBox(QApplication::activeWindow(), KoApplicationTitle(), text, kMbOk | kMbIconError);
    }
};

// These are created at most once by KoQtInstall, kept across repeated installs, and deleted and
// cleared only by KoQtUninstall.
QtScreenCursor* gCursor = nullptr;
// An unset optional means no title was ever set; once set, the title is used even when it is
// empty.
std::optional<QString> gTitle;
QtAppUi* gUi = nullptr;

}  // namespace

std::unique_ptr<QMessageBox> KoMakeMessageBox(QWidget* parent, const QString& title, const std::string& text,
                                              unsigned flags) {
    auto box =
        std::make_unique<QMessageBox>(IconOf(flags), title, KoToQString(text), QMessageBox::NoButton, parent);
    const std::vector<QMessageBox::StandardButton> buttons = ButtonsOf(flags);
    for (QMessageBox::StandardButton b : buttons)
        box->addButton(b);
    // The bits under kMbDefaultMask, shifted down by 8, give an index into the button list. For
    // example, 2 << 8 selects Cancel with kMbYesNoCancel. With kMbYesNo there is no index 2, so
    // the first button, Yes, becomes the default.
    const size_t def = (flags & kMbDefaultMask) >> 8;
    box->setDefaultButton(buttons[def < buttons.size() ? def : 0]);
    return box;
}

int KoMessageBoxAnswer(QMessageBox::StandardButton button) {
    // Any button not listed, NoButton included, answers kIdCancel.
    switch (button) {
        case QMessageBox::Ok:
            return kIdOk;
        case QMessageBox::Abort:
            return kIdAbort;
        case QMessageBox::Retry:
            return kIdRetry;
        case QMessageBox::Ignore:
            return kIdIgnore;
        case QMessageBox::Yes:
            return kIdYes;
        case QMessageBox::No:
            return kIdNo;
        default:
            return kIdCancel;
    }
}

int KoShowMessageBox(QWidget* parent, const QString& title, const std::string& text, unsigned flags) {
    std::unique_ptr<QMessageBox> box = KoMakeMessageBox(parent, title, text, flags);
    box->exec();
    // When the box closes without a click, clickedButton is null, standardButton gives NoButton,
    // and the answer is kIdCancel.
    return KoMessageBoxAnswer(box->standardButton(box->clickedButton()));
}

QString KoApplicationTitle() {
    return gTitle ? *gTitle : QGuiApplication::applicationDisplayName();
}

QString KoApplicationTitleOr(const QString& fallback) {
    return gTitle ? *gTitle : fallback;
}

void KoSetApplicationTitle(const QString& title) {
    gTitle = title;
}

void KoQtInstall() {
    // Objects are created only when they are absent, so a second install registers the same
    // objects again.
    if (!gCursor) gCursor = new QtScreenCursor;
    if (!gUi) gUi = new QtAppUi;
    KoSetScreenCursor(gCursor);
    KoSetAppUi(gUi);
    KoSetDocumentOpener(KoQtOpenDocument);
}

void KoQtUninstall() {
    // The cursor is reset first so that any override it pushed is popped while Qt still exists.
    // Everything is unregistered before the delete, so nothing can reach the freed objects.
    if (gCursor) gCursor->SetCursor(kCrDefault);
    KoSetScreenCursor(nullptr);
    KoSetAppUi(nullptr);
    KoSetDocumentOpener(nullptr);
    delete gCursor;
    delete gUi;
    gCursor = nullptr;
    gUi = nullptr;
}

bool KoQtOpenDocument(const std::string& document, const std::string& /*directory*/) {
    // The path is decoded with the local 8-bit encoding. The directory argument is ignored.
    const QString path = QString::fromLocal8Bit(document.c_str());
    // A missing path or a directory returns false without asking the desktop.
    if (!QFileInfo(path).isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace Kovra
