#!/usr/bin/env bash
# Which window system the calculator runs on where a Wayland compositor and an X server are both
# there, as on a Wayland session with XWayland: X11, where the window can take its own place,
# unless QT_QPA_PLATFORM names another; and on Wayland the window carries the application id,
# by which the compositor finds the menu entry and the icon. Run inside desktop_session.sh, which
# gives the X server; a headless Weston is the compositor. Each platform is told by what the
# program did there: its window on the X display, or its window made and drawn as a client of the
# compositor, as the program's own Wayland library logs it.
# Usage: platform_choice_test.sh LONGCALC APP_ID
set -uo pipefail
longcalc=$1
app_id=$2
source "$(dirname "$0")/../../../scripts/desktop.sh"

work=$(mktemp -d)
at_exit rm -rf "$work"
# The compositor logs every request its clients make, the window's application id among them.
protocol_log=$work/compositor.log
socket=longcalc-test-$$
start_process "$protocol_log" env WAYLAND_DEBUG=server \
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0
wait_until 120 "Weston's socket" test -S "$XDG_RUNTIME_DIR/$socket" || exit 1

# The session as a Wayland desktop other than GNOME presents it to Qt, which then picks Wayland.
export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
unset QT_QPA_PLATFORM

# drawn_on_wayland LOG: whether the program's Wayland log LOG (WAYLAND_DEBUG=client) shows a
# top-level window titled Form1 that the compositor configured and that the program then drew: a
# buffer attached to its surface and committed. Each line is a time, from libwayland 1.23 on the
# name of a queue in braces, then "-> " and a request the program sent, or an event it got; an
# object is written interface@id, from 1.23 on interface#id.
drawn_on_wayland() {
  awk '
    {
      sub(/^\[[^]]*\] *(\{[^}]*\} *)?/, "")
      gsub(/#/, "@")
    }
    match($0, /^-> xdg_wm_base@[0-9]+\.get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/) {
      split(substr($0, RSTART, RLENGTH), ids, /[@,)]/)
      surface_of[ids[3]] = ids[5]
    }
    match($0, /^-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
      split(substr($0, RSTART, RLENGTH), ids, /[@.)]/)
      toplevel_surface[ids[4]] = surface_of[ids[2]]
    }
    match($0, /^-> xdg_toplevel@[0-9]+\.set_title\("Form1"\)/) {
      split(substr($0, RSTART, RLENGTH), ids, /[@.]/)
      form1 = toplevel_surface[ids[2]]
      form1_toplevel = ids[2]
    }
    form1_toplevel != "" && index($0, "xdg_toplevel@" form1_toplevel ".configure(") == 1 {
      configured = 1
    }
    configured && index($0, "-> wl_surface@" form1 ".attach(wl_buffer@") == 1 { attached = 1 }
    attached && index($0, "-> wl_surface@" form1 ".commit()") == 1 { drawn = 1; exit }
    END { exit !drawn }' "$1"
}

# run_on ENVIRONMENT...: runs the calculator with the given environment and tells where its window
# appeared, within two minutes: "x11" when on the X display, the program connected to no Wayland
# compositor; "wayland" when drawn there (drawn_on_wayland), with no window on the X display;
# "both"; "exited" when it ended first; or "nowhere".
run_on() {
  local log=$work/client.log where=nowhere deadline=$((SECONDS + 120)) x11 wayland
  : >"$log"
  start_process "$log" env WAYLAND_DEBUG=client "$@" "$longcalc"
  local pid=$started_pid
  while :; do
    x11="" wayland=""
    [ -z "$(xdotool search --onlyvisible --pid "$pid" --name '^Form1$' 2>/dev/null)" ] || x11=1
    ! drawn_on_wayland "$log" || wayland=1
    if [ -n "$x11" ] && grep -qE -- '-> wl_display[@#]1\.get_registry' "$log"; then
      where=both
      break
    elif [ -n "$x11" ]; then
      where=x11
      break
    elif [ -n "$wayland" ]; then
      where=wayland
      break
    elif ! kill -0 "$pid" 2>/dev/null; then
      where=exited
      break
    elif [ $SECONDS -ge $deadline ]; then
      break
    fi
    sleep 0.1
  done
  stop_process "$pid"
  echo "$where"
}

failures=0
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
expect "QT_QPA_PLATFORM=wayland is obeyed" wayland QT_QPA_PLATFORM=wayland
expect "no X server: Wayland" wayland DISPLAY= QT_QPA_PLATFORM=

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
