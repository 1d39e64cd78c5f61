#!/usr/bin/env python3
"""The measuring half of bench/browse_listing.sh: usage KLIPTOOL WORK RUNS FILES."""
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "integration", "ftp"))
from ftp_servers import Vsftpd, stop  # noqa: E402

GOAL = 3.0


def timed(command, count_lines, expected, timings):
    start = time.perf_counter()
    result = subprocess.run(command, capture_output=True)
    if result.returncode != 0:
        raise SystemExit("%s failed: %s" % (command[0], result.stdout[-500:] + result.stderr))
    elapsed = time.perf_counter() - start
    lines = count_lines(result.stdout)
    if lines != expected:
        raise SystemExit("%s listed %d entries, not %d" % (command[0], lines, expected))
    timings.append(elapsed)


def main():
    kliptool, runs, files = sys.argv[1], int(sys.argv[3]), int(sys.argv[4])
    # vsftpd takes its root as given and changes into it later.
    work = os.path.abspath(sys.argv[2])
    if os.geteuid() != 0:
        raise SystemExit("needs root to run vsftpd")
    os.makedirs(work, exist_ok=True)
    os.chmod(work, 0o755)
    server = Vsftpd()
    if not server.start(work):
        raise SystemExit("vsftpd is not available")
    try:
        year = os.path.join(server.directory, "jahr")
        os.makedirs(year)
        for number in range(1, files + 1):
            with open(os.path.join(year, "image%05d.png" % number), "wb") as f:
                f.write(b"\x89PNG")
        url = "ftp://anonymous:klipora%%40example.org@127.0.0.1:%d/upload/jahr" % server.port
        klip, curl = [], []
        for _ in range(runs):
            timed([kliptool, "ftp-browse", url],
                  lambda out: out.count(b"\nentry\tFile\t"), files, klip)
            timed(["curl", "-s", "-S", url + "/"],
                  lambda out: out.count(b"\n"), files, curl)
    finally:
        stop(server.process)
    k, c = min(klip), min(curl)
    print("directory of %d files, %d runs each, best wall time (connect, login, list)" %
          (files, runs))
    print("%-20s %9s" % ("client", "seconds"))
    print("%-20s %9.3f" % ("kliptool ftp-browse", k))
    print("%-20s %9.3f" % ("curl", c))
    print("browser: %.2f times curl's time (goal at most %.1f)" % (k / c, GOAL))
    return 0 if k <= GOAL * c else 1


if __name__ == "__main__":
    sys.exit(main())
