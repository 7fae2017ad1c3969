#!/usr/bin/env bash
# Which window system the calculator runs on where a Wayland compositor and an X server are both
# there, as on a Wayland session with XWayland: X11, where the window can take its own place,
# unless QT_QPA_PLATFORM names another; and on Wayland the window carries the application id,
# by which the compositor finds the menu entry and the icon. Run inside desktop_session.sh, which
# gives the X server; a headless Weston is the compositor.
# Usage: platform_choice_test.sh LONGCALC APP_ID
set -uo pipefail
longcalc=$1
app_id=$2
source "$(dirname "$0")/../../scripts/desktop.sh"

# The compositor logs every request its clients make, the window's application id among them.
protocol_log=$(mktemp)
at_exit rm -f "$protocol_log"
socket=longcalc-test-$$
start_process "$protocol_log" env WAYLAND_DEBUG=server \
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0
wait_until 120 "Weston's socket" test -S "$XDG_RUNTIME_DIR/$socket" || exit 1

# The session as a Wayland desktop other than GNOME presents it to Qt, which then picks Wayland.
export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
unset QT_QPA_PLATFORM

failures=0
# Runs the calculator with the given environment and tells whether its window appeared on the X
# display within SECONDS: "x11" or "elsewhere" (the program still running, with no X window). A
# window that is expected on X is waited for generously; one that is not is given six seconds.
run_on() {
  local seconds=$1
  shift
  local where=elsewhere
  start_process /dev/null env "$@" "$longcalc"
  wait_for_window "$seconds" "$started_pid" 2>/dev/null
  case $? in
    0) where=x11 ;;
    2) where=exited ;;
  esac
  stop_process "$started_pid"
  echo "$where"
}

expect() {
  local name=$1 wanted=$2
  shift 2
  local got
  local seconds=6
  [ "$wanted" != x11 ] || seconds=120
  got=$(run_on "$seconds" "$@")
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

# X11 carries no such id: Qt names the window there by its program's name alone (WM_CLASS).
# Only the requests of this one run count, those after the log's present end.
logged=$(wc -l <"$protocol_log")
app_ids() { tail -n "+$((logged + 1))" "$protocol_log" | grep -o 'set_app_id([^)]*)' | sort -u; }
# shellcheck disable=SC2317 # run by wait_until
app_id_given() { [ -n "$(app_ids)" ]; }
start_process /dev/null env QT_QPA_PLATFORM=wayland "$longcalc"
wait_until 120 "an application id on Wayland" app_id_given
if [ "$(app_ids)" = "set_app_id(\"$app_id\")" ]; then
  echo "PASS: the window's application id on Wayland is $app_id"
else
  echo "FAIL: the window's application id on Wayland: expected $app_id, got: $(app_ids)"
  failures=$((failures + 1))
fi
stop_process "$started_pid"
exit $((failures > 0))
