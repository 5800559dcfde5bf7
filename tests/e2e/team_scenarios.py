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

import os
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenarios import (REGISTRY_KEY, GameWindow, WindowGroup, broadcast, close_game_windows,  # noqa: E402
                       expect_in, reg_add, report, run_scenarios, scenario_arguments, start_program, start_run,
                       stop_program, typed)

TEAMS_KEY = REGISTRY_KEY + r"\teams"
OTHER_GAME_CLASS = "HerdcallerOtherGame"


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


class Session(WindowGroup):
    def __init__(self, run):
        self.run = run
        self.main = GameWindow(run, "main", "GxWindowClass", 830, 20, 440, 300)
        self.game = GameWindow(run, "othergame", OTHER_GAME_CLASS, 830, 340, 215, 220)
        self.other = GameWindow(run, "notagame", "GxWindowClassD3d11", 830, 580, 440, 220)
        self.windows = [self.main, self.game, self.other]
        self.program = None
        self.program_window = None

    def start_program(self, first_minion):
        self.program, self.program_window = start_program(self.run, self.main, [first_minion])
        self.settle()

    def stop_program(self):
        stop_program(self.run, self.program, self.program_window)
        self.program = None

    def expect(self, window, what, actual, expected):
        expect_in(window, what, actual, expected)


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
    args = scenario_arguments(__doc__.splitlines()[0], deadline=150).parse_args()
    run = start_run(args, "team_scenarios")
    session = Session(run)
    results = []
    try:
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
        write_team(run)
        for window in session.windows:
            window.start()
        session.start_program(session.game)
        run_scenarios(run, SCENARIOS, session, results)
    except Exception:
        traceback.print_exc()
        results.append(("the run itself", "crashed"))
    finally:
        session.stop_program()
        close_game_windows(run, session.windows)
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
    return report(run, results)


if __name__ == "__main__":
    sys.exit(main())
