#!/usr/bin/env python3
"""The measuring half of bench/upload.sh: usage KLIPTOOL WORK RUNS MEGABYTES."""
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "integration", "ftp"))
from ftp_servers import Vsftpd, stop  # noqa: E402

GOAL = 0.80


def timed_upload(command, stored, size, timings):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if os.path.getsize(stored) != size:
        raise SystemExit("%s stored %d bytes" % (command[0], os.path.getsize(stored)))
    os.remove(stored)
    timings.append(elapsed)


def main():
    kliptool, work, runs, megabytes = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    if os.geteuid() != 0:
        raise SystemExit("needs root to run vsftpd")
    os.makedirs(work, exist_ok=True)
    os.chmod(work, 0o755)
    payload = os.path.join(work, "payload.bin")
    size = megabytes * 1024 * 1024
    with open(payload, "wb") as f:
        f.write(os.urandom(size))
    server = Vsftpd()
    if not server.start(work):
        raise SystemExit("vsftpd is not available")
    try:
        url = "ftp://anonymous:klipora%%40example.org@127.0.0.1:%d/upload" % server.port
        klip, curl = [], []
        for _ in range(runs):
            timed_upload([kliptool, "ftp-put", url, payload, "--name", "klip.bin"],
                         os.path.join(server.directory, "klip.bin"), size, klip)
            timed_upload(["curl", "-s", "-S", "-T", payload, url + "/curl.bin"],
                         os.path.join(server.directory, "curl.bin"), size, curl)
    finally:
        stop(server.process)
    k, c = min(klip), min(curl)
    mb = size / 1e6
    print("file %d MB, %d runs each, best wall time (connect, login, STOR)" % (megabytes, runs))
    print("%-8s %9s %10s" % ("client", "seconds", "MB/s"))
    print("%-8s %9.3f %10.1f" % ("kliptool", k, mb / k))
    print("%-8s %9.3f %10.1f" % ("curl", c, mb / c))
    ratio = c / k
    print("kliptool throughput: %.0f %% of curl's (goal %.0f %%)" % (ratio * 100, GOAL * 100))
    return 0 if ratio >= GOAL else 1


if __name__ == "__main__":
    sys.exit(main())
