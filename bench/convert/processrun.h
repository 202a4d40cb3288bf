// Running a benchmark's processes: wall time, processor time and peak memory of a child
// (with the programs it waited for), and shell commands with quoted arguments.
#pragma once

#include <QString>

#include <chrono>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

struct Measured {
    double seconds = 0;
    double cpuSeconds = 0;  // user + system, with the processes it waited for
    long maxRssKb = 0;
    bool ok = false;
};

// Runs argv as a child process; wall time and the peak resident size of the process
// (and of the encoder processes it waited for).
inline Measured runProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& s : args)
        argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    if (wait4(pid, &status, 0, &ru) != pid)
        return {};
    Measured m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.maxRssKb = ru.ru_maxrss;
    m.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

inline std::string shellQuote(const QString& s)
{
    std::string out = "'";
    for (char c : s.toStdString()) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

inline Measured runShell(const std::string& command) { return runProcess({"/bin/sh", "-c", command}); }

}  // namespace bench
