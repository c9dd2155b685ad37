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
beside the report (--basin), others type the column ends, fill the grid and
calculate, and then press Basin…. Each seed prints how many actions each
window got.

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
SYMBOLS = {" ": "space", "-": "minus", ".": "period", ",": "comma"}
# About a third of the actions go to the windows other than the main one when any is shown.
OTHER_SHARE = 1 / 3
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")
HANG = 10.0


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

    def windows_of_kind(self, pid, kind):
        """The viewable windows of process `pid` whose title and size make them `kind`."""
        return [w for w in self.windows_of(pid) if window_kind(self.title(w[0]), w[3]) == kind]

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


# The main window's least size, in which its controls stand where they were
# drawn; a larger window moves the lower controls down by half its extra
# height and those at the right edge right by all of its extra width.
MAIN_SIZE = (702, 598)
END_COLUMN_1, END_COLUMN_2, FILL_GRID, CALCULATE = (190, 307), (397, 307), (178, 340), (654, 456)
# The calculation window's Basin… button, from its lower left corner.
BASIN_FROM_LOWER_LEFT = (363, 43)


def window_kind(title, width):
    """Which of the program's windows a title names; message boxes share the main window's title."""
    if title.startswith("Calculat"):
        return "calculation"
    if title.startswith("Basin"):
        return "basin"
    if title.startswith("Korvane") and width >= MAIN_SIZE[0]:
        return "main"
    return "dialog"


def click(screen, x, y):
    screen.move(x, y)
    screen.button(1, True)
    screen.button(1, False)
    time.sleep(0.3)


def open_calculation(screen, pid, done, counts, basin):
    """Column ends 22 and 36, Fill Grid, Calculate, and Basin… when `basin`, as a user reaches those windows."""
    mains = screen.windows_of_kind(pid, "main")
    if not mains:
        return
    _, left, top, width, height = mains[0]
    down, right = max(height - MAIN_SIZE[1], 0) // 2, max(width - MAIN_SIZE[0], 0)
    for (x, y), text in ((END_COLUMN_1, "22"), (END_COLUMN_2, "36")):
        click(screen, left + x, top + y + down)
        screen.key(["Control_L", "a"])
        screen.type_text(text)
        screen.key(["Tab"])
    click(screen, left + FILL_GRID[0], top + FILL_GRID[1] + down)
    click(screen, left + CALCULATE[0] + right, top + CALCULATE[1] + down)
    counts["main"] += 4
    done.append("main: end columns 22 and 36, Fill Grid, Calculate")
    if not basin:
        return
    time.sleep(2)
    for window, left, top, width, height in screen.windows_of_kind(pid, "calculation"):
        click(screen, left + BASIN_FROM_LOWER_LEFT[0], top + height - BASIN_FROM_LOWER_LEFT[1])
        counts["calculation"] += 1
        done.append("calculation: Basin…")


def act(screen, rng, windows, done, counts):
    """One random action on one of `windows`; appends what it did to `done` and counts it by window."""
    kinds = [window_kind(screen.title(window[0]), window[3]) for window in windows]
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


def run_seed(screen, args, seed, out, done, counts):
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
        # With the report open, the calculation window, and the basin window from it, on some starts.
        reach = None
        if args.report in command and "--basin" not in command:
            reach = rng.choice(["calculation", "basin"])
        done.append(f"start {' '.join(command)}" + (f", then open the {reach} window" if reach else ""))
        with open(log_path, "w") as log:
            program = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, cwd=args.work)
        try:
            watch(screen, rng, program, ends, done, shot, counts, reach)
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


def watch(screen, rng, program, ends, done, shot, counts, reach):
    """Acts on the program's windows until time is up or it closes; first opens the calculation
    window (`reach` "calculation") and the basin window from it (`reach` "basin") once the main window shows."""
    started = time.monotonic()
    last_ping = time.monotonic()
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
        if reach and time.monotonic() - started > 2:
            kinds = [window_kind(screen.title(w[0]), w[3]) for w in windows]
            if "dialog" in kinds:
                # A message on start, such as a missing settings file, is answered first.
                screen.key(["Return"])
                counts["dialog"] += 1
                done.append("dialog: key Return")
                time.sleep(0.5)
                continue
            if "main" in kinds:
                try:
                    open_calculation(screen, program.pid, done, counts, reach == "basin")
                except XError:
                    pass
                reach = None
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
    total = collections.Counter()
    for seed in [int(s) for s in args.seeds.split(",")]:
        done = collections.deque(maxlen=40)
        counts = collections.Counter()
        try:
            starts = run_seed(screen, args, seed, args.out, done, counts)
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
