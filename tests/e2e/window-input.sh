#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a child's hands and a parent's keys do to the real window, under Xvfb with a small window
# manager: two taps 120 ms apart on a home or close button, or on the menu's arrow, take one
# step; the first click after another window had the focus counts; a key held down while the
# window gets the focus is no key press; Escape in full screen leaves full screen, and in a
# window it is the back key (which quits).
set -euo pipefail
exe=$1
for tool in Xvfb evilwm xdotool xdpyinfo xmessage; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup --test installs it)"; exit 1; }
done
work=$(mktemp -d)
game="" wm="" other=""
trap 'for p in $game $other $wm $xvfb; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_wm
fail() { echo "$*"; tail -8 "$work/trace"; exit 1; }

start() {  # start the game (arguments passed on) and find its window
  : >"$work/trace"  # emptied first: the last run's lines must not pass for this one's
  VOCALES_TRACE=1 "$exe" "$@" 2>"$work/trace" &
  game=$!
  win=$(game_window "$work/trace")
  [[ -n $win ]] || fail "no window"
  sleep 1  # the window settles into its mode
  # and the opening has played: a tap during it does nothing, which no step here expects
  for _ in $(seq 100); do grep -q ' goto StyleSelect ' "$work/trace" && break; sleep 0.05; done
  win=$(xdotool search --name '^Vocales$' | head -1)
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$win")"; }  # WIDTH HEIGHT X Y
# Stage point to screen point, with the stage letterboxed in the window.
at() {
  geometry
  awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" -v X="$X" -v Y="$Y" 'BEGIN {
    k = (w/800 < h/480) ? w/800 : h/480; printf "%d %d\n", X + (w - 800*k)/2 + x*k, Y + (h - 480*k)/2 + y*k }'
}
tap() { read -r sx sy < <(at "$1" "$2"); xdotool mousemove "$sx" "$sy" click 1; sleep 0.45; }
double_tap() { read -r sx sy < <(at "$1" "$2"); xdotool mousemove "$sx" "$sy" click --repeat 2 --delay 120 1; sleep 0.45; }
# The trace once the last input's lines have come (quiet for a quarter second; a loaded machine
# may take longer than a tap's pause to answer), so they are not taken for the next input's.
mark() {
  local before=-1 k
  for k in $(seq 16); do
    lines=$(wc -l < "$work/trace")
    [[ $lines == "$before" ]] && return
    before=$lines
    sleep 0.25
  done
}
# The screens arrived on since the mark, one a line.
since() { tail -n +$((lines + 1)) "$work/trace" | awk '$2 == "goto" { print $3 } $2 == "quit" { print "quit" }'; }
# Waits (up to 5 s) for the screen $1 to be arrived on since the mark.
# "!NAME": any screen but that one.
arrive() {
  local k
  for k in $(seq 20); do
    if [[ $1 == !* ]]; then since | grep -qvx "${1#!}" && return; else since | grep -qx "$1" && return; fi
    sleep 0.25
  done
  fail "${2:-no screen matching $1 came}"
}
expect() {  # what the input $1 should have led to since the mark: screens, space-separated
  local got
  got=$(since | xargs)
  [[ $got == "$2" ]] || fail "$1: led to '$got', not '$2'"
}

start --windowed
mark; tap 305 240  # a style tile: to the menu
arrive MainMenu
mark; double_tap 717 275  # the next-page arrow: page two, not the puzzle under it
expect "two taps on the menu's arrow" ""
mark; tap 79 275  # on page two, the arrow back lies where Learn is on page one
expect "the arrow back on page two" ""
# Every home button, from the menu's page (the arrow first for page two), then the
# settings screen's close button. Without the guard, the second tap would take the button
# on the next screen in the same place.
for hop in "1 79 275 60 60" "1 239 275 40 38" "1 398 275 42 42" "1 558 275 42 40" \
           "2 239 275 60 60" "2 398 275 50 50" "2 558 275 44 44" "2 717 275 48 46"; do
  read -r page tx ty hx hy <<<"$hop"
  (( page == 2 )) && tap 717 275
  mark; tap "$tx" "$ty"
  arrive '!MainMenu' "the tile at $tx,$ty led nowhere"
  mark; double_tap "$hx" "$hy"
  expect "two taps on the home button at $hx,$hy" "MainMenu"
done
mark; tap 79 275; arrive Learn  # Learn, then its new practice: slide-the-vowel
mark; tap 740 60; arrive SlideVowel
mark; double_tap 60 60
expect "two taps on slide-the-vowel's home button" "MainMenu"
mark; tap 740 60; arrive Settings  # the settings
mark; double_tap 60 60
expect "two taps on the settings' close button" "StyleSelect"

# Another window takes the focus; the first click on the game counts.
xmessage -geometry 300x100+0+0 "another window" &
other=$!
for _ in $(seq 50); do xdotool search --name '^xmessage$' >/dev/null 2>&1 && break; sleep 0.1; done
xdotool mousemove 150 50 click 1 && sleep 0.3
other_win=$(xdotool search --name '^xmessage$' | head -1)
[[ $(xdotool getwindowfocus) == "$other_win" ]] || fail "the other window did not take the focus"
mark; tap 305 240
expect "the first click after the focus came back" "MainMenu"

# Escape held down while the other window has the focus, then the game gets it: no back key.
xdotool mousemove 150 50 click 1 && sleep 0.3
xdotool keydown Escape
read -r sx sy < <(at 400 440)
xdotool mousemove "$sx" "$sy" && sleep 1
xdotool keyup Escape && sleep 0.3
kill -0 $game 2>/dev/null || fail "a key held before the window had the focus quit the game"
kill "$game"; wait "$game" || true; game=""

# Escape in full screen leaves it; in a window it is the back key, which quits.
start --fullscreen
geometry; [[ ${WIDTH}x$HEIGHT == 1280x800 ]] || fail "not full screen but ${WIDTH}x$HEIGHT"
read -r sx sy < <(at 400 440)
xdotool mousemove "$sx" "$sy" key Escape && sleep 1
kill -0 $game 2>/dev/null || fail "Escape in full screen quit the game"
geometry; [[ ${WIDTH}x$HEIGHT != 1280x800 ]] || fail "Escape did not leave full screen"
read -r sx sy < <(at 400 440)
xdotool mousemove "$sx" "$sy" key Escape
for _ in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "Escape in a window did not quit"
wait "$game" || fail "the game exited with $?"
game=""
echo "window input passed"
