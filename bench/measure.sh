# The pieces every benchmark script shares (sourced by bash): the optimised
# build tree, the peer programs and the timing helpers.

# Decimal points in every figure, whatever the user's locale.
export LC_ALL=C

# prepare_bench ROOT TARGET...: builds TARGETs in an optimised, unsanitised
# tree and sets $build, $images (generated inputs, kept between runs), $out
# (scratch) and $convert (the real ImageMagick, not a wrapper that may stand
# in front of it on PATH).
prepare_bench() {
  local root=$1
  shift
  build="$root/build/bench"
  images="$build/images"
  out="$build/out"
  convert=$(ls /usr/bin/convert-im6.q16 2>/dev/null || echo /usr/bin/convert)
  [ -x "$convert" ] || { echo "ImageMagick's convert is missing (package imagemagick)" >&2; exit 1; }
  cmake -S "$root" -B "$build" -G Ninja -DKLIPORA_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
  mkdir -p "$images" "$out"
}

# run_once OUTPUT COMMAND...: runs COMMAND once, after deleting OUTPUT so
# that no run pays for truncating the previous one's file, and prints its
# wall seconds, peak RSS (KB) and CPU seconds (user + system). The wall
# clock is bash's own, read without starting a process that would add to
# every short run. CPU time is the steadier figure on a busy machine, and a
# peer may spread its work over several cores.
run_once() {
  rm -f "$1"
  shift
  local start=$EPOCHREALTIME
  /usr/bin/time -v -o "$out/time.txt" "$@" >/dev/null
  local end=$EPOCHREALTIME
  awk -F': ' -v wall="$(awk "BEGIN { print $end - $start }")" '
    /Maximum resident set size/ { rss = $2 }
    /(User|System) time/ { cpu += $2 }
    END { print wall, rss, cpu }' "$out/time.txt"
}

# best_of SO_FAR RUN: the best wall and CPU times and the largest RSS of two
# results of run_once (SO_FAR may be empty).
best_of() {
  if [ -z "$1" ]; then
    echo "$2"
  else
    echo "$1 $2" | awk '{ print ($1 < $4 ? $1 : $4), ($2 > $5 ? $2 : $5), ($3 < $6 ? $3 : $6) }'
  fi
}

# race RUNS OURS_OUTPUT PEER_OUTPUT: runs the commands in the arrays `ours`
# and `peer` RUNS times each, taking turns so that a change in the machine's
# load falls on both, and sets `k` and `p` to their best_of results.
race() {
  local i=0
  k="" p=""
  while [ "$i" -lt "$1" ]; do
    k=$(best_of "$k" "$(run_once "$2" "${ours[@]}")")
    p=$(best_of "$p" "$(run_once "$3" "${peer[@]}")")
    i=$((i + 1))
  done
}

# picture_4k KIND FORMAT: the path of a 3840x2160 file (KIND screen or
# plasma) that `kliptool encode` wrote, made once; needs the targets
# kliptool and make_screenshot.
picture_4k() {
  local ppm="$images/$1-3840x2160.ppm" file="$images/$1-3840x2160.$2"
  if [ ! -f "$ppm" ]; then
    case $1 in
      screen) "$build/bench/make_screenshot" 3840 2160 "$ppm" ;;
      plasma) "$convert" -seed 1 -size 3840x2160 plasma: -depth 8 "$ppm" ;;
    esac
  fi
  [ -f "$file" ] || "$build/tools/kliptool" encode "$ppm" "$file" --format "$2" >/dev/null
  echo "$file"
}
