#!/usr/bin/env bash
# Memory of the screenshot window under Wine: private bytes with 0, 1 and 10
# windows open on a 3840x2160 PNG, and after closing them.
#   bench/viewer_memory.sh     (needs build/win64 with viewer_memory.exe and
#                               build/bench's make_screenshot and kliptool)
# Goal: one window costs at most 1.5 x the picture as a 32-bit bitmap, and
# closing the windows gives the memory back. Exits non-zero otherwise.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/measure.sh"
prepare_bench "$root" kliptool make_screenshot
exe="$root/build/win64/bench/viewer_memory.exe"
[ -f "$exe" ] || cmake --build "$root/build/win64" --target viewer_memory >/dev/null
ppm="$images/screen-3840x2160.ppm"
png="$images/screen-3840x2160.png"
[ -f "$ppm" ] || "$build/bench/make_screenshot" 3840 2160 "$ppm"
[ -f "$png" ] || "$build/tools/kliptool" encode "$ppm" "$png" --format png >/dev/null
state="$out/wine-bench"
"$root/scripts/wine-bench.sh" start "$state" >/dev/null
trap '"$root/scripts/wine-bench.sh" stop "$state" >/dev/null' EXIT
result=$("$root/scripts/wine-bench.sh" exec "$state" wine "$exe" "Z:${png//\//\\}" | tr -d '\r')
echo "$result"
mb() { echo "$result" | sed -n "s/^$1 private_mb=//p"; }
[ "$(mb windows=0)" != "0.0" ] || { echo "no memory figures from the system" >&2; exit 1; }
bitmap_mb=$(awk 'BEGIN { print 3840 * 2160 * 4 / 1048576 }')
status=0
awk "BEGIN { exit !($(mb windows=1) - $(mb windows=0) <= 1.5 * $bitmap_mb) }" ||
  { echo "goal missed: one window costs more than 1.5x the 32-bit bitmap"; status=1; }
awk "BEGIN { exit !($(mb closed) - $(mb windows=0) <= 0.25 * $bitmap_mb) }" ||
  { echo "goal missed: closing the windows does not give the memory back"; status=1; }
exit $status
