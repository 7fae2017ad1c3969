#!/usr/bin/env bash
# Checks the signing of the unsigned release in DIST (left as it is) with a throwaway certificate
# (openssl) and OpenPGP key (gpg --batch, in a GNUPGHOME of its own) made here: given SOURCE, the
# checkout DIST was released from, its scripts/release.sh makes the signed release with them;
# alone, scripts/sign-release.sh signs a copy of DIST. Both Authenticode signatures and the
# OpenPGP signature must verify as a user verifies them (README.md), SHA256SUMS must match the
# signed files, and taking the signatures off must give back DIST byte for byte. The keys and the
# signed release are removed at the end (SOURCE's dist/ is DIST's copy again).
# Usage: signing-check.sh DIST [SOURCE]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/common.sh
source scripts/ensure-packages.sh
ensure_packages openssl "${SIGN_PACKAGES[@]}"

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -f "$1/SHA256SUMS" ]; then
  fail "usage: signing-check.sh DIST [SOURCE] (DIST a release with its SHA256SUMS)"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-signing-check.XXXXXX")
# SOURCE's release.sh writes SOURCE/dist, which may be DIST itself.
cp -a "$1" "$work/unsigned"
unsigned=$work/unsigned
source_dir=${2:+$(cd "$2" && pwd)}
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

export LONGCALC_SIGN_CERT=$work/cert.pem LONGCALC_SIGN_KEY=$work/key.pem
export LONGCALC_GPG_KEY=$fingerprint
dist=$work/dist
if [ -n "$source_dir" ]; then
  echo "scripts/release.sh, given the throwaway certificate and keys:"
  bash "$source_dir/scripts/release.sh" >"$work/release.log" 2>&1 ||
    { tail -n 40 "$work/release.log" >&2; fail "release.sh could not make a signed release"; }
  grep -E '^Signed ' "$work/release.log" || fail "release.sh signed nothing"
  cp -a "$source_dir/dist" "$dist"
else
  cp -a "$unsigned" "$dist"
  bash "$repo/scripts/sign-release.sh" "$dist"
fi
unset LONGCALC_SIGN_CERT LONGCALC_SIGN_KEY LONGCALC_GPG_KEY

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
if [ -n "$source_dir" ]; then
  rm -rf "$source_dir/dist"
  cp -a "$unsigned" "$source_dir/dist"
fi
