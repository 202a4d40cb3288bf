// The detector's two decisions, as pure functions of what it measured: the key of a piece
// from its pitch-class and bass profiles, and the tempo octave a listener taps. Kept apart
// from the signal processing so that each can be checked on a table of cases.
#pragma once

#include "analysis/analysis.h"

#include <array>
#include <vector>

namespace analysis::keytempo {

using PitchClasses = std::array<double, 12>;  // 0 = C

// A magnitude spectrum in semitones (index 0 = the lowest note, a C) with its notes' 3rd
// harmonics taken out: the semitone 19 up (the pitch class of the note's fifth, which would
// pull the key a fifth up) loses what the note itself accounts for. The 2nd and 4th
// harmonics fall on the note's own pitch class and are left.
std::vector<double> withoutHarmonics(std::vector<double> semitones);

// Folds a semitone spectrum whose index 0 is a C to pitch classes.
PitchClasses fold(const std::vector<double>& semitones, std::size_t from = 0, std::size_t to = SIZE_MAX);

// Pearson correlation of two profiles.
double correlation(const PitchClasses& a, const PitchClasses& b);

// The key whose profile matches the notes best. No witness of where a piece starts or
// ends or of its bass: pieces open off the tonic and close on the dominant, and a bass
// walks; on the tuning set such witnesses only moved errors about. Empty when the notes
// say nothing (all equal).
std::optional<MusicalKey> voteKey(const PitchClasses& notes);

// How likely a listener taps this tempo, before hearing the piece (1 at the peak).
double tappingPrior(double bpm);

// What the beat tracker found and how strongly the onsets mark the other octaves: the
// tempo of its beats; the onsets halfway between its beats relative to those on them
// (1: every off-beat as strong as a beat); the onsets a quarter and three quarters of the
// way, likewise (the level of the subdivisions: dense music fills every point between
// beats, so the off-beats count only by what they stand above it); and the weaker of
// alternate beats relative to the stronger (near 0: every other beat is an off-beat).
struct BeatEvidence {
    double trackedBpm = 0;
    double midpointRatio = 0;
    double alternationRatio = 1;
    double subdivisionRatio = 0;
};

// The tempo heard: the tracked tempo, its half or its double, whichever the tapping prior
// and the onsets together favour (the double by off-beats that stand above the
// subdivisions, the half by alternate beats of unlike strength), within [kLowestTempo, kHighestTempo] where possible.
double tempoOctave(const BeatEvidence& evidence);

// A tempo is given in this range when the beat allows: halving or doubling stays inside it.
constexpr double kLowestTempo = 58.0;
constexpr double kHighestTempo = 200.0;

}  // namespace analysis::keytempo
