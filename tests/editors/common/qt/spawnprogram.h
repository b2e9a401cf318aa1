// Starts a program of the tests as a child process with the test's own
// environment, some variables of it replaced.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

extern char** environ;

namespace kotest {

// Runs `program` with `args` and the environment less the variables that
// `settings` names, followed by `settings` ("NAME=value" each; "NAME" alone
// only removes the variable); its pid, or -1 when it cannot start. With
// `errorFile` its standard error goes into that file.
inline pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& settings, const std::string& errorFile = {}) {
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
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

}  // namespace kotest
