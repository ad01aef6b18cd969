#!/usr/bin/env bash
# Draws the application icon (velkin.ico, resource 128) with ImageMagick: a
# dark-blue tile with a chequered band and a white V, in every size Windows
# asks for. Run once; the .ico is committed.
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

# The sizes Windows asks for: small icons at 100/125/150/200 % (16, 20, 24,
# 32), large ones at the same scales (32, 40, 48, 64), and 256 for Explorer's
# big views (stored compressed as PNG, as Windows expects at that size).
sizes=(16 20 24 32 40 48 64 256)
frames=()
for s in "${sizes[@]}"; do
  convert "$tmp/big.png" -resize ${s}x${s} -depth 8 "PNG32:$tmp/$s.png"
  frames+=("$tmp/$s.png")
done
convert "${frames[@]}" velkin.ico
