// Starts a program of the tests as a child process with the test's own
// environment, some variables of it replaced.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

extern char** environ;

namespace kotest {

// Runs `program` with `args` and the environment less the variables that
// `settings` names, followed by `settings` ("NAME=value" each); its pid, or
// -1 when it cannot start.
inline pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& settings) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        bool replaced = false;
        for (const std::string& s : settings)
            replaced = replaced || var.rfind(s.substr(0, s.find('=') + 1), 0) == 0;
        if (!replaced) env.push_back(var);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

}  // namespace kotest
