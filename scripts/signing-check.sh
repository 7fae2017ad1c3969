#!/usr/bin/env bash
# Checks scripts/sign-release.sh on the unsigned release in DIST (left as it is): a copy of it is
# signed with a throwaway certificate (openssl) and OpenPGP key (gpg --batch, in a GNUPGHOME of
# its own) made here; both Authenticode signatures and the OpenPGP signature must verify as a
# user verifies them (README.md), SHA256SUMS must match the signed files, and taking the signatures
# off must give back DIST byte for byte. The keys and the copy are removed at the end.
# Usage: signing-check.sh DIST
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/ensure-packages.sh
ensure_packages openssl "${SIGN_PACKAGES[@]}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
if [ $# -ne 1 ] || [ ! -f "$1/SHA256SUMS" ]; then
  fail "usage: signing-check.sh DIST (a release with its SHA256SUMS)"
fi
unsigned=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-signing-check.XXXXXX")
# gpg's agent, started for the throwaway key ring, goes with it.
trap 'gpgconf --homedir "$work/gnupg" --kill all 2>/dev/null || true; rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:3072 -nodes -sha256 -days 2 -subj "/CN=longcalc release test" \
  -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
export GNUPGHOME=$work/gnupg
mkdir -m 0700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-generate-key "longcalc release test <test@invalid>" \
  ed25519 sign 2d 2>/dev/null
fingerprint=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
[ -n "$fingerprint" ] || fail "gpg made no key"

cp -a "$unsigned" "$work/dist"
LONGCALC_SIGN_CERT=$work/cert.pem LONGCALC_SIGN_KEY=$work/key.pem LONGCALC_GPG_KEY=$fingerprint \
  bash "$repo/scripts/sign-release.sh" "$work/dist"
dist=$work/dist

# verify FILE: FILE's Authenticode signature, checked against the throwaway certificate.
verify() {
  echo "osslsigncode verify $(basename "$1"):"
  osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log" >&2; fail "$(basename "$1")'s signature does not verify"; }
  grep -E '^(Message digest|Signature verification|Number of verified|\s+Subject|Succeeded)' \
    "$work/verify.log"
}
zip=$(echo "$dist"/longcalc-*-win64.zip)
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"
verify "$(echo "$work/zip"/*/longcalc.exe)"
verify "$(echo "$dist"/longcalc-*-setup.exe)"
echo "gpg --verify SHA256SUMS.asc SHA256SUMS:"
gpg --batch --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>&1 ||
  fail "SHA256SUMS.asc does not verify"
echo "sha256sum -c SHA256SUMS:"
(cd "$dist" && sha256sum -c SHA256SUMS) || fail "SHA256SUMS does not match the signed files"
for name in "$(basename "$zip")" "$(basename "$dist"/longcalc-*-setup.exe)" SHA256SUMS; do
  if cmp -s "$dist/$name" "$unsigned/$name"; then
    fail "signing left $name as it was"
  fi
done

bash "$repo/scripts/sign-release.sh" --remove "$dist"
if ! diff -r "$unsigned" "$dist"; then
  fail "the release with its signatures taken off is not the unsigned release"
fi
echo "With its signatures taken off, the signed release is the unsigned one byte for byte"
