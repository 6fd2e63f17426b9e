#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sanitized game in a real window under Xvfb: hang-up, quit and terminate each end it
# through its own quit (the settings written, "quit" the last trace line) with status 0, and
# nothing leaks on the way out.
set -euo pipefail
exe=$1
for tool in Xvfb xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup --test installs it)"; exit 1; }
done
work=$(mktemp -d)
game=""
trap 'for p in $game $xvfb; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
source "$(dirname "$0")/../e2e/xvfb.sh"
start_xvfb
export VOCALES_TRACE=1

for sig in HUP QUIT TERM; do
  "$exe" 2>"$work/err" &
  game=$!
  for _ in $(seq 300); do grep -q ' goto StyleSelect ' "$work/err" && break; sleep 0.1; done
  grep -q ' goto StyleSelect ' "$work/err" || { echo "SIG$sig: no style screen: $(cat "$work/err")"; exit 1; }
  sleep 1  # still on the style screen, asleep until the next event
  kill -"$sig" "$game"
  status=0
  for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  wait "$game" || status=$?
  game=""
  [[ $status == 0 ]] || { echo "SIG$sig: exit status $status: $(tail -40 "$work/err")"; exit 1; }
  [[ $(tail -1 "$work/err") == *" quit" ]] || { echo "SIG$sig: did not quit through the game: $(tail -5 "$work/err")"; exit 1; }
done
echo "window signals passed"
