# shellcheck shell=bash
# Sourced by the steps of the Windows build (dependencies.sh, build.sh, test.sh): where things are.
# Each step runs from the source tree's top.
# shellcheck disable=SC2034 # the places below are read by the steps that source it
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit
source_dir=$PWD
source scripts/common.sh
source scripts/ensure-packages.sh

build_dir=$source_dir/build/windows
cache_dir=${LONGCALC_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/longcalc}
toolchain=$source_dir/cmake/mingw-toolchain.cmake
jobs=${LONGCALC_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
# Written by dependencies.sh: the prefixes of the Qt, GMP and GoogleTest built for Windows, and
# what Qt was built from, for the later steps.
dependencies_file=$build_dir/dependencies.env

# load_dependencies: the later steps' view of what dependencies.sh built, every one of its
# variables set.
load_dependencies() {
  if [ ! -f "$dependencies_file" ]; then
    echo "$dependencies_file is missing: run scripts/windows/dependencies.sh first" >&2
    exit 1
  fi
  qt_prefix='' gmp_prefix='' gtest_prefix='' qt_attributions='' qt_version='' qt_options=''
  # shellcheck source=/dev/null # written by dependencies.sh into the build directory
  source "$dependencies_file"
  local name
  for name in qt_prefix gmp_prefix gtest_prefix qt_attributions qt_version qt_options; do
    if [ -z "${!name}" ]; then
      echo "$dependencies_file sets no $name: run scripts/windows/dependencies.sh again" >&2
      exit 1
    fi
  done
}
