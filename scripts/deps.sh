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
  xvfb xauth python3
)

tuoluo_install_deps() {
  local missing=()
  for p in "${TUOLUO_PACKAGES[@]}"; do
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
