#!/usr/bin/env bash
# Runs Orca, the GNOME screen reader, over the calculator on a desktop of its own and prints what
# Orca said, from its debug log; the speech itself goes to a PulseAudio null sink. The keys it
# presses: digits into "число 1", Tab, 16 digits into "число 2", one digit more in all than a
# product takes, Shift+Tab back to the first field, then Tab to "умножение" and Space, which
# refuses the product.
# Usage: scripts/orca-speech.sh [LONGCALC]   (default: build/program/window/longcalc, which it
# builds as the run command does)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/ensure-packages.sh
source scripts/desktop.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
if [ $# -ge 1 ]; then
  longcalc=$(realpath "$1")
else
  cmake --preset program >/dev/null
  cmake --build --preset program --target longcalc >/dev/null
  longcalc=$PWD/build/program/window/longcalc
fi

# 1 to 9 over and over, COUNT digits.
digits() { seq "$1" | awk '{ printf "%d", 1 + ($1 - 1) % 9 }'; }
product_limit=$(sed -n 's/.*kMaxProductChars = \([0-9]*\);.*/\1/p' arithmetic/commands.h)

work=$(mktemp -d)
at_exit rm -rf "$work"
start_xvfb "$work" -screen 0 1280x1024x24 -dpi 120
start_openbox
start_session_bus "$work"
start_accessibility_bus
export QT_QPA_PLATFORM=xcb

start_process "$work/services.log" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  -L "module-null-sink sink_name=null" -L module-native-protocol-unix
sleep 1
start_process "$work/services.log" speech-dispatcher --run-single --timeout 0
sleep 1
start_process "$work/services.log" orca --user-prefs "$work/prefs" --debug-file "$work/orca.log"
orca_pid=$started_pid
sleep 6  # Orca has registered for the events it presents
start_process "$work/services.log" "$longcalc"
wait_for_window 120 "$started_pid"
xdotool windowactivate --sync "$window"
sleep 2
xdotool type --delay 30 "$(digits $((product_limit + 1 - 16)))"
sleep 1
xdotool key Tab
sleep 2
xdotool type --delay 30 "$(digits 16)"
sleep 1
xdotool key shift+Tab
sleep 3
xdotool key Tab Tab Tab
sleep 2
xdotool key space
sleep 4
# Orca writes its log out as it stops. Its echo of each key typed is left out.
stop_process "$orca_pid"
grep -o "SPEECH OUTPUT: .*" "$work/orca.log" | grep -v -E "^SPEECH OUTPUT: '. ' " || true
