#!/usr/bin/env bash
# Cross-builds the calculator for 64-bit Windows with Debian's MinGW-w64 and tests it under Wine,
# in three steps that also run on their own:
#   scripts/windows/dependencies.sh  the packages, and Qt, GMP and GoogleTest for MinGW (cached)
#   scripts/windows/build.sh         the calculator, its tests, and the packages
#                                    build/windows/longcalc-<version>-win64.zip and
#                                    build/windows/longcalc-<version>-setup.exe
#   scripts/windows/test.sh          the zip, the installer and the tests under Wine
set -euo pipefail
# shellcheck source=scripts/own-tmpdir.sh
source "$(dirname "$0")/own-tmpdir.sh"
run_with_own_tmpdir "$0" "$@"
cd "$(dirname "$0")/windows"
bash dependencies.sh
bash build.sh
bash test.sh
