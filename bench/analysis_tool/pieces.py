#!/usr/bin/env python3
"""The analysis benchmark's pieces: standard MIDI files written here (no packages beyond
Python's own), rendered with fluidsynth and the General MIDI sound font into a cache folder.

  pieces.py CACHE_DIR [SOUNDFONT]

Writes CACHE_DIR/<name>.mid and .wav for each piece and CACHE_DIR/truth.tsv
(name, bpm or "-" where no single tempo is right, key as "A minor" or "-"). A piece already
rendered is kept. Deterministic: the same script gives the same files."""

import os
import random
import struct
import subprocess
import sys

TPQ = 480  # ticks per quarter note
MAJOR_NAMES = ["C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
MINOR_NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"]
MAJOR_SCALE = [0, 2, 4, 5, 7, 9, 11]
MINOR_SCALE = [0, 2, 3, 5, 7, 8, 10]  # natural; the dominant chord raises the 7th


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Song:
    """Events as (tick, order, bytes); written as a format-0 file."""

    def __init__(self):
        self.events = []

    def tempo(self, tick, bpm):
        us = int(round(60_000_000 / bpm))
        self.events.append((tick, 0, b"\xff\x51\x03" + us.to_bytes(3, "big")))

    def program(self, channel, program):
        self.events.append((0, 1, bytes([0xC0 | channel, program])))

    def control(self, channel, number, value):
        self.events.append((0, 1, bytes([0xB0 | channel, number, value])))

    def note(self, channel, tick, length, pitch, velocity):
        if not 0 <= pitch < 128:
            return
        self.events.append((tick, 3, bytes([0x90 | channel, pitch, max(1, min(127, velocity))])))
        self.events.append((tick + max(1, length), 2, bytes([0x80 | channel, pitch, 0])))

    def write(self, path):
        track = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            track += varlen(tick - last) + data
            last = tick
        track += varlen(0) + b"\xff\x2f\x00"
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPQ))
            f.write(b"MTrk" + struct.pack(">I", len(track)) + bytes(track))


def chord_tones(tonic, minor, degree):
    """The triad on a scale degree (0-based), as pitch classes; in minor the dominant is major."""
    scale = MINOR_SCALE if minor else MAJOR_SCALE
    tones = [(tonic + scale[(degree + i) % 7]) % 12 for i in (0, 2, 4)]
    if minor and degree == 4:
        tones[1] = (tonic + 11) % 12
    return tones


PROGRESSIONS_MAJOR = [[0, 3, 4, 0], [0, 5, 3, 4], [0, 4, 5, 3], [0, 3, 0, 4], [0, 1, 4, 0]]
PROGRESSIONS_MINOR = [[0, 3, 4, 0], [0, 5, 2, 6], [0, 3, 6, 4], [0, 5, 3, 4], [0, 6, 5, 4]]
CHORD_PROGRAMS = [0, 4, 48, 16, 25, 89, 2, 19]   # piano, e-piano, strings, organ, guitar, pad, ...
BASS_PROGRAMS = [33, 32, 34, 38, 43]
LEAD_PROGRAMS = [73, 65, 56, 80, 11, 71, 40, 24]
DRUM_STYLES = ["rock", "four", "shuffle16", "funk"]


def drums(song, rng, start, bars, style, beats_per_bar=4):
    ch = 9
    q = TPQ
    for bar in range(bars):
        t0 = start + bar * beats_per_bar * q
        for beat in range(beats_per_bar):
            t = t0 + beat * q
            v = rng.randint(-8, 8)
            if style == "four":
                song.note(ch, t, q // 4, 36, 110 + v)
                if beat % 2 == 1:
                    song.note(ch, t, q // 4, 39, 90 + v)
                song.note(ch, t + q // 2, q // 4, 46, 70 + v)
            elif style == "rock":
                if beat % 2 == 0:
                    song.note(ch, t, q // 4, 36, 110 + v)
                else:
                    song.note(ch, t, q // 4, 38, 105 + v)
                for e in range(2):
                    song.note(ch, t + e * q // 2, q // 4, 42, (85 if e == 0 else 65) + v)
            elif style == "shuffle16":
                if beat in (0, 2) or (beat == 3 and bar % 2):
                    song.note(ch, t, q // 4, 36, 108 + v)
                if beat in (1, 3):
                    song.note(ch, t, q // 4, 38, 100 + v)
                for s in range(4):
                    song.note(ch, t + s * q // 4, q // 8, 42, (80 if s == 0 else 50) + v)
            else:  # funk: syncopated kick, snare on 2 and 4, ride in eighths
                if beat == 0 or (beat == 2 and bar % 2 == 0):
                    song.note(ch, t, q // 4, 36, 110 + v)
                if beat == 1:
                    song.note(ch, t + 3 * q // 4, q // 4, 36, 85 + v)
                if beat in (1, 3):
                    song.note(ch, t, q // 4, 38, 105 + v)
                for e in range(2):
                    song.note(ch, t + e * q // 2, q // 4, 51, (80 if e == 0 else 60) + v)


def tonal_piece(rng, tonic, minor, bpm, with_drums, seconds=30.0, tempo_to=None, rubato=False):
    song = Song()
    beats_per_bar = 4
    bars = max(4, int(round(seconds * bpm / 60 / beats_per_bar)))
    song.tempo(0, bpm)
    if tempo_to:
        # Half the piece at bpm, then a step to tempo_to.
        bars = int(round(seconds / 2 * bpm / 60 / 4)) + int(round(seconds / 2 * tempo_to / 60 / 4))
        song.tempo((bars // 2) * 4 * TPQ, tempo_to)
    chord_prog = rng.choice(CHORD_PROGRAMS)
    song.program(0, chord_prog)
    song.program(1, rng.choice(BASS_PROGRAMS))
    song.program(2, rng.choice(LEAD_PROGRAMS))
    for ch in range(3):
        song.control(ch, 7, [90, 100, 85][ch])
    progs = PROGRESSIONS_MINOR if minor else PROGRESSIONS_MAJOR
    prog = rng.choice(progs)
    scale = MINOR_SCALE if minor else MAJOR_SCALE
    comp = rng.choice(["block", "arpeggio", "offbeat"])
    q = TPQ
    bar_ticks = beats_per_bar * q
    # The tonic chord opens and closes the piece: a progression of four bars repeated,
    # then a last bar on the tonic.
    for bar in range(bars):
        degree = 0 if bar == bars - 1 else prog[bar % len(prog)]
        tones = chord_tones(tonic, minor, degree)
        t0 = bar * bar_ticks
        jitter = (lambda: rng.randint(-q // 3, q // 3)) if rubato else (lambda: 0)
        base = 48 + ((tones[0] - 48) % 12)  # C3..B3
        voicing = [base + ((tn - tones[0]) % 12) for tn in tones]
        if rubato:
            for p in voicing + [voicing[0] + 12]:
                song.note(0, max(0, t0 + jitter()), bar_ticks, p, 60 + rng.randint(-10, 10))
            song.note(1, max(0, t0 + jitter()), bar_ticks, 36 + (tones[0] % 12), 70)
        elif comp == "block":
            for beat in (0, 2):
                for p in voicing:
                    song.note(0, t0 + beat * q, 2 * q - 20, p, 72 + rng.randint(-6, 6))
        elif comp == "arpeggio":
            pattern = voicing + [voicing[0] + 12]
            for s in range(8):
                song.note(0, t0 + s * q // 2, q // 2, pattern[[0, 1, 2, 3, 2, 1, 0, 1][s]], 68 + rng.randint(-6, 6))
        else:
            for beat in range(4):
                for p in voicing:
                    song.note(0, t0 + beat * q + q // 2, q // 3, p, 66 + rng.randint(-6, 6))
        if not rubato:
            root = 36 + (tones[0] % 12)
            if with_drums:
                for beat in range(4):
                    p = root if beat != 3 or rng.random() < 0.5 else root + 7
                    song.note(1, t0 + beat * q, q - 30, p, 95 + rng.randint(-6, 6))
            else:
                song.note(1, t0, 2 * q - 20, root, 90)
                song.note(1, t0 + 2 * q, 2 * q - 20, root + 7 if rng.random() < 0.5 else root, 80)
        # Melody: chord tones on strong beats, scale steps between, in eighths and quarters.
        if bar % 8 not in (3, 7) and not rubato:
            t = t0
            while t < t0 + bar_ticks:
                on_strong = (t - t0) % (2 * q) == 0
                if on_strong:
                    pc = rng.choice(tones)
                else:
                    pc = (tonic + rng.choice(scale)) % 12
                pitch = 72 + ((pc - 72) % 12)
                length = rng.choice([q // 2, q, q])
                song.note(2, t, length - 10, pitch, 80 + rng.randint(-8, 8))
                t += length
    if with_drums:
        drums(song, rng, 0, bars, rng.choice(DRUM_STYLES))
    return song


def key_name(tonic, minor):
    return (MINOR_NAMES if minor else MAJOR_NAMES)[tonic] + (" minor" if minor else " major")


def pieces():
    """(name, song, truth bpm or None, truth key or None)."""
    out = []
    for i in range(48):
        key = (i * 7) % 24      # every key twice, in an order that moves by fifths
        tonic, minor = key % 12, key >= 12
        if i >= 24:
            tonic = (tonic + 5) % 12
        bpm = 60 + ((i * 53) % 121)  # 60..180, spread
        with_drums = i % 6 != 5      # one in six without drums
        rng = random.Random(1000 + i)
        song = tonal_piece(rng, tonic, minor, bpm, with_drums)
        out.append((f"p{i:02d}", song, float(bpm), key_name(tonic, minor)))
    # Pieces whose tempo changes halfway, and pieces without a beat.
    for j, (a, b) in enumerate([(90, 132), (140, 100)]):
        rng = random.Random(2000 + j)
        tonic, minor = (j * 5) % 12, j % 2 == 1
        out.append((f"change{j}", tonal_piece(rng, tonic, minor, a, True, tempo_to=b), None, key_name(tonic, minor)))
    for j in range(2):
        rng = random.Random(3000 + j)
        tonic, minor = (j * 7 + 2) % 12, j % 2 == 0
        out.append((f"nobeat{j}", tonal_piece(rng, tonic, minor, 40, False, rubato=True), None, key_name(tonic, minor)))
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cache = sys.argv[1]
    soundfont = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/sounds/sf2/FluidR3_GM.sf2"
    os.makedirs(cache, exist_ok=True)
    rows = []
    for name, song, bpm, key in pieces():
        mid = os.path.join(cache, name + ".mid")
        wav = os.path.join(cache, name + ".wav")
        song.write(mid)
        if not os.path.exists(wav):
            tmp = wav + ".part.wav"
            subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", "44100", "-F", tmp, soundfont, mid],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.replace(tmp, wav)
        rows.append(f"{name}\t{'-' if bpm is None else bpm}\t{key or '-'}")
    with open(os.path.join(cache, "truth.tsv"), "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
