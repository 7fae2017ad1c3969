#!/usr/bin/env bash
# Checks that the release of HEAD is reproducible: scripts/release.sh runs twice, each time in a
# clone of its own, and the second run differs from the first in everything that must not show in
# the release: the build directory's path, the clock (a year and more ahead), the umask, the
# locale, the time zone and the user. The first run is root's; the second is that of an account
# made for it here, with a uid, gid and home of its own, and removed at the end. The two
# SHA256SUMS must be the same; where they are not, diffoscope shows how the first file that
# differs differs, and the check fails. Runs as root, which alone can make that account.
# The first run's clone then makes a signed release, as a releaser does, with a throwaway
# certificate and OpenPGP key made for it (scripts/signing-check.sh): the signatures must verify,
# and taken off they must leave the unsigned release byte for byte.
# LONGCALC_RELEASE_NO_WINDOWS=1 leaves out the Windows files, as in release.sh, and so the signing.
set -euo pipefail
# shellcheck source=scripts/own-tmpdir.sh
source "$(dirname "$0")/own-tmpdir.sh"
run_with_own_tmpdir "$0" "$@"
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/common.sh

[ "$(id -u)" -eq 0 ] || fail "release-test.sh runs as root: it makes the second run's account"
source scripts/ensure-packages.sh
ensure_packages git "${RELEASE_TEST_PACKAGES[@]}"

commit=$(git rev-parse --verify 'HEAD^{commit}')
work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-release-test.XXXXXX")
# The second run's account is named after this process, so that two tests at once have one each.
builder=longcalc-test-$$
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  rm -rf "$work"
  if getent passwd "$builder" >/dev/null; then
    userdel "$builder" || echo "release-test.sh: could not remove the account $builder" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# The second run's account reaches its own directory and the locale through $work.
chmod 0755 "$work"

# checkout NAME: a clone of the commit at $work/NAME/source, and a scratch directory
# $work/NAME/tmp beside it, so that the two builds' paths differ in length too.
checkout() {
  git clone -q --no-hardlinks --no-checkout "$repo" "$work/$1/source"
  git -C "$work/$1/source" checkout -q --detach "$commit"
  mkdir "$work/$1/tmp"
}

# release NAME COMMAND...: release.sh of the clone at $work/NAME, run through COMMAND, which sets
# the run's user and environment.
release() {
  local name=$1 started=$SECONDS status=0
  shift
  # shellcheck disable=SC2016 # expanded in the run's environment
  echo "run $name: $("$@" sh -c 'echo "$(date), umask $(umask), user $(id -un)" \
    "(uid $(id -u), gid $(id -g)), HOME=$HOME, LC_ALL=$LC_ALL, TZ=$TZ"')"
  "$@" bash "$work/$name/source/scripts/release.sh" >"$work/$name.log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    tail -n 40 "$work/$name.log" >&2
    fail "release.sh, run $name, ended with status $status"
  fi
  grep -F '!!!' "$work/$name.log" >&2 || true
  # Whether the run reused the Windows libraries in its cache, or built them.
  grep -E '^(Using|Building) ' "$work/$name.log" || true
  echo "run $name: $((SECONDS - started)) s"
}

# The second run's locale is Russian, compiled here so that the system's locales stay as they are.
# localedef also fails on mere warnings about the locale's source, and makes it all the same.
mkdir "$work/locales"
localedef -i ru_RU -f UTF-8 "$work/locales/ru_RU.UTF-8" || true
[ -f "$work/locales/ru_RU.UTF-8/LC_CTYPE" ] || fail "localedef made no ru_RU.UTF-8"
chmod -R a+rX "$work/locales"

checkout first
release first env TMPDIR="$work/first/tmp" LC_ALL=C.UTF-8 TZ=UTC bash -c 'umask 0022 && exec "$@"' -

second="second-run-in-a-longer-path"
checkout "$second"
mkdir "$work/$second/home" "$work/$second/cache"
# The first run built the Windows Qt, GMP and GoogleTest into root's cache (where
# scripts/windows/common.sh puts it), or found them there. The second run cannot read root's
# home, so it gets a copy of the complete builds, with Debian's source lists read for them: it
# rebuilds nothing, and its cache lies elsewhere.
if [ "${LONGCALC_RELEASE_NO_WINDOWS:-}" != 1 ]; then
  cache=${LONGCALC_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/longcalc}
  cp -r "$cache/apt" "$work/$second/cache/"
  for stamp in "$cache"/*/.complete; do
    cp -r "${stamp%/.complete}" "$work/$second/cache/"
  done
fi
useradd --system --user-group --no-create-home --home-dir "$work/$second/home" \
  --shell /usr/sbin/nologin --comment "longcalc release test" "$builder"
chown -R "$builder:$builder" "$work/$second"
# setpriv gives the account's environment alone (HOME, USER, LOGNAME, SHELL, PATH); the run's
# settings are added to it, with empty ones where this test's environment has none.
as_builder=(setpriv --reuid="$builder" --regid="$builder" --init-groups --reset-env env
  LONGCALC_JOBS="${LONGCALC_JOBS:-}" LONGCALC_RELEASE_NO_WINDOWS="${LONGCALC_RELEASE_NO_WINDOWS:-}")
# The caller's limit on build jobs (CMake's) holds for the second run too.
if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
  as_builder+=(CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL")
fi
"${as_builder[@]}" test -w "$work/$second/tmp" ||
  fail "the account $builder cannot reach $work; set TMPDIR to a directory every user can reach"
release "$second" "${as_builder[@]}" TMPDIR="$work/$second/tmp" \
  LONGCALC_CACHE_DIR="$work/$second/cache" LOCPATH="$work/locales" LC_ALL=ru_RU.UTF-8 \
  LANGUAGE=ru TZ=Pacific/Kiritimati NO_FAKE_STAT=1 faketime -f +400d \
  bash -c 'umask 0077 && exec "$@"' -

first=$work/first/source/dist
second=$work/$second/source/dist
echo "first run's SHA256SUMS:"
cat "$first/SHA256SUMS"
if cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS"; then
  echo "the second run's SHA256SUMS is the same"
  if [ "${LONGCALC_RELEASE_NO_WINDOWS:-}" != 1 ]; then
    bash "$repo/scripts/signing-check.sh" "$first" "$work/first/source"
  fi
  exit 0
fi
echo "FAIL: the second run's SHA256SUMS differs:" >&2
diff "$first/SHA256SUMS" "$second/SHA256SUMS" >&2 || true
# The first file the two runs made differently, or that only one run made.
while read -r _ name; do
  if ! cmp -s "$first/$name" "$second/$name"; then
    echo "diffoscope's report of $name:" >&2
    timeout 900 diffoscope --no-progress "$first/$name" "$second/$name" >&2 || true
    break
  fi
done < <(cat "$first/SHA256SUMS" "$second/SHA256SUMS")
exit 1
