#!/usr/bin/env bash
# Runs the browser tests of the built web version (build/web) in Debian's chromium.
# usage: scripts/web/test.sh DESKTOP_BINARY   (the bot's lines are compared with it; without
# it that test fails)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
tuoluo_install_packages "${TUOLUO_WEB_TEST_PACKAGES[@]}"
# Some Node.js packages bring npm along; Debian's comes apart.
command -v npm >/dev/null || tuoluo_install_packages npm
export PUPPETEER_SKIP_DOWNLOAD=1
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
# The frame-rate bench's peer pages, which a browser test loads.
bench/web/build.sh
if [ $# -ge 1 ]; then export TUOLUO_DESKTOP_BIN="$(realpath "$1")"; fi
node --test --test-concurrency=1 tests/web/
