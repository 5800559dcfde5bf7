#!/usr/bin/env python3
"""The road to another PC under Wine: SendInput in prefix A to the window procedure in prefix B.

Two Wine prefixes stand for two PCs (see tests/e2e/several_pcs_scenarios.py,
whose set-up this reuses): A, the session's prefix, has the main game window
and local minions; B, a prefix of its own on a display of its own, has game
windows only. The two herdcaller.exe are paired over 127.0.0.1. One burst of
keystrokes typed into A's main with bench_key_burst.exe then travels both
roads at once: to A's minions through A's delivery worker, and through the
link to B's windows. Every injected key event is matched, in order, with the
copy each window's log shows; the latency is the log time minus the
injection time.

The windows of B stamp their logs on B's performance counter and the burst
stamps its injections on A's. Under Wine both read the Linux monotonic clock
(CLOCK_MONOTONIC_RAW), so the two compare: the run checks it first by reading
the counter in each prefix between two readings of that clock here.

Runs inside a Wine session that is already up (wine-link-latency.sh starts
one). A benchmark: it prints figures and judges no time.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from scenarios import Run, ScenarioFailure, WM_KEYDOWN, WM_KEYUP, require_wine_session  # noqa: E402
from several_pcs_scenarios import Network  # noqa: E402

# Keys that pass Herdcaller's default black list and are neither its pause
# key (ENTER) nor its forward key (W).
KEYS = [ord(c) for c in "1234567890EFGQRSVXZ"]
CLOCKS = {"CLOCK_MONOTONIC_RAW": time.CLOCK_MONOTONIC_RAW, "CLOCK_MONOTONIC": time.CLOCK_MONOTONIC}


def percentile(ordered, share):
    """Nearest rank: the smallest value with at least this share at or below it."""
    return ordered[max(1, math.ceil(share * len(ordered))) - 1]


class TwoPcs(Network):
    """A with a main and local minions, B with game windows; paired both ways."""

    def __init__(self, run, minions):
        super().__init__(run)
        self.minions = minions

    def lay_out(self):
        self.a = self.pc_in_session("a", minions=self.minions)
        self.b = self.pc_in_own_prefix("b", games=self.minions)

    def pair(self):
        self.a.write_link_settings([(self.b.port, self.b.public_key)], fresh=False)
        self.b.write_link_settings([(self.a.port, self.a.public_key)], fresh=False)


def read_counter_closely(pc, index):
    """One reading of a prefix's performance counter between two readings of
    each Linux clock here: the input helper, already running, waits for a file
    to appear, then reads the counter and prints it; the file is made right
    after the first readings, and the printed line is seen right before the
    second ones. Returns (before, counter, after), in ms."""
    go = os.path.join(pc.run.work, f"clock-go-{index}")
    out_path, err_path = pc.run.wine_files("clock")
    with open(out_path, "w") as out, open(err_path, "w") as err:
        process = subprocess.Popen(["wine", pc.run.args.helper, "await", "Z:" + go, "30", "now"], env=pc.run.env,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err)
    try:
        time.sleep(0.5)  # the helper's start-up, so that it is polling by now
        before = {name: time.clock_gettime(clock) * 1000 for name, clock in CLOCKS.items()}
        open(go, "w").close()
        limit = time.monotonic() + min(10, pc.run.remaining())
        while True:
            with open(out_path) as out:
                line = out.read()
            if line.startswith("now ") and line.endswith("\n"):
                break
            if time.monotonic() > limit or process.poll() not in (None, 0):
                raise ScenarioFailure(f"{pc.name}: the helper printed no counter reading ({line.strip()!r})")
            time.sleep(0.0002)
        after = {name: time.clock_gettime(clock) * 1000 for name, clock in CLOCKS.items()}
    finally:
        process.wait(timeout=30)
    return before, float(line.split()[1]), after


def check_shared_clock(run, net, readings=5):
    """Reads the performance counter in each prefix closely between readings
    of each Linux clock here. A clock agrees when every counter reading fell
    between its two readings; the counter's offset from it is then narrowed to
    the intersection of the brackets. Returns the names of the agreeing clocks."""
    agreeing = set(CLOCKS)
    offsets = {pc.name: {name: (-math.inf, math.inf) for name in CLOCKS} for pc in net.pcs}
    for index in range(readings):
        for pc in net.pcs:
            before, counter, after = read_counter_closely(pc, index)
            agreeing = {name for name in agreeing if before[name] <= counter <= after[name]}
            for name in CLOCKS:
                low, high = offsets[pc.name][name]
                offsets[pc.name][name] = (max(low, counter - after[name]), min(high, counter - before[name]))
    if not agreeing:
        raise ScenarioFailure("the performance counter of a prefix fell outside every Linux clock: "
                              "the times of the two prefixes do not compare")
    for name in sorted(agreeing):
        bounds = ", ".join(f"{pc} {low:+.2f} to {high:+.2f} ms" for pc, by_clock in offsets.items()
                           for low, high in [by_clock[name]])
        run.say(f"   performance counter minus {name}: {bounds} ({readings} readings per prefix)")
    return sorted(agreeing)


def burst(run, net, label, keystrokes, gap_us):
    """Types the keystrokes into A's main; returns [(up, key, injected_ms)]."""
    a = net.a
    a.run.helper("foreground", a.game_windows[0].hwnd, "move", *a.game_windows[0].centre)
    sent_path = os.path.join(a.run.work, f"{label}-sent.txt")
    status, output = a.run.wine(label, run.args.burst, "Z:" + sent_path, keystrokes, gap_us, *[hex(k) for k in KEYS],
                                timeout=60 + keystrokes * gap_us / 2e5)
    if status != 0:
        raise ScenarioFailure(f"{label}: the key burst failed ({status}): {output.strip()}")
    sent = []
    with open(sent_path) as lines:
        for line in lines:
            kind, key, at = line.split()
            sent.append((kind == "up", int(key, 16), float(at)))
    return sent


def measure(run, net, sent, windows):
    """Latencies in ms of the sent key events to the windows, matched in order."""
    run.wait_for(lambda: all(len(w.posted_keys()) >= len(sent) for w in windows),
                 f"{len(sent)} posted keystrokes in every window", timeout=60)
    net.settle()
    samples = []
    for window in windows:
        posted = [m for m in window.messages() if m.msg in (WM_KEYDOWN, WM_KEYUP) and m.posted]
        if len(posted) != len(sent):
            raise ScenarioFailure(f"{window.name} got {len(posted)} posted keystrokes for {len(sent)} sent")
        for index, ((up, key, at), message) in enumerate(zip(sent, posted)):
            if (message.msg == WM_KEYUP) != up or message.wp != key:
                raise ScenarioFailure(f"{window.name}'s keystroke {index} is {message.line}, "
                                      f"not {'up' if up else 'down'} 0x{key:02x}")
            samples.append((window.name, index, up, key, at, message.time - at))
    return samples


def load_average():
    """As uptime shows it: the 1, 5 and 15 minute figures."""
    with open("/proc/loadavg") as load:
        return " ".join(load.read().split()[:3])


def summary(samples):
    ordered = sorted(s[5] for s in samples)
    return {"n": len(ordered), "p50": percentile(ordered, 0.5), "p99": percentile(ordered, 0.99), "max": ordered[-1]}


def write_samples(path, samples):
    with open(path, "w") as out:
        out.write("# window event key injected_ms latency_us\n")
        for window, index, up, key, at, latency in samples:
            out.write(f"{window} {index} {'up' if up else 'down'}:0x{key:02x} {at:.3f} {latency * 1000:.0f}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--burst", required=True)
    parser.add_argument("--work", required=True, help="folder for logs and prefix B (emptied first)")
    parser.add_argument("--out", required=True, help="folder for the raw latencies and the summary")
    parser.add_argument("--keystrokes", type=int, default=500)
    parser.add_argument("--warmup", type=int, default=100)
    parser.add_argument("--gap-us", type=int, default=20000, help="between one key event and the next")
    parser.add_argument("--minions", type=int, default=2, help="local minions in A, and game windows in B")
    parser.add_argument("--deadline", type=float, default=400)
    args = parser.parse_args()
    require_wine_session("link_latency_run", "bench/wine-link-latency.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    os.makedirs(args.out, exist_ok=True)
    load_before = load_average()
    run = Run(args)
    net = TwoPcs(run, args.minions)
    try:
        net.start()
        clocks = check_shared_clock(run, net)
        local, remote = net.a.game_windows[1:], net.b.game_windows
        net.mark()
        warmup = burst(run, net, "warmup", args.warmup, args.gap_us)
        measure(run, net, warmup, local + remote)
        net.mark()
        sent = burst(run, net, "burst", args.keystrokes, args.gap_us)
        run.say(f"   injected {len(sent)} key events in {(sent[-1][2] - sent[0][2]) / 1000:.2f} s")
        results = {}
        for road, windows in (("local", local), ("remote", remote)):
            samples = measure(run, net, sent, windows)
            write_samples(os.path.join(args.out, f"{road}.txt"), samples)
            results[road] = summary(samples)
    except ScenarioFailure as failure:
        run.say(f"FAILED: {failure}")
        return 1
    finally:
        net.stop()

    lines = [f"{args.keystrokes} keystrokes (key-down and key-up {args.gap_us} us apart) into A's main; "
             f"{args.minions} local minions in A, {args.minions} game windows in B; "
             f"latency from SendInput in A to the window procedure, in ms; the counters of A and B read "
             f"{' and '.join(clocks)}; "
             f"load average (1, 5, 15 min) {load_before} before the run, {load_average()} after",
             f"{'road':<8}{'samples':>9}{'median':>11}{'p99':>11}{'max':>11}"]
    for road, r in results.items():
        lines.append(f"{road:<8}{r['n']:>9}{r['p50']:>11.3f}{r['p99']:>11.3f}{r['max']:>11.3f}")
    lo, re = results["local"], results["remote"]
    lines.append(f"{'ratio':<8}{'':>9}{re['p50'] / lo['p50']:>11.2f}{re['p99'] / lo['p99']:>11.2f}"
                 f"{re['max'] / lo['max']:>11.2f}")
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(args.out, "summary.txt"), "w") as out:
        out.write(text + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
