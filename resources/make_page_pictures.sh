#!/usr/bin/env bash
# Draws page_portrait.png (135 x 175) and page_landscape.png (175 x 135), the page sketches
# of the page preview: a sheet with a title, lines of text and a picture box, upright and
# turned on its side. The sheet's edge is the picture's outermost ring of pixels.
set -euo pipefail
dir="$(cd "$(dirname "$0")" && pwd)"
convert -size 135x175 xc:white -fill none -stroke "#303a48" -strokewidth 1 \
    -draw "rectangle 0,0 134,174" \
    -stroke none -fill "#3f5f8a" -draw "rectangle 14,14 90,20" \
    -fill "#9aabbb" \
    -draw "rectangle 14,30 120,33" -draw "rectangle 14,38 120,41" -draw "rectangle 14,46 104,49" \
    -fill "#dde7f2" -stroke "#5a7394" -draw "rectangle 14,60 120,116" \
    -stroke none -fill "#f2c94c" -draw "circle 36,76 42,76" \
    -fill "#4c8c4a" -draw "polygon 16,114 50,86 76,114" -draw "polygon 56,114 88,80 118,114" \
    -fill "#9aabbb" \
    -draw "rectangle 14,128 120,131" -draw "rectangle 14,136 120,139" \
    -draw "rectangle 14,144 120,147" -draw "rectangle 14,152 80,155" \
    -depth 8 -strip "$dir/page_portrait.png"
convert "$dir/page_portrait.png" -rotate -90 -depth 8 -strip "$dir/page_landscape.png"
