#!/usr/bin/env bash
# The real game in a real X window: it opens, draws the style screen, takes a click on a style
# tile (the menu follows and the style is stored), and quits on Escape.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

VOCALES_TRACE=1 "$exe" 2>"$work/trace" &
game=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Vocales$' 2>/dev/null | head -1 || true)
  [[ -n $win ]] && break
  sleep 0.1
done
[[ -n $win ]] || { echo "no window"; exit 1; }
sleep 2  # the opening lasts about a second

eval "$(xdotool getwindowgeometry --shell "$win")"  # WIDTH HEIGHT X Y
import -window root "$work/style.png"
# Stage point to screen point, with the stage letterboxed in the window.
read -r k ox oy < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { k = (w/800 < h/480) ? w/800 : h/480;
  printf "%f %f %f\n", k, (w - 800*k)/2, (h - 480*k)/2 }')
at() { awk -v k="$k" -v o="$2" -v p="$1" -v base="$3" 'BEGIN { printf "%d", base + o + p*k }'; }
# The style screen is drawn: not one flat colour.
spread=$(convert "$work/style.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -format '%[fx:standard_deviation]' info:)
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || { echo "the window looks empty ($spread)"; exit 1; }

xdotool mousemove "$(at 305 "$ox" "$X")" "$(at 240 "$oy" "$Y")" click 1
sleep 0.5
import -window root "$work/menu.png"
diff=$(compare -metric AE -fuzz 10% "$work/style.png" "$work/menu.png" null: 2>&1 || true)
(( ${diff%%.*} > 20000 )) || { echo "the click changed nothing on screen ($diff pixels)"; exit 1; }
grep -q '^tipoletra=2$' "$work"/data/Vocales/vocales/DatosUser.store || { echo "style not stored"; exit 1; }

# No window manager here: keys go to the window under the pointer.
xdotool key Escape
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
if kill -0 $game 2>/dev/null; then echo "Escape did not quit"; cat "$work/trace"; exit 1; fi
wait $game
grep -q " quit$" "$work/trace" || { echo "no quit in the trace"; exit 1; }
echo "window test passed"
