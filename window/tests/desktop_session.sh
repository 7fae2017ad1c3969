#!/usr/bin/env bash
# Runs a command on a desktop of its own, as a user with a screen reader has one: an X server
# (Xvfb, at 120 pixels per inch) with a window manager (openbox), a D-Bus session bus and the
# accessibility bus on it (at-spi-bus-launcher), and Qt's AT-SPI bridge on in every Qt program it
# starts. With --x11-only, the X server and the window manager alone; with --xft-dpi DPI, the
# resolution in the Xft.dpi resource as X11 desktops give it, set before the window manager starts.
# Everything it starts is stopped by its process id when the command ends.
# Usage: desktop_session.sh [--x11-only] [--xft-dpi DPI] COMMAND [ARGUMENT...]
set -uo pipefail
source "$(dirname "$0")/../../scripts/desktop.sh"

x11_only=
xft_dpi=
while :; do
  case ${1:-} in
    --x11-only) x11_only=1 && shift ;;
    --xft-dpi) xft_dpi=$2 && shift 2 ;;
    *) break ;;
  esac
done

work=$(mktemp -d)
at_exit rm -rf "$work"
# Xvfb keeps the resource while it does not reset.
start_xvfb "$work" -screen 0 1280x1024x24 -dpi 120 -noreset || exit 1
if [ -n "$xft_dpi" ]; then
  xrdb -nocpp -merge <<<"Xft.dpi: $xft_dpi" || exit 1
fi
start_openbox || exit 1
if [ -z "$x11_only" ]; then
  start_session_bus "$work" && start_accessibility_bus || exit 1
fi
export QT_QPA_PLATFORM=xcb
"$@"
