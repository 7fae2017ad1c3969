#!/usr/bin/env bash
# The commands CI runs leave nothing in the system's temporary folder. Each row of the table below
# runs a command through scripts/own-tmpdir.sh, with TMPDIR set to a folder of this test's that
# stands for the system's temporary folder, and lists that folder before and after: it must be as
# before, however the command ends, and the command's status must come through. Then each
# command that .ci/run runs must put itself under its own folder before it does anything else.
# Usage: own_tmpdir_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
tree=$1 scratch=$2
own_tmpdir=$tree/scripts/own-tmpdir.sh
# The rows run own-tmpdir.sh as CI runs it, from outside any command's folder: run by the test
# command, this test is inside one, which own-tmpdir.sh would take over.
unset LONGCALC_OWN_TMPDIR

source "$(dirname "$0")/../scripts/common.sh"

rm -rf "$scratch"
mkdir -p "$scratch/system-tmp"
# A package with a binary in it, on which lintian leaves an mldbm-elf-* file in TMPDIR.
package=$scratch/package
mkdir -p "$package/DEBIAN" "$package/usr/bin"
printf '%s\n' 'Package: scratch-test' 'Version: 1.0' 'Architecture: amd64' \
  'Maintainer: Tester <tester@example.org>' 'Description: a package to lint' ' A package.' \
  >"$package/DEBIAN/control"
cp /bin/true "$package/usr/bin/scratch-test"
dpkg-deb --root-owner-group -b "$package" "$scratch/scratch-test.deb" >/dev/null

# Each row: its name, the status the command must end with, and the command (a shell's).
# "left" checks afterwards that the command did leave what it was meant to in its own folder.
rows=(
  "a folder left by a program, as GMP's configure leaves one|0|mktemp -d >\"\$scratch/left\""
  "a file left by lintian|0|lintian \"\$scratch/scratch-test.deb\" >/dev/null 2>&1 || true;
    ls -d \"\$TMPDIR\"/mldbm-elf-* >\"\$scratch/left\" 2>/dev/null ||
    echo \"lintian leaves nothing\" >\"\$scratch/left\""
  "a command that fails|3|mktemp >\"\$scratch/left\"; exit 3"
  "a command stopped by a signal|143|mktemp >\"\$scratch/left\"; kill -TERM \$\$; sleep 30"
  "a command that runs another under its own folder|0|
    bash \"\$own_tmpdir\" sh -c '[ \"\$TMPDIR\" = \"\$LONGCALC_OWN_TMPDIR\" ] && mktemp -d' \\
    >\"\$scratch/left\""
)
export scratch own_tmpdir
for row in "${rows[@]}"; do
  IFS='|' read -r name expected _ <<<"$row"
  command=${row#*|*|}
  rm -f "$scratch/left"
  before=$(cd "$scratch/system-tmp" && find . | sort)
  status=0
  TMPDIR=$scratch/system-tmp bash "$own_tmpdir" bash -c "$command" || status=$?
  after=$(cd "$scratch/system-tmp" && find . | sort)
  [ "$status" -eq "$expected" ] || fail "$name: ended with status $status, not $expected"
  # The row is only a test when the command did leave something behind in its own folder.
  # Each thing it left is in the run's folder, which is in the temporary folder itself: a command
  # started by another has no folder of its own.
  left=$(cat "$scratch/left" 2>/dev/null || true)
  [ -n "$left" ] || fail "$name: the command left nothing behind to remove"
  # Debian 12's lintian leaves its file; Debian 13's leaves none, and the row then only checks
  # that the temporary folder stays as it was.
  if [ "$left" = "lintian leaves nothing" ]; then
    [ "$after" = "$before" ] ||
      fail "$name: the temporary folder gains files"
    echo "$name: this lintian leaves nothing, the temporary folder as before"
    continue
  fi
  while read -r path; do
    case $path in
      "$scratch/system-tmp/longcalc-run."*)
        [ "$(dirname "$(dirname "$path")")" = "$scratch/system-tmp" ] ||
          fail "$name: $path is not in the run's own folder" ;;
      *) fail "$name: $path is not in a folder of the run's own" ;;
    esac
  done <<<"$left"
  [ "$after" = "$before" ] ||
    fail "$name: the temporary folder gains $(comm -13 <(echo "$before") <(echo "$after") |
      tr '\n' ' ')"
  echo "$name: status $status, $(echo "$left" | wc -l) left and removed, the temporary folder" \
    "as before"
done

# The commands .ci/run runs, each of which must call run_with_own_tmpdir before its first cd (the
# commands it runs in turn, and those they start, then share that folder).
commands=$(sed -n 's/^bash \(scripts\/[^ ]*\.sh\).*$/\1/p' "$tree/.ci/run")
[ -n "$commands" ] || fail ".ci/run runs no script"
for command in $commands; do
  # shellcheck disable=SC2016 # the script's own words
  first=$(grep -nE '^(run_with_own_tmpdir "\$0" "\$@"|cd )' "$tree/$command" | head -n 1)
  case $first in
    *run_with_own_tmpdir*) echo "$command runs under a temporary folder of its own" ;;
    *) fail "$command does not run under a temporary folder of its own before it starts" ;;
  esac
done
