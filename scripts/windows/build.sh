#!/usr/bin/env bash
# The second step of the Windows build: the calculator and its tests, warnings as errors, and its
# two packages, build/windows/longcalc-win64.zip (a folder that runs with nothing installed) and
# build/windows/longcalc-<version>-setup.exe (an installer for the current user). Needs the
# libraries that dependencies.sh built.
set -euo pipefail
source "$(dirname "$0")/common.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}"
load_dependencies

# The benchmarks need Google Benchmark and Xlib, which have no MinGW build here.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" \
  -DCMAKE_FIND_ROOT_PATH="$qt_prefix;$gmp_prefix;$gtest_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DLONGCALC_BUILD_BENCH=OFF -DLONGCALC_QT_DEBIAN_VERSION="$qt_version" \
  -DLONGCALC_QT_CONFIGURE_OPTIONS="$qt_options" >/dev/null
cmake --build "$build_dir" -j "$jobs"
# The packages are made from the install rules (windows/CMakeLists.txt).
rm -f "$build_dir"/longcalc-*.zip "$build_dir"/longcalc-*-setup.exe
(cd "$build_dir" && cpack -C Release >/dev/null)
for package in "$build_dir"/longcalc-win64.zip "$build_dir"/longcalc-*-setup.exe; do
  echo "Packed $package ($(stat -c %s "$package") bytes)"
done
