#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci -j "$(nproc)"

# The same with Clang, so that the code stays clean under both compilers.
cmake --preset clang >/dev/null
cmake --build --preset clang
ctest --preset clang -j "$(nproc)"

# The arithmetic's tests with the portable 128-bit integers, which compilers without __int128 use.
cmake --preset portable-int128 >/dev/null
cmake --build --preset portable-int128
ctest --preset portable-int128 -j "$(nproc)"

# Every test again under the address and undefined-behaviour sanitizers.
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"

# A bounded run of every fuzz target; scripts/fuzz.sh runs them longer on demand.
bash scripts/fuzz.sh 15
