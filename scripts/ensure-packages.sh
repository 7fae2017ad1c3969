# Sourced by the set-up scripts: ensure_packages PACKAGE... installs the Debian packages that are
# missing, through sudo when not root, and stops with a clear message when neither is possible.

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local run_as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      run_as_root=(sudo)
    else
      echo "longcalc needs these Debian packages: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}) and run this again." >&2
      exit 1
    fi
  fi
  echo "Installing ${missing[*]}"
  "${run_as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${run_as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install \
    -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the calculator needs: Qt 6 Widgets with its platform plugins and
# the font that stands in for the layout's "MS Sans Serif" (window/CMakeLists.txt).
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev libqt6gui6 fontconfig fonts-dejavu-extra)
# What building and running every test needs, on top of BUILD_PACKAGES; Google Benchmark and Xlib
# so that the benchmarks in bench/ are built with the tests (never run by them).
TEST_PACKAGES=(libgtest-dev libgmp-dev desktop-file-utils appstream dpkg-dev file clang
  qt6-base-private-dev libbenchmark-dev libx11-dev)
# What the fuzz targets need on top of those: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# What scripts/screenshot.sh needs on top of BUILD_PACKAGES: a virtual X display, a window
# manager to frame the window, and the tools that find the window and save it as PNG.
SCREENSHOT_PACKAGES=(xvfb openbox x11-utils xdotool imagemagick)
