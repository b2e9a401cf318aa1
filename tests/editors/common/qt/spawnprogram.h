// Starts a program of the tests as a child process with the test's own
// environment, some variables of it replaced.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kotest {

// Runs `program` with `args` and the environment less the variables that
// `settings` names, followed by `settings` ("NAME=value" each; "NAME" alone
// only removes the variable); its pid, or -1 when it cannot start. With
// `errorFile` its standard error goes into that file; with `folder` it
// starts in that folder.
inline pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& settings, const std::string& errorFile = {},
                          const std::string& folder = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        bool replaced = false;
        for (const std::string& s : settings) {
            const std::string name = s.substr(0, s.find('=')) + "=";
            replaced = replaced || var.rfind(name, 0) == 0;
        }
        if (!replaced) env.push_back(var);
    }
    for (const std::string& s : settings)
        if (s.find('=') != std::string::npos) env.push_back(s);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// A run of a program with a private runtime folder and settings in `home`
// on the Qt platform `platform` (none: no platform and no display at all);
// its standard error goes to `errorFile` when given. Ended when the object
// goes.
class EditorProgram {
public:
    // With `fileSizeLimit` no file the program writes grows beyond that many
    // bytes: a write past it fails as on a full disk. With `folder` it starts there.
    EditorProgram(const std::string& program, const std::vector<std::string>& args, const std::string& home,
                  const char* platform, const std::string& errorFile = {}, long fileSizeLimit = -1,
                  const std::string& folder = {}) {
        mkdir((home + "/runtime").c_str(), 0700);
        std::vector<std::string> settings{"XDG_RUNTIME_DIR=" + home + "/runtime",
                                          "XDG_CONFIG_HOME=" + home + "/config"};
        if (platform) {
            settings.push_back(std::string("QT_QPA_PLATFORM=") + platform);
        } else {
            settings.insert(settings.end(), {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});
        }
        // The child inherits the limit and the ignored signal of an
        // oversized write, so such a write answers an error instead.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        struct sigaction ignore {
        }, previous{};
        ignore.sa_handler = SIG_IGN;
        if (fileSizeLimit >= 0) {
            rlimit limit = saved;
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
            sigaction(SIGXFSZ, &ignore, &previous);
        }
        pid_ = kotest::SpawnProgram(program, args, settings, errorFile, folder);
        if (fileSizeLimit >= 0) {
            setrlimit(RLIMIT_FSIZE, &saved);
            sigaction(SIGXFSZ, &previous, nullptr);
        }
    }
    ~EditorProgram() {
        if (Running()) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    EditorProgram(const EditorProgram&) = delete;
    EditorProgram& operator=(const EditorProgram&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() { return pid_ > 0 && !WaitExit(std::chrono::milliseconds(0)); }
    // The exit status once the program ended within `timeout`; none while it runs.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!status_ && pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                break;
            }
            if (std::chrono::steady_clock::now() >= end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace kotest
