#!/usr/bin/env bash
# Gives a Wine prefix the fonts Klipora's windows use: Tahoma (the form font),
# its bold face and Marlett, from Debian's fonts-wine. Wine 8 does not look
# for them where the package puts them, but finds them in the prefix's own
# Fonts folder (for programs started afterwards).
#
#   wine-fonts.sh PREFIX
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
source_dir=/usr/share/wine/fonts
target="$1/drive_c/windows/Fonts"
[ -d "$target" ] || { echo "wine-fonts: $target missing (prefix not set up?)" >&2; exit 1; }
for font in tahoma.ttf tahomabd.ttf marlett.ttf; do
  if [ ! -f "$source_dir/$font" ]; then
    echo "wine-fonts: $source_dir/$font missing (install fonts-wine)" >&2
    exit 1
  fi
  cp -f "$source_dir/$font" "$target/$font"
done
