#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers, then runs each one for SECONDS seconds
# (default 15) on its committed seed corpus. New inputs the fuzzer finds go to a scratch corpus
# (FUZZ_CORPUS_DIR, a temporary directory unless set), never into the repository; a failing input
# is saved under build/fuzz/crashes (FUZZ_BUILD_DIR moves the build). Exits non-zero on the first
# target that finds a fault.
#   bash scripts/fuzz.sh            # the bounded run of the test command
#   bash scripts/fuzz.sh 3600       # an hour per target
#   FUZZ_JOBS=4 bash scripts/fuzz.sh 3600   # four fuzzing processes per target
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

seconds="${1:-15}"
jobs="${FUZZ_JOBS:-1}"
build="$(realpath -m "${FUZZ_BUILD_DIR:-build/fuzz}")"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzzers

scratch="${FUZZ_CORPUS_DIR:-}"
if [ -z "$scratch" ]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
fi
seeds="$PWD/fuzz/corpus"
crashes="$build/crashes"
mkdir -p "$crashes"
for target in conversions multiply add operand_fields; do
  # With several jobs libFuzzer writes one log per job into the working directory.
  logs="$build/logs/$target"
  rm -rf "$logs"
  mkdir -p "$scratch/$target" "$logs"
  echo "Fuzzing $target for ${seconds}s"
  options=(-max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=4096
           -artifact_prefix="$crashes/$target-" -print_final_stats=1)
  [ "$jobs" -gt 1 ] && options+=(-jobs="$jobs" -workers="$jobs")
  if ! (cd "$logs" && "$build/fuzz/${target}_fuzzer" "${options[@]}" "$scratch/$target" \
      "$seeds/$target" >run.log 2>&1); then
    tail -n 40 "$logs"/*.log
    echo "The $target fuzzer found a fault; its input is in $crashes" >&2
    exit 1
  fi
  cat "$logs"/*.log | awk -v target="$target" '
    /^stat::number_of_executed_units/ { runs += $2 }
    END { printf "%s: %d executions, no fault\n", target, runs }'
done
