#!/usr/bin/env bash
# Start-up time and peak memory of the calculator, next to SpeedCrunch when it is installed, on a
# virtual X display of their own (Xvfb, no window manager).
#
#   bench/startup.sh [BUILD_DIR]      (default build/default; RUNS=11 SETTLE_MS=1000)
#
# Each run starts the program and measures the time from its start to the mapping of its first
# window, then, SETTLE_MS later, its peak resident memory (VmHWM). The programs take turns, after
# one warm-up run each that is not counted, so that a busy machine slows both alike.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source scripts/desktop.sh
build=${1:-build/default}
runs=${RUNS:-11}
settle_ms=${SETTLE_MS:-1000}

probe=$build/bench/first_paint_time
ours=$build/window/longcalc
for file in "$probe" "$ours"; do
  if [ ! -x "$file" ]; then
    echo "$file is missing: build the default preset first" \
      "(cmake --preset default && cmake --build --preset default), with libx11-dev and" \
      "libxdamage-dev installed for the probe" >&2
    exit 1
  fi
done
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is missing: apt-get install xvfb" >&2
  exit 1
fi

programs=(longcalc)
commands=("$ours")
if command -v speedcrunch >/dev/null; then
  programs+=(speedcrunch)
  commands+=("$(command -v speedcrunch)")
else
  echo "speedcrunch is not installed (apt-get install speedcrunch): measuring longcalc alone" >&2
fi

scratch=$(mktemp -d)
at_exit rm -rf "$scratch"
start_xvfb "$scratch" -screen 0 1280x1024x24

# A home of their own: no user settings, and the same state for every run.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local
export XDG_CACHE_HOME=$scratch/home/.cache XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

measure() {  # program index, output file
  "$probe" "$settle_ms" "${commands[$1]}" 2>/dev/null >>"$2"
}

for i in "${!programs[@]}"; do measure "$i" /dev/null; done
for _ in $(seq "$runs"); do
  for i in "${!programs[@]}"; do measure "$i" "$scratch/${programs[$i]}"; done
done

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2"; }

echo "$(nproc) CPUs, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n1); $runs runs each"
printf '%-12s %18s %16s %16s\n' program "median start ms" "min-max ms" "peak RSS MiB"
declare -A start
for program in "${programs[@]}"; do
  file=$scratch/$program
  start[$program]=$(field map_ms "$file" | median)
  range="$(field map_ms "$file" | sort -n | head -n1)-$(field map_ms "$file" | sort -n | tail -n1)"
  rss=$(field peak_rss_kib "$file" | sort -n | tail -n1)
  printf '%-12s %18s %16s %16.1f\n' "$program" "${start[$program]}" "$range" \
    "$(awk -v kib="$rss" 'BEGIN { print kib / 1024 }')"
done
if [ -n "${start[speedcrunch]:-}" ]; then
  printf 'start-up ratio longcalc / speedcrunch: %.2f\n' \
    "$(awk -v a="${start[longcalc]}" -v b="${start[speedcrunch]}" 'BEGIN { print a / b }')"
fi
