#!/usr/bin/env bash
# The README's build for Windows and macOS, which asks for nothing but what Qt's online installer,
# CMake and Ninja give a developer, tried where nothing more is there: a minimal Debian of this
# system's release (debootstrap's minbase) with a C++ compiler, CMake, Ninja and Qt's development
# packages for Widgets, its private GUI headers among them, installed without their
# recommendations. None of what the tests, the benchmarks or Debian's own build add is there: no
# rsvg-convert, no Qt translations, no GoogleTest, Google Benchmark or GMP. As a user of that
# system, in a clone of this tree, the cmake lines of the README's macOS block, with Debian's Qt
# for the installer's, configure and build the program, which then starts on Qt's offscreen
# platform. The Windows block's cmake lines, which differ only in where Qt is, are built too when
# they differ in more. The tree's files as they are now are copied over the clone, committed or not.
# Usage: native_build_test.sh   (as root, for the chroot; MIRROR overrides apt's Debian archive;
# CMAKE_BUILD_PARALLEL_LEVEL, when set, is the build's number of jobs)
set -euo pipefail

source "$(dirname "$0")/../scripts/common.sh"

[ "$(id -u)" -eq 0 ] || fail "run as root: the developer's machine is a chroot"
tree=$(cd "$(dirname "$0")/.." && pwd)
source "$tree/scripts/clean-debian.sh"
run_in_own_mounts "$0" "$@"

# What Qt's online installer, CMake and Ninja stand for here. Qt's offscreen platform, on which the
# program starts, comes with Qt's GUI library itself.
DEVELOPER_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-base-private-dev)
# What the README's build must not need: the icon's rasterizer, Qt's translations, and what only
# the tests and the benchmarks use.
ABSENT_PACKAGES=(librsvg2-bin qt6-translations-l10n googletest libgtest-dev libgmock-dev
  libbenchmark-dev libgmp-dev)
# Debian's Qt stands in for the installer's Qt folder, which the README's lines name.
debian_qt_prefix=/usr

work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-native-build-test.XXXXXX")
root=$work/root
user=developer
home=/home/$user
# Everything run in the chroot has ended by the exit (the program's start is bounded by timeout),
# so no process holds the mounts that remove_clean_debian takes down before it deletes the folder.
trap 'remove_clean_debian "$work"' EXIT

# cmake_lines PLATFORM: the lines of the platform's block that run cmake, with Debian's Qt for the
# Qt folder. The others (windeployqt, macdeployqt, open) are the platform's own.
cmake_lines() {
  readme_block "$tree/README.md" "native build: $1" | { grep -E '^cmake ' || true; } |
    sed -E "s|-DCMAKE_PREFIX_PATH=[^ ]+|-DCMAKE_PREFIX_PATH=$debian_qt_prefix|"
}
indented() { awk '{ print "    " $0 }' <<<"$1"; }
declare -A lines
for platform in macOS Windows; do
  lines[$platform]=$(cmake_lines "$platform")
  if ! grep -q '^cmake -S ' <<<"${lines[$platform]}" ||
    ! grep -q '^cmake --build ' <<<"${lines[$platform]}"; then
    fail "README.md has no <!-- native build: $platform --> block with a configure line" \
      "(cmake -S ...) and a build line (cmake --build ...): ${lines[$platform]:-no cmake lines}"
  fi
done
builds=("${lines[macOS]}")
[ "${lines[Windows]}" = "${lines[macOS]}" ] || builds+=("${lines[Windows]}")
echo "the README's cmake lines for macOS, with Debian's Qt:"
indented "${lines[macOS]}"
if [ ${#builds[@]} -eq 1 ]; then
  echo "and for Windows the same"
else
  echo "and for Windows, built after them:"
  indented "${lines[Windows]}"
fi

make_clean_debian "$(debian_release)" "$root" "$work/debootstrap.log" ||
  fail "no clean Debian to build on"
packages() { installed_packages "$root"; }
before=$(packages)
started=$SECONDS
in_chroot() { chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"; }
in_chroot apt-get update -qq >"$work/apt.log" 2>&1 || fail "apt-get update: $(cat "$work/apt.log")"
in_chroot apt-get install -y -qq --no-install-recommends "${DEVELOPER_PACKAGES[@]}" \
  >>"$work/apt.log" 2>&1 || fail "apt-get install: $(tail -n 30 "$work/apt.log")"
after=$(packages)
added=$(comm -13 <(echo "$before") <(echo "$after"))
echo "installing ${DEVELOPER_PACKAGES[*]} with --no-install-recommends took" \
  "$((SECONDS - started)) s and added $(grep -c . <<<"$added") packages to a minimal Debian of" \
  "$(grep -c . <<<"$before"): $(tr '\n' ' ' <<<"$added")"
present=$(printf '%s\n' "${ABSENT_PACKAGES[@]}" | sort | comm -12 - <(echo "$after") | paste -sd ' ')
[ -z "$present" ] || fail "the developer's system has packages that the README's build must do" \
  "without: $present"
! chroot "$root" sh -c 'command -v rsvg-convert' >/dev/null ||
  fail "the developer's system has rsvg-convert"
[ ! -e "$root/usr/share/qt6/translations/qtbase_ru.qm" ] ||
  fail "the developer's system has Qt's translations"
echo "none of ${ABSENT_PACKAGES[*]} is installed"

add_user_with_clone "$root" "$user" "$tree"
clone=$root$home/longcalc

# as_user COMMAND: runs a shell command as the developer in the clone, with the build's jobs.
as_user() {
  as_user_in "$root" "$user" "$1" CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-}"
}
# cmake_error LOG: what CMake said went wrong, or the log's end when it said nothing of it.
cmake_error() {
  if grep -q '^CMake Error' "$1"; then
    sed -n '/^CMake Error/,$p' "$1" | head -n 30
  else
    tail -n 30 "$1"
  fi
}

for build in "${builds[@]}"; do
  as_user 'rm -rf build'
  while read -r line; do
    started=$SECONDS
    as_user "$line" </dev/null >"$work/build.log" 2>&1 ||
      fail "the README's \`$line\`: $(cmake_error "$work/build.log")"
    echo "\`$line\` took $((SECONDS - started)) s"
  done <<<"$build"
  program=$clone/build/window/longcalc
  [[ -f $program && -x $program ]] ||
    fail "the README's build made no executable build/window/longcalc"
  # A program that cannot start, for a missing library or Qt platform, ends at once; one that
  # started runs until timeout stops it.
  status=0
  as_user 'QT_QPA_PLATFORM=offscreen timeout 5 build/window/longcalc' >"$work/run.log" 2>&1 ||
    status=$?
  [ $status -eq 124 ] ||
    fail "build/window/longcalc ended with status $status before 5 s: $(tail -n 30 "$work/run.log")"
  echo "build/window/longcalc was built and runs on Qt's offscreen platform"
done
