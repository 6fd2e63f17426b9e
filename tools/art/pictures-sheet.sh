#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Contact sheet of the picture words: colour pictures, colouring pages as shipped (on grey,
# so the white parts show), and colouring pages with every part tinted.
set -e
cd "$(dirname "$0")/../.."
OUT=${1:-/tmp/pictures-sheet.png}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
for n in avion estrella isla oso uvas; do
  rsvg-convert -w 400 -h 400 -b '#FFF8E7' assets/art/pictures/$n.svg -o "$TMP/1-$n.png"
  rsvg-convert -b '#C9D6DF' assets/art/coloring/$n.svg -o "$TMP/2-$n.png"
  tools/art/fill-test.sh assets/art/coloring/$n.svg "$TMP/3-$n.png"
done
montage -label '%t' -pointsize 14 -background '#E8EEF2' "$TMP"/*.png -geometry 440x400+8+8 -tile 5x "$OUT"
echo "$OUT"
