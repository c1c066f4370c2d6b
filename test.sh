#!/usr/bin/env bash
# Installs what is missing, builds the ci preset (Address and UndefinedBehavior sanitizers,
# -Wshadow -Wconversion, every warning an error) and runs every test (windowed tests under
# Xvfb), then builds the browser version and tests it in chromium (TUOLUO_SKIP_WEB=1 skips
# that). TUOLUO_TEST_PRESET picks another preset (asan, debug, ...). Exits non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tuoluo_install_deps
preset="${TUOLUO_TEST_PRESET:-ci}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" --output-on-failure -j"$(nproc)"
if [ "${TUOLUO_SKIP_WEB:-0}" != 1 ]; then
  scripts/web/build.sh
  scripts/web/test.sh "build/$preset/apps/tuoluo/tuoluo"
fi
