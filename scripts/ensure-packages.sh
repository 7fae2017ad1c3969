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
  # Through env, so that sudo's env_reset does not drop the variable and debconf asks nothing.
  "${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    update -qq
  "${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y -qq --no-install-recommends "${missing[@]}"
}

# The Debian archive that apt is set up with, as the URI of its bookworm suite: scripts that go
# to the archive themselves (debootstrap, a deb-src entry) use the same mirror as apt.
debian_archive() {
  apt-get indextargets --format '$(REPO_URI)' 'Release: bookworm' 'Created-By: Packages' |
    head -n 1
}

# What building and running the calculator needs: Qt 6 Widgets with its platform plugins (only
# recommended by Qt's GUI library), the SVG icon engine and the icon theme in which Qt finds the
# installed window icon, the fonts that stand in for the layout's "MS Sans Serif"
# (window/CMakeLists.txt), and Qt's own translations, in which Qt draws its texts (the edit
# fields' context menu) in the user's language.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins libqt6svg6 hicolor-icon-theme
  fontconfig fonts-dejavu-extra fonts-liberation2 qt6-translations-l10n)
# What scripts/package.sh needs on top of BUILD_PACKAGES: the Debian build flags, dpkg-shlibdeps
# and file, with which CPack finds the binary's library dependencies.
PACKAGE_PACKAGES=(dpkg-dev file)
# What building and running every test needs, on top of BUILD_PACKAGES and PACKAGE_PACKAGES;
# Google Benchmark and Xlib so that the benchmarks in bench/ are built with the tests (never run
# by them); man to check the manual page. The package test checks the .deb with lintian and
# installs it into a minimal Debian made by debootstrap, whose window it finds on Xvfb.
TEST_PACKAGES=(libgtest-dev libgmp-dev desktop-file-utils appstream clang qt6-base-private-dev
  libbenchmark-dev libx11-dev man-db lintian debootstrap python3
  # The window on a desktop: X server, window manager, xrdb, accessibility bus, themes,
  # screenshots, and a Wayland compositor with Qt's Wayland platform.
  xvfb openbox x11-utils x11-xserver-utils xdotool imagemagick dbus at-spi2-core libglib2.0-bin
  python3-pyatspi qt6-gtk-platformtheme qt6ct weston qt6-wayland
  # Orca, the screen reader, speaking through speech-dispatcher into a PulseAudio null sink.
  orca speech-dispatcher speech-dispatcher-espeak-ng pulseaudio)
# What the fuzz targets need on top of those: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# What scripts/screenshot.sh needs on top of BUILD_PACKAGES: a virtual X display, a window
# manager to frame the window, and the tools that find the window and save it as PNG.
SCREENSHOT_PACKAGES=(xvfb openbox x11-utils xdotool imagemagick)
