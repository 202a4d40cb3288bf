#!/usr/bin/env python3
"""Scores the tuning estimates of bench/tuning against the truth of the detuned pieces.

  score.py TRUTH_TSV TOOL=ESTIMATES_TSV...

Per tool: pieces with a figure, mean and largest error in cents, the share within 3 cents
(of all pieces: a piece without a figure counts as a miss), and the error per detune."""

import math
import sys


def read(path):
    rows = {}
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 2:
                rows[fields[0]] = fields[1:]
    return rows


def main():
    truth = read(sys.argv[1])
    tools = [a.split("=", 1) for a in sys.argv[2:]]
    names = sorted(truth)
    detunes = sorted({float(truth[n][0]) for n in names})
    print(f"{'tool':<10} {'figures':>8} {'mean |err|':>11} {'max |err|':>10} {'within 3 c':>11}   mean error by detune (cents)")
    for tool, path in tools:
        found = read(path)
        errors, by = [], {d: [] for d in detunes}
        for n in names:
            est = found.get(n, ["-"])[0]
            if est in ("-", ""):
                continue
            err = 1200 * math.log2(float(est) / float(truth[n][1]))
            errors.append(err)
            by[float(truth[n][0])].append(err)
        within = sum(1 for e in errors if abs(e) <= 3.0)
        mean = sum(abs(e) for e in errors) / len(errors) if errors else float("nan")
        worst = max((abs(e) for e in errors), default=float("nan"))
        detail = "  ".join(f"{d:+.0f}:{sum(v) / len(v):+.2f}" if v else f"{d:+.0f}:-" for d, v in by.items())
        print(f"{tool:<10} {len(errors):>4}/{len(names):<3} {mean:>11.2f} {worst:>10.2f} {within:>5}/{len(names):<5}   {detail}")


if __name__ == "__main__":
    main()
