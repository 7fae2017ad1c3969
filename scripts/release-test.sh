#!/usr/bin/env bash
# Checks that the release of HEAD is reproducible: scripts/release.sh runs twice, each time in a
# clone of its own, and the second run differs from the first in everything that must not show in
# the release: the build directory's path, the clock (a year and more ahead), the umask, the
# locale, the time zone and the user name. The two SHA256SUMS must be the same; where they are not,
# diffoscope shows how the first file that differs differs, and the check fails.
# LONGCALC_RELEASE_NO_WINDOWS=1 leaves out the Windows files, as in release.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/ensure-packages.sh
ensure_packages git "${RELEASE_TEST_PACKAGES[@]}"

commit=$(git rev-parse --verify 'HEAD^{commit}')
work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-release-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# release NAME ENV...: release.sh in a clone of the commit at $work/NAME, with the environment ENV
# and a scratch directory below that clone's path, so the two builds' paths differ in length too.
release() {
  local name=$1 clone=$work/$1/source
  shift
  git clone -q --shared --no-checkout "$repo" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  mkdir -p "$work/$name/tmp"
  local started=$SECONDS status=0
  # shellcheck disable=SC2016 # expanded in the run's environment
  echo "run $name: $(env "$@" sh -c \
    'echo "$(date), umask $(umask), user $USER, LC_ALL=$LC_ALL, TZ=$TZ"')"
  env TMPDIR="$work/$name/tmp" "$@" bash "$clone/scripts/release.sh" >"$work/$name.log" 2>&1 ||
    status=$?
  if [ $status -ne 0 ]; then
    tail -n 40 "$work/$name.log" >&2
    echo "FAIL: release.sh, run $name, ended with status $status" >&2
    exit 1
  fi
  grep -F '!!!' "$work/$name.log" >&2 || true
  echo "run $name: $((SECONDS - started)) s"
}

# The second run's locale is Russian, compiled here so that the system's locales stay as they are.
# localedef also fails on mere warnings about the locale's source, and makes it all the same.
mkdir "$work/locales"
localedef -i ru_RU -f UTF-8 "$work/locales/ru_RU.UTF-8" || true
if [ ! -f "$work/locales/ru_RU.UTF-8/LC_CTYPE" ]; then
  echo "FAIL: localedef made no ru_RU.UTF-8" >&2
  exit 1
fi

# faketime moves the clock alone: NO_FAKE_STAT=1 keeps libfaketime from also adding its offset to
# the times stat() reads back, which a later clock never does, so that a file dated
# SOURCE_DATE_EPOCH (as the installer's are, whose times NSIS keeps) still reads that date.
release first USER=builder LOGNAME=builder LC_ALL=C.UTF-8 TZ=UTC bash -c 'umask 0022 && exec "$@"' -
release second-run-in-a-longer-path USER=someone-else LOGNAME=someone-else \
  LOCPATH="$work/locales" LC_ALL=ru_RU.UTF-8 LANGUAGE=ru TZ=Pacific/Kiritimati \
  NO_FAKE_STAT=1 faketime -f +400d bash -c 'umask 0077 && exec "$@"' -

first=$work/first/source/dist
second=$work/second-run-in-a-longer-path/source/dist
echo "first run's SHA256SUMS:"
cat "$first/SHA256SUMS"
if cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS"; then
  echo "the second run's SHA256SUMS is the same"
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
