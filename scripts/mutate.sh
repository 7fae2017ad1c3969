#!/usr/bin/env bash
# Mutation testing: makes one small change at a time to the product code (tests/mutation/mutants.py
# lists them: relational and arithmetic operators, integer constants ±1, removed statements),
# builds it with the ci preset and runs the tests, and lists every change that no test notices.
# The work happens in copies of the tree, never in this one. A change under arithmetic/ first
# meets the arithmetic's tests alone, which kill most changes in a second; only a change they let
# through, or one elsewhere, meets the whole of ctest, in stages from the quickest: the tests
# without a desktop (seconds), the desktop tests but two, the AT-SPI sweep (a minute and a half)
# and last Orca, which runs once per user, so that copies queue for it. A stage starts only when
# the ones before it kill nothing: ctest lets the tests it has started finish after a failure.
# A change that does not compile (warnings are errors) is no mutant and is only counted. A change
# whose failures pass when run again is counted "flaky" and listed with the survivors, with the
# tests that failed once; each kill names the tests that failed. With MUTATE_ASAN=1 a change that
# survives the ci build's tests then meets the asan build's tests without a desktop, whose
# assertions and sanitizers notice reads out of bounds that pass unnoticed in the ci build.
#   bash scripts/mutate.sh                         # arithmetic/ and window/, as listed below
#   bash scripts/mutate.sh arithmetic/addition.cpp # one file
#   MUTATE_JOBS=3 bash scripts/mutate.sh           # three copies at once (default 2), each
#                                                  # building with two processes
#   MUTATE_DIR=/tmp/m bash scripts/mutate.sh       # keep the copies and results there
#   MUTATE_LINES="window/calculator/form1.cpp:33" bash scripts/mutate.sh window/calculator/form1.cpp  # one line's
#   MUTATE_ASAN=1 bash scripts/mutate.sh window/accessibility/code_points.cpp  # the asan build's tests too
# The survivors, one a line as FILE:LINE:COLUMN OPERATOR CHANGE, end the output and are kept in
# $MUTATE_DIR/survivors.txt; every outcome is in $MUTATE_DIR/results.tsv.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs="${MUTATE_JOBS:-2}"
asan="${MUTATE_ASAN:-0}"
# The first build of each copy; a shared machine sets CMAKE_BUILD_PARALLEL_LEVEL lower.
build_jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-6}"
work="${MUTATE_DIR:-$(mktemp -d)}"
mkdir -p "$work"
if [ $# -gt 0 ]; then
  files=("$@")
else
  # The portable 128-bit type is built only by its own preset, whose tests cover it; the
  # accessibility interface has its own mutation run.
  files=()
  for file in arithmetic/*.cpp arithmetic/*.h window/*.cpp window/*/*.cpp window/*/*.h; do
    case "$file" in */portable_int128.h | window/accessibility/accessib*) ;; *) files+=("$file") ;; esac
  done
fi
python3 tests/mutation/mutants.py "${files[@]}" >"$work/all-mutants.tsv"
# MUTATE_LINES picks FILE:LINE places (separated by spaces) of those files, to run them again.
if [ -n "${MUTATE_LINES:-}" ]; then
  for place in $MUTATE_LINES; do
    awk -F'\t' -v file="${place%:*}" -v line="${place##*:}" '$1 == file && $2 == line' \
      "$work/all-mutants.tsv"
  done >"$work/mutants.tsv"
else
  cp "$work/all-mutants.tsv" "$work/mutants.tsv"
fi
total=$(wc -l <"$work/mutants.tsv")
echo "$total changes in ${#files[@]} files; $jobs copies in $work"

# One copy of the tree per job, built and tested once unchanged: a copy that fails its tests
# unchanged would call every change killed.
prepare() {
  local tree="$work/tree$1"
  rm -rf "$tree"
  mkdir -p "$tree"
  tar -c --exclude=./build --exclude=./.git . | tar -x -C "$tree"
  (cd "$tree" && cmake --preset ci >/dev/null &&
    cmake --build --preset ci -j "$build_jobs" >/dev/null &&
    { ctest --preset ci -j 2 >"$work/baseline$1.log" 2>&1 ||
      ctest --preset ci --rerun-failed >>"$work/baseline$1.log" 2>&1; }) ||
    { echo "copy $1 does not pass its tests unchanged: $work/baseline$1.log" >&2; return 1; }
  [ "$asan" = 1 ] || return 0
  (cd "$tree" && cmake --preset asan >/dev/null &&
    cmake --build --preset asan -j "$build_jobs" >/dev/null &&
    { ctest --preset asan -LE desktop -j 2 >"$work/baseline-asan$1.log" 2>&1 ||
      ctest --preset asan --rerun-failed >>"$work/baseline-asan$1.log" 2>&1; }) ||
    { echo "copy $1 does not pass its asan tests unchanged: $work/baseline-asan$1.log" >&2
      return 1; }
}

# Whether ctest passes in the copy $tree with the given options, in the build of `preset` (ci
# unless set); its output goes to ctest.log.
ctest_passes() {
  (cd "$tree" && ctest --preset "${preset:-ci}" --timeout 300 "$@" >"$tree/ctest.log" 2>&1)
}

# The tests ctest.log lists as failed, the first three, separated by spaces.
failed_tests() {
  awk '/tests FAILED:/ { listed = 1; next } listed && / - / { print $3 }' "$tree/ctest.log" |
    head -n 3 | paste -sd' ' || true
}

# The test names $1 (separated by spaces), each after `prefix` (empty unless set).
prefixed() {
  local names=$1
  echo "${prefix:-}${names// / ${prefix:-}}"
}

# The whole of ctest, quickest first, as ctest selections.
stages=("-LE desktop" "-L desktop -E ^(at_spi_sweep|orca)\$" "-R ^at_spi_sweep\$" "-R ^orca\$")

# Runs the tests of one stage (ctest selection options) and sets `outcome` to killed or flaky
# when they fail, with the failed tests in `killers` (for a flaky stage, those that failed once);
# leaves it as it was when they pass. A kill is a failure that comes again: the desktop tests
# share a loaded machine. `prefix` (empty unless set) goes before each test's name.
meet_stage() {
  ctest_passes -j 2 --stop-on-failure "$@" && return 0
  local first
  first=$(failed_tests)
  if ctest_passes --rerun-failed && { ctest_passes -j 2 "$@" || ctest_passes --rerun-failed; }
  then
    outcome=flaky
    killers="${killers:+$killers }$(prefixed "${first:-ctest}")"
  else
    outcome=killed
    first=$(failed_tests)
    killers=$(prefixed "${first:-ctest}")
  fi
}

# Runs the changes numbered k with k % jobs == $1 (from 0), each in copy $1, and appends
# "OUTCOME<TAB>mutant<TAB>killing tests" lines to results$1.tsv. The copy's file is restored after
# each one.
run_share() {
  local job=$1 tree="$work/tree$1" out="$work/results$1.tsv"
  : >"$out"
  local k=0 file line column kind change text outcome
  while IFS=$'\t' read -r file line column kind change text; do
    if [ $((k++ % jobs)) -ne "$job" ]; then continue; fi
    cp "$file" "$tree/$file.orig"
    python3 - "$tree/$file" "$line" "$text" <<'EOF'
import sys
path, number, text = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(path, encoding="utf-8") as f:
    lines = f.read().split("\n")
lines[number - 1] = text
with open(path, "w", encoding="utf-8") as f:
    f.write("\n".join(lines))
EOF
    outcome=survived
    killers=
    if [[ "$file" == arithmetic/* ]]; then
      if ! (cd "$tree" && cmake --build build/ci -j 2 --target arithmetic_tests >/dev/null 2>&1); then
        outcome=stillborn
      elif ! timeout 120 "$tree/build/ci/arithmetic/tests/arithmetic_tests" --gtest_brief=1 \
          >"$tree/fast.log" 2>&1; then
        outcome=killed
        killers=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' "$tree/fast.log" |
          sort -u | head -n 3 | paste -sd' ' || true)
        killers=${killers:-arithmetic_tests}
      fi
    fi
    if [ "$outcome" = survived ]; then
      if ! (cd "$tree" && cmake --build --preset ci -j 2 >/dev/null 2>&1); then
        outcome=stillborn
      else
        # A flaky stage goes on to the next ones, which may still kill the change.
        local stage
        for stage in "${stages[@]}"; do
          [ "$outcome" != killed ] || break
          # shellcheck disable=SC2086 # each stage is a list of options
          meet_stage $stage
        done
      fi
    fi
    if [ "$asan" = 1 ] && { [ "$outcome" = survived ] || [ "$outcome" = flaky ]; }; then
      if (cd "$tree" && cmake --build --preset asan -j 2 >/dev/null 2>&1); then
        preset=asan prefix=asan: meet_stage -LE desktop
      fi
    fi
    # Restored with a new time, so that the next build compiles it again.
    mv "$tree/$file.orig" "$tree/$file"
    touch "$tree/$file"
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$outcome" "$file" "$line" "$column" "$kind" \
      "$change" "$killers" >>"$out"
    echo "$outcome $file:$line:$column $change${killers:+ (by $killers)}"
  done <"$work/mutants.tsv"
}

pids=()
for ((job = 0; job < jobs; job++)); do
  prepare "$job"
done
for ((job = 0; job < jobs; job++)); do
  run_share "$job" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

cat "$work"/results[0-9]*.tsv | sort -t$'\t' -k2,2 -k3,3n -k4,4n >"$work/results.tsv"
awk -F'\t' '$1 == "survived" || $1 == "flaky" {
  print $2 ":" $3 ":" $4 "\t" $5 "\t" $6 ($1 == "flaky" ? "\t(flaky: " $7 " failed once, passed again)" : "")
}' "$work/results.tsv" \
  >"$work/survivors.txt"
echo
echo "Per file: mutants (changes that compile), killed, survived, score"
awk -F'\t' '
  $1 != "stillborn" { mutants[$2]++; if ($1 == "killed") killed[$2]++ }
  $1 == "stillborn" { stillborn++ }
  END {
    for (f in mutants) {
      printf "  %-32s %4d %4d %4d  %5.1f %%\n", f, mutants[f], killed[f], mutants[f] - killed[f],
             100 * killed[f] / mutants[f]
      all += mutants[f]; dead += killed[f]
    }
    printf "  %-32s %4d %4d %4d  %5.1f %%\n", "all", all, dead, all - dead, all ? 100 * dead / all : 0
    printf "  (%d changes did not compile)\n", stillborn
  }' "$work/results.tsv"
echo
echo "Survivors:"
cat "$work/survivors.txt"
[ $status -eq 0 ] || { echo "a copy stopped before its last change" >&2; exit 1; }
