#!/usr/bin/env python3
"""The measuring half of bench/upload.sh: usage KLIPTOOL WORK RUNS MEGABYTES [MODE].

MODE: plain (FTP), tls (explicit FTPS, control and data encrypted, against
`curl --ssl-reqd`) or both (the default)."""
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "integration", "ftp"))
sys.path.insert(0, os.path.join(ROOT, "tests", "integration"))
from ftp_servers import Vsftpd, stop  # noqa: E402

GOAL = 0.80


def timed_upload(command, stored, size, timings, env=None):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=env)
    elapsed = time.perf_counter() - start
    if os.path.getsize(stored) != size:
        raise SystemExit("%s stored %d bytes" % (command[0], os.path.getsize(stored)))
    os.remove(stored)
    timings.append(elapsed)


def measure(kliptool, work, runs, megabytes, payload, tls):
    size = megabytes * 1024 * 1024
    extra, env, klip_flags, curl_flags = [], None, ["--tls", "0"], []
    if tls:
        from test_certificates import TestCertificates
        certs = TestCertificates(os.path.join(work, "certs"))
        extra = ["ssl_enable=YES", "allow_anon_ssl=YES", "force_anon_logins_ssl=YES",
                 "force_anon_data_ssl=YES", "ssl_ciphers=HIGH",
                 "rsa_cert_file=" + certs.good[0], "rsa_private_key_file=" + certs.good[1]]
        env = dict(os.environ, SSL_CERT_FILE=certs.ca_file)
        klip_flags = ["--tls", "2"]
        curl_flags = ["--ssl-reqd", "--cacert", certs.ca_file]
    server = Vsftpd()
    if not server.start(work, extra):
        raise SystemExit("vsftpd is not available")
    try:
        url = "ftp://anonymous:klipora%%40example.org@127.0.0.1:%d/upload" % server.port
        klip, curl = [], []
        for _ in range(runs):
            timed_upload([kliptool, "ftp-put", url, payload, "--name", "klip.bin", *klip_flags],
                         os.path.join(server.directory, "klip.bin"), size, klip, env)
            timed_upload(["curl", "-s", "-S", *curl_flags, "-T", payload, url + "/curl.bin"],
                         os.path.join(server.directory, "curl.bin"), size, curl, env)
    finally:
        stop(server.process)
    k, c = min(klip), min(curl)
    mb = size / 1e6
    print("%s: file %d MB, %d runs each, best wall time (connect, login, STOR)"
          % ("FTPS" if tls else "FTP", megabytes, runs))
    print("%-8s %9s %10s" % ("client", "seconds", "MB/s"))
    print("%-8s %9.3f %10.1f" % ("kliptool", k, mb / k))
    print("%-8s %9.3f %10.1f" % ("curl", c, mb / c))
    ratio = c / k
    print("kliptool throughput: %.0f %% of curl's (goal %.0f %%)" % (ratio * 100, GOAL * 100))
    return ratio >= GOAL


def main():
    kliptool, work, runs, megabytes = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    mode = sys.argv[5] if len(sys.argv) > 5 else "both"
    if os.geteuid() != 0:
        raise SystemExit("needs root to run vsftpd")
    os.makedirs(work, exist_ok=True)
    os.chmod(work, 0o755)
    payload = os.path.join(work, "payload.bin")
    with open(payload, "wb") as f:
        f.write(os.urandom(megabytes * 1024 * 1024))
    ok = True
    if mode in ("plain", "both"):
        ok = measure(kliptool, work, runs, megabytes, payload, False) and ok
    if mode in ("tls", "both"):
        ok = measure(kliptool, work, runs, megabytes, payload, True) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
