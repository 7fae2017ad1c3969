#!/usr/bin/env bash
# Which window system the calculator runs on where a Wayland compositor and an X server are both
# there, as on a Wayland session with XWayland: X11, where the window can take its own place,
# unless QT_QPA_PLATFORM names another. Run inside desktop_session.sh, which gives the X server;
# a headless Weston is the compositor.
# Usage: platform_choice_test.sh LONGCALC
set -uo pipefail
longcalc=$1
weston_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null
  [ -n "$weston_pid" ] && wait "$weston_pid" 2>/dev/null
}
trap cleanup EXIT

socket=longcalc-test-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >/dev/null 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  sleep 0.05
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "Weston did not start" >&2; exit 1; }

# The session as a Wayland desktop other than GNOME presents it to Qt, which then picks Wayland.
export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
unset QT_QPA_PLATFORM

failures=0
# Runs the calculator with the given environment and tells whether its window appeared on the X
# display: "x11" or "elsewhere" (the program still running after a while, with no X window).
run_on() {
  env "$@" "$longcalc" >/dev/null 2>&1 &
  app_pid=$!
  local where=elsewhere
  for _ in $(seq 60); do
    if xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1; then where=x11; break; fi
    kill -0 "$app_pid" 2>/dev/null || { where=exited; break; }
    sleep 0.1
  done
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=
  echo "$where"
}

expect() {
  local name=$1 wanted=$2
  shift 2
  local got
  got=$(run_on "$@")
  if [ "$got" = "$wanted" ]; then
    echo "PASS: $name ($got)"
  else
    echo "FAIL: $name: expected $wanted, got $got"
    failures=$((failures + 1))
  fi
}

expect "no platform named: X11" x11 QT_QPA_PLATFORM=
expect "QT_QPA_PLATFORM=wayland is obeyed" elsewhere QT_QPA_PLATFORM=wayland
expect "no X server: Wayland" elsewhere DISPLAY= QT_QPA_PLATFORM=
exit $((failures > 0))
