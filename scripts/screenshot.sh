#!/usr/bin/env bash
# Builds the calculator, starts it on a virtual X display (Xvfb) at the layout's design
# resolution of 120 pixels per inch, waits for its window and saves a PNG of it.
# Usage: scripts/screenshot.sh [OUTPUT.png]   (default docs/longcalc.png)
# LONGCALC_BUILD_DIR chooses another build directory than the run command's build/program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
source scripts/xvfb.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}"
output=${1:-docs/longcalc.png}
mkdir -p "$(dirname "$output")"

build_dir=${LONGCALC_BUILD_DIR:-build/program}
cmake --preset program -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target longcalc >/dev/null

scratch=$(mktemp -d)
xvfb_pid=
app_pid=
wm_pid=
cleanup() {
  # Each kill runs whatever the one before it did.
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

start_xvfb "$scratch" -screen 0 1024x768x24 -dpi 120

# A window manager draws the frame and title bar, as on a desktop.
start_openbox
QT_QPA_PLATFORM=xcb QT_FONT_DPI=120 "$build_dir/window/longcalc" &
app_pid=$!

wait_for_window 120 "$app_pid"
sleep 2  # let the window manager frame it and the window paint itself
# The window with its frame: the frame window is the client's top-level ancestor.
frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}')
[ "$frame" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ] || frame=$window
read -r x y width height < <(xwininfo -id "$frame" |
  awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
       END {print x, y, w, h}')
import -window root -crop "${width}x${height}+${x}+${y}" +repage "$output"
echo "Saved $output"
