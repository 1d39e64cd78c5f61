#!/usr/bin/env bash
# PNG, TIFF, BMP and JPEG writers against a peer writing the same format from
# the same PPM, in the same run.
#   bench/formats.sh [RUNS]    (default 7 runs per case; the best time counts)
# Builds an optimised, unsanitised tree in build/bench and times
# `kliptool encode` on generated screenshots and on ImageMagick plasma
# (photo-like noise the code was not tuned for), at 1920x1080 and 3840x2160,
# with wall time and peak RSS from /usr/bin/time -v.
# Goals, as ratios of wall times: PNG at least 2x faster than ImageMagick at
# compression level 7, TIFF and BMP at least 5x faster than ImageMagick, JPEG
# at most 1.3x the time of `cjpeg -quality 90`; peak RSS at most 2x the
# 24-bit image for every format. Exits non-zero when a goal is missed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-7}
. "$root/bench/measure.sh"
command -v cjpeg >/dev/null || { echo "cjpeg is missing (package libjpeg-turbo-progs)" >&2; exit 1; }
prepare_bench "$root" kliptool make_screenshot
kliptool="$build/tools/kliptool"

# image KIND WIDTH HEIGHT: the path of the PPM, drawn once.
image() {
  ppm="$images/$1-$2x$3.ppm"
  if [ ! -f "$ppm" ]; then
    case $1 in
      screen) "$build/bench/make_screenshot" "$2" "$3" "$ppm" ;;
      plasma) "$convert" -seed 1 -size "$2x$3" plasma: -depth 8 "$ppm" ;;
    esac
  fi
  echo "$ppm"
}

status=0
echo "load: $(uptime)"
# What the timing itself costs a run (bash, /usr/bin/time, fork and exec),
# measured on a program that does nothing. It is in every figure below, ours
# and the peer's alike, and weighs most on the shortest runs.
t=""
i=0
while [ "$i" -lt "$runs" ]; do
  t=$(best_of "$t" "$(run_once "$out/none" /bin/true)")
  i=$((i + 1))
done
echo "timing cost of a run that does nothing: $(awk "BEGIN { printf \"%.1f ms\", ${t%% *} * 1000 }")"
printf '%-7s %-9s %-5s %8s %8s %7s %8s %8s %7s %8s %8s %7s\n' image size format klip_s peer_s \
  ratio klip_cpu peer_cpu cpu_r klip_MB peer_MB rss/img
for kind in screen plasma; do
  for size in 1920x1080 3840x2160; do
    w=${size%x*} h=${size#*x}
    ppm=$(image "$kind" "$w" "$h")
    image_kb=$((w * h * 3 / 1024))
    for format in png tiff bmp jpeg; do
      ours=("$kliptool" encode "$ppm" "$out/klip.$format" --format "$format")
      case $format in
        png) peer=("$convert" "$ppm" -define png:compression-level=7 "$out/peer.$format") ;;
        tiff) peer=("$convert" "$ppm" -compress none "$out/peer.$format") ;;
        bmp) peer=("$convert" "$ppm" "$out/peer.$format") ;;
        jpeg) peer=(cjpeg -quality 90 -outfile "$out/peer.$format" "$ppm") ;;
      esac
      race "$runs" "$out/klip.$format" "$out/peer.$format"
      set -- $k $p
      # JPEG is judged as a time ratio (ours / cjpeg), the others as a
      # speed-up (peer / ours).
      if [ "$format" = jpeg ]; then
        ratio=$(awk "BEGIN { printf \"%.2f\", $1 / $4 }")
        cpur=$(awk "BEGIN { printf \"%.2f\", $3 / ($6 > 0 ? $6 : 0.001) }")
      else
        ratio=$(awk "BEGIN { printf \"%.1f\", $4 / $1 }")
        cpur=$(awk "BEGIN { printf \"%.1f\", $6 / ($3 > 0 ? $3 : 0.001) }")
      fi
      rss=$(awk "BEGIN { printf \"%.2f\", $2 / $image_kb }")
      printf '%-7s %-9s %-5s %8.3f %8.3f %6sx %8.3f %8.3f %6sx %8.1f %8.1f %7s\n' "$kind" "$size" \
        "$format" "$1" "$4" "$ratio" "$3" "$6" "$cpur" "$(awk "BEGIN { print $2 / 1024 }")" \
        "$(awk "BEGIN { print $5 / 1024 }")" "$rss"
      case $format in
        png) awk "BEGIN { exit !($ratio >= 2) }" || { echo "  goal missed: PNG speed-up below 2x"; status=1; } ;;
        tiff | bmp) awk "BEGIN { exit !($ratio >= 5) }" || { echo "  goal missed: $format speed-up below 5x"; status=1; } ;;
        jpeg) awk "BEGIN { exit !($ratio <= 1.3) }" || { echo "  goal missed: JPEG above 1.3x cjpeg's time"; status=1; } ;;
      esac
      awk "BEGIN { exit !($rss <= 2) }" || { echo "  goal missed: peak RSS above 2x the image"; status=1; }
    done
  done
done
exit $status
