#!/usr/bin/env bash
# The calculator's start-up next to a bare Qt window (bench/bare_window.cpp, one QLineEdit, built
# in the same tree), on a virtual X display of their own (Xvfb, no window manager). The same bare
# window at the calculator's window size (bare_window_sized) runs in the same rounds, for a second
# comparison that leaves out the window's area; the first stays the yardstick.
#
#   bench/startup_vs_bare.sh [BUILD_DIR]      (default build/default; ROUNDS=21, CPUS=)
#
# Each round starts one after the other, after one warm-up round that is not counted, so that a
# busy machine slows all alike, and times each from its start to the first drawing of its window
# on the screen (first_paint_time, from outside the process). Prints the median of the rounds'
# ratios, calculator over bare window, and their range, then the same over the sized one. CPUS, a
# list for taskset (CPUS=2,3), keeps the runs on those cores. Where valgrind is installed it then
# counts, under callgrind, the instructions each executes up to its event loop
# (QCoreApplication::exec) and up to the end of its first paint (the first QBackingStore::flush),
# which a noisy machine does not change.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/desktop.sh
build=${1:-build/default}
rounds=${ROUNDS:-21}
[ "$rounds" -ge 1 ] || { echo "ROUNDS must be at least 1" >&2; exit 1; }

probe=$build/bench/first_paint_time
programs=(longcalc bare_window bare_window_sized)
commands=("$build/window/longcalc" "$build/bench/bare_window" "$build/bench/bare_window_sized")
for file in "$probe" "${commands[@]}"; do
  if [ ! -x "$file" ]; then
    echo "$file is missing: build the default preset first (cmake --build --preset default)," \
      "with libx11-dev and libxdamage-dev installed for the probe" >&2
    exit 1
  fi
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing: apt-get install xvfb" >&2; exit 1; }
pinned=()
[ -z "${CPUS:-}" ] || pinned=(taskset -c "$CPUS")

scratch=$(mktemp -d)
at_exit rm -rf "$scratch"
start_xvfb "$scratch" -screen 0 1280x1024x24
# The X server draws what the programs send it: it runs on the same cores.
[ -z "${CPUS:-}" ] || taskset -pc "$CPUS" "$xvfb_pid" >/dev/null

# A home of their own: no user settings, and the same state for every run.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local
export XDG_CACHE_HOME=$scratch/home/.cache XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

paint_ms() {  # program index
  "${pinned[@]}" "$probe" 0 "${commands[$1]}" | sed -n 's/.*paint_ms=\([0-9.]*\).*/\1/p'
}

for i in "${!programs[@]}"; do paint_ms "$i" >/dev/null; done
for _ in $(seq "$rounds"); do
  ours=$(paint_ms 0)
  bare=$(paint_ms 1)
  sized=$(paint_ms 2)
  echo "$ours $bare $sized" >>"$scratch/rounds"
done

range() { sort -n | sed -n '1p;$p' | paste -sd- -; }
ratios() { awk -v c="$1" '{ printf "%.3f\n", $1 / $c }' "$scratch/rounds"; }  # column

echo "$(nproc) CPUs, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg); $rounds rounds${CPUS:+ on CPUs $CPUS}"
printf '%-17s %22s %16s\n' program "median first paint ms" "min-max ms"
for i in "${!programs[@]}"; do
  column=$((i + 1))
  printf '%-17s %22s %16s\n' "${programs[$i]}" \
    "$(cut -d' ' -f$column "$scratch/rounds" | median)" \
    "$(cut -d' ' -f$column "$scratch/rounds" | range)"
done
ratio_line() {  # label column
  printf '%s: median %.2f, range %s\n' "$1" "$(ratios "$2" | median)" \
    "$(ratios "$2" | range | awk -F- '{ printf "%.2f-%.2f", $1, $2 }')"
}
ratio_line "ratio longcalc / bare_window" 2
ratio_line "for comparison only, longcalc / bare_window_sized (at the calculator's size)" 3

if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed (apt-get install valgrind): no instruction counts" >&2
  exit 0
fi
# Callgrind writes the counts so far when the program enters its event loop, and again after each
# flush of its window to the screen; the program is ended after the first. Under valgrind a start
# takes some seconds, a minute at most.
instructions() {  # program index; prints the instructions to the event loop and to the first paint
  local out=$scratch/callgrind.${programs[$1]}
  start_process "$scratch/valgrind.log" valgrind --tool=callgrind --callgrind-out-file="$out" \
    --dump-before='QCoreApplication::exec*' --dump-after='QBackingStore::flush*' "${commands[$1]}"
  local grind_pid=$started_pid
  local _
  for _ in $(seq 1200); do
    # Each dump ends with its totals.
    grep -qs '^totals:' "$out.2" && break
    kill -0 "$grind_pid" 2>/dev/null || break
    sleep 0.1
  done
  stop_process "$grind_pid"
  if ! grep -qs '^totals:' "$out.2"; then
    echo "callgrind wrote no counts for ${programs[$1]}: $(tail -n 5 "$scratch/valgrind.log")" >&2
    exit 1
  fi
  # The second dump counts from the first on.
  cat "$out.1" "$out.2" | sed -n 's/^summary: //p' | awk 'NR == 1 { a = $1 } { b += $1 } END { print a, b }'
}
read -r ours ours_paint <<<"$(instructions 0)"
read -r bare bare_paint <<<"$(instructions 1)"
read -r sized sized_paint <<<"$(instructions 2)"
awk -v a="$ours" -v b="$bare" -v c="$ours_paint" -v d="$bare_paint" -v e="$sized_paint" 'BEGIN {
  printf "instructions up to the event loop: longcalc %.1f M, bare_window %.1f M, ratio %.2f\n",
    a / 1e6, b / 1e6, a / b
  printf "instructions up to the first paint: longcalc %.1f M, bare_window %.1f M, ratio %.2f\n",
    c / 1e6, d / 1e6, c / d
  printf "for comparison only, to the first paint: bare_window_sized %.1f M, ratio %.2f\n",
    e / 1e6, c / e }'
