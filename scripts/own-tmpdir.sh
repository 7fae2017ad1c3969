# shellcheck shell=bash
# Sourced at the top of the commands CI runs (test.sh, windows.sh, release-test.sh), before they
# change directory: run_with_own_tmpdir "$0" "$@" runs the command again with a temporary folder
# of its own as TMPDIR, and removes that folder when the command ends, however it ends, passing on
# its status. What the command starts writes its scratch files there, and some programs leave
# theirs behind: Wine's servers (wine-*), the MinGW compiler as GMP's configure runs it (a folder
# holding dummy.exe), lintian (mldbm-elf-*). The folder is readable by every user, so that another
# account reaches a directory it is given under it (release-test.sh's second run). A command
# started by another that already has a folder of its own uses that one.
# Run as a command, `bash scripts/own-tmpdir.sh COMMAND...`, it runs COMMAND so.
run_with_own_tmpdir() {
  [ -z "${LONGCALC_OWN_TMPDIR:-}" ] || return 0
  local dir status=0
  dir=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-run.XXXXXX")
  chmod 0755 "$dir"
  # shellcheck disable=SC2064 # the folder's name, fixed now
  trap "rm -rf -- $(printf %q "$dir")" EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  TMPDIR=$dir LONGCALC_OWN_TMPDIR=$dir bash "$@" || status=$?
  exit "$status"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  [ $# -gt 0 ] || { echo "usage: own-tmpdir.sh COMMAND..." >&2; exit 2; }
  # shellcheck disable=SC2016 # the command's own words
  run_with_own_tmpdir -c '"$@"' own-tmpdir "$@"
  exec "$@"
fi
