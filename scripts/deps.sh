#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Sourced by run.sh and test.sh; safe to run again.
set -euo pipefail

TUOLUO_PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl-dev libgl1-mesa-dri
  libbullet-dev nlohmann-json3-dev libsqlite3-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei fontconfig
  libtweeny-dev libimgui-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3 python3-matplotlib vorbis-tools
  # the saves' tests reach one folder through two mounts
  bindfs
  # scripts/desktop/build-mixer.sh unpacks Debian's SDL2_mixer source
  dpkg-dev
)

# The WebAssembly build: emscripten, plus what scripts/web/build-libs.sh needs to unpack
# Debian source packages (dpkg-dev), make SQLite's amalgamation (tcl) and copy the
# header-only libraries and the font from.
TUOLUO_WEB_PACKAGES=(
  emscripten nodejs node-acorn dpkg-dev tcl cmake make python3
  nlohmann-json3-dev libtweeny-dev libstb-dev fonts-wqy-microhei fontconfig
  python3-fonttools gzip zopfli brotli binaryen
)
# The browser tests: Debian's chromium driven by npm's puppeteer-core.
TUOLUO_WEB_TEST_PACKAGES=(chromium nodejs)

tuoluo_install_deps() {
  tuoluo_install_packages "${TUOLUO_PACKAGES[@]}"
}

tuoluo_install_web_deps() {
  tuoluo_install_packages "${TUOLUO_WEB_PACKAGES[@]}"
}

tuoluo_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
