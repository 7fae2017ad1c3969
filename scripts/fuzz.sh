#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers, then runs each one for SECONDS seconds
# (default 15) on its committed seed corpus with fuzz/run_fuzzer.sh. New inputs the fuzzer finds go
# to a scratch corpus (FUZZ_CORPUS_DIR, a temporary directory unless set), never into the
# repository; a failing input is saved under build/fuzz/crashes (FUZZ_BUILD_DIR moves the build).
# Exits non-zero on the first target that finds a fault. The test command runs the same 15 seconds
# per target as the fuzz build's tests (ctest --preset fuzz).
#   bash scripts/fuzz.sh            # 15 seconds per target
#   bash scripts/fuzz.sh 3600       # an hour per target
#   FUZZ_JOBS=4 bash scripts/fuzz.sh 3600   # four fuzzing processes per target
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_fuzz_packages

seconds="${1:-15}"
jobs="${FUZZ_JOBS:-1}"
build="$(realpath -m "${FUZZ_BUILD_DIR:-build/fuzz}")"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzzers

for target in conversions multiply add operand_fields; do
  bash fuzz/run_fuzzer.sh "$build/fuzz/${target}_fuzzer" "fuzz/corpus/$target" "$build" \
    "$seconds" "$jobs"
done
