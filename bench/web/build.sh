#!/usr/bin/env bash
# Builds the two peer pages (three.js + Rapier, Babylon.js + Havok) into build/bench-web/,
# minified by esbuild and precompressed, to be served like the game's page.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../build/bench-web}"
cd "$here"
export PUPPETEER_SKIP_DOWNLOAD=1
npm ci --no-audit --no-fund --loglevel=error >/dev/null
rm -rf "$out"
for page in three babylon; do
  mkdir -p "$out/$page"
  node_modules/.bin/esbuild "src/$page-page.js" --bundle --minify --format=esm --target=es2022 \
    --log-level=warning --outfile="$out/$page/app.js"
  cp src/page.html "$out/$page/index.html"
done
cp node_modules/@babylonjs/havok/lib/esm/HavokPhysics.wasm "$out/babylon/"
for f in "$out"/*/*; do gzip -9 -n -k -f "$f"; done
echo "peer pages: built $out" >&2
