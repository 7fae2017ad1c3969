#!/usr/bin/env bash
# Signs a release that scripts/release.sh made, in place, or takes its signatures off again.
#
#   sign-release.sh DIST           longcalc.exe in the Windows zip and the installer
#                                  longcalc-VERSION-setup.exe get an Authenticode signature
#                                  (osslsigncode), SHA256SUMS is written again over the signed
#                                  files, and SHA256SUMS.asc is its detached OpenPGP signature
#   sign-release.sh --remove DIST  every signature off again: the release as it was unsigned,
#                                  byte for byte
#
# What signs, for Authenticode, one of:
#   LONGCALC_SIGN_PKCS12=FILE      a PKCS#12 file of the certificate chain and its key, with
#                                  LONGCALC_SIGN_PASSWORD_FILE=FILE holding its password if it has one
#   LONGCALC_SIGN_CERT=FILE and LONGCALC_SIGN_KEY=FILE   the chain and the key, in PEM
#   LONGCALC_SIGN_TIMESTAMP_URL=URL (optional) an RFC 3161 time-stamping service, so that the
#                                  signature stays valid after the certificate expires
# and, for OpenPGP, LONGCALC_GPG_KEY=KEY: the key's fingerprint (or an ID gpg knows), in gpg's own
# key ring (GNUPGHOME). A release signed with only one of the two is refused: SHA256SUMS is
# written over the Windows files' signed bytes.
#
# The signed files are the unsigned ones with the signature added: longcalc.exe and the installer
# are padded and checksummed when built (scripts/windows/pe-checksum.py), so that osslsigncode's
# remove-signature gives back their unsigned bytes, and the zip is packed again the way
# scripts/windows/build.sh packs it. The installer holds the unsigned longcalc.exe that the
# release was built with.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/common.sh
fail_prefix="sign-release.sh: "
source scripts/ensure-packages.sh
ensure_packages "${SIGN_PACKAGES[@]}"

remove=0
if [ "${1:-}" = --remove ]; then
  remove=1
  shift
fi
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  fail "usage: sign-release.sh [--remove] DIST"
fi
dist=$(cd "$1" && pwd)
zips=("$dist"/longcalc-*-win64.zip)
installers=("$dist"/longcalc-*-setup.exe)
if [ ${#zips[@]} -ne 1 ] || [ ${#installers[@]} -ne 1 ] || [ ! -f "${zips[0]}" ] ||
  [ ! -f "${installers[0]}" ]; then
  fail "$dist holds not one Windows zip and one installer"
fi
zip=${zips[0]} installer=${installers[0]}
folder=$(basename "$zip" .zip)

authenticode=()
if [ "$remove" -eq 0 ]; then
  if [ -n "${LONGCALC_SIGN_PKCS12:-}" ]; then
    authenticode=(-pkcs12 "$LONGCALC_SIGN_PKCS12")
    if [ -n "${LONGCALC_SIGN_PASSWORD_FILE:-}" ]; then
      authenticode+=(-readpass "$LONGCALC_SIGN_PASSWORD_FILE")
    fi
  elif [ -n "${LONGCALC_SIGN_CERT:-}" ] && [ -n "${LONGCALC_SIGN_KEY:-}" ]; then
    authenticode=(-certs "$LONGCALC_SIGN_CERT" -key "$LONGCALC_SIGN_KEY")
  else
    fail "no Authenticode certificate: set LONGCALC_SIGN_PKCS12, or LONGCALC_SIGN_CERT and" \
      "LONGCALC_SIGN_KEY"
  fi
  [ -n "${LONGCALC_GPG_KEY:-}" ] || fail "no OpenPGP key: set LONGCALC_GPG_KEY"
  homepage=$(sed -n 's/^ *HOMEPAGE_URL "\([^"]*\)".*/\1/p' CMakeLists.txt)
  authenticode+=(-h sha256 -n longcalc -i "$homepage")
  if [ -n "${LONGCALC_SIGN_TIMESTAMP_URL:-}" ]; then
    authenticode+=(-ts "$LONGCALC_SIGN_TIMESTAMP_URL")
  fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-sign.XXXXXX")
trap 'rm -rf "$work"' EXIT

# pe FILE: FILE signed, or its signature taken off; FILE is replaced, its mode and time kept.
pe() {
  if [ "$remove" -eq 1 ]; then
    osslsigncode remove-signature -in "$1" -out "$work/pe.exe" >/dev/null ||
      fail "osslsigncode could not take the signature off $1"
  else
    osslsigncode sign "${authenticode[@]}" -in "$1" -out "$work/pe.exe" >/dev/null ||
      fail "osslsigncode could not sign $1"
  fi
  chmod --reference="$1" "$work/pe.exe"
  touch --reference="$1" "$work/pe.exe"
  mv "$work/pe.exe" "$1"
}

# The zip's longcalc.exe, packed again with the other members as they were, at their time.
mkdir "$work/zip"
(cd "$work/zip" && TZ=UTC unzip -q "$zip")
program=$work/zip/$folder/longcalc.exe
[ -f "$program" ] || fail "$zip holds no $folder/longcalc.exe"
pe "$program"
SOURCE_DATE_EPOCH=$(stat -c %Y "$program") \
  bash "$repo/scripts/windows/pack-zip.sh" "$work/zip" "$folder" "$work/signed.zip"
mv "$work/signed.zip" "$zip"
pe "$installer"

# SHA256SUMS over every other file, as scripts/release.sh writes it.
rm -f "$dist/SHA256SUMS" "$dist/SHA256SUMS.asc"
(cd "$dist" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort |
  xargs -d '\n' sha256sum -- >"$work/SHA256SUMS")
mv "$work/SHA256SUMS" "$dist/"
if [ "$remove" -eq 0 ]; then
  gpg --batch --yes --local-user "$LONGCALC_GPG_KEY" --armor --detach-sign \
    --output "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" || fail "gpg could not sign SHA256SUMS"
  echo "Signed $(basename "$zip")'s longcalc.exe, $(basename "$installer") and SHA256SUMS"
else
  echo "Took the signatures off $(basename "$zip")'s longcalc.exe, $(basename "$installer")" \
    "and SHA256SUMS"
fi
