// The stop signals of the commands without a window: SIGINT (Ctrl-C), SIGTERM and SIGHUP (a
// closed terminal) become a byte in a pipe an event loop can watch, and a flag workers can
// poll; the handlers do nothing else. Made before anything slow starts, so that a signal
// at any moment ends the command as an interruption rather than by the signal's default.
#pragma once

#include <atomic>

#include <signal.h>

class StopSignals {
public:
    enum class BrokenPipe { Default, Ignore };
    // With BrokenPipe::Ignore a closed output is a write error instead of the end of the
    // process (encoder programs get the default back at their start).
    explicit StopSignals(BrokenPipe pipe = BrokenPipe::Default);
    // The previous handlers come back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Catches the stop signals from the first moment of a command: a signal before the
    // command's StopSignals exists is kept and reported by it (its pipe starts with a byte).
    static void catchEarly();
    // catchEarly() when the arguments (C strings, the program's name first) ask for a
    // command without a window: --convert (-c) or --analyze before any "--". Needs nothing
    // but the C library, so that it can run before the other libraries start.
    static void catchEarlyForCommands(int argc, char** argv);

    int readEnd() const { return fds_[0]; }
    // Empties the pipe; true when a signal arrived since the last call.
    bool drain() const;
    // Set from the first signal on, for workers to poll; never cleared.
    static const std::atomic<bool>& stopped();

private:
    int fds_[2] = {-1, -1};
    bool pipeIgnored_ = false;
    struct sigaction oldStop_[3] {}, oldPipe_ {};
};

// The exit status of a command a stop signal ended, as a shell reports Ctrl-C.
inline constexpr int kInterruptedStatus = 130;
