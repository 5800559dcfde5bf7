#!/usr/bin/env python3
"""Key-to-minion latency under Wine: herdcaller.exe against two baseline broadcasters.

Starts a main test game window ("GxWindowClass") and three minions
("GxWindowClassD3d", "GxWindowClass", "GxWindowClassD3d"; both programs treat
these as game windows) with tests/e2e's test_game.exe, then runs each program
in turn (herdcaller.exe; the minimal broadcaster, which posts from inside its
hooks; the queued baseline, whose hooks only queue for one worker thread): it waits until a key typed in the main window reaches every minion,
types a warm-up burst that is left out, then the measured burst, both with
bench_key_burst.exe at the same pace. Every injected key event is matched, in
order, with the copy each minion's log shows; the latency is the minion's log
time minus the injection time, both on the performance counter.

Runs inside a Wine session that is already up (wine-latency.sh starts one).
Wine's output goes to files only (see tests/e2e/scenarios.py).
"""

import argparse
import math
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from scenarios import (TITLE, GameWindow, Run, ScenarioFailure, WM_KEYDOWN, WM_KEYUP, close_game_windows,  # noqa: E402
                       require_wine_session)

# Keys that pass Herdcaller's default black list and are neither its pause
# key (ENTER) nor its forward key (W).
KEYS = [ord(c) for c in "1234567890EFGQRSVXZ"]

# The title of each program's window, found to close it afterwards.
PROGRAMS = {
    "herdcaller": TITLE,
    "baseline": "Broadcast baseline",
    "queued": "Queued broadcast baseline",
}


def percentile(ordered, share):
    """Nearest rank: the smallest value with at least this share at or below it."""
    return ordered[max(1, math.ceil(share * len(ordered))) - 1]


class Bench:
    def __init__(self, run, args):
        self.run, self.args = run, args
        self.main = GameWindow(run, "main", "GxWindowClass", 830, 20, 440, 300)
        self.minions = [GameWindow(run, "minion1", "GxWindowClassD3d", 830, 340, 215, 220),
                        GameWindow(run, "minion2", "GxWindowClass", 1055, 340, 215, 220),
                        GameWindow(run, "minion3", "GxWindowClassD3d", 830, 580, 440, 220)]
        self.windows = [self.main] + self.minions

    def posted_keys(self, window):
        return [m for m in window.messages() if m.msg in (WM_KEYDOWN, WM_KEYUP) and m.posted]

    def mark(self):
        for window in self.windows:
            window.mark()

    def settle(self, quiet=0.5, timeout=30):
        self.run.wait_until_still(lambda: [len(w.lines()) for w in self.windows], quiet, timeout)

    def wait_until_broadcasting(self, name):
        """Types 0 until every minion has it: the hooks are in and the threads warm."""
        for attempt in range(20):
            self.mark()
            self.run.helper("foreground", self.main.hwnd, "key", "0")
            try:
                self.run.wait_for(lambda: all(len(self.posted_keys(m)) >= 2 for m in self.minions),
                                  f"{name}'s first broadcast", timeout=1.5)
                return
            except ScenarioFailure:
                if attempt == 19:
                    raise

    def burst(self, label, keystrokes):
        """Injects the keystrokes; returns [(up, key, injected_ms)]."""
        sent_path = os.path.join(self.run.work, f"{label}-sent.txt")
        status, output = self.run.wine(label, self.args.burst, "Z:" + sent_path, keystrokes, self.args.gap_us,
                                       *[hex(k) for k in KEYS], timeout=60 + keystrokes * self.args.gap_us / 2e5)
        if status != 0:
            raise ScenarioFailure(f"{label}: the key burst failed ({status}): {output.strip()}")
        sent = []
        with open(sent_path) as lines:
            for line in lines:
                kind, key, at = line.split()
                sent.append((kind == "up", int(key, 16), float(at)))
        return sent

    def measure(self, name, executable):
        self.run.say(f"{name}: starting {os.path.basename(executable)}")
        process = self.run.start_wine(name, executable)
        window = self.run.helper("find", PROGRAMS[name], 30).split()[1]
        try:
            self.wait_until_broadcasting(name)
            self.settle()
            self.run.helper("foreground", self.main.hwnd)
            self.mark()
            self.burst(f"{name}-warmup", self.args.warmup)
            self.settle()
            self.mark()
            started = time.monotonic()
            sent = self.burst(f"{name}-burst", self.args.keystrokes)
            span = sent[-1][2] - sent[0][2]
            self.run.say(f"{name}: injected {len(sent)} key events in {span / 1000:.2f} s "
                         f"(wall {time.monotonic() - started:.1f} s)")
            self.run.wait_for(lambda: all(len(self.posted_keys(m)) >= len(sent) for m in self.minions),
                              f"{len(sent)} posted keystrokes in every minion", timeout=60)
            self.settle()
            return self.latencies(name, sent)
        finally:
            self.run.helper("close", window)
            try:
                process.wait(timeout=30)
            except Exception:
                process.kill()
                process.wait()

    def latencies(self, name, sent):
        samples = []  # (minion, index, up, key, injected_ms, latency_ms)
        for minion in self.minions:
            posted = self.posted_keys(minion)
            if len(posted) != len(sent):
                raise ScenarioFailure(f"{name}: {minion.name} got {len(posted)} posted keystrokes for {len(sent)} sent")
            for index, ((up, key, at), message) in enumerate(zip(sent, posted)):
                if (message.msg == WM_KEYUP) != up or message.wp != key:
                    raise ScenarioFailure(f"{name}: {minion.name}'s keystroke {index} is {message.line}, "
                                          f"not {'up' if up else 'down'} 0x{key:02x}")
                samples.append((minion.name, index, up, key, at, message.time - at))
        typed = [m for m in self.main.messages() if m.msg in (WM_KEYDOWN, WM_KEYUP) and not m.posted]
        if len(typed) != len(sent) or any(m.posted for m in self.main.messages() if m.msg in (WM_KEYDOWN, WM_KEYUP)):
            raise ScenarioFailure(f"{name}: the main window got {len(typed)} typed keystrokes for {len(sent)} sent, "
                                  f"or a posted copy")
        return samples


def write_samples(path, samples):
    with open(path, "w") as out:
        out.write("# minion event key injected_ms latency_us\n")
        for minion, index, up, key, at, latency in samples:
            out.write(f"{minion} {index} {'up' if up else 'down'}:0x{key:02x} {at:.3f} {latency * 1000:.0f}\n")


def summary(samples):
    ordered = sorted(s[5] for s in samples)
    # The p99 of each quarter of the run, by event: a worker that falls
    # behind shows as a tail that grows from one quarter to the next.
    events = max(s[1] for s in samples) + 1
    quarters = [percentile(sorted(s[5] for s in samples if q * events <= 4 * s[1] < (q + 1) * events), 0.99)
                for q in range(4)]
    return {"n": len(ordered), "p50": percentile(ordered, 0.5), "p99": percentile(ordered, 0.99), "max": ordered[-1],
            "quarters": quarters}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--baseline", required=True, help="the minimal broadcaster, posting from its hooks")
    parser.add_argument("--queued", required=True, help="the queued baseline: hooks that queue, one worker")
    parser.add_argument("--game", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--burst", required=True)
    parser.add_argument("--work", required=True, help="folder for logs (emptied first)")
    parser.add_argument("--out", required=True, help="folder for the raw latencies and the summary")
    parser.add_argument("--keystrokes", type=int, default=2000)
    parser.add_argument("--warmup", type=int, default=100)
    parser.add_argument("--gap-us", type=int, default=2000, help="between one key event and the next")
    parser.add_argument("--deadline", type=float, default=600)
    args = parser.parse_args()
    require_wine_session("latency_run", "bench/wine-latency.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    os.makedirs(args.out, exist_ok=True)
    run = Run(args)
    bench = Bench(run, args)
    results = {}
    try:
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
        for window in bench.windows:
            window.start()
        for name in PROGRAMS:
            samples = bench.measure(name, getattr(args, name))
            write_samples(os.path.join(args.out, f"{name}.txt"), samples)
            results[name] = summary(samples)
    except ScenarioFailure as failure:
        run.say(f"FAILED: {failure}")
        return 1
    finally:
        close_game_windows(run, bench.windows)

    lines = [f"{args.keystrokes} keystrokes (key-down and key-up {args.gap_us} us apart), "
             f"{len(bench.minions)} minions; latency from SendInput to the minion's window procedure, in ms",
             f"{'program':<12}{'samples':>9}{'median':>9}{'p99':>9}{'max':>9}"]
    for name, r in results.items():
        lines.append(f"{name:<12}{r['n']:>9}{r['p50']:>9.3f}{r['p99']:>9.3f}{r['max']:>9.3f}")
    lines.append("p99 by quarter of the run: " + "; ".join(
        f"{name} " + " ".join(f"{q:.2f}" for q in r["quarters"]) for name, r in results.items()))
    h = results["herdcaller"]
    for name in ("baseline", "queued"):
        b = results[name]
        lines.append(f"{'/ ' + name:<12}{'':>9}{h['p50'] / b['p50']:>9.2f}{h['p99'] / b['p99']:>9.2f}"
                     f"{h['max'] / b['max']:>9.2f}")
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(args.out, "summary.txt"), "w") as out:
        out.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
