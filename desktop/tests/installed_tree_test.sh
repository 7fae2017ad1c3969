#!/usr/bin/env bash
# Installs the build tree into a scratch root with `cmake --install --strip` and checks that the
# menu entry, its icon, the metainfo, the manual page, the licence and the stripped binary land
# where a freedesktop.org desktop and man(1) look for them; then removes the install by its
# manifest and its list of created directories, as the README says, and checks that nothing of it is
# left and that a directory which was there before stays.
# Usage: installed_tree_test.sh CMAKE BUILD_DIR SCRATCH_DIR APP_ID
set -euo pipefail
cmake=$1 build_dir=$2 scratch=$3 app_id=$4

rm -rf "$scratch"
root=$scratch/root
# A directory the install writes into that its user already had.
mkdir -p "$root/usr/share/applications"
before=$(cd "$root" && find . | sort)
rm -f "$build_dir/install_directories.txt"
DESTDIR=$root "$cmake" --install "$build_dir" --prefix /usr --strip >/dev/null
share=$root/usr/share

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

entry=$share/applications/$app_id.desktop
[ -f "$entry" ] || fail "no menu entry at ${entry#"$root"}"
report=$(desktop-file-validate "$entry")
[ -z "$report" ] || fail "desktop-file-validate: $report"

# validate-tree also checks that the metainfo's launchable names an installed menu entry.
appstreamcli validate-tree --no-net --strict "$root/usr" || fail "appstreamcli validate-tree"

icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$icon" = "$app_id" ] || fail "the entry's icon is \"$icon\", not its id $app_id"
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  fail "the entry's icon \"$icon\" is not installed in the hicolor theme"

program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
binary=$root/usr/bin/$program
[ -x "$binary" ] || fail "the entry runs \"$program\", which is not in bin/"
! readelf -S "$binary" | grep -qE '\.(symtab|debug_info)\b' || fail "$program is not stripped"

# The manual page as man reads it, without a warning from groff.
page=$share/man/man1/longcalc.1.gz
[ -f "$page" ] || fail "no manual page at ${page#"$root"}"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"
zcat "$page" | grep -q '^\.SH NAME' || fail "the manual page has no NAME section"

# The licence travels with the program; the copyright file quotes it in Debian's format.
copyright=$share/doc/longcalc/copyright
[ -f "$copyright" ] || fail "no copyright file at ${copyright#"$root"}"
head -n1 "$copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat (MIT) licence"
zcat "$share/doc/longcalc/changelog.gz" | dpkg-parsechangelog -l - >/dev/null ||
  fail "the changelog does not parse"

echo "installed: $(cd "$root" && find . -type f | sort | tr '\n' ' ')"

# Both lists name the paths without DESTDIR.
sed "s|^|$root|" "$build_dir/install_manifest.txt" | xargs -rd '\n' rm -f --
sed "s|^|$root|" "$build_dir/install_directories.txt" |
  xargs -rd '\n' rmdir --ignore-fail-on-non-empty --
after=$(cd "$root" && find . | sort)
[ "$after" = "$before" ] ||
  fail "removing the install leaves what was not there before: $(comm -13 <(echo "$before") \
    <(echo "$after") | tr '\n' ' ')"
