#!/usr/bin/env python3
"""A key held with the Alt-Tab imitation on, under Wine: how long the minions go on after its release.

Starts a main test game window ("GxWindowClass") and two minions with
tests/e2e's test_game.exe, switches "Imitate Alt-Tab" on in the settings store,
starts herdcaller.exe and holds a key in the main window with
bench_key_hold.exe: key-downs at the keyboard's repeat pace (30 a second by
default) for some seconds, then the key-up. Every record the worker delivers
then waits 500 to 999 ms before each minion, so repeats come in far faster
than they can go out. Reports, per minion, how many key-downs arrived, how
many of them after the release, and how long after the injected key-up the
minion got its key-up, on the performance counter that the injector and the
windows share.

Runs inside a Wine session that is already up (wine-held-key.sh starts one).
Wine's output goes to files only (see tests/e2e/scenarios.py).
"""

import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from scenarios import (TITLE, GameWindow, Run, ScenarioFailure, WM_KEYDOWN, WM_KEYUP, close_game_windows,  # noqa: E402
                       require_wine_session, set_setting)

KEY = ord("1")  # passes the default black list; neither the pause key nor the forward key
LONGEST_PAUSE_S = 1.0  # the Alt-Tab imitation's pause before each minion is below this


class HeldKey:
    def __init__(self, run, args):
        self.run, self.args = run, args
        self.main = GameWindow(run, "main", "GxWindowClass", 830, 20, 440, 300)
        self.minions = [GameWindow(run, "minion1", "GxWindowClassD3d", 830, 340, 215, 220),
                        GameWindow(run, "minion2", "GxWindowClass", 1055, 340, 215, 220)]
        self.windows = [self.main] + self.minions

    @staticmethod
    def posted_keys(window):
        return [m for m in window.messages() if m.msg in (WM_KEYDOWN, WM_KEYUP) and m.posted]

    def mark(self):
        for window in self.windows:
            window.mark()

    def settle(self, timeout):
        """Waits until no log has grown for longer than one Alt-Tab pause."""
        self.run.wait_until_still(lambda: [len(w.lines()) for w in self.windows], 2.5 * LONGEST_PAUSE_S, timeout)

    def wait_until_broadcasting(self):
        """Types 0 until every minion has it: the hooks are in and the threads warm."""
        for attempt in range(10):
            self.mark()
            self.run.helper("foreground", self.main.hwnd, "key", "0")
            try:
                self.run.wait_for(lambda: all(len(self.posted_keys(m)) >= 2 for m in self.minions),
                                  "the first broadcast", timeout=4 * len(self.minions) * LONGEST_PAUSE_S + 2)
                return
            except ScenarioFailure:
                if attempt == 9:
                    raise

    def hold(self):
        """Holds the key; returns [(up, injected_ms)]."""
        sent_path = os.path.join(self.run.work, "hold-sent.txt")
        status, output = self.run.wine("hold", self.args.hold, "Z:" + sent_path, hex(KEY), self.args.key_downs,
                                       self.args.gap_us, timeout=60 + self.args.key_downs * self.args.gap_us / 1e6)
        if status != 0:
            raise ScenarioFailure(f"holding the key failed ({status}): {output.strip()}")
        with open(sent_path) as lines:
            return [(kind == "up", float(at)) for kind, _, at in (line.split() for line in lines)]

    def measure(self):
        process = self.run.start_wine("herdcaller", self.args.herdcaller)
        window = self.run.helper("find", TITLE, 30).split()[1]
        try:
            self.wait_until_broadcasting()
            self.settle(timeout=30)
            self.run.helper("foreground", self.main.hwnd)
            self.mark()
            sent = self.hold()
            released_at = sent[-1][1]
            self.run.say(f"held for {(released_at - sent[0][1]) / 1000:.2f} s: {len(sent) - 1} key-downs, then the key-up")
            self.run.wait_for(lambda: all(any(m.msg == WM_KEYUP for m in self.posted_keys(w)) for w in self.minions),
                              "the key-up in every minion", timeout=self.args.wait_s)
            self.settle(timeout=self.args.wait_s)
            return self.report(sent, released_at)
        finally:
            self.run.helper("close", window)
            try:
                process.wait(timeout=30)
            except Exception:
                process.kill()
                process.wait()

    def report(self, sent, released_at):
        rows = []
        for minion in self.minions:
            posted = self.posted_keys(minion)
            if any(m.wp != KEY for m in posted) or posted[-1].msg != WM_KEYUP:
                raise ScenarioFailure(f"{minion.name} did not end with the key-up of 0x{KEY:02x}:\n"
                                      + minion.transcript())
            downs = [m for m in posted if m.msg == WM_KEYDOWN]
            rows.append({"minion": minion.name, "key_downs": len(downs),
                         "after_release": sum(1 for m in downs if m.time > released_at),
                         "key_up_after_ms": posted[-1].time - released_at,
                         "last_key_down_after_ms": downs[-1].time - released_at if downs else float("nan")})
        return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--hold", required=True, help="bench_key_hold.exe")
    parser.add_argument("--work", required=True, help="folder for logs (emptied first)")
    parser.add_argument("--out", required=True, help="folder for the summary")
    parser.add_argument("--key-downs", type=int, default=150)
    parser.add_argument("--gap-us", type=int, default=33333, help="between one key-down and the next")
    parser.add_argument("--wait-s", type=float, default=600, help="longest wait for the minions' key-up")
    parser.add_argument("--deadline", type=float, default=900)
    args = parser.parse_args()
    require_wine_session("held_key_run", "bench/wine-held-key.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    os.makedirs(args.out, exist_ok=True)
    run = Run(args)
    bench = HeldKey(run, args)
    try:
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
        set_setting(run, "imitateAltTab", "true")
        for window in bench.windows:
            window.start()
        rows = bench.measure()
    except ScenarioFailure as failure:
        run.say(f"FAILED: {failure}")
        return 1
    finally:
        close_game_windows(run, bench.windows)

    lines = [f"{args.key_downs} key-downs of 0x{KEY:02x} {args.gap_us} us apart, then the key-up; "
             f"Imitate Alt-Tab on; {len(bench.minions)} minions; times from the injected key-up, in ms",
             f"{'minion':<10}{'key-downs':>10}{'after release':>14}{'last key-down':>14}{'key-up':>10}"]
    for r in rows:
        lines.append(f"{r['minion']:<10}{r['key_downs']:>10}{r['after_release']:>14}"
                     f"{r['last_key_down_after_ms']:>14.0f}{r['key_up_after_ms']:>10.0f}")
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(args.out, "summary.txt"), "w") as out:
        out.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
