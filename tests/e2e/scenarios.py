#!/usr/bin/env python3
"""End-to-end scenarios for the real herdcaller.exe under Wine.

Starts four test game windows (e2e_test_game.exe) -- a "GxWindowClass" main,
a "GxWindowClassD3d" and a "triuiScreen" minion, and a window of a class that
merely begins like a game class -- then herdcaller.exe, and drives the desktop
with SendInput (e2e_input_helper.exe) and with XTest (xdotool). Every window
logs the keyboard and mouse messages it receives; each scenario compares the
messages and their counts per window with what it expects.

Runs inside a Wine session that is already up (DISPLAY and WINEPREFIX set, as
tools/wine-session.sh leaves them); run-e2e.sh starts one when needed. Wine's
output always goes to files, never to pipes: Wine's background services would
inherit a pipe and keep it open.

Key messages that the program posts are told from typed ones by their repeat
count: real keystrokes carry at least 1 in bits 0-15 of lParam, the program's
posts carry the hook's flags in bits 24-31 and nothing below.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time
import traceback

WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP = 0x100, 0x101, 0x104, 0x105
KEYSTROKES = {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}
WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP = 0x200, 0x201, 0x202
MOUSE_FIRST, MOUSE_LAST = 0x200, 0x20E

VK_RETURN, VK_SHIFT, VK_SPACE = 0x0D, 0x10, 0x20
VK_F8, VK_F12, VK_LSHIFT = 0x77, 0x7B, 0xA0
VK_CONTROL = 0x11
SW_MAXIMIZE, SW_RESTORE = 3, 9

# lParam of a posted keystroke: the hook's flags shifted left by 24.
INJECTED = 0x10 << 24  # SendInput's keys carry the injected flag
KEY_UP = 0x80 << 24


def read_version():
    """The version from the repository's file VERSION, the one place it is written."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "VERSION")
    with open(path, encoding="ascii") as file:
        return file.read().strip()


def numeric_version(version):
    """The Windows resource's numbers for a version: 2.4d is 2.4.0.4 (the letter is the revision, a = 1)."""
    numbers, letter = (version[:-1], version[-1]) if version[-1].isalpha() else (version, "")
    major, minor = numbers.split(".")
    revision = ord(letter) - ord("a") + 1 if letter else 0
    return f"{int(major)}.{int(minor)}.0.{revision}"


VERSION = read_version()
TITLE = f"Version {VERSION}"
REGISTRY_KEY = r"HKCU\Software\HerdCaller\OrganizationDefaults"
DEFAULT_SETTINGS = {
    "emitAssist": "true", "emitAssistR": "true", "emitIWT": "true", "emitConfirm": "false",
    "emitUpKey": "false", "emitSingleClickMod": "true", "emitSingleClick": "true",
    "emitSetView": "false", "emitFollow": "true", "pauseKey": "ENTER", "forwardKey": "W",
    "blackListMode": "true",
    "excludedKeys": "MOUSEWHEEL\nwhatever ESCAPE\nwhatever ENTER\nSPACE\n/\nW, A, D\n"
                    "B, C, U, P, K, N, Y\nL, M, J, O, T, I, H",
    "includedKeys": "SPACE", "tripleAssist": "false", "showPause": "true",
    "windowedClicks": "false", "imitateAltTab": "false",
}

# The only DLLs a self-contained herdcaller.exe may import: Windows' own.
SYSTEM_DLLS = {
    "advapi32.dll", "bcrypt.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll", "d3d9.dll", "iphlpapi.dll",
    "d3d11.dll", "dwmapi.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "mpr.dll", "msvcrt.dll", "netapi32.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll",
    "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll",
    "version.dll", "winmm.dll", "winspool.drv", "ws2_32.dll", "wtsapi32.dll",
}

QUIET_SECONDS = 0.3  # the logs count as settled after this long without a new line


class ScenarioFailure(AssertionError):
    pass


class Run:
    """Paths, the overall deadline and the wine and xdotool calls."""

    # The environment of every wine and xdotool call; None: this process's
    # (the session's display and prefix). Another prefix sets its own.
    env = None

    def __init__(self, args):
        self.args = args
        self.work = args.work
        self.started = time.monotonic()
        self.deadline = self.started + args.deadline
        self.calls = 0

    def remaining(self):
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise ScenarioFailure(f"the whole run took longer than {self.args.deadline} s")
        return left

    def say(self, text):
        print(f"[{time.monotonic() - self.started:6.1f}s] {text}", flush=True)

    def wine_files(self, name):
        self.calls += 1
        stem = os.path.join(self.work, f"{self.calls:03d}-{name}")
        return stem + ".out", stem + ".err"

    def wine(self, name, *command, timeout=30):
        """Runs a Windows program to its end; returns (exit code, its output)."""
        out_path, err_path = self.wine_files(name)
        with open(out_path, "w") as out, open(err_path, "w") as err:
            try:
                status = subprocess.run(["wine", *map(str, command)], stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                        env=self.env, timeout=min(timeout, self.remaining())).returncode
            except subprocess.TimeoutExpired:
                raise ScenarioFailure(f"{name}: no answer within {timeout} s")
        # newline="": keep CR LF apart from a bare LF (reg query shows both).
        with open(out_path, errors="replace", newline="") as out:
            return status, out.read()

    def start_wine(self, name, *command):
        out_path, err_path = self.wine_files(name)
        with open(out_path, "w") as out, open(err_path, "w") as err:
            return subprocess.Popen(["wine", *map(str, command)], stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                    env=self.env)

    def helper(self, *commands):
        status, output = self.wine("helper", self.args.helper, *[str(c) for c in commands])
        if status != 0:
            raise ScenarioFailure(f"input helper {' '.join(map(str, commands))} failed ({status}): {output.strip()}")
        return output

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *[str(a) for a in arguments]], stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, env=self.env, timeout=min(10, self.remaining()))
        if result.returncode != 0:
            raise ScenarioFailure(f"xdotool {' '.join(map(str, arguments))} failed: {result.stderr.strip()}")

    def wait_until_still(self, measure, quiet, timeout):
        """Waits until measure() (the logs' lengths, say) has not changed for `quiet` seconds."""
        last, since = None, time.monotonic()

        def still():
            nonlocal last, since
            now = measure()
            if now != last:
                last, since = now, time.monotonic()
            return time.monotonic() - since >= quiet

        self.wait_for(still, "the logs to stop growing", timeout=timeout)

    def wait_for(self, condition, what, timeout=5.0):
        limit = time.monotonic() + min(timeout, self.remaining())
        while not condition():
            if time.monotonic() >= limit:
                raise ScenarioFailure(f"timed out after {timeout} s waiting for {what}")
            time.sleep(0.02)


class Message:
    def __init__(self, line):
        fields = line.split()
        self.time = float(fields[0])
        self.name = fields[1]
        self.msg = int(fields[2].split("=")[1], 16)
        self.wp = int(fields[3].split("=")[1], 16)
        self.lp = int(fields[4].split("=")[1], 16)
        self.line = line

    @property
    def keystroke(self):
        return self.msg in KEYSTROKES

    @property
    def posted(self):
        return (self.lp & 0xFFFF) == 0

    @property
    def mouse(self):
        return MOUSE_FIRST <= self.msg <= MOUSE_LAST


class GameWindow:
    def __init__(self, run, name, window_class, x, y, width, height):
        self.run, self.name, self.window_class = run, name, window_class
        self.rect = (x, y, width, height)
        self.log = os.path.join(run.work, f"{name}.log")
        self.hwnd = None
        self.process = None
        self.mark_at = 0

    @property
    def centre(self):
        x, y, width, height = self.rect
        return x + width // 2, y + height // 2

    def lines(self):
        try:
            with open(self.log, errors="replace") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def start(self):
        x, y, width, height = self.rect
        self.process = self.run.start_wine(self.name, self.run.args.game, self.window_class, "Z:" + self.log,
                                           x, y, width, height)

        def ready():
            if self.process.poll() is not None:
                raise ScenarioFailure(f"{self.name} window program ended with {self.process.returncode}")
            return any(line.startswith("READY") for line in self.lines())

        # The very first Wine program of a session also brings up its desktop.
        self.run.wait_for(ready, f"the {self.name} window", timeout=30)
        ready_line = next(line for line in self.lines() if line.startswith("READY"))
        self.hwnd = ready_line.split("hwnd=")[1]

    def messages(self):
        result = []
        for line in self.lines()[self.mark_at:]:
            fields = line.split()
            if len(fields) == 5 and fields[2].startswith("msg="):
                result.append(Message(line))
        return result

    def mark(self):
        self.mark_at = len(self.lines())

    def posted_keys(self):
        """Keystrokes the program posted here: (message, key, lParam)."""
        return [(m.msg, m.wp, m.lp) for m in self.messages() if m.keystroke and m.posted]

    def typed_keys(self):
        """Keystrokes that came from the keyboard: (message, key)."""
        return [(m.msg, m.wp) for m in self.messages() if m.keystroke and not m.posted]

    def buttons(self):
        return [m.msg for m in self.messages() if m.mouse and m.msg != WM_MOUSEMOVE]

    def input_messages(self):
        return [m for m in self.messages() if m.keystroke or m.mouse]

    def transcript(self):
        return "\n".join(f"      {line}" for line in self.lines()[self.mark_at:]) or "      (nothing)"


def broadcast(keys, flags=INJECTED):
    """The posts each minion gets for keys typed in the main window."""
    result = []
    for key in keys:
        result += [(WM_KEYDOWN, key, flags), (WM_KEYUP, key, flags | KEY_UP)]
    return result


def typed(keys):
    result = []
    for key in keys:
        result += [(WM_KEYDOWN, key), (WM_KEYUP, key)]
    return result


def key_tap(key):
    """A macro key as the program posts it: down and up, lParam 0."""
    return [(WM_KEYDOWN, key, 0), (WM_KEYUP, key, 0)]


def describe(items):
    def one(item):
        if isinstance(item, tuple):
            return "(" + ", ".join(f"0x{v:x}" for v in item) + ")"
        return f"0x{item:x}" if isinstance(item, int) else str(item)
    return "[" + ", ".join(one(i) for i in items) + "]"


def expect_in(window, what, actual, expected):
    """Fails with the window's log since its mark when actual is not expected."""
    if actual != expected:
        raise ScenarioFailure(f"{window.name} ({window.window_class}): {what}\n"
                              f"    expected {describe(expected)}\n"
                              f"    actual   {describe(actual)}\n"
                              f"    its log since the scenario began:\n{window.transcript()}")


def start_program(run, main, receivers):
    """Starts herdcaller.exe; returns it and its window once a key typed in
    main reaches every receiver (the hooks are in place). A key typed before
    that is simply not repeated."""
    program = run.start_wine("herdcaller", run.args.herdcaller)
    program_window = run.helper("find", TITLE, 30).split()[1]
    for attempt in range(10):
        for window in receivers + [main]:
            window.mark()
        run.helper("foreground", main.hwnd, "key", "0")
        try:
            run.wait_for(lambda: all(len(w.posted_keys()) >= 2 for w in receivers), "the first broadcast", timeout=2)
            return program, program_window
        except ScenarioFailure:
            if attempt == 9:
                raise


def stop_program(run, program, program_window):
    """WM_CLOSE to herdcaller.exe's window, and a kill after 30 s."""
    if not program or program.poll() is not None or not program_window:
        return
    try:
        run.helper("close", program_window)
        program.wait(timeout=30)
    except (ScenarioFailure, subprocess.TimeoutExpired):
        program.kill()
        program.wait()


class WindowGroup:
    """Waiting on a set of test game windows: `run` and `windows` are the
    subclass's."""

    def mark(self):
        for window in self.windows:
            window.mark()

    def settle(self):
        """Waits until no window's log has grown for QUIET_SECONDS."""
        self.run.wait_until_still(lambda: [len(w.lines()) for w in self.windows], QUIET_SECONDS, timeout=10)

    def wait_posted(self, windows, count, what, timeout=5.0):
        self.run.wait_for(lambda: all(len(w.posted_keys()) >= count for w in windows),
                          f"{what} ({count} posted keystrokes in {', '.join(w.name for w in windows)})",
                          timeout=timeout)
        self.settle()


class Desktop(WindowGroup):
    """The windows of the scenarios and the program under test."""

    def __init__(self, run):
        self.run = run
        # Clear of the program's own window, which Qt centres on the screen.
        self.main = GameWindow(run, "main", "GxWindowClass", 830, 20, 440, 300)
        self.d3d = GameWindow(run, "d3d", "GxWindowClassD3d", 830, 340, 215, 220)
        self.triui = GameWindow(run, "triui", "triuiScreen", 1055, 340, 215, 220)
        # A class that only begins like a game class: not a game window.
        self.other = GameWindow(run, "other", "GxWindowClassD3d11", 830, 580, 440, 220)
        self.windows = [self.main, self.d3d, self.triui, self.other]
        self.program = None
        self.program_window = None
        self.latencies = []

    @property
    def game_windows(self):
        return [self.main, self.d3d, self.triui]

    def start_program(self):
        self.program = self.run.start_wine("herdcaller", self.run.args.herdcaller)
        output = self.run.helper("find", TITLE, 30)
        self.program_window = output.split()[1]
        # The hooks are in place once a key typed in the main window reaches
        # the minions; a key typed before that is simply not repeated.
        minions = [self.d3d, self.triui]
        for attempt in range(10):
            self.mark()
            self.run.helper("foreground", self.main.hwnd, "key", "0")
            try:
                self.run.wait_for(lambda: all(len(w.posted_keys()) >= 2 for w in minions),
                                  "the first broadcast", timeout=2)
                break
            except ScenarioFailure:
                if attempt == 9:
                    raise
        self.settle()

    def close_program(self):
        """Closes the window as a user would; returns the exit code."""
        self.run.helper("close", self.program_window)
        try:
            return self.program.wait(timeout=min(30, self.run.remaining()))
        except subprocess.TimeoutExpired:
            raise ScenarioFailure("herdcaller.exe did not end within 30 s of WM_CLOSE")

    def expect(self, window, what, actual, expected):
        expect_in(window, what, actual, expected)

    def expect_nothing(self, window):
        self.expect(window, "keyboard or mouse messages", [m.line for m in window.input_messages()], [])

    def record_latency(self, helper_output):
        """From SendInput's key-down to the post's arrival in each minion."""
        sent_at = [float(line.split()[2]) for line in helper_output.splitlines() if line.startswith("sent ")]
        for minion in (self.d3d, self.triui):
            posted_at = [m.time for m in minion.messages() if m.msg == WM_KEYDOWN and m.posted]
            self.latencies += [p - s for s, p in zip(sent_at, posted_at)]


# --- checks without Wine windows ---------------------------------------------

def check_imports(run, desktop):
    result = subprocess.run([run.args.objdump, "-p", run.args.herdcaller], capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0:
        raise ScenarioFailure(f"objdump failed: {result.stderr.strip()}")
    names = [line.split("DLL Name:")[1].strip() for line in result.stdout.splitlines() if "DLL Name:" in line]
    foreign = [name for name in names if name.lower() not in SYSTEM_DLLS and not name.lower().startswith("api-ms-win-")]
    if not names or foreign:
        raise ScenarioFailure(f"herdcaller.exe imports {names}; not Windows system DLLs: {foreign}")
    run.say(f"   imports: {', '.join(names)}")


def check_resources(run, desktop):
    output = run.helper("resources", run.args.herdcaller)
    lines = set(output.splitlines())
    for expected in (f"FileVersion {VERSION}", f"ProductVersion {VERSION}", f"fixed {numeric_version(VERSION)}",
                     "icon100 yes"):
        if expected not in lines:
            raise ScenarioFailure(f"the executable's resources lack '{expected}'; found:\n{output}")


# --- the scenarios -------------------------------------------------------------

def a_keys_sendinput(run, d):
    typed_text = "1ER2S3X4Z5"
    keys = [ord(c) for c in typed_text]
    d.mark()
    sent = run.helper("foreground", d.main.hwnd, "move", *d.main.centre, "key", *typed_text)
    d.wait_posted([d.d3d, d.triui], 2 * len(keys), "the typed keys")
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes", minion.posted_keys(), broadcast(keys, INJECTED))
    d.expect(d.main, "posted keystrokes (no copy for the window in front)", d.main.posted_keys(), [])
    d.expect(d.main, "typed keystrokes", d.main.typed_keys(), typed(keys))
    d.expect_nothing(d.other)
    d.record_latency(sent)


def a_keys_xtest(run, d):
    keys = [ord("3"), ord("Q"), ord("V")]
    d.mark()
    run.helper("foreground", d.main.hwnd)
    # Without a window manager X sends keys to the window under the pointer.
    run.xdotool("mousemove", *d.main.centre)
    run.xdotool("key", "--delay", "40", "3", "q", "v")
    d.wait_posted([d.d3d, d.triui], 2 * len(keys), "the typed keys")
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes", minion.posted_keys(), broadcast(keys, 0))
    d.expect(d.main, "posted keystrokes (no copy for the window in front)", d.main.posted_keys(), [])
    d.expect(d.main, "typed keystrokes", d.main.typed_keys(), typed(keys))
    d.expect_nothing(d.other)


def b_black_list_and_pause(run, d):
    d.mark()
    # A and SPACE are on the default black list; ENTER pauses, E is typed
    # while paused, ENTER resumes, and F is broadcast again.
    run.helper("foreground", d.main.hwnd, "key", "A", hex(VK_SPACE), hex(VK_RETURN), "E", hex(VK_RETURN), "F")
    d.wait_posted([d.d3d, d.triui], 2, "F after the pause")
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes", minion.posted_keys(), broadcast([ord("F")]))
    d.expect(d.main, "posted keystrokes", d.main.posted_keys(), [])
    d.expect(d.main, "typed keystrokes",
             d.main.typed_keys(), typed([ord("A"), VK_SPACE, VK_RETURN, ord("E"), VK_RETURN, ord("F")]))
    d.expect_nothing(d.other)


def c_forward_key(run, d):
    d.mark()
    w = ord("W")
    # One press, then one held down with two auto-repeats: F8 once per press.
    run.helper("foreground", d.main.hwnd, "down", "W", "up", "W", "down", "W", "down", "W", "down", "W", "up", "W",
               "key", "G")
    d.wait_posted([d.d3d, d.triui], 6, "F8 twice and G")
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes", minion.posted_keys(),
                 key_tap(VK_F8) + key_tap(VK_F8) + broadcast([ord("G")]))
    d.expect(d.main, "posted keystrokes", d.main.posted_keys(), [])
    d.expect(d.main, "typed keystrokes", d.main.typed_keys(),
             [(WM_KEYDOWN, w), (WM_KEYUP, w), (WM_KEYDOWN, w), (WM_KEYDOWN, w), (WM_KEYDOWN, w), (WM_KEYUP, w)]
             + typed([ord("G")]))
    d.expect_nothing(d.other)


def check_assist_click(d, clicked_at):
    d.wait_posted([d.d3d, d.triui], 2, "F12 down and up", timeout=5)
    released = [m.time for m in d.main.messages() if m.msg == WM_LBUTTONUP]
    d.expect(d.main, "mouse buttons", d.main.buttons(), [WM_LBUTTONDOWN, WM_LBUTTONUP])
    d.expect(d.main, "keystrokes", d.main.typed_keys() + d.main.posted_keys(), [])
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes", minion.posted_keys(), key_tap(VK_F12))
        d.expect(minion, "mouse buttons (clicks are not repeated)", minion.buttons(), [])
        arrived = next(m.time for m in minion.messages() if m.msg == WM_KEYDOWN)
        delay = arrived - released[0]
        if not 450 <= delay <= 1000:
            raise ScenarioFailure(f"{minion.name}: F12 arrived {delay:.0f} ms after the release, not about 500 ms")
        d.run.say(f"   {minion.name}: F12 {delay:.0f} ms after the button went up ({clicked_at})")
    d.expect_nothing(d.other)


def d_quick_click_sendinput(run, d):
    d.mark()
    run.helper("foreground", d.main.hwnd, "click", *d.main.centre)
    check_assist_click(d, "SendInput")


def d_quick_click_xtest(run, d):
    run.helper("foreground", d.main.hwnd)
    d.mark()
    # More than 450 ms have passed since the last release (the F12 of the
    # previous click came 500 ms after it), so this is no double-click.
    run.xdotool("mousemove", d.main.centre[0] + 20, d.main.centre[1])
    run.xdotool("click", "1")
    check_assist_click(d, "XTest")


def e_triui_in_front(run, d):
    d.mark()
    # A "triuiScreen" window in front: typing and a quick click there switch
    # nothing on. Then, with the main in front again, a key typed there
    # reaches the triuiScreen window; it also comes after anything the first
    # part could have queued (F12 500 ms later), so it closes the scenario.
    run.helper("foreground", d.triui.hwnd, "key", "E", "click", *d.triui.centre)
    run.helper("foreground", d.main.hwnd, "move", *d.main.centre, "key", "5")
    d.wait_posted([d.d3d, d.triui], 2, "5 typed in the main window")
    d.expect(d.triui, "posted keystrokes", d.triui.posted_keys(), broadcast([ord("5")]))
    d.expect(d.triui, "typed keystrokes", d.triui.typed_keys(), typed([ord("E")]))
    d.expect(d.d3d, "posted keystrokes", d.d3d.posted_keys(), broadcast([ord("5")]))
    d.expect(d.d3d, "mouse buttons", d.d3d.buttons(), [])
    d.expect(d.main, "posted keystrokes", d.main.posted_keys(), [])
    d.expect(d.main, "typed keystrokes", d.main.typed_keys(), typed([ord("5")]))
    d.expect_nothing(d.other)


def e_d3d_in_front(run, d):
    d.mark()
    # The other World of Warcraft class in front is a main window as well.
    run.helper("foreground", d.d3d.hwnd, "key", "6")
    d.wait_posted([d.main, d.triui], 2, "6 typed in the GxWindowClassD3d window")
    d.expect(d.main, "posted keystrokes", d.main.posted_keys(), broadcast([ord("6")]))
    d.expect(d.triui, "posted keystrokes", d.triui.posted_keys(), broadcast([ord("6")]))
    d.expect(d.d3d, "posted keystrokes", d.d3d.posted_keys(), [])
    d.expect(d.d3d, "typed keystrokes", d.d3d.typed_keys(), typed([ord("6")]))
    d.expect_nothing(d.other)


def f_modifier_released_outside(run, d):
    d.mark()
    # Left shift pressed and released while another program is in front,
    # once with SendInput, once through XTest while broadcasting is paused.
    run.helper("foreground", d.other.hwnd, "down", hex(VK_LSHIFT), "key", "E", "up", hex(VK_LSHIFT))
    d.wait_posted(d.game_windows, 1, "the first shift release")
    run.helper("foreground", d.main.hwnd, "key", hex(VK_RETURN), "foreground", d.other.hwnd)
    run.xdotool("mousemove", *d.other.centre)
    run.xdotool("keydown", "Shift_L")
    run.xdotool("keyup", "Shift_L")
    d.wait_posted(d.game_windows, 2, "the second shift release")
    run.xdotool("mousemove", *d.main.centre)
    run.helper("foreground", d.main.hwnd, "key", hex(VK_RETURN), "8")
    d.wait_posted([d.d3d, d.triui], 4, "8 after the pause")
    releases = [(WM_KEYUP, VK_LSHIFT, INJECTED | KEY_UP), (WM_KEYUP, VK_LSHIFT, KEY_UP)]
    d.expect(d.main, "posted keystrokes", d.main.posted_keys(), releases)
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes", minion.posted_keys(), releases + broadcast([ord("8")]))
    d.expect(d.other, "posted keystrokes", d.other.posted_keys(), [])
    d.expect(d.other, "typed keystrokes", d.other.typed_keys(),
             [(WM_KEYDOWN, VK_SHIFT), (WM_KEYDOWN, ord("E")), (WM_KEYUP, ord("E")), (WM_KEYUP, VK_SHIFT),
              (WM_KEYDOWN, VK_SHIFT), (WM_KEYUP, VK_SHIFT)])


def read_settings(run):
    """The values under the settings key, as `wine reg query` shows them."""
    status, output = run.wine("reg-query", "reg", "query", REGISTRY_KEY)
    if status != 0:
        raise ScenarioFailure(f"reg query {REGISTRY_KEY} failed ({status}):\n{output}")
    # Entries end with CR LF; a bare LF is a line break inside a value.
    values = {}
    for entry in output.split("\r\n"):
        parts = entry.strip(" ").split("    ", 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2]
        elif len(parts) == 2 and parts[1].startswith("REG_"):
            values[parts[0]] = ""
    return values


def expect_settings(run, expected):
    values = read_settings(run)
    wanted = dict(expected, lastVersion=VERSION)
    if values != wanted:
        differing = {key: (values.get(key), wanted.get(key)) for key in sorted(set(values) | set(wanted))
                     if values.get(key) != wanted.get(key)}
        raise ScenarioFailure(f"settings under {REGISTRY_KEY} differ (found, expected): {differing}")


def g_close_and_settings(run, d):
    status = d.close_program()
    if status != 0:
        raise ScenarioFailure(f"herdcaller.exe ended with exit code {status} after WM_CLOSE")
    expect_settings(run, DEFAULT_SETTINGS)

    # Changed values: no pause key, Q as the forward key, no assist on a
    # left click. They must rule the next run and be stored again.
    changed = dict(DEFAULT_SETTINGS, pauseKey="", forwardKey="Q", emitAssist="false")
    for name in ("pauseKey", "forwardKey", "emitAssist"):
        status, output = run.wine("reg-add", "reg", "add", REGISTRY_KEY, "/v", name, "/t", "REG_SZ",
                                  "/d", changed[name], "/f")
        if status != 0:
            raise ScenarioFailure(f"reg add {name} failed:\n{output}")
    d.start_program()

    d.mark()
    # ENTER pauses no more, so E is broadcast.
    run.helper("foreground", d.main.hwnd, "key", hex(VK_RETURN), "E")
    d.wait_posted([d.d3d, d.triui], 2, "E after ENTER")
    # Q sends the follow key; W is only a black-listed key now; a quick
    # click sends no assist. 9 comes after anything these could queue.
    run.helper("key", "Q", "W", "click", *d.main.centre, "key", "9")
    d.wait_posted([d.d3d, d.triui], 6, "9 after Q, W and the click")
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes", minion.posted_keys(),
                 broadcast([ord("E")]) + key_tap(VK_F8) + broadcast([ord("9")]))
    d.expect(d.main, "posted keystrokes", d.main.posted_keys(), [])
    d.expect_nothing(d.other)

    status = d.close_program()
    if status != 0:
        raise ScenarioFailure(f"herdcaller.exe ended with exit code {status} after the second WM_CLOSE")
    expect_settings(run, changed)


def window_state(run, window):
    return run.helper("state", window.hwnd).split()[1]


def foreground_window(run):
    return run.helper("windows").split()[1]


def h_windowed_click_maximised_minion(run, d):
    """Ctrl+click in a framed main with "Broadcast mouse when windowed" on and a
    maximised minion: each minion gets the press and the release, the maximised
    one stays maximised, and the player's window is in front at the end."""
    if d.program and d.program.poll() is None:
        d.close_program()
    set_setting(run, "windowedClicks", "true")
    run.helper("show", d.d3d.hwnd, SW_MAXIMIZE)
    try:
        run.wait_for(lambda: window_state(run, d.d3d) == "maximized", "the d3d minion to be maximised")
        d.start_program()
        d.mark()
        run.helper("foreground", d.main.hwnd, "down", hex(VK_CONTROL), "click", *d.main.centre, "up", hex(VK_CONTROL))
        run.wait_for(lambda: all(len(w.buttons()) >= 2 for w in (d.d3d, d.triui)), "the click on both minions")
        d.settle()
        for minion in (d.d3d, d.triui):
            d.expect(minion, "mouse buttons", minion.buttons(), [WM_LBUTTONDOWN, WM_LBUTTONUP])
        d.expect(d.d3d, "window state after the click", window_state(run, d.d3d), "maximized")
        d.expect(d.main, "the foreground window after the click", foreground_window(run), d.main.hwnd)
        d.expect_nothing(d.other)
    finally:
        run.helper("show", d.d3d.hwnd, SW_RESTORE)
        if d.program and d.program.poll() is None:
            d.close_program()
        set_setting(run, "windowedClicks", "false")


def i_key_held_while_closing(run, d):
    """The player holds R in the main window when Herdcaller is closed: each
    minion gets the key-up before the program ends, so none runs on."""
    if not d.program or d.program.poll() is not None:
        d.start_program()
    d.mark()
    r = ord("R")
    run.helper("foreground", d.main.hwnd, "down", "R")
    d.wait_posted([d.d3d, d.triui], 1, "R held down in the main")
    status = d.close_program()
    if status != 0:
        raise ScenarioFailure(f"herdcaller.exe ended with exit code {status} after WM_CLOSE")
    d.wait_posted([d.d3d, d.triui], 2, "R let go of on the minions")
    # The player lets go only after Herdcaller has gone.
    run.helper("up", "R")
    d.settle()
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes", minion.posted_keys(), [(WM_KEYDOWN, r, INJECTED), (WM_KEYUP, r, KEY_UP)])
    d.expect(d.main, "posted keystrokes", d.main.posted_keys(), [])
    d.expect(d.main, "typed keystrokes", d.main.typed_keys(), typed([r]))
    d.expect_nothing(d.other)


def program_state(run, d):
    return run.helper("state", d.program_window).split()[1]


def j_second_copy(run, d):
    """A second herdcaller.exe, started while the first runs minimised behind
    the main game window, ends at once with exit code 0 and brings the first
    one's window back to the front; keys still reach each minion once."""
    if not d.program or d.program.poll() is not None:
        d.start_program()
    run.helper("minimize", d.program_window)
    run.wait_for(lambda: program_state(run, d) == "minimized", "the program's window to be minimised")
    run.helper("foreground", d.main.hwnd)
    began = time.monotonic()
    status, output = run.wine("herdcaller-second", run.args.herdcaller, timeout=30)
    if status != 0:
        raise ScenarioFailure(f"the second herdcaller.exe ended with exit code {status}: {output.strip()}")
    run.say(f"   the second copy ended after {time.monotonic() - began:.1f} s")
    run.wait_for(lambda: foreground_window(run) == d.program_window and program_state(run, d) == "normal",
                 "the first copy's window restored and in front")
    if d.program.poll() is not None:
        raise ScenarioFailure(f"the first herdcaller.exe ended ({d.program.returncode}) when the second started")

    d.mark()
    keys = [ord("7"), ord("8")]
    run.helper("foreground", d.main.hwnd, "key", "7", "8")
    d.wait_posted([d.d3d, d.triui], 2 * len(keys), "7 and 8 after the second start")
    for minion in (d.d3d, d.triui):
        d.expect(minion, "posted keystrokes (once each)", minion.posted_keys(), broadcast(keys))
    d.expect(d.main, "posted keystrokes", d.main.posted_keys(), [])
    d.expect_nothing(d.other)


def k_kill_after_a_change(run, d):
    """A box ticked in herdcaller.exe is stored within a second: the process
    killed a second later (no close, no end of session), the next start has
    it. SPACE toggles the window's first box, "Left click sends assist macro"."""
    if not d.program or d.program.poll() is not None:
        d.start_program()
    # Nothing stored yet (no earlier run closed): the window shows the defaults.
    before = read_settings(run) or dict(DEFAULT_SETTINGS, lastVersion=VERSION)
    flipped = "false" if before["emitAssist"] == "true" else "true"
    run.helper("foreground", d.program_window, "key", hex(VK_SPACE))
    time.sleep(1.0)
    status, output = run.wine("taskkill", "taskkill", "/F", "/IM", "herdcaller.exe")
    if status != 0:
        raise ScenarioFailure(f"taskkill failed ({status}): {output.strip()}")
    try:
        d.program.wait(timeout=min(10, run.remaining()))
    except subprocess.TimeoutExpired:
        raise ScenarioFailure("herdcaller.exe still runs 10 s after taskkill /F")
    after = dict(before, emitAssist=flipped)
    values = read_settings(run)
    if values != after:
        raise ScenarioFailure(f"after the kill the store holds {values}; expected {after}")

    # The next start reads the change (a close would write back whatever it had read).
    d.start_program()
    status = d.close_program()
    if status != 0:
        raise ScenarioFailure(f"herdcaller.exe ended with exit code {status} after WM_CLOSE")
    values = read_settings(run)
    if values != after:
        raise ScenarioFailure(f"after the next run the store holds {values}; expected {after}")


def set_setting(run, name, value):
    status, output = run.wine("reg-add", "reg", "add", REGISTRY_KEY, "/v", name, "/t", "REG_SZ", "/d", value, "/f")
    if status != 0:
        raise ScenarioFailure(f"reg add {name} failed:\n{output}")


# --- display scaling -------------------------------------------------------------

DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
FORM_SIZE = (330, 832)  # the window's size at 100 %, in its own pixels


def set_display_dpi(run, dpi):
    """Windows' display scale (96 = 100 %); a program reads it when it starts."""
    status, output = run.wine("reg-dpi", "reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD",
                              "/d", dpi, "/f")
    if status != 0:
        raise ScenarioFailure(f"reg add LogPixels {dpi} failed:\n{output}")


def window_on_screen(run, dpi):
    """Starts herdcaller.exe alone at this DPI and returns what the helper's rect says of its window."""
    set_display_dpi(run, dpi)
    program = run.start_wine(f"herdcaller-{dpi}dpi", run.args.herdcaller)
    window = None
    try:
        window = run.helper("find", TITLE, 30).split()[1]
        # The status label is filled in on the first 200 ms tick.
        time.sleep(1)
        fields = run.helper("rect", window).split()
        if run.args.screenshots:
            os.makedirs(run.args.screenshots, exist_ok=True)
            path = os.path.join(run.args.screenshots, f"herdcaller-{dpi}dpi.png")
            subprocess.run(["import", "-window", "root", "-strip", "-define", "png:exclude-chunks=date,time", path],
                           stdin=subprocess.DEVNULL, check=True, timeout=min(30, run.remaining()))
            run.say(f"   screenshot: {path}")
        run.helper("close", window)
        window = None
        status = program.wait(timeout=min(30, run.remaining()))
        if status != 0:
            raise ScenarioFailure(f"herdcaller.exe at {dpi} DPI ended with exit code {status}")
    finally:
        if program.poll() is None:
            if window:
                run.helper("close", window)
            try:
                program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
    return {"frame": tuple(map(int, fields[1:5])), "client": tuple(map(int, fields[6:8])),
            "work": tuple(map(int, fields[9:13])), "dpi": int(fields[14])}


def display_scaling(run, d):
    # 1280 x 1024 is 1024 x 819 at 125 % and 853 x 683 at 150 %: too small for
    # the whole window both times. It must be scaled by exactly 1.25 and 1.5
    # (not rounded to 1 or 2), lie within the screen's work area and scroll.
    try:
        for dpi in (120, 144):
            seen = window_on_screen(run, dpi)
            scale = dpi / 96
            left, top, right, bottom = seen["frame"]
            work_left, work_top, work_right, work_bottom = seen["work"]
            width, height = seen["client"]
            run.say(f"   {dpi} DPI: frame {seen['frame']}, client {width} x {height}, work area {seen['work']}")
            if seen["dpi"] != dpi:
                raise ScenarioFailure(f"the system DPI is {seen['dpi']}, not the {dpi} that LogPixels asked for")
            if left < work_left or top < work_top or right > work_right or bottom > work_bottom:
                raise ScenarioFailure(f"at {dpi} DPI the window {seen['frame']} leaves the work area {seen['work']}")
            # As wide as the form, or as the form and a scroll bar, at this scale.
            if not FORM_SIZE[0] * scale - 1 <= width <= (FORM_SIZE[0] + 50) * scale:
                raise ScenarioFailure(f"at {dpi} DPI the window is {width} px wide, not {FORM_SIZE[0]} scaled by {scale}")
            if height >= FORM_SIZE[1] * scale:
                raise ScenarioFailure(f"at {dpi} DPI the window is {height} px high: taller than the screen allows")
    finally:
        set_display_dpi(run, 96)
        reset_settings(run)


SCENARIOS = [
    ("imports: herdcaller.exe needs only Windows system DLLs", check_imports, False),
    (f"resources: version {VERSION} ({numeric_version(VERSION)}) and icon 100", check_resources, False),
    ("display scaling: at 125 and 150 % the window is scaled by 1.25 and 1.5 and fits the screen",
     display_scaling, False),
    ("a. keys typed in the main reach each minion once (SendInput)", a_keys_sendinput, True),
    ("a. the same typed through XTest", a_keys_xtest, True),
    ("b. black-listed keys stay; the pause key stops and resumes", b_black_list_and_pause, True),
    ("c. the forward key W sends F8 once per press", c_forward_key, True),
    ("d. a quick left click sends F12 500 ms later (SendInput)", d_quick_click_sendinput, True),
    ("d. the same clicked through XTest", d_quick_click_xtest, True),
    ("e. a triuiScreen window in front switches nothing on, yet is a minion", e_triui_in_front, True),
    ("e. a GxWindowClassD3d window in front is a main", e_d3d_in_front, True),
    ("f. a modifier released in another program reaches every game window", f_modifier_released_outside, True),
    ("g. WM_CLOSE exits with 0, stores the settings, and they come back", g_close_and_settings, True),
    ("h. a windowed click keeps a maximised minion maximised and the main in front", h_windowed_click_maximised_minion,
     True),
    ("i. a key held in the main while WM_CLOSE ends the program is let go of on each minion", i_key_held_while_closing,
     True),
    ("j. a second herdcaller.exe brings the first to the front and exits; keys reach each minion once",
     j_second_copy, True),
    ("k. a change survives herdcaller.exe being killed a second later", k_kill_after_a_change, True),
]


def reset_settings(run):
    # A store left by an earlier run or test would change the defaults.
    run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")


def require_wine_session(script, launcher):
    """Exits unless DISPLAY and WINEPREFIX name the session the launcher starts."""
    for variable in ("DISPLAY", "WINEPREFIX"):
        if not os.environ.get(variable):
            sys.exit(f"{script}: {variable} is not set; run through {launcher}")


def scenario_arguments(description, deadline):
    """The arguments every scenario script takes."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--work", required=True, help="folder for logs (emptied first)")
    parser.add_argument("--deadline", type=float, default=deadline, help="seconds for the whole run")
    return parser


def start_run(args, script):
    """Checks the Wine session and empties the work folder."""
    require_wine_session(script, "run-e2e.sh")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    return Run(args)


def run_scenarios(run, scenarios, subject, results):
    """Runs each (title, scenario) on the subject, saying PASS or FAIL, and
    appends (title, failure or None) to results."""
    for title, scenario in scenarios:
        began = time.monotonic()
        try:
            scenario(run, subject)
            results.append((title, None))
            run.say(f"PASS {title} ({time.monotonic() - began:.1f} s)")
        except ScenarioFailure as failure:
            results.append((title, str(failure)))
            run.say(f"FAIL {title} ({time.monotonic() - began:.1f} s)\n  {failure}")


def report(run, results):
    """The summary line and the exit code: 1 when anything failed or nothing ran."""
    failed = [title for title, failure in results if failure]
    run.say(f"{len(results) - len(failed)} passed, {len(failed)} failed; logs in {run.work}")
    for title in failed:
        print(f"  FAILED: {title}")
    return 1 if failed or not results else 0


def reg_add(run, key, name, value, kind="REG_SZ"):
    status, output = run.wine("reg-add", "reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f")
    if status != 0:
        raise ScenarioFailure(f"reg add {key} {name} failed:\n{output}")


def close_game_windows(run, windows):
    """Closes the test game windows still running as a user would, and kills
    any that has not ended 10 s later (or never showed its window). Tear-down:
    nothing here may stop the others from being closed."""
    for window in windows:
        if not window.process or window.process.poll() is not None:
            continue
        try:
            if window.hwnd:
                run.helper("close", window.hwnd)
            window.process.wait(timeout=10 if window.hwnd else 0)
        except Exception:
            window.process.kill()
            window.process.wait()


def stop_everything(run, desktop):
    processes = [w.process for w in desktop.windows] + [desktop.program]
    if desktop.program and desktop.program.poll() is None and desktop.program_window:
        try:
            run.helper("close", desktop.program_window)
        except ScenarioFailure:
            pass
    for window in desktop.windows:
        if window.process and window.process.poll() is None and window.hwnd:
            try:
                run.helper("close", window.hwnd)
            except ScenarioFailure:
                pass
    limit = time.monotonic() + 10
    for process in processes:
        if process is None:
            continue
        try:
            process.wait(timeout=max(0.1, limit - time.monotonic()))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--work", required=True, help="folder for logs (emptied first)")
    parser.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    parser.add_argument("--deadline", type=float, default=180, help="seconds for the whole run")
    parser.add_argument("--only", action="append", default=[], help="run scenarios whose title has this text")
    parser.add_argument("--screenshots", help="folder for pictures of the screen with the window at each DPI")
    args = parser.parse_args()
    require_wine_session("scenarios", "run-e2e.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    run = Run(args)
    desktop = Desktop(run)
    results = []
    try:
        reset_settings(run)
        setup = None  # None: not tried; "": done; otherwise why it failed
        for title, scenario, needs_windows in SCENARIOS:
            if args.only and not any(text in title for text in args.only) and needs_windows:
                continue
            began = time.monotonic()
            try:
                if needs_windows and setup is None:
                    setup = "failed"
                    for window in desktop.windows:
                        window.start()
                    desktop.start_program()
                    setup = ""
                    run.say(f"   windows up: {', '.join(f'{w.name} {w.hwnd}' for w in desktop.windows)}; "
                            f"herdcaller {desktop.program_window}")
                if needs_windows and setup:
                    raise ScenarioFailure("not run: the windows or the program did not come up")
                scenario(run, desktop)
                results.append((title, None))
                run.say(f"PASS {title} ({time.monotonic() - began:.1f} s)")
            except ScenarioFailure as failure:
                results.append((title, str(failure)))
                run.say(f"FAIL {title} ({time.monotonic() - began:.1f} s)\n  {failure}")
                if time.monotonic() >= run.deadline:
                    break
    except Exception:
        traceback.print_exc()
        results.append(("the run itself", "crashed"))
    finally:
        stop_everything(run, desktop)

    if desktop.latencies:
        ordered = sorted(desktop.latencies)
        run.say(f"SendInput key-down to the minion's window: median {statistics.median(ordered):.1f} ms, max {ordered[-1]:.1f} ms "
                f"over {len(ordered)} keys")
    failed = [title for title, failure in results if failure]
    run.say(f"{len(results) - len(failed)} passed, {len(failed)} failed; logs in {args.work}")
    for title in failed:
        print(f"  FAILED: {title}")
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
