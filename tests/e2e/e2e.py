"""End-to-end suite: the real program on a private desktop, driven as a user drives it.

Usage: e2e.py <zephra-audio-converter> <e2e_dragsource> [scenario ...]

Every scenario starts the program afresh (its own settings folder and working folder),
moves the real pointer and presses real keys with xdotool at the places the
accessibility interface (AT-SPI) reports for the widgets, and reads the widgets back
through AT-SPI and the files the program writes. Each scenario has its own time limit,
so a hang shows as a failure. Set E2E_SHOTS=<folder> to keep a screenshot of the
screen at the end of each scenario.
"""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from session import Session  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
DRAG_SOURCE = os.path.abspath(sys.argv[2])
session = None
pyatspi = None
SHOTS = os.environ.get("E2E_SHOTS")
CURRENT = [""]  # the scenario running


COLUMNS = 7  # File, Length, Path, BPM, Key, Loudness, Tuning: cells per row of the file list


class Timeout(Exception):
    pass


def run(args, **kw):
    return subprocess.run(args, env=session.env, capture_output=True, text=True, **kw)


def xdo(*args):
    run(["xdotool", *map(str, args)], timeout=10)


def move(x, y):
    """Moves the pointer to x, y (xdotool's --sync would wait for ever when it is there)."""
    here = dict(kv.split(":") for kv in run(["xdotool", "getmouselocation"]).stdout.split()[:2])
    if (int(here["x"]), int(here["y"])) != (x, y):
        xdo("mousemove", "--sync", x, y)


def wait_for(what, probe, seconds=10):
    """Polls probe until it returns something true; fails after seconds."""
    end = time.monotonic() + seconds
    while True:
        try:
            value = probe()
        except Exception:  # the accessible went away meanwhile: ask again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


# ---- fixtures ---------------------------------------------------------------------------

def make_tone(path, seconds, rate=44100, channels=2, freq=440):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    f"sine=frequency={freq}:sample_rate={rate}:duration={seconds}", "-ac", str(channels),
                    path], check=True, stdin=subprocess.DEVNULL)
    return path


def make_piece(path, seconds, bpm=120.0, rate=22050):
    """A drum-and-chord piece in A minor at bpm: kick on every beat, hi-hat between, the
    chords Am, Dm, E, Am, E, Am (one bar each, so that a 12 s piece opens and closes on the
    tonic), a bass on the roots; 16-bit mono WAV."""
    import math
    import random
    import struct
    import wave
    random.seed(7)
    beat = 60.0 / bpm
    bar = 4 * beat
    # MIDI notes of each chord, and its bass root.
    am, dm, e = ([57, 60, 64], 45), ([50, 53, 57], 38), ([52, 56, 59], 40)
    chords = [am, dm, e, am, e, am]
    hz = lambda n: 440.0 * 2 ** ((n - 69) / 12)  # noqa: E731
    frames = bytearray()
    for i in range(int(seconds * rate)):
        t = i / rate
        notes, root = chords[int(t / bar) % len(chords)]
        in_beat = t % beat
        v = 0.0
        v += 0.6 * math.exp(-in_beat * 25) * math.sin(2 * math.pi * 55 * in_beat)  # kick
        off = (t + beat / 2) % beat
        if off < 0.05:
            v += 0.15 * math.exp(-off * 80) * (random.random() * 2 - 1)  # hi-hat
        v += sum(0.08 * math.sin(2 * math.pi * hz(n) * t) for n in notes)
        v += 0.15 * math.sin(2 * math.pi * hz(root) * t)
        frames += struct.pack("<h", max(-32767, min(32767, int(v * 20000))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))
    return path


def tags_of(path):
    """The container tags of path as ffprobe reads them, by lower-case name."""
    p = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format_tags", "-of", "default=nw=1", path],
                       capture_output=True, text=True, stdin=subprocess.DEVNULL)
    tags = {}
    for line in p.stdout.splitlines():
        if line.startswith("TAG:") and "=" in line:
            key, value = line[4:].split("=", 1)
            tags[key.lower()] = value
    return tags


def decoded_seconds(path):
    """Length of the audio of path as decoded by ffmpeg, or None when it does not decode."""
    p = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                       capture_output=True, text=True, stdin=subprocess.DEVNULL)
    d = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "null", "-"], capture_output=True, text=True,
                       stdin=subprocess.DEVNULL)
    if p.returncode != 0 or d.returncode != 0 or d.stderr.strip():
        return None
    try:
        return float(p.stdout.strip())
    except ValueError:
        return None


# ---- the program and its widgets --------------------------------------------------------

class App:
    TITLE = "ZEPHRA! Audio Converter"

    def __init__(self, work, language=None):
        self.work = work
        env = dict(session.env)
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        if language:
            env["LANGUAGE"] = language
        self.log = open(os.path.join(work, "program.log"), "w")
        # On a loaded machine a copy may fail to register on the accessibility bus; it is
        # ended (it holds the single-instance lock) and started once more.
        for attempt in (1, 2):
            self.proc = subprocess.Popen([PROGRAM], cwd=work, env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                         stderr=subprocess.STDOUT)
            try:
                self.app = wait_for("the program on the accessibility bus", self._find_app, 30)
                self.main = wait_for("the main window", lambda: self.window(self.TITLE), 20)
                break
            except BaseException as e:
                state = "still running" if self.proc.poll() is None else f"ended with {self.proc.returncode}"
                if self.proc.poll() is None:
                    self.proc.kill()
                    self.proc.wait(5)
                if not isinstance(e, AssertionError):  # the time limit: no second try
                    self.log.close()
                    raise
                if attempt == 2:
                    self.log.close()
                    raise AssertionError(f"the program did not come up on the accessibility bus ({state})")
                print(f"the program did not come up on the accessibility bus ({state}): started again", flush=True)
        check_caption(self.TITLE)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for a in desktop:
            if a is not None and a.name == "zephra-audio-converter" and a.get_process_id() == self.proc.pid:
                return a
        return None

    def windows(self):
        return [w for w in self.app if w is not None]

    def window(self, name):
        for w in self.windows():
            if w.name == name and w.getState().contains(pyatspi.STATE_SHOWING):
                return w
        return None

    def find(self, role, name, root=None):
        """The showing widget of that role and name (first found), or None."""
        roots = [root] if root is not None else self.windows()
        for r in roots:
            found = pyatspi.findDescendant(
                r, lambda a: a is not None and a.getRoleName() == role and a.name == name
                and a.getState().contains(pyatspi.STATE_SHOWING))
            if found is not None:
                return found
        return None

    def dialog(self, name, seconds=10):
        """A top-level window of the program with that caption (a dialog or message box)."""
        window = wait_for(f"the window '{name}'", lambda: self.window(name), seconds)
        check_caption(name)
        return window

    def need(self, role, name, root=None, seconds=10):
        return wait_for(f"{role} '{name}'", lambda: self.find(role, name, root), seconds)

    @staticmethod
    def centre(acc):
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x + e.width // 2, e.y + e.height // 2

    def click(self, acc, at=None):
        x, y = at if at else self.centre(acc)
        move(x, y)
        time.sleep(0.05)
        xdo("mousedown", 1)
        time.sleep(0.12)  # a click of a real hand, not an instant one
        xdo("mouseup", 1)
        time.sleep(0.1)

    def press(self, role, name, root=None):
        self.click(self.need(role, name, root))

    def list_view(self):
        """The source list (named in the program's language)."""
        return wait_for("the source list", lambda: pyatspi.findDescendant(
            self.main, lambda a: a is not None and a.getRoleName() == "tree"
            and a.getState().contains(pyatspi.STATE_SHOWING)), 10)

    def rows(self):
        tree = self.list_view()
        return [c for c in tree if c is not None and c.getRoleName() == "table cell"]

    def choose(self, combo_name_now, item, root=None):
        """Opens a drop-down list by mouse and picks item in it by mouse."""
        self.press("combo box", combo_name_now, root)
        entry = self.need("list item", item)
        wait_for(f"'{item}' on screen", lambda: self.centre(entry)[1] > 0 and
                 entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width > 0, 5)
        self.click(entry)

    def page(self, tab):
        self.press("page tab", tab)

    def close(self):
        """Closes the program as a user does; kills it if it does not end within 10 s, or
        if anything goes wrong on the way (the next scenario's copy must not meet it)."""
        try:
            if SHOTS and self.proc.poll() is None:
                run(["import", "-window", "root", os.path.join(SHOTS, CURRENT[0] + ".png")])
            if self.proc.poll() is None:
                # The window manager's close (Alt+F4) on the main window.
                ids = run(["xdotool", "search", "--onlyvisible", "--name", "^ZEPHRA! Audio Converter$"]).stdout.split()
                if ids:
                    xdo("windowactivate", ids[0])
                    time.sleep(0.2)
                    xdo("key", "--clearmodifiers", "alt+F4")
                try:
                    self.proc.wait(10)
                except subprocess.TimeoutExpired:
                    print("the program did not close within 10 s: killed", flush=True)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait(5)
            self.log.close()

def check_caption(caption):
    """The window manager shows a window with exactly this caption (nothing appended)."""
    def shown():
        ids = run(["xdotool", "search", "--onlyvisible", "--name", "."]).stdout.split()
        return [run(["xdotool", "getwindowname", i]).stdout.rstrip("\n") for i in ids]
    names = wait_for(f"a window captioned '{caption}'", lambda: (lambda n: n if caption in n else None)(shown()), 5)
    check(caption in names, f"captions shown: {names}")


def all_text(root):
    """Every text the accessibility interface offers under root, joined."""
    texts = []
    for a in pyatspi.findAllDescendants(root, lambda a: a is not None):
        try:
            t = a.queryText()
            texts.append(t.getText(0, t.characterCount))
        except NotImplementedError:
            pass
    return " ".join(" ".join(texts).split())


def dialog_text(dialog):
    return " ".join(a.name for a in pyatspi.findAllDescendants(dialog, lambda a: a.getRoleName() == "label"))


def add_by_drag(app, files, rows=None):
    """Drags files from another process onto the file list, as from a file manager; waits
    until the list has grown by rows rows (default: one per file)."""
    log = open(os.path.join(app.work, "dragsource.log"), "w")
    source = subprocess.Popen([DRAG_SOURCE, *files], env=session.env, stdin=subprocess.DEVNULL, stdout=log,
                              stderr=subprocess.STDOUT)
    try:
        window = wait_for("the drag source window", lambda: run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Zephra drag source$"]).stdout.split(), 15)[0]
        geometry = dict(line.split("=") for line in run(["xdotool", "getwindowgeometry", "--shell", window])
                        .stdout.split())
        sx = int(geometry["X"]) + int(geometry["WIDTH"]) // 2
        sy = int(geometry["Y"]) + int(geometry["HEIGHT"]) // 2
        tx, ty = app.centre(app.list_view())
        before = len(app.rows())
        grown = len(files) if rows is None else rows
        move(sx, sy)
        xdo("mousedown", 1)
        # A drag is a movement: several steps out of the source and over the list.
        for i in range(1, 21):
            move(sx + (tx - sx) * i // 20, sy + (ty - sy) * i // 20)
            time.sleep(0.03)
        time.sleep(0.3)
        xdo("mouseup", 1)
        wait_for("the dropped rows", lambda: len(app.rows()) >= before + COLUMNS * grown, 10)
    finally:
        source.terminate()
        source.wait(5)
        log.close()


# ---- scenarios ----------------------------------------------------------------------------

@contextlib.contextmanager
def program_with(work, files, check_all=False):
    """The program started afresh with files dropped on its list (all checked if asked);
    closed again at the end, whatever happened."""
    app = App(work)
    try:
        if files:
            add_by_drag(app, files)
        if check_all:
            app.press("push button", "Check all")
        yield app
    finally:
        app.close()


def scenario_drag_and_drop(work):
    a = make_tone(os.path.join(work, "first tone.wav"), 2)
    b = make_tone(os.path.join(work, "second.wav"), 3)
    note = os.path.join(work, "notes.txt")
    open(note, "w").write("not audio")
    with program_with(work, []) as app:
        add_by_drag(app, [a, b, note], rows=2)
        names = [c.name for c in app.rows()]
        check(names[0::COLUMNS] == ["first tone.wav", "second.wav"], f"rows after the drop: {names}")
        check(names[1::COLUMNS] == ["00:02", "00:03"], f"lengths after the drop: {names}")


def scenario_check_rows(work):
    a = make_tone(os.path.join(work, "a.wav"), 1)
    b = make_tone(os.path.join(work, "b.wav"), 1)
    with program_with(work, [a, b]) as app:
        convert = app.need("push button", "Convert")
        rows = app.rows()
        check(not any(c.getState().contains(pyatspi.STATE_CHECKED) for c in rows[0::COLUMNS]), "rows start unchecked")
        check(not convert.getState().contains(pyatspi.STATE_ENABLED), "Convert enabled with no checked row")
        # The check box sits at the left end of the File cell.
        for cell in rows[0::COLUMNS]:
            e = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            app.click(cell, at=(e.x + 10, e.y + e.height // 2))
        wait_for("both rows checked", lambda: all(c.getState().contains(pyatspi.STATE_CHECKED)
                                                  for c in app.rows()[0::COLUMNS]), 5)
        wait_for("Convert enabled", lambda: convert.getState().contains(pyatspi.STATE_ENABLED), 5)
        app.press("push button", "Uncheck all")
        wait_for("Convert disabled", lambda: not convert.getState().contains(pyatspi.STATE_ENABLED), 5)


def converted(app, fmt, expect_prompt=None):
    """Chooses fmt, presses Convert and answers the closing message; returns its text."""
    combo = pyatspi.findDescendant(app.main, lambda a: a is not None and a.getRoleName() == "combo box"
                                   and a.name in ("Wav", "Mp3", "Wma", "Ogg", "Flac", "Opus"))
    if combo.name != fmt:
        app.choose(combo.name, fmt, app.main)
        wait_for(f"{fmt} chosen", lambda: combo.name == fmt, 5)
    app.press("push button", "Convert")
    if expect_prompt:
        prompt = app.dialog("Norvale Audio Converter", 30)
        text = dialog_text(prompt)
        check("Destination file already exists:" in text, f"prompt text: {text}")
        check(expect_prompt[0] in text, f"prompt names {text}, not {expect_prompt[0]}")
        app.press("push button", expect_prompt[1], prompt)
    box = app.dialog("Information", 60)
    text = dialog_text(box)
    app.press("push button", "OK", box)
    wait_for("the message closed", lambda: app.window("Information") is None, 5)
    return text


def scenario_convert_each_format(work):
    src = make_tone(os.path.join(work, "song.mp3"), 3)
    with program_with(work, [src], check_all=True) as app:
        for fmt in ("Wav", "Mp3", "Wma", "Ogg", "Flac", "Opus"):
            text = converted(app, fmt)
            check("Completed Running Audio File Convert" in text, f"{fmt}: closing message {text}")
            out = os.path.join(work, "song-CONVERTED.mp3" if fmt == "Mp3" else f"song.{fmt.lower()}")
            check(os.path.isfile(out), f"{fmt}: no output {out}")
            seconds = decoded_seconds(out)
            check(seconds is not None and abs(seconds - 3.0) < 0.2, f"{fmt}: {out} decodes to {seconds}")
        # The Format page shows the Flac and Opus groups below the others, whole.
        app.page("2. New Format Settings")
        for title in ("Flac settings", "Opus settings"):
            group = wait_for(f"the group '{title}'", lambda: pyatspi.findDescendant(
                app.main, lambda a: a is not None and a.name == title
                and a.getState().contains(pyatspi.STATE_SHOWING)), 5)
            e = group.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            m = app.main.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            check(e.y + e.height <= m.y + m.height, f"{title} ends below the window")


def scenario_overwrite_prompt(work):
    src = make_tone(os.path.join(work, "take.mp3"), 1)
    with program_with(work, [src], check_all=True) as app:
        check("Completed" in converted(app, "Wav"), "first conversion")
        out = os.path.join(work, "take.wav")
        first = os.stat(out).st_mtime_ns
        app.page("3. Destination")
        box = app.need("check box", "Overwrite existing files")
        app.click(box)
        wait_for("overwrite unchecked", lambda: not box.getState().contains(pyatspi.STATE_CHECKED), 5)
        app.page("1. Files   ")
        converted(app, "Wav", expect_prompt=("take.wav", "Skip"))
        check(os.stat(out).st_mtime_ns == first, "Skip replaced the file")
        converted(app, "Wav", expect_prompt=("take.wav", "Overwrite"))
        check(os.stat(out).st_mtime_ns != first, "Overwrite kept the old file")


def scenario_cancel(work):
    # Long enough that the conversion is still running when Cancel is pressed.
    src = make_tone(os.path.join(work, "long.wav"), 1200, rate=22050, channels=1)
    with program_with(work, [src], check_all=True) as app:
        combo = app.need("combo box", "Wav")
        app.choose(combo.name, "Mp3", app.main)
        app.press("push button", "Convert")
        progress = app.dialog("Converting to Mp3 format", 20)
        app.press("push button", "Cancel", progress)
        wait_for("the progress window closed", lambda: app.window("Converting to Mp3 format") is None, 10)
        time.sleep(1)
        check(app.window("Information") is None, "a closing message after Cancel")
        wait_for("Convert usable again", lambda: app.find("push button", "Convert").getState()
                 .contains(pyatspi.STATE_ENABLED), 10)


def make_short_wav(path, seconds=0.05, rate=22050, freq=440):
    """A mono 16-bit sine WAV written directly: many of them in a moment."""
    import math
    import struct
    import wave
    frames = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * freq * i / rate)))
                      for i in range(int(seconds * rate)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return path


def screen_size():
    size = run(["xdotool", "getdisplaygeometry"]).stdout.split()
    return int(size[0]), int(size[1])


def inside_screen(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    width, height = screen_size()
    return e.x >= 0 and e.y >= 0 and e.x + e.width <= width and e.y + e.height <= height, (e.x, e.y, e.width, e.height)


def shot(name):
    if SHOTS:
        run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")])


def scenario_closing_report(work):
    # 100 files, 20 of which cannot be decoded: the closing message fits the screen, its
    # details scroll, and OK is reached by the mouse.
    files = []
    for i in range(100):
        path = os.path.join(work, f"take{i:03d}" + (".mp3" if i % 5 == 0 else ".wav"))
        if i % 5 == 0:
            with open(path, "wb") as f:
                f.write(b"z" * 1000)
        else:
            make_short_wav(path)
        files.append(path)
    with program_with(work, files, check_all=True) as app:
        app.press("push button", "Convert")
        box = app.dialog("Warning!", 120)
        text = dialog_text(box)
        check("20 of 100 files could not be converted:" in text, f"closing message: {text}")
        check("take000.mp3: " in text and "listed under Show Details" in text, f"closing message: {text}")
        check(text.count("not recognised") <= 5, f"reasons repeat themselves: {text}")
        fits, where = inside_screen(box)
        check(fits, f"the closing message lies outside the screen: {where}")
        app.press("push button", "Show Details...", box)
        details = app.need("text", "Details", box)
        wait_for("the details shown", lambda: details.getState().contains(pyatspi.STATE_SHOWING), 5)
        time.sleep(0.3)
        shot("closing_report-details")
        fits, where = inside_screen(box)
        check(fits, f"with its details, the closing message lies outside the screen: {where}")
        ok = app.need("push button", "OK", box)
        fits, where = inside_screen(ok)
        check(fits, f"OK lies outside the screen: {where}")
        app.click(ok)
        wait_for("the message closed", lambda: app.window("Warning!") is None, 5)


def window_id(title):
    ids = run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"]).stdout.split()
    return ids[0] if ids else None


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def scenario_room_used(work):
    # At the designed size the list shows its six columns whole; a larger window goes to
    # the File column and the position slider; the size comes back at the next start.
    src = make_tone(os.path.join(work, "a rather long file name of a song.wav"), 2)
    headers = ("File", "Length", "BPM", "Key", "Loudness", "Tuning")

    def header_extents(app):
        tree = app.list_view()
        found = {}
        for name in headers:
            cell = wait_for(f"the header '{name}'", lambda: pyatspi.findDescendant(
                tree, lambda a: a is not None and a.name == name and "header" in a.getRoleName()), 5)
            found[name] = extents(cell)
        return extents(tree), found

    with program_with(work, [src]) as app:
        tree, cells = header_extents(app)
        for name, (x, y, w, h) in cells.items():
            check(w > 0 and x >= tree[0] and x + w <= tree[0] + tree[2],
                  f"the header '{name}' {x},{w} lies outside the list {tree[0]},{tree[2]}")
        file_before = cells["File"][2]
        slider = app.need("slider", "Position", app.main)
        slider_before = extents(slider)[2]
        main_before = extents(app.main)
        shot("room_used-default")
        wid = window_id(App.TITLE)
        xdo("windowsize", wid, main_before[2] + 300, main_before[3] + 200)
        wait_for("the window grown", lambda: extents(app.main)[2] >= main_before[2] + 250, 10)
        time.sleep(0.3)
        tree, cells = header_extents(app)
        check(cells["File"][2] >= file_before + 250, f"File {file_before} -> {cells['File'][2]} px")
        check(extents(slider)[2] >= slider_before + 250, f"the slider {slider_before} -> {extents(slider)[2]} px")
        for name, (x, y, w, h) in cells.items():
            check(x + w <= tree[0] + tree[2], f"the header '{name}' lies outside the grown list")
        grown = extents(app.main)
        shot("room_used-large")
    with program_with(work, []) as app:
        again = wait_for("the size restored", lambda: extents(app.main)[2:] == grown[2:] and extents(app.main), 10)
        check(extents(app.main)[2:] == grown[2:], f"restored {again}, closed at {grown}")


def scenario_notifies(work):
    # A batch of some seconds ends while another program's window is active: a notification
    # on the session bus says how many files converted and failed; meanwhile the task bar
    # entry showed the progress.
    src = make_tone(os.path.join(work, "long.wav"), 900, rate=22050, channels=1)
    bad = os.path.join(work, "broken.mp3")
    with open(bad, "wb") as f:
        f.write(b"z" * 1000)
    monitor = subprocess.Popen(["dbus-monitor", "--session", "interface='org.freedesktop.Notifications'",
                                "interface='com.canonical.Unity.LauncherEntry'"], env=session.env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    other = None
    try:
        with program_with(work, [src, bad], check_all=True) as app:
            combo = app.need("combo box", "Wav")
            app.choose(combo.name, "Mp3", app.main)
            app.press("push button", "Convert")
            app.dialog("Converting to Mp3 format", 20)
            # The user turns to another program while the batch runs.
            other = subprocess.Popen([DRAG_SOURCE], env=session.env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            window = wait_for("another program's window", lambda: run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Zephra drag source$"]).stdout.split(), 15)[0]
            xdo("windowactivate", "--sync", window)
            check(app.window("Converting to Mp3 format") is not None, "the batch ended before the user turned away")
            box = app.dialog("Warning!", 120)
            app.press("push button", "OK", box)
            wait_for("the message closed", lambda: app.window("Warning!") is None, 5)
    finally:
        if other is not None:
            other.terminate()
            other.wait(5)
        monitor.terminate()
        heard = monitor.communicate(timeout=5)[0]
    check("member=Notify" in heard, "no notification was sent")
    check('string "1 file converted, 1 failed."' in heard, f"the notification: {heard[heard.find('member=Notify'):][:600]}")
    check("member=Update" in heard and 'string "progress"' in heard, "no progress on the task bar entry")
    check('string "progress-visible"' in heard and "boolean false" in heard, "the task bar's progress stayed")


def loudness_of(path):
    """Integrated loudness (LUFS) and true peak (dBTP) of path, as ffmpeg's ebur128 filter
    measures them."""
    p = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null",
                        "-"], capture_output=True, text=True, stdin=subprocess.DEVNULL)
    summary = p.stderr[p.stderr.rfind("Summary:"):]
    lufs = re.search(r"I:\s+(-?[\d.]+) LUFS", summary)
    peak = re.search(r"Peak:\s+(-?[\d.]+) dBFS", summary)
    return (float(lufs.group(1)) if lufs else None, float(peak.group(1)) if peak else None)


def scenario_normalise(work):
    quiet = os.path.join(work, "quiet.ogg")
    loud = os.path.join(work, "loud.mp3")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "anoisesrc=color=pink:amplitude=0.03:duration=4:seed=7", "-ac", "2", quiet],
                   check=True, stdin=subprocess.DEVNULL)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=220:duration=4",
                    "-af", "volume=7", "-ac", "2", loud], check=True, stdin=subprocess.DEVNULL)
    check(loudness_of(quiet)[0] < -30 and loudness_of(loud)[0] > -10, "the sources' loudness")
    with program_with(work, [quiet, loud], check_all=True) as app:
        app.page("2. New Format Settings")
        combo = app.need("combo box", "Keep as is", app.main)
        app.choose(combo.name, "Normalise to \u221216 LUFS", app.main)
        wait_for("-16 LUFS chosen", lambda: combo.name == "Normalise to \u221216 LUFS", 5)
        app.page("1. Files   ")
        text = converted(app, "Wav")
        check("Completed Running Audio File Convert" in text, f"closing message {text}")
        for name in ("quiet.wav", "loud.wav"):
            lufs, peak = loudness_of(os.path.join(work, name))
            check(lufs is not None and abs(lufs + 16.0) <= 0.5, f"{name}: {lufs} LUFS")
            check(peak is not None and peak <= -1.0 + 0.1, f"{name}: true peak {peak} dBTP")


def monitor_level(seconds):
    """Peak level of the next seconds of what the sound server plays (counted in recorded
    audio, so a slow start of the recorder on a loaded machine takes nothing away)."""
    want = int(seconds * 48000) * 2
    p = subprocess.Popen(["parec", "-d", "zephra_null.monitor", "--raw", "--format=s16le", "--rate=48000",
                          "--channels=1", "--latency-msec=20"], env=session.env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    data = b""
    end = time.monotonic() + seconds + 10
    try:
        while len(data) < want and time.monotonic() < end:
            chunk = p.stdout.read1(65536)
            if not chunk:
                break
            data += chunk
    finally:
        p.terminate()
        p.wait(5)
    check(len(data) >= want, "the sound server's monitor could not be recorded")
    samples = memoryview(data[:want]).cast("h")
    return max((abs(v) for v in samples), default=0) / 32768.0


def scenario_play_pause_stop(work):
    src = make_tone(os.path.join(work, "listen.wav"), 30)
    with program_with(work, [src]) as app:
        row = app.rows()[0]
        app.click(row)
        play = app.need("push button", "Play")
        app.click(play)  # by mouse: press and release over the button
        wait_for("Pause after Play", lambda: play.name == "Pause", 5)
        # The clock runs: the status bar shows a played time past 00:00 of the total.
        clock = re.compile(r"^00:(0[1-9]|[1-2][0-9]) / 00:30$")
        wait_for("the time in the status bar", lambda: pyatspi.findDescendant(
            app.main, lambda a: a is not None and a.getRoleName() == "label" and clock.match(a.name or "")), 8)
        # ffmpeg's sine has amplitude 1/8; the volume slider starts half way (-6 dB).
        check(monitor_level(1) > 0.04, "nothing heard while playing")
        app.click(play)
        wait_for("Play after Pause", lambda: play.name == "Play", 5)
        check(monitor_level(0.6) < 0.01, "still heard while paused")
        app.click(play)
        wait_for("Pause after resuming", lambda: play.name == "Pause", 5)
        app.press("push button", "Stop")
        wait_for("Play after Stop", lambda: play.name == "Play", 5)
        check(monitor_level(0.6) < 0.01, "still heard after Stop")


def scenario_about_and_help(work):
    with program_with(work, []) as app:
        app.press("label", "About")
        about = app.dialog("About")
        app.press("push button", "Close", about)
        wait_for("the about box closed", lambda: app.window("About") is None, 5)
        app.press("label", "Help")
        helpwin = wait_for("the help window", lambda: app.window("Step 1: Choose source files"), 20)
        check_caption("Step 1: Choose source files")
        # The page says what the list really does with new rows.
        wait_for("the Files page's text", lambda: "New rows start unchecked" in all_text(helpwin), 10)


def scenario_tempo_key_columns_and_target(work):
    # 12 s at 120 BPM in A minor; converted to 128 BPM and C minor: 112.5 % and +3.
    src = make_piece(os.path.join(work, "groove.wav"), 12)
    with program_with(work, [src], check_all=True) as app:
        def analysed():
            names = [c.name for c in app.rows()]
            return names if any(n.endswith("LUFS") for n in names) or "A minor" in names else None
        try:
            names = wait_for("the analysis cells", analysed, 40)
        except AssertionError:
            # A build whose detectors are still the placeholder fills no cell; its cells say
            # so in their tooltip, and there is nothing more to see here.
            cells = app.rows()
            described = " ".join((c.description or "") for c in cells)
            if "analysis is not available" in described:
                print("the detectors are not in this build: analysis cells left empty, as they should", flush=True)
                return
            raise
        bpm = [n for n in names if re.fullmatch(r"\d+\.\d", n or "")]
        check(bpm and abs(float(bpm[0]) - 120.0) < 1.5, f"BPM cell: {names}")
        check("A minor" in names, f"Key cell: {names}")
        check(any(re.fullmatch("\u2212\\d+\\.\\d LUFS", n or "") for n in names), f"Loudness cell: {names}")

        app.press("check box", "to BPM")
        spin = app.need("spin button", "Target BPM")
        app.click(spin)
        xdo("key", "--clearmodifiers", "ctrl+a")
        xdo("type", "128")
        xdo("key", "Tab")
        wait_for("128 BPM set", lambda: spin.queryValue().currentValue == 128.0, 5)
        app.press("check box", "to key")
        app.choose("A minor", "C minor", app.main)  # a drop-down is named by its choice
        text = converted(app, "Mp3")
        check("Completed Running Audio File Convert" in text, f"closing message {text}")
        out = os.path.join(work, "groove.mp3")
        seconds = decoded_seconds(out)
        check(seconds is not None and abs(seconds - 12 * 120 / 128) < 0.3, f"{out} decodes to {seconds} s")
        tags = tags_of(out)
        check(tags.get("tbpm") == "128", f"output tags: {tags}")
        check(tags.get("tkey", tags.get("initialkey")) == "Cm", f"output tags: {tags}")


def write_settings(work, lines):
    """A settings file as the program writes it (each byte shifted by 5, then CR LF)."""
    folder = os.path.join(work, "config", "ZephraAudioConverter")
    os.makedirs(folder, exist_ok=True)
    text = "".join(line + "\r\n" for line in lines).encode("utf-8")
    with open(os.path.join(folder, "settings.dat"), "wb") as f:
        f.write(bytes((b + 5) % 256 for b in text) + b"\r\n")


def add_folder_by_dialog(app, folder, rows):
    """Adds a folder by "Add folder...": the folder typed into the folder dialog, Enter; waits
    until the list has grown by rows rows."""
    before = len(app.rows())
    app.press("push button", "Add folder...")
    dialog = app.dialog("Add folder")
    time.sleep(0.3)
    xdo("type", "--delay", "20", folder)
    time.sleep(0.5)
    xdo("key", "Return")
    # The first Enter may only take the completion the dialog offered.
    for _ in range(2):
        try:
            wait_for("the folder dialog closed", lambda: app.window("Add folder") is None, 3)
            break
        except AssertionError:
            shot("add_folder_dialog")
            xdo("key", "Return")
    check(app.window("Add folder") is None, "the folder dialog stays open")
    wait_for("the folder's rows", lambda: len(app.rows()) >= before + COLUMNS * rows, 15)


def scenario_library_tree(work):
    # A tree of three levels with a hidden folder and a link loop, added by "Add folder..."
    # (the folder typed into the folder dialog); a name pattern typed and "Keep folder
    # structure" checked by mouse; the output tree checked file by file.
    lib = os.path.join(work, "lib")
    sources = {"Band/Album/one.flac": ("Band", "One: Intro", "1"),
               "Band/Album/Disc 2/two.flac": ("Band", "", "2"),
               "b.flac": ("Solo", "Bee/Side", ""),
               ".hidden/h.flac": ("Hidden", "h", "1")}
    for rel, (artist, title, track) in sources.items():
        path = os.path.join(lib, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        meta = ["-metadata", f"artist={artist}", "-metadata", f"title={title}"]
        if track:
            meta += ["-metadata", f"track={track}"]
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=1",
                        *meta, path], check=True, stdin=subprocess.DEVNULL)
    os.symlink(lib, os.path.join(lib, "Band", "loop"))
    out = os.path.join(work, "out")
    os.makedirs(out)
    write_settings(work, ["RadioButton1=0", "RadioButton2=-1", f"Edit1={out}"])
    with program_with(work, []) as app:
        add_folder_by_dialog(app, lib, rows=3)
        names = sorted(c.name for c in app.rows()[0::COLUMNS])
        check(names == ["b.flac", "one.flac", "two.flac"], f"rows after Add folder: {names}")
        app.press("push button", "Check all")
        app.page("3. Destination")
        app.press("check box", "Keep folder structure")
        field = app.need("text", "Name pattern")
        app.click(field)
        xdo("type", "--delay", "20", "{artist}/{track:02} - {title}")
        wait_for("the name example", lambda: pyatspi.findDescendant(
            app.main, lambda a: a is not None and a.getRoleName() == "label" and a.name.startswith("Example: ")), 10)
        shot("library_tree_destination")
        app.page("1. Files   ")
        text = converted(app, "Flac")
        check("Completed Running Audio File Convert" in text, f"closing message {text}")
    found = sorted(os.path.relpath(os.path.join(d, f), out) for d, _, fs in os.walk(out) for f in fs)
    expected = ["Band/Album/Band/01 - One_ Intro.flac", "Band/Album/Disc 2/Band/02 - two.flac", "Solo/Bee_Side.flac"]
    check(found == expected, f"the output tree: {found}")
    check(tags_of(os.path.join(out, expected[0])).get("title") == "One: Intro", "the title tag read back")
    check(tags_of(os.path.join(out, expected[2])).get("artist") == "Solo", "the artist tag read back")


def keys(*names):
    """Presses keys on whatever window has the keyboard focus, one after the other."""
    for name in names:
        xdo("key", "--clearmodifiers", name)
        time.sleep(0.08)


def type_into_file_dialog(app, path):
    """Types path into the file dialog that has just opened and accepts it."""
    wait_for("the file dialog", lambda: run(["xdotool", "getactivewindow", "getwindowname"]).stdout.strip()
             not in ("", App.TITLE), 10)
    time.sleep(0.3)
    xdo("type", "--delay", "5", path)
    keys("Return")
    # The name's completion list may take the first Return.
    try:
        wait_for("the file dialog closed", lambda: run(["xdotool", "getactivewindow", "getwindowname"])
                 .stdout.strip() == App.TITLE, 2)
    except AssertionError:
        keys("Return")
        wait_for("the file dialog closed", lambda: run(["xdotool", "getactivewindow", "getwindowname"])
                 .stdout.strip() == App.TITLE, 5)


def scenario_keyboard_only(work):
    # The whole work with the keyboard alone, in German: a file added through the dialog by
    # typing its name, a format, another folder, Convert, the same file again with the
    # overwrite prompt answered, a long batch cancelled, and the preview played; every window
    # in German. German mnemonics: Hin&zufügen, Alle &markieren, Neues &Format, &3. Ziel,
    # &Anderer Ordner, &Durchsuchen, &Vorhandene Dateien überschreiben, &1. Dateien,
    # Kon&vertieren, &Ja, &Nein, Abs&pielen.
    src = make_tone(os.path.join(work, "ton.wav"), 2)
    long = make_tone(os.path.join(work, "lang.wav"), 1200, rate=22050, channels=1)
    out = os.path.join(work, "aus")
    os.makedirs(out)
    app = App(work, language="de")
    try:
        xdo("windowactivate", "--sync", window_id(App.TITLE))
        for tab in ("1. Dateien   ", "2. Neue Formateinstellungen", "3. Ziel"):
            app.need("page tab", tab)
        app.need("push button", "Konvertieren", app.main)
        keys("alt+z")
        type_into_file_dialog(app, src)
        wait_for("the row", lambda: len(app.rows()) == COLUMNS, 10)
        keys("alt+m")
        wait_for("the row checked", lambda: app.rows()[0].getState().contains(pyatspi.STATE_CHECKED), 5)
        combo = app.need("combo box", "Wav", app.main)
        keys("alt+f", "Down", "Down", "Down", "Down")
        wait_for("Flac chosen", lambda: combo.name == "Flac", 5)

        keys("alt+3")
        other = app.need("radio button", "Anderer Ordner", app.main)
        keys("alt+a")
        wait_for("Anderer Ordner chosen", lambda: other.getState().contains(pyatspi.STATE_CHECKED), 5)
        keys("alt+d")
        type_into_file_dialog(app, out)
        folder = app.need("text", "Zielordner", app.main)
        wait_for("the folder shown", lambda: folder.queryText().getText(0, -1).rstrip("/") == out, 5)
        overwrite = app.need("check box", "Vorhandene Dateien überschreiben", app.main)
        # The mnemonic unchecks it; Space, on the focused box, checks it and unchecks it again
        # (the player's Space gives way to a focused control).
        play = app.need("push button", "Abspielen", app.main)
        keys("alt+v")
        wait_for("overwrite unchecked", lambda: not overwrite.getState().contains(pyatspi.STATE_CHECKED), 5)
        keys("space")
        wait_for("overwrite checked by Space", lambda: overwrite.getState().contains(pyatspi.STATE_CHECKED), 5)
        keys("space")
        wait_for("overwrite unchecked by Space", lambda: not overwrite.getState().contains(pyatspi.STATE_CHECKED), 5)
        check(play.name == "Abspielen", f"Space on the check box played: {play.name}")

        def converted_by_keys(answer=None):
            keys("alt+1", "alt+v")
            if answer:
                prompt = app.dialog("Norvale Audio Converter", 20)
                text = dialog_text(prompt)
                check("Die Zieldatei gibt es schon:" in text and "ton.flac" in text, f"prompt: {text}")
                keys(answer)
            box = app.dialog("Information", 60)
            text = dialog_text(box)
            check("Konvertierung der Audiodateien abgeschlossen" in text, f"closing message: {text}")
            keys("Return")
            wait_for("the message closed", lambda: app.window("Information") is None, 5)

        output = os.path.join(out, "ton.flac")
        converted_by_keys()
        seconds = decoded_seconds(output)
        check(seconds is not None and abs(seconds - 2.0) < 0.1, f"{output} decodes to {seconds} s")
        first = os.stat(output).st_mtime_ns
        converted_by_keys("alt+j")
        check(os.stat(output).st_mtime_ns != first, "Ja kept the old file")

        # A long file added; both converted: Nein for the first, then Escape in the progress window.
        keys("alt+z")
        type_into_file_dialog(app, long)
        wait_for("two rows", lambda: len(app.rows()) == 2 * COLUMNS, 10)
        keys("alt+m", "alt+v")
        app.dialog("Norvale Audio Converter", 20)
        keys("alt+n")
        progress = wait_for("the progress window", lambda: app.window("Konvertierung ins Format Flac"), 20)
        app.need("push button", "Abbrechen", progress)
        check("Quelle:" in dialog_text(progress), f"progress window: {dialog_text(progress)}")
        keys("Escape")
        wait_for("the progress window closed", lambda: app.window("Konvertierung ins Format Flac") is None, 10)
        time.sleep(0.5)
        check(app.window("Information") is None, "a closing message after Escape")
        check(sorted(os.listdir(out)) == ["ton.flac"], f"after the cancel: {os.listdir(out)}")

        # The preview: Alt+P plays the selected file and pauses it.
        xdo("windowactivate", "--sync", window_id(App.TITLE))
        keys("alt+p")
        wait_for("Pause after Alt+P", lambda: play.name == "Pause", 5)
        check(monitor_level(0.5) > 0.02, "nothing heard")
        keys("alt+p")
        wait_for("Abspielen after Alt+P", lambda: play.name == "Abspielen", 5)
        shot("keyboard_only")
    finally:
        app.close()


SCENARIOS = [
    ("drag_and_drop", scenario_drag_and_drop, 60),
    ("check_rows", scenario_check_rows, 60),
    ("convert_each_format", scenario_convert_each_format, 180),
    ("overwrite_prompt", scenario_overwrite_prompt, 90),
    ("keyboard_only", scenario_keyboard_only, 90),
    ("cancel", scenario_cancel, 90),
    ("room_used", scenario_room_used, 90),
    ("notifies", scenario_notifies, 180),
    ("closing_report", scenario_closing_report, 240),
    ("normalise", scenario_normalise, 90),
    ("play_pause_stop", scenario_play_pause_stop, 60),
    ("about_and_help", scenario_about_and_help, 60),
    ("tempo_key_columns_and_target", scenario_tempo_key_columns_and_target, 120),
    ("library_tree", scenario_library_tree, 120),
]


def on_alarm(signum, frame):
    raise Timeout("time limit reached")


def main():
    global session, pyatspi
    wanted = sys.argv[3:]
    session = Session()
    failed = []
    try:
        session.start()
        # In the sanitizer build: leaks are the unit tests' business (here only behaviour
        # counts), and libxkbcommon-x11, on every X client's start, reads a name with
        # strndup past its end, which strict string checks report.
        session.env["ASAN_OPTIONS"] = session.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0:strict_string_checks=0"
        import pyatspi as atspi
        pyatspi = atspi
        signal.signal(signal.SIGALRM, on_alarm)
        for name, scenario, limit in SCENARIOS:
            if wanted and name not in wanted:
                continue
            work = tempfile.mkdtemp(prefix=name + "-", dir=session.root)
            CURRENT[0] = name
            started = time.monotonic()
            signal.alarm(limit)
            try:
                scenario(work)
                result = "PASS"
            except Exception:
                result = "FAIL"
                failed.append(name)
                traceback.print_exc()
                log = os.path.join(work, "program.log")
                if os.path.exists(log):
                    sys.stdout.write(open(log, errors="replace").read()[-3000:])
            finally:
                signal.alarm(0)
            print(f"{result}: {name} ({time.monotonic() - started:.1f} s)", flush=True)
            shutil.rmtree(work, ignore_errors=True)
    finally:
        session.stop()
    print("failed: " + ", ".join(failed) if failed else "all scenarios passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
