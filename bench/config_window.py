#!/usr/bin/env python3
"""Opening the configuration window: Klipora under Wine against Wine's Notepad.

    bench/config_window.py [RUNS]     (default 5 runs each; best and median)

Starts a private Wine bench and, alternating on the same display:
  - Klipora: the UI helper posts the restore request (what the tray and a
    second start send) to the hidden window and times until the window and
    every visible control are painted; once for the first show of a run
    (which fills the controls) and once for a later show; then a page change
    by the arrow key on the tabs;
  - the peer: Wine's Notepad, timed from its start until its window is
    painted the same way.
Then it measures Klipora's CPU time over 20 s with the window shown and 20 s
with it hidden. Needs the win64 tree (./scripts/build.sh).
"""

import os
import sys
import time

from wine_bench import idle_cpu_seconds, timing_line, wine_bench

IDLE_SECONDS = 20


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    with wine_bench():
        measure(runs)


def measure(runs):
    from harness import Bench, wait_until

    bench = Bench()

    def shown_seconds(*args):
        facts = bench.ui("timeshow", *args)
        if facts.returncode != 0:
            raise RuntimeError(f"timeshow {args}: {facts}")
        return float(facts.get("shown_ms")) / 1000

    def visible(visible_wanted):
        def state():
            window = bench.window("--class", "TMain", timeout_ms=0)
            return window and window["visible"] == ("1" if visible_wanted else "0")
        wait_until(state, 10, "the window's state")

    def klipora_run():
        program = bench.start(bench.klipora)
        wait_until(bench.tray_icons, 30, "Klipora's tray icon")
        first = shown_seconds("TMain", "10000", "restore", "-")
        bench.ui("syscommand", "--class", "TMain", "minimize")
        visible(False)
        again = shown_seconds("TMain", "10000", "restore", "-")
        # The focus to the tabs, then the next page by the arrow key.
        bench.ui("keys", "--class", "TMain", "--visible", "shift+tab")
        page = shown_seconds("TMain", "10000", "key", "right")
        return program, first, again, page

    def peer_run():
        seconds = shown_seconds("Notepad", "20000", "launch", "notepad.exe")
        bench.ui("syscommand", "--class", "Notepad", "close")
        bench.ui("gone", "--class", "Notepad", "--timeout", "10000")
        return seconds

    program, *_ = klipora_run()  # warm-up: fonts, common controls, the prefix's caches
    bench.kill_all()
    peer_run()
    firsts, agains, pages, peers = [], [], [], []
    for _ in range(runs):
        program, first, again, page = klipora_run()
        firsts.append(first)
        agains.append(again)
        pages.append(page)
        bench.kill_all()
        peers.append(peer_run())
        time.sleep(0.3)

    program, *_ = klipora_run()
    idle_shown = idle_cpu_seconds(program.pid, IDLE_SECONDS)
    bench.ui("syscommand", "--class", "TMain", "minimize")
    visible(False)
    idle_hidden = idle_cpu_seconds(program.pid, IDLE_SECONDS)
    bench.kill_all()

    def line(name, values):
        return timing_line(name, values, 44)
    print(f"load average at the end: {os.getloadavg()}")
    print(line("Klipora: restore request to painted (first)", firsts))
    print(line("Klipora: restore request to painted (again)", agains))
    print(line("Klipora: arrow key to next page painted", pages))
    print(line("Wine Notepad: start to painted window", peers))
    for name, idle in (("shown", idle_shown), ("hidden", idle_hidden)):
        print(f"Klipora idle, window {name}, over {IDLE_SECONDS} s: {idle:.2f} s CPU "
              f"({idle / IDLE_SECONDS:.2%} of one core)")


if __name__ == "__main__":
    main()
