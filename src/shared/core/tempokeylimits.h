// The limits of a tempo and key change, for every control, option and check that offers or
// tests one: the tempo stage's range in percent of a source's own speed, and the key shift
// in semitones (an octave either way) with its fine pitch in cents.
#pragma once

namespace tempokey {

inline constexpr int kMinTempoPercent = 50;
inline constexpr int kMaxTempoPercent = 200;
inline constexpr int kMinKeyShift = -12;
inline constexpr int kMaxKeyShift = 12;
// Fine pitch in cents (hundredths of a semitone), added to the key shift: half a semitone
// either way reaches every tuning.
inline constexpr int kMinCents = -50;
inline constexpr int kMaxCents = 50;

// The key list shows the shifts from kMinKeyShift up, so an item's index is its shift's
// distance from kMinKeyShift; no selection (-1) stands for no shift.
inline constexpr int keyShiftOfIndex(int index) { return index < 0 ? 0 : index + kMinKeyShift; }
inline constexpr int keyIndexOfShift(int shift) { return shift - kMinKeyShift; }

}  // namespace tempokey
