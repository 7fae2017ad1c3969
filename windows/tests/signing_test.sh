#!/usr/bin/env bash
# The Windows packages of this build as a release of them alone (with its SHA256SUMS), signed
# with a throwaway certificate and key, verified, and unsigned again by scripts/signing-check.sh.
# Usage: signing_test.sh BUILD_DIR VERSION
set -euo pipefail
build_dir=$1 version=$2
dist=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-signing-test.XXXXXX")
trap 'rm -rf "$dist"' EXIT
for name in "longcalc-$version-win64.zip" "longcalc-$version-setup.exe"; do
  cp "$build_dir/$name" "$dist/"
done
(cd "$dist" && sha256sum -- * >SHA256SUMS)
bash "$(dirname "$0")/../../scripts/signing-check.sh" "$dist"
