#!/usr/bin/env python3
"""The tuning benchmark's pieces: the analysis benchmark's arrangements (pieces.py), every
channel bent by a known number of cents from the first tick (pitch bend, the sound font's
+-2 semitone range, 0.024 cent steps), rendered with fluidsynth and the General MIDI sound
font into a cache folder.

  detuned.py tuned|heldout CACHE_DIR [SOUNDFONT]

"tuned" is what the estimator's constants are chosen on: pieces of pieces.py's first
generator, at -30, -5, +10 and +35 cents. "heldout" is scored only, never tuned on: the
other generator's pieces, at -40, -15, 0, +20 and +45 cents.

Writes CACHE_DIR/<name>_<cents>.wav and CACHE_DIR/truth.tsv (name, cents, A4 in Hz). A piece
already rendered is kept. Deterministic."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "analysis_tool"))
import pieces  # noqa: E402

TUNED_CENTS = [-30, -5, 10, 35]
HELDOUT_CENTS = [-40, -15, 0, 20, 45]
BEND_RANGE_CENTS = 200.0  # General MIDI's default pitch bend sensitivity


def chosen(all_pieces, names):
    return [p for p in all_pieces if p[0] in names]


def sets(which):
    if which == "tuned":
        names = {"p00", "p05", "p11", "p17", "p23", "p30", "nobeat0", "x01", "x06", "x13", "busy02", "busy07"}
        return chosen(pieces.pieces(), names), TUNED_CENTS
    names = {"h00", "h03", "h07", "h10", "h15", "h21", "hx02", "hx05", "hx11", "hx18", "hnobeat1", "hchange0"}
    return chosen(pieces.heldout_pieces(), names), HELDOUT_CENTS


def bent(song, cents):
    value = max(0, min(16383, 8192 + round(cents / BEND_RANGE_CENTS * 8192)))
    for channel in range(16):
        song.events.append((0, 2, bytes([0xE0 | channel, value & 0x7F, value >> 7])))
    # The bend actually applied, in cents, after its 14-bit rounding.
    return (value - 8192) / 8192 * BEND_RANGE_CENTS


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("tuned", "heldout"):
        sys.exit(__doc__)
    cache = sys.argv[2]
    soundfont = sys.argv[3] if len(sys.argv) > 3 else "/usr/share/sounds/sf2/FluidR3_GM.sf2"
    os.makedirs(cache, exist_ok=True)
    chosen_pieces, cents_list = sets(sys.argv[1])
    rows = []
    for cents in cents_list:
        # Built again for each bend: a song's events are changed in place.
        for name, song, _, _ in sets(sys.argv[1])[0]:
            applied = bent(song, cents)
            label = f"{name}_{cents:+d}"
            mid = os.path.join(cache, label + ".mid")
            wav = os.path.join(cache, label + ".wav")
            song.write(mid)
            if not os.path.exists(wav):
                tmp = wav + ".part.wav"
                subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", "44100", "-F", tmp, soundfont, mid],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                os.replace(tmp, wav)
            rows.append(f"{label}\t{applied:.3f}\t{440.0 * 2 ** (applied / 1200):.4f}")
    truth = os.path.join(cache, "truth.tsv")
    text = "\n".join(rows) + "\n"
    if not os.path.exists(truth) or open(truth).read() != text:
        with open(truth, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
