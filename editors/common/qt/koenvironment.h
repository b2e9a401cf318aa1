// The integrated environment that starts the editors with "-kovra". Its
// frame counts as open while a process of this user listens on the local
// server "KoDecoratedMdiFrame-<user id>" (abstract namespace); activating it
// sends that server the line "activate". KoFrameWatch closes an editor's main
// window once the frame is gone; KoFrameSight tells when it never was there.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "support/koexport.h"

class QWidget;

class KO_EXPORT KoEnvironmentFrame {
public:
    // "KoDecoratedMdiFrame-" and the user id; in a test run, followed by "-"
    // and the test run's name (Kovra::KoTestRunName).
    static QString ServerName();
    // True while the environment's frame is open (its server takes a
    // connection and runs under this user).
    static bool Exists();
    // Asks the environment to bring its frame to the front; false when it is
    // not there or the request could not be sent.
    static bool Activate();
};

// What an editor started with "-kovra" has seen of the environment's frame.
// Gone() asks for the frame (through `exists`); the first time it finds none
// without having seen one, it says on standard error, in one line, that no
// environment runs, so that an editor started from a shell does not close
// without a word.
class KO_EXPORT KoFrameSight {
public:
    bool Gone(const std::function<bool()>& exists = &KoEnvironmentFrame::Exists);

private:
    bool seen_ = false;
    bool told_ = false;
};

// Closes `window` through its normal close from the event loop, once no
// modal window (a box, a dialog) holds the application: closed from inside a
// box's own event loop, the window would go while the box stays, and once
// the box ended nothing would end the program. Until then it looks again
// every 200 ms; a second request while one waits adds nothing.
KO_EXPORT void KoCloseWhenNoBox(QWidget* window);

// The watch of an editor started by the environment: every period, while it
// runs and its condition holds, it closes the main window (queued, through
// the window's normal close, after any box) when the environment's frame is
// gone.
class KO_EXPORT KoFrameWatch : public QObject {
public:
    KoFrameWatch(QWidget* mainWindow, int periodMs);

    // Switches the watch on or off; it starts off.
    void Start();
    void Stop();
    bool IsActive() const { return timer_.isActive(); }
    int Period() const { return timer_.interval(); }

    // Asked on every tick; the window is closed only while it answers true
    // (for example: the editor is in project mode). None set: always true.
    void SetCondition(std::function<bool()> condition) { condition_ = std::move(condition); }

    // One tick: true when it asked the window to close.
    bool Tick();

private:
    QPointer<QWidget> window_;
    QTimer timer_;
    std::function<bool()> condition_;
    KoFrameSight sight_;
};
