#!/bin/sh
# Builds tools/art/tracing-letters.cpp against the game's own text drawing and runs it from the
# source tree: it rewrites assets/art/symbols/tracing-letters.layout and assets/art/tracing/guides.svg.
# Usage: tools/art/tracing-letters.sh [--debug DIR]
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BIN=$(mktemp -d)
trap 'rm -rf "$BIN"' EXIT
c++ -std=c++20 -O2 -I"$ROOT" "$ROOT/tools/art/tracing-letters.cpp" "$ROOT/engine/Art.cpp" "$ROOT/engine/ArtBoxes.cpp" \
  $(pkg-config --cflags --libs cairo librsvg-2.0 freetype2 fontconfig) -o "$BIN/tracing-letters"
"$BIN/tracing-letters" "$ROOT" "$@"
