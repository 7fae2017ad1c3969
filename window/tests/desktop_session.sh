#!/usr/bin/env bash
# Runs a command on a desktop of its own, as a user with a screen reader has one: an X server
# (Xvfb, at 120 pixels per inch) with a window manager (openbox), a D-Bus session bus and the
# accessibility bus on it (at-spi-bus-launcher), and Qt's AT-SPI bridge on in every Qt program it
# starts. Everything it starts is stopped by its process id when the command ends.
# Usage: desktop_session.sh COMMAND [ARGUMENT...]
set -uo pipefail

if [ "${1:-}" = --on-session-bus ]; then
  # Second stage, inside dbus-run-session: the accessibility bus, then the command.
  shift
  source "$(dirname "$0")/../../scripts/xvfb.sh"
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  launcher_pid=$!
  trap 'kill "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null' EXIT
  # Asked of the session bus itself, so that the question does not start a second launcher.
  wait_until 120 "the accessibility bus" eval 'gdbus call --session --dest org.freedesktop.DBus \
    --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus \
    2>/dev/null | grep -q true' || exit 1
  "$@"
  exit $?
fi

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  # Each is stopped on its own, so that one already gone does not keep the others running.
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../../scripts/xvfb.sh"
start_xvfb "$work" -screen 0 1280x1024x24 -dpi 120 || exit 1
start_openbox || exit 1

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- bash "$0" --on-session-bus "$@"
