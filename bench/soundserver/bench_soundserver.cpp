// From the click on Play to the first sound the sound server plays, on the way a desktop
// takes: the player controller, the engine, PortAudio, ALSA's "pulse" plug-in and a
// private PulseAudio server with a null sink, whose monitor is recorded (parec). The time
// a piece of the recording arrives, less its frames after the first loud one, is when
// that sound was played; so each figure includes the recorder's own small latency.
//
// Reference, measured the same way in the same run: a bare PortAudio stream on the same
// default device that plays a full-scale tone from its first callback (open, start, sound).
//
// Usage: bench_soundserver [--minutes N] [--runs N] [--cache DIR]
// Prints one line per case: case=<name> key=value ...
#include "common/benchcommon.h"
#include "common/playerstrip.h"
#include "engine/bass.h"
#include "support/audiofixtures.h"
#include "support/soundserver.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <portaudio.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::Clock;

// Runs action and returns the milliseconds from its start to the first loud sound
// recorded after it; -1 when nothing sounded within 5 s.
double toSound(fixtures::Recorder& rec, const std::function<void()>& action)
{
    rec.recordFor(150);  // whatever sounded before has been recorded
    const std::size_t from = rec.frames();
    const auto start = Clock::now();
    action();
    while (bench::msSince(start) < 5000) {
        rec.poll(2);
        const long long loud = rec.firstLoud(from, 0.003f);
        if (loud >= 0)
            return std::chrono::duration<double, std::milli>(rec.timeOf(std::size_t(loud)) - start).count();
    }
    return -1;
}

int toneCallback(const void*, void* out, unsigned long frames, const PaStreamCallbackTimeInfo*,
                 PaStreamCallbackFlags, void* user)
{
    auto* phase = static_cast<double*>(user);
    auto* o = static_cast<float*>(out);
    for (unsigned long i = 0; i < frames; ++i) {
        const float v = float(0.5 * std::sin(*phase));
        *phase += 2 * M_PI * 440.0 / 48000.0;
        o[2 * i] = o[2 * i + 1] = v;
    }
    return paContinue;
}

}  // namespace

int main(int argc, char** argv)
{
    fixtures::SoundServer server;  // before anything opens ALSA
    QApplication app(argc, argv);
    if (!server.ok()) {
        std::fprintf(stderr, "no sound server: %s\n", server.why().constData());
        return 1;
    }
    const bench::Options options = bench::parseOptions(app.arguments(), 7);
    QTemporaryDir tmp;
    const QString mp3 = fixtures::cachedMusicMp3(options.cache.isEmpty() ? tmp.path() : options.cache, options.minutes);
    if (mp3.isEmpty() || !BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "no source or no engine on the sound server (%d)\n", BASS_ErrorGetCode());
        return 1;
    }
    fixtures::Recorder rec;
    if (!rec.start()) {
        std::fprintf(stderr, "parec does not record\n");
        return 1;
    }

    std::vector<double> reference, fromStop, resume;
    {
        // The reference: PortAudio alone (the engine already holds it initialised).
        Pa_Initialize();
        for (int r = 0; r < options.runs; ++r) {
            double phase = 0;
            PaStream* stream = nullptr;
            const double ms = toSound(rec, [&] {
                PaStreamParameters p{};
                p.device = Pa_GetDefaultOutputDevice();
                p.channelCount = 2;
                p.sampleFormat = paFloat32;
                p.suggestedLatency = 0.05;
                if (Pa_OpenStream(&stream, nullptr, &p, 48000, paFramesPerBufferUnspecified, paNoFlag, &toneCallback,
                                  &phase) == paNoError)
                    Pa_StartStream(stream);
            });
            if (stream) {
                Pa_AbortStream(stream);
                Pa_CloseStream(stream);
            }
            reference.push_back(ms);
        }
        Pa_Terminate();
    }
    {
        bench::PlayerStrip strip(mp3);
        MainFormUi& ui = strip.ui;
        for (int r = 0; r < options.runs; ++r) {
            ui.BitBtn11->click();
            fromStop.push_back(toSound(rec, [&] { ui.BitBtn10->click(); }));
            rec.recordFor(300);
            ui.BitBtn10->click();  // pause
            resume.push_back(toSound(rec, [&] { ui.BitBtn10->click(); }));
            ui.BitBtn11->click();
        }
    }
    BASS_Free();

    const auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    const double ref = bench::median(reference);
    std::printf("case=reference_portaudio_tone latency_ms=%.1f max_ms=%.1f runs=%d\n", ref, worst(reference),
                options.runs);
    std::printf("case=click_play_from_stop latency_ms=%.1f max_ms=%.1f ratio=%.2f target_ms=100 minutes=%g\n",
                bench::median(fromStop), worst(fromStop), bench::median(fromStop) / ref, options.minutes);
    std::printf("case=click_resume latency_ms=%.1f max_ms=%.1f ratio=%.2f\n", bench::median(resume), worst(resume),
                bench::median(resume) / ref);
    const bool failed = std::find(fromStop.begin(), fromStop.end(), -1.0) != fromStop.end();
    return failed ? 1 : 0;
}
