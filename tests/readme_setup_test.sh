#!/usr/bin/env bash
# The README's set-up as a newcomer meets it, on a machine nothing has touched: a minimal Debian of
# this system's release (debootstrap's minbase with git, sudo and ca-certificates) and a user who
# may use sudo, with a clone of this tree in the home folder. As that user, in this order:
#   1. `bash scripts/run.sh` opens the window "Form1" on an X server of the test's own, a product
#      typed into it is right, and no package that only the tests need was installed;
#   2. `bash scripts/package.sh` makes the Debian package, and `bash scripts/screenshot.sh` a
#      picture of the window;
#   3. the README's user install puts the program under ~/.local, and its removal lines leave the
#      home folder as it was before the install; so do a second install and its removal after
#      the user has made ~/.local/bin;
#   4. the README's package install puts longcalc in the system, its lines for the manual page
#      show that page, and its removal lines leave the system's packages as before the install.
# The tree's files as they are now are copied over the clone, committed or not.
# Usage: readme_setup_test.sh   (as root, for the chroot; MIRROR overrides apt's Debian archive)
set -euo pipefail

source "$(dirname "$0")/../scripts/common.sh"

[ "$(id -u)" -eq 0 ] || fail "run as root: the new user's machine is a chroot"
tree=$(cd "$(dirname "$0")/.." && pwd)
source "$tree/scripts/clean-debian.sh"
run_in_own_mounts "$0" "$@"
source "$tree/scripts/desktop.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/longcalc-readme-test.XXXXXX")
root=$work/root
user=newcomer
home=/home/$user
at_exit remove_clean_debian "$work"

make_clean_debian "$(debian_release)" "$root" "$work/debootstrap.log" git sudo ca-certificates ||
  fail "no clean Debian to set up on"
add_user_with_clone "$root" "$user" "$tree" sudo
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
clone=$root$home/longcalc

# as_user COMMAND: runs a shell command as the new user in the clone, on the test's display.
as_user() { as_user_in "$root" "$user" "$1" DISPLAY="${DISPLAY:-}"; }
packages() { installed_packages "$root"; }
# What apt installed by name, not as another package's dependency.
asked_for() { chroot "$root" apt-mark showmanual | sort; }
home_files() { chroot "$root" find "$home" -path "$home/longcalc" -prune -o -print | sort; }

start_xvfb "$work" -screen 0 1024x768x24
start_openbox

# 1. The run command: builds, installs what it misses and opens the window.
before=$(packages)
asked_before=$(asked_for)
started=$SECONDS
# The calculator runs in a process group of its own, with the build that starts it.
start_process --group "$work/run.log" \
  bash -c "$(declare -f as_user as_user_in); $(declare -p user root); as_user 'bash scripts/run.sh'"
app_pid=$started_pid
# Installing and building come first: on a slow machine they take minutes.
wait_for_window 1800 "$app_pid" || fail "scripts/run.sh: $(tail -n 30 "$work/run.log")"
echo "scripts/run.sh opened the window after $((SECONDS - started)) s"
after=$(packages)
added=$(comm -13 <(echo "$before") <(echo "$after"))
echo "scripts/run.sh installed $(echo "$added" | grep -c .) packages into a minimal Debian of" \
  "$(echo "$before" | grep -c .)"
# Every package the run command asked for is one that building and running the calculator needs;
# the tests' packages may come only as dependencies of those.
needless=$(comm -13 <(echo "$asked_before") <(asked_for) |
  comm -23 - <(printf '%s\n' "${BUILD_PACKAGES[@]}" | sort -u) | tr '\n' ' ')
[ -z "$needless" ] || fail "scripts/run.sh asked for packages that it does not need: $needless"

# A product typed into it, read back through the clipboard: Tab selects a field's whole text. The
# program handles the keys in the order typed, so the result is there before it is copied.
activate_window "$window" || fail "the window of scripts/run.sh takes no keyboard focus"
xdotool type --delay 50 12345678901
xdotool key Tab
xdotool type --delay 50 987654321
xdotool key Tab Tab space # past the result field to "умножение"
seen="$(copy_field) = $(copy_field) × $(copy_field)"
[ "$seen" = "12193263112251181221 = 987654321 × 12345678901" ] ||
  fail "the window built by scripts/run.sh shows $seen"
echo "the window built by scripts/run.sh shows $seen"
stop_process "$app_pid"

# 2. The package command.
started=$SECONDS
before=$(packages)
as_user 'bash scripts/package.sh' >"$work/package.log" 2>&1 ||
  fail "scripts/package.sh: $(tail -n 30 "$work/package.log")"
deb=$(cd "$clone" && ls build/package/longcalc_*.deb 2>/dev/null) || true
[ -n "$deb" ] || fail "scripts/package.sh made no package: $(tail -n 30 "$work/package.log")"
echo "scripts/package.sh made $deb after $((SECONDS - started)) s, installing" \
  "$(comm -13 <(echo "$before") <(packages) | grep -c .) more packages"

# The screenshot command, which brings its own virtual display.
as_user 'bash scripts/screenshot.sh /tmp/longcalc.png' >"$work/screenshot.log" 2>&1 ||
  fail "scripts/screenshot.sh: $(tail -n 30 "$work/screenshot.log")"
[ -s "$root/tmp/longcalc.png" ] || fail "scripts/screenshot.sh saved no picture"
echo "scripts/screenshot.sh saved $(stat -c %s "$root/tmp/longcalc.png") bytes of PNG"

# 3. The user install and its removal, as the README writes them.
install_lines=$(readme_block "$tree/README.md" "user install")
removal_lines=$(readme_block "$tree/README.md" "user removal")
[[ -n $install_lines && -n $removal_lines ]] || fail "README.md has no user install lines"
home_before=$(home_files)
as_user "$install_lines" >"$work/install.log" 2>&1 ||
  fail "the README's user install: $(tail -n 30 "$work/install.log")"
[ -x "$root$home/.local/bin/longcalc" ] || fail "the README's user install put no ~/.local/bin/longcalc"
echo "the README's user install wrote $(comm -13 <(echo "$home_before") <(home_files) | grep -c .)" \
  "files and folders into $home"
as_user "$removal_lines" >"$work/removal.log" 2>&1 ||
  fail "the README's removal lines: $(tail -n 30 "$work/removal.log")"
left=$(comm -3 <(echo "$home_before") <(home_files) | tr -d '\t' | tr '\n' ' ')
[ -z "$left" ] || fail "the README's removal lines leave $home other than before the install: $left"
echo "the README's removal lines leave $home as it was before the install"

# A folder the user makes after the removal, where the install had made one, is the user's: the
# next install and its removal leave it.
as_user 'mkdir -p ~/.local/bin'
home_before=$(home_files)
as_user "$install_lines" >"$work/install.log" 2>&1 ||
  fail "the README's user install, again: $(tail -n 30 "$work/install.log")"
as_user "$removal_lines" >"$work/removal.log" 2>&1 ||
  fail "the README's removal lines, again: $(tail -n 30 "$work/removal.log")"
left=$(comm -3 <(echo "$home_before") <(home_files) | tr -d '\t' | tr '\n' ' ')
[ -z "$left" ] || fail "after mkdir -p ~/.local/bin, a second install and its removal leave" \
  "$home other than before that install: $left"
echo "a second install and its removal leave the ~/.local/bin made after the first removal"

# 4. The Debian package, installed, read and removed as the README writes it. apt asks before it
# installs or removes more than it was named; the user answers yes to each question.
echo 'APT::Get::Assume-Yes "true";' >"$root/etc/apt/apt.conf.d/90newcomer-answers-yes"
package_install=$(readme_block "$tree/README.md" "package install")
manual_page=$(readme_block "$tree/README.md" "manual page")
package_removal=$(readme_block "$tree/README.md" "package removal")
[[ -n $package_install && -n $manual_page && -n $package_removal ]] ||
  fail "README.md lacks the package's install, manual page or removal lines"
before=$(packages)
as_user "$package_install" >"$work/package-install.log" 2>&1 ||
  fail "the README's package install: $(tail -n 30 "$work/package-install.log")"
# shellcheck disable=SC2016 # dpkg-query's own field
chroot "$root" dpkg-query -W -f '${db:Status-Status}\n' longcalc | grep -qx installed ||
  fail "the README's package install left longcalc uninstalled"
echo "the README's package install added $(comm -13 <(echo "$before") <(packages) | grep -c .)" \
  "packages, longcalc among them"
before_manual=$(packages)
as_user "$manual_page" >"$work/manual.log" 2>&1 ||
  fail "the README's manual page lines: $(tail -n 30 "$work/manual.log")"
grep -q 'add and multiply whole numbers' "$work/manual.log" ||
  fail "the README's manual page lines show no manual page: $(tail -n 30 "$work/manual.log")"
echo "the README's manual page lines show longcalc(1)"
# What the manual page's lines installed stays: the user asked for man-db by name.
before=$(comm -13 <(echo "$before_manual") <(packages) | sort -u - <(echo "$before"))
as_user "$package_removal" >"$work/package-removal.log" 2>&1 ||
  fail "the README's package removal: $(tail -n 30 "$work/package-removal.log")"
after=$(packages)
gone=$(comm -23 <(echo "$before") <(echo "$after") | tr '\n' ' ')
[ -z "$gone" ] || fail "the README's package removal removes packages that were there before: $gone"
# apt keeps a package that one installed before recommends, and what it needs: Debian 13's Qt GUI
# library recommends qt6-wayland, which the package recommends too. Any other is left over.
echo "$before" >"$work/packages-before.txt"
kept=$(python3 "$tree/tests/recommended_closure.py" "$root/var/lib/dpkg" "$work/packages-before.txt")
added=$(comm -13 <(echo "$before") <(echo "$after"))
left=$(comm -23 <(echo "$added") <(echo "$kept") | tr '\n' ' ')
[ -z "$left" ] || fail "the README's package removal leaves packages other than before the" \
  "install (and man-db) that apt could remove: $left"
if [ -n "$added" ]; then
  echo "the README's package removal leaves the packages as before the install, but for those" \
    "that packages there before recommend: $(echo "$added" | tr '\n' ' ')"
else
  echo "the README's package removal leaves the packages as before the install"
fi
echo "the new user's machine now takes $(du -sxh "$root" | cut -f1)"
