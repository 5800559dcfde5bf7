#!/usr/bin/env python3
"""Launching a team imported from a text file with the real herdcaller.exe under Wine.

A team file names four members whose program is e2e_test_game.exe, each with
its own arguments (window class, log file, a cascaded place). herdcaller.exe
starts with no team, window titles on and the bottom strip layout turned on
(both live in the settings store, not in a team file). The "Team" window is
opened with Ctrl+T, its Import button pressed with Alt+I, and in the file
dialog (Wine's own, as Windows' is for a real player) the file's full path is
typed on the keyboard and confirmed with Enter. "Launch team" is pressed with
its key, Alt+T.

  import    the team reaches the settings store, and no client starts until
            Launch team is pressed
  launch    each member's client starts with the arguments typed for it,
            gets its member's title ("1 Healer", ...) and lands in its
            layout place, one after another
  relaunch  member 2's client is closed; the member stays; Launch team
            starts only that member again, and the new client gets its
            title and takes the place back

Runs inside a Wine session that is already up (run-e2e.sh starts one when
needed).
"""

import os
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenarios import REGISTRY_KEY, TITLE, ScenarioFailure, reg_add, scenario_arguments, start_run  # noqa: E402

TEAMS_KEY = REGISTRY_KEY + r"\teams"
LAYOUT_KEY = REGISTRY_KEY + r"\windowLayout"
MEMBERS = ["Healer", "Tank", "Mage", "Rogue"]
TEAM_NAME = "Wine raid"
# The bottom strip of four windows on the 1280 x 1024 screen, slot 1 first
# (layout_scenarios.py spells out the same).
PLACES = [(0, 0, 1280, 768), (0, 768, 320, 1024), (320, 768, 640, 1024), (640, 768, 960, 1024)]
VK_CONTROL, VK_MENU = "0x11", "0x12"


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Team:
    def __init__(self, run):
        self.run = run
        self.program = None
        self.program_window = None
        self.team_window = None
        self.logs = [os.path.join(run.args.work, f"member {i + 1}.log") for i in range(len(MEMBERS))]
        self.team_file = os.path.join(run.args.work, "raid team.txt")

    def write_store(self):
        run = self.run
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
        for name, value in dict(enabled="true", layout="bottomStrip", monitor=1, removeBorders="false",
                                arrangeNewWindows="true").items():
            reg_add(run, LAYOUT_KEY, name, value)
        reg_add(run, TEAMS_KEY + r"\titles", "enabled", "true")

    def write_team_file(self):
        """The team as a player would save it from a text editor: CR LF line ends, a comment."""
        lines = ["# The raid, for the Wine run.", "", "[team]", f"name = {TEAM_NAME}"]
        for index, name in enumerate(MEMBERS):
            place = 300 + 40 * index
            # The log's folder has a space: the quotes must reach the client.
            lines += ["", "[member]", f"name = {name}", f"program = {windows_path(self.run.args.game)}",
                      f'arguments = GxWindowClass "{windows_path(self.logs[index])}" {place} {place} 440 330']
        lines += ["", "[layout]", "layout = bottomStrip", "monitor = 1"]
        with open(self.team_file, "w", encoding="utf-8", newline="") as file:
            file.write("\r\n".join(lines) + "\r\n")

    def stored_team_name(self):
        status, output = self.run.wine("reg-query", "reg", "query", TEAMS_KEY + r"\list\1", "/v", "name")
        return output.split("REG_SZ", 1)[1].strip() if status == 0 and "REG_SZ" in output else None

    def start_program(self):
        self.program = self.run.start_wine("herdcaller", self.run.args.herdcaller)
        self.program_window = self.run.helper("find", TITLE, 30).split()[1]

    def open_team_window(self):
        self.run.helper("foreground", self.program_window, "sleep", 200, "down", VK_CONTROL, "key", "T", "up",
                        VK_CONTROL)
        self.team_window = self.run.helper("find", "Team", 10).split()[1]

    def import_team_file(self):
        """Import... (Alt+I), then the file's path typed into the dialog's file name field, and Enter."""
        run = self.run
        run.helper("foreground", self.team_window, "sleep", 200, "down", VK_MENU, "key", "I", "up", VK_MENU)
        dialog = run.helper("find", "Import team", 15).split()[1]
        run.helper("foreground", dialog)
        # With no window manager X gives the keys to the window under the
        # pointer; inside the dialog they go to its focused control, the file
        # name field.
        left, top, right, bottom = self.rect(dialog)
        run.xdotool("mousemove", (left + right) // 2, (top + bottom) // 2)
        run.xdotool("type", "--delay", "20", windows_path(self.team_file))
        run.xdotool("key", "Return")
        gone = dialog.lower() + " "
        run.wait_for(lambda: gone not in run.helper("windows").lower(), "the file dialog to close", timeout=15)

    def launch_team(self):
        self.run.helper("foreground", self.team_window, "sleep", 200, "down", VK_MENU, "key", "T", "up", VK_MENU)

    def client(self, number, timeout=30):
        """The window titled with the member's number and name."""
        return self.run.helper("find", f"{number} {MEMBERS[number - 1]}", timeout).split()[1]

    def rect(self, window):
        return tuple(int(v) for v in self.run.helper("rect", window).split()[1:5])

    def wait_for_places(self, windows, what, timeout=15.0):
        seen = []

        def arranged():
            seen[:] = [self.rect(w) for w in windows]
            return seen == PLACES

        try:
            self.run.wait_for(arranged, what, timeout=timeout)
        except ScenarioFailure:
            raise ScenarioFailure(f"{what}: the clients stand at\n    actual   {seen}\n    expected {PLACES}")

    def ready_window(self, index):
        """The hwnd the client wrote into its log once its window was up."""
        try:
            with open(self.logs[index], errors="replace") as log:
                for line in log:
                    if line.startswith("READY"):
                        return line.split("hwnd=")[1].split()[0]
        except FileNotFoundError:
            pass
        return None


def launch_and_relaunch(run, team):
    team.write_store()
    team.write_team_file()
    team.start_program()
    team.open_team_window()
    team.import_team_file()
    run.wait_for(lambda: team.stored_team_name() == TEAM_NAME, f"the imported team {TEAM_NAME!r} in the settings store",
                 timeout=10)
    # Importing starts nothing: a client launched now would show within a
    # second, so two quiet seconds tell.
    time.sleep(2)
    started = [line for line in run.helper("windows").splitlines() if 'class="GxWindowClass"' in line]
    logs = [log for log in team.logs if os.path.exists(log)]
    if started or logs:
        raise ScenarioFailure(f"the import alone started clients:\n    windows {started}\n    logs {logs}")
    run.say("   imported, nothing started")
    team.launch_team()
    # The clients start five seconds apart (the window's default delay).
    clients = [team.client(number) for number in range(1, len(MEMBERS) + 1)]
    for index, window in enumerate(clients):
        ready = team.ready_window(index)
        if ready is None or int(ready, 16) != int(window, 16):
            raise ScenarioFailure(f"member {index + 1}: the window titled for it is {window}, but the client "
                                  f"started with that member's log file shows {ready}")
    team.wait_for_places(clients, "the launched team")
    run.say("   launched: " + ", ".join(f"{n} {w}" for n, w in zip(MEMBERS, clients)))

    run.helper("close", clients[1])
    gone = clients[1].lower() + " "
    run.wait_for(lambda: gone not in run.helper("windows").lower(), "the tank's client to close", timeout=10)
    os.remove(team.logs[1])
    time.sleep(1)  # a tick of herdcaller.exe sees the member not running
    team.launch_team()
    again = team.client(2)
    if team.ready_window(1) is None or int(team.ready_window(1), 16) != int(again, 16):
        raise ScenarioFailure(f"the relaunched tank's window {again} is not the client started for the tank")
    clients[1] = again
    team.wait_for_places(clients, "the team with the tank launched again")
    for index in (0, 2, 3):
        with open(team.logs[index], errors="replace") as log:
            if sum(1 for line in log if line.startswith("READY")) != 1:
                raise ScenarioFailure(f"member {index + 1} was started again although it ran")


def stop_everything(run, team):
    if team.program and team.program.poll() is None and team.program_window:
        try:
            run.helper("close", team.program_window)
            team.program.wait(timeout=15)
        except (ScenarioFailure, subprocess.TimeoutExpired):
            team.program.kill()
    # The launched clients are no child of ours: end them by their windows.
    try:
        for line in run.helper("windows").splitlines():
            if 'class="GxWindowClass"' in line:
                run.helper("close", line.split()[0])
    except ScenarioFailure:
        pass


def main():
    args = scenario_arguments(__doc__.splitlines()[0], deadline=180).parse_args()
    run = start_run(args, "team launch scenarios")
    team = Team(run)
    failed = False
    try:
        began = time.monotonic()
        launch_and_relaunch(run, team)
        run.say(f"PASS launch and relaunch ({time.monotonic() - began:.1f} s)")
    except ScenarioFailure as failure:
        failed = True
        run.say(f"FAIL launch and relaunch\n  {failure}")
    except Exception:
        traceback.print_exc()
        failed = True
    finally:
        stop_everything(run, team)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
