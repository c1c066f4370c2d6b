#!/usr/bin/env bash
# Builds the libraries the game links for WebAssembly, once per machine, from Debian's source
# packages at the versions the desktop build uses, into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/tuoluo/wasm-libs/<key>/
# The key covers the package versions, the compiler and this script, so a run with nothing
# changed only reuses the cache. Progress goes to stderr; the last line of stdout is the prefix:
#   prefix=$(scripts/web/build-libs.sh | tail -1)
# The prefix holds include/, lib/, lib/cmake/, share/fonts/ and tuoluo-wasm-libs.cmake, which
# defines the wasm:: targets for the project's CMake.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
# shellcheck source=../deps.sh
source "$repo/scripts/deps.sh"

# Progress reaches the caller's stderr even from steps whose output goes to a log file.
exec 3>&2
log() { echo "build-libs: $*" >&3; }
die() {
  log "error: $*"
  exit 1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Source package, and the desktop package whose installed version it must match.
SOURCE_PACKAGES=(
  "libsdl2 libsdl2-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "bullet libbullet-dev"
  "sqlite3 libsqlite3-dev"
  "freetype libfreetype-dev"
  "imgui libimgui-dev"
)
# Copied from the host as they are: header-only libraries and the font.
HOST_PACKAGES=(nlohmann-json3-dev libtweeny-dev libstb-dev fonts-wqy-microhei)
FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# The source version behind a binary package: the installed one if there is one (that is what
# the desktop build links), else the candidate apt would install.
source_version() {
  local bin=$1 v
  v=$(dpkg-query -W -f='${db:Status-Abbrev} ${source:Version}' "$bin" 2>/dev/null || true)
  if [[ $v == ii* ]]; then
    echo "${v##* }"
    return
  fi
  apt-cache show --no-all-versions "$bin" 2>/dev/null | awk '
    /^Version:/ { v = $2 }
    /^Source:/ && $3 ~ /^\(/ { s = $3; gsub(/[()]/, "", s) }
    END { print (s != "" ? s : v) }'
}

# deb-src entries beside each enabled deb822 .sources file (and a plain sources.list), only
# when none exist yet. Returns 0 when it added some.
ensure_deb_src() {
  local dir=/etc/apt/sources.list.d added=1 f
  if grep -rqsE '^Types:.*deb-src|^deb-src ' /etc/apt/sources.list "$dir"; then
    return 1
  fi
  for f in "$dir"/*.sources; do
    [ -e "$f" ] || continue
    grep -qE '^Types:.*\bdeb\b' "$f" || continue
    local out="$dir/$(basename "$f" .sources)-src.sources"
    log "adding deb-src entries: $out"
    sed -E 's/^Types:.*/Types: deb-src/' "$f" | as_root tee "$out" >/dev/null
    added=0
  done
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
    log "adding deb-src entries: $dir/tuoluo-src.list"
    sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list | as_root tee "$dir/tuoluo-src.list" >/dev/null
    added=0
  fi
  return $added
}

# apt-get update when the source index lacks a version we need; apt's lock may be held by
# another build on this machine, so wait for it.
ensure_source_index() {
  local need_update=0 entry src bin known
  if ensure_deb_src; then need_update=1; fi
  if [ $need_update -eq 0 ]; then
    for entry in "${SOURCE_PACKAGES[@]}"; do
      read -r src bin <<<"$entry"
      known=$(apt-cache showsrc "$src" 2>/dev/null || true)
      if ! grep -qx "Version: ${VERSIONS[$src]}" <<<"$known"; then
        need_update=1
        break
      fi
    done
  fi
  if [ $need_update -eq 1 ]; then
    log "updating apt's package lists for the source packages"
    as_root apt-get -o DPkg::Lock::Timeout=600 update -q >&2
  fi
}

tuoluo_install_web_deps >&2

declare -A VERSIONS
for entry in "${SOURCE_PACKAGES[@]}"; do
  read -r src bin <<<"$entry"
  VERSIONS[$src]=$(source_version "$bin")
  [ -n "${VERSIONS[$src]}" ] || die "no version known for $src ($bin)"
done

emcc_version=$(emcc --version 2>/dev/null | head -1)
[ -n "$emcc_version" ] || die "emcc does not run"
key_input=$(
  for entry in "${SOURCE_PACKAGES[@]}"; do
    read -r src bin <<<"$entry"
    echo "$src=${VERSIONS[$src]}"
  done
  for p in "${HOST_PACKAGES[@]}" emscripten clang-14 lld-14 binaryen; do
    echo "$p=$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null || echo none)"
  done
  echo "$emcc_version"
  sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1
)
short_emcc=$(sed -nE 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' <<<"$emcc_version")
key="emcc-${short_emcc:-unknown}-$(sha256sum <<<"$key_input" | cut -c1-16)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/tuoluo/wasm-libs"
prefix="$cache_root/$key"
mkdir -p "$cache_root"

# The CMake file only describes the layout, so a newer one replaces the cached copy in place.
reuse_cache() {
  if ! cmp -s "$here/tuoluo-wasm-libs.cmake" "$prefix/tuoluo-wasm-libs.cmake"; then
    cp "$here/tuoluo-wasm-libs.cmake" "$prefix/tuoluo-wasm-libs.cmake.$$"
    mv "$prefix/tuoluo-wasm-libs.cmake.$$" "$prefix/tuoluo-wasm-libs.cmake"
  fi
  log "reusing cached wasm libraries in $prefix"
  echo "$prefix"
  exit 0
}
# tuoluo-wasm-libs.cmake is the last file in: it marks a complete cache.
if [ -f "$prefix/tuoluo-wasm-libs.cmake" ]; then reuse_cache; fi

# One build at a time per cache; whoever waited finds the finished cache.
exec 9>"$cache_root/.lock"
if ! flock -n 9; then
  log "another build of the wasm libraries is running; waiting for it"
  flock 9
fi
if [ -f "$prefix/tuoluo-wasm-libs.cmake" ]; then reuse_cache; fi

started=$SECONDS
jobs=${TUOLUO_JOBS:-$(nproc)}
stage="$prefix.tmp"
rm -rf "$stage"
work=$(mktemp -d "${TMPDIR:-/tmp}/tuoluo-wasm-libs.XXXXXX")
trap 'rm -rf "$work" "$stage"' EXIT
mkdir -p "$stage"/{include,lib,share/fonts} "$work/logs"
printf '%s\n' "$key_input" >"$stage/versions.txt"

ensure_source_index
log "fetching source packages into $work"
(
  cd "$work"
  for entry in "${SOURCE_PACKAGES[@]}"; do
    read -r src bin <<<"$entry"
    apt-get source --download-only -q "$src=${VERSIONS[$src]}" >>"$work/logs/fetch.log" 2>&1 ||
      die "apt-get source $src=${VERSIONS[$src]} failed"
    dsc=$(ls "$src"_*.dsc | head -1)
    dpkg-source -x "$dsc" "src-$src" >>"$work/logs/fetch.log" 2>&1 || die "unpacking $dsc failed"
  done
) || {
  tail -20 "$work/logs/fetch.log" >&2
  exit 1
}

export NODE_PATH=/usr/share/nodejs
# Built for size: a phone downloads every byte of them before the first frame.
cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_PREFIX_PATH="$stage"
  "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG")

build_sdl2() {
  log "building SDL2 ${VERSIONS[libsdl2]} (configure takes ~4 minutes)…"
  # Lean: the game draws with GL and converts no surfaces, so SDL keeps only its generic
  # blitter (its special-cased blitters, RLE and YUV code were 150 KB of the program). Its own
  # text conversion instead of the C library's iconv, whose Chinese, Japanese and Korean
  # tables (about 120 KB) came in for SDL_mixer's reading of ID3 tags.
  emcmake cmake -S "$work/src-libsdl2" -B "$work/b-sdl2" "${cmake_common[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_RENDER=OFF -DSDL_SYSTEM_ICONV=OFF \
    "-DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1"
  cmake --build "$work/b-sdl2" -j "$jobs"
  cmake --install "$work/b-sdl2"
}

build_sdl2_mixer() {
  log "building SDL2_mixer ${VERSIONS[libsdl2-mixer]} (WAV, OGG through stb_vorbis)…"
  local src="$work/src-libsdl2-mixer"
  [ -f "$src/src/codecs/stb_vorbis/stb_vorbis.h" ] || die "SDL2_mixer source lacks stb_vorbis"
  emcmake cmake -S "$src" -B "$work/b-mixer" "${cmake_common[@]}" \
    -DSDL2_DIR="$stage/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF
  cmake --build "$work/b-mixer" -j "$jobs"
  cmake --install "$work/b-mixer"
}

build_imgui() {
  log "building Dear ImGui ${VERSIONS[imgui]} (OpenGL ES 3 and SDL2 backends)…"
  local src="$work/src-imgui" obj="$work/b-imgui" f
  mkdir -p "$obj" "$stage/include/imgui/backends"
  local files=(imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp
    misc/cpp/imgui_stdlib.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp)
  local pids=() pid
  for f in "${files[@]}"; do
    em++ -O2 -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$src" -I"$src/backends" \
      -I"$stage/include/SDL2" -c "$src/$f" -o "$obj/$(basename "$f" .cpp).o" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  emar rcs "$stage/lib/libimgui.a" "$obj"/*.o
  cp "$src"/imconfig.h "$src"/imgui.h "$src"/imgui_internal.h "$src"/imstb_*.h \
    "$src"/misc/cpp/imgui_stdlib.h "$stage/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h \
    "$src"/backends/imgui_impl_opengl3_loader.h "$stage/include/imgui/backends/"
}

build_bullet() {
  log "building Bullet ${VERSIONS[bullet]} (LinearMath, BulletCollision, BulletDynamics)…"
  emcmake cmake -S "$work/src-bullet" -B "$work/b-bullet" "${cmake_common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_EGL=OFF -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_VHACD=OFF -DUSE_OPENVR=OFF
  cmake --build "$work/b-bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
  local lib
  for lib in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "$work/b-bullet" -name "lib$lib.a" | head -1)" "$stage/lib/"
  done
  # Headers as Debian lays them out (include/bullet/...), without the unbuilt modules.
  (cd "$work/src-bullet/src" && find . -name '*.h' \
    \( -path './LinearMath/*' -o -path './BulletCollision/*' -o -path './BulletDynamics/*' \
    -o -name 'btBulletCollisionCommon.h' -o -name 'btBulletDynamicsCommon.h' \) \
    -exec install -D -m 644 {} "$stage/include/bullet/{}" \;)
}

build_sqlite() {
  log "building SQLite ${VERSIONS[sqlite3]} (amalgamation with the host compiler, then emcc)…"
  local b="$work/b-sqlite"
  mkdir -p "$b"
  # SQL a key-value store of saved settings never writes (views, triggers, window functions,
  # virtual tables, ALTER…). These change the grammar, so the amalgamation (its parser and
  # keyword table) is generated with them too. ATTACH and VACUUM stay: the backup code
  # needs them to build.
  local grammar="-DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_CTE
    -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_GENERATED_COLUMNS -DSQLITE_OMIT_REINDEX
    -DSQLITE_OMIT_TRIGGER -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_VIRTUALTABLE -DSQLITE_OMIT_WINDOWFUNC
    -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_AUTOINCREMENT
    -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_BLOB_LITERAL
    -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_COMPILEOPTION_DIAGS
    -DSQLITE_OMIT_AUTOVACUUM"
  (cd "$b" && "$work/src-sqlite3/configure" --disable-tcl &&
    make -j "$jobs" OPTS="$(echo $grammar)" sqlite3.c sqlite3.h)
  # Only what a key-value store of saved settings uses.
  # shellcheck disable=SC2086  # one flag per word
  emcc -Oz -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_DEPRECATED \
    -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_DECLTYPE \
    -DSQLITE_OMIT_JSON -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_GET_TABLE \
    -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0 $grammar \
    -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$stage/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$stage/include/"
  if [ -f "$b/sqlite3ext.h" ]; then cp "$b/sqlite3ext.h" "$stage/include/"; fi
}

build_freetype() {
  log "building FreeType ${VERSIONS[freetype]} (TrueType only; no zlib, bzip2, png, harfbuzz, brotli)…"
  # The game draws one TrueType font: the other font formats and the auto-hinter (a tenth
  # of the program) stay out.
  cat >"$work/src-freetype/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  # Nor what that font does not have: variations, colour layers, SVG, PostScript names, Mac
  # resource forks, compressed (WOFF) tables.
  local opt="$work/src-freetype/include/freetype/config/ftoption.h"
  local off='FT_CONFIG_OPTION_USE_ZLIB|FT_CONFIG_OPTION_MAC_FONTS|FT_CONFIG_OPTION_INCREMENTAL'
  off+='|FT_CONFIG_OPTION_SVG|FT_CONFIG_OPTION_POSTSCRIPT_NAMES|TT_CONFIG_OPTION_COLOR_LAYERS'
  off+='|TT_CONFIG_OPTION_POSTSCRIPT_NAMES|TT_CONFIG_OPTION_GX_VAR_SUPPORT|TT_CONFIG_OPTION_BDF'
  [ "$(grep -cE "^#define ($off)\$" "$opt")" = 9 ] || die "ftoption.h: not the options expected"
  sed -i -E "s@^#define ($off)\$@/* #undef \\1 */@" "$opt"
  emcmake cmake -S "$work/src-freetype" -B "$work/b-freetype" "${cmake_common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$work/b-freetype" -j "$jobs"
  cmake --install "$work/b-freetype"
}

copy_host_files() {
  log "copying header-only libraries and the font"
  cp -r /usr/include/nlohmann "$stage/include/"
  cp -r /usr/include/tweeny "$stage/include/"
  mkdir -p "$stage/include/stb"
  cp /usr/include/stb/*.h "$stage/include/stb/"
  [ -f "$FONT" ] || die "font missing: $FONT"
  cp "$FONT" "$stage/share/fonts/"
  # A self-built SDL2's audio calls these JS helpers from inline JS, which the linker cannot
  # see. Passed as a response file because CMake's Makefile generator mangles a '$' in link
  # options into '$$'.
  mkdir -p "$stage/share/tuoluo"
  printf '%s\n' '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall' \
    >"$stage/share/tuoluo/sdl2-audio-link.rsp"
}

# Each step logs to its own file and leaves a mark when it got through. Steps run in plain
# subshells, never inside a condition, so that set -e stops them at the first failure.
step() {
  local name=$1
  shift
  "$@" >"$work/logs/$name.log" 2>&1
  touch "$work/logs/$name.ok"
}

# SDL2's configure dominates, so the others build beside it.
pids=()
(step sdl2 build_sdl2; step sdl2_mixer build_sdl2_mixer; step imgui build_imgui) &
pids+=($!)
(step bullet build_bullet) &
pids+=($!)
(step sqlite build_sqlite) &
pids+=($!)
(step freetype build_freetype) &
pids+=($!)
(step host copy_host_files) &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ $failed -ne 0 ]; then
  for f in "$work"/logs/*.log; do
    name=$(basename "$f" .log)
    [ "$name" != fetch ] && [ ! -e "$work/logs/$name.ok" ] || continue
    log "$name failed; last lines of its log:"
    tail -n 40 "$f" >&2
  done
fi
[ $failed -eq 0 ] || die "building the wasm libraries failed"

rm -rf "$stage/share/doc" "$stage/share/man"

# Installed CMake files and scripts name the staging folder; point them at the final one.
{ grep -rlIF "$stage" "$stage" || true; } | while read -r f; do sed -i "s#$stage#$prefix#g" "$f"; done
cp "$here/tuoluo-wasm-libs.cmake" "$stage/"
rm -rf "$prefix"
mv "$stage" "$prefix"
trap 'rm -rf "$work"' EXIT
log "built wasm libraries in $((SECONDS - started)) s: $prefix"
echo "$prefix"
