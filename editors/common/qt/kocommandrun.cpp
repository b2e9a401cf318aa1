/*
 * While a run object lives, resource messages go to standard error instead of a box. linesWritten
 * counts every Report in the process; each run records it at construction, so Lines gives only the
 * lines written since then. The destructor restores the previous handler, so nested runs must end
 * in reverse order.
 */
#include "editors/common/qt/kocommandrun.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdio>

#include "editors/common/qt/koeditormain.h"

namespace {

int linesWritten = 0;

}  // namespace

KoCommandRun::KoCommandRun() : linesBefore_(linesWritten) {
    previous_ = Kovra::ResSetMessageHandler([](const std::string& text, unsigned flags) {
        Report(text);
        // No one answers: a question keeps things as they are.
        return (flags & Kovra::kMbButtonMask) == Kovra::kMbOk ? Kovra::kIdOk : Kovra::kIdCancel;
    });
}

int KoCommandRun::Lines() const {
    return linesWritten - linesBefore_;
}

KoCommandRun::~KoCommandRun() {
    Kovra::ResSetMessageHandler(previous_);
}

void KoCommandRun::Report(const std::string& text) {
    std::string line = text;
    // Example: "a\nb" is written as "program: a b".
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toLocal8Bit().constData(),
                 line.c_str());
    std::fflush(stderr);
    ++linesWritten;
}

void KoCommandRun::Fail() {
    KoSetEditorExitCode(1);
    // Queued: a command run from the first show comes before the event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}
