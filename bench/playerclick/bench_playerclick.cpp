// From the click on Play to the first audio handed to the output, through the player
// controller: the open (which measures the file), key/tempo/volume, the seek to the
// slider and the start, on the "no sound" device (which consumes audio in real time).
// The MP3 runs every case; the other formats of --formats (e.g. ogg,m4a,wma) the click
// after Stop, each a file of the same length.
//
// Usage: bench_playerclick [--minutes N] [--runs N] [--cache DIR] [--formats LIST]
// Prints one line per case: case=<name> key=value ...
#include "shared/widgets/mainform.h"
#include "engine/bass.h"
#include "filelist/core/probe.h"
#include "player/playercontroller.h"
#include "common/benchcommon.h"
#include "common/playerstrip.h"
#include "support/audiofixtures.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;

double worst(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

struct Timing {
    double clickMs = -1;  // the click handler's own time
    double soundMs = -1;  // click to the first frame handed to the output
};

Timing clickAndWait(QPushButton* play)
{
    Timing t;
    const QWORD before = BASS_GetOutputFramesPlayed();
    const auto start = Clock::now();
    play->click();
    t.clickMs = msSince(start);
    while (BASS_GetOutputFramesPlayed() == before) {
        if (msSince(start) > 5000)
            return t;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    t.soundMs = msSince(start);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments(), 7);
    const double minutes = options.minutes;
    const int runs = options.runs;
    QTemporaryDir tmp;
    const QString mp3 = bench::musicOnNoSoundDevice(options, tmp.path());
    if (mp3.isEmpty())
        return 1;

    std::vector<double> probe, click, sound, resumeSound, middleClick, middleSound;
    {
        bench::PlayerStrip strip(mp3);
        MainFormUi& ui = strip.ui;

        for (int r = 0; r < runs; ++r) {
            // The length probe alone (a part of every open).
            const auto p = Clock::now();
            if (ProbeLengthMs(mp3) <= 0) {
                std::fprintf(stderr, "the MP3 cannot be measured\n");
                return 1;
            }
            probe.push_back(msSince(p));

            // Play after Stop: the file is opened afresh.
            ui.BitBtn11->click();
            Timing t = clickAndWait(ui.BitBtn10);
            if (t.soundMs < 0 || !strip.preview.isOpen()) {
                std::fprintf(stderr, "no audio reached the output\n");
                return 1;
            }
            click.push_back(t.clickMs);
            sound.push_back(t.soundMs);

            // Pause, drag to the middle, Play: resumes the loaded stream there.
            ui.BitBtn10->click();
            ui.ThinTrackBar1->setValue(ui.ThinTrackBar1->maximum() / 2);
            t = clickAndWait(ui.BitBtn10);
            middleClick.push_back(t.clickMs);
            middleSound.push_back(t.soundMs);

            // Pause and resume in place.
            ui.BitBtn10->click();
            t = clickAndWait(ui.BitBtn10);
            resumeSound.push_back(t.soundMs);
            ui.BitBtn11->click();
        }
    }

    // Play after Stop for each further format, the same music in a file of that format.
    struct FormatResult {
        QString ext;
        std::vector<double> sound, click;
    };
    std::vector<FormatResult> others;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--formats"));
    const QStringList formats = at >= 0 && at + 1 < args.size() ? args[at + 1].split(',', Qt::SkipEmptyParts) : QStringList();
    for (const QString& ext : formats) {
        BASS_PluginLoad("basswma.dll", 0);
        BASS_PluginLoad("bassaac.dll", 0);
        const QString file = fixtures::cachedMusic(options.cache.isEmpty() ? tmp.path() : options.cache, minutes, ext);
        if (file.isEmpty()) {
            std::fprintf(stderr, "could not make the %s file\n", qPrintable(ext));
            return 1;
        }
        FormatResult result{ext, {}, {}};
        bench::PlayerStrip strip(file);
        for (int r = 0; r < runs; ++r) {
            strip.ui.BitBtn11->click();
            const Timing t = clickAndWait(strip.ui.BitBtn10);
            if (t.soundMs < 0) {
                std::fprintf(stderr, "no audio of the %s file reached the output\n", qPrintable(ext));
                return 1;
            }
            result.sound.push_back(t.soundMs);
            result.click.push_back(t.clickMs);
            strip.ui.BitBtn11->click();
        }
        others.push_back(std::move(result));
    }
    BASS_Free();

    for (const FormatResult& r : others)
        std::printf("case=click_play_from_stop_%s latency_ms=%.1f max_ms=%.1f handler_ms=%.1f minutes=%g runs=%d\n",
                    qPrintable(r.ext), median(r.sound), worst(r.sound), median(r.click), minutes, runs);
    std::printf("case=click_play_from_stop latency_ms=%.1f max_ms=%.1f handler_ms=%.1f minutes=%g runs=%d\n",
                median(sound), worst(sound), median(click), minutes, runs);
    std::printf("case=length_probe ms=%.1f\n", median(probe));
    std::printf("case=click_play_from_middle latency_ms=%.1f max_ms=%.1f handler_ms=%.1f\n", median(middleSound),
                worst(middleSound), median(middleClick));
    std::printf("case=click_resume latency_ms=%.1f max_ms=%.1f\n", median(resumeSound), worst(resumeSound));
    return 0;
}
