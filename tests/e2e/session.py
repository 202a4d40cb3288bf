"""A private desktop session for the end-to-end suite: Xvfb on a free display number, a D-Bus
session bus (the accessibility bus starts from it on demand), the openbox window manager
and a PulseAudio server with a null sink, all started here and stopped at the end.
Nothing outside a temporary folder is touched."""

import os
import shutil
import signal
import subprocess
import tempfile
import time


class Session:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="zephra-e2e-")
        self.procs = []
        self.env = dict(os.environ)

    def _start(self, args, **kw):
        p = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def start(self):
        home = os.path.join(self.root, "home")
        run = os.path.join(self.root, "run")
        os.makedirs(home)
        os.makedirs(run, mode=0o700)
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type pulse }\nctl.!default { type pulse }\n")
        for var in ("PULSE_SERVER", "PULSE_SINK", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER",
                    "XAUTHORITY", "WAYLAND_DISPLAY"):
            self.env.pop(var, None)
        self.env.update(HOME=home, XDG_RUNTIME_DIR=run, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                        NO_AT_BRIDGE="0", LANG="C.UTF-8")

        # Xvfb picks a free display number itself and tells it through -displayfd.
        read_end, write_end = os.pipe()
        self._start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                    stderr=subprocess.DEVNULL, pass_fds=[write_end])
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env["DISPLAY"] = self.display
        self._wait(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0, 10,
                   "Xvfb")

        bus = self._start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                          text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        os.environ.update(DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.env["DBUS_SESSION_BUS_ADDRESS"],
                          HOME=home, XDG_RUNTIME_DIR=run)

        self._start(["openbox"], stderr=subprocess.DEVNULL)
        self._start(["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--disable-shm=yes",
                     "--use-pid-file=no", "--log-target=stderr", "--log-level=error",
                     "--load=module-null-sink sink_name=zephra_null rate=48000",
                     "--load=module-native-protocol-unix"], stderr=subprocess.DEVNULL)
        self._wait(lambda: b"zephra_null" in subprocess.run(["pactl", "list", "short", "sinks"], env=self.env,
                                                             capture_output=True).stdout, 10, "pulseaudio")
        # The window manager is up once it has claimed the screen.
        self._wait(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                          capture_output=True, text=True).stdout.count("window id") > 0, 10,
                   "openbox")

    def _wait(self, ready, seconds, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                if ready():
                    return
            except OSError:
                pass
            time.sleep(0.1)
        raise RuntimeError(f"{what} did not start")

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(3)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait(3)
        shutil.rmtree(self.root, ignore_errors=True)
