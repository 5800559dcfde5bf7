#!/usr/bin/env python3
"""Key-map scenarios for the real herdcaller.exe under Wine.

Four test game windows ("GxWindowClass"), each with the title a player's
client would have, are the four members of a team written into the settings
beforehand as the Team window and the Key maps window would leave it; member 1
is the player's main. The team's key maps:

    F1 -> 2 as 1
    F5 -> each of 2, 3, 4
    F9 -> focus 3
    shift F1 -> 3

  remap        F1 typed in the main reaches member 2 as the key 1, and no one
               else; the main gets its own F1
  round robin  F5 typed six times reaches members 2, 3, 4, 2, 3, 4 in turn,
               each key-down with its key-up in the same window
  focus        F9 brings member 3 to the front, and a key typed then is
               broadcast from it to the three others
  modifier     shift+F1 typed in the main reaches member 3 as F1 and member 2
               gets no 1: the hook's own count of the shift key's events
               decides which line takes the key; after the shift key's
               release F1 goes to member 2 as 1 again

Runs inside a Wine session that is already up (run-e2e.sh starts one when
needed).
"""

import os
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenarios import (REGISTRY_KEY, WM_KEYDOWN, WM_KEYUP, GameWindow, ScenarioFailure, WindowGroup,  # noqa: E402
                       close_game_windows, expect_in, reg_add, report, run_scenarios, scenario_arguments,
                       start_program, start_run, stop_program, typed)

TEAMS_KEY = REGISTRY_KEY + r"\teams"
VK_F1, VK_F5, VK_F9, VK_LSHIFT = 0x70, 0x74, 0x78, 0xA0
KEY_MAPS = "F1 -> 2 as 1\nF5 -> each of 2, 3, 4\nF9 -> focus 3\nshift F1 -> 3\n"
MEMBERS = ["Main", "Healer", "Tank", "Mage"]


def client_title(name):
    return f"Client of {name}"


def write_team(run):
    """The team as QSettings keeps it on Windows: arrays are subkeys 1, 2, ...
    with a "size" value beside them; a line feed in a string is stored as
    is, so the key maps go in through a .reg file."""
    team = TEAMS_KEY + r"\list\1"
    reg_add(run, TEAMS_KEY + r"\list", "size", 1, "REG_DWORD")
    reg_add(run, TEAMS_KEY, "current", 0, "REG_DWORD")
    reg_add(run, team, "name", "Wine")
    reg_add(run, team + r"\members", "size", len(MEMBERS), "REG_DWORD")
    for number, name in enumerate(MEMBERS, start=1):
        reg_add(run, team + rf"\members\{number}", "name", name)
        reg_add(run, team + rf"\members\{number}", "title", client_title(name))
    reg_file = os.path.join(run.work, "keymaps.reg")
    # REG_MULTI_SZ would be read back as a list; a plain string with line
    # feeds is what QSettings writes for one value of several lines.
    with open(reg_file, "w", encoding="utf-16", newline="\r\n") as out:
        out.write("Windows Registry Editor Version 5.00\n\n")
        out.write(f"[{team.replace('HKCU', 'HKEY_CURRENT_USER')}]\n")
        out.write(f'"keyMaps"={regedit_string(KEY_MAPS)}\n')
    status, output = run.wine("regedit", "regedit", "/s", "Z:" + reg_file)
    if status != 0:
        raise ScenarioFailure(f"regedit failed:\n{output}")


def regedit_string(text):
    """A REG_SZ holding line feeds, as regedit reads it: hex(1), UTF-16LE
    with its terminating zero."""
    data = (text + "\0").encode("utf-16-le")
    return "hex(1):" + ",".join(f"{byte:02x}" for byte in data)


class Team(WindowGroup):
    def __init__(self, run):
        self.run = run
        places = [(830, 20, 440, 300), (830, 340, 215, 220), (1055, 340, 215, 220), (830, 580, 215, 220)]
        self.members = [GameWindow(run, name.lower(), "GxWindowClass", *place)
                        for name, place in zip(MEMBERS, places)]
        self.windows = self.members
        self.program = None
        self.program_window = None

    def member(self, number):
        return self.members[number - 1]

    def start(self):
        for window, name in zip(self.members, MEMBERS):
            window.start()
            self.run.helper("title", window.hwnd, client_title(name))

    def start_program(self):
        """Up once a key typed in the main reaches member 2: the hooks are in
        place and the team knows its members."""
        self.program, self.program_window = start_program(self.run, self.member(1), [self.member(2)])
        self.settle()

    def stop_program(self):
        stop_program(self.run, self.program, self.program_window)
        self.program = None

    def expect(self, window, what, actual, expected):
        expect_in(window, what, actual, expected)


def keys_only(posted):
    return [(message, key) for message, key, _ in posted]


def remap(run, t):
    t.mark()
    run.helper("foreground", t.member(1).hwnd, "key", hex(VK_F1))
    run.wait_for(lambda: len(t.member(2).posted_keys()) >= 2, "1 posted to member 2")
    t.settle()
    t.expect(t.member(2), "posted keystrokes", keys_only(t.member(2).posted_keys()), typed([ord("1")]))
    for number in (1, 3, 4):
        t.expect(t.member(number), "posted keystrokes", t.member(number).posted_keys(), [])
    t.expect(t.member(1), "typed keystrokes", t.member(1).typed_keys(), typed([VK_F1]))


def round_robin(run, t):
    t.mark()
    minions = [t.member(n) for n in (2, 3, 4)]
    run.helper("foreground", t.member(1).hwnd, "key", *[hex(VK_F5)] * 6)
    t.wait_posted(minions, 4, "F5 twice in each minion")
    for minion in minions:
        t.expect(minion, "posted keystrokes", keys_only(minion.posted_keys()), typed([VK_F5, VK_F5]))
    downs = sorted((m.time, minion.name) for minion in minions for m in minion.messages()
                   if m.msg == WM_KEYDOWN and m.posted)
    order = [name for _, name in downs]
    expected = [t.member(n).name for n in (2, 3, 4, 2, 3, 4)]
    if order != expected:
        raise ScenarioFailure(f"the presses went to {order}, expected {expected}")
    t.expect(t.member(1), "posted keystrokes", t.member(1).posted_keys(), [])


def focus(run, t):
    t.mark()
    run.helper("foreground", t.member(1).hwnd, "key", hex(VK_F9))
    third = t.member(3).hwnd
    run.wait_for(lambda: run.helper("which-foreground").split()[1] == third, "member 3 in front")
    # No foreground command now: the key goes to whatever the focus key put
    # in front, and is broadcast from there.
    run.helper("key", "7")
    others = [t.member(n) for n in (1, 2, 4)]
    t.wait_posted(others, 2, "7 broadcast from member 3")

    # Member 1 got F9's press; when member 3 came forward before F9 was let
    # go, Windows gave the release to member 3, and member 1 is posted it.
    def owed_release(window, message, key):
        return window is t.member(1) and message == WM_KEYUP and key == VK_F9

    for window in others:
        posted = [(m, k) for m, k in keys_only(window.posted_keys()) if not owed_release(window, m, k)]
        t.expect(window, "posted keystrokes", posted, typed([ord("7")]))
    t.expect(t.member(3), "posted keystrokes", t.member(3).posted_keys(), [])
    t.expect(t.member(3), "typed keystrokes", t.member(3).typed_keys(), typed([ord("7")]))
    for window in t.members:
        if any(m.wp == VK_F9 and not owed_release(window, m.msg, m.wp) for m in window.messages() if m.posted):
            raise ScenarioFailure(f"{window.name} was posted the focus key")


def modifier(run, t):
    t.mark()
    run.helper("foreground", t.member(1).hwnd, "down", hex(VK_LSHIFT), "key", hex(VK_F1), "up", hex(VK_LSHIFT),
               "key", hex(VK_F1))
    run.wait_for(lambda: len([k for _, k, _ in t.member(2).posted_keys() if k == ord("1")]) >= 2,
                 "1 posted to member 2 after the shift key's release")
    t.settle()

    def without_shift(window):
        return [(message, key) for message, key, _ in window.posted_keys() if key not in (0x10, VK_LSHIFT)]

    t.expect(t.member(3), "posted keystrokes but shift", without_shift(t.member(3)), typed([VK_F1]))
    t.expect(t.member(2), "posted keystrokes but shift", without_shift(t.member(2)), typed([ord("1")]))
    t.expect(t.member(4), "posted keystrokes but shift", without_shift(t.member(4)), [])
    t.expect(t.member(1), "posted keystrokes", t.member(1).posted_keys(), [])


SCENARIOS = [
    ("remap: F1 in the main reaches member 2 as 1, and no one else", remap),
    ("round robin: six presses reach three members twice each, in turn", round_robin),
    ("focus: F9 brings member 3 to the front and broadcasting goes from it", focus),
    ("modifier: shift+F1 in the main reaches member 3, F1 after shift's release member 2 as 1", modifier),
]


def main():
    args = scenario_arguments(__doc__.splitlines()[0], deadline=150).parse_args()
    run = start_run(args, "keymap_scenarios")
    team = Team(run)
    results = []
    try:
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
        write_team(run)
        team.start()
        team.start_program()
        run_scenarios(run, SCENARIOS, team, results)
    except Exception:
        traceback.print_exc()
        results.append(("the run itself", "crashed"))
    finally:
        team.stop_program()
        close_game_windows(run, team.windows)
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
    return report(run, results)


if __name__ == "__main__":
    sys.exit(main())
