#include "engine/stretcher.h"

#include <SoundTouch.h>
#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace engine {

namespace {

// First frame at or after `from` whose magnitude reaches `threshold`; -1 if none.
long findOnset(const std::vector<float>& x, long from, float threshold)
{
    for (long i = std::max(0L, from); i < long(x.size()); ++i)
        if (std::fabs(x[std::size_t(i)]) >= threshold)
            return i;
    return -1;
}

// A start measured once per library, rate and setting (ratios in millionths), then cached.
template <typename Measure>
Stretcher::Start cachedStart(int library, std::uint32_t rate, double a, double b, Measure measure)
{
    static std::mutex mutex;
    static std::map<std::tuple<int, std::uint32_t, long, long>, Stretcher::Start> cache;
    const auto key = std::make_tuple(library, rate, std::lround(a * 1e6), std::lround(b * 1e6));
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    const Stretcher::Start start = measure();
    std::lock_guard lock(mutex);
    cache[key] = start;
    return start;
}

// ---- SoundTouch ---------------------------------------------------------------------------

// The same processing settings for the stage and for measuring its start-up offset.
void configure(soundtouch::SoundTouch& st, std::uint32_t rate, std::uint32_t channels, double factor, double semitones)
{
    st.setSampleRate(rate);
    st.setChannels(channels);
    // The quick overlap search is several times cheaper and not audibly worse on music.
    st.setSetting(SETTING_USE_QUICKSEEK, 1);
    st.setTempo(factor);
    st.setPitchSemiTones(semitones);
}

// Mono output of SoundTouch for these settings, fed with input and flushed.
std::vector<float> soundTouchRun(std::uint32_t rate, double factor, double semitones, const std::vector<float>& in)
{
    soundtouch::SoundTouch st;
    configure(st, rate, 1, factor, semitones);
    st.putSamples(in.data(), uint(in.size()));
    st.flush();
    std::vector<float> out(std::size_t(st.numSamples()));
    out.resize(st.receiveSamples(out.data(), uint(out.size())));
    return out;
}

// A 5 ms hit (a decaying 1 kHz burst) starting at frame at, in a buffer of total frames.
void addHit(std::vector<float>& x, long at, std::uint32_t rate)
{
    for (long i = 0; i < long(rate) / 200 && at + i < long(x.size()); ++i)
        x[std::size_t(at + i)] = 0.8f * float(std::exp(-double(i) * 735.0 / rate) * std::cos(2 * M_PI * 1000.0 * i / rate));
}

float peakIn(const std::vector<float>& x, long from, long to)
{
    float p = 0;
    for (long i = std::max(0L, from); i < std::min(to, long(x.size())); ++i)
        p = std::max(p, std::fabs(x[std::size_t(i)]));
    return p;
}

// How the SoundTouch stage starts a stream for these settings: silence is put in front
// of every stream, so that a sound on the first source frame is processed like any sound
// after a pause, and the output that stands for the silence (and SoundTouch's own offset)
// is dropped. SoundTouch takes its input in sequences and, above 100% tempo, skips part
// of it, so the pad is chosen such that a hit on the first frame starts a sequence as it
// does in SoundTouch's own output: it keeps its strength and its place. Measured once per
// setting and cached.
Stretcher::Start measureSoundTouchStart(std::uint32_t rate, double factor, double semitones)
{
    soundtouch::SoundTouch probe;
    configure(probe, rate, 1, factor, semitones);
    const long seq = std::max(1, probe.getSetting(SETTING_NOMINAL_INPUT_SEQUENCE));
    const long base = (long(rate) / 4 + seq - 1) / seq * seq;

    // SoundTouch's offset for sounds after a pause: a tone starting at several places
    // within its processing sequences; the mean offset of their onsets.
    const double onsets[] = {0.25, 0.37, 0.52, 0.63, 0.75, 0.89, 1.04, 1.13};
    double sum = 0;
    int count = 0;
    std::vector<float> in;
    for (double on : onsets) {
        const long a = base + long(on * rate);
        const long total = a + long(0.1 * rate);
        in.assign(std::size_t(total), 0.0f);
        for (long i = a; i < total; ++i)
            in[std::size_t(i)] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(i - a) / rate));
        const std::vector<float> out = soundTouchRun(rate, factor, semitones, in);
        const double expected = double(a) / factor;
        const long found = findOnset(out, 0, 0.05f);
        if (found >= 0 && std::fabs(double(found) - expected) < 0.15 * rate) {
            sum += double(found) - expected;
            ++count;
        }
    }
    const double offset = count ? sum / count : 0.0;

    // The hit as SoundTouch itself renders it on the first frame, then the pad that
    // renders it closest to that (strength first, then place).
    in.assign(std::size_t(rate) / 4, 0.0f);
    addHit(in, 0, rate);
    const float own = std::max(1e-6f, peakIn(soundTouchRun(rate, factor, semitones, in), 0, long(rate) / 20));
    long bestPad = base;
    long bestDrop = std::lround(double(base) / factor + offset);
    double bestScore = 1e9;
    const int steps = 32;
    for (int k = 0; k < steps; ++k) {
        const long pad = base + k * seq / steps;
        in.assign(std::size_t(pad + long(rate) / 10), 0.0f);
        addHit(in, pad, rate);
        const std::vector<float> out = soundTouchRun(rate, factor, semitones, in);
        const long at = std::lround(double(pad) / factor + offset);
        const long found = findOnset(out, at - long(rate) / 50, 0.05f);
        const double late = found < 0 ? 1.0 : std::fabs(double(found - at)) / rate;
        const double weaker = std::fabs(20 * std::log10(std::max(1e-6f, peakIn(out, at - long(rate) / 50, at + long(rate) / 20)) / own));
        const double score = weaker + (late > 0.006 ? 100.0 : late * 100.0);
        if (score < bestScore) {
            bestScore = score;
            bestPad = pad;
            // Rather a few frames early for later sounds than a cut attack.
            bestDrop = found >= 0 && found < at ? std::max(found, at - long(rate) / 300) : at;
        }
    }
    return {bestPad, bestDrop};
}

Stretcher::Start soundTouchStart(std::uint32_t rate, double factor, double semitones)
{
    return cachedStart(0, rate, factor, semitones, [&] { return measureSoundTouchStart(rate, factor, semitones); });
}

class SoundTouchStretcher final : public Stretcher {
public:
    SoundTouchStretcher(std::uint32_t rate, std::uint32_t channels) : m_rate(rate), m_channels(channels)
    {
        configure(m_st, rate, channels, 1.0, 0.0);
    }
    void set(double factor, double semitones) override
    {
        m_factor = factor;
        m_semitones = semitones;
        m_st.setTempo(factor);
        m_st.setPitchSemiTones(semitones);
    }
    void clear() override { m_st.clear(); }
    void put(const float* frames, std::int64_t count) override
    {
        if (frames) {
            m_st.putSamples(frames, uint(count));
            return;
        }
        m_zeros.assign(std::size_t(count) * m_channels, 0.0f);
        m_st.putSamples(m_zeros.data(), uint(count));
    }
    std::int64_t available() override { return m_st.numSamples(); }
    std::int64_t receive(float* out, std::int64_t count) override
    {
        return out ? m_st.receiveSamples(out, uint(count)) : m_st.receiveSamples(uint(count));
    }
    Start start() override { return soundTouchStart(m_rate, m_factor, m_semitones); }

private:
    soundtouch::SoundTouch m_st;
    const std::uint32_t m_rate;
    const std::uint32_t m_channels;
    double m_factor = 1.0;
    double m_semitones = 0.0;
    std::vector<float> m_zeros;
};

// ---- Rubber Band ---------------------------------------------------------------------------

using RB = RubberBand::RubberBandStretcher;
// Real-time mode where tempo and key may change while a stream plays: the consistent pitch
// method is safe for such changes and the cleaner one on key changes there (a chord an
// octave down: -35.7 dB of noise against -25.3 dB with "high quality" pitch).
// Offline mode where they stay fixed for a stream: the library then sets its resampler up
// for one ratio, which makes the same stretch about 30% cheaper. Its study pass only counts
// the input, so the stream is fed once, as in real-time mode; the end is cut by the stage.
RB::Options rubberBandOptions(bool live)
{
    return RB::OptionEngineFiner | (live ? RB::OptionProcessRealTime | RB::OptionPitchHighConsistency : RB::OptionProcessOffline);
}

Stretcher::Start measureRubberBandStart(std::uint32_t rate, double ratio, double scale, RB::Options options)
{
    RB rb(rate, 1, options, ratio, scale);
    const long pad = long(rb.getPreferredStartPad()) + long(rate) / 4;
    std::vector<float> in(std::size_t(pad + long(rate) / 4), 0.0f);
    addHit(in, pad, rate);
    std::vector<float> out, block(4096);
    for (std::size_t at = 0; at < in.size(); at += 1024) {
        const float* p = in.data() + at;
        rb.process(&p, std::min<std::size_t>(1024, in.size() - at), false);
        for (int a; (a = rb.available()) > 0;) {
            float* q = block.data();
            const std::size_t got = rb.retrieve(&q, std::min<std::size_t>(std::size_t(a), block.size()));
            out.insert(out.end(), block.begin(), block.begin() + long(got));
        }
    }
    // The hit's onset, less a millisecond so that none of its attack is cut; the library's
    // own delay figure when the hit cannot be found (it always can for sane settings).
    const long found = findOnset(out, 0, 0.02f);
    const long expected = long(rb.getStartDelay()) + std::lround(double(pad - long(rb.getPreferredStartPad())) * ratio);
    const long drop = found >= 0 && std::abs(found - expected) < long(rate) / 10 ? std::max(0L, found - long(rate) / 1000) : expected;
    return {pad, drop};
}

Stretcher::Start rubberBandStart(std::uint32_t rate, double ratio, double scale, RB::Options options)
{
    return cachedStart(int(options), rate, ratio, scale, [&] { return measureRubberBandStart(rate, ratio, scale, options); });
}

class RubberBandStretcher final : public Stretcher {
public:
    static constexpr std::int64_t kMaxBlock = 4096;

    RubberBandStretcher(std::uint32_t rate, std::uint32_t channels, bool live)
        : m_rate(rate)
        , m_channels(channels)
        , m_options(rubberBandOptions(live))
        , m_planes(channels)
        , m_in(channels)
        , m_out(channels)
    {
        for (auto& p : m_planes)
            p.resize(std::size_t(kMaxBlock));
        renew();
    }
    void set(double factor, double semitones) override
    {
        m_ratio = 1.0 / factor;
        m_scale = std::pow(2.0, semitones / 12.0);
        if (m_ratio == m_rb->getTimeRatio() && m_scale == m_rb->getPitchScale())
            return;
        if (!(m_options & RB::OptionProcessRealTime) && m_fed) {
            // Offline mode takes its ratios before the first input only: a change within a
            // stream goes on with a new stretcher, losing what the old one still held.
            renew();
            return;
        }
        if (m_ratio != m_rb->getTimeRatio())
            m_rb->setTimeRatio(m_ratio);
        if (m_scale != m_rb->getPitchScale())
            m_rb->setPitchScale(m_scale);
    }
    void clear() override
    {
        m_rb->reset();
        m_fed = false;
    }
    void put(const float* frames, std::int64_t count) override
    {
        // Zeros when frames is null; in blocks no larger than promised to the library.
        while (count > 0) {
            const std::int64_t n = std::min(count, kMaxBlock);
            for (std::uint32_t c = 0; c < m_channels; ++c) {
                float* plane = m_planes[c].data();
                if (frames)
                    for (std::int64_t i = 0; i < n; ++i)
                        plane[i] = frames[i * m_channels + c];
                else
                    std::fill(plane, plane + n, 0.0f);
                m_in[c] = plane;
            }
            m_rb->process(m_in.data(), std::size_t(n), false);
            m_fed = true;
            if (frames)
                frames += n * m_channels;
            count -= n;
        }
    }
    std::int64_t available() override { return std::max(0, m_rb->available()); }
    std::int64_t receive(float* out, std::int64_t count) override
    {
        std::int64_t done = 0;
        while (done < count) {
            const std::int64_t n = std::min({count - done, kMaxBlock, available()});
            if (n <= 0)
                break;
            for (std::uint32_t c = 0; c < m_channels; ++c)
                m_out[c] = m_planes[c].data();
            const std::int64_t got = std::int64_t(m_rb->retrieve(m_out.data(), std::size_t(n)));
            if (out)
                for (std::int64_t i = 0; i < got; ++i)
                    for (std::uint32_t c = 0; c < m_channels; ++c)
                        out[(done + i) * m_channels + c] = m_planes[c][std::size_t(i)];
            done += got;
            if (got <= 0)
                break;
        }
        return done;
    }
    Start start() override
    {
        // The library sets up its pitch resampling for the ratios it is made with: a stream
        // starts on a stretcher made for the current ones (a hit on the first frame is
        // otherwise lost when the key goes down).
        renew();
        // Real-time mode leaves start alignment to the caller: the library names both numbers.
        // Its own pad still weakens a hit on the first frame by several dB (the longest
        // analysis window has not filled yet): a quarter second more silence puts that hit
        // where any hit after a pause is, and its output is dropped too. Offline mode is
        // started the same way, so that both modes place and render that hit alike.
        // Where that hit comes out is measured once per mode and setting; the output before
        // it goes.
        return rubberBandStart(m_rate, m_ratio, m_scale, m_options);
    }

private:
    void renew()
    {
        m_rb = std::make_unique<RB>(m_rate, m_channels, m_options, m_ratio, m_scale);
        m_rb->setMaxProcessSize(kMaxBlock);
        m_fed = false;
    }

    const std::uint32_t m_rate;
    const std::uint32_t m_channels;
    const RB::Options m_options;
    double m_ratio = 1.0;
    double m_scale = 1.0;
    bool m_fed = false;  // input has gone in since the stretcher was made or reset
    std::unique_ptr<RubberBand::RubberBandStretcher> m_rb;
    std::vector<std::vector<float>> m_planes;
    std::vector<const float*> m_in;
    std::vector<float*> m_out;
};

}  // namespace

std::unique_ptr<Stretcher> Stretcher::create(Kind kind, std::uint32_t rate, std::uint32_t channels, Settings settings)
{
    if (kind == Kind::HighQuality)
        return std::make_unique<RubberBandStretcher>(rate, channels, settings == Settings::Live);
    return std::make_unique<SoundTouchStretcher>(rate, channels);
}

}  // namespace engine
