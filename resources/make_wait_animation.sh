#!/usr/bin/env bash
# Draws the wait window's looping animation (wait_animation.gif) with ImageMagick: a photo
# travels from the stack on the left onto the page on the right, 15 frames.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/wait_animation.gif"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
W=553 H=76
colors=("#e8734a" "#4a9be8" "#5cbf6a" "#e8c44a" "#9a6ae8")
for i in $(seq 0 14); do
    x=$((70 + i * 27))
    y=$((38 - (i * (14 - i)) / 4))
    c=${colors[$((i % 5))]}
    filled=$((i * 3))
    convert -size ${W}x${H} xc:white \
        -fill "#d0d8e4" -stroke "#8090a8" -draw "rectangle 20,18 62,52" \
        -fill "#dfe6ef" -draw "rectangle 16,22 58,56" \
        -fill "#eef2f7" -draw "rectangle 12,26 54,60" \
        -fill white -stroke "#5a6a80" -draw "polygon 470,8 518,8 532,22 532,68 470,68" \
        -fill "#c0c8d4" -stroke "#5a6a80" -draw "polygon 518,8 518,22 532,22" \
        -stroke none -fill "#c62828" -draw "rectangle 476,52 526,64" \
        -fill white -font DejaVu-Sans-Bold -pointsize 10 -draw "text 490,62 'PDF'" \
        -fill "#9ab" -draw "rectangle 478,16 $((478 + filled)),20" \
        -fill "#9ab" -draw "rectangle 478,26 $((478 + filled / 2 + 10)),30" \
        -fill "$c" -stroke "#404040" -draw "rectangle $x,$((y - 12)) $((x + 30)),$((y + 10))" \
        -fill white -stroke none -draw "circle $((x + 9)),$((y - 5)) $((x + 12)),$((y - 5))" \
        -fill "#306030" -draw "polygon $((x + 2)),$((y + 8)) $((x + 14)),$((y - 2)) $((x + 28)),$((y + 8))" \
        "$tmp/f$(printf %02d "$i").png"
done
convert -delay 8 -loop 0 "$tmp"/f*.png -layers Optimize "$out"
