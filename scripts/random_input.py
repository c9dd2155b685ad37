#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Random clicks, drags and keys on every window Korvane shows.

Runs the window program on an X display that already has a window manager,
one seed after another, each for a fixed time, and starts it again when it
closes. Fails on a sanitizer report, a crash, or a window that answers no
ping for HANG seconds; then prints the seed, the last actions and where the
last screenshot is, so the run can be followed again.

About a third of the actions go to the calculation window, the basin window
and their dialogs whenever one is shown: clicks on their buttons, tables and
grids, numbers and long text typed into their boxes, and the example files'
names typed into the open and save dialogs. Some starts open the basin file
(--basin), some the report; whenever the calculation or the basin window has
not been shown for a few seconds, the report is opened if none is, the column
ends typed, the grid filled and calculated, and Basin… pressed, each control
clicked where the program tells a screen reader it stands. Each seed prints
how many actions each window got. Runs under a session bus (dbus-run-session).

  random_input.py --program KORVANE --work FOLDER --seeds 1,2,3 --seconds 30
"""
import argparse
import collections
import os
import random
import shutil
import signal
import subprocess
import sys
import time

import dbus
from Xlib import X, XK, display, protocol
from Xlib.error import XError
from Xlib.ext import xtest

KEYS = [("Control_L", "c"), ("Control_L", "v"), ("Control_L", "a"), ("Tab",), ("Escape",), ("Return",),
        ("Left",), ("Right",), ("Up",), ("Down",)] + [(d,) for d in "0123456789"]
# What is typed into boxes and grids: digits, numbers too large or odd for
# a depth or a date, and text longer than any box expects.
TEXTS = ["22", "36", "0", "-1", "98.5", "2031-06-15", "99999999999999999999", "1e308", "-0", "nan", "inf",
         "0.000000001", "12,5", "1..2", "--5", "9" * 40, "abc def " * 40]
# The example files offered to the open and save dialogs by name.
EXAMPLES = ["sample-report.txt", "later-survey.txt", "basin.txt", "settings.ini", "new-basin.txt"]
# Characters that are not their own key symbol.
SYMBOLS = {" ": "space", "-": "minus", ".": "period", ",": "comma", "/": "slash"}
# About a third of the actions go to the windows other than the main one when any is shown.
OTHER_SHARE = 1 / 3
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")
HANG = 10.0
# Seconds without a calculation or basin window after which they are opened again.
REACH_AGAIN = 6.0


class Failure(Exception):
    pass


class Screen:
    def __init__(self):
        self.dpy = display.Display()
        self.root = self.dpy.screen().root
        # A program answers a ping on the root window, to those that watch its structure.
        self.root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        self.pid_atom = self.dpy.intern_atom("_NET_WM_PID")
        self.protocols = self.dpy.intern_atom("WM_PROTOCOLS")
        self.ping_atom = self.dpy.intern_atom("_NET_WM_PING")
        self.type_atom = self.dpy.intern_atom("_NET_WM_WINDOW_TYPE")
        self.dialog_atom = self.dpy.intern_atom("_NET_WM_WINDOW_TYPE_DIALOG")
        self.active_atom = self.dpy.intern_atom("_NET_ACTIVE_WINDOW")

    def windows_of(self, pid):
        """The viewable windows of process `pid`, with their place on the screen."""
        found = []

        def visit(window):
            try:
                children = window.query_tree().children
            except XError:
                return
            for child in children:
                try:
                    owner = child.get_full_property(self.pid_atom, X.AnyPropertyType)
                    if owner and owner.value[0] == pid:
                        if child.get_attributes().map_state == X.IsViewable:
                            place = child.translate_coords(self.root, 0, 0)
                            size = child.get_geometry()
                            found.append((child, -place.x, -place.y, size.width, size.height))
                        continue
                except XError:
                    continue
                visit(child)

        visit(self.root)
        return found

    def answers_ping(self, window, within):
        """Whether the program behind `window` answers a window manager's ping in time."""
        stamp = int(time.monotonic() * 1000) & 0xFFFFFFFF
        ping = protocol.event.ClientMessage(window=window, client_type=self.protocols,
                                            data=(32, [self.ping_atom, stamp, window.id, 0, 0]))
        window.send_event(ping, event_mask=X.NoEventMask)
        self.dpy.flush()
        deadline = time.monotonic() + within
        while time.monotonic() < deadline:
            while self.dpy.pending_events():
                event = self.dpy.next_event()
                if event.type == X.ClientMessage and event.client_type == self.protocols:
                    values = event.data[1]
                    if values[0] == self.ping_atom and values[1] == stamp:
                        return True
            time.sleep(0.05)
        return False

    def title(self, window):
        try:
            name = window.get_full_property(self.dpy.intern_atom("_NET_WM_NAME"), X.AnyPropertyType)
            if name:
                return name.value.decode("utf-8", "replace") if isinstance(name.value, bytes) else str(name.value)
            return window.get_wm_name() or ""
        except XError:
            return ""

    def is_dialog(self, window):
        try:
            types = window.get_full_property(self.type_atom, X.AnyPropertyType)
            return bool(types) and self.dialog_atom in types.value
        except XError:
            return False

    def raise_window(self, window):
        """Brings `window` to the front, as a click on its task bar entry would, so that another
        window lying over it does not take the click meant for it."""
        request = protocol.event.ClientMessage(window=window, client_type=self.active_atom,
                                               data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.dpy.sync()
        time.sleep(0.3)

    def type_text(self, text):
        for char in text:
            self.key(([] if not char.isupper() else ["Shift_L"]) + [SYMBOLS.get(char, char.lower())])

    def key(self, names):
        codes = [self.dpy.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
        for code in codes:
            xtest.fake_input(self.dpy, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.sync()

    def move(self, x, y):
        xtest.fake_input(self.dpy, X.MotionNotify, x=x, y=y)
        self.dpy.sync()

    def button(self, number, down):
        xtest.fake_input(self.dpy, X.ButtonPress if down else X.ButtonRelease, number)
        self.dpy.sync()


class Places:
    """Where the program's controls stand on the screen, by role and name, as it tells a screen
    reader over AT-SPI; a control is found wherever the layout has put it."""

    ACCESSIBLE = "org.a11y.atspi.Accessible"
    SHOWING = 1 << 25
    # Roles whose children are cells, lines or pages rather than controls of their own.
    LEAVES = {"table", "tree table", "text", "list", "scroll bar", "push button", "page tab list", "combo box"}

    def __init__(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise SystemExit("random_input.py needs a session bus (run it under dbus-run-session)")
        session = dbus.SessionBus()
        # Asking for the address starts the accessibility bus before any program looks for it.
        address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
        self.bus = dbus.bus.BusConnection(address)
        self.names = {}

    def application(self, pid):
        """The accessibility bus name of process `pid`, once it has joined the bus."""
        if pid not in self.names:
            daemon = self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
            for name in daemon.ListNames(dbus_interface="org.freedesktop.DBus"):
                try:
                    if name.startswith(":") and daemon.GetConnectionUnixProcessID(
                            name, dbus_interface="org.freedesktop.DBus") == pid:
                        self.names[pid] = name
                except dbus.DBusException:
                    continue
        return self.names.get(pid)

    def centre(self, pid, window, role, name):
        """The screen point at the middle of the shown control `role` `name` in the top-level window
        whose name starts with `window`, or None when none is shown."""
        application = self.application(pid)
        if application is None:
            return None
        try:
            root = self.bus.get_object(application, "/org/a11y/atspi/accessible/root", introspect=False)
            for bus_name, path in root.GetChildren(dbus_interface=self.ACCESSIBLE):
                top = self.bus.get_object(bus_name, path, introspect=False)
                if str(self._name(top)).startswith(window) and self._showing(top):
                    found = self._find(top, role, name, 12)
                    if found:
                        return found
        except dbus.DBusException:
            pass  # the window or control went away while it was asked
        return None

    def _name(self, node):
        return node.Get(self.ACCESSIBLE, "Name", dbus_interface="org.freedesktop.DBus.Properties")

    def _showing(self, node):
        return bool(node.GetState(dbus_interface=self.ACCESSIBLE)[0] & self.SHOWING)

    def _find(self, node, role, name, depth):
        for bus_name, path in node.GetChildren(dbus_interface=self.ACCESSIBLE):
            child = self.bus.get_object(bus_name, path, introspect=False)
            if not self._showing(child):
                continue
            child_role = str(child.GetRoleName(dbus_interface=self.ACCESSIBLE))
            if child_role == role and str(self._name(child)) == name:
                x, y, width, height = child.GetExtents(dbus.UInt32(0), dbus_interface="org.a11y.atspi.Component")
                return int(x + width // 2), int(y + height // 2)
            if depth > 0 and child_role not in self.LEAVES:
                found = self._find(child, role, name, depth - 1)
                if found:
                    return found
        return None


def window_kind(screen, window):
    """Which of the program's windows `window` is; message boxes share the main window's
    title, but are dialogs to the window manager."""
    title = screen.title(window)
    if title.startswith("Calculat"):
        return "calculation"
    if title.startswith("Basin"):
        return "basin"
    if title.startswith("Korvane") and not screen.is_dialog(window):
        return "main"
    return "dialog"


def click(screen, point):
    screen.move(*point)
    screen.button(1, True)
    screen.button(1, False)
    time.sleep(0.3)


def kinds_shown(screen, pid):
    return [window_kind(screen, window[0]) for window in screen.windows_of(pid)]


def wait_for(screen, pid, kind, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if kind in kinds_shown(screen, pid):
            return True
        time.sleep(0.2)
    return False


def reach_windows(screen, places, pid, report, done, counts):
    """As a user reaches the other windows: the report opened when the main window shows none,
    column ends 22 and 36, Fill Grid, Calculate, then Basin… in the calculation window. Each
    control is clicked where the program says it stands; a step whose control is not shown
    (a message in the way) ends the attempt, to be made again later."""
    def press(window, role, name, kind):
        for shown in screen.windows_of(pid):
            if window_kind(screen, shown[0]) == kind:
                screen.raise_window(shown[0])
        point = places.centre(pid, window, role, name)
        if point is None:
            return False
        click(screen, point)
        counts[kind] += 1
        done.append(f"{kind}: {name} at {point[0]},{point[1]}")
        return True

    if "calculation" not in kinds_shown(screen, pid):
        main = [w for w in screen.windows_of(pid) if window_kind(screen, w[0]) == "main"]
        if not main:
            return
        if " => " not in screen.title(main[0][0]):
            if not press("Korvane", "push button", "Open report", "main") or not wait_for(screen, pid, "dialog", 5):
                return
            screen.key(["Control_L", "a"])
            screen.type_text(report)
            screen.key(["Return"])
            counts["dialog"] += 1
            done.append(f"dialog: type {report!r}, Return")
            time.sleep(1)
        for end, text in ((1, "22"), (2, "36")):
            if not press("Korvane", "text", f"End Column {end}", "main"):
                return
            screen.key(["Control_L", "a"])
            screen.type_text(text)
            screen.key(["Tab"])
        if not press("Korvane", "push button", "Fill Grid", "main") or \
                not press("Korvane", "push button", "Calculate", "main"):
            return
        if not wait_for(screen, pid, "calculation", 10):
            # Said among the last actions, where a failed run shows why the windows stayed away.
            done.append("main: no calculation window within 10 s of Calculate")
            return
    if "basin" not in kinds_shown(screen, pid):
        press("Calculat", "push button", "Basin", "calculation")


def act(screen, rng, windows, done, counts):
    """One random action on one of `windows`; appends what it did to `done` and counts it by window."""
    kinds = [window_kind(screen, window[0]) for window in windows]
    others = [i for i, kind in enumerate(kinds) if kind != "main"]
    mains = [i for i, kind in enumerate(kinds) if kind == "main"]
    if others and (not mains or rng.random() < OTHER_SHARE):
        chosen = rng.choice(others)
    else:
        chosen = rng.choice(mains)
    window, left, top, width, height = windows[chosen]
    kind_of_window = kinds[chosen]
    counts[kind_of_window] += 1
    if kind_of_window != "main" and rng.random() < 0.4:
        # Into the focused box or grid cell of that window: a click inside it first.
        x, y = left + rng.randrange(max(width, 1)), top + rng.randrange(max(height, 1))
        screen.move(x, y)
        screen.button(1, True)
        screen.button(1, False)
        if kind_of_window == "dialog" and rng.random() < 0.5:
            text = rng.choice(EXAMPLES)
            done.append(f"{kind_of_window}: click {x},{y}, type {text!r}, Return")
            screen.key(["Control_L", "a"])
            screen.type_text(text)
            screen.key(["Return"])
            return
        text = rng.choice(TEXTS)
        done.append(f"{kind_of_window}: click {x},{y}, type {text!r}")
        screen.type_text(text)
        if rng.random() < 0.5:
            screen.key([rng.choice(["Return", "Tab"])])
        return
    done.append(f"{kind_of_window}:")
    point = lambda: (left + rng.randrange(max(width, 1)), top + rng.randrange(max(height, 1)))
    kind = rng.choices(["click", "right click", "double click", "drag", "key"], [4, 1, 1, 2, 5])[0]
    if kind == "key":
        names = rng.choice(KEYS)
        done.append("key " + "+".join(names))
        screen.key(names)
        return
    x, y = point()
    screen.move(x, y)
    if kind == "drag":
        to_x, to_y = point()
        done.append(f"drag {x},{y} -> {to_x},{to_y}")
        screen.button(1, True)
        for step in range(1, 6):
            screen.move(x + (to_x - x) * step // 5, y + (to_y - y) * step // 5)
            time.sleep(0.02)
        screen.button(1, False)
        return
    number = 3 if kind == "right click" else 1
    done.append(f"{kind} {x},{y}")
    for _ in range(2 if kind == "double click" else 1):
        screen.button(number, True)
        screen.button(number, False)


def sanitizer_report(log_path):
    with open(log_path, errors="replace") as log:
        text = log.read()
    return text if any(mark in text for mark in SANITIZER_MARKS) else ""


def run_seed(screen, places, args, seed, out, done, counts):
    rng = random.Random(seed)
    ends = time.monotonic() + args.seconds
    starts = 0
    shot = os.path.join(out, f"seed-{seed}.png")
    while time.monotonic() < ends:
        starts += 1
        log_path = os.path.join(out, f"seed-{seed}-run-{starts}.log")
        # The settings file beside the program on some starts, none on others.
        settings = os.path.join(os.path.dirname(args.program), "settings.ini")
        if rng.random() < 0.5:
            shutil.copyfile(args.settings, settings)
        elif os.path.exists(settings):
            os.remove(settings)
        command = [args.program] + ([args.report] if rng.random() < 0.7 else [])
        # The basin window open from the start on some starts.
        if rng.random() < 0.5 and os.path.exists(os.path.join(args.work, "basin.txt")):
            command += ["--basin", os.path.join(args.work, "basin.txt")]
        done.append(f"start {' '.join(command)}")
        # The program tells a screen reader where its controls are; reach_windows asks it.
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        with open(log_path, "w") as log:
            program = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, cwd=args.work, env=environment)
        try:
            watch(screen, places, rng, program, args.report, ends, done, shot, counts)
        except Failure as failure:
            program.send_signal(signal.SIGKILL)
            program.wait()
            raise Failure(f"{failure}\n{sanitizer_report(log_path)}") from None
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
        report = sanitizer_report(log_path)
        if report or program.returncode not in (0, -signal.SIGKILL):
            raise Failure(f"the program ended with {program.returncode}\n{report}")
    return starts


def watch(screen, places, rng, program, report, ends, done, shot, counts):
    """Acts on the program's windows until time is up or it closes. Whenever the calculation or
    the basin window has not been shown for REACH_AGAIN seconds (and two seconds after the start),
    they are opened again the way a user would, whatever the start gave or random input closed."""
    started = time.monotonic()
    last_ping = time.monotonic()
    # When each window was last shown or last asked for.
    seen = {"calculation": started - REACH_AGAIN + 2, "basin": started - REACH_AGAIN + 2}
    answers = 0
    while time.monotonic() < ends and program.poll() is None:
        windows = screen.windows_of(program.pid)
        if not windows:
            if time.monotonic() - started > 60:
                raise Failure("no window was shown within 60 s")
            time.sleep(0.2)
            continue
        if time.monotonic() - last_ping > 2:
            subprocess.run(["import", "-window", "root", shot], check=False, stderr=subprocess.DEVNULL)
            if not screen.answers_ping(windows[0][0], HANG) and program.poll() is None:
                raise Failure(f"no answer to a ping for {HANG:.0f} s")
            last_ping = time.monotonic()
            continue
        kinds = [window_kind(screen, w[0]) for w in windows]
        for kind in seen:
            if kind in kinds:
                seen[kind] = time.monotonic()
        if any(time.monotonic() - when > REACH_AGAIN for when in seen.values()):
            if "dialog" in kinds:
                # A message or dialog in the way, such as a missing settings file's, is answered
                # first: Return, and Escape when Return left it open.
                answers += 1
                key = "Return" if answers % 2 else "Escape"
                screen.key([key])
                counts["dialog"] += 1
                done.append(f"dialog: key {key}")
                time.sleep(0.5)
                continue
            if "main" in kinds:
                try:
                    reach_windows(screen, places, program.pid, report, done, counts)
                except XError:
                    pass  # a window went away on the way
                seen = {kind: time.monotonic() for kind in seen}
                continue
        try:
            act(screen, rng, windows, done, counts)
        except XError:
            pass  # the window went away under the action
        time.sleep(rng.uniform(0.01, 0.15))
    if program.poll() is not None:
        done.append(f"closed with {program.returncode}")


def by_window(counts):
    return ", ".join(f"{kind} {counts[kind]}" for kind in ("main", "calculation", "basin", "dialog"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True, help="the program's working folder")
    parser.add_argument("--report", required=True, help="a report given on the command line on some starts")
    parser.add_argument("--settings", required=True, help="a settings file put beside the program on some starts")
    parser.add_argument("--seeds", default="1,2,3,4,5,6")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--out", required=True, help="logs and screenshots")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    screen = Screen()
    places = Places()
    total = collections.Counter()
    for seed in [int(s) for s in args.seeds.split(",")]:
        done = collections.deque(maxlen=40)
        counts = collections.Counter()
        try:
            starts = run_seed(screen, places, args, seed, args.out, done, counts)
        except Failure as failure:
            print(f"seed {seed}: FAILED: {failure}")
            print(f"the last screenshot: {os.path.join(args.out, f'seed-{seed}.png')}")
            print("the last actions:")
            for action in done:
                print("  " + action)
            print("actions by window: " + by_window(counts))
            return 1
        print(f"seed {seed}: {args.seconds:.0f} s of random input, {starts} start(s), no fault; "
              f"actions by window: {by_window(counts)}", flush=True)
        total.update(counts)
    print(f"every seed, actions by window: {by_window(total)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
