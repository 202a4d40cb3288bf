"""The loudness benchmark (bench/loudness/run builds the program and starts this).

Usage: loudness.py <bench_loudness> [--runs N] [--minutes M]

1. EBU Tech 3341 (loudness, true peak) and 3342 (loudness range) test signals, generated
   here with sox from the standard's description (1 kHz sines at stated levels and lengths,
   stereo, mono and 5.0), measured by our meter (through our engine), by ffmpeg's ebur128
   filter and by loudgain. Tolerances: integrated +-0.1 LU, range +-1 LU, true peak
   +0.2/-0.4 dB.
2. Twenty sources (music-like, espeak-ng speech, sox-made noise and tones) at levels from
   -45 to -3 LUFS, normalised to -16 LUFS into WAV at tempo 100 % and at 125 % with key +3,
   each output measured again by ffmpeg's ebur128: within +-0.5 LU of the target, or at the
   -1 dBTP ceiling with the note; true peak <= -0.9 dBTP.
3. Speed: mp3_t100 normalised against kept as is, on the same generated music MP3.
"""

import os
import re
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
args = sys.argv[2:]
RUNS = int(args[args.index("--runs") + 1]) if "--runs" in args else 3
MINUTES = float(args[args.index("--minutes") + 1]) if "--minutes" in args else 3.0
failures = []


def sh(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, stdin=subprocess.DEVNULL, **kw)


def sine(path, parts, channels=2, freq=1000, phase=0.0, fade=0.0, rate=48000):
    """parts: (dBFS, seconds) per stretch; phase in percent of a cycle (sox's unit)."""
    pieces = []
    for i, (db, seconds) in enumerate(parts):
        piece = f"{path}.{i}.wav"
        sh(["sox", "-n", "-r", str(rate), "-b", "24", "-c", str(channels), piece, "synth", str(seconds), "sine",
            str(freq), "0", str(phase), "vol", f"{db}dB"])
        pieces.append(piece)
    effects = ["fade", "h", str(fade), "0", str(fade)] if fade else []
    sh(["sox", *pieces, path, *effects])
    for p in pieces:
        os.remove(p)
    return path


def five_channels(path, levels, seconds):
    pieces = [sine(f"{path}.c{i}.wav", [(db, seconds)], channels=1) for i, db in enumerate(levels)]
    sh(["sox", "-M", *pieces, path])
    for p in pieces:
        os.remove(p)
    return path


def ours(path):
    out = sh([PROGRAM, "measure", path]).stdout
    m = re.search(r"i=(\S+) lra=(\S+) tp=(\S+)", out)
    return (float(m.group(1)), float(m.group(2)), float(m.group(3))) if m else (None, None, None)


def ffmpeg(path):
    err = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null",
                          "-"], capture_output=True, text=True, stdin=subprocess.DEVNULL).stderr
    s = err[err.rfind("Summary:"):]
    get = lambda pattern: float(re.search(pattern, s).group(1)) if re.search(pattern, s) else None  # noqa: E731
    return get(r"I:\s+(-?[\d.]+) LUFS"), get(r"LRA:\s+(-?[\d.]+) LU"), get(r"Peak:\s+(-?[\d.]+) dBFS")


def loudgain(path):
    out = subprocess.run(["loudgain", "-q", "-O", path], capture_output=True, text=True,
                         stdin=subprocess.DEVNULL).stdout.splitlines()
    if len(out) < 2:
        return None, None, None
    row = dict(zip(out[0].split("\t"), out[1].split("\t")))
    num = lambda key: float(row[key].split()[0]) if key in row else None  # noqa: E731
    return num("Loudness"), num("Range"), num("True_Peak_dBTP")


def fmt(v):
    return "n/a" if v is None else f"{v:.2f}"


def compare(name, expected, what, low, high, path):
    index = {"i": 0, "lra": 1, "tp": 2}[what]
    o, f, g = ours(path)[index], ffmpeg(path)[index], loudgain(path)[index]
    ok = o is not None and expected + low <= o <= expected + high
    if not ok:
        failures.append(name)
    print(f"case={name} measure={what} expected={expected:.1f} ours={fmt(o)} ffmpeg={fmt(f)} loudgain={fmt(g)} "
          f"ok={'yes' if ok else 'NO'}", flush=True)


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
    # True peak: a -6 dBFS sine whose samples miss its crests (phase in percent of a cycle).
    for name, freq, phase in (("tp_fs4_45deg", 12000, 12.5), ("tp_fs6_60deg", 8000, 100 / 6),
                              ("tp_fs8_67deg", 6000, 18.75)):
        compare(name, -6.0, "tp", -0.4, 0.2, sine(p(name + ".wav"), [(-6, 5)], freq=freq, phase=phase, fade=0.05))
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
            i, _, tp = ffmpeg(out)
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
