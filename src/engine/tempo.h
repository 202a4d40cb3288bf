// Tempo and pitch stage over a source channel: SoundTouch by default, Rubber Band's R3
// engine with BASS_FX_TEMPO_HQ (see stretcher.h).
//
// Timing contract: with a tempo factor f = 1 + tempo/100, a sound at source time t
// comes out at t / f (a sound on the very first frame too), and a source of N frames
// gives exactly round(N / f) frames. Every stream start (and seek) puts the stretcher's
// start pad of silence first and drops the output that stands for it; the tail is
// flushed with silence and cut exactly.
// Tempo 0 and pitch 0 bypass the stretcher: the samples pass through unchanged.
// A source whose rate the stretchers do not take (below 8000 Hz or above 192000 Hz) is
// resampled to the nearest rate they take; the stage then has that rate.
// The stage never throws: a failure of the library ends the read with an error.
#pragma once

#include "engine/channel.h"
#include "engine/stretcher.h"

#include <memory>
#include <vector>

namespace engine {

class TempoChannel final : public Channel {
public:
    // source must stay readable (it is held); ownsSource: its handle is freed with ours.
    TempoChannel(std::shared_ptr<Channel> source, DWORD flags);
    // tempo: percent change; pitch: semitones; -100 leaves either unchanged.
    bool set(float tempo, float pitch);
    std::vector<DWORD> ownedHandles() const override;
    bool waitReadable(std::chrono::milliseconds timeout) override { return m_source->waitReadable(timeout); }
    const std::shared_ptr<Channel>& source() const { return m_source; }
    // Loops the file decoder under the stage over [start, end) (bytes of this stage, as
    // its positions count): the stretcher goes on through each return as through any other
    // audio, and the position follows the source back. start >= end ends the loop.
    bool setLoop(QWORD start, QWORD end);
    DWORD sourceBits() const override { return m_source->sourceBits(); }

protected:
    std::int64_t readImpl(void* buffer, std::uint64_t bytes) override;
    QWORD lengthImpl() override;
    QWORD positionImpl() override;
    bool setPositionImpl(QWORD bytes) override;
    bool endedImpl() override;

private:
    TempoChannel(const std::shared_ptr<Channel>& given, std::shared_ptr<Channel> source, DWORD flags);
    // The source itself when the stretchers take its rate, else a resampler over it.
    static std::shared_ptr<Channel> acceptedSource(const std::shared_ptr<Channel>& source);

    bool bypass() const { return m_tempo == 0 && m_pitch == 0; }
    double factor() const { return 1.0 + m_tempo / 100.0; }
    void applySettings();
    // Starts the stretcher on a new stream: the start pad, and the output to drop for it.
    void startStretcher();
    std::int64_t readStretched(std::uint8_t* dst, std::int64_t want);
    void restart(std::int64_t sourceFrame);
    // Reads up to frames source frames as float into m_in; frames read, 0 at end, -1 error.
    std::int64_t readSource(std::int64_t frames);
    // Reads up to frames source frames as they are into dst (the source has our sample
    // format); frames read, 0 at end, -1 error.
    std::int64_t readSourceInto(std::uint8_t* dst, std::int64_t frames);
    void emit(const float* samples, std::int64_t frames, std::uint8_t* dst);

    std::shared_ptr<Channel> m_source;  // the given source, or a resampler over it
    const DWORD m_sourceHandle;
    const bool m_ownsSource;
    const SampleFormat m_sourceFormat;
    std::unique_ptr<Stretcher> m_st;

    double m_tempo = 0;  // percent change
    double m_pitch = 0;  // semitones

    // State since the last restart (start or seek).
    bool m_started = false;    // audio has been fed since the restart
    bool m_stActive = false;   // the stretcher holds the stream (not bypassed)
    std::int64_t m_leadPad = 0;   // silent frames still to emit (the stretcher was early)
    std::int64_t m_leadDrop = 0;  // output frames still to drop (start pad and delay)
    double m_expectedOut = 0;     // output frames due for the source fed so far
    std::int64_t m_delivered = 0; // output frames delivered
    std::int64_t m_sourceBase = 0;
    double m_sourceDone = 0;      // source frames that the delivered output stands for
    bool m_sourceEnded = false;
    std::int64_t m_target = -1;   // total output frames, known once the source has ended
    std::int64_t m_zerosFed = 0;
    bool m_ended = false;

    // Where the source returned (a loop): after `fed` source frames since the restart, the
    // source went on from frame `frame`. Kept while the output has not passed them.
    struct Return {
        double fed;
        std::int64_t frame;
    };
    bool m_looping = false;        // the source may return: its reads are followed
    double m_fed = 0;              // source frames fed since the restart
    std::vector<Return> m_returns;
    void followSource(std::int64_t frames);

    std::vector<std::uint8_t> m_raw;
    std::vector<float> m_in;
    std::vector<float> m_out;
};

}  // namespace engine
