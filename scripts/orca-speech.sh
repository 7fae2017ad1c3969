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

# What Orca has said so far, an utterance a line: "SPEECH OUTPUT: 'число 1 text.'{...". Orca runs
# the customizations in its preferences folder as it starts; these write its debug log out a line
# at a time, so that each utterance is there to wait for.
mkdir "$work/prefs"
echo 'import orca.debug; orca.debug.debugFile.reconfigure(line_buffering=True)' \
  >"$work/prefs/orca-customizations.py"
said() { grep -o "SPEECH OUTPUT: .*" "$work/orca.log" 2>/dev/null || true; }
# mark: notes how many utterances Orca has made, for said_since_mark.
mark() { marked=$(said | wc -l); }
said_since_mark() { said | tail -n "+$((marked + 1))"; }
# heard PATTERN: whether Orca has said, since the mark, an utterance that begins with PATTERN (an
# extended regular expression).
heard() { grep -qE "^SPEECH OUTPUT: '$1" <<<"$(said_since_mark)"; }
# echoed COUNT: whether Orca has echoed COUNT typed digits since the mark.
echoed() { [ "$(said_since_mark | grep -cE "^SPEECH OUTPUT: '[0-9] ?' ?\{")" -ge "$1" ]; }
# wait_for_speech WHAT PATTERN: waits until Orca has said, since the mark, what PATTERN begins.
wait_for_speech() { wait_until 60 "Orca to say $1" heard "$2"; }
# type_digits COUNT: types COUNT digits, 1 to 9 over and over, and waits until Orca has echoed them.
type_digits() {
  mark
  xdotool type --delay 30 "$(digits "$1")"
  wait_until 60 "Orca to echo $1 digits" echoed "$1"
}

start_process "$work/services.log" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  -L "module-null-sink sink_name=null" -L module-native-protocol-unix
wait_until 60 "PulseAudio's socket" test -S "$XDG_RUNTIME_DIR/pulse/native"
start_process "$work/services.log" speech-dispatcher --run-single --timeout 0
wait_until 60 "speech-dispatcher's socket" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
mark
start_process "$work/services.log" orca --user-prefs "$work/prefs" --debug-file "$work/orca.log"
orca_pid=$started_pid
# Orca says so once it has registered for the events it presents.
wait_for_speech "that it is on" "Screen reader on"
# The window has the focus as it opens, which Orca may present before it is activated here.
mark
start_process "$work/services.log" "$longcalc"
wait_for_window 120 "$started_pid"
activate_window "$window"
wait_for_speech "the focus on число 1, then its 0 selected" "0 selected"
type_digits $((product_limit + 1 - 16))
mark
xdotool key Tab
wait_for_speech "the focus on число 2, then its 0 selected" "0 selected"
type_digits 16
mark
xdotool key shift+Tab
wait_for_speech "the focus on число 1, then its digits selected" "[0-9]+ selected"
mark
xdotool key Tab Tab Tab
wait_for_speech "the focus on умножение" "умножение "
mark
xdotool key space
wait_for_speech "the refusal" "notification"
# Orca writes its log out as it stops. Its echo of each key typed is left out.
stop_process "$orca_pid"
said | grep -v -E "^SPEECH OUTPUT: '. ' " || true
