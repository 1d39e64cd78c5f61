#!/usr/bin/env bash
# GIF encoder against ImageMagick on realistic images.
#   bench/gif.sh [RUNS]        (default 3 runs per case; the best time counts)
# Builds an optimised, unsanitised tree in build/bench, draws screenshots at
# 1920x1080 and 3840x2160, and times `kliptool encode` against `convert` for
# the default settings (colour 3, dither 0) and for Floyd-Steinberg, with
# wall time and peak RSS from /usr/bin/time -v. Goals on the 3840x2160
# screenshot: at least 10x faster by default, 5x with Floyd-Steinberg, and a
# peak RSS of at most 3x the 24-bit image. Two more 3840x2160 images show
# what the encoder does with content it was not tuned on: an ImageMagick
# plasma (photo-like, every pixel different) and a plain grey screen.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
. "$root/bench/measure.sh"
prepare_bench "$root" kliptool make_screenshot

status=0
printf '%-16s %-15s %8s %8s %7s %8s %8s %7s %8s %8s %7s\n' image mode klip_s magick_s speedup \
  klip_cpu mag_cpu cpu_x klip_MB mag_MB rss/img
for image in screen-1920x1080 screen-3840x2160 photo-3840x2160 plain-3840x2160; do
  size=${image#*-}
  w=${size%x*} h=${size#*x}
  ppm="$images/$image.ppm"
  if [ ! -f "$ppm" ]; then
    case $image in
    screen-*) "$build/bench/make_screenshot" "$w" "$h" "$ppm" ;;
    photo-*) "$convert" -size "$size" -seed 7 plasma:fractal -depth 8 "$ppm" ;;
    plain-*) "$convert" -size "$size" xc:'#f0f0f0' -depth 8 "$ppm" ;;
    esac
  fi
  image_kb=$((w * h * 3 / 1024))
  for mode in default floyd-steinberg; do
    if [ "$mode" = default ]; then
      set -- 0 +dither
      goal=10
    else
      set -- 1 -dither FloydSteinberg
      goal=5
    fi
    dither=$1
    shift
    ours=("$build/tools/kliptool" encode "$ppm" "$out/klip-$image-$mode.gif" --format gif --colour 3 --dither "$dither")
    peer=("$convert" "$ppm" "$@" -colors 256 "$out/magick-$image-$mode.gif")
    race "$runs" "$out/klip-$image-$mode.gif" "$out/magick-$image-$mode.gif"
    set -- $k $p
    speedup=$(awk "BEGIN { printf \"%.1f\", $4 / $1 }")
    cpux=$(awk "BEGIN { printf \"%.1f\", $6 / ($3 > 0 ? $3 : 0.001) }")
    ratio=$(awk "BEGIN { printf \"%.2f\", $2 / $image_kb }")
    printf '%-16s %-15s %8.3f %8.3f %6sx %8.2f %8.2f %6sx %8.1f %8.1f %7s\n' "$image" "$mode" "$1" "$4" \
      "$speedup" "$3" "$6" "$cpux" "$(awk "BEGIN { print $2 / 1024 }")" "$(awk "BEGIN { print $5 / 1024 }")" "$ratio"
    if [ "$image" = screen-3840x2160 ]; then
      awk "BEGIN { exit !($speedup >= $goal) }" || { echo "  goal missed: speed-up below ${goal}x"; status=1; }
      awk "BEGIN { exit !($ratio <= 3) }" || { echo "  goal missed: peak RSS above 3x the image"; status=1; }
    fi
  done
done
exit $status
