// The waveform overview's figures: a file cut into bins of equal length, each with its
// loudest sample and its RMS, made from decoded audio a stretch at a time (stretches may be
// decoded side by side and arrive in any order), and the overview a view draws from them.
// Plain values, no engine and no widgets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace player {

// One bin: the largest absolute sample over every channel, and the RMS of the channels'
// mean (what a mono fold-down of the file would measure). Full scale is 1.
struct WaveformBin {
    float peak = 0;
    float rms = 0;
    bool operator==(const WaveformBin&) const = default;
};

// Enough columns for any screen at twice its scale; bins no shorter than 10 ms.
inline constexpr int kMaxWaveformBins = 4096;
int waveformBinCount(std::int64_t frames, int rate);

// Bins [firstBin, endBin) of an overview with framesPerBin frames per bin, fed the stretch's
// audio in order from frame firstFrame() on. A bin is handed out once complete.
class WaveformStretch {
public:
    WaveformStretch(int channels, double framesPerBin, int firstBin, int endBin);

    std::int64_t firstFrame() const { return frameOfBin(m_firstBin); }
    // The frame after the stretch's last bin.
    std::int64_t endFrame() const { return frameOfBin(m_endBin); }
    // Adds interleaved float frames that follow what came before; frames past the stretch's
    // end are ignored. False once the stretch is complete.
    bool add(const float* interleaved, std::size_t frames);
    // The audio ended: the bin begun is complete as it is.
    void finish();
    // The bins completed since the last call; first receives the index of the first.
    std::vector<WaveformBin> take(int& first);
    bool complete() const { return m_bin >= m_endBin; }

private:
    std::int64_t frameOfBin(int bin) const;
    void closeBin();

    int m_channels;
    double m_framesPerBin;
    int m_firstBin;
    int m_endBin;
    int m_bin;              // the bin being filled
    std::int64_t m_frame;   // the next frame's index in the file
    std::int64_t m_binEnd;  // the frame after the current bin
    float m_peak = 0;
    double m_sumSquares = 0;
    std::int64_t m_count = 0;
    int m_takenUpTo;        // bins before this were handed out
    std::vector<WaveformBin> m_done;
};

// The overview as it fills: bins known so far, and what a column of pixels shows.
class WaveformOverview {
public:
    void reset(int bins, double seconds);
    void fill(int first, const std::vector<WaveformBin>& bins);
    int bins() const { return int(m_bins.size()); }
    double seconds() const { return m_seconds; }
    int known() const { return m_known; }
    bool isKnown(int bin) const { return bin >= 0 && bin < bins() && m_filled[std::size_t(bin)]; }
    const WaveformBin& bin(int i) const { return m_bins[std::size_t(i)]; }
    // Bins [from, to) taken together: the largest peak and the RMS over them; known false
    // when none of them is known yet.
    WaveformBin span(double from, double to, bool& known) const;

private:
    std::vector<WaveformBin> m_bins;
    std::vector<char> m_filled;
    double m_seconds = 0;
    int m_known = 0;
};

}  // namespace player
