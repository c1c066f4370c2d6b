#!/usr/bin/env bash
# Builds the browser version into build/web/: plain static files any web server can host
# (scripts/web/pack.py lays them out: names carry their content's hash, a .gz beside each).
# The wasm libraries are built once and cached (scripts/web/build-libs.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
tuoluo_install_deps
tuoluo_install_web_deps

jobs="${TUOLUO_JOBS:-$(nproc)}"
echo "web: libraries" >&2
prefix="$(scripts/web/build-libs.sh | tail -1)"

# Assets are generated on the host (synthesized audio) by the desktop build.
echo "web: assets (desktop release build)" >&2
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target tuoluo_assets >/dev/null
assets="$PWD/build/release/assets"

font="$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')"
mkdir -p build/wasm
# The font in four parts: the characters of the home screen's texts (in the first download),
# the rest of the game's own texts (first after the first frame), the common Chinese
# characters of names (right after), the whole font (only when a name needs more).
/usr/bin/python3 tools/fontsubset/fontsubset.py "$font" build/wasm/home.ttf --ids home. \
  assets/Strings
/usr/bin/python3 tools/fontsubset/fontsubset.py "$font" build/wasm/ui.ttf \
  --without build/wasm/home.ttf assets game uikit adsdk
/usr/bin/python3 tools/fontsubset/fontsubset.py "$font" build/wasm/common.ttf --common \
  assets game uikit adsdk

# The assets as shipped: without the build's own files, and without the sounds and the music,
# which the page fetches after the first frame (the home screen plays none before a touch).
staged=build/wasm/assets
late=build/wasm/late
rm -rf "$staged" "$late"
mkdir -p "$late"
cp -r "$assets" "$staged"
rm -rf "$staged"/CMakeFiles "$staged"/CMakeLists.txt "$staged"/Makefile "$staged"/cmake_install.cmake
(cd "$staged" && find . -type f \( -name '*.ogg' -o -name '*.wav' \)) | while read -r clip; do
  mkdir -p "$late/$(dirname "$clip")"
  mv "$staged/$clip" "$late/$clip"
done

# Players get no developer panels; TUOLUO_WEB_DEVUI=1 builds them in for ?dev=1.
devui=OFF
if [ "${TUOLUO_WEB_DEVUI:-0}" = 1 ]; then devui=ON; fi

echo "web: game (emscripten)" >&2
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/wasm -DCMAKE_BUILD_TYPE=Release -DTUOLUO_DEVUI="$devui" \
  -DTUOLUO_WASM_LIBS="$prefix" -DTUOLUO_WEB_ASSETS="$PWD/$staged" \
  -DTUOLUO_WEB_FONT="$PWD/build/wasm/home.ttf" >/dev/null
cmake --build build/wasm -j"$jobs" --target tuoluo

# The program as shipped: the runtime's script with its local names shortened (npm's terser,
# pinned in tests/web/package.json; 7 KiB less on the wire before the first frame).
command -v npm >/dev/null || tuoluo_install_packages npm
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
program=build/wasm/program
rm -rf "$program"
mkdir -p "$program"
cp build/wasm/apps/tuoluo/index.data "$program/"
# binaryen's size passes once more, until they find nothing (emcc runs them once): 6 KiB.
wasm-opt build/wasm/apps/tuoluo/index.wasm -Oz --converge -o "$program/index.wasm"
node tests/web/node_modules/terser/bin/terser build/wasm/apps/tuoluo/index.js --mangle \
  -o "$program/index.js"

out=build/web
rm -rf "$out"
mkdir -p "$out"
/usr/bin/python3 tools/webicons/webicons.py build/wasm/icons 192 512 2>/dev/null
/usr/bin/python3 scripts/web/pack.py --out "$out" --shell apps/tuoluo/web/shell \
  --program "$program" --icons build/wasm/icons --late "$late" \
  --ui-font build/wasm/ui.ttf --common-font build/wasm/common.ttf --full-font "$font"
echo "web: built $out ($(du -sh "$out" | cut -f1))" >&2
