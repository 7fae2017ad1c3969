#!/usr/bin/env bash
# Builds the calculator alone, without its tests and benchmarks, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake --preset program >/dev/null
cmake --build --preset program

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the calculator on: neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  echo "Start it on a desktop, or on a virtual X display:" >&2
  echo "  sudo apt-get install xvfb && xvfb-run -a build/program/window/longcalc" >&2
  exit 1
fi
exec build/program/window/longcalc
