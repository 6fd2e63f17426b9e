#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build a package maker does: a Release configure and build of the game, in a folder of its
# own, with warnings as errors, by the compiler given (g++ or clang++). The result plays from its
# build folder, and with --assets from anywhere.
set -euo pipefail
cmake=$1 source=$2 folder=$3 compiler=$4 launcher=${5:-}
command -v "$compiler" >/dev/null || { echo "$compiler is missing (tools/setup --test installs it)"; exit 1; }
fail() { echo "$*"; exit 1; }
"$cmake" -S "$source" -B "$folder" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$compiler" \
  -DVOCALES_WERROR=ON ${launcher:+"-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher"} >/dev/null
"$cmake" --build "$folder" --target vocales -j"$(nproc)"
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$folder/CMakeCache.txt" || fail "not a Release build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'tick 25\ntap cartaMinusculaBT\n' >script
for assets in "" "$source/assets"; do
  "$folder/vocales" --headless --seed 1 --data-dir "$work/data" --script script --trace trace ${assets:+--assets "$assets"} ||
    fail "the Release game failed"
  grep -qx '@25 goto MainMenu 2:1' trace || fail "no menu in the trace: $(cat trace)"
done
echo "release build with $compiler passed"
