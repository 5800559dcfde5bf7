#!/usr/bin/env python3
"""Several PCs under Wine: herdcaller.exe in three Wine prefixes, linked over 127.0.0.1.

Two Wine prefixes are two wineservers, which see neither each other's windows
nor each other's hooks: each prefix here stands for a PC. Each also gets an X
display of its own, so a window coming to the front on one never moves the
other's foreground, as on two real PCs.

  A  the session's prefix and display: the player's PC, a main game window
     and a local minion; paired with B and C
  B  two game windows and a window of another program; paired with A
  C  one game window; A has C's address, port and key, but C is paired with
     a PC nobody runs, not with A, so it must refuse A's connection

Each PC gets its key pair the way a player's does: herdcaller.exe starts
once with a paired PC in its settings group and makes and stores the pair
(the secret protected on the Windows side); its public key is read back with
`reg query`, and only then the real pairing is written, as the "Several PCs"
window would leave it, and the program started again. No key is fixed in
this script: every run makes new ones.

  keys      keys typed in A's main reach each game window of B once, in order
  click     a quick click's F12 arrives in B 500 ms after the button went up
  pause     while A is paused, nothing crosses, and B broadcasts nothing of
            its own either; after A resumes, B gets keys again and leads
            when the player types there
  crash     A's herdcaller.exe ends without a word while R is held: B's
            windows get the key-up when the link drops
  close     A's herdcaller.exe is closed while R is held: B's windows get
            the key-up once
  remove    in A's "Several PCs" window the player removes B while G is
            held: B's windows get the key-up within a second, while A's
            herdcaller.exe runs on
  member    a key map of A's team sends F2 to member 2 of B's team only:
            B's other game window, A's minion and C get nothing
  unpaired  C, which does not know A's key, received nothing all along

Runs inside a Wine session that is already up (run-e2e.sh starts one when
needed); the prefixes B and C are made, booted and removed by the run.
"""

import argparse
import concurrent.futures
import os
import secrets
import shutil
import socket
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenarios import (INJECTED, KEY_UP, REGISTRY_KEY, TITLE, VK_F12, VK_RETURN, WM_KEYDOWN, WM_KEYUP,  # noqa: E402
                       WM_LBUTTONUP, GameWindow, Run, ScenarioFailure, WindowGroup, broadcast, close_game_windows,
                       expect_in, key_tap, require_wine_session, typed)

LINK_KEY = REGISTRY_KEY + r"\link"
STORE_ROOT = r"HKEY_CURRENT_USER\Software\HerdCaller"
LINK_GROUP = STORE_ROOT + r"\OrganizationDefaults\link"
TEAMS_GROUP = STORE_ROOT + r"\OrganizationDefaults\teams"
# The key-up a PC posts for a key that arrived down when the link to the
# leading PC dropped: the transition bit, as the rules pass on a player's key-up.
RELEASED_AFTER_DROP = 0x80000000
VK_CONTROL, VK_MENU, VK_F2 = 0x11, 0x12, 0x71
# A PC removed in the window lets go of what it held from this PC within this.
RELEASE_AFTER_REMOVAL_MS = 1000

Z85_DIGITS = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#"


def z85(data):
    """ZeroMQ's Z85 text of bytes whose length is a multiple of 4."""
    text = ""
    for at in range(0, len(data), 4):
        value = int.from_bytes(data[at:at + 4], "big")
        text += "".join(Z85_DIGITS[value // 85 ** power % 85] for power in range(4, -1, -1))
    return text


def stranger_key():
    """The public key of a PC nobody runs: 32 random bytes, as Z85."""
    return z85(secrets.token_bytes(32))


def unused_ports(count):
    sockets = [socket.socket() for _ in range(count)]
    try:
        for one in sockets:
            one.bind(("127.0.0.1", 0))
        return [one.getsockname()[1] for one in sockets]
    finally:
        for one in sockets:
            one.close()


def listening(port):
    with socket.socket() as probe:
        probe.settimeout(1)
        return probe.connect_ex(("127.0.0.1", port)) == 0


def in_parallel(calls):
    """Runs the calls on threads of their own; raises the first failure."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(calls)) as pool:
        for future in [pool.submit(call) for call in calls]:
            future.result()


class PrefixRun(Run):
    """The run's calls into one prefix: its own log folder, the same deadline,
    and for B and C their own WINEPREFIX and DISPLAY."""

    def __init__(self, parent, name, env=None):
        self.args, self.started, self.deadline, self.calls = parent.args, parent.started, parent.deadline, 0
        self.work = os.path.join(parent.work, name)
        os.makedirs(self.work)
        self.env = env



# QSettings doubles a leading "@" in the registry ("@" starts its own
# encodings); a Z85 key begins with one once in 85 times.
def stored_text(text):
    return "@" + text if text.startswith("@") else text


def read_text(stored):
    return stored[1:] if stored.startswith("@@") else stored


class Pc:
    """One prefix: its game windows, its herdcaller.exe and its link settings."""

    def __init__(self, name, run, windows, others=()):
        self.name, self.run = name, run
        self.game_windows = list(windows)
        self.others = list(others)
        self.port = None
        self.public_key = None
        self.program = None
        self.program_window = None

    @property
    def windows(self):
        return self.game_windows + self.others

    def start_windows(self):
        # One at a time: windows of one prefix created at the same moment can
        # both believe they are active.
        for window in self.windows:
            window.start()

    def boot(self):
        """A fresh prefix on its own display: wineboot (8 to 10 s), and no
        window manager expected, as tools/wine-session.sh does it."""
        for name, command, limit in (("wineserver", ["wineserver", "-p"], 30),
                                     ("wineboot", ["wine", "wineboot", "--init"], 120)):
            out, err = self.run.wine_files(name)
            with open(out, "w") as out_file, open(err, "w") as err_file:
                try:
                    status = subprocess.run(command, env=self.run.env, stdin=subprocess.DEVNULL, stdout=out_file,
                                            stderr=err_file, timeout=min(limit, self.run.remaining())).returncode
                except subprocess.TimeoutExpired:
                    raise ScenarioFailure(f"{self.name}: {' '.join(command)} took longer than {limit} s")
            if status != 0:
                raise ScenarioFailure(f"{self.name}: {' '.join(command)} ended with {status}")
        status, output = self.run.wine("reg-managed", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                                       "/d", "N", "/f")
        if status != 0:
            raise ScenarioFailure(f"{self.name}: reg add Managed failed ({status}): {output.strip()}")

    def make_key_pair(self, spare_port):
        """herdcaller.exe starts once paired with a PC nobody runs: it makes
        its key pair and stores it; the public key is read back."""
        self.write_link_settings([(spare_port, stranger_key())], fresh=True)
        self.program = self.run.start_wine("herdcaller-first", self.run.args.herdcaller)
        self.program_window = self.run.helper("find", TITLE, 30).split()[1]
        status = self.close_program()
        if status != 0:
            raise ScenarioFailure(f"{self.name}: the first herdcaller.exe ended with {status}")
        self.public_key = self.read_public_key()

    def write_link_settings(self, paired, fresh):
        """The link group as the "Several PCs" window leaves it: this PC
        listens on 127.0.0.1 at its port, and pairs (port, public key) on
        127.0.0.1. fresh: the whole store emptied first."""
        lines = ["REGEDIT4", ""]
        if fresh:
            lines += [f"[-{STORE_ROOT}]", ""]
        lines += [f"[-{LINK_GROUP}\\pairedPcs]", "",
                  f"[{LINK_GROUP}]", '"listenAddress"="127.0.0.1"', f'"listenPort"="{self.port}"', "",
                  f"[{LINK_GROUP}\\pairedPcs]", f'"size"="{len(paired)}"', ""]
        for number, (port, key) in enumerate(paired, 1):
            lines += [f"[{LINK_GROUP}\\pairedPcs\\{number}]", '"address"="127.0.0.1"', f'"port"="{port}"',
                      f'"publicKey"="{stored_text(key)}"', ""]
        self.import_registry("link", lines)

    def write_team(self, members, key_maps=""):
        """One team as the Team window leaves it: its members recognised by
        their clients' titles, and a key map of one line."""
        team = TEAMS_GROUP + r"\list\1"
        lines = ["REGEDIT4", "", f"[-{TEAMS_GROUP}]", "", f"[{TEAMS_GROUP}]", '"current"=dword:00000000', "",
                 f"[{TEAMS_GROUP}\\list]", '"size"=dword:00000001', "",
                 f"[{team}]", f'"name"="{self.name}"', f'"keyMaps"="{key_maps}"', "",
                 f"[{team}\\members]", f'"size"=dword:{len(members):08x}', ""]
        for number, title in enumerate(members, 1):
            lines += [f"[{team}\\members\\{number}]", f'"name"="{self.name}{number}"', f'"title"="{title}"', ""]
        self.import_registry("team", lines)

    def import_registry(self, name, lines):
        """A REGEDIT4 file of these lines, imported with regedit."""
        path = os.path.join(self.run.work, f"{name}-{self.run.calls + 1:03d}.reg")
        with open(path, "w", newline="\r\n") as file:
            file.write("\n".join(lines) + "\n")
        status, output = self.run.wine("regedit", "regedit", "/S", "Z:" + path)
        if status != 0:
            raise ScenarioFailure(f"{self.name}: regedit {path} failed ({status}): {output.strip()}")

    def member_title(self, number):
        return f"Client {self.name}{number}"

    def read_public_key(self):
        status, output = self.run.wine("reg-query", "reg", "query", LINK_KEY, "/v", "publicKey")
        for line in output.splitlines():
            fields = line.split()
            if status == 0 and len(fields) == 3 and fields[:2] == ["publicKey", "REG_SZ"]:
                key = read_text(fields[2])
                if len(key) == 40:
                    return key
        raise ScenarioFailure(f"{self.name}: no public key stored under {LINK_KEY} ({status}):\n{output}")

    def start_program(self):
        self.program = self.run.start_wine("herdcaller", self.run.args.herdcaller)
        self.program_window = self.run.helper("find", TITLE, 30).split()[1]

    def close_program(self):
        """WM_CLOSE, as a player closes the window; returns the exit code."""
        self.run.helper("close", self.program_window)
        try:
            return self.program.wait(timeout=min(30, self.run.remaining()))
        except subprocess.TimeoutExpired:
            raise ScenarioFailure(f"{self.name}: herdcaller.exe did not end within 30 s of WM_CLOSE")

    def stop(self):
        """Whatever still runs here, at the end of the run."""
        if self.program and self.program.poll() is None:
            try:
                self.close_program()
            except ScenarioFailure:
                self.program.kill()
                self.program.wait()
        close_game_windows(self.run, self.windows)


class Network(WindowGroup):
    """The three PCs, their prefixes and displays."""

    def __init__(self, run):
        self.run = run
        self.displays = []  # (Xvfb process, its log file) of B's and C's displays
        self.a = self.b = self.c = None

    @property
    def pcs(self):
        return [pc for pc in (self.a, self.b, self.c) if pc]

    @property
    def own_prefixes(self):
        return [pc for pc in (self.b, self.c) if pc]

    @property
    def windows(self):
        return [w for pc in self.pcs for w in pc.windows]

    @staticmethod
    def game_windows(run, names):
        """Game windows down the right of the screen, clear of herdcaller.exe's
        own window, which Qt centres; the classes alternate."""
        classes = ["GxWindowClass", "GxWindowClassD3d"]
        return [GameWindow(run, name, classes[i % 2], 830, 20 + 250 * i, 440, 230) for i, name in enumerate(names)]

    def pc_in_session(self, name, minions=1):
        """A: the session's prefix and display; its main is game_windows[0]."""
        run = PrefixRun(self.run, name)
        return Pc(name, run, self.game_windows(run, [f"{name}-main"] + [f"{name}-minion{i + 1}" for i in range(minions)]))

    def pc_in_own_prefix(self, name, games=2, others=0):
        display = self.start_display(name)
        prefix = os.path.join(self.run.work, f"prefix-{name}")
        os.makedirs(prefix)
        run = PrefixRun(self.run, name, dict(os.environ, WINEPREFIX=prefix, DISPLAY=display))
        windows = self.game_windows(run, [f"{name}-game{i + 1}" for i in range(games)])
        # A class that only begins like a game class: another program's window.
        other = [GameWindow(run, f"{name}-other{i + 1}", "GxWindowClassD3d11", 830, 20 + 250 * (games + i), 440, 230)
                 for i in range(others)]
        return Pc(name, run, windows, other)

    def start_display(self, name):
        path = os.path.join(self.run.work, f"display-{name}.txt")
        log = open(os.path.join(self.run.work, f"xvfb-{name}.log"), "w")
        with open(path, "w") as number:
            process = subprocess.Popen(["Xvfb", "-displayfd", str(number.fileno()), "-screen", "0", "1280x1024x24",
                                        "-nolisten", "tcp"], pass_fds=(number.fileno(),), stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=log)
        self.displays.append((process, log))

        def written():
            with open(path) as file:
                return file.read().endswith("\n")
        self.run.wait_for(written, f"the X display of {name}", timeout=15)
        with open(path) as file:
            return ":" + file.read().strip()

    def pair(self):
        """A with B and C; B with A; C with a PC nobody runs, at A's address."""
        a, b, c = self.a, self.b, self.c
        a.write_link_settings([(b.port, b.public_key), (c.port, c.public_key)], fresh=False)
        b.write_link_settings([(a.port, a.public_key)], fresh=False)
        c.write_link_settings([(a.port, stranger_key())], fresh=False)
        # B's game windows are its team's members 1 and 2; A's team maps F2
        # to B's member 2 (B named by address and port, as all three PCs
        # share 127.0.0.1 here).
        b.write_team([b.member_title(n) for n in (1, 2)])
        a.write_team([], key_maps=f"F2 -> 2 on 127.0.0.1:{b.port}")

    def lay_out(self):
        self.a = self.pc_in_session("a")
        self.b = self.pc_in_own_prefix("b", others=1)
        self.c = self.pc_in_own_prefix("c", games=1)

    def start(self):
        """Each PC on a thread of its own where the PCs do not depend on each
        other (Wine work is mostly waiting; within a prefix, one step at a time)."""
        self.lay_out()
        for pc, port in zip(self.pcs, unused_ports(len(self.pcs))):
            pc.port = port
        spare_port = unused_ports(1)[0]

        def make_key_pair(pc):
            if pc.run.env:
                pc.boot()
            pc.make_key_pair(spare_port)

        in_parallel([lambda pc=pc: make_key_pair(pc) for pc in self.pcs])
        keys = [pc.public_key for pc in self.pcs]
        if len(set(keys)) != len(keys):
            raise ScenarioFailure(f"two prefixes stored the same public key: {keys}")
        self.run.say(f"   public keys: {', '.join(f'{pc.name} {pc.public_key}' for pc in self.pcs)}")
        self.pair()

        def bring_up(pc):
            pc.start_windows()
            if pc is self.b:
                for number, window in enumerate(pc.game_windows, 1):
                    pc.run.helper("title", window.hwnd, pc.member_title(number))
            if pc is not self.a:
                pc.start_program()

        in_parallel([lambda pc=pc: bring_up(pc) for pc in self.pcs])
        self.start_leading_program()
        self.run.say("   up: " + "; ".join(f"{pc.name} port {pc.port}: " + ", ".join(f"{w.name} {w.hwnd}" for w in pc.windows)
                                             for pc in self.pcs))

    def start_leading_program(self):
        """A's herdcaller.exe; up once a key typed in A's main reaches A's
        minion and B's windows (the hooks are in and the link is connected)."""
        self.a.start_program()
        receivers = self.a.game_windows[1:] + self.b.game_windows
        for attempt in range(15):
            self.mark()
            self.a.run.helper("foreground", self.a.game_windows[0].hwnd, "key", "0")
            try:
                self.run.wait_for(lambda: all(len(w.posted_keys()) >= 2 for w in receivers),
                                  "the first key from A in A's minion and B's windows", timeout=2)
                break
            except ScenarioFailure:
                if attempt == 14:
                    raise
        self.settle()

    def stop(self):
        # wineserver -k below ends whatever still runs in B and C.
        if self.a:
            self.a.stop()
        for pc in self.own_prefixes:
            subprocess.run(["wineserver", "-k"], env=pc.run.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
            subprocess.run(["wineserver", "-w"], env=pc.run.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
        for process, log in self.displays:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            log.close()
        for pc in self.own_prefixes:
            shutil.rmtree(pc.run.env["WINEPREFIX"], ignore_errors=True)
        # The session's prefix goes on to other tests with an empty store.
        self.run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")


expect = expect_in


def expect_no_input(windows):
    for window in windows:
        expect(window, "keyboard or mouse messages", [m.line for m in window.input_messages()], [])


# --- the scenarios -------------------------------------------------------------

def keys_reach_b(run, net):
    a_main, a_minion = net.a.game_windows
    text = "1ER2S3X4Z5"
    keys = [ord(c) for c in text]
    net.mark()
    net.a.run.helper("foreground", a_main.hwnd, "move", *a_main.centre, "key", *text)
    net.wait_posted([a_minion] + net.b.game_windows, 2 * len(keys), "the typed keys")
    for window in [a_minion] + net.b.game_windows:
        expect(window, "posted keystrokes", window.posted_keys(), broadcast(keys, INJECTED))
    expect(a_main, "posted keystrokes (no copy for the window in front)", a_main.posted_keys(), [])
    expect(a_main, "typed keystrokes", a_main.typed_keys(), typed(keys))
    expect_no_input(net.b.others + net.c.windows)


def click_f12_reaches_b(run, net):
    a_main, a_minion = net.a.game_windows
    net.mark()
    net.a.run.helper("foreground", a_main.hwnd, "click", *a_main.centre)
    net.wait_posted([a_minion] + net.b.game_windows, 2, "F12 down and up")
    released = [m.time for m in a_main.messages() if m.msg == WM_LBUTTONUP]
    if len(released) != 1:
        raise ScenarioFailure(f"A's main saw {len(released)} button releases for one click:\n{a_main.transcript()}")
    for window in [a_minion] + net.b.game_windows:
        expect(window, "posted keystrokes", window.posted_keys(), key_tap(VK_F12))
        expect(window, "mouse buttons (clicks are not repeated)", window.buttons(), [])
        # Both prefixes stamp their logs with the same clock (Wine's
        # performance counter is the Linux monotonic clock).
        delay = next(m.time for m in window.messages() if m.msg == WM_KEYDOWN) - released[0]
        if not 450 <= delay <= 1000:
            raise ScenarioFailure(f"{window.name}: F12 arrived {delay:.0f} ms after the release, not about 500 ms")
        run.say(f"   {window.name}: F12 {delay:.0f} ms after the button went up in A")
    expect_no_input(net.b.others + net.c.windows)


# Time for the pause state to reach the other PC; the link sends it within
# one poll of its thread (50 ms).
PAUSE_CROSSING_MS = 300


def pause_in_a_stops_b(run, net):
    a_main, a_minion = net.a.game_windows
    b_main, b_minion = net.b.game_windows
    # None of these is on the default black list.
    e, f, g, v = (ord(c) for c in "EFGV")
    net.mark()
    # ENTER pauses A; E typed in A while paused; then G typed in B's own game
    # window: B is paused too, so G stays there. ENTER resumes A, and F
    # typed in A crosses again.
    net.a.run.helper("foreground", a_main.hwnd, "key", hex(VK_RETURN), "E")
    net.b.run.helper("sleep", PAUSE_CROSSING_MS, "foreground", b_main.hwnd, "key", "G")
    net.a.run.helper("foreground", a_main.hwnd, "key", hex(VK_RETURN), "F")
    net.wait_posted([a_minion, b_main, b_minion], 2, "F after the pause")
    # The player goes over to B once A runs again: B leads, its minion and
    # A's windows get V.
    net.b.run.helper("sleep", PAUSE_CROSSING_MS, "foreground", b_main.hwnd, "key", "V")
    net.wait_posted([a_main, b_minion], 2, "V typed in B after A resumed")
    expect(b_main, "typed keystrokes", b_main.typed_keys(), typed([g, v]))
    expect(b_main, "posted keystrokes", b_main.posted_keys(), broadcast([f]))
    expect(b_minion, "posted keystrokes", b_minion.posted_keys(), broadcast([f, v]))
    expect(a_main, "typed keystrokes", a_main.typed_keys(), typed([VK_RETURN, e, VK_RETURN, f]))
    expect(a_main, "posted keystrokes", a_main.posted_keys(), broadcast([v]))
    expect(a_minion, "posted keystrokes", a_minion.posted_keys(), broadcast([f, v]))
    expect_no_input(net.b.others + net.c.windows)


def held_key_released_when_a_crashes(run, net):
    a_main = net.a.game_windows[0]
    r = ord("R")
    net.mark()
    net.a.run.helper("foreground", a_main.hwnd, "down", "R")
    net.wait_posted(net.b.game_windows, 1, "R held down in A")
    # Ended as a crash ends it: no WM_CLOSE, so no release goes out from A.
    net.a.program.kill()
    net.a.program.wait(timeout=10)
    net.wait_posted(net.b.game_windows, 2, "R let go of in B after the link dropped")
    net.a.run.helper("up", "R")
    for window in net.b.game_windows:
        expect(window, "posted keystrokes", window.posted_keys(),
               [(WM_KEYDOWN, r, INJECTED), (WM_KEYUP, r, RELEASED_AFTER_DROP)])
    expect_no_input(net.b.others + net.c.windows)
    net.start_leading_program()


def held_key_released_when_a_closes(run, net):
    a_main, a_minion = net.a.game_windows
    r = ord("R")
    net.mark()
    net.a.run.helper("foreground", a_main.hwnd, "down", "R")
    net.wait_posted([a_minion] + net.b.game_windows, 1, "R held down in A")
    status = net.a.close_program()
    if status != 0:
        raise ScenarioFailure(f"A's herdcaller.exe ended with exit code {status} after WM_CLOSE")
    net.wait_posted([a_minion] + net.b.game_windows, 2, "R let go of in A's minion and in B")
    # The player lets go only after Herdcaller has gone.
    net.a.run.helper("up", "R")
    net.settle()
    # A sends its own release before the link goes down, so B has nothing
    # left to release when it sees the drop.
    for window in [a_minion] + net.b.game_windows:
        expect(window, "posted keystrokes", window.posted_keys(), [(WM_KEYDOWN, r, INJECTED), (WM_KEYUP, r, KEY_UP)])
    expect_no_input(net.b.others + net.c.windows)


def held_key_released_when_b_is_removed(run, net):
    if net.a.program is None or net.a.program.poll() is not None:
        net.start_leading_program()
    a_main = net.a.game_windows[0]
    g = ord("G")
    net.mark()
    net.a.run.helper("foreground", a_main.hwnd, "down", "G")
    net.wait_posted(net.b.game_windows, 1, "G held down in A")
    # Only the keyboard, as a player without a mouse would: Ctrl+P opens the
    # window, Alt+P reaches the paired PCs (B is the first), Alt+R removes,
    # and Y answers the question.
    net.a.run.helper("foreground", net.a.program_window, "down", hex(VK_CONTROL), "key", "P", "up", hex(VK_CONTROL))
    pcs_window = net.a.run.helper("find", "Several PCs", 30).split()[1]
    net.a.run.helper("foreground", pcs_window, "down", hex(VK_MENU), "key", "P", "R", "up", hex(VK_MENU))
    question = net.a.run.helper("find", "Remove a PC", 30).split()[1]
    answer = net.a.run.helper("foreground", question, "key", "Y", "now")
    removed_at = float(next(line for line in answer.splitlines() if line.startswith("now ")).split()[1])
    net.wait_posted(net.b.game_windows, 2, "G let go of in B after A removed B")
    net.a.run.helper("up", "G")
    if net.a.program.poll() is not None:
        raise ScenarioFailure(f"A's herdcaller.exe ended with {net.a.program.returncode} when B was removed")
    for window in net.b.game_windows:
        expect(window, "posted keystrokes", window.posted_keys(),
               [(WM_KEYDOWN, g, INJECTED), (WM_KEYUP, g, RELEASED_AFTER_DROP)])
        released = next(m.time for m in window.messages() if m.msg == WM_KEYUP)
        after = released - removed_at
        run.say(f"   {window.name}: G let go of {after:.0f} ms after the removal was confirmed in A")
        if after > RELEASE_AFTER_REMOVAL_MS:
            raise ScenarioFailure(f"{window.name}: G was let go of {after:.0f} ms after B's removal, "
                                  f"not within {RELEASE_AFTER_REMOVAL_MS} ms")
    expect_no_input(net.b.others + net.c.windows)


def key_map_reaches_one_member_of_b(run, net):
    a_main, a_minion = net.a.game_windows
    b_first, b_second = net.b.game_windows
    net.mark()
    net.a.run.helper("foreground", a_main.hwnd, "key", hex(VK_F2))
    net.wait_posted([b_second], 2, "F2 in B's member 2")
    expect(b_second, "posted keystrokes", b_second.posted_keys(), broadcast([VK_F2], INJECTED))
    expect(b_first, "posted keystrokes", b_first.posted_keys(), [])
    expect(a_minion, "posted keystrokes", a_minion.posted_keys(), [])
    expect(a_main, "posted keystrokes", a_main.posted_keys(), [])
    expect(a_main, "typed keystrokes", a_main.typed_keys(), typed([VK_F2]))
    expect_no_input(net.b.others + net.c.windows)


def unpaired_pc_received_nothing(run, net):
    c = net.c
    if c.program.poll() is not None:
        raise ScenarioFailure(f"C's herdcaller.exe ended with {c.program.returncode} during the run")
    if not listening(c.port):
        raise ScenarioFailure(f"C's herdcaller.exe does not listen on 127.0.0.1:{c.port}, so its silence proves nothing")
    for window in c.windows:
        window.mark_at = 0
    expect_no_input(c.windows)


SCENARIOS = [
    ("keys typed in A's main reach each game window of B once, in order", keys_reach_b),
    ("a quick click in A sends F12 to B 500 ms later", click_f12_reaches_b),
    ("a key map in A reaches member 2 of B and no other window", key_map_reaches_one_member_of_b),
    ("pausing in A pauses B: nothing crosses, B broadcasts nothing, and both resume", pause_in_a_stops_b),
    ("a key held in A while its herdcaller.exe dies is let go of in B", held_key_released_when_a_crashes),
    ("a key held in A while WM_CLOSE ends its herdcaller.exe is let go of in B once", held_key_released_when_a_closes),
    ("a PC removed in A's window while A holds a key there lets go of it within a second",
     held_key_released_when_b_is_removed),
    ("a PC that did not pair A's key received nothing all along", unpaired_pc_received_nothing),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--work", required=True, help="folder for logs and the extra prefixes (emptied first)")
    parser.add_argument("--deadline", type=float, default=200, help="seconds for the whole run")
    parser.add_argument("--only", action="append", default=[], help="run scenarios whose title has this text")
    args = parser.parse_args()
    require_wine_session("several PCs scenarios", "run-e2e.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    run = Run(args)
    net = None
    results = []
    try:
        net = Network(run)
        net.start()
        run.say("   three PCs up and paired")
        for title, scenario in SCENARIOS:
            if args.only and not any(text in title for text in args.only) and scenario is not unpaired_pc_received_nothing:
                continue
            began = time.monotonic()
            try:
                scenario(run, net)
                results.append((title, None))
                run.say(f"PASS {title} ({time.monotonic() - began:.1f} s)")
            except ScenarioFailure as failure:
                results.append((title, str(failure)))
                run.say(f"FAIL {title} ({time.monotonic() - began:.1f} s)\n  {failure}")
                if time.monotonic() >= run.deadline:
                    break
                if net.a.program is None or net.a.program.poll() is not None:
                    net.start_leading_program()
    except ScenarioFailure as failure:
        run.say(f"FAIL setting up the three PCs\n  {failure}")
        results.append(("setting up the three PCs", str(failure)))
    except Exception:
        traceback.print_exc()
        results.append(("the run itself", "crashed"))
    finally:
        if net:
            net.stop()

    failed = [title for title, failure in results if failure]
    run.say(f"{len(results) - len(failed)} passed, {len(failed)} failed; logs in {args.work}")
    for title in failed:
        print(f"  FAILED: {title}")
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
