// Runs the window's builds on a worker thread, one at a time, with the same
// build functions as batch mode, so the window answers while a build runs.
// The message log belongs to the build driver while the build runs; the
// window's thread waits for the worker (Wait) before it runs the driver
// itself.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <string>
#include <thread>

class NarvBuildRunner : public QObject {
    Q_OBJECT

public:
    explicit NarvBuildRunner(QObject* parent = nullptr);
    ~NarvBuildRunner() override;

    bool Busy() const { return pending_; }
    // Starts a build: the make file `makeFile` when it is not empty, else the
    // make line `line` whose path variables take the directory of `path`;
    // its log is `log`. False when a build runs already.
    bool Start(const std::string& makeFile, const std::string& line, const std::string& path,
               const std::string& log);
    // Waits for a running build to end; its finished signal is sent before
    // Wait returns.
    void Wait();

signals:
    void started(const QString& what);
    void finished(const QString& log, bool result);

private:
    void Done();
    void Finish();

    std::thread thread_;
    std::atomic<bool> ended_{false};
    bool result_ = false;
    bool pending_ = false;  // a build whose finished signal is not sent yet
    std::string log_;
};
