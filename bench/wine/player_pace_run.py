#!/usr/bin/env python3
"""Key-down-to-minion latency under Wine at a player's pace, beside a 1,000 Hz mouse.

The windows are those of latency_run.py: a main test game window and three
minions. For each program asked for (herdcaller.exe, and the two baselines if
given) it waits until a key typed in the main window reaches every minion,
then bench_player_pace.exe plays for the given time: a keystroke every 100 ms
and, between them, a mouse move every millisecond inside the main window (as
many as the hooks let through: under Wine each SendInput waits for them), all
from one thread, so the hooks see the events in the order written.

What each minion got is matched, in order, with what was injected:
- every keystroke arrives, once, in order;
- a move may be left out only when a later move of the same stretch (the moves
  between two key events) arrives in its place: a move that waits in the
  queue merges into the next one, as Windows itself does for a window that has
  not read its moves; the last move before each key event, and the last of
  the run, always arrive, and before the key event;
- a position nothing was injected at is an error.
A move that neither arrives nor is followed by one that does counts as lost,
and the run fails. The latency of a key event is the minion's log time minus
the injection time, on the performance counter; for each key event the main
window's own typed copy tells how much of it passed before the hooks had let
the event go on (the hook thread) and how much after (the worker).

Runs inside a Wine session that is already up (wine-player-pace.sh starts
one). A benchmark: it judges no time.
"""

import argparse
import math
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from latency_run import KEYS, PROGRAMS, Bench, percentile  # noqa: E402
from scenarios import (Run, ScenarioFailure, WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE, close_game_windows,  # noqa: E402
                       require_wine_session)


def read_sent(path):
    """[(kind, a, b, ms)]: ("move", x, y, ms) or ("down"/"up", vk, 0, ms)."""
    sent = []
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if fields[0] == "move":
                sent.append(("move", int(fields[1]), int(fields[2]), float(fields[3])))
            else:
                sent.append((fields[0], int(fields[1], 16), 0, float(fields[2])))
    return sent


def read_log(path, skip_lines):
    """[(ms, msg, wp, lp)] of the log's message lines after the first skip_lines lines."""
    result = []
    with open(path, errors="replace") as log:
        for number, line in enumerate(log):
            if number < skip_lines:
                continue
            fields = line.split()
            if len(fields) == 5 and fields[2].startswith("msg="):
                result.append((float(fields[0]), int(fields[2][4:], 16), int(fields[3][3:], 16),
                               int(fields[4][3:], 16)))
    return result


def as_event(msg, wp, lp):
    if msg == WM_MOUSEMOVE:
        return ("move", lp & 0xFFFF, (lp >> 16) & 0xFFFF)
    if msg in (WM_KEYDOWN, WM_KEYUP):
        return ("down" if msg == WM_KEYDOWN else "up", wp, 0)
    return None


def match_minion(name, sent, received):
    """Matches a minion's posts with the injected events; returns per key event index its arrival time,
    and counts. Raises ScenarioFailure for a lost, doubled, reordered or unknown event."""
    arrivals = {}  # index in sent -> minion time
    merged = delivered_moves = 0
    position = 0
    for at, msg, wp, lp in received:
        event = as_event(msg, wp, lp)
        if event is None or (event[0] != "move" and (lp & 0xFFFF) != 0):
            continue  # not a post of ours (a typed key has a repeat count)
        # The event must be the next one injected, or, for a move, a later
        # move of the same stretch, the moves passed over having merged into it.
        index = position
        while index < len(sent) and sent[index][:3] != event:
            if sent[index][0] != "move" or event[0] != "move":
                index = len(sent)
                break
            index += 1
        if index >= len(sent):
            expected = sent[position] if position < len(sent) else "nothing more"
            raise ScenarioFailure(f"{name}: got {event} at {at:.3f} ms where {expected} was next "
                                  f"(event {position} of {len(sent)})")
        merged += index - position
        if event[0] == "move":
            delivered_moves += 1
        arrivals[index] = at
        position = index + 1
    if position != len(sent):
        raise ScenarioFailure(f"{name}: the last {len(sent) - position} injected events never arrived "
                              f"(the first: {sent[position]})")
    return arrivals, delivered_moves, merged


def stats(values):
    ordered = sorted(values)
    if not ordered:
        return {"n": 0, "p50": math.nan, "p99": math.nan, "max": math.nan}
    return {"n": len(ordered), "p50": percentile(ordered, 0.5), "p99": percentile(ordered, 0.99), "max": ordered[-1]}


class PlayerPace(Bench):
    def log_sizes(self):
        return [os.path.getsize(w.log) for w in self.windows]

    def settle_by_size(self, quiet=1.0, timeout=120):
        """Waits until no log has grown for `quiet` seconds, by file size: the logs grow large."""
        self.run.wait_until_still(self.log_sizes, quiet, timeout)

    def call_costs(self, label, title):
        status, output = self.run.wine(label, self.args.call_costs, self.args.call_samples, timeout=300)
        text = [f"{title} (load: {os.getloadavg()[0]:.2f})"] + ["  " + line for line in output.strip().splitlines()]
        self.run.say("\n".join(text))
        self.costs += text
        if status != 0:
            raise ScenarioFailure(f"{label}: the call-cost probe failed ({status})")

    def play(self, name, executable):
        self.run.say(f"{name}: starting {os.path.basename(executable)}")
        process = self.run.start_wine(name, executable)
        window = self.run.helper("find", PROGRAMS[name], 30).split()[1]
        try:
            self.wait_until_broadcasting(name)
            self.settle()
            self.run.helper("foreground", self.main.hwnd)
            self.settle()
            marks = [len(w.lines()) for w in self.windows]
            x, y, width, height = self.main.rect
            area = (x + 20, y + 40, x + width - 20, y + height - 20)
            sent_path = os.path.join(self.run.work, f"{name}-sent.txt")
            started = time.monotonic()
            pace = self.run.start_wine(f"{name}-pace", self.args.pace, "Z:" + sent_path, self.args.seconds,
                                       *area, *[hex(k) for k in KEYS])
            if self.args.call_costs:
                # The same calls while the program under test is busy.
                time.sleep(min(5, self.args.seconds / 4))
                self.call_costs(f"{name}-busy", f"call costs while {name} runs at the player's pace")
            try:
                status = pace.wait(timeout=self.args.seconds * 2 + 120)
            except Exception:
                pace.kill()
                raise ScenarioFailure(f"{name}: the player's pace run did not end")
            if status != 0:
                raise ScenarioFailure(f"{name}: the player's pace run failed ({status})")
            self.run.say(f"{name}: the player's pace run took {time.monotonic() - started:.1f} s")
            self.settle_by_size()
        finally:
            self.run.helper("close", window)
            try:
                process.wait(timeout=30)
            except Exception:
                process.kill()
                process.wait()
        return self.evaluate(name, read_sent(sent_path), marks)

    def evaluate(self, name, sent, marks):
        start = sent[0][3]
        keys = [(i, e) for i, e in enumerate(sent) if e[0] != "move"]
        typed = [m for m in read_log(self.main.log, marks[0]) if m[1] in (WM_KEYDOWN, WM_KEYUP) and m[3] & 0xFFFF]
        if len(typed) != len(keys):
            raise ScenarioFailure(f"{name}: the main window got {len(typed)} typed key events for {len(keys)} sent")
        hook_delay = {i: t[0] - e[3] for (i, e), t in zip(keys, typed)}
        result = {"sent_moves": len(sent) - len(keys), "sent_keys": len(keys), "minions": [], "samples": [],
                  "span_s": (sent[-1][3] - start) / 1000}
        for minion, mark in zip(self.minions, marks[1:]):
            arrivals, moves, merged = match_minion(f"{name}: {minion.name}", sent, read_log(minion.log, mark))
            result["minions"].append((minion.name, moves, merged))
            for i, e in keys:
                result["samples"].append((minion.name, e[0], e[1], e[3] - start, arrivals[i] - e[3], hook_delay[i]))
            result.setdefault("move_latency", []).extend(at - sent[i][3] for i, at in arrivals.items()
                                                         if sent[i][0] == "move")
        return result


def report(name, result, seconds):
    # SendInput returns only once the low-level hooks are done with the
    # event, so slow hooks leave fewer moves in the same time: the mouse's
    # pace reached is a result. The keys keep their times.
    lines = [f"{name}: {result['sent_keys'] // 2} keystrokes and {result['sent_moves']} moves in "
             f"{result['span_s']:.1f} s ({result['sent_moves'] / result['span_s']:.0f} moves/s, "
             f"{result['sent_keys'] / 2 / result['span_s']:.1f} keystrokes/s)"]
    for minion, moves, merged in result["minions"]:
        lines.append(f"  {minion}: every key event in order; {moves} moves posted, {merged} merged into a later one, "
                     f"none lost")
    downs = [s for s in result["samples"] if s[1] == "down"]
    ups = [s for s in result["samples"] if s[1] == "up"]
    lines.append(f"  {'latency (ms)':<28}{'samples':>9}{'median':>9}{'p99':>9}{'max':>9}")
    for label, values in (("key-down to minion", [s[4] for s in downs]), ("key-up to minion", [s[4] for s in ups]),
                          ("key-down to main (hooks)", [s[5] for s in downs if s[0] == result["minions"][0][0]]),
                          ("move to minion (posted)", result["move_latency"])):
        r = stats(values)
        lines.append(f"  {label:<28}{r['n']:>9}{r['p50']:>9.3f}{r['p99']:>9.3f}{r['max']:>9.3f}")
    minute = 60_000
    spans = max(1, math.ceil(seconds * 1000 / minute))
    if spans > 1:
        parts = []
        for span in range(spans):
            r = stats([s[4] for s in downs if span * minute <= s[3] < (span + 1) * minute])
            parts.append(f"{r['p99']:.1f}")
        lines.append(f"  key-down p99 per minute (ms): {' '.join(parts)}")
    slowest = sorted(downs, key=lambda s: -s[4])[:5]
    lines.append("  slowest key-downs: " + "; ".join(
        f"{s[2]:#04x} at {s[3] / 1000:.1f} s to {s[0]} {s[4]:.1f} ms (hooks {s[5]:.1f})" for s in slowest))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--herdcaller", required=True)
    parser.add_argument("--baseline", help="the minimal broadcaster, posting from its hooks")
    parser.add_argument("--queued", help="the queued baseline: hooks that queue, one worker")
    parser.add_argument("--game", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--pace", required=True, help="bench_player_pace.exe")
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--call-costs", help="bench_call_costs.exe: run on the idle desktop and during each run")
    parser.add_argument("--call-samples", type=int, default=2000)
    parser.add_argument("--work", required=True, help="folder for logs (emptied first)")
    parser.add_argument("--out", required=True, help="folder for the samples and the summary")
    args = parser.parse_args()
    programs = [name for name in PROGRAMS if getattr(args, name)]
    args.deadline = len(programs) * (args.seconds * 3 + 300)
    require_wine_session("player_pace_run", "bench/wine-player-pace.sh")

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    os.makedirs(args.out, exist_ok=True)
    run = Run(args)
    bench = PlayerPace(run, args)
    text = []
    try:
        run.wine("reg-delete", "reg", "delete", r"HKCU\Software\HerdCaller", "/f")
        for window in bench.windows:
            window.start()
        bench.costs = []
        if args.call_costs:
            bench.call_costs("idle", "call costs beside the idle game windows")
        for name in programs:
            result = bench.play(name, getattr(args, name))
            with open(os.path.join(args.out, f"{name}-keys.txt"), "w") as out:
                out.write("# minion event key injected_s latency_us hooks_us\n")
                for minion, kind, key, at, latency, hooks in result["samples"]:
                    out.write(f"{minion} {kind} 0x{key:02x} {at / 1000:.3f} {latency * 1000:.0f} {hooks * 1000:.0f}\n")
            lines = report(name, result, args.seconds)
            print("\n".join(lines), flush=True)
            text += lines
    except ScenarioFailure as failure:
        run.say(f"FAILED: {failure}")
        return 1
    finally:
        close_game_windows(run, bench.windows)
    with open(os.path.join(args.out, "summary.txt"), "w") as out:
        out.write("\n".join(text + bench.costs) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
