// What the shell's window tests share: a private home for the settings and
// the desktop file, message boxes answered by the test, and a listing
// command that writes a listing without the real dump tool.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <string>
#include <vector>

struct NarvTestMessages {
    struct Box {
        QString text, caption;
    };
    std::vector<Box> shown;
    // Answers of the next boxes; No when none is queued.
    std::deque<QMessageBox::StandardButton> answers;

    void Install();
    bool Saw(const QString& text) const;
};

// "$(INTERPRET)" for the tests: writes the dumps' report header, "LISTING OF
// name" and `lines` more lines into the listing and records each line it got.
void NarvInstallTestInterpreter(int lines);
void NarvRemoveTestInterpreter();
const std::vector<std::string>& NarvTestInterpreterCalls();

// "$(HDR)" for the tests: a step that waits until it is released (or 60 s
// have passed), so a test can look at the window while a build runs.
void NarvInstallWaitingStep();
void NarvReleaseWaitingStep();
void NarvRemoveWaitingStep();
