"""The loudness benchmark (bench/loudness/run builds the program and starts this).

Usage: loudness.py <bench_loudness> [--runs N] [--minutes M]

1. EBU Tech 3341 (loudness, true peak) and 3342 (loudness range) test signals, generated
   here from the standard's description (1 kHz sines at stated levels and lengths, stereo,
   mono and 5.0, with sox; the true-peak signals above full scale and the band-limited ones
   as 32-bit float WAV written here), measured by our meter (through our engine), by
   ffmpeg's ebur128 filter and by loudgain (integrated, range and true peak only).
   Tolerances: integrated, momentary and short-term +-0.1 LU, range +-1 LU, true peak
   +0.2/-0.4 dB. Not generated: 3341 cases 7 and 8 and 3342 cases 5 and 6, which are
   recordings of real programmes.
2. Twenty sources (music-like, espeak-ng speech, sox-made noise and tones) at levels from
   -45 to -3 LUFS, normalised to -16 LUFS into WAV at tempo 100 % and at 125 % with key +3,
   each output measured again by ffmpeg's ebur128: within +-0.5 LU of the target, or at the
   -1 dBTP ceiling with the note; true peak <= -0.9 dBTP.
3. Speed: mp3_t100 normalised against kept as is, on the same generated music MP3.
"""

import math
import os
import re
import struct
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
args = sys.argv[2:]
RUNS = int(args[args.index("--runs") + 1]) if "--runs" in args else 3
MINUTES = float(args[args.index("--minutes") + 1]) if "--minutes" in args else 10.0
failures = []


def sh(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, stdin=subprocess.DEVNULL, **kw)


def sine(path, parts, channels=2, freq=1000, phase=0.0, fade=0.0, rate=48000):
    """parts: (dBFS or None for silence, seconds) per stretch; phase in percent of a cycle
    (sox's unit)."""
    pieces = []
    for i, (db, seconds) in enumerate(parts):
        if seconds <= 0:
            continue
        piece = f"{path}.{i}.wav"
        head = ["sox", "-n", "-r", str(rate), "-b", "24", "-c", str(channels), piece]
        if db is None:
            sh([*head, "trim", "0", str(seconds)])
        else:
            sh([*head, "synth", str(seconds), "sine", str(freq), "0", str(phase), "vol", f"{db}dB"])
        pieces.append(piece)
    effects = ["fade", "h", str(fade), "0", str(fade)] if fade else []
    sh(["sox", *pieces, path, *effects])
    for p in pieces:
        os.remove(p)
    return path


def float_wav(path, rate, channels, samples):
    """samples: one value per frame, the same in every channel; 32-bit float, so that levels
    above full scale survive."""
    data = struct.pack(f"<{len(samples) * channels}f", *[v for v in samples for _ in range(channels)])
    fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * channels * 4, channels * 4, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data)
    return path


def hann_fade(samples, n):
    for k in range(n):
        g = 0.5 - 0.5 * math.cos(math.pi * k / n)
        samples[k] *= g
        samples[-1 - k] *= g
    return samples


def sine_above_full_scale(path, amplitude, part, degrees, seconds=1.0, rate=48000):
    """3341 case 19: a sine at part of the sample rate whose crest lies between samples."""
    n = int(rate * seconds)
    s = [amplitude * math.sin(2 * math.pi * part * k + math.radians(degrees)) for k in range(n)]
    return float_wav(path, rate, 2, hann_fade(s, rate // 100))


def burst_between_samples(path, offset, rate=48000, seconds=0.5):
    """3341 cases 20-23: a sine at fs/6, amplitude 0.5, holding one period of a sine at fs/4,
    amplitude 1.0, continuous in phase on both sides; made at 4 times the rate, low-pass
    filtered (a 255-tap Blackman-windowed sinc, cut-off 21 kHz at 48 kHz) and taken every
    fourth sample from offset on."""
    up = rate * 4
    n = int(up * seconds)
    low, high = rate / 6, rate / 4                # 8 kHz and 12 kHz at 48 kHz
    lead = int(round(up / low)) * int(n / 2 / (up / low))  # whole low periods before the burst
    burst = int(round(up / high))
    x = []
    for k in range(n):
        if k < lead:
            x.append(0.5 * math.sin(2 * math.pi * low * k / up))
        elif k < lead + burst:
            x.append(math.sin(2 * math.pi * high * (k - lead) / up))
        else:
            x.append(0.5 * math.sin(2 * math.pi * low * (k - lead - burst) / up))
    hann_fade(x, up // 100)
    taps = 255
    cut = 21000 / up
    h = []
    for j in range(taps):
        m = j - (taps - 1) / 2
        c = 2 * cut if m == 0 else math.sin(2 * math.pi * cut * m) / (math.pi * m)
        h.append(c * (0.42 - 0.5 * math.cos(2 * math.pi * j / (taps - 1)) + 0.08 * math.cos(4 * math.pi * j / (taps - 1))))
    gain = sum(h)
    h = [c / gain for c in h]
    y = []
    for k in range(offset, n, 4):
        acc = 0.0
        for j in range(max(0, k - n + 1), min(taps, k + 1)):
            acc += h[j] * x[k - j]
        y.append(acc)
    return float_wav(path, rate, 2, y)


def five_channels(path, levels, seconds):
    pieces = [sine(f"{path}.c{i}.wav", [(db, seconds)], channels=1) for i, db in enumerate(levels)]
    sh(["sox", "-M", *pieces, path])
    for p in pieces:
        os.remove(p)
    return path


def ours(path, series=False):
    out = sh([PROGRAM, "measure", *(["--series"] if series else []), path]).stdout
    m = re.search(r"i=(\S+) lra=(\S+) tp=(\S+) max_m=(\S+) max_s=(\S+)", out)
    num = lambda v: None if v in (None, "none") else float(v)  # noqa: E731
    figures = tuple(num(m.group(k)) for k in range(1, 6)) if m else (None,) * 5
    if not series:
        return figures
    points = []
    for line in out.splitlines():
        t = re.match(r"t=(\S+) m=(\S+)(?: s=(\S+))?", line)
        if t:
            points.append((float(t.group(1)), num(t.group(2)), num(t.group(3))))
    return figures, points


def ffmpeg(path, series=False):
    err = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null",
                          "-"], capture_output=True, text=True, stdin=subprocess.DEVNULL).stderr
    s = err[err.rfind("Summary:"):]
    get = lambda pattern: float(re.search(pattern, s).group(1)) if re.search(pattern, s) else None  # noqa: E731
    points = []
    for t, m, st in re.findall(r"t:\s*(\S+)\s+TARGET:\S+ LUFS\s+M:\s*(\S+)\s+S:\s*(\S+)", err):
        points.append((float(t), float(m), float(st)))
    figures = (get(r"I:\s+(-?[\d.]+) LUFS"), get(r"LRA:\s+(-?[\d.]+) LU"), get(r"Peak:\s+(-?[\d.]+) dBFS"),
               max((p[1] for p in points), default=None), max((p[2] for p in points), default=None))
    return (figures, points) if series else figures


def loudgain(path):
    out = subprocess.run(["loudgain", "-q", "-O", path], capture_output=True, text=True,
                         stdin=subprocess.DEVNULL).stdout.splitlines()
    if len(out) < 2:
        return (None,) * 5
    row = dict(zip(out[0].split("\t"), out[1].split("\t")))
    num = lambda key: float(row[key].split()[0]) if key in row else None  # noqa: E731
    return num("Loudness"), num("Range"), num("True_Peak_dBTP"), None, None


def fmt(v):
    return "n/a" if v is None else f"{v:.2f}"


MEASURES = {"i": 0, "lra": 1, "tp": 2, "max_m": 3, "max_s": 4}


def report(name, what, expected, low, high, o, f, g):
    ok = o is not None and expected + low <= o <= expected + high
    if not ok:
        failures.append(f"{name}:{what}")
    print(f"case={name} measure={what} expected={expected:.1f} ours={fmt(o)} ffmpeg={fmt(f)} loudgain={fmt(g)} "
          f"ok={'yes' if ok else 'NO'}", flush=True)


def compare(name, expected, what, low, high, path):
    index = MEASURES[what]
    report(name, what, expected, low, high, ours(path)[index], ffmpeg(path)[index], loudgain(path)[index])


def steady(name, what, expected, path, after, until):
    """A reading that must stay at expected (+-0.1) from after to until seconds: ours and
    ffmpeg's lowest and highest readings in that stretch."""
    index = 1 if what == "m" else 2
    (_, mine), (_, theirs) = ours(path, True), ffmpeg(path, True)
    for bound, pick in (("min", min), ("max", max)):
        o = pick((p[index] for p in mine if after <= p[0] <= until and p[index] is not None), default=None)
        f = pick((p[index] for p in theirs if after <= p[0] <= until), default=None)
        report(name, f"{bound}_{what}", expected, -0.1, 0.1, o, f, None)


def successive_maxima(name, what, path, ends, expected, slack):
    """One long file of bursts: the highest reading around each burst's end (within slack
    seconds), one line per burst."""
    index = 1 if what == "m" else 2
    (_, mine), (_, theirs) = ours(path, True), ffmpeg(path, True)
    for i, (end, value) in enumerate(zip(ends, expected)):
        o = max((p[index] for p in mine if abs(p[0] - end) <= slack and p[index] is not None), default=None)
        f = max((p[index] for p in theirs if abs(p[0] - end) <= 0.1), default=None)
        report(f"{name}_{i}", f"max_{what}", value, -0.1, 0.1, o, f, None)


def standard_signals(d):
    p = lambda n: os.path.join(d, n)  # noqa: E731
    i = [
        ("3341_case1", sine(p("c1.wav"), [(-23, 20)]), -23.0),
        ("3341_case2", sine(p("c2.wav"), [(-33, 20)]), -33.0),
        ("3341_case3", sine(p("c3.wav"), [(-36, 10), (-23, 60), (-36, 10)]), -23.0),
        ("3341_case4", sine(p("c4.wav"), [(-72, 10), (-36, 10), (-23, 60), (-36, 10), (-72, 10)]), -23.0),
        ("3341_case5", sine(p("c5.wav"), [(-26, 20), (-20, 20.1), (-26, 20)]), -23.0),
        ("3341_case6_5ch", five_channels(p("c6.wav"), [-28, -28, -24, -30, -30], 20), -23.0),
        ("3341_mono", sine(p("mono.wav"), [(-23, 20)], channels=1), -23.0),
    ]
    for name, path, expected in i:
        compare(name, expected, "i", -0.1, 0.1, path)
    # Cases 1 and 2 also hold their momentary and short-term loudness.
    for name, path, expected in i[:2]:
        compare(name, expected, "max_m", -0.1, 0.1, path)
        compare(name, expected, "max_s", -0.1, 0.1, path)
    # Case 9: short-term loudness constant after 3 s; case 12: momentary constant after 1 s.
    steady("3341_case9", "s", -23.0, sine(p("c9.wav"), [(-20, 1.34), (-30, 1.66)] * 5), 3.0, 15.0)
    steady("3341_case12", "m", -23.0, sine(p("c12.wav"), [(-20, 0.18), (-30, 0.22)] * 25), 1.0, 10.0)
    # Cases 10 and 13 (file-based meters): one burst per file, starting later in each.
    for k in range(20):
        compare(f"3341_case10_{k + 1}", -23.0, "max_s", -0.1, 0.1,
                sine(p(f"c10_{k}.wav"), [(None, k * 0.15), (-23, 3), (None, 1)]))
    for k in range(20):
        compare(f"3341_case13_{k + 1}", -23.0, "max_m", -0.1, 0.1,
                sine(p(f"c13_{k}.wav"), [(None, k * 0.02), (-23, 0.4), (None, 1)]))
    # Cases 11 and 14 (live meters): the same bursts one after another, 1 dB louder each time.
    parts, ends, at = [], [], 0.0
    for k in range(20):
        parts += [(None, k * 0.15), (-38 + k, 3), (None, 3 - k * 0.15)]
        ends.append(at + k * 0.15 + 3)
        at += 6
    successive_maxima("3341_case11", "s", sine(p("c11.wav"), parts), ends, [-38.0 + k for k in range(20)], 0.05)
    parts, ends, at = [], [], 0.0
    for k in range(20):
        parts += [(None, k * 0.02), (-38 + k, 0.4), (None, 0.4 - k * 0.02)]
        ends.append(at + k * 0.02 + 0.4)
        at += 0.8
    successive_maxima("3341_case14", "m", sine(p("c14.wav"), parts), ends, [-38.0 + k for k in range(20)], 0.01)
    # True peak, cases 15-19: sines at -6 dBFS (+3 for 19) whose samples miss their crests
    # (phase in percent of a cycle; 10 ms fades).
    for name, freq, phase in (("3341_case15", 12000, 0), ("3341_case16", 12000, 12.5),
                              ("3341_case17", 8000, 100 / 6), ("3341_case18", 6000, 18.75)):
        compare(name, -6.0, "tp", -0.4, 0.2, sine(p(name + ".wav"), [(-6, 5)], freq=freq, phase=phase, fade=0.01))
    compare("3341_case19", 3.0, "tp", -0.4, 0.2, sine_above_full_scale(p("c19.wav"), 1.41, 0.25, 45))
    for k in range(4):
        compare(f"3341_case{20 + k}", 0.0, "tp", -0.4, 0.2, burst_between_samples(p(f"c{20 + k}.wav"), k))
    lra = [
        ("3342_case1", [(-20, 20), (-30, 20)], 10.0),
        ("3342_case2", [(-20, 20), (-15, 20)], 5.0),
        ("3342_case3", [(-40, 20), (-20, 20)], 20.0),
        ("3342_case4", [(-50, 20), (-35, 20), (-20, 20), (-35, 20), (-50, 20)], 15.0),
    ]
    for name, parts, expected in lra:
        compare(name, expected, "lra", -1.0, 1.0, sine(p(name + ".wav"), parts))


def sources(d):
    """Twenty sources at different levels: (name, path)."""
    out = []
    p = lambda n: os.path.join(d, n)  # noqa: E731
    for k, gain in enumerate((-40, -30, -22, -15, -9, -5, -3, -1)):
        path = p(f"music{k}.wav")
        sh([PROGRAM, "music", path, "8", str(gain), str(k)])
        out.append((f"music{k}_{gain}dB", path))
    lines = ["The quick brown fox jumps over the lazy dog, again and again.",
             "Loudness normalisation makes a podcast and a song come out equally loud.",
             "Ten, nine, eight, seven, six, five, four, three, two, one, zero.",
             "Please keep your hands inside the vehicle at all times.",
             "A quiet voice at the back of the room asked a question.",
             "Broadcasters deliver at minus twenty three, podcasters at minus sixteen."]
    for k, (line, voice, gain) in enumerate(zip(lines, ("en", "en-us", "en+f3", "en+m3", "en-gb", "en+f2"),
                                                 (-30, -20, -12, -6, -35, -2))):
        raw = p(f"speech{k}.raw.wav")
        sh(["espeak-ng", "-v", voice, "-w", raw, line])
        path = p(f"speech{k}.wav")
        sh(["sox", raw, "-r", "44100", "-c", "2", path, "gain", "-n", str(gain)])
        out.append((f"speech{k}_{gain}dBFS", path))
    synth = [("pink", ["synth", "8", "pinknoise"], -25), ("brown", ["synth", "8", "brownnoise"], -10),
             ("pluck", ["synth", "1", "pluck", "C3", "repeat", "7"], -6),
             ("sweep", ["synth", "8", "sine", "50-12000"], -18), ("square", ["synth", "8", "square", "110"], -30),
             ("tremolo", ["synth", "8", "sine", "440", "tremolo", "3", "90"], -3)]
    for name, effect, gain in synth:
        path = p(f"{name}.wav")
        sh(["sox", "-n", "-r", "44100", "-c", "2", "-b", "16", path, *effect, "gain", "-n", str(gain)])
        out.append((f"{name}_{gain}dBFS", path))
    return out


def normalisation(d):
    for name, path in sources(d):
        for tempo, key in ((100, 0), (125, 3)):
            out = os.path.join(d, f"out_{name}_{tempo}.wav")
            note = sh([PROGRAM, "normalise", path, out, "Wav", "-16", str(tempo), str(key)]).stdout.strip()
            i, _, tp, _, _ = ffmpeg(out)
            at_ceiling = "the true peak reaches" in note
            ok = i is not None and tp is not None and tp <= -0.9 and (abs(i + 16) <= 0.5 or (at_ceiling and i < -16))
            if not ok:
                failures.append(f"{name}@{tempo}")
            print(f"case={name} tempo={tempo} key={key} i={fmt(i)} tp={fmt(tp)} ceiling={'yes' if at_ceiling else 'no'}"
                  f" ok={'yes' if ok else 'NO'}", flush=True)


def speed(d):
    wav = os.path.join(d, "speed.wav")
    mp3 = os.path.join(d, "speed.mp3")
    sh([PROGRAM, "music", wav, str(MINUTES * 60), "-6", "0"])
    sh(["lame", "--quiet", "-b", "192", wav, mp3])
    print(sh([PROGRAM, "speed", mp3, d, str(RUNS)]).stdout.strip(), f"source_minutes={MINUTES:g}", flush=True)


with tempfile.TemporaryDirectory(prefix="bench-loudness-") as work:
    standard_signals(work)
    normalisation(work)
    speed(work)
print("failed: " + ", ".join(failures) if failures else "all within tolerance")
sys.exit(1 if failures else 0)
