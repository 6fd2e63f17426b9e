#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Contact sheet of the UI buttons at stage size times SCALE, each centred in a same-size cell
# so relative sizes stay true. Usage: tools/art/ui-sheet.sh [out.png]  (SCALE=2 for a closer look)
set -e
cd "$(dirname "$0")/../../assets/art/ui"
OUT=${1:-/tmp/ui-sheet.png}
SCALE=${SCALE:-1}
CELL=$((170 * SCALE))
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
for f in *.svg; do
  [ "$f" = swatch.svg ] && continue
  rsvg-convert -z "$SCALE" "$f" -o "$TMP/${f%.svg}.png"
  convert "$TMP/${f%.svg}.png" -background none -gravity center -extent "${CELL}x${CELL}" "$TMP/${f%.svg}.png"
done
montage -label '%t' -pointsize $((11 * SCALE)) -background '#C9D6DF' "$TMP"/*.png \
  -geometry +6+6 -tile 7x "$OUT"
echo "$OUT"
