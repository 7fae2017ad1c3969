#!/usr/bin/env bash
# Installs the build tree into a scratch root with `cmake --install --strip` and checks that the
# menu entry, its icon, the metainfo, the manual page, the licence and the stripped binary land
# where a freedesktop.org desktop and man(1) look for them. Then, from the same build directory as
# a user would, installs and removes again in the orders of the table below, by the manifest and the
# list of created directories as the README says: each removal must leave the root as it was
# before its install, directories the user had or made between two installs included.
# Usage: installed_tree_test.sh CMAKE BUILD_DIR SCRATCH_DIR APP_ID
set -euo pipefail
cmake=$1 build_dir=$2 scratch=$3 app_id=$4

source "$(dirname "$0")/../../scripts/common.sh"

listing() { (cd "$1" && find . | sort); }
install_into() { DESTDIR=$1 "$cmake" --install "$build_dir" --prefix /usr --strip >/dev/null; }
# Both lists name the paths without DESTDIR.
remove_from() {
  sed "s|^|$1|" "$build_dir/install_manifest.txt" | xargs -rd '\n' rm -f --
  sed "s|^|$1|" "$build_dir/install_directories.txt" |
    xargs -rd '\n' rmdir --ignore-fail-on-non-empty --
}

rm -rf "$scratch"
root=$scratch/root
# A directory the install writes into that its user already had.
mkdir -p "$root/usr/share/applications"
install_into "$root"
share=$root/usr/share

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

# Each row: its name, the directories under the root before the first install, and its steps:
# "install", "remove", or "mkdir:DIR" for a directory the user makes under the root.
sequences=(
  "one install|usr/share/applications|install remove"
  "an install over one in place|usr/share/applications|install install remove"
  "the prefix made between two installs|-|install remove mkdir:usr/bin install remove"
  "a folder made between two installs|usr/share|install remove mkdir:usr/share/man install remove"
  "a folder made during an install|-|install mkdir:usr/share/doc/notes install remove"
)
for row in "${sequences[@]}"; do
  IFS='|' read -r name directories steps <<<"$row"
  root=$scratch/$(echo "$name" | tr ' ' '-')
  mkdir -p "$root"
  [ "$directories" = - ] || mkdir -p "$root/$directories"
  installed=0
  for step in $steps; do
    case $step in
      install)
        # What the user had before the install that the next removal takes away.
        [ "$installed" -eq 1 ] || before=$(listing "$root")
        install_into "$root"
        installed=1
        ;;
      remove)
        remove_from "$root"
        installed=0
        after=$(listing "$root")
        [ "$after" = "$before" ] ||
          fail "$name: after \"$steps\" the root differs from before the install:" \
            "left $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')," \
            "removed $(comm -23 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
        ;;
      mkdir:*)
        directory=${step#mkdir:}
        mkdir -p "$root/$directory"
        # Made while the install is in place: the user's, with every parent it has, to keep.
        while [ "$installed" -eq 1 ] && [ "$directory" != . ]; do
          before=$(printf '%s\n' "$before" "./$directory" | sort -u)
          directory=$(dirname "$directory")
        done
        ;;
    esac
  done
  echo "$name ($steps): the removal leaves the root as it was before the install"
done
