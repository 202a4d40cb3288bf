// Encoder programs (lame, oggenc) fed a WAV stream on their standard input, started without
// a shell; and the splitting of their command lines.
#include "engine/encoder.h"
#include "engine/text.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

// Whether a line of an encoder's standard error states a failure.
bool isErrorLine(const std::string& line)
{
    const std::string l = asciiLower(line);
    static const char* const words[] = {"error", "cannot", "can't", "could not", "couldn't", "failed", "failure",
                                        "unable", "denied", "no space", "not found", "invalid", "unsupported",
                                        "no such", "not supported", "too large", "fatal"};
    for (const char* w : words)
        if (l.find(w) != std::string::npos)
            return true;
    return false;
}

// Whether a line is progress or statistics (lame and oggenc print those on standard
// error too: "(35%)", "[ 12.3%]", "Average bitrate: 73.0 kb/s" are no reasons).
bool isProgressLine(const std::string& line)
{
    const std::string l = asciiLower(line);
    if (l.find('%') != std::string::npos || l.find("kb/s") != std::string::npos || l.find("kbps") != std::string::npos)
        return true;
    if (std::none_of(l.begin(), l.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return true;
    const std::size_t first = l.find_first_not_of(" \t([|-");
    static const char* const starts[] = {"encoding", "done encoding", "file length", "elapsed time", "rate:",
                                          "average bitrate", "opening with", "lame ", "using polyphase", "resampling",
                                          "autoconverting", "frame", "writing", "reading", "mpeg", "cpu features",
                                          "skipping chunk", "remaining", "assuming"};
    for (const char* w : starts)
        if (first != std::string::npos && l.compare(first, std::strlen(w), w) == 0)
            return true;
    return false;
}

// An encoder program fed a WAV stream on its standard input. Its input is one end of
// a socket pair, so that writing after the program has gone fails with EPIPE instead
// of raising SIGPIPE (send with MSG_NOSIGNAL). Every wait on the program is made of
// short slices: between them the waiting thread's wait procedure runs (it may cancel),
// Cancel (from any thread) is seen, and the time limits are checked. The program is
// always reaped; its standard error is read to its end before its outcome is judged.
class ProcessEncoder final : public ChannelEncoder {
public:
    ProcessEncoder(SampleFormat format, int bits) : m_format(format), m_bits(bits) {}
    ~ProcessEncoder() override
    {
        if (m_pid > 0) {
            closeFd(m_in);
            if (!waitExit(m_timeouts.exitMs, false))
                terminate();
        }
        stopStderr();
        closeFd(m_exitFd);
    }

    int start(const std::vector<std::string>& args)
    {
        if (args.empty() || args[0].empty()) {
            setError(BASS_ERROR_NOPROGRAM, "No encoder program was given.");
            return BASS_ERROR_NOPROGRAM;
        }
        m_name = args[0];
        if (auto slash = m_name.find_last_of('/'); slash != std::string::npos)
            m_name = m_name.substr(slash + 1);
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
            setError(BASS_ERROR_MEM, std::strerror(errno));
            return BASS_ERROR_MEM;
        }
        int err[2];
        if (::pipe2(err, O_CLOEXEC) != 0) {
            ::close(sv[0]);
            ::close(sv[1]);
            setError(BASS_ERROR_MEM, std::strerror(errno));
            return BASS_ERROR_MEM;
        }
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);

        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, sv[1], 0);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, err[1], 2);
        posix_spawn_file_actions_addclosefrom_np(&fa, 3);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        // A process group of its own: a terminal's Ctrl-C reaches only this program, which
        // ends the encoder itself when the conversion stops.
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
        const int rc = posix_spawnp(&m_pid, argv[0], &fa, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        ::close(sv[1]);
        ::close(err[1]);
        if (rc != 0) {
            m_pid = -1;
            ::close(sv[0]);
            ::close(err[0]);
            setError(BASS_ERROR_NOPROGRAM, "The encoder program \"" + args[0] + "\" could not be started: " + std::strerror(rc) + ".");
            return BASS_ERROR_NOPROGRAM;
        }
        m_in = sv[0];
        ::fcntl(m_in, F_SETFL, ::fcntl(m_in, F_GETFL) | O_NONBLOCK);
        // Readable once the program has exited: waiting for it then ends at once rather than
        // at the end of a slice. Without it (older systems) the waits sleep in slices.
        m_exitFd = int(::syscall(SYS_pidfd_open, m_pid, 0));
        m_errRead = err[0];
        m_stderrThread = std::thread([this] { readStderr(); });
        // PCM with an unknown (largest) size: the encoders read it to the end.
        m_pendingHeader = wavHeader(m_format.rate, m_format.channels, 0xFFFFFFFFu, m_bits);
        return BASS_OK;
    }

    bool write(const void* data, std::size_t bytes) override
    {
        if (m_finished || m_in < 0)
            return finish();
        if (!m_pendingHeader.empty()) {
            const std::vector<std::uint8_t> header = std::move(m_pendingHeader);
            m_pendingHeader.clear();
            if (!sendAll(header.data(), header.size()))
                return finish();
        }
        const std::uint8_t* pcm = m_bits == 24 ? toPcm24(m_format, data, bytes, m_scratch24)
                                               : toPcm16(m_format, data, bytes, m_scratch);
        // Gathered into sends of kSendBytes: a send (and the program's read it wakes) per
        // small block costs more than encoding it.
        if (m_batch.empty() && bytes >= kSendBytes)
            return sendAll(pcm, bytes) || finish();
        m_batch.insert(m_batch.end(), pcm, pcm + bytes);
        if (m_batch.size() >= kSendBytes && !sendBatch())
            return finish();  // judged as a whole: exit status, its error line, or why we ended it
        return true;
    }

    bool finish() override
    {
        if (m_finished)
            return m_ok ? true : (setError(m_error, m_detail), false);
        m_finished = true;
        if (m_why == Why::None && m_in >= 0 && !m_pendingHeader.empty()) {
            const std::vector<std::uint8_t> header = std::move(m_pendingHeader);
            m_pendingHeader.clear();
            sendAll(header.data(), header.size());
        }
        if (m_why == Why::None && m_in >= 0 && !m_inputFailed && !m_batch.empty())
            sendBatch();
        closeFd(m_in);
        if (m_pid > 0 && m_why == Why::None && !waitExit(m_timeouts.exitMs, true) && m_why == Why::None)
            m_why = Why::ExitTimeout;
        if (m_pid > 0)
            terminate();
        stopStderr();
        const int status = m_status;
        if (m_why == Why::None && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !m_inputFailed) {
            m_ok = true;
            setOk();
            return true;
        }
        m_error = BASS_ERROR_ENCODER;
        const std::string line = errorLine();
        const std::string program = "The encoder '" + m_name + "'";
        switch (m_why) {
        case Why::Cancelled:
            m_detail = program + " was ended on request.";
            break;
        case Why::InputTimeout:
            m_detail = program + " stopped responding: it accepted no input for " + secondsText(m_timeouts.stallMs) + ".";
            break;
        case Why::ExitTimeout:
            m_detail = program + " stopped responding: it had not exited " + secondsText(m_timeouts.exitMs)
                     + " after its input ended.";
            break;
        case Why::None:
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                m_detail = program + " exited with status " + std::to_string(WEXITSTATUS(status));
            else if (WIFSIGNALED(status))
                m_detail = program + " was ended by signal " + std::to_string(WTERMSIG(status)) + " ("
                         + strsignal(WTERMSIG(status)) + ")";
            else
                m_detail = program + " stopped reading its input";
            m_detail += line.empty() ? std::string(".") : ": " + line;
            break;
        }
        setError(m_error, m_detail);
        return false;
    }

    void setTimeouts(const EncoderTimeouts& t) override
    {
        m_timeouts.stallMs = t.stallMs ? t.stallMs : EncoderTimeouts{}.stallMs;
        m_timeouts.exitMs = t.exitMs ? t.exitMs : EncoderTimeouts{}.exitMs;
        m_timeouts.killMs = t.killMs ? t.killMs : EncoderTimeouts{}.killMs;
    }
    void setWaitProc(EncodeWaitProc proc, void* user) override
    {
        m_waitProc = proc;
        m_waitUser = user;
    }
    void cancel() override { m_cancel.store(true); }

private:
    enum class Why { None, Cancelled, InputTimeout, ExitTimeout };
    using Clock = std::chrono::steady_clock;
    static constexpr int kSliceMs = 50;
    static constexpr std::size_t kSendBytes = 64 * 1024;

    // "2.5 s" whatever the locale (printf's %f would write "2,5 s" under a German one).
    static std::string secondsText(std::uint32_t ms)
    {
        char buf[32];
        const auto [end, ec] = ms % 1000 ? std::to_chars(buf, buf + sizeof buf, ms / 1000.0, std::chars_format::fixed, 1)
                                         : std::to_chars(buf, buf + sizeof buf, ms / 1000);
        return std::string(buf, ec == std::errc() ? end : buf) + " s";
    }

    static void closeFd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // One slice of waiting has passed: false when the wait must end (cancelled).
    bool keepWaiting()
    {
        if (m_cancel.load())
            return false;
        if (m_waitProc && !m_waitProc(handle, m_waitUser)) {
            m_cancel.store(true);
            return false;
        }
        return !m_cancel.load();
    }

    // Writes everything, waiting in slices while the program is not reading. False (with
    // m_why / m_inputFailed saying why) when it cannot.
    bool sendAll(const std::uint8_t* p, std::size_t n)
    {
        auto progress = Clock::now();
        while (n > 0) {
            const ssize_t w = ::send(m_in, p, n, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w > 0) {
                p += w;
                n -= std::size_t(w);
                progress = Clock::now();
                continue;
            }
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                m_inputFailed = true;  // the program has gone (EPIPE) or closed its input
                return false;
            }
            pollfd pfd{m_in, POLLOUT, 0};
            ::poll(&pfd, 1, kSliceMs);
            if (!keepWaiting()) {
                m_why = Why::Cancelled;
                return false;
            }
            if (Clock::now() - progress >= std::chrono::milliseconds(m_timeouts.stallMs)) {
                m_why = Why::InputTimeout;
                return false;
            }
        }
        return true;
    }

    bool sendBatch()
    {
        const bool sent = sendAll(m_batch.data(), m_batch.size());
        m_batch.clear();
        return sent;
    }

    // Waits up to ms for the program to exit (reaping it); true when it has. With
    // cancellable, a cancel ends the wait early (m_why = Cancelled).
    bool waitExit(std::uint32_t ms, bool cancellable)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid || (r < 0 && errno != EINTR)) {
                m_status = r == m_pid ? status : -1;
                m_pid = -1;
                closeFd(m_exitFd);
                return true;
            }
            const auto now = Clock::now();
            if (now >= deadline)
                return false;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            const int slice = int(std::min<std::int64_t>(std::min(kSliceMs, 10), left));
            if (m_exitFd >= 0) {
                pollfd pfd{m_exitFd, POLLIN, 0};
                ::poll(&pfd, 1, slice);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(slice));
            }
            if (cancellable && !keepWaiting()) {
                m_why = Why::Cancelled;
                return false;
            }
        }
    }

    // Ends the program at once: SIGTERM, then SIGKILL when it is still there after the
    // grace time; always reaped.
    void terminate()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        if (waitExit(m_timeouts.killMs, false))
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_status = status;
        m_pid = -1;
        closeFd(m_exitFd);
    }

    // Reads standard error until its end: every line is kept for judging the outcome.
    void readStderr()
    {
        char buf[4096];
        for (;;) {
            pollfd pfd{m_errRead, POLLIN, 0};
            const int ready = ::poll(&pfd, 1, kSliceMs);
            if (ready < 0 && errno != EINTR)
                break;
            if (m_stderrStop.load())  // the program is gone and a child of it holds the pipe
                break;
            if (ready <= 0)
                continue;
            const ssize_t n = ::read(m_errRead, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            std::lock_guard lock(m_errMutex);
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buf[i];
                if (c == '\n' || c == '\r') {
                    takeLine();
                } else if (m_partial.size() < 1000) {
                    m_partial.push_back(c);
                }
            }
        }
        std::lock_guard lock(m_errMutex);
        takeLine();
        m_stderrDone.store(true);
    }

    // With m_errMutex held: the last line stating a failure wins; without one, the last
    // line that is not progress.
    void takeLine()
    {
        const auto first = m_partial.find_first_not_of(" \t");
        if (first != std::string::npos) {
            const std::string line = m_partial.substr(first);
            if (isErrorLine(line))
                m_errorLine = line;
            else if (!isProgressLine(line))
                m_otherLine = line;
        }
        m_partial.clear();
    }

    // After the program has been reaped: reads what is left of its standard error (to
    // its end, or for a short while when a child of the program still holds it).
    void stopStderr()
    {
        if (m_stderrThread.joinable()) {
            const auto deadline = Clock::now() + std::chrono::milliseconds(1000);
            while (!m_stderrDone.load() && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            m_stderrStop.store(true);
            m_stderrThread.join();
        }
        closeFd(m_errRead);
    }

    std::string errorLine()
    {
        std::lock_guard lock(m_errMutex);
        return m_errorLine.empty() ? m_otherLine : m_errorLine;
    }

    const SampleFormat m_format;
    const int m_bits;  // of the PCM fed to the program: 16 or 24
    std::string m_name;
    pid_t m_pid = -1;
    int m_status = 0;
    int m_in = -1;
    int m_exitFd = -1;  // the program's pidfd, while it has not been reaped
    int m_errRead = -1;
    std::thread m_stderrThread;
    std::atomic<bool> m_stderrStop{false};
    std::atomic<bool> m_stderrDone{false};
    std::mutex m_errMutex;
    std::string m_partial, m_errorLine, m_otherLine;
    std::vector<std::uint8_t> m_pendingHeader;
    bool m_inputFailed = false;
    bool m_finished = false;
    bool m_ok = false;
    Why m_why = Why::None;
    int m_error = BASS_OK;
    std::string m_detail;
    std::vector<std::int16_t> m_scratch;
    std::vector<std::uint8_t> m_scratch24;
    std::vector<std::uint8_t> m_batch;  // PCM not sent yet (less than kSendBytes)
    EncoderTimeouts m_timeouts;
    EncodeWaitProc m_waitProc = nullptr;
    void* m_waitUser = nullptr;
    std::atomic<bool> m_cancel{false};
};

}  // namespace

std::shared_ptr<ChannelEncoder> createProcessEncoder(const std::vector<std::string>& argv, const SampleFormat& format,
                                              int bits)
{
    auto enc = std::make_shared<ProcessEncoder>(format, bits == 24 ? 24 : 16);
    if (enc->start(argv) != BASS_OK)
        return nullptr;
    return enc;
}

std::vector<std::string> splitCommandLine(const std::string& command)
{
    std::vector<std::string> args;
    std::string cur;
    bool inArg = false, quoted = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            inArg = true;  // "" is an empty argument
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            if (inArg)
                args.push_back(std::move(cur));
            cur.clear();
            inArg = false;
        } else {
            cur.push_back(c);
            inArg = true;
        }
    }
    if (inArg)
        args.push_back(std::move(cur));
    return args;
}

}  // namespace engine
