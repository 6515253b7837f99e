# Shared by setup.sh and test.sh: package installation with apt-get, as root or through sudo.
set -euo pipefail

QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QX_JOBS="${QX_JOBS:-$(nproc)}"
# The compiler cache keys on paths relative to the checkout, so fresh clones share its entries.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$QX_ROOT}"

# What building and running the plug-in needs.
QX_BUILD_PACKAGES=(build-essential ccache cmake ninja-build pkg-config juce-modules-source-data
  libcairo2-dev libxcb1-dev libx11-xcb-dev libxcb-xtest0-dev libexpat1-dev libsndfile1-dev fonts-dejavu-core lv2-dev)
# What the tests and benchmarks need on top (lilv-utils and sordi: LV2 hosts and the Turtle validator;
# jalv on a JACK server with its dummy driver, xdotool and xwininfo: the LV2 UI in a real host).
QX_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-apps
  imagemagick clang libclang-rt-14-dev clang-format locales lilv-utils sordi jalv jackd2 xdotool x11-utils)
# The Windows x86_64 cross-build with MinGW-w64 (compiler, windres, objdump, the cross pkg-config),
# and Wine for running its tests.
QX_WINDOWS_PACKAGES=(cmake ninja-build juce-modules-source-data g++-mingw-w64-x86-64-posix
  mingw-w64-tools binutils-mingw-w64-x86-64)
QX_WINDOWS_TEST_PACKAGES=(googletest wine64)
# What making the packages needs (CPack's Debian generator runs dpkg-shlibdeps and file; NSIS makes
# the Windows installer), and what checking them needs on top.
QX_PACKAGE_PACKAGES=(dpkg-dev file nsis)
QX_PACKAGE_TEST_PACKAGES=(lintian)

qx_apt_install() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "==> installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# qx_comma_locale: makes the German locale (a decimal comma) that the tests run the plug-in and its
# tools in, when the system lacks it; a fresh Debian system has only C and POSIX.
qx_comma_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "==> making the locale de_DE.UTF-8"
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

# qx_build <preset>: configures and builds one of the configurations in CMakePresets.json, into
# build/<preset>.
qx_build() {
  (cd "$QX_ROOT" && cmake --preset "$1" && cmake --build --preset "$1" -j "$QX_JOBS")
}
