#!/usr/bin/env python3
"""Scores one set of the analysis benchmark and prints its table (bench/analysis runs it).

  score.py SET_NAME truth.tsv ours.tsv baseline.tsv peers.tsv

truth.tsv: name, bpm ("-": no single tempo is right, "?": none published), key ("-"/"?").
peers.tsv: name, aubio bpm, bpm-tools bpm, soundstretch bpm, Essentia bpm, Essentia key.
Tempo: Acc1 within 4 %, Acc2 also at 1/2, 1/3, 2x, 3x. Key: the MIREX weighted score
(1 exact, 0.5 a fifth, 0.3 relative, 0.2 parallel) and the exact share."""

import sys

NAMES = {"C": 0, "B#": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "Fb": 4, "F": 5, "E#": 5,
         "F#": 6, "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11, "Cb": 11}


def read(path):
    rows = {}
    for line in open(path):
        f = line.rstrip("\n").split("\t")
        if len(f) >= 2 and not f[0].startswith("peak_rss"):
            rows[f[0]] = f[1:]
    return rows


def number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def key(text):
    if not text or text in ("-", "?"):
        return None
    tonic, mode = text.split()
    return NAMES[tonic], mode.lower() == "minor"


def key_score(truth, found):
    if found is None:
        return 0.0
    (t, tm), (f, fm) = truth, found
    if (t, tm) == (f, fm):
        return 1.0
    if tm == fm and (f - t) % 12 in (5, 7):
        return 0.5
    if not tm and fm and (f - t) % 12 == 9 or tm and not fm and (f - t) % 12 == 3:
        return 0.3
    if t == f:
        return 0.2
    return 0.0


def acc(truth, found, factors):
    return found is not None and any(abs(found - truth * k) <= 0.04 * truth * k for k in factors)


def col(rows, name, i):
    r = rows.get(name)
    return r[i] if r and len(r) > i else None


def main():
    set_name = sys.argv[1]
    truth, ours, base, peers = (read(p) for p in sys.argv[2:6])
    steady = [n for n, t in truth.items() if number(t[0]) is not None]
    unsteady = [n for n, t in truth.items() if t[0] == "-"]
    keyed = [n for n, t in truth.items() if key(t[1]) is not None]
    tools = [  # name, bpm column source, key column source
        ("ours", (ours, 0), (ours, 1)),
        ("Essentia (essentia.js)", (peers, 3), (peers, 4)),
        ("aubio tempo", (peers, 0), None),
        ("bpm (bpm-tools)", (peers, 1), None),
        ("soundstretch -bpm", (peers, 2), None),
        ("chroma + K-K profile", None, (base, 0)),
    ]
    print(f"== {set_name}: {len(steady)} pieces with one tempo, {len(unsteady)} without one, {len(keyed)} with a key")
    print(f"{'tool':<24}{'Acc1':>7}{'Acc2':>7}{'no tempo where none':>21}{'key wtd':>9}{'exact':>7}")
    for tool, bsrc, ksrc in tools:
        line = f"{tool:<24}"
        if bsrc and steady:
            found = {n: number(col(bsrc[0], n, bsrc[1])) for n in truth}
            a1 = sum(acc(float(truth[n][0]), found[n], [1]) for n in steady) / len(steady)
            a2 = sum(acc(float(truth[n][0]), found[n], [1, 0.5, 1 / 3, 2, 3]) for n in steady) / len(steady)
            none = f"{sum(found[n] is None for n in unsteady)}/{len(unsteady)}" if unsteady else "-"
            line += f"{a1:>7.3f}{a2:>7.3f}{none:>21}"
        else:
            line += f"{'':>7}{'':>7}{'':>21}"
        if ksrc and keyed:
            scores = [key_score(key(truth[n][1]), key(col(ksrc[0], n, ksrc[1]))) for n in keyed]
            line += f"{sum(scores) / len(scores):>9.3f}{sum(s == 1.0 for s in scores) / len(scores):>7.3f}"
        print(line)
    audio = sum(float(ours[n][3]) for n in truth if n in ours)
    cpu = sum(float(ours[n][4]) for n in truth if n in ours)
    peak = [line.split("=")[1] for line in open(sys.argv[3]) if line.startswith("peak_rss_mb=")]
    print(f"speed (ours, one core): {audio / max(cpu, 1e-9):.0f}x real time over {audio / 60:.1f} min of audio;"
          f" peak memory {peak[0].strip() if peak else '?'} MB")
    if "-v" in sys.argv:
        for n in truth:
            print("  ", n, "truth", truth[n], "ours", ours.get(n, [None, None])[:2], "essentia", peers.get(n, [None] * 5)[3:5])


if __name__ == "__main__":
    main()
