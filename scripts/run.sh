#!/usr/bin/env bash
# Builds Klipora.exe and starts it under Wine on $DISPLAY, or in a private
# Xvfb when there is no display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KLIPORA_TARGETS_WIN64=Klipora "$root/scripts/build.sh" --win64-only >/dev/null
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winealsa.drv,winepulse.drv=d}
xvfb_pid=
openbox_pid=
if [ -z "${DISPLAY:-}" ]; then
  display=:$(( 90 + RANDOM % 100 ))
  echo "run: no DISPLAY set, starting a private Xvfb on $display" >&2
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
  openbox >/dev/null 2>&1 &
  openbox_pid=$!
  trap 'kill "$openbox_pid" "$xvfb_pid" 2>/dev/null' EXIT
fi
# Set the Wine prefix up on first use, and give it the fonts Klipora's windows use.
prefix=${WINEPREFIX:-$HOME/.wine}
if [ ! -d "$prefix/drive_c/windows/Fonts" ]; then
  echo "run: setting up the Wine prefix $prefix" >&2
  # No Mono or Gecko: without these overrides wineboot would offer to
  # download them.
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
fi
"$root/scripts/wine-fonts.sh" "$prefix"
echo "run: Klipora is running in the background (no window at start); stop it with Ctrl+C" >&2
wine "$root/build/win64/src/app/Klipora.exe"
