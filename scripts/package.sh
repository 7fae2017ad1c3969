#!/usr/bin/env bash
# Builds the calculator with Debian's build flags (hardening included) in a build directory of its
# own and makes its Debian package, build/package/longcalc_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# CPack gives the directories and the members of the package (control.tar.gz, data.tar.gz) the
# modes its umask gives them (CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS changes none), so it is
# set as dpkg-buildpackage sets it.
umask 0022
# hardening=+all adds immediate binding (-z now) to the default stack protector,
# _FORTIFY_SOURCE=2, format checks and read-only relocations. reproducible=+all maps the source
# directory to "." in the debugging information (from which the binary's build id is computed,
# so it shows even stripped) and in __FILE__, and warns of __DATE__ and __TIME__.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=+all"
flags() { dpkg-buildflags --get "$1"; }
cmake --preset package -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build --preset package
rm -f build/package/longcalc_*.deb
cpack --config build/package/build/CPackConfig.cmake -B build/package
