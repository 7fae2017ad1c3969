#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh builds, as a user of a clean system gets it:
# lintian reports no error and no warning, the binary is hardened, the dependencies include what Qt
# loads at run time, the documents name no reserved example domain, and the package installs with
# --no-install-recommends into a minimal Debian of the release it was built on (debootstrap's
# minbase, in a chroot) and opens its window, with its icon, on an X server of its own (Xvfb).
# Usage: package_test.sh DEB   (as root, for the chroot; MIRROR overrides apt's Debian archive)
set -euo pipefail

source "$(dirname "$0")/../../scripts/common.sh"

[[ $# -eq 1 && -f $1 ]] || fail "usage: package_test.sh DEB (no such package: ${1:-none})"
[ "$(id -u)" -eq 0 ] || fail "run as root: the package is installed into a chroot"
source "$(dirname "$0")/../../scripts/clean-debian.sh"
run_in_own_mounts "$0" "$@"
deb=$(realpath "$1")
source "$(dirname "$0")/../../scripts/desktop.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-package-test.XXXXXX")
root=$work/root
at_exit remove_clean_debian "$work"

echo "package: $(basename "$deb")"

# Versioned dependencies on the C library and on Qt Widgets can only come from dpkg-shlibdeps
# reading the binary; no link shows the platform plugins, the icon theme the menu entry's icon is
# found in, or the font.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Debian 13 names Qt's libraries with a t64 suffix.
for library in libc6 'libqt6widgets6(t64)?'; do
  [[ $depends =~ (^|, )$library\ \(\>=\ [^\)]+\) ]] || fail "Depends lacks a versioned $library"
done
# Built against Qt's private GUI interface, the program may meet only the Qt it was built with:
# the version that this system's Qt core library provides as its private ABI, qt6-base-abi in
# Debian 12 and qt6-base-private-abi from Debian 13 on.
qt_abi=$(dpkg-query -W -f '${Provides}\n' 'libqt6core6*' |
  grep -oE 'qt6-base(-private)?-abi \(= [^)]+\)' | sort | tail -n 1)
[ -n "$qt_abi" ] || fail "this system's Qt core library provides no private ABI"
[[ ", $depends," == *", $qt_abi,"* ]] || fail "Depends lacks $qt_abi, the Qt it was built with"
for package in qt6-qpa-plugins hicolor-icon-theme fonts-dejavu-extra; do
  [[ $depends =~ (^|, )$package(,|$) ]] || fail "Depends lacks $package"
done

unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
entries=("$unpacked"/usr/share/applications/*.desktop)
[[ ${#entries[@]} -eq 1 && -f ${entries[0]} ]] || fail "expected one menu entry: ${entries[*]}"
app_id=$(basename "${entries[0]}" .desktop)
icon=$(sed -n 's/^Icon=//p' "${entries[0]}")
[ "$icon" = "$app_id" ] || fail "the menu entry's icon is \"$icon\", not its id $app_id"
for path in usr/bin/longcalc usr/share/icons/hicolor/scalable/apps/$app_id.svg \
  usr/share/metainfo/$app_id.metainfo.xml usr/share/man/man1/longcalc.1.gz \
  usr/share/doc/longcalc/copyright usr/share/doc/longcalc/changelog.gz; do
  [ -f "$unpacked/$path" ] || fail "the package lacks /$path"
done

# What the package says about itself names no address reserved for examples and documentation
# (RFC 2606 and RFC 6761): no such address reaches anyone.
reserved='([a-z0-9-]+\.)*example\.(com|net|org)\b|\.(example|invalid|test|localhost)\b'
for text in "$(dpkg-deb -f "$deb")" "$(zcat "$unpacked/usr/share/man/man1/longcalc.1.gz")" \
  "$(zcat "$unpacked/usr/share/doc/longcalc/changelog.gz")" \
  "$(cat "$unpacked/usr/share/doc/longcalc/copyright" "${entries[0]}" \
    "$unpacked/usr/share/metainfo/$app_id.metainfo.xml")"; do
  found=$(grep -oiE "$reserved" <<<"$text" | sort -u | tr "\n" " " || true)
  [ -z "$found" ] || fail "the package names reserved example addresses: $found"
done

# lintian's hardening tags are informational; they count as failures here, as errors and
# warnings do.
lintian_status=0
lintian_report=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
lintian_report=$(grep -vx 'running with root privileges is not recommended!' <<<"$lintian_report" ||
  true)
echo "lintian: ${lintian_report:-no tags}"
[ $lintian_status -eq 0 ] || fail "lintian found errors or warnings"
! grep -q ' hardening-' <<<"$lintian_report" || fail "lintian finds the binary not hardened"
# What hardening-check looks for: a position-independent executable, bound at once, with
# read-only relocations and a stack protector.
# Each tool's output is read whole first: grep -q stops at its first match, and under pipefail the
# tool's death by the broken pipe would fail the check (nm -D lists some 700 symbols).
binary=$unpacked/usr/bin/longcalc
header=$(readelf -h "$binary")
dynamic=$(readelf -d "$binary")
segments=$(readelf -lW "$binary")
symbols=$(nm -D "$binary")
grep -q 'Type: *DYN' <<<"$header" || fail "the binary is not position-independent"
grep -qE 'FLAGS.*\bNOW\b' <<<"$dynamic" || fail "the binary is not linked with -z now"
grep -q GNU_RELRO <<<"$segments" || fail "the binary is not linked with -z relro"
grep -q __stack_chk_fail <<<"$symbols" || fail "the binary has no stack protector"

make_clean_debian "$(debian_release)" "$root" "$work/debootstrap.log" ||
  fail "no clean Debian to install into"
cp "$deb" "$root/tmp/"
before=$(installed_count "$root")
in_chroot() { chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"; }
in_chroot apt-get update -qq >"$work/apt.log" 2>&1 || fail "apt-get update: $(cat "$work/apt.log")"
in_chroot apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
  >>"$work/apt.log" 2>&1 || fail "apt-get install: $(tail -n 30 "$work/apt.log")"
after=$(installed_count "$root")
echo "installed with --no-install-recommends: $((after - before)) packages into a minimal" \
  "Debian of $before"

# The chroot reaches the X server through its abstract socket, which needs no file of the host.
start_xvfb "$work" -screen 0 1024x768x24

start_process "$work/run.log" \
  chroot "$root" env -i DISPLAY="$DISPLAY" HOME=/root PATH=/usr/bin:/bin longcalc
wait_for_window 120 "$started_pid" || fail "the installed program's output: $(cat "$work/run.log")"
echo "the installed program opened its window $window"
# The window's icon is built into the program: it needs no icon theme and no SVG icon engine.
wait_until 60 "the window's icon" has_icon "$window" ||
  fail "the window has no icon: $(cat "$work/run.log")"
echo "its icon is set; its output: $(cat "$work/run.log")"
