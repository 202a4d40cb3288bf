#include "engine/tempo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace engine {

namespace {

constexpr std::int64_t kBlockFrames = 4096;

// First frame at or after `from` whose magnitude reaches `threshold`; -1 if none.
long findOnset(const std::vector<float>& x, long from, float threshold)
{
    for (long i = std::max(0L, from); i < long(x.size()); ++i)
        if (std::fabs(x[std::size_t(i)]) >= threshold)
            return i;
    return -1;
}

// The same processing settings for the stage and for measuring its start-up offset.
void configure(soundtouch::SoundTouch& st)
{
    // The quick overlap search is several times cheaper and not audibly worse on music.
    st.setSetting(SETTING_USE_QUICKSEEK, 1);
}

}  // namespace

long TempoChannel::startOffsetFrames(DWORD rate, double tempoFactor, double pitchSemitones)
{
    static std::mutex mutex;
    static std::map<std::tuple<DWORD, long, long>, long> cache;
    const auto key = std::make_tuple(rate, std::lround(tempoFactor * 10000), std::lround(pitchSemitones * 1000));
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    // A tone starting after silence, at several places within SoundTouch's processing
    // sequences; the mean offset of the onsets is the stretcher's start-up offset.
    const double onsets[] = {0.5, 0.77, 1.0, 1.29};
    double sum = 0;
    int count = 0;
    std::vector<float> in, out;
    for (double on : onsets) {
        const long a = long(on * rate);
        const long total = a + long(0.35 * rate);
        in.assign(std::size_t(total), 0.0f);
        for (long i = a; i < total; ++i)
            in[std::size_t(i)] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(i) / rate));
        soundtouch::SoundTouch st;
        st.setSampleRate(rate);
        st.setChannels(1);
        st.setTempo(tempoFactor);
        st.setPitchSemiTones(pitchSemitones);
        configure(st);
        st.putSamples(in.data(), uint(total));
        out.resize(std::size_t(st.numSamples()));
        out.resize(st.receiveSamples(out.data(), uint(out.size())));
        const double expected = double(a) / tempoFactor;
        const long found = findOnset(out, 0, 0.05f);
        if (found >= 0 && std::fabs(double(found) - expected) < 0.15 * rate) {
            sum += double(found) - expected;
            ++count;
        }
    }
    const long offset = count ? std::lround(sum / count) : 0;
    std::lock_guard lock(mutex);
    cache[key] = offset;
    return offset;
}

TempoChannel::TempoChannel(std::shared_ptr<Channel> source, DWORD flags)
    : Channel(SampleFormat{source->format().rate, source->format().channels, (flags & BASS_SAMPLE_FLOAT) != 0}, flags)
    , m_source(std::move(source))
    , m_sourceHandle(m_source->handle())
    , m_ownsSource((flags & BASS_FX_FREESOURCE) != 0)
    , m_sourceFormat(m_source->format())
{
    m_st.setSampleRate(m_sourceFormat.rate);
    m_st.setChannels(m_sourceFormat.channels);
    configure(m_st);
    applySettings();
    m_sourceBase = std::int64_t(m_source->position() / m_sourceFormat.frameBytes());
}

std::vector<DWORD> TempoChannel::ownedHandles() const
{
    if (m_ownsSource)
        return {m_sourceHandle};
    return {};
}

void TempoChannel::applySettings()
{
    m_st.setTempo(factor());
    m_st.setPitchSemiTones(m_pitch);
}

bool TempoChannel::set(float tempo, float pitch)
{
    std::lock_guard lock(mutex());
    const bool tempoSet = tempo != -100.0f;
    const bool pitchSet = pitch != -100.0f;
    if ((tempoSet && !(tempo >= -90.0f && tempo <= 900.0f)) || (pitchSet && !(pitch >= -60.0f && pitch <= 60.0f))) {
        setError(BASS_ERROR_ILLPARAM, "Tempo or pitch is out of range.");
        return false;
    }
    const bool wasBypass = bypass();
    if (tempoSet)
        m_tempo = tempo;
    if (pitchSet)
        m_pitch = pitch;
    applySettings();
    if (m_started && wasBypass != bypass()) {
        // Live switch between bypass and stretching: start SoundTouch afresh.
        m_st.clear();
        m_stActive = !bypass();
    }
    setOk();
    return true;
}

void TempoChannel::restart(std::int64_t sourceFrame)
{
    m_st.clear();
    m_started = false;
    m_stActive = false;
    m_leadPad = m_leadDrop = 0;
    m_expectedOut = 0;
    m_delivered = 0;
    m_sourceBase = sourceFrame;
    m_sourceDone = 0;
    m_sourceEnded = false;
    m_target = -1;
    m_zerosFed = 0;
    m_ended = false;
}

std::int64_t TempoChannel::readSource(std::int64_t frames)
{
    if (m_source->isFreed())
        return 0;
    const DWORD fb = m_sourceFormat.frameBytes();
    m_raw.resize(std::size_t(frames) * fb);
    const std::int64_t got = m_source->read(m_raw.data(), m_raw.size());
    if (got <= 0)
        return got;
    const std::int64_t n = got / fb;
    const std::size_t samples = std::size_t(n) * m_sourceFormat.channels;
    m_in.resize(samples);
    if (m_sourceFormat.isFloat) {
        std::memcpy(m_in.data(), m_raw.data(), samples * sizeof(float));
    } else {
        const auto* s = reinterpret_cast<const std::int16_t*>(m_raw.data());
        for (std::size_t i = 0; i < samples; ++i)
            m_in[i] = float(s[i]) * (1.0f / 32768.0f);
    }
    return n;
}

void TempoChannel::emit(const float* samples, std::int64_t frames, std::uint8_t* dst)
{
    const std::size_t count = std::size_t(frames) * format().channels;
    if (format().isFloat) {
        std::memcpy(dst, samples, count * sizeof(float));
    } else {
        auto* d = reinterpret_cast<std::int16_t*>(dst);
        for (std::size_t i = 0; i < count; ++i)
            d[i] = toInt16(samples[i]);
    }
}

std::int64_t TempoChannel::readImpl(void* buffer, std::uint64_t bytes)
{
    auto* dst = static_cast<std::uint8_t*>(buffer);
    const DWORD fb = format().frameBytes();
    const std::int64_t want = std::int64_t(bytes / fb);
    const DWORD chans = format().channels;
    std::int64_t produced = 0;

    if (!m_started) {
        m_started = true;
        m_stActive = !bypass();
        if (m_stActive) {
            const long offset = startOffsetFrames(format().rate, factor(), m_pitch);
            if (offset < 0)
                m_leadPad = -offset;
            else
                m_leadDrop = offset;
        }
    }

    while (produced < want && !m_ended) {
        if (!m_stActive) {
            const std::int64_t n = readSource(std::min(want - produced, kBlockFrames));
            if (n < 0)
                return produced > 0 ? produced * fb : -1;
            if (n == 0) {
                m_sourceEnded = true;
                m_ended = true;
                break;
            }
            emit(m_in.data(), n, dst + produced * fb);
            produced += n;
            m_delivered += n;
            m_expectedOut += double(n);
            m_sourceDone += double(n);
            continue;
        }
        if (m_leadPad > 0) {
            const std::int64_t n = std::min(m_leadPad, want - produced);
            std::memset(dst + produced * fb, 0, std::size_t(n) * fb);
            m_leadPad -= n;
            produced += n;
            m_delivered += n;
            continue;
        }
        const std::int64_t avail = m_st.numSamples();
        if (avail > 0) {
            if (m_leadDrop > 0) {
                m_leadDrop -= m_st.receiveSamples(uint(std::min(m_leadDrop, avail)));
                continue;
            }
            std::int64_t n = std::min(avail, want - produced);
            if (m_target >= 0) {
                n = std::min(n, m_target - m_delivered);
                if (n <= 0) {
                    m_st.clear();
                    m_ended = true;
                    break;
                }
            }
            m_out.resize(std::size_t(n) * chans);
            n = m_st.receiveSamples(m_out.data(), uint(n));
            emit(m_out.data(), n, dst + produced * fb);
            produced += n;
            m_delivered += n;
            m_sourceDone += double(n) * factor();
            continue;
        }
        if (!m_sourceEnded) {
            const std::int64_t n = readSource(kBlockFrames);
            if (n < 0)
                return produced > 0 ? produced * fb : -1;
            if (n == 0) {
                m_sourceEnded = true;
                m_target = std::llround(m_expectedOut);
                continue;
            }
            m_st.putSamples(m_in.data(), uint(n));
            m_expectedOut += double(n) / factor();
            continue;
        }
        if (m_target >= 0 && m_delivered >= m_target) {
            m_ended = true;
            break;
        }
        // The source has ended: push silence through until the last of it comes out.
        if (m_zerosFed > std::int64_t(format().rate) * 10) {
            m_ended = true;  // cannot happen with sane settings; never loop for ever
            break;
        }
        m_in.assign(std::size_t(kBlockFrames) * chans, 0.0f);
        m_st.putSamples(m_in.data(), uint(kBlockFrames));
        m_zerosFed += kBlockFrames;
    }
    return produced * fb;
}

QWORD TempoChannel::lengthImpl()
{
    const QWORD len = m_source->length();
    if (len == QWORD(-1))
        return len;
    setOk();
    return len / m_sourceFormat.frameBytes() * format().frameBytes();
}

QWORD TempoChannel::positionImpl()
{
    std::int64_t frames = m_sourceBase + std::llround(m_sourceDone);
    if (m_ended) {
        frames = std::int64_t(m_source->position() / m_sourceFormat.frameBytes());
    } else {
        const QWORD len = m_source->length();
        if (len != QWORD(-1))
            frames = std::min<std::int64_t>(frames, std::int64_t(len / m_sourceFormat.frameBytes()));
    }
    setOk();
    return QWORD(std::max<std::int64_t>(frames, 0)) * format().frameBytes();
}

bool TempoChannel::setPositionImpl(QWORD bytes)
{
    const std::int64_t frame = std::int64_t(bytes / format().frameBytes());
    if (!m_source->setPosition(QWORD(frame) * m_sourceFormat.frameBytes()))
        return false;
    restart(frame);
    setOk();
    return true;
}

bool TempoChannel::endedImpl()
{
    return m_ended;
}

}  // namespace engine
