/*
 * Turns stop signals into a flag and a byte in a pipe, so that the real work of stopping happens
 * outside the handler. catchEarly installs the handler while no pipe exists yet, and only the flag
 * records a signal then. The StopSignals object later publishes its pipe and puts the byte in
 * itself if the flag is already set. The pipe and the flag are global, shared by the whole
 * process.
 */
#include "app/stopsignals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The write end of the pipe, and the flag; both only read by the handler.
std::atomic<int> g_stopPipe{-1};
std::atomic<bool> g_stopped{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void onStopSignal(int)
{
    // The handler can interrupt code between a failed call and its look at errno, and write() may
    // change it.
    const int saved = errno;
    g_stopped.store(true);
    const char byte = 1;
    if (const int fd = g_stopPipe.load(); fd >= 0)
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);  // a full pipe has a byte already
    errno = saved;
}

}  // namespace

void StopSignals::catchEarly()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Restartable system calls carry on after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

void StopSignals::catchEarlyForCommands(int argc, char** argv)
{
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return;
        if (std::strcmp(argv[i], "--convert") == 0 || std::strcmp(argv[i], "-c") == 0 ||
            std::strcmp(argv[i], "--analyze") == 0) {
            catchEarly();
            return;
        }
    }
}

StopSignals::StopSignals(BrokenPipe brokenPipe)
{
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
        fds_[0] = fds_[1] = -1;
    // Stored before the handlers go in. When the pipe could not be made this is -1, and a signal
    // sets only the flag.
    g_stopPipe.store(fds_[1]);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        ::sigaction(kStopSignals[i], &action, &oldStop_[i]);
        // Caught early: once this ends, a signal takes its default action again.
        if (oldStop_[i].sa_handler == onStopSignal) {
            oldStop_[i].sa_handler = SIG_DFL;
            oldStop_[i].sa_flags = 0;
        }
    }
    // A signal that came before: the event loop reads it as soon as it watches the pipe.
    if (g_stopped.load() && fds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fds_[1], &byte, 1);
    }
    if (brokenPipe == BrokenPipe::Ignore) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &oldPipe_);
        pipeIgnored_ = true;
    }
}

StopSignals::~StopSignals()
{
    // The order matters: handlers go back first, then the pipe is withdrawn, and only then closed,
    // so that the handler does not write to a closed descriptor number.
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &oldStop_[i], nullptr);
    if (pipeIgnored_)
        ::sigaction(SIGPIPE, &oldPipe_, nullptr);
    g_stopPipe.store(-1);
    for (int fd : fds_)
        if (fd >= 0)
            ::close(fd);
}

bool StopSignals::drain() const
{
    bool any = false;
    char buffer[64];
    // The read end is non-blocking, so an empty pipe ends the loop instead of hanging it. Three
    // signals since the last call still give a single true.
    while (fds_[0] >= 0 && ::read(fds_[0], buffer, sizeof buffer) > 0)
        any = true;
    return any;
}

const std::atomic<bool>& StopSignals::stopped()
{
    return g_stopped;
}
