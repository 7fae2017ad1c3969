#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then the Debian package's test, the
# README's set-up and its build for Windows and macOS on a clean system. A failing test does not
# stop the others; the last lines name each failed test by build and count every test run:
# N passed, N failed.
set -euo pipefail
# shellcheck source=scripts/own-tmpdir.sh
source "$(dirname "$0")/own-tmpdir.sh"
run_with_own_tmpdir "$0" "$@"
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_fuzz_packages

passed=0
failed=0
failures=()
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# What needs root runs through sudo, which keeps the cache of clean systems, their mirror and the
# run's temporary folder.
as_root=()
# shellcheck disable=SC2054 # one option, whose value is a list
[ "$(id -u)" -eq 0 ] ||
  as_root=(sudo --preserve-env=LONGCALC_CACHE_DIR,MIRROR,TMPDIR,LONGCALC_OWN_TMPDIR)

# With LONGCALC_TESTS_OWN_NETWORK=1, the presets' tests run in a network namespace of their own
# (made as root, then run as this user), so that the X servers and buses they start, whose
# abstract sockets belong to a network namespace, cannot meet those of another system on the same
# machine.
own_network=()
if [ "${LONGCALC_TESTS_OWN_NETWORK:-}" = 1 ]; then
  # shellcheck disable=SC2016 # expanded by the shell in the namespace
  own_network=(unshare --net -- sh -c 'ip link set lo up && uid=$1 gid=$2 home=$3 && shift 3 &&
    exec setpriv --reuid="$uid" --regid="$gid" --init-groups -- env HOME="$home" "$@"' \
    own-network "$(id -u)" "$(id -g)" "$HOME")
  [ "$(id -u)" -eq 0 ] || own_network=(sudo --preserve-env "${own_network[@]}")
fi

# Each build's workflow preset configures, builds and runs its tests. ctest's summary line:
# "100% tests passed, 0 tests failed out of 142", and after it, under "The following tests
# FAILED:", one line for each: "	 12 - name (Failed)". A build that fails to configure or build
# runs no test, and counts as one failure.
run_workflow() {
  local status=0
  CTEST_PARALLEL_LEVEL=$(nproc) "${own_network[@]}" cmake --workflow --preset "$1" | tee "$log" ||
    status=$?
  local summary
  summary=$(sed -n 's/^.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' \
    "$log")
  if [ -z "$summary" ]; then
    echo "cmake --workflow --preset $1 ran no tests (status $status)" >&2
    failed=$((failed + 1))
    failures+=("$1: no test ran")
    return
  fi
  read -r failures_here total <<<"$summary"
  passed=$((passed + total - failures_here))
  failed=$((failed + failures_here))
  local name
  while read -r name; do
    failures+=("$1: $name")
  done < <(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \([^ ]*\) .*$/\1/p' "$log")
}

# run_check NAME COMMAND...: one test that is a command of its own, counted as one.
run_check() {
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("$name")
  fi
}

# GCC and Clang, so that the code stays clean under both compilers; the arithmetic's tests with the
# portable 128-bit integers, which compilers without __int128 use; every test again under the
# address and undefined-behaviour sanitizers; and a bounded run of every fuzz target, each one
# test (scripts/fuzz.sh runs them longer on demand).
for build in ci clang portable-int128 asan fuzz; do
  run_workflow "$build"
done

# The package as it is released, this README's set-up as a new user meets it, and its build for
# Windows and macOS with no more than Qt, CMake and Ninja, each on a clean Debian of this system's
# release in a chroot, which needs root.
bash scripts/package.sh
run_check "package: lintian, hardening and a clean install" \
  "${as_root[@]}" bash desktop/tests/package_test.sh build/package/longcalc_*.deb
run_check "README set-up on a clean system" "${as_root[@]}" bash tests/readme_setup_test.sh
run_check "README build for Windows and macOS on a clean system" \
  "${as_root[@]}" bash tests/native_build_test.sh

# The whole test command again on a clean system of every other release that longcalc supports,
# unless LONGCALC_OTHER_RELEASES=none: its FAILED lines and its counts are added to these.
if [ "${LONGCALC_OTHER_RELEASES:-}" != none ]; then
  for release in "${SUPPORTED_RELEASES[@]}"; do
    [ "$release" != "$(debian_release)" ] || continue
    status=0
    "${as_root[@]}" bash tests/release_test.sh "$release" | tee "$log" || status=$?
    counts=$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$log" | tail -n 1)
    if [ -z "$counts" ]; then
      failed=$((failed + 1))
      failures+=("Debian $release: the test command counted no test (status $status)")
      continue
    fi
    read -r passed_there failed_there <<<"$counts"
    passed=$((passed + passed_there))
    failed=$((failed + failed_there))
    while read -r failure; do
      failures+=("Debian $release: $failure")
    done < <(sed -n 's/^FAILED: //p' "$log")
    # A run that failed without counting a failure, such as a set-up that stopped, still fails.
    if [ "$status" -ne 0 ] && [ "$failed_there" -eq 0 ]; then
      failed=$((failed + 1))
      failures+=("Debian $release: the test command ended with status $status")
    fi
  done
fi

for failure in "${failures[@]}"; do
  echo "FAILED: $failure"
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
