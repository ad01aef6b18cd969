#!/usr/bin/env bash
# Draws the application icon (velkin.ico, resource 128) with ImageMagick: a
# dark-blue tile with a chequered band and a white V. Run once; the .ico is
# committed.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# Chequered band across the top: 8 x 2 squares of 32 px.
band=""
for row in 0 1; do
  for col in 0 1 2 3 4 5 6 7; do
    if (( (row + col) % 2 == 0 )); then
      x=$((col * 32)); y=$((24 + row * 32))
      band+="rectangle $x,$y $((x + 31)),$((y + 31)) "
    fi
  done
done

convert -size 256x256 xc:none \
  -fill '#1d3f7a' -draw 'roundrectangle 0,0 255,255 40,40' \
  -fill '#f2f2f2' -draw "$band" \
  -fill '#ffffff' -stroke '#0b1f40' -strokewidth 6 \
  -draw 'polygon 44,104 92,104 128,200 164,104 212,104 150,240 106,240' \
  "$tmp/big.png"

for s in 16 24 32 48 64; do
  convert "$tmp/big.png" -resize ${s}x${s} "$tmp/$s.png"
done
convert "$tmp/16.png" "$tmp/24.png" "$tmp/32.png" "$tmp/48.png" "$tmp/64.png" velkin.ico
