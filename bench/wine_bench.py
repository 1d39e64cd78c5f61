"""The private Wine bench the Klipora.exe benchmarks run on: builds what
they drive, starts Xvfb with a window manager and a tray under a fresh Wine
prefix, and stops it all afterwards.

    with wine_bench(native_targets=["make_screenshot"]):
        measure(runs)
"""

import contextlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
WIN64 = os.path.join(ROOT, "build", "win64")
NATIVE = os.path.join(ROOT, "build", "native")
BENCH = os.path.join(ROOT, "scripts", "wine-bench.sh")

from harness import cpu_seconds  # noqa: E402


@contextlib.contextmanager
def wine_bench(native_targets=()):
    subprocess.run(["cmake", "--build", WIN64, "--target", "Klipora", "uihelper"], check=True,
                   stdout=subprocess.DEVNULL)
    if native_targets:
        subprocess.run(["cmake", "--build", NATIVE, "--target", *native_targets], check=True,
                       stdout=subprocess.DEVNULL)
    state = tempfile.mkdtemp(prefix="klipora-bench-")
    os.environ.update({
        "KLIPORA_BENCH_ENV": os.path.join(state, "bench.env"),
        "KLIPORA_BENCH_SCRIPT": BENCH,
        "KLIPORA_EXE": os.path.join(WIN64, "src", "app", "Klipora.exe"),
        "KLIPORA_PROBE": os.path.join(WIN64, "tests", "e2e", "helpers", "klipora_probe.exe"),
        "KLIPORA_UIHELPER": os.path.join(WIN64, "tests", "e2e", "helpers", "uihelper.exe"),
    })
    subprocess.run([BENCH, "start", state], check=True, env=dict(os.environ,
                   KLIPORA_BENCH_DISPLAYS=os.environ.get("KLIPORA_BENCH_DISPLAYS", "200-249")))
    try:
        yield
    finally:
        subprocess.run([BENCH, "stop", state], stdout=subprocess.DEVNULL)


def idle_cpu_seconds(pid, seconds):
    """The CPU time a process uses over `seconds`, after 2 s to settle."""
    time.sleep(2)
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return cpu_seconds(pid) - before


def timing_line(name, values, width):
    return (f"{name:<{width}} best {min(values):.3f} s   median {statistics.median(values):.3f} s"
            f"   ({len(values)} runs)")
