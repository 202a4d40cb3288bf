/*
 * Reduces interleaved samples to bins holding a peak and an RMS level, and merges those bins for a
 * requested span. WaveformStretch accepts consecutive blocks of any size, because unfinished
 * totals carry over from one add to the next. Call finish after the last add and before the last
 * take, or a partly filled bin is not handed out. The bins and first index from take have the form
 * WaveformOverview::fill accepts.
 */
#include "player/core/waveform.h"

#include <algorithm>
#include <cmath>

namespace player {

int waveformBinCount(std::int64_t frames, int rate)
{
    if (frames <= 0 || rate <= 0)
        return 0;
    // At 44100 a bin is 441 frames, so 1000 frames round up to 3 bins. Rates below 100 would give
    // 0 here and divide by zero without the minimum of 1.
    const std::int64_t tenMs = std::max(1, rate / 100);
    return int(std::clamp<std::int64_t>((frames + tenMs - 1) / tenMs, 1, kMaxWaveformBins));
}

// frameOfBin reads m_framesPerBin, so the class must declare that member before m_frame and
// m_binEnd.
WaveformStretch::WaveformStretch(int channels, double framesPerBin, int firstBin, int endBin)
    : m_channels(std::max(1, channels)),
      m_framesPerBin(framesPerBin),
      m_firstBin(firstBin),
      m_endBin(std::max(firstBin, endBin)),
      m_bin(firstBin),
      m_frame(frameOfBin(firstBin)),
      m_binEnd(frameOfBin(firstBin + 1)),
      m_takenUpTo(firstBin)
{
}

std::int64_t WaveformStretch::frameOfBin(int bin) const
{
    // Each edge is computed from its index, so rounding errors do not add up: 2.5 frames per bin
    // gives edges 0, 3, 5, 8.
    return std::int64_t(std::llround(double(bin) * m_framesPerBin));
}

void WaveformStretch::closeBin()
{
    WaveformBin b;
    b.peak = m_peak;
    b.rms = m_count > 0 ? float(std::sqrt(m_sumSquares / double(m_count))) : 0.0f;
    m_done.push_back(b);
    m_peak = 0;
    m_sumSquares = 0;
    m_count = 0;
    ++m_bin;
    m_binEnd = frameOfBin(m_bin + 1);
}

bool WaveformStretch::add(const float* x, std::size_t frames)
{
    const float scale = 1.0f / float(m_channels);
    std::size_t i = 0;
    while (i < frames && m_bin < m_endBin) {
        // Stops at the bin's edge: with the edge at 441, 100 frames from frame 400 split into 41
        // and 59.
        const std::size_t run = std::size_t(std::min<std::int64_t>(std::int64_t(frames - i), m_binEnd - m_frame));
        float peak = m_peak;
        double sum = 0;
        const float* p = x + i * std::size_t(m_channels);
        for (std::size_t f = 0; f < run; ++f) {
            float mono = 0;
            for (int c = 0; c < m_channels; ++c) {
                const float s = p[c];
                // The peak is taken per channel but the RMS from the mono mix: 0.5 and -0.5 give a
                // peak of 0.5 and a level of 0.
                peak = std::max(peak, std::fabs(s));
                mono += s;
            }
            mono *= scale;
            sum += double(mono) * double(mono);
            p += m_channels;
        }
        m_peak = peak;
        m_sumSquares += sum;
        m_count += std::int64_t(run);
        m_frame += std::int64_t(run);
        i += run;
        // Also closes a bin of zero width, which a m_framesPerBin below 1 can produce; otherwise
        // the loop would stand still.
        if (m_frame >= m_binEnd)
            closeBin();
    }
    return m_bin < m_endBin;
}

void WaveformStretch::finish()
{
    if (m_bin < m_endBin && m_count > 0)
        closeBin();
}

std::vector<WaveformBin> WaveformStretch::take(int& first)
{
    first = m_takenUpTo;
    // Counts the bins handed out, so after 5 bins from bin 10 the next call reports 15.
    m_takenUpTo += int(m_done.size());
    std::vector<WaveformBin> out;
    out.swap(m_done);
    return out;
}

void WaveformOverview::reset(int bins, double seconds)
{
    m_bins.assign(std::size_t(std::max(0, bins)), WaveformBin{});
    m_filled.assign(m_bins.size(), 0);
    m_seconds = seconds;
    m_known = 0;
}

void WaveformOverview::fill(int first, const std::vector<WaveformBin>& bins)
{
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const std::int64_t at = std::int64_t(first) + std::int64_t(i);
        if (at < 0 || at >= std::int64_t(m_bins.size()))
            continue;
        m_bins[std::size_t(at)] = bins[i];
        // A bin filled again takes the new values but is counted once.
        if (!m_filled[std::size_t(at)]) {
            m_filled[std::size_t(at)] = 1;
            ++m_known;
        }
    }
}

WaveformBin WaveformOverview::span(double from, double to, bool& known) const
{
    known = false;
    WaveformBin out;
    if (m_bins.empty())
        return out;
    const int a = std::clamp(int(std::floor(from)), 0, bins() - 1);
    // At least one bin is covered: 2.3 to 2.6 reads bin 2.
    const int b = std::clamp(int(std::ceil(to)), a + 1, bins());
    double squares = 0;
    int n = 0;
    for (int i = a; i < b; ++i) {
        if (!m_filled[std::size_t(i)])
            continue;
        out.peak = std::max(out.peak, m_bins[std::size_t(i)].peak);
        squares += double(m_bins[std::size_t(i)].rms) * double(m_bins[std::size_t(i)].rms);
        ++n;
    }
    if (n > 0) {
        known = true;
        // Levels are combined as squares, over filled bins only: 0 and 0.4 give about 0.28, not
        // 0.2.
        out.rms = float(std::sqrt(squares / n));
    }
    return out;
}

}  // namespace player
