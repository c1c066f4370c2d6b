#!/usr/bin/env bash
# Builds the browser version into build/web/: plain static files any web server can host
# (index.html, page.js, page.css, index.js, index.wasm, index.data, font-full.ttc and a .gz
# of each beside it). The wasm libraries are built once and cached (scripts/web/build-libs.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
tuoluo_install_deps
tuoluo_install_web_deps

jobs="$(nproc)"
echo "web: libraries" >&2
prefix="$(scripts/web/build-libs.sh | tail -1)"

# Assets are generated on the host (synthesized audio) by the desktop build.
echo "web: assets (desktop release build)" >&2
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target tuoluo_assets >/dev/null
assets="$PWD/build/release/assets"

font="$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')"
mkdir -p build/wasm
/usr/bin/python3 tools/fontsubset/fontsubset.py "$font" build/wasm/ui-subset.ttf \
  assets game uikit adsdk

echo "web: game (emscripten)" >&2
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/wasm -DCMAKE_BUILD_TYPE=Release \
  -DTUOLUO_WASM_LIBS="$prefix" -DTUOLUO_WEB_ASSETS="$assets" \
  -DTUOLUO_WEB_FONT="$PWD/build/wasm/ui-subset.ttf" >/dev/null
cmake --build build/wasm -j"$jobs" --target tuoluo

out=build/web
rm -rf "$out"
mkdir -p "$out"
cp build/wasm/apps/tuoluo/index.{js,wasm,data} "$out"/
cp apps/tuoluo/web/shell/{index.html,page.js,page.css} "$out"/
cp "$font" "$out"/font-full.ttc
# Sizes of the files themselves, for the loading bar (a gzip transfer reports less).
/usr/bin/python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
sizes = {f: os.path.getsize(os.path.join(out, f)) for f in ("index.wasm", "index.data", "index.js")}
json.dump(sizes, open(os.path.join(out, "files.json"), "w"))
PY
for f in "$out"/*; do gzip -9 -n -k -f "$f"; done
echo "web: built $out ($(du -sh "$out" | cut -f1))" >&2
