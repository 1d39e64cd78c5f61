#!/usr/bin/env bash
# Save as GIF from the screenshot window against the GIF encoder alone, in
# the same run.
#   bench/save_as_gif.sh [RUNS]    (default 5 runs per case; the best time counts)
# Both sides load the same 3840x2160 PNG (a generated screenshot and an
# ImageMagick plasma) and write it as a GIF with the default settings:
# `save_as_gif window` the way the window saves (the shown picture stays,
# the colours are reduced in its CopyPictureToBitmap copy), `save_as_gif
# encoder` handing the loaded bitmap to the encoder as `kliptool encode`
# does. Both GIFs must be the same bytes.
# Goals: the window's way costs at most 10 % more CPU than the encoder's,
# and its peak RSS exceeds the encoder's by at most the one copy (+10 %).
# Exits non-zero when a goal is missed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
. "$root/bench/measure.sh"
prepare_bench "$root" kliptool make_screenshot save_as_gif
save_as_gif="$build/bench/save_as_gif"

status=0
echo "load: $(uptime)"
printf '%-7s %8s %8s %8s %8s %7s %8s %8s %8s\n' image win_s enc_s win_cpu enc_cpu cpu_x \
  win_MB enc_MB copy_MB
for kind in screen plasma; do
  file=$(picture_4k "$kind" png)
  ours=("$save_as_gif" window "$file" "$out/window.gif")
  peer=("$save_as_gif" encoder "$file" "$out/encoder.gif")
  race "$runs" "$out/window.gif" "$out/encoder.gif"
  cmp -s "$out/window.gif" "$out/encoder.gif" || { echo "  $kind: the two GIFs differ"; status=1; }
  copy_kb=$(( $("$save_as_gif" encoder "$file" "$out/encoder.gif") / 1024 ))
  set -- $k $p
  ratio=$(awk "BEGIN { printf \"%.2f\", $3 / $6 }")
  printf '%-7s %8.3f %8.3f %8.3f %8.3f %6sx %8.1f %8.1f %8.1f\n' "$kind" "$1" "$4" "$3" "$6" \
    "$ratio" "$(awk "BEGIN { print $2 / 1024 }")" "$(awk "BEGIN { print $5 / 1024 }")" \
    "$(awk "BEGIN { print $copy_kb / 1024 }")"
  awk "BEGIN { exit !($ratio <= 1.10) }" || { echo "  goal missed: Save as costs more than the encoder"; status=1; }
  awk "BEGIN { exit !($2 - $5 <= 1.10 * $copy_kb) }" ||
    { echo "  goal missed: Save as holds more than one extra copy"; status=1; }
done
exit $status
