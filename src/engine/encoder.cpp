#include "engine/encoder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

void put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint16_t x)
{
    v[at] = std::uint8_t(x);
    v[at + 1] = std::uint8_t(x >> 8);
}

void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + std::size_t(i)] = std::uint8_t(x >> (8 * i));
}

// Interleaved samples of format as 16-bit PCM; integer input is passed on bit-exactly.
const std::uint8_t* toPcm16(const SampleFormat& format, const void* data, std::size_t& bytes, std::vector<std::int16_t>& scratch)
{
    if (!format.isFloat)
        return static_cast<const std::uint8_t*>(data);
    const std::size_t n = bytes / sizeof(float);
    scratch.resize(n);
    const auto* f = static_cast<const float*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        const float s = f[i] * 32768.0f;
        scratch[i] = s >= 32767.0f ? std::int16_t(32767)
            : s <= -32768.0f       ? std::int16_t(-32768)
            : std::isnan(s)        ? std::int16_t(0)
                                   : std::int16_t(std::lrintf(s));
    }
    bytes = n * sizeof(std::int16_t);
    return reinterpret_cast<const std::uint8_t*>(scratch.data());
}

class WavWriter final : public Encoder {
public:
    WavWriter(std::FILE* file, SampleFormat format) : m_file(file), m_format(format) {}
    ~WavWriter() override { finish(); }

    bool write(const void* data, std::size_t bytes) override
    {
        if (m_failed)
            return fail();
        const std::uint8_t* pcm = toPcm16(m_format, data, bytes, m_scratch);
        if (bytes && std::fwrite(pcm, 1, bytes, m_file) != bytes) {
            m_failed = true;
            m_detail = std::strerror(errno);
            return fail();
        }
        m_dataBytes += bytes;
        return true;
    }

    bool finish() override
    {
        if (!m_file)
            return m_failed ? fail() : true;
        // Sizes above what RIFF can state are written as the largest it can.
        const auto data = std::uint32_t(std::min<std::uint64_t>(m_dataBytes, 0xFFFFFFFFull - 36));
        std::vector<std::uint8_t> header = wavHeader(m_format.rate, m_format.channels, data);
        if (!m_failed && (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0
                          || std::fwrite(header.data(), 1, header.size(), m_file) != header.size()
                          || std::fflush(m_file) != 0)) {
            m_failed = true;
            m_detail = std::strerror(errno);
        }
        if (std::fclose(m_file) != 0 && !m_failed) {
            m_failed = true;
            m_detail = std::strerror(errno);
        }
        m_file = nullptr;
        return m_failed ? fail() : true;
    }

    bool start()
    {
        const std::vector<std::uint8_t> header = wavHeader(m_format.rate, m_format.channels, 0);
        return std::fwrite(header.data(), 1, header.size(), m_file) == header.size();
    }

private:
    bool fail()
    {
        setError(BASS_ERROR_WRITE, "The WAV file could not be written: " + m_detail + ".");
        return false;
    }

    std::FILE* m_file;
    const SampleFormat m_format;
    std::uint64_t m_dataBytes = 0;
    bool m_failed = false;
    std::string m_detail;
    std::vector<std::int16_t> m_scratch;
};

// An encoder program fed a WAV stream on its standard input. Its input is one end of
// a socket pair, so that writing after the program has gone fails with EPIPE instead
// of raising SIGPIPE (send with MSG_NOSIGNAL). The program is always reaped.
class ProcessEncoder final : public Encoder {
public:
    ProcessEncoder(SampleFormat format) : m_format(format) {}
    ~ProcessEncoder() override
    {
        if (m_pid > 0)
            stopProcess(std::chrono::seconds(10));
        if (m_stderrThread.joinable())
            m_stderrThread.join();
        closeFd(m_errRead);
    }

    int start(const std::vector<std::string>& args)
    {
        if (args.empty() || args[0].empty()) {
            setError(BASS_ERROR_NOPROGRAM, "No encoder program was given.");
            return BASS_ERROR_NOPROGRAM;
        }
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
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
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
        m_errRead = err[0];
        m_stderrThread = std::thread([this] { readStderr(); });
        // 16-bit PCM with an unknown (largest) size: lame and oggenc both read it to the end.
        const std::vector<std::uint8_t> header = wavHeader(m_format.rate, m_format.channels, 0xFFFFFFFFu);
        if (!sendAll(header.data(), header.size()))
            m_inputFailed = true;  // reported by write / finish
        return BASS_OK;
    }

    bool write(const void* data, std::size_t bytes) override
    {
        if (m_inputFailed || m_in < 0)
            return failEarly();
        const std::uint8_t* pcm = toPcm16(m_format, data, bytes, m_scratch);
        if (!sendAll(pcm, bytes)) {
            m_inputFailed = true;
            return failEarly();
        }
        return true;
    }

    bool finish() override
    {
        if (m_finished)
            return m_ok ? true : (setError(m_error, m_detail), false);
        m_finished = true;
        const int status = stopProcess(std::chrono::milliseconds::max());
        if (m_stderrThread.joinable())
            m_stderrThread.join();
        const std::string last = lastLine();
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !m_inputFailed) {
            m_ok = true;
            return true;
        }
        m_error = BASS_ERROR_ENCODER;
        if (!last.empty())
            m_detail = last;
        else if (WIFEXITED(status))
            m_detail = "The encoder exited with code " + std::to_string(WEXITSTATUS(status)) + ".";
        else if (WIFSIGNALED(status))
            m_detail = "The encoder was ended by signal " + std::to_string(WTERMSIG(status)) + ".";
        else
            m_detail = "The encoder stopped reading its input.";
        setError(m_error, m_detail);
        return false;
    }

private:
    static void closeFd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    bool sendAll(const std::uint8_t* p, std::size_t n)
    {
        while (n > 0) {
            const ssize_t w = ::send(m_in, p, n, MSG_NOSIGNAL);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            p += w;
            n -= std::size_t(w);
        }
        return true;
    }

    bool failEarly()
    {
        const std::string last = lastLine();
        setError(BASS_ERROR_ENCODER, last.empty() ? "The encoder program stopped reading its input." : last);
        return false;
    }

    // Ends the input and reaps the program; after `patience` it is killed. Returns the
    // wait status.
    template <class Duration>
    int stopProcess(Duration patience)
    {
        closeFd(m_in);
        if (m_pid <= 0)
            return m_status;
        const auto deadline = patience == Duration::max() ? std::chrono::steady_clock::time_point::max()
                                                          : std::chrono::steady_clock::now() + patience;
        int status = 0;
        for (;;) {
            const pid_t r = ::waitpid(m_pid, &status, deadline == std::chrono::steady_clock::time_point::max() ? 0 : WNOHANG);
            if (r == m_pid)
                break;
            if (r < 0 && errno != EINTR) {
                status = -1;
                break;
            }
            if (r == 0) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    ::kill(m_pid, SIGKILL);
                    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
                    }
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        m_pid = -1;
        m_status = status;
        return status;
    }

    void readStderr()
    {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(m_errRead, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            std::lock_guard lock(m_errMutex);
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buf[i];
                if (c == '\n' || c == '\r') {
                    if (m_partial.find_first_not_of(" \t") != std::string::npos)
                        m_lastLine = m_partial;
                    m_partial.clear();
                } else if (m_partial.size() < 1000) {
                    m_partial.push_back(c);
                }
            }
        }
        closeFd(m_errRead);
    }

    std::string lastLine()
    {
        std::lock_guard lock(m_errMutex);
        if (m_partial.find_first_not_of(" \t") != std::string::npos)
            return m_partial;
        return m_lastLine;
    }

    const SampleFormat m_format;
    pid_t m_pid = -1;
    int m_status = 0;
    int m_in = -1;
    int m_errRead = -1;
    std::thread m_stderrThread;
    std::mutex m_errMutex;
    std::string m_partial, m_lastLine;
    bool m_inputFailed = false;
    bool m_finished = false;
    bool m_ok = false;
    int m_error = BASS_OK;
    std::string m_detail;
    std::vector<std::int16_t> m_scratch;
};

}  // namespace

std::vector<std::uint8_t> wavHeader(DWORD rate, DWORD channels, std::uint32_t dataBytes)
{
    std::vector<std::uint8_t> h(44, 0);
    std::memcpy(&h[0], "RIFF", 4);
    put32(h, 4, dataBytes >= 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu : dataBytes + 36);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(h, 16, 16);
    put16(h, 20, 1);  // PCM
    put16(h, 22, std::uint16_t(channels));
    put32(h, 24, rate);
    put32(h, 28, rate * channels * 2);
    put16(h, 32, std::uint16_t(channels * 2));
    put16(h, 34, 16);
    std::memcpy(&h[36], "data", 4);
    put32(h, 40, dataBytes);
    return h;
}

std::shared_ptr<Encoder> createWavWriter(const std::string& path, const SampleFormat& format)
{
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "wbe");
    if (!f) {
        setError(BASS_ERROR_CREATE, "The WAV file \"" + path + "\" could not be created: " + std::strerror(errno) + ".");
        return nullptr;
    }
    auto writer = std::make_shared<WavWriter>(f, format);
    if (!writer->start()) {
        writer->finish();
        setError(BASS_ERROR_CREATE, "The WAV file \"" + path + "\" could not be written.");
        return nullptr;
    }
    return writer;
}

std::shared_ptr<Encoder> createProcessEncoder(const std::vector<std::string>& argv, const SampleFormat& format)
{
    auto enc = std::make_shared<ProcessEncoder>(format);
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
