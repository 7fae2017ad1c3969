# shellcheck shell=bash
# Sourced by test.sh, whose display, new_prefix, check_program and fail it uses, and its build_dir,
# version, zip and installer: the installer's round trip as a user meets it, in a new Wine prefix.
# A silent install; its Start-menu shortcut and "Apps & features" entry; the resources of the
# program it installed; that program, started from where the shortcut points, computes right; a
# silent uninstall leaves no file, folder, shortcut or registry key of the install behind.
: "${build_dir:?}" "${version:?}" "${zip:?}" "${installer:?}"

new_prefix "$build_dir/wine-install"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\longcalc'
# The prefix as the install finds it: its files and folders, and its user's registry keys.
# Wine adds keys of its own as programs run (which programs ran, window places); those are
# compared only under the keys that an installer writes.
prefix_state() {
  wineserver -w  # Wine writes its registry files when its last process ends
  (cd "$WINEPREFIX/drive_c" && find . | sort)
  grep -o '^\[Software\\\\[^]]*' "$WINEPREFIX/user.reg" |
    grep -iE '^\[Software\\\\(Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall|longcalc)' |
    sort || true
}
prefix_state >"$build_dir/prefix-before.txt"

wine "$installer" /S
wineserver -w
windows_variable() { wine cmd /c echo "%$1%" | tr -d '\r'; }
install_dir="$(windows_variable LOCALAPPDATA)\\Programs\\longcalc"
shortcut="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\longcalc.lnk"
exe=$(winepath -u "$install_dir\\longcalc.exe")
[ -f "$exe" ] || fail "The installer left no $install_dir\\longcalc.exe"
[ -f "$(winepath -u "$shortcut")" ] || fail "The installer made no shortcut $shortcut"
target=$(/usr/bin/python3 scripts/windows/lnk-target.py "$(winepath -u "$shortcut")")
[ "${target,,}" = "${install_dir,,}\\longcalc.exe" ] ||
  fail "The shortcut starts $target, not $install_dir\\longcalc.exe"
echo "Installed $install_dir\\longcalc.exe; the shortcut $shortcut starts it"
# The installer and the zip ship the same folder, licences included; the installer adds its
# uninstaller.
installed_files=$(cd "$(dirname "$exe")" && find . -type f ! -name uninstall.exe | sort)
zip_files=$(unzip -Z1 "$zip" | grep -v '/$' | sed "s|^longcalc-$version-win64/|./|" | sort)
[ "$installed_files" = "$zip_files" ] ||
  fail "The installer installed other files than the zip holds:
$(diff <(echo "$zip_files") <(echo "$installed_files"))"
echo "The installer installed the zip's $(wc -l <<<"$zip_files") files and its uninstaller"

# registry_value NAME: the value NAME of the uninstall key, as reg shows it.
registry_value() {
  wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1  *REG_[A-Z_]*  *//p"
}
expect_value() {
  local value
  value=$(registry_value "$1")
  [ "${value,,}" = "${2,,}" ] || fail "$uninstall_key has $1 \"$value\", not \"$2\""
}
expect_value DisplayName longcalc
expect_value DisplayVersion "$version"
expect_value Publisher "The longcalc authors"
homepage=$(sed -n 's/^CMAKE_PROJECT_HOMEPAGE_URL:STATIC=//p' "$build_dir/CMakeCache.txt")
[ -n "$homepage" ] || fail "CMakeLists.txt's project() names no HOMEPAGE_URL"
expect_value URLInfoAbout "$homepage"
expect_value DisplayIcon "$install_dir\\longcalc.exe,0"
expect_value UninstallString "\"$install_dir\\uninstall.exe\""
echo "$uninstall_key: DisplayName, DisplayVersion, Publisher, URLInfoAbout, DisplayIcon," \
  "UninstallString"

# The installed program's resources: its icon's sizes, its version, its manifest's settings.
# (icotool reads a PNG image in an icon from a file, not from a pipe.)
wrestool -x -t 14 "$exe" >"$build_dir/installed.ico"
icon=$(icotool -l "$build_dir/installed.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' |
  paste -sd' ')
[ "$icon" = "16 24 32 48 256" ] || fail "longcalc.exe's icon has the sizes \"$icon\""
# The texts in a resource, one a line.
strings_of() {
  wrestool -x --raw -t "$1" "$exe" | iconv -c -f UTF-16LE -t UTF-8 | tr -s '\0-\37' '\n'
}
product_version=$(strings_of 16 | grep -x -A1 ProductVersion | tail -n 1)
[ "$product_version" = "$version" ] || fail "longcalc.exe's version is \"$product_version\""
manifest=$(wrestool -x --raw -t 24 "$exe")
for setting in '>PerMonitorV2</dpiAwareness>' '>true</longPathAware>' \
  'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
  grep -qF "$setting" <<<"$manifest" || fail "longcalc.exe's manifest lacks $setting"
done
echo "longcalc.exe carries its icon ($icon px), version $product_version and manifest"

check_program "longcalc.exe installed" "$(winepath -u "$target")"

# Uninstalled as "Apps & features" does, silently.
uninstaller=$(registry_value UninstallString)
uninstaller=${uninstaller#\"}
wine "$(winepath -u "${uninstaller%\"}")" /S
wineserver -w
# The uninstaller runs from a copy in %TEMP%, which Windows deletes when it next starts; the
# copy's folder is left there, empty (NSIS asks to delete it before the file in it). Only such
# an empty folder is let pass.
wineboot -r
wineserver -w
temp=$(winepath -u "$(windows_variable TEMP)")
for folder in "$temp"/~nsu*.tmp; do
  if [ -d "$folder" ] && rmdir "$folder" 2>/dev/null; then
    echo "The uninstaller left its empty folder $(basename "$folder") in %TEMP%"
  fi
done
if wine reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "The uninstaller left $uninstall_key"
fi
prefix_state >"$build_dir/prefix-after.txt"
if ! diff "$build_dir"/prefix-{before,after}.txt >"$build_dir/prefix.diff"; then
  echo "The uninstaller left the prefix changed:" >&2
  cat "$build_dir/prefix.diff" >&2
  exit 1
fi
echo "Uninstalled: no file, folder, shortcut or key of the install is left"
