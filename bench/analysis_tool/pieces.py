#!/usr/bin/env python3
"""The analysis benchmark's pieces: standard MIDI files written here (no packages beyond
Python's own), rendered with fluidsynth and the General MIDI sound font into a cache folder.

  pieces.py tuned|heldout CACHE_DIR [SOUNDFONT]

Two sets. "tuned" is what the detector's constants are chosen on: 48 arrangements in every
key, two pieces that change tempo, two without a beat, 24 pieces that open off the tonic,
close on the dominant, fade in and out or modulate and come back, 12 with recorded
music's density (even eighths in the accompaniment and the hi-hats, waltzes in 3/4), and 48
in every key twice of one instrument family each (piano, strings, guitar, organ), full,
sparse or held textures, minor keys with a raised leading tone, openings on IV, ii, vi or
V, endings on the dominant or plagal, modulations to IV, V or the relative key, 60-190 BPM
(those without drums scored for key only). "heldout" is scored only
at the end of a change, never tuned on: another generator (its own progressions, instruments,
drum patterns, tempos 62-188, soft drums) with the same kinds of hard pieces.

Writes CACHE_DIR/<name>.mid and .wav for each piece and CACHE_DIR/truth.tsv
(name, bpm, "-" where no single tempo is right or "?" where it is not scored, key as
"A minor" or "-"). A piece already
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

    def control(self, channel, number, value, tick=0):
        self.events.append((tick, 1, bytes([0xB0 | channel, number, max(0, min(127, value))])))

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


def degree_chord(tonic, minor, degree):
    """chord_tones, with the minor key's VII as the natural subtonic and its III unaltered."""
    return chord_tones(tonic, minor, degree)


def expression_fade(song, rng, bars, bar_ticks, fade_in, fade_out):
    """Expression (CC 11) ramps on every channel: in over the first two bars, out over the last three."""
    for ch in (0, 1, 2, 9):
        song.control(ch, 11, 127, 0)
        if fade_in:
            for step in range(16):
                song.control(ch, 11, 20 + step * 107 // 15, step * 2 * bar_ticks // 16)
        if fade_out:
            start = (bars - 3) * bar_ticks
            for step in range(24):
                song.control(ch, 11, 127 - step * 117 // 23, start + step * 3 * bar_ticks // 24)


class Palette:
    """What a generator draws its sounds and harmony from."""

    def __init__(self, major, minor, chords, basses, leads, drum_styles):
        self.major, self.minor = major, minor
        self.chords, self.basses, self.leads, self.drum_styles = chords, basses, leads, drum_styles


TUNED_PALETTE = Palette(PROGRESSIONS_MAJOR, PROGRESSIONS_MINOR, CHORD_PROGRAMS, BASS_PROGRAMS,
                        LEAD_PROGRAMS, DRUM_STYLES)
HELDOUT_PALETTE = Palette(
    [[3, 4, 0, 5], [1, 4, 0, 0], [5, 3, 0, 4], [0, 2, 3, 4], [3, 0, 4, 5], [0, 4, 5, 2, 3, 0, 3, 4]],
    [[3, 4, 0, 0], [5, 6, 0, 4], [0, 6, 5, 4], [3, 6, 2, 4], [0, 3, 5, 4]],
    [1, 5, 46, 52, 61, 21, 26, 88],     # bright piano, e-piano 2, harp, choir, brass, accordion, jazz guitar, pad
    [35, 36, 39, 32],
    [68, 74, 57, 22, 13, 41, 64, 81],   # oboe, recorder, trombone, harmonica, xylophone, viola, sax, lead
    ["halftime", "disco", "train", "rim"])


def drums_varied(song, rng, start, bars, style, level, beats_per_bar=4):
    """The held-out generator's drum patterns; level scales every velocity (soft drums)."""
    ch = 9
    q = TPQ
    hit = lambda t, p, v: song.note(ch, t, q // 4, p, int((v + rng.randint(-6, 6)) * level))
    for bar in range(bars):
        t0 = start + bar * beats_per_bar * q
        for beat in range(beats_per_bar):
            t = t0 + beat * q
            if style == "halftime":
                if beat == 0:
                    hit(t, 36, 105)
                if beat == 2:
                    hit(t, 38, 100)
                for e in range(2):
                    hit(t + e * q // 2, 42, 70 if e == 0 else 50)
            elif style == "disco":
                hit(t, 36, 105)
                hit(t + q // 2, 46, 80)
                if beat % 2:
                    hit(t, 39, 85)
            elif style == "train":
                for s in range(4):
                    hit(t + s * q // 4, 38, 85 if s == 0 else 45)
                if beat % 2 == 0:
                    hit(t, 36, 95)
            else:  # rim: side stick on 2 and 4, kick on 1 and the and of 2, closed hat in quarters
                hit(t, 42, 70)
                if beat == 0:
                    hit(t, 36, 100)
                if beat == 1:
                    hit(t + q // 2, 36, 80)
                if beat % 2:
                    hit(t, 37, 90)


def varied_piece(rng, palette, tonic, minor, bpm, opening, ending, fade, modulate, drum_level, seconds=30.0):
    """A piece that may open off the tonic ("sub": on IV, "ii": on ii, "vi": on vi), end on
    the dominant ("dominant") or the tonic, fade in and out, and modulate for its middle third
    (to the dominant key, or from minor to its relative major) before coming home."""
    song = Song()
    bars = max(6, int(round(seconds * bpm / 60 / 4)))
    song.tempo(0, bpm)
    song.program(0, rng.choice(palette.chords))
    song.program(1, rng.choice(palette.basses))
    song.program(2, rng.choice(palette.leads))
    for ch in range(3):
        song.control(ch, 7, [88, 100, 84][ch])
    prog = rng.choice(palette.minor if minor else palette.major)
    openers = {"sub": [3, 4], "ii": [1, 4], "vi": [5, 3], "tonic": []}[opening]
    degrees = openers + [prog[i % len(prog)] for i in range(bars)]
    degrees = degrees[:bars]
    degrees[-1] = 4 if ending == "dominant" else 0
    if ending == "dominant" and bars > 2:
        degrees[-2] = 3 if rng.random() < 0.5 else 1
    comp = rng.choice(["block", "arpeggio", "offbeat", "waltzish"])
    bass_style = rng.choice(["root", "rootfifth", "walking"])
    q = TPQ
    bar_ticks = 4 * q
    for bar, degree in enumerate(degrees):
        key_tonic, key_minor = tonic, minor
        if modulate and bars // 3 <= bar < 2 * bars // 3:
            key_tonic, key_minor = ((tonic + 3) % 12, False) if minor else ((tonic + 7) % 12, False)
        tones = degree_chord(key_tonic, key_minor, degree)
        scale = [(key_tonic + d) % 12 for d in (MINOR_SCALE if key_minor else MAJOR_SCALE)]
        t0 = bar * bar_ticks
        inversion = rng.randrange(3)
        voiced = tones[inversion:] + tones[:inversion]
        base = 52 + ((voiced[0] - 52) % 12)
        voicing = [base]
        for tn in voiced[1:]:
            voicing.append(voicing[-1] + ((tn - voicing[-1]) % 12 or 12))
        if comp == "block":
            for beat in (0, 2):
                for p in voicing:
                    song.note(0, t0 + beat * q, 2 * q - 30, p, 70 + rng.randint(-6, 6))
        elif comp == "arpeggio":
            pattern = voicing + [voicing[0] + 12]
            for s in range(8):
                song.note(0, t0 + s * q // 2, q // 2, pattern[[0, 2, 1, 3, 1, 2, 0, 2][s]], 66 + rng.randint(-6, 6))
        elif comp == "offbeat":
            for beat in range(4):
                for p in voicing:
                    song.note(0, t0 + beat * q + q // 2, q // 3, p, 64 + rng.randint(-6, 6))
        else:
            for beat in (1, 2, 3):
                for p in voicing:
                    song.note(0, t0 + beat * q, q - 40, p, 62 + rng.randint(-6, 6))
        root = 40 + ((tones[0] - 40) % 12)  # E2..D#3
        if bass_style == "root":
            song.note(1, t0, 2 * q - 20, root, 92)
            song.note(1, t0 + 2 * q, 2 * q - 20, root, 84)
        elif bass_style == "rootfifth":
            for beat in range(4):
                song.note(1, t0 + beat * q, q - 30, root + (7 if beat % 2 else 0), 90 + rng.randint(-6, 6))
        else:
            steps = [root]
            for _ in range(3):
                nxt = [p for p in range(steps[-1] - 4, steps[-1] + 5) if p % 12 in scale and p != steps[-1]]
                steps.append(rng.choice(nxt))
            for beat, p in enumerate(steps):
                song.note(1, t0 + beat * q, q - 30, p, 90 + rng.randint(-6, 6))
        if bar % 4 != 3:
            t = t0
            while t < t0 + bar_ticks:
                strong = (t - t0) % (2 * q) == 0
                pc = rng.choice(tones) if strong else rng.choice(scale)
                pitch = 67 + ((pc - 67) % 12)
                length = rng.choice([q // 2, q, q, 3 * q // 2])
                song.note(2, t, min(length, t0 + bar_ticks - t) - 10, pitch, 78 + rng.randint(-8, 8))
                t += length
    if drum_level > 0:
        if palette is HELDOUT_PALETTE:
            drums_varied(song, rng, 0, bars, rng.choice(palette.drum_styles), drum_level)
        else:
            drums(song, rng, 0, bars, rng.choice(palette.drum_styles))
    if fade:
        expression_fade(song, rng, bars, bar_ticks, True, True)
    return song


def busy_piece(rng, tonic, minor, bpm, meter, seconds=30.0):
    """Recorded music's density: a strummed or picked accompaniment in even eighths, hi-hats
    and shakers as loud on the off-beats as on the beats, and in 3/4 the oom-pah-pah of a
    waltz. The beat is the notated one; its off-beats carry almost as much as it does."""
    song = Song()
    q = TPQ
    bar_ticks = meter * q
    bars = max(6, int(round(seconds * bpm / 60 / meter)))
    song.tempo(0, bpm)
    song.program(0, rng.choice([25, 24, 0, 4, 21]))
    song.program(1, rng.choice(BASS_PROGRAMS))
    song.program(2, rng.choice(LEAD_PROGRAMS))
    prog = rng.choice(PROGRESSIONS_MINOR if minor else PROGRESSIONS_MAJOR)
    scale = MINOR_SCALE if minor else MAJOR_SCALE
    for bar in range(bars):
        tones = chord_tones(tonic, minor, 0 if bar == bars - 1 else prog[bar % len(prog)])
        t0 = bar * bar_ticks
        base = 52 + ((tones[0] - 52) % 12)
        voicing = [base + ((tn - tones[0]) % 12) for tn in tones]
        root = 40 + ((tones[0] - 40) % 12)
        if meter == 3:
            song.note(1, t0, q - 20, root, 96)
            for beat in (1, 2):
                for p in voicing:
                    song.note(0, t0 + beat * q, q // 2, p, 70 + rng.randint(-6, 6))
        else:
            for e in range(2 * meter):
                for p in voicing:
                    song.note(0, t0 + e * q // 2, q // 2 - 10, p, 66 + rng.randint(-8, 8))
            for beat in range(meter):
                song.note(1, t0 + beat * q, q - 30, root + (7 if beat % 2 else 0), 88 + rng.randint(-6, 6))
        for beat in range(meter):
            t = t0 + beat * q
            if beat == 0:
                song.note(9, t, q // 4, 36, 100 + rng.randint(-6, 6))
            elif meter == 4 and beat % 2 == 1:
                song.note(9, t, q // 4, 38, 92 + rng.randint(-6, 6))
            for e in range(2):
                song.note(9, t + e * q // 2, q // 4, 42 if meter == 4 else 70, 84 + rng.randint(-8, 8))
        t = t0
        while t < t0 + bar_ticks and bar % 4 != 3:
            pc = rng.choice(tones) if (t - t0) % q == 0 else (tonic + rng.choice(scale)) % 12
            length = rng.choice([q // 2, q])
            song.note(2, t, length - 10, 72 + ((pc - 72) % 12), 78 + rng.randint(-8, 8))
            t += length
    return song


def hard_pieces(prefix, palette, seed, count, bpm_low, bpm_high):
    """Pieces that open off the tonic, end on the dominant, fade and modulate, in every key."""
    out = []
    openings = ["sub", "ii", "vi", "tonic"]
    for i in range(count):
        rng = random.Random(seed + i)
        key = (i * 5 + seed) % 24
        tonic, minor = key % 12, key >= 12
        bpm = bpm_low + ((i * 37 + seed) % (bpm_high - bpm_low + 1))
        opening = openings[i % 4]
        ending = "dominant" if i % 3 != 2 else "tonic"
        fade = i % 2 == 0
        modulate = i % 4 == 1
        drum_level = [1.0, 0.45, 0.0, 0.7][i % 4] if i % 5 else 0.45
        song = varied_piece(rng, palette, tonic, minor, bpm, opening, ending, fade, modulate, drum_level)
        out.append((f"{prefix}{i:02d}", song, float(bpm), key_name(tonic, minor)))
    return out


# The widened tuning set's sounds: the families a listener's library is made of (piano,
# strings, guitar, organ), each as chords, bass and melody in turn.
WIDE_FAMILIES = {
    "piano": ([0, 1, 2], [0, 32], [0, 1]),
    "strings": ([48, 49, 44], [43, 32], [40, 42, 48]),
    "guitar": ([24, 25, 26], [32, 33], [24, 25]),
    "organ": ([16, 19, 17], [32, 19], [16, 19, 20]),
}
# Openings on IV, ii, vi, V and the tonic; the minor keys' raised leading tone in the melody
# (harmonic minor) or the raised sixth and seventh on the way up (melodic minor).
WIDE_OPENERS = {"sub": [3, 4], "ii": [1, 4], "vi": [5, 3], "dom": [4, 4, 0], "tonic": []}


def wide_piece(rng, tonic, minor, bpm, opening, ending, fade, modulate, texture, family, drum_level,
               seconds=30.0):
    """A piece for the widened tuning set: one instrument family; a texture that is "full"
    (chords, bass, melody, drums), "sparse" (a melody over a bass line, one note at a time) or
    "pad" (held chords and a slow melody); minor keys with the leading tone raised in the
    melody and the dominant seventh; openings off the tonic, endings on the dominant, fades,
    and a middle third in the subdominant, dominant or relative key."""
    song = Song()
    chords, basses, leads = WIDE_FAMILIES[family]
    bars = max(6, int(round(seconds * bpm / 60 / 4)))
    song.tempo(0, bpm)
    song.program(0, rng.choice(chords))
    song.program(1, rng.choice(basses))
    song.program(2, rng.choice(leads))
    for ch in range(3):
        song.control(ch, 7, [86, 100, 90][ch])
    prog = rng.choice([[0, 5, 1, 4], [0, 3, 1, 4], [0, 4, 5, 3], [5, 3, 0, 4], [0, 2, 3, 4]] if not minor else
                      [[0, 3, 4, 0], [0, 5, 3, 4], [0, 6, 2, 4], [0, 3, 6, 4], [5, 6, 0, 4]])
    degrees = (WIDE_OPENERS[opening] + [prog[i % len(prog)] for i in range(bars)])[:bars]
    if ending == "dominant":
        degrees[-1] = 4
        degrees[-2] = rng.choice([1, 3])
    elif ending == "plagal":
        degrees[-2:] = [3, 0]
    else:
        degrees[-1] = 0
    target = {"sub": (5, None), "dom": (7, None), "rel": (3, False) if minor else (9, True)}.get(modulate)
    q = TPQ
    bar_ticks = 4 * q
    for bar, degree in enumerate(degrees):
        key_tonic, key_minor = tonic, minor
        if target and bars // 3 <= bar < 2 * bars // 3:
            key_tonic = (tonic + target[0]) % 12
            key_minor = minor if target[1] is None else target[1]
        tones = chord_tones(key_tonic, key_minor, degree)
        seventh = None
        if degree == 4 and rng.random() < 0.5:
            seventh = (key_tonic + 5) % 12  # V7: the dominant's seventh is the key's fourth
        scale = [(key_tonic + d) % 12 for d in (MINOR_SCALE if key_minor else MAJOR_SCALE)]
        if key_minor:
            raised = [(key_tonic + 11) % 12]
            if rng.random() < 0.5:
                raised.append((key_tonic + 9) % 12)  # melodic minor going up
            scale = [p for p in scale if (p - key_tonic) % 12 not in (10, 8 if len(raised) > 1 else -1)] + raised
        t0 = bar * bar_ticks
        root = 36 + ((tones[0] - 36) % 12)
        base = 55 + ((tones[0] - 55) % 12)
        voicing = [base + ((tn - tones[0]) % 12) for tn in tones] + ([base + ((seventh - tones[0]) % 12)] if seventh is not None else [])
        if texture == "full":
            for beat in range(4):
                for p in voicing:
                    song.note(0, t0 + beat * q, q - 30, p, 64 + rng.randint(-6, 6))
                song.note(1, t0 + beat * q, q - 30, root + (7 if beat == 2 and rng.random() < 0.5 else 0), 90 + rng.randint(-6, 6))
        elif texture == "pad":
            for p in voicing:
                song.note(0, t0, bar_ticks - 20, p, 60 + rng.randint(-4, 4))
            song.note(1, t0, bar_ticks - 20, root, 80)
        else:  # sparse: one bass note at a time, walking between chord tones
            for beat in (0, 2):
                p = root if beat == 0 else 36 + ((rng.choice(tones) - 36) % 12)
                song.note(1, t0 + beat * q, 2 * q - 30, p, 88 + rng.randint(-6, 6))
        step = q if texture == "pad" else q // 2
        if bar % 4 != 3 or texture == "sparse":
            t = t0
            while t < t0 + bar_ticks:
                strong = (t - t0) % (2 * q) == 0
                pc = rng.choice(tones) if strong else rng.choice(scale)
                length = rng.choice([step, step, 2 * step])
                song.note(2, t, min(length, t0 + bar_ticks - t) - 10, 67 + ((pc - 67) % 12), 76 + rng.randint(-8, 8))
                t += length
    if drum_level > 0:
        drums_varied_tuned(song, rng, bars, drum_level)
    if fade:
        expression_fade(song, rng, bars, bar_ticks, True, True)
    return song


def drums_varied_tuned(song, rng, bars, level):
    """The tuning set's drums at a level (1: as loud as the instruments): kick on 1 and 3,
    snare on 2 and 4, closed hi-hat in eighths."""
    q = TPQ
    for bar in range(bars):
        for beat in range(4):
            t = bar * 4 * q + beat * q
            v = rng.randint(-6, 6)
            song.note(9, t, q // 4, 36 if beat % 2 == 0 else 38, int((104 + v) * level))
            for e in range(2):
                song.note(9, t + e * q // 2, q // 4, 42, int(((78 if e == 0 else 56) + v) * level))


def wide_pieces():
    """48 pieces in every key twice, 60-190 BPM, each family, texture, opening and ending."""
    out = []
    families = ["piano", "strings", "guitar", "organ"]
    textures = ["full", "sparse", "pad"]
    openings = ["sub", "ii", "vi", "dom", "tonic"]
    endings = ["dominant", "tonic", "dominant", "plagal"]
    modulations = [None, "sub", None, "dom", None, "rel"]
    for i in range(48):
        rng = random.Random(9000 + i)
        key = (i * 5 + 7) % 24 if i < 24 else (i * 7 + 2) % 24
        tonic, minor = key % 12, key >= 12
        bpm = 60 + (i * 61 + 17) % 131  # 60..190
        texture = textures[i % 3]
        drum_level = 0.0 if texture != "full" else [1.0, 0.4, 0.7][(i // 3) % 3]
        song = wide_piece(rng, tonic, minor, bpm, openings[i % 5], endings[i % 4], i % 3 == 1,
                          modulations[i % 6], texture, families[(i // 3) % 4], drum_level)
        # Without drums the beat a listener taps is the notes' to choose: scored for key only.
        out.append((f"w{i:02d}", song, float(bpm) if drum_level > 0 else "?", key_name(tonic, minor)))
    return out


def heldout_pieces():
    out = []
    for i in range(24):
        key = (i * 11 + 3) % 24
        tonic, minor = key % 12, key >= 12
        bpm = 62 + ((i * 47 + 13) % 127)  # 62..188
        rng = random.Random(5000 + i)
        drum_level = [1.0, 0.5, 0.8, 0.0][i % 4]
        song = varied_piece(rng, HELDOUT_PALETTE, tonic, minor, bpm, "tonic", "tonic", False, False, drum_level)
        out.append((f"h{i:02d}", song, float(bpm), key_name(tonic, minor)))
    out += hard_pieces("hx", HELDOUT_PALETTE, 6000, 24, 60, 190)
    for j, (a, b) in enumerate([(84, 120), (150, 110)]):
        rng = random.Random(7000 + j)
        tonic, minor = (j * 7 + 4) % 12, j % 2 == 0
        out.append((f"hchange{j}", tonal_piece(rng, tonic, minor, a, True, tempo_to=b), None, key_name(tonic, minor)))
    for j in range(2):
        rng = random.Random(7100 + j)
        tonic, minor = (j * 5 + 9) % 12, j % 2 == 1
        out.append((f"hnobeat{j}", tonal_piece(rng, tonic, minor, 40, False, rubato=True), None, key_name(tonic, minor)))
    return out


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
    out += hard_pieces("x", TUNED_PALETTE, 4000, 24, 60, 190)
    for i in range(12):
        rng = random.Random(8000 + i)
        tonic, minor = (i * 7 + 3) % 12, i % 3 == 2
        meter = 3 if i % 4 == 3 else 4
        bpm = 72 + (i * 29) % 64  # 72..135
        out.append((f"busy{i:02d}", busy_piece(rng, tonic, minor, bpm, meter), float(bpm), key_name(tonic, minor)))
    return out + wide_pieces()


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("tuned", "heldout"):
        sys.exit(__doc__)
    cache = sys.argv[2]
    soundfont = sys.argv[3] if len(sys.argv) > 3 else "/usr/share/sounds/sf2/FluidR3_GM.sf2"
    os.makedirs(cache, exist_ok=True)
    rows = []
    for name, song, bpm, key in (pieces() if sys.argv[1] == "tuned" else heldout_pieces()):
        mid = os.path.join(cache, name + ".mid")
        wav = os.path.join(cache, name + ".wav")
        song.write(mid)
        if not os.path.exists(wav):
            tmp = wav + ".part.wav"
            subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", "44100", "-F", tmp, soundfont, mid],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.replace(tmp, wav)
        rows.append(f"{name}\t{'-' if bpm is None else bpm}\t{key or '-'}")
    # Rewritten only when it changes: the benchmark keeps its peers' figures while it stands.
    truth = os.path.join(cache, "truth.tsv")
    text = "\n".join(rows) + "\n"
    if not os.path.exists(truth) or open(truth).read() != text:
        with open(truth, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
