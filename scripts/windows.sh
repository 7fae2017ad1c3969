#!/usr/bin/env bash
# Cross-builds the calculator for 64-bit Windows with Debian's MinGW-w64, runs its tests under Wine
# on a virtual X display and packs build/windows/longcalc-win64.zip, a folder that runs on Windows
# with nothing installed.
#
# Debian has no Qt, GMP or GoogleTest for MinGW, so they are built from Debian's own sources once
# and kept outside the source tree, in $LONGCALC_CACHE_DIR (default ~/.cache/longcalc), under a
# name made of the library's version and a hash of how it was built; later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
source scripts/ensure-packages.sh
source scripts/xvfb.sh

build_dir=$source_dir/build/windows
cache_dir=${LONGCALC_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/longcalc}
toolchain=$source_dir/cmake/mingw-toolchain.cmake
jobs=${LONGCALC_JOBS:-$(nproc)}
host=x86_64-w64-mingw32

# The host's Qt provides moc and uic for the cross build, so the Qt built for Windows must be the
# same version: BUILD_PACKAGES brings it. GoogleTest is built from the googletest package's sources.
ensure_packages "${BUILD_PACKAGES[@]}" g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev m4 \
  googletest wine wine64 fonts-wine python3-fonttools xvfb zip unzip openbox x11-utils xdotool xclip

# apt-get source needs deb-src entries; Debian 12's stock sources.list has only deb lines.
ensure_source_access() {
  if apt-get source --print-uris qt6-base >/dev/null 2>&1; then return; fi
  local run_as_root=()
  [ "$(id -u)" -eq 0 ] || run_as_root=(sudo)
  echo "Adding Debian 12's source archive to apt's sources"
  local archive
  archive=$(debian_archive)
  [ -n "$archive" ] || { echo "apt has no Debian bookworm archive to add sources of" >&2; exit 1; }
  printf '%s\n' 'Types: deb-src' "URIs: $archive" \
    'Suites: bookworm bookworm-updates' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${run_as_root[@]}" tee /etc/apt/sources.list.d/longcalc-sources.sources >/dev/null
  "${run_as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# fetch_source PACKAGE VERSION DIR: Debian's source of PACKAGE at VERSION, unpacked in DIR.
fetch_source() {
  mkdir -p "$3"
  (cd "$3" && apt-get source -qq "$1=$2" >/dev/null)
}

# cached NAME KEY BUILD_FUNCTION: builds into $cache_dir/NAME-KEY unless a complete build is there.
# The build goes to a scratch directory beside it; the stamp file marks it complete.
cached() {
  local prefix=$cache_dir/$1-$2
  if [ -f "$prefix/.complete" ]; then
    echo "Using $prefix"
  else
    echo "Building $1 into $prefix"
    rm -rf "$prefix" "$prefix.work"
    mkdir -p "$prefix.work"
    "$3" "$prefix" "$prefix.work"
    rm -rf "$prefix.work"
    touch "$prefix/.complete"
  fi
  printf -v "$4" '%s' "$prefix"
}

key_of() { printf '%s\n' "$@" | cat - "$toolchain" | sha256sum | cut -c1-12; }

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
# Only what the calculator and its tests use: Core, Gui, Widgets, Test and the Windows platform.
# wintab.h is not in Debian's source, hence no tablet events.
qt_options=(-release -xplatform win32-g++ -device-option CROSS_COMPILE=$host- -qt-host-path /usr
  -nomake tests -nomake examples -no-opengl -no-dbus -no-pkg-config -no-icu -no-zstd
  -no-libjpeg -no-gif -no-feature-sql -no-feature-network -no-feature-concurrent
  -no-feature-xml -no-feature-printsupport -no-feature-tabletevent)
build_qt() {
  fetch_source qt6-base "$qt_version" "$2"
  local src
  src=$(echo "$2"/qt6-base-*/)
  mkdir -p "$2/build"
  (cd "$2/build" &&
    "$src/configure" -prefix "$1" "${qt_options[@]}" -- -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$2/configure.log" 2>&1 ||
    { tail -n 40 "$2/configure.log"; exit 1; })
  cmake --build "$2/build" -j "$jobs" >"$2/build.log" 2>&1 || { tail -n 40 "$2/build.log"; exit 1; }
  cmake --install "$2/build" >/dev/null
}

build_gmp() {
  fetch_source gmp "$gmp_version" "$2"
  local src
  src=$(echo "$2"/gmp-*/)
  # Debian's source leaves out the manual, whose directory configure and make still visit.
  mkdir -p "$src/doc" && printf 'all install:\n\t@:\n' >"$src/doc/Makefile.in"
  (cd "$src" &&
    ./configure --host=$host --prefix="$1" --enable-cxx --disable-shared \
      CC=$host-gcc-posix CXX=$host-g++-posix >"$2/configure.log" 2>&1 &&
    make -j "$jobs" >"$2/build.log" 2>&1 && make install >/dev/null) ||
    { tail -n 40 "$2"/*.log; exit 1; }
}

gtest_version=$(dpkg-query -W -f='${Version}' googletest)
build_gtest() {
  cmake -S /usr/src/googletest -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$1" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$2" -j "$jobs" >/dev/null
  cmake --install "$2" >/dev/null
}

ensure_source_access
# The newest GMP source the archive has; the host's libgmp-dev need not match it.
gmp_version=$(apt-cache showsrc gmp | sed -n 's/^Version: //p' | sort -V | tail -1)
cached qt-mingw "$qt_version-$(key_of "${qt_options[@]}")" build_qt qt_prefix
cached gmp-mingw "${gmp_version#*:}-$(key_of gmp)" build_gmp gmp_prefix
cached gtest-mingw "$gtest_version-$(key_of gtest)" build_gtest gtest_prefix

# The calculator and its tests, warnings as errors. The benchmarks need Google Benchmark and Xlib,
# which have no MinGW build here.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" \
  -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$gmp_prefix;$gtest_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DLONGCALC_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$jobs"

# The folder a Windows user unpacks: the program, the Qt libraries and plugins it loads and the
# MinGW runtime libraries that Qt and the program link.
mingw_runtime=(/usr/lib/gcc/$host/*-posix/libgcc_s_seh-1.dll
  /usr/lib/gcc/$host/*-posix/libstdc++-6.dll
  /usr/$host/lib/libwinpthread-1.dll)
pack() {
  local folder=$build_dir/zip/longcalc
  rm -rf "$build_dir/zip" "$build_dir/longcalc-win64.zip"
  mkdir -p "$folder/platforms" "$folder/styles"
  cp "$build_dir/window/longcalc.exe" "${mingw_runtime[@]}" "$folder/"
  cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "$folder/"
  cp "$qt_prefix/plugins/platforms/qwindows.dll" "$folder/platforms/"
  cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
  # Qt's own Russian texts (the edit fields' context menu), which the program loads from here.
  mkdir -p "$folder/translations"
  cp /usr/share/qt6/translations/qtbase_ru.qm "$folder/translations/"
  find "$folder" -name '*.exe' -o -name '*.dll' | xargs $host-strip
  cat >"$folder/README.txt" <<'TEXT'
longcalc: adds and multiplies whole numbers too long for 64 bits.

To start it, double-click longcalc.exe in this folder. It needs nothing installed: the other files
here are the libraries it loads, and they must stay beside it (platforms and styles included).
Windows 10 or 11, 64-bit.
TEXT
  (cd "$build_dir/zip" && zip -qr -X ../longcalc-win64.zip longcalc)
  echo "Packed $build_dir/longcalc-win64.zip"
}
pack

# The tests run under Wine in a prefix of their own, on a virtual X display: Wine draws even Qt's
# offscreen windows through its X11 driver.
export WINEPREFIX=$build_dir/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid="" wm_pid="" app_pid=""
stop_display() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap stop_display EXIT
start_xvfb "$build_dir" -screen 0 1280x1024x24
# Made on that display, so that the prefix knows its screen from the start.
wineboot -i >/dev/null 2>&1
wineserver -w

# The window's font, Microsoft Sans Serif, is drawn here in the face the Linux build draws the
# window in, DejaVu Sans Condensed, copied under that name: Wine's windows see it among the
# prefix's fonts (with Wine's own, which Wine 8 leaves out of a new prefix), and Qt's offscreen
# platform, which on Windows reads only the fonts in QT_QPA_FONTDIR, sees the same files.
# (Debian's python3, which has python3-fonttools' module.)
fonts_dir=$build_dir/fonts
mkdir -p "$fonts_dir"
dejavu=/usr/share/fonts/truetype/dejavu
/usr/bin/python3 - "$dejavu"/DejaVuSansCondensed{,-Bold}.ttf "$fonts_dir" <<'PYTHON'
import os, sys
from fontTools.ttLib import TTFont
family = "Microsoft Sans Serif"
for path in sys.argv[1:-1]:
    font = TTFont(path)
    names = font["name"]
    style = names.getDebugName(2)
    full = family if style == "Book" else f"{family} {style}"
    for record in list(names.names):
        if record.nameID in (16, 17):  # the typographic family would name DejaVu again
            names.removeNames(nameID=record.nameID)
    for name_id, text in ((1, family), (3, full), (4, full), (6, full.replace(" ", ""))):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font.save(os.path.join(sys.argv[-1], full.replace(" ", "") + ".ttf"))
PYTHON
cp /usr/share/wine/fonts/* "$fonts_dir"/MicrosoftSansSerif*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
printf '%s\r\n' REGEDIT4 '' \
  '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]' \
  '"Microsoft Sans Serif (TrueType)"="MicrosoftSansSerif.ttf"' \
  '"Microsoft Sans Serif Bold (TrueType)"="MicrosoftSansSerifBold.ttf"' >"$WINEPREFIX/fonts.reg"
wine regedit /S "$(winepath -w "$WINEPREFIX/fonts.reg")"
wineserver -w
QT_QPA_FONTDIR=$(winepath -w "$fonts_dir")
export QT_QPA_FONTDIR

# The packed folder as a user meets it: unpacked, started on Wine's windows platform with only
# its own libraries (no WINEPATH), framed by a window manager, typed into and clicked through
# the keyboard. Tab selects a field's whole text, so Ctrl+C copies it, and Wine hands it to the
# X clipboard: the result and both numbers are read back that way.
copy_field() {
  xdotool key shift+Tab ctrl+c
  sleep 0.5
  timeout 10 xclip -o -selection clipboard || true
}
use_packed_program() {
  local folder window
  folder=$(mktemp -d)
  unzip -q "$build_dir/longcalc-win64.zip" -d "$folder"
  wine "$folder/longcalc/longcalc.exe" >/dev/null 2>&1 &
  app_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) || true
  if [ -n "$window" ]; then
    xdotool windowactivate --sync "$window"
    sleep 1  # keys sent before Wine gives the first field the focus are lost
    xdotool type --delay 80 12345678901
    xdotool key Tab
    xdotool type --delay 80 987654321
    xdotool key Tab Tab space  # past the result field to "умножение"
    sleep 1
    seen="$(copy_field) = $(copy_field) × $(copy_field)"
  else
    seen="no window"
  fi
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  rm -rf "$folder"
}
check_packed_program() {
  local expected="12193263112251181221 = 987654321 × 12345678901" seen attempt
  start_openbox
  # Under load Wine now and then starts no window or drops a typed key: one more try.
  for attempt in 1 2; do
    use_packed_program
    [ "$seen" = "$expected" ] && break
    echo "longcalc.exe from the zip, attempt $attempt: $seen" >&2
  done
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  wm_pid=""
  [ "$seen" = "$expected" ] || exit 1
  echo "longcalc.exe from the zip: $seen"
}
check_packed_program

winepaths=("$qt_prefix/bin" "${mingw_runtime[@]%/*}")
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
