#!/usr/bin/env bash
# Builds the calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake --preset default >/dev/null
cmake --build --preset default

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the calculator on (neither DISPLAY nor WAYLAND_DISPLAY is set); on a" \
    "virtual one: xvfb-run -a build/default/window/longcalc" >&2
  exit 1
fi
exec build/default/window/longcalc
