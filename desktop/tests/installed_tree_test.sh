#!/usr/bin/env bash
# Installs the build tree into a scratch root with `cmake --install` and checks that the menu entry,
# its icon, the metainfo and the binary land where a freedesktop.org desktop looks for them.
# Usage: installed_tree_test.sh CMAKE BUILD_DIR SCRATCH_DIR APP_ID
set -euo pipefail
cmake=$1 build_dir=$2 scratch=$3 app_id=$4

rm -rf "$scratch"
root=$scratch/root
DESTDIR=$root "$cmake" --install "$build_dir" --prefix /usr >/dev/null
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
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  fail "the entry's icon \"$icon\" is not installed in the hicolor theme"

program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root/usr/bin/$program" ] || fail "the entry runs \"$program\", which is not in bin/"

echo "installed: $(cd "$root" && find . -type f | sort | tr '\n' ' ')"
