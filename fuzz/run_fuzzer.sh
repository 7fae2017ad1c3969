#!/usr/bin/env bash
# Runs one libFuzzer target for SECONDS seconds on its committed seed corpus, with JOBS fuzzing
# processes (default 1). New inputs go to a scratch corpus (FUZZ_CORPUS_DIR/TARGET, a temporary
# directory unless FUZZ_CORPUS_DIR is set), never into the repository. The fuzzer's logs go to
# OUT/logs/TARGET and a failing input to OUT/crashes. Ends with "TARGET: N executions, no fault",
# or shows the fuzzer's last lines and exits non-zero.
#   bash fuzz/run_fuzzer.sh build/fuzz/fuzz/add_fuzzer fuzz/corpus/add build/fuzz 15
set -euo pipefail
fuzzer=$(realpath "$1")
seeds=$(realpath "$2")
out=$(realpath -m "$3")
seconds=$4
jobs=${5:-1}
target=$(basename "$fuzzer" _fuzzer)

if [ -n "${FUZZ_CORPUS_DIR:-}" ]; then
  scratch=$(realpath -m "$FUZZ_CORPUS_DIR/$target")
  mkdir -p "$scratch"
else
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi
crashes="$out/crashes"
# With several jobs libFuzzer writes one log per job into the working directory.
logs="$out/logs/$target"
rm -rf "$logs"
mkdir -p "$crashes" "$logs"

echo "Fuzzing $target for ${seconds}s"
options=(-max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=4096
         -artifact_prefix="$crashes/$target-" -print_final_stats=1)
[ "$jobs" -gt 1 ] && options+=(-jobs="$jobs" -workers="$jobs")
if ! (cd "$logs" && "$fuzzer" "${options[@]}" "$scratch" "$seeds" >run.log 2>&1); then
  tail -n 40 "$logs"/*.log
  echo "The $target fuzzer found a fault; its input is in $crashes" >&2
  exit 1
fi
# With several jobs the fuzzer's own log holds a copy of each job's log, so it alone counts them.
awk -v target="$target" '
  /^stat::number_of_executed_units/ { runs += $2 }
  END { printf "%s: %d executions, no fault\n", target, runs }' "$logs/run.log"
