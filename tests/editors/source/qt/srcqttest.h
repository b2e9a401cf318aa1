// What the source editor's window tests share: the offscreen application
// with private settings and the editor's texts, message boxes answered in
// place of a user, and the answering of the next modal dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QStandardPaths>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/source/model/kosrcstrings.h"

namespace srcqttest {

// Settings in the test folder, and the editor's texts.
inline void PrepareApplication() {
    QStandardPaths::setTestModeEnabled(true);
    Kovra::ResSetStringTable(KoSrcEdt::SourceStringTable());
}

// Records every box shown while it lives, answering from `answers` in turn
// (the last one again when they run out).
class BoxCapture {
public:
    explicit BoxCapture(std::vector<int> answers) : answers_(std::move(answers)) {
        old_ = Kovra::ResSetMessageHandler([this](const std::string& text, unsigned) {
            texts.push_back(text);
            const size_t i = texts.size() - 1;
            return i < answers_.size() ? answers_[i] : answers_.back();
        });
    }
    ~BoxCapture() { Kovra::ResSetMessageHandler(old_); }
    BoxCapture(const BoxCapture&) = delete;
    BoxCapture& operator=(const BoxCapture&) = delete;
    std::vector<std::string> texts;

private:
    std::vector<int> answers_;
    Kovra::KoMessageHandler old_;
};

// Runs `answer` on the next modal dialog that opens; it must close it.
inline void AnswerNextDialog(std::function<void(QDialog*)> answer) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

}  // namespace srcqttest
