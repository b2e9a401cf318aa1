/*
 * Installs a resource message handler that shows each message in a modal QMessageBox over the main
 * window. The handler holds the window through a QPointer, so once the window is destroyed the box
 * gets no parent and takes the application title. A caption callback may rename each button by its
 * answer; an empty caption keeps the standard text. Any exception is shown as an error and answers
 * Cancel.
 */
#include "editors/common/qt/koeditormsgbox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <memory>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "components/qt/koqtui.h"

int EditorMessageBox(QWidget* mainWindow, const std::string& text, unsigned flags,
                     const KoBoxButtonTexts& buttons) {
    try {
        const QString title = mainWindow ? mainWindow->windowTitle() : Kovra::KoApplicationTitle();
        std::unique_ptr<QMessageBox> box = Kovra::KoMakeMessageBox(mainWindow, title, text, flags);
        if (buttons) {
            for (QAbstractButton* button : box->buttons()) {
                // The callback is asked once per button, with that button's answer code.
                const std::string caption = buttons(Kovra::KoMessageBoxAnswer(box->standardButton(button)));
                if (!caption.empty()) button->setText(KoToQString(caption));
            }
        }
        box->exec();
        return Kovra::KoMessageBoxAnswer(box->standardButton(box->clickedButton()));
    } catch (const std::exception& e) {
        Kovra::KoShowError(e.what());
    } catch (...) {
        Kovra::KoShowError("Unknown error");
    }
    return Kovra::kIdCancel;
}

void KoInstallEditorMessageBox(QWidget* mainWindow, KoBoxButtonTexts buttons) {
    QPointer<QWidget> window(mainWindow);
    Kovra::ResSetMessageHandler(
        [window, buttons = std::move(buttons)](const std::string& text, unsigned flags) {
            return EditorMessageBox(window.data(), text, flags, buttons);
        });
}
