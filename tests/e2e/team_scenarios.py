#!/usr/bin/env python3
"""Team scenarios for the real herdcaller.exe under Wine: a game added by its
window class.

Three test game windows (e2e_test_game.exe): "GxWindowClass", a class of
another game, "HerdcallerOtherGame", and "GxWindowClassD3d11", which only
begins like a game class. herdcaller.exe starts with a team written into its
settings group beforehand, as the team window would leave it, whose games are
"GxWindowClass" and "HerdcallerOtherGame", both "may lead".

  receives  a key typed in the GxWindowClass window is posted to the other
            game's window, and to nothing else
  leads     a key typed in the other game's window is posted to the
            GxWindowClass window: that window switches broadcasting on
  no team   without the team the other game's window is no game window:
            it receives nothing and leads nothing (the default games)

Runs inside a Wine session that is already up (run-e2e.sh starts one when
needed).
"""

import argparse
import os
import shutil
import subprocess
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenarios import (REGISTRY_KEY, TITLE, GameWindow, Run, ScenarioFailure, broadcast,  # noqa: E402
                       describe, require_wine_session, typed)

TEAMS_KEY = REGISTRY_KEY + r"\teams"
OTHER_GAME_CLASS = "HerdcallerOtherGame"


def reg_add(run, key, name, value, kind="REG_SZ"):
    status, output = run.wine("reg-add", "reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f")
    if status != 0:
        raise ScenarioFailure(f"reg add {key} {name} failed:\n{output}")


def write_team(run):
    """The team as QSettings keeps it on Windows: arrays are subkeys 1, 2, ...
    with a "size" value beside them."""
    team = TEAMS_KEY + r"\list\1"
    reg_add(run, TEAMS_KEY + r"\list", "size", 1, "REG_DWORD")
    reg_add(run, TEAMS_KEY, "current", 0, "REG_DWORD")
    reg_add(run, team, "name", "Wine")
    reg_add(run, team + r"\games", "size", 2, "REG_DWORD")
    for index, window_class in ((1, "GxWindowClass"), (2, OTHER_GAME_CLASS)):
        reg_add(run, team + rf"\games\{index}", "class", window_class)
        reg_add(run, team + rf"\games\{index}", "role", "may lead")


class Session:
    def __init__(self, run):
        self.run = run
        self.main = GameWindow(run, "main", "GxWindowClass", 830, 20, 440, 300)
        self.game = GameWindow(run, "othergame", OTHER_GAME_CLASS, 830, 340, 215, 220)
        self.other = GameWindow(run, "notagame", "GxWindowClassD3d11", 830, 580, 440, 220)
        self.windows = [self.main, self.game, self.other]
        self.program = None
        self.program_window = None

    def mark(self):
        for window in self.windows:
            window.mark()

    def settle(self):
        self.run.wait_until_still(lambda: [len(w.lines()) for w in self.windows], 0.3, timeout=10)

    def start_program(self, first_minion):
        """Starts herdcaller.exe and waits until a key typed in the main
        window reaches first_minion (the hooks are in place)."""
        self.program = self.run.start_wine("herdcaller", self.run.args.herdcaller)
        self.program_window = self.run.helper("find", TITLE, 30).split()[1]
        for attempt in range(10):
            self.mark()
            self.run.helper("foreground", self.main.hwnd, "key", "0")
            try:
                self.run.wait_for(lambda: len(first_minion.posted_keys()) >= 2, "the first broadcast", timeout=2)
                break
            except ScenarioFailure:
                if attempt == 9:
                    raise
        self.settle()

    def stop_program(self):
        if self.program and self.program.poll() is None and self.program_window:
            try:
                self.run.helper("close", self.program_window)
                self.program.wait(timeout=30)
            except (ScenarioFailure, subprocess.TimeoutExpired):
                self.program.kill()
                self.program.wait()
        self.program = None

    def expect(self, window, what, actual, expected):
        if actual != expected:
            raise ScenarioFailure(f"{window.name} ({window.window_class}): {what}\n"
                                  f"    expected {describe(expected)}\n"
                                  f"    actual   {describe(actual)}\n"
                                  f"    its log since the scenario began:\n{window.transcript()}")


def receives(run, s):
    s.mark()
    run.helper("foreground", s.main.hwnd, "key", "5")
    run.wait_for(lambda: len(s.game.posted_keys()) >= 2, "5 posted to the other game's window")
    s.settle()
    s.expect(s.game, "posted keystrokes", s.game.posted_keys(), broadcast([ord("5")]))
    s.expect(s.main, "posted keystrokes", s.main.posted_keys(), [])
    s.expect(s.main, "typed keystrokes", s.main.typed_keys(), typed([ord("5")]))
    s.expect(s.other, "posted keystrokes", s.other.posted_keys(), [])


def leads(run, s):
    s.mark()
    run.helper("foreground", s.game.hwnd, "key", "6")
    run.wait_for(lambda: len(s.main.posted_keys()) >= 2, "6 posted to the GxWindowClass window")
    s.settle()
    s.expect(s.main, "posted keystrokes", s.main.posted_keys(), broadcast([ord("6")]))
    s.expect(s.game, "posted keystrokes", s.game.posted_keys(), [])
    s.expect(s.game, "typed keystrokes", s.game.typed_keys(), typed([ord("6")]))
    s.expect(s.other, "posted keystrokes", s.other.posted_keys(), [])


def without_team(run, s):
    """The same windows with the default games: the other game's window is
    left alone. The last key, typed in the main window, closes the scenario:
    had the first been broadcast, it would have arrived before it."""
    s.stop_program()
    run.wine("reg-delete", "reg", "delete", TEAMS_KEY, "/f")
    extra = GameWindow(run, "d3d", "GxWindowClassD3d", 1055, 340, 215, 220)
    extra.start()
    s.windows.append(extra)
    s.start_program(extra)
    s.mark()
    run.helper("foreground", s.game.hwnd, "key", "7")
    run.helper("foreground", s.main.hwnd, "key", "8")
    run.wait_for(lambda: len(extra.posted_keys()) >= 2, "8 posted to the GxWindowClassD3d window")
    s.settle()
    s.expect(extra, "posted keystrokes", extra.posted_keys(), broadcast([ord("8")]))
    s.expect(s.main, "posted keystrokes", s.main.posted_keys(), [])
    s.expect(s.game, "posted keystrokes", s.game.posted_keys(), [])
    s.expect(s.game, "typed keystrokes", s.game.typed_keys(), typed([ord("7")]))


SCENARIOS = [
    ("receives: a game added by its class receives what the main broadcasts", receives),
    ("leads: a game added by its class, in front, broadcasts to the others", leads),
    ("no team: with the default games that class is no game window", without_team),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--work", required=True, help="folder for logs (emptied first)")
    parser.add_argument("--deadline", type=float, default=150, help="seconds for the whole run")
    args = parser.parse_args()
    require_wine_session("team_scenarios", "run-e2e.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    run = Run(args)
    session = Session(run)
    results = []
    try:
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
        write_team(run)
        for window in session.windows:
            window.start()
        session.start_program(session.game)
        for title, scenario in SCENARIOS:
            try:
                scenario(run, session)
                results.append((title, None))
                run.say(f"PASS {title}")
            except ScenarioFailure as failure:
                results.append((title, str(failure)))
                run.say(f"FAIL {title}\n  {failure}")
    except Exception:
        traceback.print_exc()
        results.append(("the run itself", "crashed"))
    finally:
        session.stop_program()
        for window in session.windows:
            if window.process and window.process.poll() is None and window.hwnd:
                try:
                    run.helper("close", window.hwnd)
                except ScenarioFailure:
                    pass
            if window.process:
                try:
                    window.process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    window.process.kill()
                    window.process.wait()
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")

    failed = [title for title, failure in results if failure]
    run.say(f"{len(results) - len(failed)} passed, {len(failed)} failed; logs in {args.work}")
    for title in failed:
        print(f"  FAILED: {title}")
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
