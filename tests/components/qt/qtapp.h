// One offscreen QApplication for a test program, and the answering of modal
// message boxes from a timer. Include it in one source file of a program.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <functional>

// Qt's font set-up keeps fontconfig caches for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace kotest {

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "kotest";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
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
