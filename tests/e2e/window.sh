#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game in a real X window. Art that cannot be read opens no window. It takes away what
# a power cut left of a save. It opens; the frame it rests on after the opening, and after the
# menu's pushed button eases back, is the very picture the headless driver draws (so no part of
# the screen was left stale); a click on a
# style tile leads to the menu and stores the style; on a window of another shape the bars show
# the backdrop and take no clicks; it survives a 1 by 1 window and many resizes; it draws the
# same through the SDL renderer when the window surface is refused; and it quits on Escape, and
# when the window goes away.
set -euo pipefail
exe=$1
work=$(mktemp -d)
game=""
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/xvfb.sh"
start_xvfb
fail() { echo "$*"; [[ -f $work/trace ]] && tail -5 "$work/trace"; exit 1; }

# What the headless driver draws at rest on the style screen and on the menu.
printf 'tick 40\nscreenshot %s\ntap moldeMayusculaBT\ntick 48\nscreenshot %s\n' \
  "$work/want-style.png" "$work/want-menu.png" > "$work/script"
"$exe" --headless --seed 1 --data-dir "$work/headless" --script "$work/script" --trace /dev/null

start() {  # start the game (extra environment as arguments) and find its window
  : >"$work/trace"  # emptied first: the last run's lines must not pass for this one's
  env "$@" VOCALES_TRACE=1 "$exe" 2>"$work/trace" &
  game=$!
  win=$(game_window "$work/trace")
  [[ -n $win ]] || fail "no window"
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$win")"; }  # WIDTH HEIGHT X Y
grab() { geometry; import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"; }
# Stage point to screen point, with the stage letterboxed in the window.
click() {
  geometry
  read -r sx sy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" -v X="$X" -v Y="$Y" 'BEGIN {
    k = (w/800 < h/480) ? w/800 : h/480; printf "%d %d\n", X + (w - 800*k)/2 + x*k, Y + (h - 480*k)/2 + y*k }')
  xdotool mousemove "$sx" "$sy" click 1
}
resize() { xdotool windowsize "$win" "$1" "$2"; sleep 0.4; }
# The window comes to show exactly the picture $2 (a few anti-aliased pixels may differ) within
# a few seconds; a part left stale never does, as a still stage draws nothing more.
same() {
  local d=""
  for _ in $(seq 25); do
    grab "$work/got.png"
    d=$(compare -metric AE -fuzz 2% "$work/got.png" "$2" null: 2>&1 || true)
    (( ${d%%.*} < 200 )) && return 0
    sleep 0.2
  done
  cp "$work/got.png" "/tmp/window-test-$1.png"
  fail "$1: the window differs from the driver's picture in $d pixels (see /tmp/window-test-$1.png)"
}

# Art that cannot be read: the game loads as the display opens, says what is wrong and opens no
# window.
cp -r "$(dirname "$0")/../../assets" "$work/broken"
echo "frobnicate now" >> "$work/broken/art/symbols/gate.layout"
status=0
SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/broken-data" "$exe" --assets "$work/broken" 2>"$work/broken.err" || status=$?
(( status == 1 )) || fail "broken art: status $status"
grep -qx 'vocales: .*gate.layout:[0-9]*: unknown word: frobnicate' "$work/broken.err" && (( $(wc -l < "$work/broken.err") == 1 )) ||
  fail "broken art: $(cat "$work/broken.err")"
[[ -z $(xdotool search --name '^Vocales$' 2>/dev/null) ]] || fail "broken art: a window was left"

# A save cut short by a power cut left its temporary file: the next start takes it away.
mkdir -p "$work/data/Vocales/vocales"
echo "tipoletra=3" > "$work/data/Vocales/vocales/.DatosUser.store.Ab3dE6"
start
resize 800 480  # at the stage's own size, the window's pixels and the driver's must agree
sleep 1.5       # the opening lasts about a second
same "style at rest" "$work/want-style.png"
[[ ! -e $work/data/Vocales/vocales/.DatosUser.store.Ab3dE6 ]] || fail "a power cut's temporary file was left"

click 305 240  # the upper-case print tile
sleep 1.5      # the pushed tile eases back, the menu comes to rest
same "menu at rest" "$work/want-menu.png"
grep -q '^tipoletra=2$' "$work"/data/Vocales/vocales/DatosUser.store || fail "style not stored"

# A wide window: the bars beside the stage carry the backdrop on, and take no clicks.
resize 1280 400
grab "$work/wide.png"
bar=$(convert "$work/wide.png" -crop 60x400+0+0 +repage -format '%[fx:mean]' info:)
awk -v m="$bar" 'BEGIN { exit !(m > 0.4) }' || fail "the bars look dark ($bar), not like the backdrop"
lines=$(wc -l < "$work/trace")
xdotool mousemove 20 200 click 1 mousemove 1260 200 click 1
sleep 0.5
(( $(wc -l < "$work/trace") == lines )) || fail "a click in the bars did something"

# Odd sizes, then back: the frame is whole again. (Full screen needs a window manager, which
# this display has not.)
for size in "1 1" "400 240" "1 1" "1280 800" "3 700" "1 1" "800 480"; do resize $size; done
same "menu after resizing" "$work/want-menu.png"

# No window manager here: keys go to the window under the pointer.
xdotool mousemove 400 240 key Escape
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "Escape did not quit"
wait $game || fail "the game exited with $?"
grep -q " quit$" "$work/trace" || fail "no quit in the trace"

# A display that refuses the window surface: the SDL renderer shows the same frames.
rm -rf "$work/data"
start VOCALES_WINDOW_SURFACE=0
resize 800 480
sleep 1.5
same "style through the renderer" "$work/want-style.png"
# The window going away is the child leaving: the game quits, nothing lost.
xdotool windowunmap "$win"
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "hiding the window did not quit"
wait $game || fail "the game exited with $?"
grep -q " quit$" "$work/trace" || fail "no quit in the trace"
echo "window test passed"
