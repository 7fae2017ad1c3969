# Sourced by the scripts that need a virtual X display and a window manager. start_xvfb DIR [XVFB_OPTION...] starts
# Xvfb on a display it picks itself, so that several X servers on one machine never meet; it waits
# until the server accepts clients, sets xvfb_pid and exports DISPLAY. DIR receives its log.
start_xvfb() {
  local dir=$1
  shift
  # Xvfb writes the display's number to descriptor 3 once it accepts clients.
  Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  local _
  for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
    return 1
  fi
  DISPLAY=":$(head -n1 "$dir/display")"
  export DISPLAY
}

# start_openbox starts a window manager on $DISPLAY to frame windows as a desktop does; it sets
# wm_pid and waits until openbox manages the screen.
start_openbox() {
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  local _
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "openbox did not start" >&2
  return 1
}
