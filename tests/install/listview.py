#!/usr/bin/python3
"""Starts the program (the rest of the command line) on the X display of $DISPLAY inside
the D-Bus session this runs in, and reads its source list through AT-SPI.

  listview.py EXPECTED_NAMES -- PROGRAM [FILES...]
      Starts PROGRAM with FILES, waits until the source list shows exactly the
      comma-separated EXPECTED_NAMES (in any order), then leaves it running and prints its
      process id. A message box that the program shows at start (no sound card) is
      dismissed with its OK button.
  listview.py --wait EXPECTED_NAMES
      Waits until the already running program's source list shows EXPECTED_NAMES.
Exit status 0 when the list came to show the names within the time, 1 otherwise.
"""
import os
import subprocess
import sys
import time

import pyatspi

APP_NAME = "zephra-audio-converter"
TIMEOUT = 60.0


def descendants(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP_NAME:
            return app
    return None


def press_ok_buttons(app):
    for node in descendants(app):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "OK":
            window = node
            while window is not None and window.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                window = window.parent
            if window is not None:
                print(f"dismissing a message box: {[n.name for n in descendants(window) if n.getRole() == pyatspi.ROLE_LABEL]}",
                      file=sys.stderr)
                node.queryAction().doAction(0)


def listed_names(app):
    """The File column of the source list: the first cell of every row of its tree view."""
    for node in descendants(app):
        if node.getRole() in (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE):
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            columns = sum(1 for c in children if c.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER)
            cells = [c.name for c in children if c.getRole() == pyatspi.ROLE_TABLE_CELL]
            return cells[::columns] if columns else None
    return None


def wait_for(expected, process=None):
    deadline = time.monotonic() + TIMEOUT
    names = None
    while time.monotonic() < deadline:
        if process is not None and process.poll() is not None:
            print(f"the program ended early with status {process.returncode}", file=sys.stderr)
            return False
        app = application()
        if app is not None:
            try:
                press_ok_buttons(app)
                names = listed_names(app)
            except Exception as error:  # the tree changes while it is read
                names = f"(unreadable: {error})"
            if isinstance(names, list) and sorted(names) == sorted(expected):
                return True
        time.sleep(0.3)
    print(f"the source list shows {names!r}, expected {expected!r}", file=sys.stderr)
    return False


def main(argv):
    if argv[:1] == ["--wait"]:
        return 0 if wait_for(argv[1].split(",")) else 1
    expected = argv[0].split(",")
    assert argv[1] == "--"
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    # Its output goes to standard error: the caller reads standard output to its end.
    process = subprocess.Popen(argv[2:], env=env, stdin=subprocess.DEVNULL, stdout=sys.stderr)
    if not wait_for(expected, process):
        process.kill()
        return 1
    print(process.pid)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
