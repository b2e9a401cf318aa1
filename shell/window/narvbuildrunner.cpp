/*
 * Runs one build at a time on a std::thread and reports back on the object's own thread: Start
 * marks the build pending and emits started, the worker queues Done when it ends, and Done or Wait
 * joins the thread and emits finished once per build.
 */
#include "shell/window/narvbuildrunner.h"

#include <QMetaObject>

#include "shell/narvbuild.h"
#include "shell/window/narvqt.h"

NarvBuildRunner::NarvBuildRunner(QObject* parent) : QObject(parent) {}

NarvBuildRunner::~NarvBuildRunner() {
    if (thread_.joinable()) thread_.join();
}

bool NarvBuildRunner::Start(const std::string& makeFile, const std::string& line, const std::string& path,
                            const std::string& log) {
    if (Busy()) return false;
    log_ = log;
    ended_ = false;
    pending_ = true;
    emit started(NarvFromPath(makeFile.empty() ? path : makeFile));
    // The strings are captured by value, since the caller's may be gone before the worker reads
    // them.
    thread_ = std::thread([this, makeFile, line, path, log] {
        result_ = makeFile.empty() ? NarvBuildLine(line, path, log) : NarvBuildMakeFile(makeFile, log);
        ended_ = true;
        QMetaObject::invokeMethod(this, &NarvBuildRunner::Done, Qt::QueuedConnection);
    });
    return true;
}

void NarvBuildRunner::Wait() {
    if (thread_.joinable()) thread_.join();
    Finish();
}

void NarvBuildRunner::Done() {
    // The queued call of a build that Wait has finished already does nothing.
    if (!ended_) return;
    if (thread_.joinable()) thread_.join();
    Finish();
}

void NarvBuildRunner::Finish() {
    if (!pending_) return;
    pending_ = false;
    emit finished(NarvFromPath(log_), result_);
}
