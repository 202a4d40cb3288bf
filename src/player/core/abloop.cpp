/*
 * Decides which A-B loops are accepted, moves their edges onto marks, and derives a practice tempo
 * from the passes heard. Each edit checks the new length before it writes an edge, so a refused
 * edit leaves the old loop in place. Snapping and bar starts rest on nearestMark, whose binary
 * search needs ascending input.
 */
#include "player/core/abloop.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace player {

QString loopEditText(LoopEdit edit)
{
    switch (edit) {
    case LoopEdit::Set:
        return {};
    case LoopEdit::TooShort:
        return QCoreApplication::translate("AbLoop", "Loop too short");
    }
    return {};
}

LoopEdit AbLoop::setA(double t)
{
    t = std::max(0.0, t);
    // With B at 10.0, an A of 9.95 is refused, while an A of 10.0 or later drops B and leaves the
    // loop open.
    if (m_b && *m_b > t && *m_b - t < kMinLoopSeconds)
        return LoopEdit::TooShort;
    if (m_b && *m_b <= t)
        m_b.reset();
    m_a = t;
    return LoopEdit::Set;
}

LoopEdit AbLoop::setB(double t)
{
    const double a = m_a.value_or(0.0);
    if (t - a < kMinLoopSeconds)
        return LoopEdit::TooShort;
    // A missing A is stored as 0 only now, so a refused B leaves it unset.
    m_a = a;
    m_b = t;
    return LoopEdit::Set;
}

LoopEdit AbLoop::setRegion(double a, double b)
{
    if (b < a)
        std::swap(a, b);
    // Clamped after the swap, so a drag from 2 to -1 becomes 0 to 2.
    a = std::max(0.0, a);
    if (b - a < kMinLoopSeconds)
        return LoopEdit::TooShort;
    m_a = a;
    m_b = b;
    return LoopEdit::Set;
}

void AbLoop::clear()
{
    m_a.reset();
    m_b.reset();
}

std::optional<LoopRegion> AbLoop::region() const
{
    if (!m_a || !m_b || *m_b - *m_a < kMinLoopSeconds)
        return std::nullopt;
    return LoopRegion{*m_a, *m_b};
}

double nearestMark(double t, const std::vector<double>& marks)
{
    if (marks.empty())
        return t;
    const auto after = std::lower_bound(marks.begin(), marks.end(), t);
    if (after == marks.begin())
        return *after;
    if (after == marks.end())
        return marks.back();
    const double before = *(after - 1);
    return t - before <= *after - t ? before : *after;
}

std::optional<LoopRegion> snapRegion(const LoopRegion& region, const std::vector<double>& marks)
{
    if (marks.empty())
        return std::nullopt;
    const double a = nearestMark(region.start, marks);
    double b = nearestMark(region.end, marks);
    if (b - a < kMinLoopSeconds) {
        // The 1e-9 slack lets a mark exactly kMinLoopSeconds after A count despite rounding. With
        // marks 0, 0.5 and 1.0, a region of 0.45 to 0.6 first collapses onto 0.5, then B moves to
        // 1.0.
        const auto next = std::upper_bound(marks.begin(), marks.end(), a + kMinLoopSeconds - 1e-9);
        if (next == marks.end())
            return std::nullopt;
        b = *next;
    }
    return LoopRegion{a, b};
}

std::vector<double> barStarts(const std::vector<double>& beats, int beatsPerBar, std::optional<double> downbeat)
{
    std::vector<double> bars;
    if (beats.empty() || beatsPerBar < 1)
        return bars;
    std::size_t first = 0;
    if (downbeat) {
        // If the downbeat is nearest to beat index 6 in bars of 4, first becomes 2 and the bars
        // start at 2, 6, 10.
        const double d = nearestMark(*downbeat, beats);
        first = std::size_t(std::lower_bound(beats.begin(), beats.end(), d) - beats.begin());
        first %= std::size_t(beatsPerBar);  // bars before the downbeat count too
    }
    for (std::size_t i = first; i < beats.size(); i += std::size_t(beatsPerBar))
        bars.push_back(beats[i]);
    return bars;
}

double TempoTrainer::tempoAfter(int passes) const
{
    // Integer division counts finished steps only: with the default values, 5 passes make 2 steps
    // and give 80. A passesPerStep of 0 makes no steps instead of dividing by zero.
    const int steps = passesPerStep > 0 ? std::max(0, passes) / passesPerStep : 0;
    const double up = startPercent + stepPercent * steps;
    // A target on the wrong side of the start holds the tempo at the start: 70 with step 5 and
    // target 60 stays at 70.
    return stepPercent >= 0 ? std::min(up, std::max(startPercent, targetPercent))
                            : std::max(up, std::min(startPercent, targetPercent));
}

QString TempoTrainer::statusText(int passes) const
{
    return QCoreApplication::translate("AbLoop", "Trainer: %1% (pass %2)").arg(std::lround(tempoAfter(passes))).arg(passes + 1);
}

void LoopPassCounter::reset()
{
    m_last = -1;
    m_passes = 0;
}

bool LoopPassCounter::observe(double heard, const LoopRegion& region)
{
    if (!(region == m_region)) {
        // Another loop: its passes start from nothing.
        m_region = region;
        // Sets m_last to -1, so the first position in a new loop cannot count as a return.
        reset();
    }
    // In a loop from 10 to 14, a fall from 13.9 to 10.1 counts; one from 12 to 11 does not.
    const bool returned = m_last >= 0 && heard < m_last && m_last - heard >= region.length() / 2;
    m_last = heard;
    if (returned)
        ++m_passes;
    return returned;
}

}  // namespace player
