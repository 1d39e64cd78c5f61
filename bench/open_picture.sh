#!/usr/bin/env bash
# Opening a picture in the screenshot window against ImageMagick decoding
# the same file, in the same run.
#   bench/open_picture.sh [RUNS]    (default 7 runs per case; the best time counts)
# Times `open_picture` (the window's loader, nothing drawn) and
# `convert x.png ppm:-` on PNG, JPEG and GIF files Klipora wrote from a
# generated screenshot and an ImageMagick plasma at 3840x2160, with wall
# time and peak RSS from /usr/bin/time -v.
# Goal: the PNG loads in no more time than ImageMagick needs to decode it.
# Exits non-zero when the goal is missed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
. "$root/bench/measure.sh"
prepare_bench "$root" kliptool make_screenshot open_picture
open_picture="$build/bench/open_picture"

status=0
echo "load: $(uptime)"
printf '%-7s %-5s %8s %8s %7s %8s %8s %8s\n' image format klip_s peer_s speedup klip_cpu peer_cpu klip_MB
for kind in screen plasma; do
  for format in png jpeg gif; do
    file=$(picture_4k "$kind" "$format")
    ours=("$open_picture" "$file")
    peer=("$convert" "$file" ppm:-)
    race "$runs" "$out/none" "$out/none"
    set -- $k $p
    ratio=$(awk "BEGIN { printf \"%.2f\", $4 / $1 }")
    printf '%-7s %-5s %8.3f %8.3f %6sx %8.3f %8.3f %8.1f\n' "$kind" "$format" "$1" "$4" "$ratio" \
      "$3" "$6" "$(awk "BEGIN { print $2 / 1024 }")"
    if [ "$format" = png ]; then
      awk "BEGIN { exit !($ratio >= 1) }" || { echo "  goal missed: PNG opens slower than ImageMagick decodes it"; status=1; }
    fi
  done
done
exit $status
