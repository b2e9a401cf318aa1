// Runs the start-up test program as child processes with a private runtime
// folder and a shared log, and reads that log.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/components/selfexe.h"
#include "tests/editors/common/qt/spawnprogram.h"
#include "tests/kit/tempdir.h"

namespace kotest {

using namespace std::chrono_literals;

class StartHarness {
public:
    StartHarness() {
        runtime_ = dir_ / "runtime";
        mkdir(runtime_.c_str(), 0700);
        log_ = dir_ / "start.log";
        const std::string self = SelfExe();
        program_ = self.substr(0, self.rfind('/') + 1) + "kostarttest";
    }
    ~StartHarness() {
        for (pid_t pid : children_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    const KoTempDir& Dir() const { return dir_; }

    // Starts the program with `args` (in `folder` when one is given, its
    // standard error into `errorFile` when one is given); its pid.
    pid_t Start(const std::vector<std::string>& args, const std::string& folder = {},
                const std::string& errorFile = {}) {
        const pid_t pid =
            SpawnProgram(program_, args,
                         {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime_, "KOSTART_LOG=" + log_},
                         errorFile, folder);
        if (pid < 0) return -1;
        children_.push_back(pid);
        return pid;
    }

    // The exit status once the process ended within `timeout`; none if it still runs.
    std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                Forget(pid);
                return status;
            }
            if (std::chrono::steady_clock::now() >= end) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
    }

    void Kill(pid_t pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        Forget(pid);
    }

    // The log's lines.
    std::vector<std::string> Log() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // True once the log holds `pid` followed by `what`, waiting up to `timeout`.
    bool WaitLog(pid_t pid, const std::string& what, std::chrono::milliseconds timeout = 20s) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (HasLog(pid, what)) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(20ms);
        }
    }

    bool HasLog(pid_t pid, const std::string& what) const {
        const std::string line = std::to_string(pid) + " " + what;
        for (const std::string& l : Log())
            if (l == line) return true;
        return false;
    }

    // The log as one text, for failure messages.
    std::string LogText() const {
        std::ostringstream out;
        for (const std::string& l : Log())
            out << l << "\n";
        return out.str();
    }

private:
    void Forget(pid_t pid) {
        for (auto it = children_.begin(); it != children_.end(); ++it) {
            if (*it == pid) {
                children_.erase(it);
                return;
            }
        }
    }

    KoTempDir dir_;
    std::string runtime_;
    std::string log_;
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace kotest
