// One QApplication for a test program (offscreen unless asked otherwise), and
// the answering of modal message boxes from a timer. Include it in one source
// file of a program.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>

// Qt's font set-up keeps fontconfig caches, and on an X display its D-Bus
// connection, for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace kotest {

// The program's QApplication on `platform` (the first call decides).
inline QApplication& QtAppOn(const char* platform) {
    static int argc = 1;
    static char name[] = "kotest";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [platform] {
        setenv("QT_QPA_PLATFORM", platform, 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

inline QApplication& QtApp() {
    return QtAppOn("offscreen");
}

// Runs `answer` on the next modal message box that opens; it must close it.
inline void AnswerNextBox(std::function<void(QMessageBox*)> answer) {
    auto* timer = new QTimer(&QtApp());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(box);
        }
    });
    timer->start();
}

// Presses the box's button `button`.
inline void PressOnNextBox(QMessageBox::StandardButton button, QString* title = nullptr,
                           QString* text = nullptr) {
    AnswerNextBox([=](QMessageBox* box) {
        if (title) *title = box->windowTitle();
        if (text) *text = box->text();
        box->button(button)->click();
    });
}

}  // namespace kotest
