#!/bin/sh
# FTP and FTPS upload throughput of Klipora's engine against curl over loopback.
#   bench/upload.sh [RUNS] [MB] [plain|tls|both]   (default 7 runs of a 20 MB file, both)
# Builds kliptool in the optimised, unsanitised tree build/bench, starts a
# vsftpd on 127.0.0.1 (needs root), and uploads the same file alternately
# with `kliptool ftp-put` (the upload engine: connect, login, STOR) and
# `curl -T` (the same steps) into the same server; for FTPS the server forces
# TLS on login and data and curl runs with --ssl-reqd. The best wall time of
# each counts. Goal: at least 80 % of curl's throughput.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
megabytes=${2:-20}
build="$root/build/bench"
command -v curl >/dev/null || { echo "curl is missing (package curl)" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DKLIPORA_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kliptool >/dev/null
exec python3 "$root/bench/upload_bench.py" "$build/tools/kliptool" "$build/upload" "$runs" "$megabytes" "${3:-both}"
