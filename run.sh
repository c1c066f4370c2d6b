#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
# Extra arguments go to the game, e.g. ./run.sh --headless --frames 600
# ./run.sh --web [--host ADDR] [--port N] builds the browser version and serves it.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  host=127.0.0.1 port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --host) host="$2"; shift 2 ;;
      --port) port="$2"; shift 2 ;;
      *) echo "run.sh --web: unknown option $1 (--host ADDR, --port N)" >&2; exit 2 ;;
    esac
  done
  scripts/web/build.sh
  exec /usr/bin/python3 scripts/web/serve.py --host "$host" --port "$port" --dir build/web
fi
source scripts/deps.sh
tuoluo_install_deps
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target tuoluo
exec ./build/release/apps/tuoluo/tuoluo "$@"
