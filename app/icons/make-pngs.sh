#!/usr/bin/env bash
# Redraws the PNG icons (committed) with ImageMagick; kavrin.svg shows the same drawing.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 256x256 xc:none \
  -fill '#c2415f' -draw 'roundrectangle 8,8 247,247 44,44' \
  -fill '#fdf6f0' -draw 'roundrectangle 52,36 203,219 14,14' \
  -fill '#d98a9c' -draw 'roundrectangle 72,64 183,75 6,6' \
  -draw 'roundrectangle 72,90 183,101 6,6' -draw 'roundrectangle 72,116 143,127 6,6' \
  -fill none -strokewidth 12 -stroke '#e0a526' -draw 'circle 110,170 138,170' \
  -stroke '#f2c14e' -draw 'circle 148,170 176,170' \
  kavrin-256.png
for size in 16 32 48 64 128; do
  convert kavrin-256.png -filter Lanczos -resize "${size}x${size}" "kavrin-$size.png"
done
