#!/usr/bin/env bash
# The second step of the Windows build: the calculator and its tests, warnings as errors, and its
# two packages, build/windows/longcalc-<version>-win64.zip (a folder that runs with nothing
# installed) and build/windows/longcalc-<version>-setup.exe (an installer for the current user).
# Needs the libraries that dependencies.sh built.
set -euo pipefail
source "$(dirname "$0")/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}"
load_dependencies

# Every time the build and its packages hold is SOURCE_DATE_EPOCH (scripts/release.sh sets the
# commit's; alone, the changelog's newest entry): the linker's and strip's PE time stamps, the
# installer's file times through windows/file_times.cmake, the zip's through touch below.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l desktop/changelog -S Timestamp)
  export SOURCE_DATE_EPOCH
fi

# The benchmarks need Google Benchmark and Xlib, which have no MinGW build here.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$gmp_prefix;$gtest_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DLONGCALC_BUILD_BENCH=OFF -DLONGCALC_QT_DEBIAN_VERSION="$qt_version" \
  -DLONGCALC_QT_CONFIGURE_OPTIONS="$qt_options" -DLONGCALC_QT_ATTRIBUTIONS="$qt_attributions" \
  >/dev/null
cmake --build "$build_dir" -j "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")

rm -rf "$build_dir"/longcalc-*-win64.zip "$build_dir"/longcalc-*-setup.exe "$build_dir/zip"
(cd "$build_dir" && cpack -C Release >/dev/null)
# Padded and checksummed as longcalc.exe is (windows/CMakeLists.txt), so that the installer too
# can be signed and unsigned again byte for byte.
/usr/bin/python3 scripts/windows/pe-checksum.py "$build_dir/longcalc-$version-setup.exe"
# The zip holds the folder longcalc-<version>-win64, packed by pack-zip.sh.
folder=longcalc-$version-win64
cmake --install "$build_dir" --prefix "$build_dir/zip/$folder" --strip >/dev/null
bash scripts/windows/pack-zip.sh "$build_dir/zip" "$folder" "$build_dir/$folder.zip"
for package in "$build_dir/$folder.zip" "$build_dir/longcalc-$version-setup.exe"; do
  echo "Packed $package ($(stat -c %s "$package") bytes)"
done
