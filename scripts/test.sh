#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then the Debian package's test.
# A failing test does not stop the others; the last line counts every test run: N passed, N failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
  "${FUZZ_PACKAGES[@]}"

passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# ctest's summary line: "100% tests passed, 0 tests failed out of 142".
run_ctest() {
  local status=0
  ctest --preset "$1" -j "$(nproc)" | tee "$log" || status=$?
  local summary
  summary=$(sed -n 's/^.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' \
    "$log")
  if [ -z "$summary" ]; then
    echo "ctest --preset $1 ran no tests (status $status)" >&2
    failed=$((failed + 1))
    return
  fi
  read -r failures total <<<"$summary"
  passed=$((passed + total - failures))
  failed=$((failed + failures))
}

cmake --preset ci >/dev/null
cmake --build --preset ci
run_ctest ci

# The same with Clang, so that the code stays clean under both compilers.
cmake --preset clang >/dev/null
cmake --build --preset clang
run_ctest clang

# The arithmetic's tests with the portable 128-bit integers, which compilers without __int128 use.
cmake --preset portable-int128 >/dev/null
cmake --build --preset portable-int128
run_ctest portable-int128

# Every test again under the address and undefined-behaviour sanitizers.
cmake --preset asan >/dev/null
cmake --build --preset asan
run_ctest asan

# A bounded run of every fuzz target, each one test; scripts/fuzz.sh runs them longer on demand
# and stops at the first target that finds a fault.
status=0
bash scripts/fuzz.sh 15 | tee "$log" || status=$?
passed=$((passed + $(grep -c ', no fault$' "$log" || true)))
[ $status -eq 0 ] || failed=$((failed + 1))

# The package as it is released: lintian, hardening, a clean install that opens the window. The
# chroot it installs into needs root.
bash scripts/package.sh
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if "${as_root[@]}" bash desktop/tests/package_test.sh build/package/longcalc_*.deb; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
