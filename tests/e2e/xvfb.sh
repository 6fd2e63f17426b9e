# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window tests: a private 1280x800 X display on a number Xvfb picks itself, so
# tests running at once never share one. Needs $work; sets $xvfb and DISPLAY, and the data
# folder and sound driver every window test plays with. start_wm starts a small window manager
# (sets $wm); game_window finds the game's window. The server never resets: by default Xvfb
# starts over whenever its last client leaves, and a game connecting then is turned away.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=:$(head -1 "$work/display") XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
  for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

start_wm() {
  evilwm -fn fixed >/dev/null 2>&1 &  # Xvfb has only the built-in fonts
  wm=$!
  sleep 0.3
}

# The game's window once it plays in it, given the game's trace (VOCALES_TRACE=1, standard error
# to the file): making the renderer may make the window anew, and only once a tick has passed
# is the window the one the game keeps. Up to thirty seconds, for a loaded machine; nothing if
# none came.
game_window() {
  local w=""
  for _ in $(seq 300); do
    grep -q '^@[1-9]' "$1" 2>/dev/null && break
    [[ -n ${game:-} ]] && ! kill -0 "$game" 2>/dev/null && break  # it ended: no window will come
    sleep 0.1
  done
  for _ in $(seq 200); do
    w=$(xdotool search --name '^Vocales$' 2>/dev/null | head -1 || true)
    [[ -n $w ]] && break
    sleep 0.05
  done
  echo "$w"
}
