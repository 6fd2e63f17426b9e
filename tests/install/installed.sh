#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built game into a fresh prefix and plays it from there, from another working
# folder: it finds its own assets (never the source tree's), keeps settings in the user's data
# folder, and its desktop entry, metainfo and icons are where desktops look and pass the checkers.
set -euo pipefail
cmake=$1 build=$2
for tool in desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup --test installs it)"; exit 1; }
done
work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "$*"; exit 1; }

# Play: pick a style, reach the menu, take a picture of it.
mkdir "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
printf 'tick 25\ntap moldeMayusculaBT\nstore DatosUser tipoletra\nscreenshot menu.png\n' >script
env -i HOME="$work/home" PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy \
  "$prefix/bin/vocales" --headless --seed 1 --script script --trace trace 2>err || fail "the installed game failed: $(cat err)"
[[ ! -s err ]] || fail "unexpected messages: $(cat err)"
grep -qx '@25 goto MainMenu 2:1' trace || fail "no menu in the trace: $(cat trace)"
grep -qx '@25 store-value DatosUser tipoletra=2' trace || fail "the style was not kept"
[[ -f $work/home/.local/share/Vocales/vocales/DatosUser.store ]] || fail "no store in the user's data folder"
file menu.png | grep -q 'PNG image data, 800 x 480' || fail "no screenshot"
[[ $(ls) == $'err\nmenu.png\nscript\ntrace' ]] || fail "the game left files in its working folder: $(ls)"

# Without its installed art the game names where the assets should be, and stops.
mv "$prefix/share/vocales/art" "$work/art"
set +e
"$prefix/bin/vocales" --headless --seed 1 --script script --trace trace 2>err
status=$?
set -e
[[ $status == 1 ]] || fail "exit $status without art"
[[ $(cat err) == "vocales: assets folder has no art/ folder: $prefix/share/vocales" ]] || fail "message: $(cat err)"
mv "$work/art" "$prefix/share/vocales/art"

# What desktops read.
desktop=$prefix/share/applications/org.vocales.Vocales.desktop
# Game and Education are both main categories, as they should be; that hint is all it may say.
out=$(desktop-file-validate "$desktop") || fail "desktop entry: $out"
out=$(grep -v 'contains more than one main category' <<<"$out" || true)
[[ -z $out ]] || fail "desktop entry: $out"
for key in 'Categories=.*Game;' 'Categories=.*Education;' 'Name=' 'Name\[es\]=' 'Comment=' 'Comment\[es\]=' \
           'GenericName=' 'GenericName\[es\]=' 'Exec=vocales$' 'Icon=org.vocales.Vocales$'; do
  grep -q "^$key" "$desktop" || fail "the desktop entry has no $key"
done
appstreamcli validate --no-net "$prefix/share/metainfo/org.vocales.Vocales.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.vocales.Vocales.metainfo.xml" || fail "metainfo"
icons=$prefix/share/icons/hicolor
grep -q '<svg' "$icons/scalable/apps/org.vocales.Vocales.svg" || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  file "$icons/${size}x$size/apps/org.vocales.Vocales.png" | grep -q "PNG image data, $size x $size," || fail "no $size px icon"
done
echo "installed game passed"
