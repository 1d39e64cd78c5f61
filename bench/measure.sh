# Timing helpers shared by the benchmark scripts (sourced by bash); they need
# a scratch folder in $out.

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
