#include "app/analyzecommand.h"

#include "analysis/analysis.h"
#include "engine/engine.h"
#include "shared/core/cores.h"


#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

QString figure(double value)
{
    return std::isfinite(value) ? QString::number(value, 'f', 1) : QString();
}

}  // namespace

int runAnalyzeCommand(const QStringList& files, std::FILE* out, std::FILE* err)
{
    // Decoding needs the engine, not a sound device.
    if (const engine::Status opened = engine::openDevice(engine::OutputDevice::NoSound); !opened) {
        std::fprintf(err, "the audio engine could not be started (error %d)\n", opened.error().number());
        return 1;
    }
    std::vector<analysis::FileAnalysis> results(std::size_t(files.size()));
    std::atomic<std::size_t> next{0};
    const std::size_t workers =
        std::min<std::size_t>(std::size_t(usableCores()), std::max<std::size_t>(1, results.size()));
    {
        std::vector<std::jthread> pool;
        for (std::size_t w = 0; w < workers; ++w) {
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < results.size(); i = next++)
                    results[i] = analysis::analyzeFile(files[qsizetype(i)]);
            });
        }
    }
    engine::closeDevice();

    int status = 0;
    std::fputs("file\tbpm\tkey\tloudness_lufs\trange_lu\ttrue_peak_dbtp\n", out);
    for (std::size_t i = 0; i < results.size(); ++i) {
        const analysis::FileAnalysis& r = results[i];
        const QString& file = files[qsizetype(i)];
        QStringList fields{file, QString(), QString(), QString(), QString(), QString()};
        if (!r.error.isEmpty()) {
            std::fprintf(err, "%s: %s\n", file.toLocal8Bit().constData(), r.error.toLocal8Bit().constData());
            status = 1;
        } else {
            if (r.bpm) fields[1] = figure(*r.bpm);
            if (r.key) fields[2] = analysis::keyName(*r.key);
            if (r.loudness) {
                fields[3] = figure(r.loudness->integratedLufs);
                fields[4] = figure(r.loudness->rangeLu);
                fields[5] = figure(r.loudness->truePeakDbtp);
            }
        }
        std::fprintf(out, "%s\n", fields.join(QLatin1Char('\t')).toLocal8Bit().constData());
    }
    std::fflush(out);
    return status;
}
