#!/usr/bin/env bash
# Draws zembrask.png (256 x 256), the raster form of zembrask.svg, with ImageMagick.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/zembrask.png"
convert -size 256x256 xc:none -strokewidth 8 \
    -fill "#4a9be8" -stroke "#27507a" -draw "roundrectangle 24,56 144,152 8,8" \
    -stroke none -fill white -draw "circle 60,84 72,84" \
    -fill "#2f7d3a" -draw "polygon 32,144 76,100 136,144" \
    -fill white -stroke "#4a5668" -draw "polygon 104,24 192,24 232,64 232,232 104,232" \
    -fill "#c0c8d4" -draw "polygon 192,24 192,64 232,64" \
    -stroke none -fill "#9aabbb" -draw "rectangle 120,88 208,100" -draw "rectangle 120,116 184,128" \
    -fill "#c62828" -draw "rectangle 112,168 224,216" \
    -fill white -font DejaVu-Sans-Bold -pointsize 34 -gravity NorthWest -draw "text 136,172 'PDF'" \
    "$out"
