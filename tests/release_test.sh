#!/usr/bin/env bash
# The whole test command again on a clean Debian of another release than this system's, as a new
# tester's machine is: debootstrap's minbase with git, sudo and ca-certificates in a chroot, and a
# user who may use sudo with a clone of this tree in the home folder, where `bash scripts/test.sh`
# installs what it needs itself, builds every workflow preset and runs every test, the package's,
# the README set-up's and the README's Windows and macOS build's on a clean system of that release
# among them. The presets' tests run in a network namespace of their own, so that the X servers and
# buses they start (abstract sockets, which belong to a network namespace) never meet the host's.
# The tree's files as they are now are copied over the clone, committed or not. Its last lines are
# those of that test command: a FAILED line for each failed test, then "N passed, N failed".
# Usage: release_test.sh RELEASE   (as root, for the chroot; MIRROR overrides apt's Debian archive)
set -euo pipefail

source "$(dirname "$0")/../scripts/common.sh"

[ $# -eq 1 ] || fail "usage: release_test.sh RELEASE (a Debian code name, such as trixie)"
release=$1
[ "$(id -u)" -eq 0 ] || fail "run as root: the tester's machine is a chroot"
tree=$(cd "$(dirname "$0")/.." && pwd)
source "$tree/scripts/clean-debian.sh"
run_in_own_mounts "$0" "$@"

work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-release-test.XXXXXX")
root=$work/root
trap 'remove_clean_debian "$work"' EXIT

# iproute2 brings the loopback interface of the tests' network namespace up.
make_clean_debian "$release" "$root" "$work/debootstrap.log" git sudo ca-certificates iproute2 ||
  fail "no clean Debian $release to test on"
# The clean systems that the tests make in turn share this system's cache of downloads.
mkdir -p "$root/var/cache/longcalc"
mount --bind "${clean_debian_cache%/clean-debian}" "$root/var/cache/longcalc"
mount -t sysfs sysfs "$root/sys"

user=tester
add_user_with_clone "$root" "$user" "$tree" sudo
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"

before=$(installed_count "$root")
started=$SECONDS
status=0
as_user_in "$root" "$user" 'bash scripts/test.sh' LONGCALC_CACHE_DIR=/var/cache/longcalc \
  LONGCALC_TESTS_OWN_NETWORK=1 LONGCALC_OTHER_RELEASES=none </dev/null || status=$?
echo "Debian $release: the test command ended with status $status after $((SECONDS - started)) s," \
  "having installed $(($(installed_count "$root") - before)) packages into a minimal Debian of $before"
exit $status
