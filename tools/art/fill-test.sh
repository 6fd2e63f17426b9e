#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Tints every part of a colouring page a different palette colour (as the game does when
# a child paints it) and renders it, so gaps, spills and lost outlines show at a glance.
# Usage: tools/art/fill-test.sh PAGE.svg OUT.png [ZOOM]
set -e
IN=$1
OUT=$2
ZOOM=${3:-1}
TMP=$(mktemp)
trap 'rm -f "$TMP"' EXIT
cp "$IN" "$TMP"
set -- "#F25C54" "#FF8C42" "#FFD23F" "#5CC26B" "#6EC6FF" "#3A7BD5" "#9B6BD3" "#FF8FB1" "#A86F3D" "#7BC96F"
n=0
for id in $(grep -o '<g id="[^"]*" fill="#FFFFFF"' "$IN" | sed 's/<g id="\([^"]*\)".*/\1/'); do
  eval "colour=\${$((n % 10 + 1))}"
  sed -i "s/<g id=\"$id\" fill=\"#FFFFFF\"/<g id=\"$id\" fill=\"$colour\"/" "$TMP"
  n=$((n + 1))
done
rsvg-convert -z "$ZOOM" "$TMP" -o "$OUT"
