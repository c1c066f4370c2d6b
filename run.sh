#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
# Extra arguments go to the game, e.g. ./run.sh --headless --frames 600
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tuoluo_install_deps
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target tuoluo
exec ./build/release/apps/tuoluo/tuoluo "$@"
