#!/usr/bin/env python3
"""The Windows installer under Wine, as a player would use it.

The installer is made from the herdcaller.exe just built (tools/make-installer.sh),
then run silently (/S), as the current user without administrator rights:

  install    the program, the player's guide and the other pages land in the
             user's own programs folder, with a Start-menu shortcut and an
             entry in the user's installed programs
  start      herdcaller.exe starts from there and shows its window; closed,
             it leaves its settings in the registry
  uninstall  the silent uninstaller removes the program, its folder, the
             shortcuts and the start-with-Windows value, and last the
             installed-programs entry; it keeps the player's settings and the
             Run key's other values

Runs inside a Wine session that is already up (run-e2e.sh starts one when
needed). A wine exit code of 0 proves nothing about an installer: every check
looks at the files and the registry.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenarios import REGISTRY_KEY, TITLE, VERSION, Run, ScenarioFailure, require_wine_session  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Herdcaller"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
INSTALLED_FILES = ["herdcaller.exe", "guide.html", "troubleshooting.html", "gaming.html", "LICENSE",
                   "THIRD-PARTY-NOTICES.md", "uninstall.exe"]
SHORTCUTS = ["Herdcaller.lnk", "Herdcaller guide.lnk"]


def unix_path(windows_path):
    """C:\\users\\... inside the session's prefix."""
    drive, rest = windows_path.split(":", 1)
    if drive.upper() != "C":
        raise ScenarioFailure(f"{windows_path} is not on drive C")
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *[p for p in rest.split("\\") if p])


def windows_folder(run, variable):
    status, output = run.wine(f"echo-{variable}", "cmd", "/c", "echo", f"%{variable}%")
    value = output.strip()
    if status != 0 or not value or "%" in value:
        raise ScenarioFailure(f"cmd could not tell %{variable}%: {output!r}")
    return value


def reg_query(run, key, value=None):
    """(exit code, output) of reg query for the key, or for one value of it."""
    command = ["reg", "query", key] + (["/v", value] if value else [])
    return run.wine("reg-query", *command)


def reg_add(run, key, value, data):
    status, output = run.wine("reg-add", "reg", "add", key, "/v", value, "/t", "REG_SZ", "/d", data, "/f")
    if status != 0:
        raise ScenarioFailure(f"reg add {key} {value} failed: {output.strip()}")


def expect(what, actual, expected):
    if actual != expected:
        raise ScenarioFailure(f"{what}: expected {expected!r}, got {actual!r}")


class Installation:
    def __init__(self, run):
        self.run = run
        local = windows_folder(run, "LOCALAPPDATA")
        roaming = windows_folder(run, "APPDATA")
        self.folder_windows = local + r"\Programs\Herdcaller"
        self.folder = unix_path(self.folder_windows)
        self.start_menu = unix_path(roaming + r"\Microsoft\Windows\Start Menu\Programs")

    def present_files(self):
        return [name for name in INSTALLED_FILES if os.path.isfile(os.path.join(self.folder, name))]

    def present_shortcuts(self):
        return [name for name in SHORTCUTS if os.path.isfile(os.path.join(self.start_menu, name))]

    def clean(self):
        """What an earlier run may have left."""
        shutil.rmtree(self.folder, ignore_errors=True)
        for name in SHORTCUTS:
            path = os.path.join(self.start_menu, name)
            if os.path.exists(path):
                os.remove(path)
        for key in (UNINSTALL_KEY, r"HKCU\Software\HerdCaller"):
            self.run.wine("reg-delete", "reg", "delete", key, "/f")
        for value in ("Herdcaller", "Herdcaller e2e neighbour"):
            self.run.wine("reg-delete", "reg", "delete", RUN_KEY, "/v", value, "/f")


def make_installer(run):
    run.say("making the installer")
    result = subprocess.run([os.path.join(REPO, "tools", "make-installer.sh"), run.args.herdcaller, run.work],
                            stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=min(150, run.remaining()))
    if result.returncode != 0:
        raise ScenarioFailure(f"make-installer.sh failed: {result.stderr.strip()[-2000:]}")
    installer = result.stdout.strip().splitlines()[-1]
    expect("the installer's name", os.path.basename(installer), f"herdcaller-{VERSION}-installer.exe")
    return installer


def install(run, place, installer):
    status, output = run.wine("install", installer, "/S", timeout=90)
    expect("the installer's exit code", status, 0)
    expect("the installed files", place.present_files(), INSTALLED_FILES)
    with open(os.path.join(REPO, "docs", "site", "guide.html"), "rb") as source, \
            open(os.path.join(place.folder, "guide.html"), "rb") as installed:
        if source.read() != installed.read():
            raise ScenarioFailure("the installed guide.html differs from docs/site/guide.html")
    expect("the Start-menu shortcuts", place.present_shortcuts(), SHORTCUTS)
    status, output = reg_query(run, UNINSTALL_KEY)
    expect("reg query of the uninstall entry", status, 0)
    for line in ("DisplayName    REG_SZ    Herdcaller",
                 f"DisplayVersion    REG_SZ    {VERSION}",
                 f'UninstallString    REG_SZ    "{place.folder_windows}\\uninstall.exe"'):
        if line not in output:
            raise ScenarioFailure(f"the uninstall entry lacks {line!r}:\n{output}")


def start_installed(run, place):
    program = run.start_wine("herdcaller", os.path.join(place.folder, "herdcaller.exe"))
    try:
        window = run.helper("find", TITLE, 30).split()[1]
        run.helper("close", window)
        status = program.wait(timeout=min(30, run.remaining()))
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    expect("herdcaller.exe's exit code", status, 0)
    status, output = reg_query(run, REGISTRY_KEY, "lastVersion")
    if status != 0 or VERSION not in output:
        raise ScenarioFailure(f"herdcaller.exe left no settings behind:\n{output}")


def uninstall(run, place):
    reg_add(run, RUN_KEY, "Herdcaller", f'"{place.folder_windows}\\herdcaller.exe"')
    reg_add(run, RUN_KEY, "Herdcaller e2e neighbour", "other.exe")
    # The uninstaller copies itself out of the folder and goes on from there:
    # wine returns at once. Its last step removes the uninstall entry.
    status, output = run.wine("uninstall", os.path.join(place.folder, "uninstall.exe"), "/S", timeout=60)
    expect("the uninstaller's exit code", status, 0)
    run.wait_for(lambda: reg_query(run, UNINSTALL_KEY)[0] != 0, "the uninstall entry to go", timeout=60)
    expect("the program's folder left", os.path.exists(place.folder), False)
    expect("the installed files left", place.present_files(), [])
    expect("the Start-menu shortcuts left", place.present_shortcuts(), [])
    expect("reg query of the Run value", reg_query(run, RUN_KEY, "Herdcaller")[0] != 0, True)
    status, output = reg_query(run, RUN_KEY, "Herdcaller e2e neighbour")
    expect("the Run key's other value", status == 0 and "other.exe" in output, True)
    status, output = reg_query(run, REGISTRY_KEY, "lastVersion")
    if status != 0 or VERSION not in output:
        raise ScenarioFailure(f"the uninstaller did not keep the settings:\n{output}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--work", required=True, help="folder for logs and the installer (emptied first)")
    parser.add_argument("--deadline", type=float, default=220, help="seconds for the whole run")
    args = parser.parse_args()
    require_wine_session("installer_scenarios", "run-e2e.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    run = Run(args)
    failure = None
    place = None
    try:
        place = Installation(run)
        place.clean()
        installer = make_installer(run)
        for title, step in (("install", lambda: install(run, place, installer)),
                            ("start", lambda: start_installed(run, place)),
                            ("uninstall", lambda: uninstall(run, place))):
            began = time.monotonic()
            step()
            run.say(f"PASS {title} ({time.monotonic() - began:.1f} s)")
    except ScenarioFailure as error:
        failure = str(error)
    except Exception:
        traceback.print_exc()
        failure = "the run itself crashed"
    finally:
        if place:
            place.clean()
    if failure:
        run.say(f"FAIL {failure}; logs in {args.work}")
        return 1
    run.say(f"the installer installs, starts and uninstalls; logs in {args.work}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
