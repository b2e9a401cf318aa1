// One QApplication for a test program (offscreen unless asked otherwise), and
// the answering of modal message boxes from a timer. Include it in one source
// file of a program.
#pragma once

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// Qt's font set-up keeps fontconfig caches, and on an X display its D-Bus
// connection, for the life of the process. SANE's test backend, which the
// scanner tests read, cancels its reader thread when the last bytes of a
// frame are read, at times before the reader has freed its picture; the
// tests keep the backend loaded so that its name shows
// (tests/editors/bitmap/qt/bmpqttest.h).
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libsane-test.so\n";
}

namespace kotest {

// A test program started without a test run's name (ctest gives one, see
// tests/testrun.cmake) takes its own, so that its fake environment and the
// editors it starts never meet the user's.
inline const bool kTestRunNamed = [] {
    const std::string own = "kotest-" + std::to_string(getpid());
    return setenv("KOVRA_TEST_RUN", own.c_str(), /*overwrite*/ 0) == 0;
}();

// A settings folder of this test program alone, removed when it ends: test
// programs run side by side, and one must not clear or change the settings
// another has just written.
inline void UsePrivateSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kotest-settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    static const std::string folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    const QString path = QString::fromStdString(folder);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

// The program's QApplication on `platform` (the first call decides).
inline QApplication& QtAppOn(const char* platform) {
    static int argc = 1;
    static char name[] = "kotest";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [platform] {
        setenv("QT_QPA_PLATFORM", platform, 1);
        auto* created = new QApplication(argc, argv);
        UsePrivateSettings();
        return created;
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
