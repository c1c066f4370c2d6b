#!/usr/bin/env bash
# Installs what is missing, builds with Address and UndefinedBehavior sanitizers and runs
# every test (windowed tests under Xvfb). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tuoluo_install_deps
preset="${TUOLUO_TEST_PRESET:-asan}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" --output-on-failure -j"$(nproc)"
