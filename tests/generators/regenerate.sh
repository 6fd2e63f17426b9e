#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every generator of the art and the sounds into a temporary assets folder and compares
# what it makes with assets/: a generator that fails, or a committed file that differs from
# what its generator makes now (stale, or edited by hand), fails with the file's name.
#   tests/generators/regenerate.sh SOURCE_DIR TRACING_LETTERS_EXE INK_BOXES_EXE
set -uo pipefail
src=$1 tracing=$2 inkboxes=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/assets
mkdir -p "$out"
export LC_ALL=C.UTF-8
# Debian's python3, where python3-shapely and python3-cairo are (not another python on PATH)
py=/usr/bin/python3
[[ -x $py ]] || py=$(command -v python3)

bad=0
run() {  # NAME COMMAND...: runs one generator, its output kept for a failure
    local name=$1; shift
    if ! "$@" >"$work/$name.log" 2>&1; then
        echo "FAIL: generator $name no longer runs ($*):" >&2
        sed 's/^/    /' "$work/$name.log" >&2
        bad=1
    fi
}

for g in balloons memory airplane pictures puzzle; do
    run "$g.py" "$py" "$src/tools/art/$g.py" --out "$out"
done
run tracing-letters "$tracing" "$src" --out "$out"
run make-sounds "$src/tools/make-sounds" "$out/Sonidos"
# The ink boxes are measured from the art as regenerated, over the rest of the committed art.
mkdir -p "$work/measure"
cp -r "$src/assets/art" "$work/measure/" && cp -r "$out/art" "$work/measure/"
run ink-boxes "$inkboxes" "$work/measure/art"
mkdir -p "$out/art" && cp "$work/measure/art/ink-boxes" "$out/art/ink-boxes" 2>/dev/null

made=0
while IFS= read -r -d '' f; do
    rel=${f#"$out"/}
    made=$((made + 1))
    if [[ ! -f $src/assets/$rel ]]; then
        echo "FAIL: assets/$rel is made by a generator but not committed" >&2; bad=1
    elif ! cmp -s "$f" "$src/assets/$rel"; then
        echo "FAIL: assets/$rel differs from what its generator makes now (run the generator the README names for it, or edit the generator, not the file)" >&2
        bad=1
    fi
done < <(find "$out" -type f -print0 | sort -z)
# A file that says a script makes it is made by one of the generators above.
while IFS= read -r f; do
    rel=${f#"$src/assets/"}
    [[ -f $out/$rel ]] || { echo "FAIL: assets/$rel says a script makes it, but no generator wrote it" >&2; bad=1; }
done < <(grep -rlE 'Made by (tools/|vocales_|a script)' "$src/assets" | sort)

((bad)) && exit 1
echo "every generated file is as its generator makes it ($made files)"
