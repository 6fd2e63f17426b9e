#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the vocales_tracing_letters target (tools/art/tracing-letters.cpp, linked with the
# engine) and runs it on the source tree: it rewrites assets/art/symbols/tracing-letters.layout
# and assets/art/tracing/guides.svg.
# Usage: tools/art/tracing-letters.sh [--out ASSETS_DIR] [--debug DIR]
#   VOCALES_BUILD=DIR picks the build folder (default: build/ in the source tree)
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${VOCALES_BUILD:-$ROOT/build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target vocales_tracing_letters >&2
"$BUILD/vocales_tracing_letters" "$ROOT" "$@"
