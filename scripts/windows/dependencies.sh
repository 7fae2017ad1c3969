#!/usr/bin/env bash
# The first step of the Windows build: the packages it needs, and Qt, GMP and GoogleTest built for
# 64-bit Windows with Debian's MinGW-w64. Debian has none of them for MinGW, so they are built from
# Debian's own sources once and kept outside the source tree, in $LONGCALC_CACHE_DIR (default
# ~/.cache/longcalc), under a name made of the library's version and a hash of how it was built;
# later runs reuse them. Writes build/windows/dependencies.env for the later steps.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# The host's Qt provides moc and uic for the cross build, so the Qt built for Windows must be the
# same version: BUILD_PACKAGES brings it.
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}"

# apt-get source needs deb-src entries, which Debian 12's stock sources lack. apt reads them here
# from a sources list of its own, with its own lists, under the cache: the system's apt
# configuration stays as it was. Its entries are the deb-src twins of the system's own Debian 12
# entries (security and updates included, where the installed Qt may come from).
apt_dir=$cache_dir/apt
source_apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State=$apt_dir/state"
  -o "Dir::State::status=/var/lib/dpkg/status" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)")
source_apt_lists() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache"
  # shellcheck disable=SC2016 # apt's own fields
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Target-Of: deb' 'Component: main' |
    awk '$2 ~ /^bookworm/ {
      print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] " $1 " " $2 " main"
    }' | sort -u >"$apt_dir/sources.list.new"
  if [ ! -s "$apt_dir/sources.list.new" ]; then
    echo "apt has no Debian bookworm archive to take sources from" >&2
    exit 1
  fi
  mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
  echo "Reading Debian's source lists into $apt_dir"
  apt-get "${source_apt_options[@]}" update -qq
}
# Lists read once stay; they are read again when they lack a source that is asked for.
compgen -G "$apt_dir/state/lists/*_Sources*" >/dev/null || source_apt_lists

# fetch_source PACKAGE VERSION DIR: Debian's source of PACKAGE at VERSION, unpacked in DIR.
fetch_source() {
  mkdir -p "$3"
  if ! apt-get "${source_apt_options[@]}" source --print-uris "$1=$2" >/dev/null 2>&1; then
    source_apt_lists
  fi
  (cd "$3" && apt-get "${source_apt_options[@]}" source -qq "$1=$2" >/dev/null)
}

# cached NAME KEY BUILD_FUNCTION VARIABLE: builds into $cache_dir/NAME-KEY unless a complete build
# is there, and sets VARIABLE to that prefix. The build goes to a scratch directory beside it;
# the stamp file marks it complete.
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
qt_options=(-release -xplatform win32-g++ -device-option "CROSS_COMPILE=$host-" -qt-host-path /usr
  -nomake tests -nomake examples -no-opengl -no-dbus -no-pkg-config -no-icu -no-zstd
  -no-libjpeg -no-gif -no-feature-sql -no-feature-network -no-feature-concurrent
  -no-feature-xml -no-feature-printsupport -no-feature-tabletevent)
# Qt's libraries, which the Windows packages ship, are the same bytes wherever and whenever they
# are built: the source paths some of them keep (__FILE__) are mapped from the scratch directory
# to ".", and every time stamp is that of the Debian source's newest changelog entry.
qt_flags=-ffile-prefix-map=@WORK@=.
# The options of Qt's configure that go on to CMake, the flags above aside.
qt_cmake_options=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
build_qt() {
  fetch_source qt6-base "$qt_version" "$2"
  local src flags epoch
  src=$(echo "$2"/qt6-base-*/)
  flags=${qt_flags//@WORK@/$2}
  epoch=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
  mkdir -p "$2/build"
  (cd "$2/build" &&
    SOURCE_DATE_EPOCH=$epoch "$src/configure" -prefix "$1" "${qt_options[@]}" -- \
      "${qt_cmake_options[@]}" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      >"$2/configure.log" 2>&1) ||
    { tail -n 40 "$2/configure.log"; exit 1; }
  SOURCE_DATE_EPOCH=$epoch cmake --build "$2/build" -j "$jobs" >"$2/build.log" 2>&1 ||
    { tail -n 40 "$2/build.log"; exit 1; }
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

# GoogleTest is built from the googletest package's sources.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
build_gtest() {
  cmake -S /usr/src/googletest -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$1" -DBUILD_GMOCK=OFF >/dev/null
  cmake --build "$2" -j "$jobs" >/dev/null
  cmake --install "$2" >/dev/null
}

# Qt's record of the third-party code its source bundles, each library's qt_attribution.json
# (name, version, licence, copyright), for THIRD-PARTY.txt: taken from the same Debian source as
# the Qt build, kept beside it in the cache, and read by windows/licenses.cmake.
extract_qt_attributions() {
  (cd "$2" && apt-get "${source_apt_options[@]}" source -qq --download-only \
    "qt6-base=$qt_version" >/dev/null)
  local tarball
  tarball=$(echo "$2"/qt6-base_*.orig.tar.*)
  [ -f "$tarball" ] || { echo "apt-get fetched no orig tarball of qt6-base" >&2; exit 1; }
  mkdir -p "$1"
  tar -xf "$tarball" -C "$1" --strip-components=1 --wildcards '*/src/*qt_attribution.json'
}

# The newest GMP source the archive has; the host's libgmp-dev need not match it.
gmp_version=$(apt-cache "${source_apt_options[@]}" showsrc gmp | sed -n 's/^Version: //p' |
  sort -V | tail -1)
[ -n "$gmp_version" ] || { echo "Debian's source lists have no gmp" >&2; exit 1; }
cached qt-mingw "$qt_version-$(key_of "${qt_options[@]}" "$qt_flags")" build_qt qt_prefix
cached gmp-mingw "${gmp_version#*:}-$(key_of gmp)" build_gmp gmp_prefix
cached gtest-mingw "$gtest_version-$(key_of gtest)" build_gtest gtest_prefix
cached qt-attributions "$qt_version" extract_qt_attributions qt_attributions

# Every option the Qt build above was configured with, for THIRD-PARTY.txt, with the paths that
# differ from build to build named by what they are: the same on every machine.
qt_flags_shown=${qt_flags//@WORK@/<build-folder>}
qt_build_options=(-prefix "<install-folder>" "${qt_options[@]}" --
  "${qt_cmake_options[@]/#-DCMAKE_TOOLCHAIN_FILE=$source_dir\//-DCMAKE_TOOLCHAIN_FILE=}"
  "-DCMAKE_C_FLAGS=$qt_flags_shown" "-DCMAKE_CXX_FLAGS=$qt_flags_shown")

mkdir -p "$build_dir"
{
  printf 'qt_prefix=%q\ngmp_prefix=%q\ngtest_prefix=%q\n' "$qt_prefix" "$gmp_prefix" "$gtest_prefix"
  printf 'qt_attributions=%q\n' "$qt_attributions"
  printf 'qt_version=%q\nqt_options=%q\n' "$qt_version" "${qt_build_options[*]}"
} >"$dependencies_file"
