#!/usr/bin/env bash
# Builds the calculator, starts it on a virtual X display (Xvfb) at the layout's design
# resolution of 120 pixels per inch, waits for its window and saves a PNG of it.
# Usage: scripts/screenshot.sh [OUTPUT.png]   (default docs/longcalc.png)
# LONGCALC_BUILD_DIR chooses another build directory than the run command's build/program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
source scripts/desktop.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}"
output=${1:-docs/longcalc.png}
mkdir -p "$(dirname "$output")"

build_dir=${LONGCALC_BUILD_DIR:-build/program}
cmake --preset program -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target longcalc >/dev/null

scratch=$(mktemp -d)
at_exit rm -rf "$scratch"
start_xvfb "$scratch" -screen 0 1024x768x24 -dpi 120
# A window manager draws the frame and title bar, as on a desktop.
start_openbox
QT_QPA_PLATFORM=xcb QT_FONT_DPI=120 start_process "$scratch/longcalc.log" \
  "$build_dir/window/longcalc"
wait_for_window 120 "$started_pid" || { cat "$scratch/longcalc.log" >&2; exit 1; }
# The window as it opens on a desktop: active, with the focus in its first field.
if ! activate_window "$window" || ! wait_until_drawn 120 "$window" "$scratch"; then
  cat "$scratch/longcalc.log" >&2
  exit 1
fi
take_screenshot "$output" "$window"
echo "Saved $output"
