/*
 * Renders a source channel at another tempo or pitch by feeding it block by block through a
 * Stretcher, or passes it straight on while bypass() holds. Reads go through readStretched, which
 * starts the stretcher on the first read after construction or a seek, pulls source blocks when no
 * output is ready and pushes silence through at the end. m_expectedOut and m_delivered decide
 * where the output stops; m_sourceDone, m_fed and m_returns turn delivered output back into a
 * source position.
 */
#include "engine/tempo.h"

#include "engine/decoder.h"
#include "engine/mixer.h"
#include "engine/sampleconv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace engine {

namespace {

constexpr std::int64_t kBlockFrames = 4096;

Stretcher::Kind kindOf(DWORD flags)
{
    return (flags & BASS_FX_TEMPO_HQ) ? Stretcher::Kind::HighQuality : Stretcher::Kind::Fast;
}

}  // namespace

// Returns the source itself when the stretcher takes its rate, otherwise a float mixer that
// resamples it to the nearest bound: 4000 Hz becomes 8000 Hz, 384000 Hz becomes 192000 Hz.
std::shared_ptr<Channel> TempoChannel::acceptedSource(const std::shared_ptr<Channel>& source)
{
    const SampleFormat& f = source->format();
    if (f.rate >= Stretcher::kMinRate && f.rate <= Stretcher::kMaxRate)
        return source;
    const DWORD rate = std::clamp<DWORD>(f.rate, Stretcher::kMinRate, Stretcher::kMaxRate);
    auto resampler = std::make_shared<MixerChannel>(rate, f.channels, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    if (!resampler->addSource(source, 0))
        throw std::runtime_error("The source's sample rate cannot be converted for the tempo stage.");
    return resampler;
}

TempoChannel::TempoChannel(std::shared_ptr<Channel> source, DWORD flags)
    : TempoChannel(source, acceptedSource(source), flags)
{
}

// The given channel supplies only the handle, so ownedHandles() names the caller's channel even
// when m_source is a resampler.
TempoChannel::TempoChannel(const std::shared_ptr<Channel>& given, std::shared_ptr<Channel> source, DWORD flags)
    : Channel(SampleFormat{source->format().rate, source->format().channels, (flags & BASS_SAMPLE_FLOAT) != 0}, flags)
    , m_source(std::move(source))
    , m_sourceHandle(given->handle())
    , m_ownsSource((flags & BASS_FX_FREESOURCE) != 0)
    , m_sourceFormat(m_source->format())
    , m_st(Stretcher::create(kindOf(flags), m_sourceFormat.rate, m_sourceFormat.channels,
                             (flags & BASS_STREAM_DECODE) ? Stretcher::Settings::Fixed : Stretcher::Settings::Live))
{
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
    m_st->set(factor(), m_pitch);
}

bool TempoChannel::set(float tempo, float pitch)
{
    std::lock_guard lock(mutex());
    // -100 means leave this value alone and lies outside both ranges. The range tests are negated
    // so that NaN is refused too, and both values are checked before either is stored.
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
    try {
        applySettings();
        // Before the first read there is nothing to switch: readStretched makes this choice itself
        // then.
        if (m_started && wasBypass != bypass()) {
            // Live switch between bypass and stretching: the stretcher starts afresh.
            m_st->clear();
            m_leadPad = m_leadDrop = 0;
            m_stActive = !bypass();
            if (m_stActive)
                startStretcher();
        }
    } catch (const std::exception& e) {
        setError(BASS_ERROR_UNKNOWN, std::string("The tempo stage failed: ") + e.what());
        return false;
    }
    setOk();
    return true;
}

// Needs a cleared stretcher with its settings applied. A drop of 12000 makes readStretched discard
// the first 12000 output frames; a negative one, say -300, makes it deliver 300 zero frames first.
// The silence put here is not added to m_expectedOut, so it does not lengthen the stream.
void TempoChannel::startStretcher()
{
    const Stretcher::Start s = m_st->start();
    m_st->put(nullptr, s.padFrames);
    if (s.dropFrames >= 0)
        m_leadDrop = s.dropFrames;
    else
        m_leadPad = -s.dropFrames;
}

// The stretcher is only cleared here; the next read primes it with the tempo and pitch in force by
// then. m_looping is kept, so returns go on being recorded.
void TempoChannel::restart(std::int64_t sourceFrame)
{
    m_st->clear();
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
    m_fed = 0;
    m_returns.clear();
}

// Behind a resampler m_source is no file decoder, so looping is refused there. start >= end turns
// the loop off. Both are bytes in this channel's format, not the source's.
bool TempoChannel::setLoop(QWORD start, QWORD end)
{
    std::lock_guard lock(mutex());
    auto* decoder = dynamic_cast<FileDecoder*>(m_source.get());
    if (!decoder) {
        setError(BASS_ERROR_NOTAVAIL, "Only a file stream can loop.");
        return false;
    }
    std::lock_guard sourceLock(decoder->mutex());
    const std::int64_t fb = format().frameBytes();
    const bool looping = start < end;
    if (!decoder->setLoop(looping ? std::int64_t(start) / fb : -1, std::int64_t(end) / fb))
        return false;
    if (looping && !m_looping) {
        // From here on the source's reads are followed; what was fed so far went on from
        // the start of the restart without returns.
        m_returns.clear();
    }
    // Stays true once set, so a later call does not clear returns whose audio has yet to come out
    // of the stretcher.
    m_looping = m_looping || looping;
    setOk();
    return true;
}

// Must run after a read and before m_fed grows: the block began at the source's position less its
// own length, and is compared with where straight reading would have led. With base 0 and 5000
// frames fed, a block beginning at 1000 instead of 5000 records the return {5000, 1000}.
void TempoChannel::followSource(std::int64_t frames)
{
    if (m_looping) {
        const std::int64_t after = std::int64_t(m_source->position() / m_sourceFormat.frameBytes());
        const std::int64_t from = after - frames;
        const std::int64_t expected = m_returns.empty()
                                          ? m_sourceBase + std::llround(m_fed)
                                          : m_returns.back().frame + std::llround(m_fed - m_returns.back().fed);
        if (from != expected)
            m_returns.push_back({m_fed, from});
    }
    m_fed += double(frames);
}

// Leaves the block in m_in as floats, the sample type the stretcher takes. Returns frames, 0 at
// the end or once the source is freed, negative on failure.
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
    followSource(n);
    const std::size_t samples = std::size_t(n) * m_sourceFormat.channels;
    m_in.resize(samples);
    if (m_sourceFormat.isFloat) {
        std::memcpy(m_in.data(), m_raw.data(), samples * sizeof(float));
    } else {
        int16ToFloat(reinterpret_cast<const std::int16_t*>(m_raw.data()), m_in.data(), samples);
    }
    return n;
}

std::int64_t TempoChannel::readSourceInto(std::uint8_t* dst, std::int64_t frames)
{
    if (m_source->isFreed())
        return 0;
    const DWORD fb = m_sourceFormat.frameBytes();
    const std::int64_t got = m_source->read(dst, std::uint64_t(frames) * fb);
    if (got <= 0)
        return got;
    followSource(got / fb);
    return got / fb;
}

void TempoChannel::emit(const float* samples, std::int64_t frames, std::uint8_t* dst)
{
    const std::size_t count = std::size_t(frames) * format().channels;
    if (format().isFloat) {
        std::memcpy(dst, samples, count * sizeof(float));
    } else {
        floatToInt16(samples, reinterpret_cast<std::int16_t*>(dst), count);
    }
}

// Turns an exception into a failed read. m_ended stays set until a seek, so later reads return 0
// bytes without calling the library again.
std::int64_t TempoChannel::readImpl(void* buffer, std::uint64_t bytes)
{
    auto* dst = static_cast<std::uint8_t*>(buffer);
    const std::int64_t want = std::int64_t(bytes / format().frameBytes());
    try {
        return readStretched(dst, want);
    } catch (const std::exception& e) {
        // Whatever the library left behind is of no use: the stream ends here.
        m_ended = true;
        setError(BASS_ERROR_UNKNOWN, std::string("The tempo stage failed: ") + e.what());
        return -1;
    }
}

std::int64_t TempoChannel::readStretched(std::uint8_t* dst, std::int64_t want)
{
    const DWORD fb = format().frameBytes();
    const DWORD chans = format().channels;
    std::int64_t produced = 0;

    if (!m_started) {
        m_started = true;
        m_stActive = !bypass();
        if (m_stActive)
            startStretcher();
    }

    // Each pass does one step and looks again, in a fixed order: lead silence, waiting output,
    // more source, closing silence. Input goes in only when no output is left to take.
    while (produced < want && !m_ended) {
        if (!m_stActive) {
            // Passing through: a source in our own sample format reads straight into dst.
            const bool direct = m_sourceFormat.isFloat == format().isFloat;
            const std::int64_t n = direct ? readSourceInto(dst + produced * fb, std::min(want - produced, kBlockFrames))
                                          : readSource(std::min(want - produced, kBlockFrames));
            if (n < 0)
                return produced > 0 ? produced * fb : -1;
            if (n == 0) {
                m_sourceEnded = true;
                m_ended = true;
                break;
            }
            if (!direct)
                emit(m_in.data(), n, dst + produced * fb);
            produced += n;
            m_delivered += n;
            // One source frame is one output frame here; counting both keeps the end right if
            // stretching is switched on later.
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
        const std::int64_t avail = m_st->available();
        if (avail > 0) {
            if (m_leadDrop > 0) {
                // These frames stand for the silence put in front, so they count neither as
                // delivered nor as source progress.
                const std::int64_t dropped = m_st->receive(nullptr, std::min(m_leadDrop, avail));
                if (dropped <= 0)
                    break;
                m_leadDrop -= dropped;
                continue;
            }
            std::int64_t n = std::min(avail, want - produced);
            // Output past the target comes from the closing silence and is cut.
            if (m_target >= 0) {
                n = std::min(n, m_target - m_delivered);
                if (n <= 0) {
                    m_st->clear();
                    m_ended = true;
                    break;
                }
            }
            m_out.resize(std::size_t(n) * chans);
            n = m_st->receive(m_out.data(), n);
            if (n <= 0)
                break;
            emit(m_out.data(), n, dst + produced * fb);
            produced += n;
            m_delivered += n;
            // Back to source time: 1000 output frames at factor 2 cover 2000 source frames.
            m_sourceDone += double(n) * factor();
            continue;
        }
        if (!m_sourceEnded) {
            const std::int64_t n = readSource(kBlockFrames);
            if (n < 0)
                return produced > 0 ? produced * fb : -1;
            if (n == 0) {
                m_sourceEnded = true;
                // The final length is known only now. Each block was divided by the factor in
                // force when it was fed: 4096 frames at factor 1 and 4096 at factor 2 give 4096 +
                // 2048 = 6144.
                m_target = std::llround(m_expectedOut);
                continue;
            }
            m_st->put(m_in.data(), n);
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
        // At 48000 Hz the limit above is 480000 frames, passed after 118 of these blocks.
        m_st->put(nullptr, kBlockFrames);
        m_zerosFed += kBlockFrames;
    }
    return produced * fb;
}

// Length in source time, whatever the tempo; only the frame size changes. 400000 bytes of 16-bit
// stereo are 100000 frames, hence 800000 bytes as float. An unknown length is passed on.
QWORD TempoChannel::lengthImpl()
{
    const QWORD len = m_source->length();
    if (len == QWORD(-1))
        return len;
    setOk();
    return len / m_sourceFormat.frameBytes() * format().frameBytes();
}

// Position of the sound delivered so far, in source time; the source itself may have read ahead.
QWORD TempoChannel::positionImpl()
{
    std::int64_t frames = m_sourceBase + std::llround(m_sourceDone);
    // After a return of the source, the output counts on from where the source went on.
    while (m_returns.size() > 1 && m_returns[1].fed <= m_sourceDone)
        m_returns.erase(m_returns.begin());
    // With the return {5000, 1000} and m_sourceDone at 5600 the position is 1000 + 600 = 1600. If
    // no other return waits, the base becomes 1000 - 5000 = -4000, which gives 1600 again without
    // the entry.
    if (!m_returns.empty() && m_returns.front().fed <= m_sourceDone) {
        frames = m_returns.front().frame + std::llround(m_sourceDone - m_returns.front().fed);
        if (m_returns.size() == 1 && m_returns.front().fed <= m_sourceDone) {
            // Rebase: the return passed is the new start of counting.
            m_sourceBase = m_returns.front().frame - std::llround(m_returns.front().fed);
            m_returns.clear();
        }
    }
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

// The source moves first: if it refuses, the counters and the stretcher stay untouched. The offset
// is rounded down to a whole frame.
bool TempoChannel::setPositionImpl(QWORD bytes)
{
    const std::int64_t frame = std::int64_t(bytes / format().frameBytes());
    if (!m_source->setPosition(QWORD(frame) * m_sourceFormat.frameBytes()))
        return false;
    restart(frame);
    setOk();
    return true;
}

// m_sourceEnded can come earlier, while the stretcher still holds sound to deliver.
bool TempoChannel::endedImpl()
{
    return m_ended;
}

}  // namespace engine
