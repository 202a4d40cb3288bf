// A small mutation driver for the engine's fuzzing target, for a bounded smoke run in the
// normal sanitizer build (no libFuzzer needed): every seed of a corpus folder as it is,
// then mutated inputs (bit flips, interesting values, cut, repeated and zeroed ranges,
// truncation, splices of two seeds) from a fixed random seed, so that a run repeats.
// Each input has a time limit: past it the input is saved and the run aborts.
//
// Usage: fuzz_engine_smoke [--runs N] [--timeout SECONDS] [--seed N] [--save DIR] CORPUS_DIR
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// From the sanitizer runtime when there is one: called before a sanitizer ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string g_saveDir = ".";
const std::vector<std::uint8_t>* g_current = nullptr;  // the input being run

void save(const Bytes& input, const char* what)
{
    const std::string path = g_saveDir + "/" + what + "-input";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
    std::fprintf(stderr, "fuzz smoke: %s; the input is in %s\n", what, path.c_str());
}

// Aborts the process when one input runs longer than its limit.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { run(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    void begin(const Bytes* input)
    {
        std::lock_guard lock(m_mutex);
        m_input = input;
        m_started = std::chrono::steady_clock::now();
        ++m_serial;
        m_cv.notify_all();
    }
    void end()
    {
        std::lock_guard lock(m_mutex);
        m_input = nullptr;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (!m_input) {
                m_cv.wait(lock);
                continue;
            }
            const auto serial = m_serial;
            const auto deadline = m_started + m_limit;
            if (m_cv.wait_until(lock, deadline, [&] { return m_quit || m_serial != serial || !m_input; }))
                continue;
            save(*m_input, "timeout");
            std::fprintf(stderr, "fuzz smoke: one input ran longer than %lld s\n", static_cast<long long>(m_limit.count()));
            std::abort();
        }
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    const Bytes* m_input = nullptr;
    std::chrono::steady_clock::time_point m_started;
    unsigned long m_serial = 0;
    bool m_quit = false;
    std::thread m_thread;
};

void mutate(Bytes& b, const std::vector<Bytes>& corpus, std::mt19937_64& rng)
{
    auto pick = [&](std::size_t n) { return n ? std::size_t(rng() % n) : 0; };
    const int rounds = 1 + int(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        switch (rng() % 9) {
        case 0:  // flip a bit
            if (!b.empty())
                b[pick(b.size())] ^= std::uint8_t(1u << (rng() % 8));
            break;
        case 1:  // a random byte
            if (!b.empty())
                b[pick(b.size())] = std::uint8_t(rng());
            break;
        case 2: {  // an interesting 32-bit value (sizes, counts, rates)
            static const std::uint32_t values[] = {0, 1, 2, 0x7f, 0x80, 0xff, 0x7fff, 0x8000, 0xffff, 0x7fffffff,
                                                   0x80000000u, 0xffffffffu, 44100, 192001, 55, 8};
            if (b.size() >= 4) {
                const std::uint32_t v = values[rng() % std::size(values)];
                std::memcpy(b.data() + pick(b.size() - 3), &v, 4);
            }
            break;
        }
        case 3: {  // cut a range
            if (b.size() > 8) {
                const std::size_t at = 5 + pick(b.size() - 5), n = std::min<std::size_t>(1 + pick(64), b.size() - at);
                b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
            }
            break;
        }
        case 4: {  // repeat a range
            if (b.size() > 8 && b.size() < 200000) {
                const std::size_t at = pick(b.size()), n = std::min<std::size_t>(1 + pick(512), b.size() - at);
                const Bytes piece(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
                b.insert(b.begin() + std::ptrdiff_t(pick(b.size())), piece.begin(), piece.end());
            }
            break;
        }
        case 5: {  // zero a range, or append a run of zeros
            if (rng() % 2 && b.size() > 8) {
                const std::size_t at = 5 + pick(b.size() - 5), n = std::min<std::size_t>(1 + pick(256), b.size() - at);
                std::fill_n(b.begin() + std::ptrdiff_t(at), n, 0);
            } else {
                b.resize(b.size() + 1 + pick(32768), 0);
            }
            break;
        }
        case 6:  // truncate
            if (b.size() > 6)
                b.resize(5 + pick(b.size() - 5));
            break;
        case 7: {  // splice: the tail of another seed
            const Bytes& other = corpus[pick(corpus.size())];
            if (b.size() > 6 && other.size() > 6) {
                b.resize(5 + pick(b.size() - 5));
                const std::size_t from = 5 + pick(other.size() - 5);
                b.insert(b.end(), other.begin() + std::ptrdiff_t(from), other.end());
            }
            break;
        }
        default:  // new control bytes: format, flags, stage, seek, tempo, key
            for (std::size_t i = 0; i < 5 && i < b.size(); ++i)
                if (rng() % 2)
                    b[i] = std::uint8_t(rng());
            break;
        }
    }
}

long maxRssMb()
{
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    long runs = 300, timeout = 10;
    std::uint64_t seed = 1;
    std::string corpusDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atol(argv[++i]);
        else if (a == "--timeout" && i + 1 < argc)
            timeout = std::atol(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--save" && i + 1 < argc)
            g_saveDir = argv[++i];
        else
            corpusDir = a;
    }
    std::vector<Bytes> corpus;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(corpusDir, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz smoke: no seeds in \"%s\"\n", corpusDir.c_str());
        return 2;
    }
    std::sort(corpus.begin(), corpus.end());  // the same order whatever the folder's
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback([] {
            if (g_current)
                save(*g_current, "crash");
        });
    Watchdog watchdog{std::chrono::seconds(timeout)};
    std::mt19937_64 rng(seed);
    long done = 0;
    auto runOne = [&](const Bytes& input) {
        watchdog.begin(&input);
        g_current = &input;
        LLVMFuzzerTestOneInput(input.data(), input.size());
        g_current = nullptr;
        watchdog.end();
        ++done;
    };
    for (const Bytes& s : corpus)
        runOne(s);
    for (long i = 0; i < runs; ++i) {
        Bytes b = corpus[std::size_t(rng() % corpus.size())];
        mutate(b, corpus, rng);
        runOne(b);
    }
    std::printf("fuzz smoke: %ld inputs (%zu seeds), no crash, no hang; largest resident size %ld MB\n", done,
                corpus.size(), maxRssMb());
    return 0;
}
