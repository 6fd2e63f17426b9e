#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# --fullscreen and --windowed choose how the real window starts, under Xvfb with a small window
# manager (full screen is the window manager's to grant): full screen covers the whole screen;
# a window, also the usual start, is 1000 by 600.
set -euo pipefail
exe=$1
for tool in Xvfb evilwm xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup --test installs it)"; exit 1; }
done
work=$(mktemp -d)
game="" wm=""
trap 'for p in $game $wm $xvfb; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
source "$(dirname "$0")/../e2e/xvfb.sh"
start_xvfb
start_wm

size_with() {
  : >"$work/err"  # emptied first: the last run's lines must not pass for this one's
  VOCALES_TRACE=1 "$exe" "$@" 2>"$work/err" &
  game=$!
  local win
  win=$(game_window "$work/err")
  [[ -n $win ]] || { echo "no window with $*: $(cat "$work/err")" >&2; exit 1; }
  sleep 1  # let the window settle into its mode (making the renderer may make it anew)
  win=$(xdotool search --name '^Vocales$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  kill "$game"
  wait "$game" || true
  game=""
  echo "${WIDTH}x$HEIGHT"
}

for mode in --fullscreen:1280x800 --windowed:1000x600 :1000x600; do
  got=$(size_with ${mode%%:*})
  [[ $got == "${mode#*:}" ]] || { echo "${mode%%:*} gave a $got window, not ${mode#*:}"; exit 1; }
done
echo "window modes passed"
