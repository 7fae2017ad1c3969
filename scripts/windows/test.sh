#!/usr/bin/env bash
# The third step of the Windows build: its tests under Wine, on a virtual X display of their own.
# The zip's program as a user unpacks and starts it; the installer's round trip in a new Wine
# prefix (silent install, shortcut, uninstall entry, resources, the installed program, silent
# uninstall that leaves nothing); and the ctest tests. Needs what build.sh made.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source scripts/desktop.sh
ensure_packages "${WINDOWS_TEST_PACKAGES[@]}"
load_dependencies
# Its messages, and installer-test.sh's, are sentences of their own.
fail_prefix=
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
zip=$build_dir/longcalc-$version-win64.zip
installer=$build_dir/longcalc-$version-setup.exe
for package in "$zip" "$installer"; do
  [ -f "$package" ] || fail "$package is missing: run scripts/windows/build.sh first"
done

# Wine's menu builder would copy the installer's shortcut into the desktop's own menus.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
prefixes=()
# Each prefix's Wine server goes too, once the display and what ran on it have stopped.
# shellcheck disable=SC2317 # run at exit
stop_wine_servers() {
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix wineserver -k 2>/dev/null; done
}
at_exit stop_wine_servers
# Wine draws even Qt's offscreen windows through its X11 driver.
start_xvfb "$build_dir" -screen 0 1280x1024x24

# The window's font, Microsoft Sans Serif, is drawn here in the face the Linux build draws the
# window in, DejaVu Sans Condensed, copied under that name: Wine's windows see it among the
# prefix's fonts (with Wine's own, which Wine 8 leaves out of a new prefix), and Qt's offscreen
# platform, which on Windows reads only the fonts in QT_QPA_FONTDIR, sees the same files.
# (Debian's python3, which has python3-fonttools' module.)
fonts_dir=$build_dir/fonts
rm -rf "$fonts_dir"
mkdir -p "$fonts_dir"
dejavu=/usr/share/fonts/truetype/dejavu
/usr/bin/python3 scripts/windows/rename-font.py "$dejavu"/DejaVuSansCondensed{,-Bold}.ttf \
  "$fonts_dir"

# new_prefix DIR: a new Wine prefix in DIR, made on this display so that it knows its screen from
# the start, with the fonts; it becomes WINEPREFIX.
new_prefix() {
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  prefixes+=("$WINEPREFIX")
  wineboot -i >/dev/null 2>&1
  wineserver -w
  cp /usr/share/wine/fonts/* "$fonts_dir"/MicrosoftSansSerif*.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"
  printf '%s\r\n' REGEDIT4 '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]' \
    '"Microsoft Sans Serif (TrueType)"="MicrosoftSansSerif.ttf"' \
    '"Microsoft Sans Serif Bold (TrueType)"="MicrosoftSansSerifBold.ttf"' >"$WINEPREFIX/fonts.reg"
  wine regedit /S "$(winepath -w "$WINEPREFIX/fonts.reg")"
  wineserver -w
  rm "$WINEPREFIX/fonts.reg"
}

# use_program EXE: EXE started on Wine's windows platform with only its own libraries (no
# WINEPATH), framed by a window manager, typed into and clicked through the keyboard; sets seen.
# Wine hands what Ctrl+C copies to the X clipboard: the result and both numbers are read back
# through it (copy_field).
use_program() {
  local app_pid
  start_process /dev/null wine "$1"
  app_pid=$started_pid
  # A search fails now and then when a window of Wine's goes while it is looked at; the wait
  # simply searches again. Keys typed before Wine gives the window the keyboard focus are lost;
  # those after are handled in the order typed, so the result is there before it is copied.
  if ! wait_for_window 60; then
    seen="no window Form1 within 60 s"
  elif ! activate_window "$window"; then
    seen="the window Form1 took no keyboard focus"
  else
    xdotool type --delay 80 12345678901
    xdotool key Tab
    xdotool type --delay 80 987654321
    xdotool key Tab Tab space  # past the result field to "умножение"
    seen="$(copy_field) = $(copy_field) × $(copy_field)"
  fi
  stop_process "$app_pid"
  wineserver -w
}
# check_program NAME EXE: EXE computes a product right.
check_program() {
  local expected="12193263112251181221 = 987654321 × 12345678901" seen attempt
  start_openbox
  # Under load Wine now and then starts no window or drops a typed key: one more try.
  for attempt in 1 2; do
    use_program "$2"
    [ "$seen" = "$expected" ] && break
    echo "$1, attempt $attempt: $seen" >&2
  done
  stop_process "$wm_pid"
  [ "$seen" = "$expected" ] || exit 1
  echo "$1: $seen"
}

# The zip as a user meets it: unpacked anywhere and started from there.
new_prefix "$build_dir/wine"
unpacked=$(mktemp -d)
unzip -q "$zip" -d "$unpacked"
check_program "longcalc.exe from the zip" "$unpacked/longcalc-$version-win64/longcalc.exe"
rm -rf "$unpacked"

source scripts/windows/installer-test.sh

# The ctest tests, in the first prefix; they find Qt's and MinGW's libraries through WINEPATH.
export WINEPREFIX=$build_dir/wine
QT_QPA_FONTDIR=$(winepath -w "$fonts_dir")
export QT_QPA_FONTDIR
winepaths=("$qt_prefix/bin" "$(dirname "$($host-g++-posix -print-file-name=libstdc++-6.dll)")"
  "/usr/$host/lib")
WINEPATH=$(for dir in "${winepaths[@]}"; do winepath -w "$dir"; done | paste -sd';')
export WINEPATH
# About one Wine process start in twenty fails at once without output when the machine is busy;
# such a test passes when run again. A test that fails twice is reported as failed.
status=0
ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure --repeat until-pass:2 |
  tee "$build_dir/ctest.log" || status=$?
if [ "$status" -eq 0 ]; then
  # Every failed run before the passing one, so that flaky starts stay in sight.
  grep -E 'Test +#[0-9]+: .*\*\*\*' "$build_dir/ctest.log" |
    sed -E 's/^.*Test +#[0-9]+: ([^ ]+).*$/\1/' |
    sort -u | sed 's/^/Passed when run again: /' || true
fi
grep -E '^[0-9]+% tests passed' "$build_dir/ctest.log"
exit "$status"
