#!/usr/bin/env bash
# Runs a cross-built test program under Wine: the Windows build's CMAKE_CROSSCOMPILING_EMULATOR.
# Wine (Debian's 8.0) leaves every QT_* variable out of a Windows program's environment, so the
# tests' QT_* settings are made again inside it, through cmd. Without a console window, Qt on
# Windows sends test output and messages to the debugger; QT_FORCE_STDERR_LOGGING keeps them on
# the program's own output, where ctest reads them.
set -euo pipefail
program=$1
shift
sets="set QT_FORCE_STDERR_LOGGING=1&& "
while IFS='=' read -r name value; do
  sets+="set ${name}=${value}&& "
done < <(env | grep '^QT_' || true)

# cmd reads the command as one line: a program path or argument with a space or one of its
# operators in it would be taken apart, so it is refused rather than passed on changed.
for argument in "$program" "$@"; do
  case $argument in
    *[[:space:]\&\|\<\>^\"%]*)
      echo "wine-test-runner.sh: cannot pass '$argument' through cmd" >&2
      exit 2
      ;;
  esac
done
exec wine cmd /c "${sets}$(winepath -w "$program") $*"
