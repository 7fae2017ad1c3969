# shellcheck shell=bash
# Sourced by the scripts that need a virtual X display and a window manager.

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until it succeeds, for at
# most SECONDS. A busy machine can take long to start a server, so the bounds are generous and
# the wait ends as soon as COMMAND succeeds. On a time-out it says what it waited for and fails.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if [ $SECONDS -ge $deadline ]; then
      echo "waited ${seconds}s for $what, in vain" >&2
      return 1
    fi
    sleep 0.1
  done
}

# start_xvfb DIR [XVFB_OPTION...] starts Xvfb on a display it picks itself, so that several X
# servers on one machine never meet; it waits until the server accepts clients, sets xvfb_pid and
# exports DISPLAY. DIR receives its log.
start_xvfb() {
  local dir=$1
  shift
  # Xvfb writes the display's number to descriptor 3 once it accepts clients. The file is emptied
  # here first: a number left by an earlier run would otherwise pass for this server's until the
  # background shell gets round to truncating it.
  : >"$dir/display"
  Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  if ! wait_until 120 "Xvfb to accept clients" test -s "$dir/display"; then
    echo "Xvfb's log: $(cat "$dir/xvfb.log")" >&2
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
  wait_until 120 "openbox to manage the screen" \
    eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# wait_for_window SECONDS [PID]: waits until a visible window named "Form1" is on $DISPLAY and sets
# `window` to its id. With PID, it gives up at once when that process has ended.
wait_for_window() {
  local seconds=$1 pid=${2:-}
  window=
  local deadline=$((SECONDS + seconds))
  while :; do
    window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1 || true)
    [ -z "$window" ] || return 0
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the calculator ended before its window \"Form1\" appeared" >&2
      return 1
    fi
    if [ $SECONDS -ge $deadline ]; then
      echo "waited ${seconds}s for the window \"Form1\", in vain" >&2
      return 1
    fi
    sleep 0.1
  done
}
