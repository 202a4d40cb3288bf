#!/usr/bin/env python3
"""Scores the analysis benchmark's results and prints its table (bench/analysis runs it).

  score.py truth.tsv ours.tsv baseline.tsv peers.tsv"""

import sys

NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "Ab": 8,
         "A": 9, "Bb": 10, "B": 11}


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
    except ValueError:
        return None


def key(text):
    if not text or text == "-":
        return None
    tonic, mode = text.split()
    return NAMES[tonic], mode == "minor"


def key_score(truth, found):
    """MIREX: 1 exact, 0.5 a fifth away (same mode), 0.3 relative, 0.2 parallel."""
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


def main():
    truth, ours, base, peers = (read(p) for p in sys.argv[1:5])
    steady = [n for n, t in truth.items() if number(t[0]) is not None]
    unsteady = [n for n, t in truth.items() if number(t[0]) is None]
    tools = {
        "ours": {n: number(ours[n][0]) for n in truth},
        "aubio tempo": {n: number(peers[n][0]) for n in truth},
        "bpm (bpm-tools)": {n: number(peers[n][1]) for n in truth},
        "soundstretch -bpm": {n: number(peers[n][2]) for n in truth},
    }
    print(f"tempo: {len(steady)} pieces with one tempo, {len(unsteady)} that change tempo or have no beat")
    print(f"{'tool':<20}{'Acc1':>7}{'Acc2':>7}{'no figure where none is right':>31}")
    for tool, found in tools.items():
        a1 = sum(acc(float(truth[n][0]), found[n], [1]) for n in steady) / len(steady)
        a2 = sum(acc(float(truth[n][0]), found[n], [1, 0.5, 1 / 3, 2, 3]) for n in steady) / len(steady)
        none = sum(found[n] is None for n in unsteady)
        print(f"{tool:<20}{a1:>7.2f}{a2:>7.2f}{none:>25}/{len(unsteady)}")
    keyed = [n for n, t in truth.items() if key(t[1]) is not None]
    print(f"key: {len(keyed)} pieces")
    print(f"{'tool':<20}{'weighted':>9}{'exact':>7}")
    for tool, rows, col in (("ours", ours, 1), ("chroma + K-K profile", base, 0)):
        scores = [key_score(key(truth[n][1]), key(rows[n][col])) for n in keyed]
        print(f"{tool:<20}{sum(scores) / len(scores):>9.3f}{sum(s == 1.0 for s in scores) / len(scores):>7.3f}")
    audio = sum(float(ours[n][3]) for n in truth)
    cpu = sum(float(ours[n][4]) for n in truth)
    peak = [line.split("=")[1] for line in open(sys.argv[2]) if line.startswith("peak_rss_mb=")]
    print(f"speed (ours, one core): {audio / cpu:.0f}x real time over {audio / 60:.1f} min of audio")
    print(f"peak memory (ours, the measuring process): {peak[0].strip() if peak else '?'} MB")


if __name__ == "__main__":
    main()
