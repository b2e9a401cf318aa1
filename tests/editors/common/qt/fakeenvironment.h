// The integrated environment's frame for tests: a server under the frame's
// name on a thread of its own, keeping what it was sent. Tests that start
// one hold the CTest resource lock kovra_environment_frame (one name per
// test run, see KOVRA_TEST_RUN in tests/README.md).
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "editors/common/qt/koenvironment.h"

namespace kotest {

class FakeEnvironment {
public:
    ~FakeEnvironment() { Stop(); }

    bool Start() {
        stop_ = false;
        thread_.reset(QThread::create([this] { Run(); }));
        thread_->start();
        ready_.acquire();
        return listening_;
    }
    void Stop() {
        if (!thread_) return;
        stop_ = true;
        thread_->wait();
        thread_.reset();
    }
    std::string Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void Run() {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        listening_ = server.listen(KoEnvironmentFrame::ServerName());
        ready_.release();
        while (listening_ && !stop_) {
            if (!server.waitForNewConnection(20)) continue;
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                if (socket->waitForReadyRead(200)) {
                    std::lock_guard lock(mutex_);
                    received_ += socket->readAll().toStdString();
                }
                delete socket;
            }
        }
    }

    std::unique_ptr<QThread> thread_;
    QSemaphore ready_;
    std::atomic<bool> listening_{false};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string received_;
};

}  // namespace kotest
