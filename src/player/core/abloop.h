// The A-B loop of the player: its edges in source seconds (100 % tempo), the shortest loop
// taken, snapping the edges to tracked beats or bar starts, and the tempo trainer's steps.
// Plain values and rules, no engine and no widgets: the player controller applies them.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace player {

// Loops shorter than this are refused: nothing that short can be practised, and at the
// stretcher's block sizes it would only stutter.
inline constexpr double kMinLoopSeconds = 0.1;

struct LoopRegion {
    double start = 0;  // A, source seconds
    double end = 0;    // B, source seconds
    double length() const { return end - start; }
    bool operator==(const LoopRegion&) const = default;
};

// The outcome of an edit of the loop's edges.
enum class LoopEdit {
    Set,       // taken
    TooShort,  // refused: the loop would be shorter than kMinLoopSeconds
};

// The status bar's word for a refused edit; empty for one that was taken.
QString loopEditText(LoopEdit edit);

class AbLoop {
public:
    // A at t. A B at or before t is dropped (a new loop begins at t); one less than
    // kMinLoopSeconds after it refuses the edit.
    LoopEdit setA(double t);
    // B at t. Without A, A is the start of the file; B at or before A, or less than
    // kMinLoopSeconds after it, refuses the edit.
    LoopEdit setB(double t);
    // Both edges at once (a drag on the waveform, in either direction).
    LoopEdit setRegion(double a, double b);
    void clear();

    std::optional<double> a() const { return m_a; }
    std::optional<double> b() const { return m_b; }
    // Both edges set: the region to loop.
    std::optional<LoopRegion> region() const;

    // Loop on: playing repeats the region (only once it has one).
    bool enabled() const { return m_enabled && region().has_value(); }
    void setEnabled(bool on) { m_enabled = on; }
    bool wanted() const { return m_enabled; }

private:
    std::optional<double> m_a;
    std::optional<double> m_b;
    bool m_enabled = false;
};

// The mark in marks (ascending seconds) nearest to t; t itself when there are none. Ties go
// to the earlier mark.
double nearestMark(double t, const std::vector<double>& marks);

// The region with both edges on the nearest marks (beats, or bar starts); when both land on
// the same mark, or closer than kMinLoopSeconds, B goes to the next mark after A; empty when
// there is none (the region stays as it is).
std::optional<LoopRegion> snapRegion(const LoopRegion& region, const std::vector<double>& marks);

// The bar the snapping and the waveform's bar lines assume while no downbeat is known.
inline constexpr int kBeatsPerBar = 4;

// Every beatsPerBar-th beat from the first downbeat (beats and downbeat in seconds, beats
// ascending): the bar starts. Without a known downbeat the first beat counts as one.
std::vector<double> barStarts(const std::vector<double>& beats, int beatsPerBar, std::optional<double> downbeat);

// The tempo trainer: while a loop plays, the tempo rises from start by step every
// passesPerStep passes, up to target, never past it.
struct TempoTrainer {
    double startPercent = 70;
    double stepPercent = 5;
    int passesPerStep = 2;
    double targetPercent = 100;

    // The tempo after `passes` whole passes of the loop.
    double tempoAfter(int passes) const;
    // The status bar's line: "Trainer: 80% (pass 5)".
    QString statusText(int passes) const;
};

// Counts a loop's whole passes from the positions heard while it plays: a return from the
// loop's end to its start is one. The positions come a frame or so apart; a jump back by
// less than half the loop (a short seek) is not a return.
class LoopPassCounter {
public:
    // A fresh count (the loop changed, or playing starts over).
    void reset();
    // The position heard now, in source seconds, while region loops; true when it has just
    // returned to the start (passes() is then one more).
    bool observe(double heard, const LoopRegion& region);
    int passes() const { return m_passes; }

private:
    double m_last = -1;
    LoopRegion m_region;
    int m_passes = 0;
};

}  // namespace player
