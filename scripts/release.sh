#!/usr/bin/env bash
# Makes the release of the commit checked out (HEAD) into dist/: the source archive
# longcalc-VERSION.tar.gz, the Debian package longcalc_VERSION_amd64.deb, the Windows zip
# longcalc-VERSION-win64.zip and installer longcalc-VERSION-setup.exe, the release notes
# longcalc-VERSION-release-notes.txt and SHA256SUMS over them all.
#
# Every binary is built from the source archive itself, unpacked into a scratch directory, so what
# is released is what the archive holds. The same commit gives the same bytes wherever, whenever
# and by whomever it is built: every time stamp is SOURCE_DATE_EPOCH, the commit's time, and
# nothing records the build's path, umask, locale, time zone or user.
#
# LONGCALC_RELEASE_NO_WINDOWS=1 leaves out the two Windows files (which need the cross build).
#
# Given a certificate and key (LONGCALC_SIGN_PKCS12, or LONGCALC_SIGN_CERT and LONGCALC_SIGN_KEY,
# and LONGCALC_GPG_KEY: see scripts/sign-release.sh), the release is signed: the zip's
# longcalc.exe and the installer with Authenticode, SHA256SUMS with a detached OpenPGP signature,
# SHA256SUMS.asc. Without them it is not; taken off, the signatures leave the unsigned release.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/common.sh
fail_prefix="release.sh: "
source scripts/ensure-packages.sh
ensure_packages git gzip tar "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# A release is of a commit: what is not committed would be in no archive, or in the binaries only.
changes=$(git status --porcelain --untracked-files=normal)
[ -z "$changes" ] ||
  fail "the tree has uncommitted changes; commit or remove them first:"$'\n'"$changes"
commit=$(git rev-parse --verify 'HEAD^{commit}')
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
# The build's configure step checks that every other file names this version.
version=$(git show "$commit:CMakeLists.txt" |
  sed -n 's/^project(longcalc VERSION \([0-9][0-9.]*\)[ )].*/\1/p')
[ -n "$version" ] || fail "CMakeLists.txt has no project(longcalc VERSION ...)"
echo "Releasing longcalc $version from $commit (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"

work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
dist=$work/dist
mkdir "$dist"

# git archive gives every member the commit's time, owner root and modes from the tree alone
# (tar.umask fixed here, so that no one's git configuration changes them), with line ends as
# committed; gzip -n leaves out the name and time of the uncompressed stream.
source_archive() {
  git -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    archive --format=tar --prefix="longcalc-$version/" "$commit" |
    gzip -9n >"$dist/longcalc-$version.tar.gz"
}

debian_package() {
  (cd "$src" && bash scripts/package.sh)
  local deb=$src/build/package/longcalc_${version}_amd64.deb
  [ -f "$deb" ] || fail "scripts/package.sh made no build/package/${deb##*/}"
  cp "$deb" "$dist/"
}

# The cross build reuses the Qt, GMP and GoogleTest that scripts/windows.sh keeps in its cache. Its
# first two steps make the packages; the tests under Wine are CI's (scripts/windows.sh).
windows_files() {
  if [ "${LONGCALC_RELEASE_NO_WINDOWS:-}" = 1 ]; then
    echo "!!! LONGCALC_RELEASE_NO_WINDOWS=1: NO Windows zip, NO installer in this release !!!" >&2
    return
  fi
  (cd "$src" && bash scripts/windows/dependencies.sh && bash scripts/windows/build.sh)
  local name
  for name in "longcalc-$version-win64.zip" "longcalc-$version-setup.exe"; do
    [ -f "$src/build/windows/$name" ] || fail "scripts/windows/build.sh made no build/windows/$name"
    cp "$src/build/windows/$name" "$dist/"
  done
}

# The changelog's newest entry, without Debian's header and trailer, under the version and date.
release_notes() {
  local changelog=$src/desktop/changelog timestamp
  timestamp=$(dpkg-parsechangelog -l "$changelog" -S Timestamp)
  {
    echo "longcalc $version, $(date -u -d "@$timestamp" +%F)"
    echo
    dpkg-parsechangelog -l "$changelog" -S Changes | sed -e '1,3d' -e 's/^  //'
  } >"$dist/longcalc-$version-release-notes.txt"
}

source_archive
tar -xzf "$dist/longcalc-$version.tar.gz" -C "$work"
src=$work/longcalc-$version
debian_package
windows_files
release_notes
(cd "$dist" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort |
  xargs -d '\n' sha256sum -- >"$work/SHA256SUMS")
mv "$work/SHA256SUMS" "$dist/"
if [ -n "${LONGCALC_SIGN_PKCS12:-}${LONGCALC_SIGN_CERT:-}${LONGCALC_SIGN_KEY:-}${LONGCALC_GPG_KEY:-}" ]; then
  [ "${LONGCALC_RELEASE_NO_WINDOWS:-}" != 1 ] ||
    fail "a release without the Windows files has nothing for Authenticode to sign"
  bash "$repo/scripts/sign-release.sh" "$dist"
fi

rm -rf "$repo/dist"
cp -r "$dist" "$repo/dist"
echo "Released into $repo/dist:"
cat "$repo/dist/SHA256SUMS"
