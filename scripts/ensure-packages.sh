# shellcheck shell=bash
# Sourced by the set-up scripts: ensure_packages PACKAGE... installs the Debian packages that are
# missing, through sudo when not root, and stops with a clear message when neither is possible.
# shellcheck disable=SC2034 # the lists of packages below are read by the scripts that source it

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

# The Debian releases that longcalc is built and tested on, by their code names: Debian 12 and 13.
SUPPORTED_RELEASES=(bookworm trixie)

# This system's Debian release, by its code name.
debian_release() {
  # shellcheck disable=SC1091 # the system's own file
  (source /etc/os-release && echo "${VERSION_CODENAME:-}")
}

# The Debian archive that apt is set up with, as the URI of this system's release: scripts that go
# to the archive themselves (debootstrap, a deb-src entry) use the same mirror as apt, for any
# release.
debian_archive() {
  # shellcheck disable=SC2016 # apt's own field
  apt-get indextargets --format '$(REPO_URI)' "Release: $(debian_release)" \
    'Created-By: Packages' | head -n 1
}

# What building and running the calculator needs: Qt 6 Widgets with its platform plugins (only
# recommended by Qt's GUI library), Qt's private GUI headers from which the window reads its frame
# (window/platform/CMakeLists.txt), the fonts that stand in for the layout's "MS Sans Serif",
# and Qt's own translations, in which Qt draws its texts (the edit fields' context menu) in the
# user's language.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-base-private-dev qt6-qpa-plugins
  fontconfig fonts-dejavu-extra fonts-liberation2 qt6-translations-l10n)
# What scripts/package.sh needs on top of BUILD_PACKAGES: the Debian build flags, dpkg-shlibdeps
# and file, with which CPack finds the binary's library dependencies, and appstreamcli, whose
# version sets the form of the installed metainfo (desktop/CMakeLists.txt).
PACKAGE_PACKAGES=(dpkg-dev file appstream)
# What building and running every test needs, on top of BUILD_PACKAGES and PACKAGE_PACKAGES;
# Google Benchmark, Xlib and the X DAMAGE extension's library so that the benchmarks in bench/
# are built with the tests (never run by them); man to check the manual page; rsvg-convert, which
# draws the menu entry's SVG to check the window icon's PNGs against it; shellcheck, which every
# shell script must pass. The package test checks the .deb with lintian and installs it into a
# minimal Debian made by debootstrap, whose window it finds on Xvfb.
TEST_PACKAGES=(libgtest-dev libgmp-dev desktop-file-utils appstream clang libbenchmark-dev libx11-dev
  libxdamage-dev man-db shellcheck lintian debootstrap python3 librsvg2-bin
  # The window on a desktop: X server, window manager, xrdb, accessibility bus, themes,
  # screenshots, and a Wayland compositor with Qt's Wayland platform.
  xvfb openbox x11-utils x11-xserver-utils xdotool xclip imagemagick dbus at-spi2-core libglib2.0-bin
  python3-pyatspi qt6-gtk-platformtheme qt6ct weston qt6-wayland
  # Orca, the screen reader, speaking through speech-dispatcher into a PulseAudio null sink.
  orca speech-dispatcher speech-dispatcher-espeak-ng pulseaudio)
# What the fuzz targets need on top of those: clang, then its libFuzzer and sanitizer runtimes,
# whose package is named by the installed clang's major version and so differs between releases.
ensure_fuzz_packages() {
  ensure_packages clang
  ensure_packages "libclang-rt-$(clang -dumpversion | cut -d . -f 1)-dev"
}
# What the Windows build (scripts/windows/) needs on top of BUILD_PACKAGES: MinGW-w64, the tools
# that fetch and build Debian's sources of Qt, GMP (m4) and GoogleTest for it, and those that make
# the icon (librsvg2-bin, icoutils), the installer (nsis), the zip (zip) and the program's and
# installer's PE checksum (python3).
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-tools dpkg-dev m4 googletest
  librsvg2-bin icoutils nsis zip python3)
# What its tests need: Wine with its fonts, the font renamer's fontTools, a virtual X display with
# a window manager and the tools that type into the window and read its clipboard, and the tools
# that read the program's resources back.
WINDOWS_TEST_PACKAGES=(wine wine64 fonts-wine python3-fonttools xvfb unzip openbox x11-utils
  xdotool xclip icoutils)
# What scripts/screenshot.sh needs on top of BUILD_PACKAGES: a virtual X display, a window
# manager to frame the window, and the tools that find the window and save it as PNG.
SCREENSHOT_PACKAGES=(xvfb openbox x11-utils xdotool imagemagick)
# What scripts/release-test.sh needs on top of what scripts/release.sh installs: diffoscope, which
# shows how two builds' files differ, faketime, which sets the second build's clock ahead,
# locales, whose sources make the second build's Russian locale, and what makes and checks the
# throwaway certificate and key that it signs a release with (openssl, osslsigncode, gnupg).
RELEASE_TEST_PACKAGES=(diffoscope-minimal faketime locales openssl osslsigncode gnupg)
# What scripts/sign-release.sh needs: osslsigncode for the Authenticode signatures, gnupg for
# SHA256SUMS's OpenPGP signature, unzip and zip to sign the zip's program.
SIGN_PACKAGES=(osslsigncode gnupg unzip zip)
