#!/usr/bin/env python3
"""Window layout scenarios for the real herdcaller.exe under Wine.

Four test game windows (e2e_test_game.exe: three "GxWindowClass", one
"GxWindowClassD3d") stand cascaded in the middle of the screen. All four are
of the classes that make a window a main, so whichever the slot order puts
in front, a swap key typed there would be broadcast if it were not taken. herdcaller.exe is started with the layout choices written into its
settings group beforehand, as the "Window layout" window would leave them;
every window rectangle is read back from another process (the input helper's
GetWindowRect) and compared with the places these scenarios spell out for the
1280 x 1024 screen of the session.

  off      never turned on: no window moves, nothing is written to the store
  layouts  the bottom strip, the right strip, the grid and saved places
  swap     a swap key typed into the main brings slot 3's window to the front
           and into the main place, is never posted to a window, and keys
           typed next are broadcast from the new main
  frames   borders taken off, and put back exactly when herdcaller.exe closes

Runs inside a Wine session that is already up (run-e2e.sh starts one when
needed). With --screenshots DIR it also saves a picture of the screen after
each layout (docs/layouts.md).
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenarios import (KEYSTROKES, REGISTRY_KEY, TITLE, WM_KEYDOWN, WM_KEYUP, GameWindow,  # noqa: E402
                       Run, ScenarioFailure, describe, require_wine_session)

LAYOUT_KEY = REGISTRY_KEY + r"\windowLayout"
SCREEN = (0, 0, 1280, 1024)  # tools/wine-session.sh starts Xvfb at 1280x1024, no taskbar

VK_LCONTROL, VK_F3 = 0xA2, 0x72
WS_CAPTION, WS_THICKFRAME = 0x00C00000, 0x00040000

# The places of four windows on the whole 1280 x 1024 screen, slot 1 first.
PLACES = {
    "bottomStrip": [(0, 0, 1280, 768), (0, 768, 320, 1024), (320, 768, 640, 1024), (640, 768, 960, 1024)],
    "rightStrip": [(0, 0, 960, 1024), (960, 0, 1280, 256), (960, 256, 1280, 512), (960, 512, 1280, 768)],
    "grid": [(0, 0, 640, 512), (640, 0, 1280, 512), (0, 512, 640, 1024), (640, 512, 1280, 1024)],
    "saved": [(100, 40, 740, 520), (760, 40, 1180, 340), (760, 360, 1180, 660), (100, 540, 520, 840)],
}


# The pictures' file names (docs/layouts.md shows them).
PICTURE_NAMES = {"bottomStrip": "bottom-strip", "rightStrip": "right-strip", "grid": "grid", "saved": "saved"}


def hwnd_value(window):
    return int(window.hwnd, 16)


class ColouredGameWindow(GameWindow):
    """A test game window filled with a colour of its own, so pictures of a
    layout show each window apart even without borders."""

    def __init__(self, run, name, window_class, x, y, width, height, colour):
        super().__init__(run, name, window_class, x, y, width, height)
        self.colour = colour

    def start(self):
        x, y, width, height = self.rect
        self.process = self.run.start_wine(self.name, self.run.args.game, self.window_class, "Z:" + self.log,
                                           x, y, width, height, self.colour)

        def ready():
            if self.process.poll() is not None:
                raise ScenarioFailure(f"{self.name} window program ended with {self.process.returncode}")
            return any(line.startswith("READY") for line in self.lines())

        self.run.wait_for(ready, f"the {self.name} window", timeout=30)
        self.hwnd = next(line for line in self.lines() if line.startswith("READY")).split("hwnd=")[1]


class LayoutDesktop:
    def __init__(self, run):
        self.run = run
        self.windows = [
            ColouredGameWindow(run, "main", "GxWindowClass", 300, 200, 440, 330, "F4D6A0"),
            ColouredGameWindow(run, "d3d", "GxWindowClassD3d", 340, 240, 440, 330, "B8D8F0"),
            ColouredGameWindow(run, "third", "GxWindowClass", 380, 280, 440, 330, "C8E6B0"),
            ColouredGameWindow(run, "second", "GxWindowClass", 420, 320, 440, 330, "E6C3E6"),
        ]
        self.program = None
        self.program_window = None

    def rect(self, window):
        # "rect <left> <top> <right> <bottom> client ...": the frame first.
        output = self.run.helper("rect", window.hwnd)
        return tuple(int(v) for v in output.split()[1:5])

    def rects(self, windows):
        return [self.rect(w) for w in windows]

    def style(self, window):
        return int(self.run.helper("style", window.hwnd).split()[2], 16)

    def foreground(self):
        return self.run.helper("which-foreground").split()[1]

    def by_handle(self):
        """The slot order: the game window in front first, then ascending by
        handle. The lowest handle is put in front before each start, so the
        order is the same whether or not herdcaller.exe's own window takes
        the foreground as it opens."""
        return sorted(self.windows, key=hwnd_value)

    def write_choices(self, **values):
        self.run.wine("reg-delete", "reg", "delete", LAYOUT_KEY, "/f")
        for name, value in values.items():
            status, output = self.run.wine("reg-add", "reg", "add", LAYOUT_KEY, "/v", name, "/t", "REG_SZ",
                                           "/d", str(value), "/f")
            if status != 0:
                raise ScenarioFailure(f"reg add {name} failed:\n{output}")

    def layout_group_exists(self):
        status, _ = self.run.wine("reg-query", "reg", "query", LAYOUT_KEY)
        return status == 0

    def start_program(self):
        self.run.helper("foreground", self.by_handle()[0].hwnd)
        self.program = self.run.start_wine("herdcaller", self.run.args.herdcaller)
        self.program_window = self.run.helper("find", TITLE, 30).split()[1]

    def close_program(self):
        self.run.helper("close", self.program_window)
        try:
            status = self.program.wait(timeout=min(30, self.run.remaining()))
        except subprocess.TimeoutExpired:
            raise ScenarioFailure("herdcaller.exe did not end within 30 s of WM_CLOSE")
        self.program = None
        if status != 0:
            raise ScenarioFailure(f"herdcaller.exe ended with exit code {status}")

    def wait_for_places(self, windows, places, what, timeout=8.0):
        seen = []

        def arranged():
            seen[:] = self.rects(windows)
            return seen == places

        try:
            self.run.wait_for(arranged, what, timeout=timeout)
        except ScenarioFailure:
            raise ScenarioFailure(f"{what}: the windows {[w.name for w in windows]} stand at\n"
                                  f"    actual   {seen}\n    expected {places}")

    def picture_of_layout_window(self):
        """The "Window layout" window as it stands, opened with Ctrl+L."""
        folder = self.run.args.screenshots
        if not folder:
            return
        self.run.helper("restore", self.program_window, "foreground", self.program_window, "sleep", 300)
        # Typed as a player would: with no window manager, X gives the keys
        # to the window under the pointer.
        left, top, right, bottom = (int(v) for v in self.run.helper("rect", self.program_window).split()[1:5])
        self.run.xdotool("mousemove", (left + right) // 2, top + 60)
        self.run.xdotool("key", "ctrl+l")
        dialog = self.run.helper("find", "Window layout", 10).split()[1]
        self.run.helper("sleep", 500)
        left, top, right, bottom = (int(v) for v in self.run.helper("rect", dialog).split()[1:5])
        path = os.path.join(folder, "layout-window.png")
        subprocess.run(["import", "-window", "root", "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                        path],
                       check=True, timeout=30, stdin=subprocess.DEVNULL)
        self.run.say(f"   picture: {path}")

    def screenshot(self, name):
        folder = self.run.args.screenshots
        if not folder:
            return
        # The program's own window would hide part of the layout: out of the way.
        self.run.helper("minimize", self.program_window, "sleep", 300)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"layout-{name}.png")
        subprocess.run(["import", "-window", "root", path], check=True, timeout=30, stdin=subprocess.DEVNULL)
        self.run.say(f"   picture: {path}")


def expect(what, actual, expected):
    if actual != expected:
        raise ScenarioFailure(f"{what}\n    expected {describe(expected) if isinstance(expected, list) else expected}\n"
                              f"    actual   {describe(actual) if isinstance(actual, list) else actual}")


# --- the scenarios -------------------------------------------------------------

def check_screen(run, d):
    output = run.helper("workarea").split()
    expect("the work area these places assume", tuple(int(v) for v in output[1:5]), SCREEN)


def off_until_turned_on(run, d):
    before = d.rects(d.windows)
    d.start_program()
    # Three looks of the layouts' 200 ms timer, were it running.
    run.helper("sleep", 700)
    expect("rectangles with layouts never turned on", d.rects(d.windows), before)
    d.close_program()
    if d.layout_group_exists():
        raise ScenarioFailure(f"{LAYOUT_KEY} was written although layouts were never turned on")


def apply_layout(run, d, layout, **extra):
    choices = dict(enabled="true", layout=layout, monitor=1, removeBorders="false", arrangeNewWindows="true")
    choices.update(extra)
    d.write_choices(**choices)
    d.start_program()
    d.wait_for_places(d.by_handle(), PLACES[layout], f"the {layout} layout")
    d.screenshot(PICTURE_NAMES[layout])
    d.close_program()


def layout_bottom_strip(run, d):
    apply_layout(run, d, "bottomStrip")


def layout_right_strip(run, d):
    apply_layout(run, d, "rightStrip")


def layout_grid(run, d):
    apply_layout(run, d, "grid")


def layout_saved(run, d):
    saved = ";".join(",".join(str(v) for v in place) for place in PLACES["saved"])
    apply_layout(run, d, "saved", savedPlaces=saved)


def swap_and_frames(run, d):
    styles_before = {w.name: d.style(w) for w in d.windows}
    for window in d.windows:
        if styles_before[window.name] & (WS_CAPTION | WS_THICKFRAME) != WS_CAPTION | WS_THICKFRAME:
            raise ScenarioFailure(f"{window.name} has no frame to begin with: style 0x{styles_before[window.name]:08x}")
    d.write_choices(enabled="true", layout="bottomStrip", monitor=1, removeBorders="true", arrangeNewWindows="true",
                    swapKey3="control F3")
    d.start_program()
    slots = d.by_handle()
    places = PLACES["bottomStrip"]
    d.wait_for_places(slots, places, "the bottom strip without borders")
    for window in d.windows:
        if d.style(window) & (WS_CAPTION | WS_THICKFRAME):
            raise ScenarioFailure(f"{window.name} still has its frame: style 0x{d.style(window):08x}")
    d.screenshot("bottom-strip-borderless")

    # control F3 typed into the main (slot 1).
    main, incoming = slots[0], slots[2]
    run.helper("foreground", main.hwnd)
    for window in d.windows:
        window.mark()
    run.helper("down", hex(VK_LCONTROL), "key", hex(VK_F3), "up", hex(VK_LCONTROL))
    run.wait_for(lambda: d.foreground() == incoming.hwnd, f"{incoming.name} (slot 3) in front", timeout=5)
    swapped = [incoming, slots[1], main, slots[3]]
    d.wait_for_places(swapped, places, "the windows after the swap")
    # Broadcasting goes from the new main: 7 typed now reaches the three
    # others, the old main among them, as posts; the new main only as typed.
    run.helper("key", "7")
    minions = [w for w in d.windows if w is not incoming]
    run.wait_for(lambda: all(any(m.msg == WM_KEYUP and m.wp == 0x37 and m.posted for m in w.messages())
                             for w in minions), "7 posted to the three minions", timeout=5)
    time.sleep(0.3)
    for window in d.windows:
        posted = [(m.msg, m.wp) for m in window.messages() if m.msg in KEYSTROKES and m.posted]
        if any(wp == VK_F3 for _, wp in posted):
            raise ScenarioFailure(f"{window.name} was posted the swap key: {describe(posted)}")
        sevens = [msg for msg, wp in posted if wp == 0x37]
        expect(f"{window.name}: posted 7s", sevens, [] if window is incoming else [WM_KEYDOWN, WM_KEYUP])
    typed_sevens = [m.msg for m in incoming.messages() if m.wp == 0x37 and not m.posted and m.msg in KEYSTROKES]
    expect("the new main: typed 7", typed_sevens, [WM_KEYDOWN, WM_KEYUP])

    d.picture_of_layout_window()
    d.close_program()
    expect("styles after herdcaller.exe closed", {w.name: d.style(w) for w in d.windows}, styles_before)
    expect("rectangles after herdcaller.exe closed", d.rects(swapped), places)


SCENARIOS = [
    ("the screen is the 1280 x 1024 these places assume", check_screen),
    ("off: never turned on, no window moves and nothing is stored", off_until_turned_on),
    ("layouts: the main large, the others along the bottom", layout_bottom_strip),
    ("layouts: the main large, the others along the right", layout_right_strip),
    ("layouts: an even grid", layout_grid),
    ("layouts: the player's saved places", layout_saved),
    ("swap and frames: control F3 swaps, is never posted, broadcasting follows; frames back at close",
     swap_and_frames),
]


def stop_everything(run, d):
    if d.program and d.program.poll() is None and d.program_window:
        try:
            run.helper("close", d.program_window)
        except ScenarioFailure:
            pass
    for window in d.windows:
        if window.process and window.process.poll() is None and window.hwnd:
            try:
                run.helper("close", window.hwnd)
            except ScenarioFailure:
                pass
    limit = time.monotonic() + 10
    for process in [w.process for w in d.windows] + [d.program]:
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
    parser.add_argument("--deadline", type=float, default=180, help="seconds for the whole run")
    parser.add_argument("--screenshots", default="", help="save a picture of the screen after each layout here")
    parser.add_argument("--only", action="append", default=[], help="run scenarios whose title has this text")
    args = parser.parse_args()
    require_wine_session("layout scenarios", "run-e2e.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    run = Run(args)
    desktop = LayoutDesktop(run)
    results = []
    try:
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
        for window in desktop.windows:
            window.start()
        run.say(f"   windows up: {', '.join(f'{w.name} {w.hwnd}' for w in desktop.windows)}")
        for title, scenario in SCENARIOS:
            if args.only and not any(text in title for text in args.only) and scenario is not check_screen:
                continue
            began = time.monotonic()
            try:
                scenario(run, desktop)
                results.append((title, None))
                run.say(f"PASS {title} ({time.monotonic() - began:.1f} s)")
            except ScenarioFailure as failure:
                results.append((title, str(failure)))
                run.say(f"FAIL {title} ({time.monotonic() - began:.1f} s)\n  {failure}")
                if desktop.program and desktop.program.poll() is None:
                    try:
                        desktop.close_program()
                    except ScenarioFailure:
                        pass
                if time.monotonic() >= run.deadline:
                    break
    except Exception:
        traceback.print_exc()
        results.append(("the run itself", "crashed"))
    finally:
        stop_everything(run, desktop)

    failed = [title for title, failure in results if failure]
    run.say(f"{len(results) - len(failed)} passed, {len(failed)} failed; logs in {args.work}")
    for title in failed:
        print(f"  FAILED: {title}")
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
