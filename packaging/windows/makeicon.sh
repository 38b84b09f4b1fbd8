#!/usr/bin/env bash
# Makes a Windows icon from an SVG, with the sizes Explorer, the taskbar and
# the title bar ask for at 100 % to 200 % scaling:
#   makeicon.sh INPUT.svg OUTPUT.ico
set -euo pipefail
svg=$1
ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pngs=()
for size in 16 20 24 32 40 48 64; do
  rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" "$svg"
  pngs+=("$work/$size.png")
done
# The large one stays PNG inside the icon, as Windows Vista and later read it.
rsvg-convert -w 256 -h 256 -o "$work/256.png" "$svg"
icotool -c -o "$ico" "${pngs[@]}" -r "$work/256.png"
