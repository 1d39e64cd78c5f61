#!/bin/sh
# Listing a directory of many files in the FTP browser against curl.
#   bench/browse_listing.sh [RUNS] [FILES]     (default 7 runs, 10000 files)
# Builds kliptool in the optimised, unsanitised tree build/bench, starts a
# vsftpd on 127.0.0.1 (needs root) with one directory of FILES screenshots'
# names, and lists it alternately with `kliptool ftp-browse` (the browser:
# connect, login, change into the directory, LIST, parse, sort, PWD) and
# `curl` (connect, login, LIST). The best wall time of each counts.
# Goal: the browser within 3 times curl's time.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
files=${2:-10000}
build="$root/build/bench"
command -v curl >/dev/null || { echo "curl is missing (package curl)" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DKLIPORA_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kliptool >/dev/null
exec python3 "$root/bench/browse_listing_bench.py" "$build/tools/kliptool" "$build/browse" "$runs" "$files"
