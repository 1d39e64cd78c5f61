#!/usr/bin/env python3
"""Hotkey to saved PNG: Klipora under Wine against ImageMagick's import.

    bench/hotkey_capture.py [RUNS]     (default 5 runs each; best and median)

Starts a private Wine bench (1920x1080 Xvfb, openbox, trayer), shows a
realistic screenshot (bench/make_screenshot) as the desktop, starts Klipora
with PNG saving into a scratch folder and, alternating on the same display:
  - Klipora: the UI helper presses Ctrl+F11 (SendInput) and times, from the
    press, the first clipboard change and the moment the PNG is complete (no
    longer open in any program);
  - the peer: `import -window root out.png`, timed from its start to its end.
Then it measures Klipora's CPU time over 30 s of idling (tray icon shown,
hotkeys registered). Needs both build trees (./scripts/build.sh).
"""

import os
import subprocess
import sys
import tempfile
import time

from wine_bench import NATIVE, idle_cpu_seconds, timing_line, wine_bench

IMPORT = "/usr/bin/import"
DISPLAY_IMAGE = "/usr/bin/display"
IDLE_SECONDS = 30


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    with wine_bench(native_targets=["make_screenshot"]):
        measure(runs)


def measure(runs):
    from harness import Bench, wait_until

    bench = Bench()
    shots = tempfile.mkdtemp(prefix="klipora-bench-shots-")
    desktop = os.path.join(shots, "desktop.ppm")
    subprocess.run([os.path.join(NATIVE, "bench", "make_screenshot"), "1920", "1080", desktop],
                   check=True)
    # display sets the root window's picture and then reports 1 all the same.
    subprocess.run([DISPLAY_IMAGE, "-window", "root", desktop], env=bench.env)
    folder = os.path.join(bench.appdata(), "Klipora")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Klipora.ini"), "w", newline="\r\n") as f:
        f.write("[Options]\nSaveToFolder=Z:%s\nSaveType=3\nShowScreenshot=0\n"
                % shots.replace("/", "\\"))
    klipora = bench.start(bench.klipora)
    wait_until(bench.tray_icons, 30, "Klipora's tray icon")

    def klipora_run(number):
        path = os.path.join(shots, f"image{number:04d}.png")
        facts = bench.ui("timecapture", "ctrl+f11", "Z:" + path.replace("/", "\\"), "20000")
        if facts.returncode != 0:
            raise RuntimeError(f"no capture file: {facts}")
        return {k: float(facts.get(k)) / 1000 for k in ("clipboard_ms", "created_ms",
                                                           "written_ms")}

    def peer_run():
        out = os.path.join(shots, "peer.png")
        start = time.monotonic()
        subprocess.run([IMPORT, "-window", "root", out], env=bench.env, check=True)
        return time.monotonic() - start

    klipora_run(1)  # warm-up: first use of the encoder and the file system
    peer_run()
    ours, peers, ordered = [], [], True
    for number in range(2, runs + 2):
        result = klipora_run(number)
        ours.append(result["written_ms"])
        ordered = ordered and 0 <= result["clipboard_ms"] < result["created_ms"]
        peers.append(peer_run())
        time.sleep(0.3)

    idle = idle_cpu_seconds(klipora.pid, IDLE_SECONDS)
    bench.kill_all()

    def line(name, values):
        return timing_line(name, values, 34)
    sizes = [os.path.getsize(os.path.join(shots, f"image{n:04d}.png")) for n in range(2, runs + 2)]
    print(f"load average before the idle phase: {os.getloadavg()}")
    print(f"PNG size: {min(sizes)} to {max(sizes)} bytes (peer: "
          f"{os.path.getsize(os.path.join(shots, 'peer.png'))} bytes)")
    print(line("Klipora: Ctrl+F11 to saved PNG", ours))
    print(line("import -window root out.png", peers))
    print(f"clipboard filled before the file was created: {'yes' if ordered else 'NO'}"
          " (every run)")
    print(f"Klipora idle over {IDLE_SECONDS} s: {idle:.2f} s CPU "
          f"({idle / IDLE_SECONDS:.2%} of one core)")


if __name__ == "__main__":
    main()
